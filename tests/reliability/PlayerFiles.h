#pragma once
// The players' four files as the kill test writes and checks them: profiles.dat, options.dat
// and scoreslists.dat in the data folder ($XDG_DATA_HOME) and the game's settings key in the
// settings store ($XDG_CONFIG_HOME). A save puts one version number into the file's content
// (at its start, middle and end where the format has room) through the game's own store; a
// check reads the file back through the same store's loader and says which version it holds.
// The save loop and the kill test share this file, so they agree on what a version looks like.

#include "game/model/HabitatRegistry.h"

#include "tests/game/model/FakeResources.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tests {

enum class PlayerFile { Profiles, Options, HighScores, Settings };

inline constexpr std::array<PlayerFile, 4> kPlayerFiles = {PlayerFile::Profiles, PlayerFile::Options,
                                                           PlayerFile::HighScores, PlayerFile::Settings};

// The one-word name the save loop announces the file by.
const char* AnnouncedName(PlayerFile file);
std::optional<PlayerFile> FindAnnouncedName(std::string_view name);

// What a check found in one file.
struct FileVersion {
    enum class State {
        // No file yet.
        Missing,
        // The loader took the whole file, and its content is that of `version`.
        Loaded,
        // The loader refused the file, or took it but its content is no version's.
        Damaged,
    };
    State state = State::Missing;
    int32_t version = 0;
    // Why the file counts as damaged.
    std::string problem;
};

class PlayerFiles {
public:
    // The folders come from XDG_DATA_HOME and XDG_CONFIG_HOME, as the game finds them;
    // throws when either is not an absolute path.
    PlayerFiles();

    // Writes the file's content for the version through the game's store; false when the
    // store reported a failed save.
    bool Save(PlayerFile file, int32_t version);
    // Reads the file through the game's loader. A refused profiles.dat is moved aside by the
    // loader, as the game would.
    FileVersion Load(PlayerFile file) const;

    std::filesystem::path Path(PlayerFile file) const;
    // The temporary file a save writes beside the file before renaming it into place.
    std::filesystem::path TemporaryPath(PlayerFile file) const;

private:
    std::filesystem::path mDataFolder;
    std::filesystem::path mSettingsFolder;
    // Profiles find the creatures of their saved stages (every tile a moose) here.
    FakeResources mResources;
    HabitatRegistry mHabitats{mResources};
};

} // namespace Tests
