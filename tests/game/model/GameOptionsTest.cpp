/*
 * Tests GameOptions saving and loading options.dat in a temporary data folder, compared with a
 * known byte image. The 18-byte record holds a leading 32-bit reserved value and two volumes as
 * little-endian 32-bit counts of 1024ths at offsets 4 and 8. Six one-byte flags follow from offset
 * 12, from tips to mute-on-pause. Load answers Missing, Loaded or Refused. A refused file leaves a
 * message starting with a fixed text and the record at its defaults. A file that stops after the
 * volumes still loads, with its absent flags off.
 */
#include "game/model/GameOptions.h"

#include "tests/game/model/SaveFileSamples.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using Tests::kKnownOptionsFile;

// The defaults of a fresh record; 0.800000011920929 is the float 0.8f widened to double, so exact
// comparison holds.
void ExpectDefaults(const GameOptions& options)
{
    EXPECT_EQ(options.mReservedValue, 0);
    EXPECT_EQ(options.mMusicVolume, 0.5);
    EXPECT_EQ(options.mSfxVolume, 0.800000011920929);
    EXPECT_TRUE(options.mTutorialTips);
    EXPECT_FALSE(options.mReservedFlag);
    EXPECT_TRUE(options.mAnimalNames);
    EXPECT_TRUE(options.mHintFeature);
    EXPECT_FALSE(options.mScanLines);
    EXPECT_TRUE(options.mMuteOnPause);
}

class GameOptionsTest : public ::testing::Test {
protected:
    // The data folder as the application names it: with a trailing separator.
    std::string Folder() const { return mFolder.Path().string() + "/"; }
    // kFileName is joined to the folder path here, while Folder() passes Load and Save the folder
    // as a string with a trailing separator.
    fs::path FilePath() const { return mFolder.Path() / GameOptions::kFileName; }

    void WriteFile(const std::string& bytes) const { Tests::WriteBytes(FilePath(), bytes); }

    // Loads into a fresh record and expects the file refused with a message, the record
    // keeping every default.
    void ExpectRefused(const std::string& what) const
    {
        GameOptions options;
        std::string message;
        // Each damaged file must be refused outright, not loaded in part.
        EXPECT_EQ(options.Load(Folder(), &message), GameOptions::LoadResult::Refused) << what;
        // rfind at position 0 checks that the message starts with this text; anything may follow
        // it.
        EXPECT_EQ(message.rfind("Could not read contents of options.dat", 0), 0u) << what << ": " << message;
        ExpectDefaults(options);
    }

    Tests::TemporaryFolder mFolder;
};

TEST_F(GameOptionsTest, FirstStartWithoutAFileKeepsTheDefaults)
{
    GameOptions options;
    std::string message;
    // No file is not an error: the message stays empty, and the checks below show nothing is
    // written on load.
    EXPECT_EQ(options.Load(Folder(), &message), GameOptions::LoadResult::Missing);
    EXPECT_TRUE(message.empty());
    ExpectDefaults(options);
    EXPECT_FALSE(fs::exists(FilePath()));
}

TEST_F(GameOptionsTest, SavesEveryFieldAtItsOffset)
{
    GameOptions options;
    options.mReservedValue = -2;
    options.mReservedFlag = true;
    options.mAnimalNames = false;
    options.mScanLines = true;
    options.mMuteOnPause = false;
    ASSERT_TRUE(options.Save(Folder()));
    // Each field set away from its default must land in its own byte, so the whole file equals the
    // sample.
    EXPECT_EQ(Tests::ReadBytes(FilePath()), kKnownOptionsFile);
}

