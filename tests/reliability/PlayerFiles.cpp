#include "tests/reliability/PlayerFiles.h"

#include "game/model/GameOptions.h"
#include "game/model/HighScores.h"
#include "game/model/PlayerProfile.h"
#include "game/model/ProfileStore.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace Tests {
namespace {

namespace fs = std::filesystem;

// Each profile record takes about 1.3 KB, so the file spans several pages and the save
// writes it in more than one call.
constexpr int32_t kProfileCount = 8;

// The key and value the game keeps its settings under, and the key's folder in the
// settings store with the store's file names there.
constexpr const char* kSettingsKey = "SOFTWARE\\Brightfold\\Pastimes\\GreenAtlas";
constexpr const char* kSettingsValue = "SaveCounter";
constexpr const char* kSettingsKeyFolder = "win32-registry/HKEY_CURRENT_USER/software/brightfold/pastimes/greenatlas";
constexpr const char* kSettingsFile = "Values";
constexpr const char* kSettingsTemporaryFile = "Values.tmp";

// The suffix WriteFileAtomically gives its temporary file.
constexpr const char* kTemporarySuffix = ".new";

fs::path FolderFromEnvironment(const char* const variable)
{
    const char* const value = std::getenv(variable);
    if (value == nullptr || value[0] != '/')
        throw std::runtime_error(std::string(variable) + " must name an absolute folder");
    return value;
}

FileVersion Damaged(std::string problem) { return {FileVersion::State::Damaged, 0, std::move(problem)}; }

// Profile k of the version: the version in its name and score (the record's start), in its
// statistics (the middle) and in its saved board (the end).
std::unique_ptr<PlayerProfile> MakeProfile(const int32_t version, const int32_t k)
{
    auto profile = std::make_unique<PlayerProfile>("Player " + std::to_string(version) + "." + std::to_string(k));
    profile->mScore = version;
    profile->mShuffles = k;
    profile->mStats.mTilesTaken = version;
    for (int32_t cell = 0; cell < PlayerProfile::kBoardCells; ++cell) {
        profile->mTiles[cell].mCreatureName = "Moose";
        profile->mTiles[cell].mOverlay = version + cell;
        profile->mPlates[cell] = (version + cell) % 4 - 1;
    }
    return profile;
}

bool SameStoredProfile(const PlayerProfile& actual, const PlayerProfile& expected)
{
    return actual.mName == expected.mName && actual.mScore == expected.mScore &&
           actual.mShuffles == expected.mShuffles && actual.mStats == expected.mStats &&
           actual.mTiles == expected.mTiles && actual.mPlates == expected.mPlates;
}

GameOptions MakeOptions(const int32_t version)
{
    GameOptions options;
    options.mReservedValue = version;
    options.mMusicVolume = (version % (GameOptions::kVolumeSteps + 1)) / double{GameOptions::kVolumeSteps};
    options.mSfxVolume = ((version / 7) % (GameOptions::kVolumeSteps + 1)) / double{GameOptions::kVolumeSteps};
    options.mTutorialTips = (version & 1) != 0;
    options.mAnimalNames = (version & 2) != 0;
    options.mHintFeature = (version & 4) != 0;
    options.mScanLines = (version & 8) != 0;
    options.mMuteOnPause = (version & 16) != 0;
    return options;
}

auto StoredOptionFields(const GameOptions& o)
{
    return std::tie(o.mReservedValue, o.mMusicVolume, o.mSfxVolume, o.mTutorialTips, o.mReservedFlag, o.mAnimalNames,
                    o.mHintFeature, o.mScanLines, o.mMuteOnPause);
}

// Ten rows of the version, entered as a game over enters them: the version in every name,
// level and score, the scores above the default rows' and falling, so that each row enters
// below the one before and every default row leaves.
HighScoreStore MakeHighScores(const int32_t version)
{
    HighScoreStore store;
    for (int32_t row = 0; row < HighScoreStore::kRowCount; ++row)
        store.Insert("Player " + std::to_string(version), version, 1000 + version * 16 + (15 - row));
    return store;
}

// The check's verdict when the store's loader did not take the file; none when it did.
template <typename Result>
std::optional<FileVersion> VerdictUnlessLoaded(const Result result, const std::string& what, const std::string& message)
{
    if (result == Result::Loaded)
        return std::nullopt;
    if (result == Result::Missing)
        return FileVersion{};
    return Damaged(what + " were refused: " + message);
}

FileVersion VerdictOnContent(const bool versionsContent, const int32_t version, const std::string& what)
{
    if (!versionsContent)
        return Damaged(what + " are not those of version " + std::to_string(version));
    return {FileVersion::State::Loaded, version, {}};
}

FileVersion LoadProfiles(const std::string& dataFolder, const HabitatRegistry& habitats)
{
    ProfileStore store;
    std::string message;
    if (const auto verdict = VerdictUnlessLoaded(store.Load(dataFolder, habitats, &message), "the profiles", message))
        return *verdict;
    if (store.GetProfileCount() != kProfileCount)
        return Damaged("the file holds " + std::to_string(store.GetProfileCount()) + " profiles");
    const int32_t version = store.GetProfile(0)->mScore;
    bool same = store.GetCurrentIndex() == version % kProfileCount;
    for (int32_t k = 0; k < kProfileCount; ++k)
        same = same && SameStoredProfile(*store.GetProfile(k), *MakeProfile(version, k));
    return VerdictOnContent(same, version, "the profiles");
}

FileVersion LoadOptions(const std::string& dataFolder)
{
    GameOptions options;
    std::string message;
    if (const auto verdict = VerdictUnlessLoaded(options.Load(dataFolder, &message), "the options", message))
        return *verdict;
    const int32_t version = options.mReservedValue;
    return VerdictOnContent(StoredOptionFields(options) == StoredOptionFields(MakeOptions(version)), version,
                            "the options");
}

FileVersion LoadHighScores(const std::string& dataFolder)
{
    HighScoreStore store;
    std::string message;
    if (const auto verdict = VerdictUnlessLoaded(store.Load(dataFolder, &message), "the high scores", message))
        return *verdict;
    const int32_t version = store.GetScores().front().level;
    return VerdictOnContent(store.GetScores() == MakeHighScores(version).GetScores(), version, "the high scores");
}

// Through the registry calls, as the application writes a setting: the key opened, or
// created when it is not there yet, and the value stored.
bool SaveSettings(const int32_t version)
{
    Win32::HKEY key = nullptr;
    if (Win32::RegCreateKeyExA(Win32::HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, Win32::REG_OPTION_NON_VOLATILE,
                               Win32::KEY_ALL_ACCESS, nullptr, &key, nullptr) != Win32::ERROR_SUCCESS)
        return false;
    const auto value = static_cast<Win32::DWORD>(version);
    const bool stored = Win32::RegSetValueExA(key, kSettingsValue, 0, Win32::REG_DWORD,
                                              reinterpret_cast<const Win32::BYTE*>(&value),
                                              sizeof(value)) == Win32::ERROR_SUCCESS;
    Win32::RegCloseKey(key);
    return stored;
}

// The store reads a damaged file as a key without values, so a missing value is damage
// whenever the key's file is there.
FileVersion LoadSettings(const fs::path& keyFile)
{
    Win32::HKEY key = nullptr;
    const Win32::LONG opened = Win32::RegOpenKeyExA(Win32::HKEY_CURRENT_USER, kSettingsKey, 0, Win32::KEY_READ, &key);
    if (opened == Win32::ERROR_FILE_NOT_FOUND)
        return {};
    if (opened != Win32::ERROR_SUCCESS)
        return Damaged("the settings key cannot be opened: error " + std::to_string(opened));
    Win32::DWORD type = 0;
    Win32::DWORD value = 0;
    Win32::DWORD size = sizeof(value);
    const Win32::LONG read =
        Win32::RegQueryValueExA(key, kSettingsValue, nullptr, &type, reinterpret_cast<Win32::BYTE*>(&value), &size);
    Win32::RegCloseKey(key);
    if (read == Win32::ERROR_FILE_NOT_FOUND)
        return fs::exists(keyFile) ? Damaged("the key's file holds no setting: the store found it damaged") : FileVersion{};
    if (read != Win32::ERROR_SUCCESS)
        return Damaged("the setting cannot be read: error " + std::to_string(read));
    if (type != Win32::REG_DWORD || size != sizeof(value))
        return Damaged("the setting has type " + std::to_string(type) + " and " + std::to_string(size) + " bytes");
    return {FileVersion::State::Loaded, static_cast<int32_t>(value), {}};
}

} // namespace

