// The sound file readers on files made here: the sample formats of WAV and AU files as the
// buffers receive them, Ogg Vorbis decoding, the layout of the cached copies, and damaged
// files, which are refused.

#include "framework/sound/AuFile.h"
#include "framework/sound/OggFile.h"
#include "framework/sound/WavFile.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cmath>

namespace {

using namespace Zest;
using namespace std::string_literals;
using Tests::AsBytes;
using Tests::MakeAu;
using Tests::MakeWav;
using Tests::PutLittleEndian;
using Tests::Samples16;

using SoundFileTest = Tests::SoundFolderTest;

// Dependency checker that answers every source as current, so a WAV read is never refused for a
// stale dependency and only the file's own bytes decide the result.
bool AlwaysCurrent(const std::string&, uint64_t) { return true; }

// One case of a format table: file is the whole file written to disk, the three numbers are the
// format the reader must report, and samples is the exact byte content expected in the decoded
// buffer, which may differ from the bytes stored in file.
struct FormatCase {
    const char* name;
    std::string file;
    int channels;
    int rate;
    int bits;
    std::string samples; // as the buffer holds them
};

// Every check is an EXPECT tagged with the case name, so one wrong field does not hide the others
// and the failing case is named.
void ExpectDecoded(const DecodedSound& sound, const FormatCase& test)
{
    EXPECT_EQ(sound.mFormat.mChannels, test.channels) << test.name;
    EXPECT_EQ(sound.mFormat.mSamplesPerSec, static_cast<uint32_t>(test.rate)) << test.name;
    EXPECT_EQ(sound.mFormat.mBitsPerSample, test.bits) << test.name;
    EXPECT_EQ(AsBytes(sound.mData), test.samples) << test.name;
}

TEST_F(SoundFileTest, WavSamplesReachTheBufferAsStored)
{
    // Unsigned 8-bit and signed 16-bit samples already have the forms the buffer uses, so each
    // case expects back exactly the sample bytes it stored; the values include both extremes and
    // the zero points.
    const std::string unsigned8 = "\x00\x40\x80\xC0\xFF\x7F"s;
    const std::string signed16 = Samples16({-32768, -1, 0, 1, 32767, 1234});
    const FormatCase cases[] = {
        {"8-bit mono", MakeWav(1, 11025, 8, unsigned8), 1, 11025, 8, unsigned8},
        {"8-bit stereo", MakeWav(2, 22050, 8, unsigned8), 2, 22050, 8, unsigned8},
        {"16-bit mono", MakeWav(1, 44100, 16, signed16), 1, 44100, 16, signed16},
        {"16-bit stereo", MakeWav(2, 48000, 16, signed16), 2, 48000, 16, signed16},
    };
    // All cases reuse one file name; each write replaces the previous file, so a case never reads
    // the one before it, and the ASSERT stops at the first case that fails to read.
    for (const FormatCase& test : cases) {
        Write("sound.wav", test.file);
        DecodedSound sound;
        ASSERT_TRUE(ReadWavFile("sound.wav", &AlwaysCurrent, &sound)) << test.name;
        ExpectDecoded(sound, test);
    }
}

TEST_F(SoundFileTest, AuSamplesAreConvertedToTheBuffersForms)
{
    // 8-bit linear AU samples are signed; the buffer's 8-bit samples are unsigned.
    const std::string signed8 = "\x80\xFF\x00\x01\x7F\xC0"s;
    // Each expected byte is the signed byte with its top bit flipped, that is plus 128: 0x80
    // (-128) becomes 0x00, 0xFF (-1) becomes 0x7F, 0x01 becomes 0x81 and 0xC0 (-64) becomes 0x40.
    const std::string unsigned8 = "\x00\x7F\x80\x81\xFF\x40"s;
    // mu-law: 0xFF and 0x7F are zero, 0x80 and 0x00 the loudest, each segment coarser.
    const std::string muLaw = "\xFF\x7F\xF0\x70\x80\x00\x81\xC5"s;
    // Each mu-law byte becomes one 16-bit sample, so the output doubles in size, and the stereo
    // case expects the same bytes as mono because decoding goes byte by byte whatever the channel
    // count.
    const std::string decodedMuLaw = Samples16({0, 0, 120, -120, 31616, -31616, 30592, 1536});
    // The last case places an 8-byte annotation between the header and the samples, so the reader
    // must start at the data offset the header states rather than straight after the fixed header.
    const FormatCase cases[] = {
        {"8-bit signed mono", MakeAu(Tests::kAuLinear8, 8000, 1, signed8), 1, 8000, 8, unsigned8},
        {"8-bit signed stereo", MakeAu(Tests::kAuLinear8, 22050, 2, signed8), 2, 22050, 8, unsigned8},
        {"mu-law mono", MakeAu(Tests::kAuMuLaw, 8000, 1, muLaw), 1, 8000, 16, decodedMuLaw},
        {"mu-law stereo", MakeAu(Tests::kAuMuLaw, 44100, 2, muLaw), 2, 44100, 16, decodedMuLaw},
        {"data after an annotation", MakeAu(Tests::kAuLinear8, 8000, 1, signed8, "note\0\0\0\0"s), 1, 8000, 8,
         unsigned8},
    };
    for (const FormatCase& test : cases) {
        Write("sound.au", test.file);
        DecodedSound sound;
        ASSERT_TRUE(ReadAuFile("sound.au", &sound)) << test.name;
        ExpectDecoded(sound, test);
    }
}

TEST_F(SoundFileTest, AuDataOfUnknownSizeRunToTheEndOfTheFile)
{
    std::string file = MakeAu(Tests::kAuLinear8, 8000, 1, "\x00\x10\x20"s);
    // Bytes 8 to 11 of an AU header hold the data size, big-endian; all ones there marks an
    // unknown size, so the reader takes every byte after the data offset, here the three samples.
    file.replace(8, 4, "\xFF\xFF\xFF\xFF"s);
    Write("sound.au", file);
    DecodedSound sound;
    ASSERT_TRUE(ReadAuFile("sound.au", &sound));
    // The three stored bytes, each plus 128 as unsigned 8-bit samples, as in the conversion test
    // above.
    EXPECT_EQ(AsBytes(sound.mData), "\x80\x90\xA0"s);
}

TEST_F(SoundFileTest, MuLawDecodingRisesSteadilyFromSilenceToFullScale)
{
    // Bytes 0xFF down to 0x80 are the positive half, from zero up.
    int previous = -1;
    // previous starts at -1 so the first byte, 0xFF, which decodes to zero, passes the strict rise
    // check; each later byte must decode strictly louder than the byte above it.
    for (int byte = 0xFF; byte >= 0x80; --byte) {
        const int sample = MuLawToLinear(static_cast<uint8_t>(byte));
        EXPECT_GT(sample, previous) << "byte " << byte;
        // Clearing the top bit gives the byte of the same magnitude in the negative half, which
        // must decode to the exact negation, as 0xF0 gives 120 and 0x70 gives -120 in the table
        // test above.
        EXPECT_EQ(MuLawToLinear(static_cast<uint8_t>(byte & 0x7F)), -sample) << "byte " << byte;
        previous = sample;
    }
}

// Root mean square of one channel of interleaved samples: it takes every step-th sample starting
// at first, so step 2 with first 1 gives the second channel of a stereo buffer, and step 1 gives
// every sample.
double Rms(const std::vector<int16_t>& samples, const size_t first, const size_t step)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = first; i < samples.size(); i += step, ++count)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