TEST_F(GameOptionsTest, ReadsEveryFieldFromItsOffset)
{
    WriteFile(kKnownOptionsFile);
    GameOptions options;
    std::string message;
    ASSERT_EQ(options.Load(Folder(), &message), GameOptions::LoadResult::Loaded) << message;
    EXPECT_EQ(options.mReservedValue, -2);
    EXPECT_EQ(options.mMusicVolume, 0.5);
    // The sample stores 819 for the sound volume, read back as 819 / 1024 = 0.7998046875, not the
    // default 0.8.
    EXPECT_EQ(options.mSfxVolume, 0.7998046875);
    EXPECT_TRUE(options.mTutorialTips);
    EXPECT_TRUE(options.mReservedFlag);
    EXPECT_FALSE(options.mAnimalNames);
    EXPECT_TRUE(options.mHintFeature);
    EXPECT_TRUE(options.mScanLines);
    EXPECT_FALSE(options.mMuteOnPause);
}

TEST_F(GameOptionsTest, VolumesAreStoredIn1024thsTruncatedTowardZero)
{
    // 0.8f times 1024 is about 819.2, stored as 819; 0.9999 times 1024 is about 1023.9, stored as
    // 1023: the fraction is dropped.
    const struct {
        double volume;
        uint32_t stored;
    } cases[] = {
        {0.0, 0}, {0.5, 512}, {static_cast<double>(0.8f), 819}, {0.9999, 1023}, {1.0, 1024},
        // Out of range and NaN are kept within 0 to 1 rather than overflowing.
        {1.5, 1024}, {-0.25, 0}, {std::nan(""), 0},
    };
    for (const auto& [volume, stored] : cases) {
        GameOptions options;
        options.mMusicVolume = volume;
        options.mSfxVolume = volume;
        ASSERT_TRUE(options.Save(Folder()));
        const std::string bytes = Tests::ReadBytes(FilePath());
        // Every save writes the full record, whatever the volumes.
        ASSERT_EQ(bytes.size(), 18u);
        for (const size_t offset : {4u, 8u}) {
            // Reassembles the little-endian word; the top byte is widened to uint32_t before
            // shifting by 24 so the shift does not run into an int's sign bit.
            const uint32_t value = static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8 |
                                   static_cast<uint8_t>(bytes[offset + 2]) << 16 |
                                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 3])) << 24;
            EXPECT_EQ(value, stored) << "volume " << volume << " at offset " << offset;
        }
    }
}

TEST_F(GameOptionsTest, ARoundTripKeepsEveryFieldAndTheReservedOnes)
{
    GameOptions written;
    // A value with distinct non-zero bytes shows all four reserved bytes survive, not just the low
    // one.
    written.mReservedValue = 0x7F00AA01;
    written.mMusicVolume = 0.25;
    written.mSfxVolume = 1.0;
    written.mTutorialTips = false;
    written.mReservedFlag = true;
    written.mHintFeature = false;
    ASSERT_TRUE(written.Save(Folder()));
    const std::string firstBytes = Tests::ReadBytes(FilePath());

    GameOptions read;
    std::string message;
    ASSERT_EQ(read.Load(Folder(), &message), GameOptions::LoadResult::Loaded) << message;
    EXPECT_EQ(read.mReservedValue, 0x7F00AA01);
    EXPECT_EQ(read.mMusicVolume, 0.25);
    EXPECT_EQ(read.mSfxVolume, 1.0);
    EXPECT_FALSE(read.mTutorialTips);
    EXPECT_TRUE(read.mReservedFlag);
    EXPECT_TRUE(read.mAnimalNames);
    EXPECT_FALSE(read.mHintFeature);
    EXPECT_FALSE(read.mScanLines);
    EXPECT_TRUE(read.mMuteOnPause);

    // Saving what was read must reproduce the first file byte for byte.
    ASSERT_TRUE(read.Save(Folder()));
    EXPECT_EQ(Tests::ReadBytes(FilePath()), firstBytes);
}

TEST_F(GameOptionsTest, BytesAfterTheRecordAreIgnored)
{
    // Extra bytes past the record neither refuse the file nor disturb the fields read.
    WriteFile(kKnownOptionsFile + "trailing");
    GameOptions options;
    std::string message;
    ASSERT_EQ(options.Load(Folder(), &message), GameOptions::LoadResult::Loaded) << message;
    EXPECT_EQ(options.mReservedValue, -2);
    EXPECT_FALSE(options.mMuteOnPause);
}