const char* AnnouncedName(const PlayerFile file)
{
    switch (file) {
    case PlayerFile::Profiles:
        return "profiles";
    case PlayerFile::Options:
        return "options";
    case PlayerFile::HighScores:
        return "scores";
    case PlayerFile::Settings:
        return "settings";
    }
    throw std::logic_error("not a player file");
}

std::optional<PlayerFile> FindAnnouncedName(const std::string_view name)
{
    for (const PlayerFile file : kPlayerFiles) {
        if (name == AnnouncedName(file))
            return file;
    }
    return std::nullopt;
}

PlayerFiles::PlayerFiles()
    : mDataFolder(FolderFromEnvironment("XDG_DATA_HOME")),
      mSettingsFolder(FolderFromEnvironment("XDG_CONFIG_HOME") / kSettingsKeyFolder)
{
}

bool PlayerFiles::Save(const PlayerFile file, const int32_t version)
{
    // The stores take the folder as the application names it, with a trailing separator.
    const std::string dataFolder = mDataFolder.string() + "/";
    switch (file) {
    case PlayerFile::Profiles: {
        ProfileStore store;
        for (int32_t k = 0; k < kProfileCount; ++k)
            store.AddProfile(MakeProfile(version, k));
        store.SetCurrentIndex(version % kProfileCount);
        return store.Save(dataFolder);
    }
    case PlayerFile::Options:
        return MakeOptions(version).Save(dataFolder);
    case PlayerFile::HighScores:
        return MakeHighScores(version).Save(dataFolder);
    case PlayerFile::Settings:
        return SaveSettings(version);
    }
    return false;
}

FileVersion PlayerFiles::Load(const PlayerFile file) const
{
    const std::string dataFolder = mDataFolder.string() + "/";
    switch (file) {
    case PlayerFile::Profiles:
        return LoadProfiles(dataFolder, mHabitats);
    case PlayerFile::Options:
        return LoadOptions(dataFolder);
    case PlayerFile::HighScores:
        return LoadHighScores(dataFolder);
    case PlayerFile::Settings:
        return LoadSettings(Path(PlayerFile::Settings));
    }
    return Damaged("not a player file");
}

fs::path PlayerFiles::Path(const PlayerFile file) const
{
    switch (file) {
    case PlayerFile::Profiles:
        return mDataFolder / ProfileStore::kFileName;
    case PlayerFile::Options:
        return mDataFolder / GameOptions::kFileName;
    case PlayerFile::HighScores:
        return mDataFolder / HighScoreStore::kFileName;
    case PlayerFile::Settings:
        return mSettingsFolder / kSettingsFile;
    }
    return {};
}

fs::path PlayerFiles::TemporaryPath(const PlayerFile file) const
{
    if (file == PlayerFile::Settings)
        return mSettingsFolder / kSettingsTemporaryFile;
    return Path(file).string() + kTemporarySuffix;
}

} // namespace Tests