TEST_F(SoundFileTest, OggVorbisDecodesToSixteenBitsWithItsLengthAndLevels)
{
    struct Case {
        int channels;
        int rate;
        int frames;
    };
    // 4410 mono frames at 44100 Hz are a tenth of a second; the stereo case uses 3000 frames at
    // 22050 Hz.
    for (const Case test : {Case{1, 44100, 4410}, Case{2, 22050, 3000}}) {
        ASSERT_TRUE(Tests::MakeOgg(File("tone.ogg"), test.channels, test.rate, test.frames, 441.0, 0.5));
        DecodedSound sound;
        ASSERT_TRUE(ReadOggFile("tone.ogg", &sound)) << test.channels << " channels";
        EXPECT_EQ(sound.mFormat.mChannels, test.channels);
        EXPECT_EQ(sound.mFormat.mSamplesPerSec, static_cast<uint32_t>(test.rate));
        EXPECT_EQ(sound.mFormat.mBitsPerSample, 16);
        // Decoding must give exactly the recorded frame count at 2 bytes per sample per channel:
        // 4410 * 1 * 2 = 8820 bytes mono and 3000 * 2 * 2 = 12000 bytes stereo; this is an ASSERT
        // because the RMS checks below read the samples.
        ASSERT_EQ(sound.mData.size(), static_cast<size_t>(test.frames) * test.channels * 2);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) of full scale; the lossy
        // coding keeps it within a few percent.
        const std::vector<int16_t> samples = Tests::ToSamples16(sound.mData);
        // Worked: 0.5 / 1.414 * 32768 is about 11585, and the tolerance of 5 percent of that is
        // about 579.
        const double expected = 0.5 / std::sqrt(2.0) * 32768;
        EXPECT_NEAR(Rms(samples, 0, test.channels), expected, expected * 0.05);
        if (test.channels == 2) {
            // The test expects the second stereo channel at half the first channel's level, with
            // the same absolute tolerance.
            EXPECT_NEAR(Rms(samples, 1, 2), expected / 2, expected * 0.05);
        }
    }
}

