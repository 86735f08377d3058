/*
 * Loads and saves the installation-wide options record. Load goes through Read, which asks
 * ReadSaveFile for at most kFileSize bytes and turns a missing or unreadable file into a result.
 * Decode then checks the length, both volumes and all six flag bytes before it touches any field.
 * Load remembers whether the file was refused, and Save uses that to move the refused file aside
 * before writing a fresh record through a Buffer. The helpers below convert volumes between
 * doubles and the stored integer scale.
 */
#include "game/model/GameOptions.h"

#include "framework/app/common/Buffer.h"
#include "game/model/SaveFiles.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

const char* const kUnreadableMessage = "Could not read contents of options.dat";
const char* const kDefaultsUsed =
    "\n\nThe default options are used. The file is moved to options.dat.damaged when the options are next saved.";

// The installation's own writer only stores 0 to kVolumeSteps; anything else is damage.
bool IsStoredVolume(const int32_t stored) { return stored >= 0 && stored <= GameOptions::kVolumeSteps; }

// Out-of-range and NaN volumes would not convert to an integer safely.
int32_t ToStoredVolume(const double volume)
{
    // The negated test sends NaN as well as negatives to 0. For example, the default 0.8f widened
    // is about 0.80000001, which times 1024 is about 819.2 and is stored as 819.
    const double clamped = !(volume >= 0.0) ? 0.0 : (volume > 1.0 ? 1.0 : volume);
    return static_cast<int32_t>(clamped * GameOptions::kVolumeSteps);
}

// Division by the same scale, so 512 reads as 0.5 and the stored 819 reads as 0.7998046875.
double FromStoredVolume(const int32_t stored) { return stored / static_cast<double>(GameOptions::kVolumeSteps); }

} // namespace

GameOptions::LoadResult GameOptions::Load(const std::string& dataFolder, std::string* message)
{
    const LoadResult result = Read(dataFolder, message);
    // Only a refusal sets the flag; a later Load that finds the file missing or sound clears it
    // again.
    mRefusedFileInPlace = result == LoadResult::Refused;
    return result;
}

GameOptions::LoadResult GameOptions::Read(const std::string& dataFolder, std::string* message)
{
    // Bytes after the fields are ignored.
    std::vector<uint8_t> bytes;
    bool complete = false;
    switch (ReadSaveFile(dataFolder + kFileName, kFileSize, &bytes, &complete)) {
    case SaveFileRead::Missing:
        return LoadResult::Missing;
    case SaveFileRead::Unreadable:
        *message = std::string(kUnreadableMessage) + kDefaultsUsed;
        return LoadResult::Refused;
    case SaveFileRead::Read:
        break;
    }
    // The bytes may be fewer than kFileSize; Decode decides whether enough are there.
    return Decode(bytes, message);
}

GameOptions::LoadResult GameOptions::Decode(const std::span<const uint8_t> bytes, std::string* message)
{
    const size_t count = bytes.size();
    // The reserved value and both volumes must be present. For example, a 10-byte file is refused
    // with "(10 of 18 bytes)".
    if (count < static_cast<size_t>(kVolumesSize)) {
        *message = std::string(kUnreadableMessage) + ": the file is cut short (" + std::to_string(count) + " of " +
                   std::to_string(kFileSize) + " bytes)." + kDefaultsUsed;
        return LoadResult::Refused;
    }

    // The flags a short file lacks read as 0, that is off.
    std::array<uint8_t, kFileSize> record{};
    // Copies into a zeroed record. A 14-byte file, for example, supplies flags 0 and 1, while
    // flags 2 to 5 stay 0.
    std::copy_n(bytes.begin(), std::min(count, record.size()), record.begin());
    Zest::Buffer buffer;
    buffer.SetData(record.data(), kFileSize);
    // The reads follow the layout in Save: the reserved value, the music volume, the sound volume,
    // then six flag bytes.
    const int32_t reservedValue = buffer.ReadLong();
    const int32_t musicVolume = buffer.ReadLong();
    const int32_t sfxVolume = buffer.ReadLong();
    std::array<uint8_t, 6> flags{};
    bool flagsSound = true;
    for (uint8_t& flag : flags) {
        flag = buffer.ReadByte();
        // All six bytes are read before judging; any byte above 1 marks the file damaged.
        flagsSound = flagsSound && flag <= 1;
    }
    // Every check is made before any member is assigned, so a refusal leaves the record as it was.
    if (!IsStoredVolume(musicVolume) || !IsStoredVolume(sfxVolume) || !flagsSound) {
        *message = std::string(kUnreadableMessage) + ": the file is damaged." + kDefaultsUsed;
        return LoadResult::Refused;
    }

    // The reserved value is taken as stored, with no range check.
    mReservedValue = reservedValue;
    mMusicVolume = FromStoredVolume(musicVolume);
    mSfxVolume = FromStoredVolume(sfxVolume);
    mTutorialTips = flags[0] != 0;
    mReservedFlag = flags[1] != 0;
    mAnimalNames = flags[2] != 0;
    mHintFeature = flags[3] != 0;
    mScanLines = flags[4] != 0;
    mMuteOnPause = flags[5] != 0;
    return LoadResult::Loaded;
}

bool GameOptions::Save(const std::string& dataFolder)
{
    // While saving is disabled, any refused file also stays where it is.
    if (!mSaveEnabled)
        return true;
    // When the move fails, Save returns before anything is written.
    if (!MoveRefusedFileAside(dataFolder, kFileName, &mRefusedFileInPlace))
        return false;
    Zest::Buffer buffer;
    buffer.WriteLong(mReservedValue);
    buffer.WriteLong(ToStoredVolume(mMusicVolume));
    buffer.WriteLong(ToStoredVolume(mSfxVolume));
    // The order matches flags[0] to flags[5] in Decode.
    for (const bool flag : {mTutorialTips, mReservedFlag, mAnimalNames, mHintFeature, mScanLines, mMuteOnPause})
        buffer.WriteBoolean(flag);

    return WriteSaveFile(dataFolder + kFileName, buffer);
}
