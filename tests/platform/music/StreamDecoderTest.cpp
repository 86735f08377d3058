// The stream decoders of the music engine on songs made here: a stream keeps one rate and
// channel count from start to end (a chained Ogg or an MP3 that changes them ends at the
// change), a damaged WAV file plays what it holds, and bytes that are no WAV, Ogg or MP3
// file are refused rather than decoded as MP3 noise.

#include "platform/music/StreamDecoder.h"
#include "tests/platform/music/MusicTestSupport.h"

#include <random>

namespace {

using namespace Music;
using namespace std::string_literals;
using Tests::ChainOggStreams;
using Tests::MakeSilentMp3;

SongBytes Song(const std::string& bytes) { return std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()); }

// Every frame the decoder gives, read in chunks until it gives none.
int64_t ReadToEnd(StreamDecoder& decoder)
{
    std::vector<int16_t> chunk(1000 * static_cast<size_t>(decoder.Channels()));
    int64_t total = 0;
    while (const int frames = decoder.Read(chunk.data(), 1000))
        total += frames;
    return total;
}

struct LayoutCase {
    const char* name;
    std::string song;
    int rate;
    int channels;
    int64_t frames; // of the part at the first rate and channel count
};

// The stream decoder and the whole-song decoder agree on the part that plays: its length,
// the frames read to the end, and again after going back to the start.
void ExpectPlayedPart(const LayoutCase& test)
{
    SCOPED_TRACE(test.name);
    const std::unique_ptr<StreamDecoder> decoder = OpenStreamDecoder(Song(test.song));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->Rate(), test.rate);
    EXPECT_EQ(decoder->Channels(), test.channels);
    EXPECT_EQ(decoder->Length(), test.frames);
    EXPECT_EQ(ReadToEnd(*decoder), test.frames);
    EXPECT_FALSE(decoder->Seek(test.frames + 1));
    ASSERT_TRUE(decoder->Seek(0));
    EXPECT_EQ(ReadToEnd(*decoder), test.frames);

    const std::optional<Pcm> whole = DecodeWholeStream(Song(test.song));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->format.rate, test.rate);
    EXPECT_EQ(whole->Frames(), test.frames);
}

class StreamDecoderTest : public ::testing::Test {
protected:
    std::string Ogg(const int channels, const int rate, const int frames)
    {
        const Tests::fs::path path = mFolder.Path() / "tone.ogg";
        EXPECT_TRUE(Tests::MakeOgg(path, channels, rate, frames));
        return Tests::ReadBytes(path);
    }

    Tests::TemporaryFolder mFolder;
};

TEST_F(StreamDecoderTest, ChainedOggEndsWhereItsRateOrChannelsChange)
{
    const std::string first = Ogg(1, 44100, Tests::kFramesInTwoOggPages);
    constexpr int64_t kFirst = Tests::kFramesInTwoOggPages;
    const LayoutCase cases[] = {
        {"one link", first, 44100, 1, kFirst},
        {"two links alike", ChainOggStreams(first, Ogg(1, 44100, 2000)), 44100, 1, kFirst + 2000},
        {"second link at another rate", ChainOggStreams(first, Ogg(1, 22050, 2000)), 44100, 1, kFirst},
        {"second link in stereo", ChainOggStreams(first, Ogg(2, 44100, 2000)), 44100, 1, kFirst},
    };
    for (const LayoutCase& test : cases)
        ExpectPlayedPart(test);
}

TEST(Mp3DecoderTest, Mp3EndsWhereItsRateChanges)
{
    constexpr int64_t kFramesPerMp3Frame = 1152;
    const LayoutCase cases[] = {
        {"one rate", MakeSilentMp3(10) + MakeSilentMp3(5), 44100, 2, 15 * kFramesPerMp3Frame},
        {"48000 Hz after 44100 Hz", MakeSilentMp3(10) + MakeSilentMp3(5, 2, 48000), 44100, 2, 10 * kFramesPerMp3Frame},
        {"32000 Hz, then 44100 Hz and 32000 Hz again", MakeSilentMp3(4, 1, 32000) + MakeSilentMp3(5, 1) + MakeSilentMp3(3, 1, 32000), 32000,
         2, 4 * kFramesPerMp3Frame},
    };
    for (const LayoutCase& test : cases)
        ExpectPlayedPart(test);
}

TEST(WavDecoderTest, DamagedWavSongsPlayWhatTheyHoldOrAreRefused)
{
    const std::string samples(100, '\x40');
    // The declared length would have the whole 3 GB allocated before anything is read.
    std::string longData = Tests::MakeWav(1, 22050, 8, samples);
    longData.replace(40, 4, "\xB9\x01\x00\xCD"s);
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {"data chunk longer than the file", longData, samples},
        {"no data, 8-bit", Tests::MakeWav(1, 22050, 8, ""), std::nullopt},
        {"no data, 24-bit (converted)", Tests::MakeWav(2, 22050, 24, ""), std::nullopt},
        {"only the header", longData.substr(0, 12), std::nullopt},
    };
    for (const Case& test : cases) {
        const std::optional<Pcm> pcm = DecodeWholeStream(Song(test.bytes));
        ASSERT_EQ(pcm.has_value(), test.decoded.has_value()) << test.name;
        if (pcm) {
            EXPECT_EQ(std::string(pcm->data.begin(), pcm->data.end()), *test.decoded) << test.name;
        }
    }
}

// An ID3v2 tag of `size` bytes after its header (version 2.3, no flags).
std::string Id3v2Tag(const size_t size)
{
    std::string tag = "ID3\x03\x00\x00"s;
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<char>((size >> shift) & 0x7F));
    return tag + "TIT2" + std::string(size - 4, '\0');
}

std::string RandomBytes(const size_t count)
{
    std::mt19937 random(1234);
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(random() & 0xFF));
    return bytes;
}

TEST(Mp3DecoderTest, OnlyFilesWithMpegAudioFramesAtTheirStartAreTakenAsMp3)
{
    const std::string frames = MakeSilentMp3(4);
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"frames", frames, true},
        {"frames after an ID3v2 tag", Id3v2Tag(6000) + frames, true},
        {"frames after two ID3v2 tags", Id3v2Tag(100) + Id3v2Tag(20) + frames, true},
        {"frames and an ID3v1 tag", frames + "TAG" + std::string(125, ' '), true},
        {"frames after some junk", std::string(1000, 'x') + frames, true},
        {"text", "Level 1\nScore 1200\nThis is a text file and no sound at all.\n" + std::string(500, 'a'), false},
        {"random bytes", RandomBytes(64 * 1024), false},
        {"an ID3v2 tag and random bytes", Id3v2Tag(200) + RandomBytes(8000), false},
        {"frames after too much junk", std::string(5000, 'x') + frames, false},
        {"a lone frame header", "\xFF\xFB\x90\x00 and then text"s, false},
        {"one frame", MakeSilentMp3(1), false},
        {"a frame cut short", frames.substr(0, 300), false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(OpenStreamDecoder(Song(test.bytes)) != nullptr, test.accepted) << test.name;
        EXPECT_EQ(DecodeWholeStream(Song(test.bytes)).has_value(), test.accepted) << test.name;
    }
}

} // namespace