TEST_F(SoundFileTest, ChainedOggKeepsItsPartsUpToARateOrChannelChange)
{
    constexpr size_t kFirst = Tests::kFramesInTwoOggPages;
    // The first part is made once and its bytes reused, so every chained file starts with the same
    // mono 22050 Hz stream of kFirst frames.
    ASSERT_TRUE(Tests::MakeOgg(File("first.ogg"), 1, 22050, kFirst));
    const std::string first = Tests::ReadBytes(File("first.ogg"));
    struct Case {
        const char* name;
        int channels;
        int rate;
        size_t frames; // kept from both parts
    };
    // Only the alike second part, with the first part's channel count and rate, adds its 2000
    // frames; a part that changes either is not kept, so those cases hold just the first part's
    // kFirst frames, and all three report the first part's format.
    for (const Case test : {Case{"alike", 1, 22050, kFirst + 2000}, Case{"another rate", 1, 44100, kFirst},
                            Case{"stereo", 2, 22050, kFirst}}) {
        ASSERT_TRUE(Tests::MakeOgg(File("second.ogg"), test.channels, test.rate, 2000));
        Write("chain.ogg", Tests::ChainOggStreams(first, Tests::ReadBytes(File("second.ogg"))));
        DecodedSound sound;
        ASSERT_TRUE(ReadOggFile("chain.ogg", &sound)) << test.name;
        EXPECT_EQ(sound.mFormat.mChannels, 1) << test.name;
        EXPECT_EQ(sound.mFormat.mSamplesPerSec, 22050u) << test.name;
        // Mono 16-bit output is 2 bytes per frame, so the alike case expects (kFirst + 2000) * 2
        // bytes.
        EXPECT_EQ(sound.mData.size(), test.frames * 2) << test.name;
    }
}