// A file cut after the volumes keeps them; each flag it lacks is off, even where the
// default is on, and the next save writes the whole record.
TEST_F(GameOptionsTest, AShortFileThatHoldsTheVolumesLoadsThemWithTheMissingFlagsOff)
{
    // The flag values of the sample file, in file order: tips, reserved, animal names, hint, scan
    // lines, mute.
    const bool known[] = {true, true, false, true, true, false};
    const size_t volumesEnd = GameOptions::kVolumesSize;
    // Lengths run from the end of the volumes to one byte short of the full file. Flag k is read
    // only when its offset, kVolumesSize plus k, lies inside the cut file. For example, at length
    // kVolumesSize + 2 only tips and the reserved flag are read, both on, and the rest are off.
    for (size_t length = volumesEnd; length < kKnownOptionsFile.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        WriteFile(kKnownOptionsFile.substr(0, length));
        GameOptions options;
        std::string message;
        ASSERT_EQ(options.Load(Folder(), &message), GameOptions::LoadResult::Loaded) << message;
        EXPECT_EQ(options.mReservedValue, -2);
        EXPECT_EQ(options.mMusicVolume, 0.5);
        EXPECT_EQ(options.mSfxVolume, 0.7998046875);
        const bool flags[] = {options.mTutorialTips, options.mReservedFlag, options.mAnimalNames,
                              options.mHintFeature,  options.mScanLines,    options.mMuteOnPause};
        for (size_t flag = 0; flag < std::size(flags); ++flag)
            EXPECT_EQ(flags[flag], volumesEnd + flag < length && known[flag]) << "flag " << flag;

        ASSERT_TRUE(options.Save(Folder()));
        // Loading a short file does not shorten the next save.
        EXPECT_EQ(Tests::ReadBytes(FilePath()).size(), static_cast<size_t>(GameOptions::kFileSize));
    }
}

TEST_F(GameOptionsTest, ValuesTheWriterNeverStoresAreRefused)
{
    // Each case damages one field of the sample: a volume above 1024, a word of all ones, or a
    // flag byte other than 0 or 1.
    const struct {
        size_t offset;
        std::string bytes;
        const char* what;
    } damages[] = {
        {4, std::string("\x01\x04\x00\x00", 4), "music volume 1025"},
        {8, std::string("\xFF\xFF\xFF\xFF", 4), "sound volume -1"},
        {12, "\x02", "tips flag 2"},
        {17, "\xFF", "mute flag 255"},
    };
    for (const auto& [offset, bytes, what] : damages) {
        std::string file = kKnownOptionsFile;
        // replace overwrites bytes.size() bytes in place, so the file keeps its 18-byte length.
        file.replace(offset, bytes.size(), bytes);
        WriteFile(file);
        ExpectRefused(what);
    }
}

TEST_F(GameOptionsTest, VolumesAtTheEndsOfTheirRangeLoad)
{
    std::string file = kKnownOptionsFile;
    // Stores 1024 for music and 0 for sound, the two ends the writer can produce, which must load
    // rather than be refused.
    file.replace(4, 8, std::string("\x00\x04\x00\x00\x00\x00\x00\x00", 8));
    WriteFile(file);
    GameOptions options;
    std::string message;
    ASSERT_EQ(options.Load(Folder(), &message), GameOptions::LoadResult::Loaded) << message;
    EXPECT_EQ(options.mMusicVolume, 1.0);
    EXPECT_EQ(options.mSfxVolume, 0.0);
}

TEST_F(GameOptionsTest, SavingSwitchedOffWritesNothing)
{
    WriteFile(kKnownOptionsFile);
    GameOptions options;
    options.mSaveEnabled = false;
    // With saving off, Save still reports success, and the existing file keeps its bytes.
    EXPECT_TRUE(options.Save(Folder()));
    EXPECT_EQ(Tests::ReadBytes(FilePath()), kKnownOptionsFile);
}

} // namespace