TEST_F(SoundFileTest, CachedCopyHasTheDependencyAndKeyChunksBeforeItsData)
{
    PcmFormat format;
    format.mChannels = 2;
    format.mSamplesPerSec = 22050;
    format.mBitsPerSample = 16;
    const std::vector<uint8_t> data = {0x00, 0x6B, 0xFF, 0x10};
    const std::string source = "sounds\\click.ogg";
    // The third argument is the value the reader later hands to the dependency checker as the
    // source's time.
    const std::string bytes = AsBytes(MakeCachedWav(format, source, 0x0123456789ABCDEFull, data));

    std::string expected = "RIFF";
    // The RIFF size counts everything after its own field: 4 for WAVE, 24 for the fmt chunk, 18
    // plus the name for dep, 9 for xor and 8 plus the samples for data, which sums to 63 plus both
    // lengths.
    PutLittleEndian(expected, 63 + source.size() + data.size(), 4);
    expected += "WAVEfmt ";
    PutLittleEndian(expected, 16, 4);
    PutLittleEndian(expected, 1, 2);
    PutLittleEndian(expected, 2, 2);
    PutLittleEndian(expected, 22050, 4);
    // Bytes per second and block size follow from the format: 22050 * 2 channels * 2 bytes =
    // 88200, and 2 * 2 = 4 bytes per frame.
    PutLittleEndian(expected, 88200, 4);
    PutLittleEndian(expected, 4, 2);
    PutLittleEndian(expected, 16, 2);
    expected += "dep ";
    // The dep chunk holds a 2-byte name length, the name and the 8-byte value, hence the name's
    // length plus 10.
    PutLittleEndian(expected, source.size() + 10, 4);
    PutLittleEndian(expected, source.size(), 2);
    expected += source;
    PutLittleEndian(expected, 0x0123456789ABCDEFull, 8);
    // The test expects the xor chunk, with its one-byte key 0x6B, between dep and data.
    expected += "xor ";
    PutLittleEndian(expected, 1, 4);
    expected += "\x6B"s;
    expected += "data";
    PutLittleEndian(expected, data.size(), 4);
    // Each stored byte is the sample XOR 0x6B: 0x00 gives 0x6B, 0x6B gives 0x00, 0xFF gives 0x94
    // and 0x10 gives 0x7B.
    expected += "\x6B\x00\x94\x7B"s;
    EXPECT_EQ(bytes, expected);

    // Read back: the key is undone, and the dependency is asked about.
    Write("copy.wav", bytes);
    std::string askedName;
    uint64_t askedTime = 0;
    // Records the name and value the reader passes to the checker, and answers current so the read
    // goes on.
    const SourceIsCurrent record = [&](const std::string& name, const uint64_t time) {
        askedName = name;
        askedTime = time;
        return true;
    };
    DecodedSound sound;
    ASSERT_TRUE(ReadWavFile("copy.wav", record, &sound));
    // XORing with the key again gives back the original sample bytes.
    EXPECT_EQ(sound.mData, data);
    EXPECT_EQ(askedName, source);
    EXPECT_EQ(askedTime, 0x0123456789ABCDEFull);

    // A checker answering stale makes the same file fail, so the result of the read follows the
    // checker's answer.
    const SourceIsCurrent stale = [](const std::string&, uint64_t) { return false; };
    EXPECT_FALSE(ReadWavFile("copy.wav", stale, &sound));
}

TEST_F(SoundFileTest, CachedCopyOfASourceWithAnOverlongNameNeverCounts)
{
    PcmFormat format;
    // A 300-character source name; even with a checker that answers every source current, reading
    // the copy back is refused.
    const std::string source(300, 'a');
    Write("copy.wav", AsBytes(MakeCachedWav(format, source, 0, {1, 2, 3, 4})));
    DecodedSound sound;
    EXPECT_FALSE(ReadWavFile("copy.wav", &AlwaysCurrent, &sound));
}

// A well-formed file of each kind, then damaged in the ways that reach the readers.
struct DamagedCase {
    const char* name;
    std::string bytes;
};

// substr clamps the count, so a keep past the end gives the whole string back.
std::string Truncated(const std::string& bytes, const size_t keep) { return bytes.substr(0, keep); }

TEST_F(SoundFileTest, DamagedWavFilesAreRefused)
{
    const std::string good = MakeWav(1, 22050, 16, Samples16({1, 2, 3, 4}));
    std::string hugeChunk = good;
    // The fmt chunk's id at byte 12 is renamed to junk and its little-endian size at byte 16 set
    // to 0x7FFFFFF0, so the chunk claims to run far past the end of the file.
    hugeChunk.replace(12, 4, "junk");
    hugeChunk.replace(16, 4, "\xF0\xFF\xFF\x7F"s);
    // Offsets follow the layout MakeWav produces: 12 bytes of RIFF header, then the fmt chunk
    // header and its 16-byte body end at byte 36, so 30 cuts the format short and 36 leaves no
    // data chunk; format tag 3 asks for floating-point samples.
    const DamagedCase cases[] = {
        {"empty", ""},
        {"header only", Truncated(good, 4)},
        {"not WAVE", std::string(good).replace(8, 4, "AVI ")},
        {"float samples", MakeWav(1, 22050, 32, Samples16({1, 2, 3, 4}), 3)},
        {"format cut short", Truncated(good, 30)},
        {"data cut short", Truncated(good, good.size() - 1)},
        {"no data chunk", Truncated(good, 36)},
        {"chunk beyond the end", hugeChunk},
        {"no channels", MakeWav(0, 22050, 16, Samples16({1, 2}))},
        {"three channels", MakeWav(3, 22050, 16, Samples16({1, 2, 3}))},
        {"24-bit samples", MakeWav(1, 22050, 24, "\x01\x02\x03"s)},
        {"no rate", MakeWav(1, 0, 16, Samples16({1, 2}))},
    };
    DecodedSound sound;
    Write("good.wav", good);
    // The good file is read first so each refusal below comes from its damage, not from how the
    // files are made; the same sound object is reused for every read.
    ASSERT_TRUE(ReadWavFile("good.wav", &AlwaysCurrent, &sound));
    for (const DamagedCase& test : cases) {
        Write("damaged.wav", test.bytes);
        EXPECT_FALSE(ReadWavFile("damaged.wav", &AlwaysCurrent, &sound)) << test.name;
    }
}

TEST_F(SoundFileTest, DamagedAuFilesAreRefused)
{
    const std::string good = MakeAu(Tests::kAuLinear8, 8000, 1, "\x01\x02\x03\x04"s);
    // AU headers are big-endian: bytes 4 to 7 hold the data offset, so 0x00010000 = 65536 points
    // past this short file, and cutting at 20 loses part of the 24-byte fixed header. Encodings
    // other than 8-bit linear and mu-law are refused, as are zero and 65537 channels and a zero
    // rate.
    const DamagedCase cases[] = {
        {"empty", ""},
        {"not AU", std::string(good).replace(0, 4, "RIFF")},
        {"header cut short", Truncated(good, 20)},
        {"data cut short", Truncated(good, good.size() - 1)},
        {"data offset beyond the end", std::string(good).replace(4, 4, "\x00\x01\x00\x00"s)},
        {"16-bit linear", MakeAu(Tests::kAuLinear16, 8000, 1, "\x01\x02"s)},
        {"floating point", MakeAu(6, 8000, 1, "\x01\x02\x03\x04"s)},
        {"no channels", MakeAu(Tests::kAuLinear8, 8000, 0, "\x01\x02"s)},
        {"65537 channels", MakeAu(Tests::kAuLinear8, 8000, 65537, "\x01\x02"s)},
        {"no rate", MakeAu(Tests::kAuMuLaw, 0, 1, "\x01\x02"s)},
    };
    Write("good.au", good);
    DecodedSound sound;
    ASSERT_TRUE(ReadAuFile("good.au", &sound));
    for (const DamagedCase& test : cases) {
        Write("damaged.au", test.bytes);
        EXPECT_FALSE(ReadAuFile("damaged.au", &sound)) << test.name;
    }
}

TEST_F(SoundFileTest, DamagedOggFilesAreRefused)
{
    // 22050 mono frames at 22050 Hz: one second of sound.
    ASSERT_TRUE(Tests::MakeOgg(File("good.ogg"), 1, 22050, 22050));
    const std::string good = Tests::ReadBytes(File("good.ogg"));
    std::string garbled = good;
    // Every seventh byte from offset 200 on is XORed with 0x5A, leaving the first 200 bytes
    // intact.
    for (size_t i = 200; i < garbled.size(); i += 7)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
    const DamagedCase cases[] = {
        {"empty", ""},
        {"not Ogg", "RIFF and more that is no Ogg stream at all"},
        {"cut in its headers", Truncated(good, 100)},
        {"cut in its audio", Truncated(good, good.size() * 2 / 3)},
        {"last page cut short", Truncated(good, good.size() - 3)},
        {"garbled audio", garbled},
    };
    DecodedSound sound;
    ASSERT_TRUE(ReadOggFile("good.ogg", &sound));
    for (const DamagedCase& test : cases) {
        Write("damaged.ogg", test.bytes);
        EXPECT_FALSE(ReadOggFile("damaged.ogg", &sound)) << test.name;
    }
}

// A file that does not exist makes each of the three readers return false.
TEST_F(SoundFileTest, MissingFilesAreNotFound)
{
    DecodedSound sound;
    EXPECT_FALSE(ReadWavFile("none.wav", &AlwaysCurrent, &sound));
    EXPECT_FALSE(ReadAuFile("none.au", &sound));
    EXPECT_FALSE(ReadOggFile("none.ogg", &sound));
}

} // namespace
