// Demos: the file (writing, reading and the files it refuses), the numbered demos of the
// command line, the event stream's encodings read back by a second application that replays
// them, the end of the stream, the replay of a frame that waited for loading, and the
// recorded answers that stand in for files, the registry and the clipboard during playback.
// Init is called only by the death test; the other tests drive the application's parts.

#include "tests/framework/app/AppFixture.h"

#include "framework/app/common/Buffer.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/RuntimeRandom.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Registry.h"
#include "tests/framework/widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr const char* kVersion = "1.0 demo test";
constexpr const char* kRegistryKey = "Software\\DemoTestMaker\\DemoTest";

class DemoApp : public Tests::TestApp {
public:
    DemoApp() { mProductVersion = kVersion; }
};

Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) { WriteAll(path, Bytes(text.begin(), text.end())); }

Bytes BufferBytes(const Zest::Buffer& buffer)
{
    return Bytes(buffer.GetDataPtr(), buffer.GetDataPtr() + buffer.GetDataLen());
}

// Little-endian fields appended to a byte vector, as a foreign tool would write them.
void Put(Bytes& bytes, const uint32_t value, const int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

// A marker block: count, then each name (16-bit length, bytes) and update.
Bytes MarkerBlock(const int32_t count, const std::vector<Zest::DemoMarker>& markers)
{
    Bytes block;
    Put(block, static_cast<uint32_t>(count), 4);
    for (const Zest::DemoMarker& marker : markers) {
        Put(block, static_cast<uint32_t>(marker.mName.size()), 2);
        PutText(block, marker.mName);
        Put(block, static_cast<uint32_t>(marker.mUpdate), 4);
    }
    return block;
}

// The parts of a demo file; Build lays them out, with the length fields overridable.
struct DemoFile {
    uint32_t mMagic = 0x42BEEF78;
    uint32_t mVersion = 2;
    uint32_t mSeed = 4242;
    std::string mProductVersion = kVersion;
    // The 16-bit length field; by default the text's length.
    int32_t mVersionLengthField = -1;
    Bytes mMarkerBlock = MarkerBlock(0, {});
    // The marker block's length field; by default the block's size.
    std::optional<int32_t> mMarkerLengthField;
    int32_t mDemoLength = 77;
    Bytes mStream = {0x12, 0x34, 0x56};

    Bytes Build() const
    {
        Bytes bytes;
        Put(bytes, mMagic, 4);
        Put(bytes, mVersion, 4);
        Put(bytes, mSeed, 4);
        Put(bytes, mVersionLengthField >= 0 ? static_cast<uint32_t>(mVersionLengthField) : mProductVersion.size(), 2);
        PutText(bytes, mProductVersion);
        if (mVersion >= 2) {
            Put(bytes, static_cast<uint32_t>(mMarkerLengthField.value_or(static_cast<int32_t>(mMarkerBlock.size()))),
                4);
            bytes.insert(bytes.end(), mMarkerBlock.begin(), mMarkerBlock.end());
        }
        Put(bytes, static_cast<uint32_t>(mDemoLength), 4);
        bytes.insert(bytes.end(), mStream.begin(), mStream.end());
        return bytes;
    }
};

// One field of the event stream: its width, whether it is read signed, and its value.
struct Field {
    int32_t mBits;
    bool mSigned;
    int32_t mValue;
    bool operator==(const Field&) const = default;
};

void PrintTo(const Field& field, std::ostream* out)
{
    *out << field.mBits << (field.mSigned ? "s" : "u") << ":" << field.mValue;
}

// The fields of a stream read with the given widths; what is left must be padding (fewer
// than 8 bits).
std::vector<Field> ReadFields(const Bytes& stream, const std::vector<Field>& layout)
{
    Zest::Buffer buffer;
    buffer.SetData(stream.data(), static_cast<int32_t>(stream.size()));
    buffer.RewindRead();
    std::vector<Field> read;
    for (const Field& field : layout) {
        if (buffer.GetBitsLeft() < field.mBits)
            break;
        read.push_back({field.mBits, field.mSigned, buffer.ReadBits(field.mBits, field.mSigned)});
    }
    EXPECT_LT(buffer.GetBitsLeft(), 8) << "the stream holds more than the expected fields";
    return read;
}

// Header fields: gap, kind, code.
std::vector<Field> SystemHeader(const int32_t gap, const int32_t code)
{
    return {{4, false, gap}, {1, false, 0}, {5, false, code}};
}

std::vector<Field> InputHeader(const int32_t gap, const int32_t code)
{
    return {{4, false, gap}, {1, false, 1}, {1, false, code}};
}

std::vector<Field> Concat(std::initializer_list<std::vector<Field>> parts)
{
    std::vector<Field> all;
    for (const std::vector<Field>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class DemoTest : public Tests::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        mDataFolder = mFolder.Path() / "data";
        fs::create_directories(mDataFolder);
        Zest::SetAppDataFolder(mDataFolder.string());
    }

    void TearDown() override
    {
        Zest::SetAppDataFolder("");
        AppTest::TearDown();
    }

    // A player fed with a recorder's stream, read from its start.
    static void Feed(DemoApp& player, const Bytes& stream)
    {
        player.mPlayingDemo = true;
        player.mDemoBuffer.SetData(stream.data(), static_cast<int32_t>(stream.size()));
        player.mDemoBuffer.RewindRead();
    }

    fs::path mDataFolder;
};

// ---------------------------------------------------------------------------------------
// The file.

// What the program writes reads back into a second application: seed (which reseeds the
// random generator), length, markers and stream; the layout is version 2 with the marker
// block's length before it.
TEST_F(DemoTest, SavedDemoLoadsIntoASecondApplication)
{
    struct Case {
        const char* mName;
        std::vector<Zest::DemoMarker> mMarkers;
    };
    const std::vector<Case> cases = {
        {"without markers", {}},
        {"with markers", {{"start", 5}, {"the long way round", 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const fs::path file = mFolder.Path() / "saved" / "run.dmo";
        Bytes stream;
        {
            DemoApp recorder;
            recorder.mRecordingDemo = true;
            recorder.mDemoFileName = file.string();
            recorder.mRandomSeed = 987654;
            recorder.mDemoMarkers = c.mMarkers;
            recorder.mDeferredMessages.push_back({nullptr, Win32::WM_KEYDOWN, static_cast<uint32_t>('A'), 0});
            recorder.DispatchDeferredMessage();
            for (int i = 0; i < 37; ++i)
                recorder.TryFixedUpdate();
            recorder.mDeferredMessages.push_back({nullptr, Win32::WM_KEYUP, static_cast<uint32_t>('A'), 0});
            recorder.DispatchDeferredMessage();
            stream = BufferBytes(recorder.mDemoBuffer);
            recorder.SaveDemoFile();
        }

        const Bytes saved = ReadAll(file);
        const Bytes block = MarkerBlock(static_cast<int32_t>(c.mMarkers.size()), c.mMarkers);
        Bytes expected;
        Put(expected, 0x42BEEF78, 4);
        Put(expected, 2, 4);
        Put(expected, 987654, 4);
        Put(expected, static_cast<uint32_t>(std::string(kVersion).size()), 2);
        PutText(expected, kVersion);
        Put(expected, static_cast<uint32_t>(block.size()), 4);
        expected.insert(expected.end(), block.begin(), block.end());
        Put(expected, 37, 4);
        expected.insert(expected.end(), stream.begin(), stream.end());
        EXPECT_EQ(saved, expected);
        if (c.mMarkers.empty()) {
            EXPECT_EQ(block.size(), 4u) << "a run's own file holds a count of 0";
        }

        DemoApp player;
        player.mDemoFileName = file.string();
        Zest::SRand(1);
        std::string error = "untouched";
        ASSERT_TRUE(player.LoadDemoFile(error));
        EXPECT_EQ(error, "");
        const int32_t replayedRandom = Zest::Rand();
        Zest::SRand(987654);
        EXPECT_EQ(replayedRandom, Zest::Rand()) << "the recorded seed reseeds the generator at once";
        EXPECT_EQ(player.mRandomSeed, 987654u);
        EXPECT_EQ(player.mDemoLength, 37);
        EXPECT_EQ(BufferBytes(player.mDemoBuffer), stream);
        ASSERT_EQ(player.mDemoMarkers.size(), c.mMarkers.size());
        for (size_t i = 0; i < c.mMarkers.size(); ++i) {
            EXPECT_EQ(player.mDemoMarkers[i].mName, c.mMarkers[i].mName);
            EXPECT_EQ(player.mDemoMarkers[i].mUpdate, c.mMarkers[i].mUpdate);
        }
        fs::remove_all(file.parent_path());
    }
}

TEST_F(DemoTest, LoadingRefusesMalformedFilesWithTheirMessage)
{
    const std::string longVersion(300, 'v');
    const std::string first255(255, 'v');
    struct Case {
        const char* mName;
        DemoFile mFile;
        std::string mExpectedError;
        // The application's own product version, when not kVersion.
        std::string mAppVersion = kVersion;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto change, const std::string& error) {
        Case c{name, DemoFile{}, error};
        change(c);
        cases.push_back(std::move(c));
    };
    add("wrong magic", [](Case& c) { c.mFile.mMagic = 0x42BEEF79; }, "Invalid demo file.");
    add("other product version", [](Case& c) { c.mFile.mProductVersion = "2.0 other"; },
        "This demo file appears to be for '2.0 other'");
    add("300-character version against a short one",
        [&](Case& c) { c.mFile.mProductVersion = longVersion; },
        "This demo file appears to be for '" + first255 + "'");
    add("marker block as long as the bytes left",
        [](Case& c) {
            // The bytes left after the length field: the block, the demo length, the stream.
            c.mFile.mMarkerLengthField =
                static_cast<int32_t>(c.mFile.mMarkerBlock.size() + 4 + c.mFile.mStream.size());
        },
        "Invalid demo file.");
    add("marker block longer than the bytes left",
        [](Case& c) { c.mFile.mMarkerLengthField = 1000; }, "Invalid demo file.");
    add("negative marker block length", [](Case& c) { c.mFile.mMarkerLengthField = -8; }, "Invalid demo file.");
    add("marker block ending before its count",
        [](Case& c) { c.mFile.mMarkerBlock = MarkerBlock(2, {{"only", 9}}); }, "Invalid demo file.");
    add("negative marker count", [](Case& c) { c.mFile.mMarkerBlock = MarkerBlock(-1, {}); }, "Invalid demo file.");
    add("nothing after the demo length", [](Case& c) { c.mFile.mStream.clear(); }, "Invalid demo file.");
    add("negative number of updates", [](Case& c) { c.mFile.mDemoLength = INT32_MIN + 7; }, "Invalid demo file.");
    add("ends inside the header", [](Case& c) { c.mFile.mVersionLengthField = 200; }, "Invalid demo file.");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const fs::path file = mFolder.Path() / "bad.dmo";
        WriteAll(file, c.mFile.Build());
        DemoApp app;
        app.mProductVersion = c.mAppVersion;
        app.mDemoFileName = file.string();
        std::string error;
        EXPECT_FALSE(app.LoadDemoFile(error));
        EXPECT_EQ(error, c.mExpectedError);
    }

    DemoApp app;
    app.mDemoFileName = (mFolder.Path() / "absent.dmo").string();
    std::string error;
    EXPECT_FALSE(app.LoadDemoFile(error));
    EXPECT_EQ(error, "Demo file not found: " + app.mDemoFileName);
}

// Files that load although they differ from what the program writes.
TEST_F(DemoTest, LoadingAcceptsAVersionOneFileAndAnOverlongVersionCutTo255)
{
    struct Case {
        const char* mName;
        DemoFile mFile;
        std::string mAppVersion;
    };
    DemoFile versionOne;
    versionOne.mVersion = 1;
    // A length field of 300 before only 255 characters: the reader takes 255, and the
    // marker block follows them.
    DemoFile longVersion;
    longVersion.mProductVersion = std::string(255, 'v');
    longVersion.mVersionLengthField = 300;
    longVersion.mMarkerBlock = MarkerBlock(1, {{"m", 12}});
    const std::vector<Case> cases = {
        {"version 1 has no marker block", versionOne, kVersion},
        {"a 300-character version is read as its first 255", longVersion, std::string(255, 'v')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const fs::path file = mFolder.Path() / "good.dmo";
        WriteAll(file, c.mFile.Build());
        DemoApp app;
        app.mProductVersion = c.mAppVersion;
        app.mDemoFileName = file.string();
        std::string error;
        ASSERT_TRUE(app.LoadDemoFile(error)) << error;
        EXPECT_EQ(app.mRandomSeed, c.mFile.mSeed);
        EXPECT_EQ(app.mDemoLength, c.mFile.mDemoLength);
        EXPECT_EQ(BufferBytes(app.mDemoBuffer), c.mFile.mStream);
        EXPECT_EQ(app.mDemoMarkers.size(), c.mFile.mVersion >= 2 ? 1u : 0u);
    }
}

// ---------------------------------------------------------------------------------------
// Numbered demos.

TEST_F(DemoTest, NumberedDemosLiveInTheApplicationDataFolder)
{
    struct Case {
        const char* mName;
        std::vector<std::string> mPresent;
        std::string mCommand;
        std::string mExpectedName;
        bool mRecording;
        std::vector<std::string> mExpectedLeft;
    };
    const std::vector<std::string> oneToFive = {"zestapp1.dmo", "zestapp2.dmo", "zestapp3.dmo", "zestapp4.dmo",
                                                "zestapp5.dmo"};
    const std::vector<std::string> twoToFive(oneToFive.begin() + 1, oneToFive.end());
    const std::vector<Case> cases = {
        {"recnum deletes the oldest of five", oneToFive, "-recnum=5", "zestapp6.dmo", true, twoToFive},
        {"recnum keeps fewer than its count", {"zestapp3.dmo"}, "-recnum=5", "zestapp4.dmo", true, {"zestapp3.dmo"}},
        {"recnum without a count keeps five", oneToFive, "-recnum", "zestapp6.dmo", true, twoToFive},
        {"recnum in an empty folder", {}, "-recnum", "zestapp1.dmo", true, {}},
        {"playnum=1 plays the newest", oneToFive, "-playnum=1", "zestapp5.dmo", false, oneToFive},
        {"playnum=2 the one before", oneToFive, "-playnum=2", "zestapp4.dmo", false, oneToFive},
        {"playnum of the lowest number plays the newest", oneToFive, "-playnum=-2147483648", "zestapp5.dmo", false,
         oneToFive},
        {"playnum in an empty folder names number 0", {}, "-playnum=1", "zestapp0.dmo", false, {}},
        {"other names are ignored",
         {"zestapp2.dmo", "zestapp7.dmo", "zestappX.dmo", "zestapp.dmo", "other9.dmo"},
         "-recnum=2",
         "zestapp8.dmo",
         true,
         {"other9.dmo", "zestapp.dmo", "zestapp7.dmo", "zestappX.dmo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        fs::remove_all(mDataFolder);
        fs::create_directories(mDataFolder);
        for (const std::string& name : c.mPresent)
            WriteText(mDataFolder / name, name);
        // A numbered demo in the working folder is not the application's.
        WriteText(mFolder.Path() / "zestapp40.dmo", "decoy");

        DemoApp app;
        app.ParseCommandLineText(c.mCommand);
        EXPECT_EQ(app.mDemoFileName, Zest::GetAppDataFolder() + c.mExpectedName);
        EXPECT_EQ(app.mRecordingDemo.load(), c.mRecording);
        EXPECT_EQ(app.mPlayingDemo.load(), !c.mRecording);

        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(mDataFolder))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.mExpectedLeft);
        EXPECT_TRUE(fs::exists(mFolder.Path() / "zestapp40.dmo"));
    }
}

TEST_F(DemoTest, DemoFileNameIsAbsoluteOrInTheApplicationDataFolder)
{
    DemoApp app;
    app.ParseCommandLineText("-demofile=/somewhere/else/run.dmo -play");
    EXPECT_EQ(app.mDemoFileName, "/somewhere/else/run.dmo");
    EXPECT_TRUE(app.mPlayingDemo);
    app.ParseCommandLineText("-demofile=\"my run.dmo\" -record");
    EXPECT_EQ(app.mDemoFileName, Zest::GetAppDataFolder() + "my run.dmo");
    EXPECT_TRUE(app.mRecordingDemo);
    EXPECT_FALSE(app.mPlayingDemo);
}

// ---------------------------------------------------------------------------------------
// The event stream.

TEST_F(DemoTest, TimingBlocksCountUpdatesSinceTheLastHeaderWithFillersForLongGaps)
{
    DemoApp app;
    app.mRecordingDemo = true;
    app.WriteDemoTimingBlock();
    app.mFixedUpdateCount = 40;
    app.WriteDemoTimingBlock();
    app.WriteDemoTimingBlock();
    app.mFixedUpdateCount = 55;
    app.WriteDemoTimingBlock();
    const std::vector<Field> filler = {{4, false, 15}, {1, false, 0}, {5, false, 31}};
    const std::vector<Field> expected =
        Concat({{{4, false, 0}}, filler, filler, {{4, false, 10}}, {{4, false, 0}}, {{4, false, 15}}});
    EXPECT_EQ(ReadFields(BufferBytes(app.mDemoBuffer), expected), expected);
    EXPECT_EQ(app.mLastDemoEventUpdate, 55);
}

// A widget that covers the manager and has the focus, logging what reaches it.
class WidgetLog {
public:
    explicit WidgetLog(DemoApp& app) : mApp(app), mWidget("w", &mLog, 0, 0, 400, 300)
    {
        mApp.mWidgetManager->SetMouseRects(Zest::Rect(0, 0, 400, 300), Zest::Rect(0, 0, 400, 300));
        mApp.mWidgetManager->AddWidget(&mWidget);
        mApp.mWidgetManager->SetFocus(&mWidget);
        mLog.clear();
    }
    ~WidgetLog() { mApp.mWidgetManager->RemoveWidget(&mWidget); }

    Tests::EventLog Take() { return std::exchange(mLog, Tests::EventLog()); }

private:
    DemoApp& mApp;
    Tests::EventLog mLog;
    Tests::RecordingWidget mWidget;
};

uint32_t At(const int x, const int y)
{
    return (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x);
}

// A window message as the queue holds it.
struct Message {
    uint32_t mMessage;
    uint32_t mWParam;
    uint32_t mLParam;
};

constexpr uint32_t WheelDelta(const int delta) { return static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16; }

// Window messages handed on while recording, the stream they make, and what a second
// application playing that stream hands its widget manager. Both start with the mouse
// at (100, 100), the recorder's already inside the window.
TEST_F(DemoTest, RecordedInputIsEncodedCompactlyAndReplaysToTheWidgets)
{
    using namespace Win32;
    struct Case {
        const char* mName;
        std::vector<Message> mMessages;
        std::vector<Field> mExpectedFields;
        Tests::EventLog mExpectedReplay;
    };
    const std::vector<Case> cases = {
        {"a move of (+31, -31) is a relative step",
         {{WM_MOUSEMOVE, 0, At(131, 69)}},
         Concat({InputHeader(0, 0), {{6, true, 31}, {6, true, -31}}}),
         {"w:MouseMove 131,69"}},
        {"a move of (+32, 0) is an absolute position",
         {{WM_MOUSEMOVE, 0, At(132, 100)}},
         Concat({SystemHeader(0, 0), {{12, false, 132}, {12, false, 100}}}),
         {"w:MouseMove 132,100"}},
        {"no movement writes nothing", {{WM_MOUSEMOVE, 0, At(100, 100)}}, {}, {}},
        {"right double click and release",
         {{WM_RBUTTONDBLCLK, MK_RBUTTON, At(100, 100)}, {WM_RBUTTONUP, 0, At(100, 100)}},
         Concat({InputHeader(0, 1), {{1, false, 1}, {3, true, -2}}, InputHeader(0, 1), {{1, false, 0}, {3, true, -1}}}),
         {"w:MouseButtonDown 100,100 1 2", "w:MouseUpAt 100,100", "w:MouseButtonUp 100,100 1 1"}},
        {"middle click after a step",
         {{WM_MBUTTONDOWN, MK_MBUTTON, At(90, 110)}},
         Concat({InputHeader(0, 0), {{6, true, -10}, {6, true, 10}}, InputHeader(0, 1), {{1, false, 1}, {3, true, 3}}}),
         {"w:MouseMove 90,110", "w:MouseButtonDown 90,110 2 1"}},
        {"wheel -240 is two steps back",
         {{WM_MOUSEWHEEL, WheelDelta(-240), At(100, 100)}},
         Concat({SystemHeader(0, 21), {{8, true, -2}}}),
         {"w:MouseWheel -2"}},
        {"keys and a character",
         {{WM_KEYDOWN, 'A', 0}, {WM_KEYUP, 'A', 0}, {WM_SYSKEYDOWN, VK_F10, 0}, {WM_CHAR, 'a', 0}},
         Concat({SystemHeader(0, 3), {{8, false, 'A'}}, SystemHeader(0, 4), {{8, false, 'A'}}, SystemHeader(0, 3),
                 {{8, false, VK_F10}}, SystemHeader(0, 5), {{1, false, 0}, {8, false, 'a'}}}),
         {"w:KeyDown 65", "w:KeyUp 65", "w:KeyDown 121", "w:KeyChar 97"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        DemoApp recorder;
        recorder.mRecordingDemo = true;
        recorder.mMouseInWindow = true;
        recorder.mDemoMouseX = 100;
        recorder.mDemoMouseY = 100;
        Bytes stream;
        {
            WidgetLog live(recorder);
            for (const Message& message : c.mMessages) {
                recorder.mDeferredMessages.push_back(
                    {nullptr, message.mMessage, message.mWParam, message.mLParam});
                recorder.DispatchDeferredMessage();
            }
            stream = BufferBytes(recorder.mDemoBuffer);
        }
        EXPECT_EQ(ReadFields(stream, c.mExpectedFields), c.mExpectedFields);

        DemoApp player;
        Feed(player, stream);
        player.mDemoMouseX = 100;
        player.mDemoMouseY = 100;
        WidgetLog replayed(player);
        player.mWidgetManager->MouseMove(100, 100);
        replayed.Take();
        player.ReplayDemoInput();
        EXPECT_EQ(replayed.Take(), c.mExpectedReplay);
        EXPECT_TRUE(player.IsDemoStreamEnded());
    }
}

// ---------------------------------------------------------------------------------------
// The end of the stream.

// Bits of a stream written with the recorder's own writer.
Bytes StreamOf(const std::vector<Field>& fields)
{
    Zest::Buffer buffer;
    for (const Field& field : fields)
        buffer.WriteBits(field.mValue, field.mBits);
    return BufferBytes(buffer);
}

// A stream ends where fewer bits are left than the shortest event: its padding is never
// read as an event (zero bits would be a mouse move to (0, 0)); a crash's final filler
// ends it as cleanly. From then on updates run freely.
TEST_F(DemoTest, StreamEndsAtItsPaddingAndUpdatesNoLongerWait)
{
    struct Case {
        const char* mName;
        std::vector<Field> mFields;
        Tests::EventLog mExpectedReplay;
    };
    const std::vector<Field> keyDown = Concat({SystemHeader(0, 3), {{8, false, 'K'}}});
    const std::vector<Case> cases = {
        {"an empty byte", {{8, false, 0}}, {}},
        {"a key and six bits of padding", keyDown, {"w:KeyDown 75"}},
        {"a key at update 2 and a crash mark at update 5",
         Concat({SystemHeader(2, 3), {{8, false, 'K'}}, SystemHeader(3, 31)}),
         {"w:KeyDown 75"}},
        {"three keys and an activation leave seven bits",
         Concat({keyDown, keyDown, keyDown, SystemHeader(0, 1), {{1, false, 1}}}),
         {"w:KeyDown 75", "w:KeyDown 75", "w:KeyDown 75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        DemoApp player;
        Feed(player, StreamOf(c.mFields));
        player.mDemoMouseX = 50;
        player.mDemoMouseY = 60;
        WidgetLog replayed(player);
        player.mWidgetManager->MouseMove(50, 60);
        replayed.Take();
        for (int i = 0; i < 10; ++i) {
            player.ReplayDemoInput();
            EXPECT_TRUE(player.TryFixedUpdate()) << "update " << i;
        }
        EXPECT_EQ(player.mFixedUpdateCount, 10);
        EXPECT_TRUE(player.IsDemoStreamEnded());
        Tests::EventLog log = replayed.Take();
        std::erase(log, "w:Update");
        EXPECT_EQ(log, c.mExpectedReplay);
        EXPECT_EQ(player.mWidgetManager->mLastMouseX, 50);
        EXPECT_EQ(player.mWidgetManager->mLastMouseY, 60);
    }
}

// A recorded length beyond the bits left ends the stream without taking the length at its
// word; every later synchronised operation answers as after the user's close and touches
// neither the registry nor the disk.
TEST_F(DemoTest, LengthPastTheEndEndsTheStreamAndLaterOperationsTouchNothing)
{
    DemoApp player;
    player.mRegistryKeyName = kRegistryKey;
    Bytes stream = StreamOf(Concat({SystemHeader(0, 15), {{1, false, 1}, {32, false, 0x7FFFFFF0}}}));
    stream.insert(stream.end(), {1, 2, 3, 4});
    Feed(player, stream);
    const fs::path real = mFolder.Path() / "real.txt";
    WriteText(real, "real contents");

    Zest::Buffer buffer;
    buffer.WriteString("kept");
    EXPECT_FALSE(player.ReadFileToBuffer(real.string(), &buffer));
    EXPECT_TRUE(player.IsDemoStreamEnded());
    buffer.RewindRead();
    EXPECT_EQ(buffer.ReadString(), "kept");

    EXPECT_FALSE(player.ReadFileToBuffer(real.string(), &buffer)) << "reads answer false";
    EXPECT_FALSE(player.CheckFileExists(real.string())) << "a replay that reads nothing finds nothing";
    const fs::path written = mFolder.Path() / "new" / "out.bin";
    const uint8_t data[] = {1, 2, 3};
    EXPECT_TRUE(player.WriteFileBytes(written.string(), data, 3)) << "writes answer true";
    EXPECT_FALSE(fs::exists(written.parent_path()));
    EXPECT_TRUE(player.WriteRegInteger("Written", 5));
    int32_t value = 0;
    EXPECT_FALSE(player.ReadRegInteger("Written", &value));
    std::string text = "mine";
    player.SyncDemoString(text);
    EXPECT_EQ(text, "mine");

    DemoApp live;
    live.mRegistryKeyName = kRegistryKey;
    EXPECT_FALSE(live.ReadRegInteger("Written", &value)) << "the registry was written during playback";
    EXPECT_TRUE(player.TryFixedUpdate());
}

// ---------------------------------------------------------------------------------------
// Recorded answers during playback.

// A run records its file, registry and clipboard operations; a replay of the same
// operations gets the recorded answers, although the real files have changed since, and
// creates nothing.
TEST_F(DemoTest, PlaybackAnswersFromTheRecordingAndTouchesNoRealFile)
{
    const fs::path data = mFolder.Path() / "data.txt";
    const fs::path absent = mFolder.Path() / "absent.txt";
    const fs::path recordedOut = mFolder.Path() / "recorded" / "out.bin";
    const fs::path replayedOut = mFolder.Path() / "replayed" / "out.bin";
    const uint8_t bytes[] = {'o', 'u', 't'};
    WriteText(data, "original");

    Bytes stream;
    {
        DemoApp recorder;
        recorder.mRecordingDemo = true;
        recorder.mRegistryKeyName = kRegistryKey;
        ASSERT_TRUE(recorder.WriteFileBytes(recordedOut.string(), bytes, 3));
        ASSERT_FALSE(recorder.WriteFileBytes((data / "inside.bin").string(), bytes, 3));
        Zest::Buffer read;
        ASSERT_TRUE(recorder.ReadFileToBuffer(data.string(), &read));
        ASSERT_TRUE(recorder.CheckFileExists(data.string()));
        ASSERT_FALSE(recorder.CheckFileExists(absent.string()));
        ASSERT_TRUE(recorder.WriteRegString("Name", "abcdefgh"));
        for (int i = 0; i < 2; ++i) {
            uint32_t type = 0;
            char value[64] = {};
            uint32_t length = sizeof(value);
            ASSERT_TRUE(recorder.ReadRegValue("Name", &type, reinterpret_cast<uint8_t*>(value), &length));
        }
        recorder.CopyToClipboard("pasted while recording");
        ASSERT_EQ(recorder.GetClipboardText(), "pasted while recording");
        stream = BufferBytes(recorder.mDemoBuffer);
    }

    // The world changes before the replay.
    WriteText(data, "changed");
    WriteText(absent, "now here");
    fs::remove_all(recordedOut.parent_path());
    {
        DemoApp eraser;
        eraser.mRegistryKeyName = kRegistryKey;
        eraser.EraseRegValue("Name");
    }

    DemoApp player;
    player.mRegistryKeyName = kRegistryKey;
    Feed(player, stream);
    player.CopyToClipboard("the clipboard now");
    EXPECT_TRUE(player.WriteFileBytes(replayedOut.string(), bytes, 3));
    EXPECT_FALSE(player.WriteFileBytes(replayedOut.string(), bytes, 3)) << "the recorded failure";
    EXPECT_FALSE(fs::exists(replayedOut.parent_path())) << "a folder was made during playback";
    Zest::Buffer read;
    ASSERT_TRUE(player.ReadFileToBuffer(data.string(), &read));
    EXPECT_EQ(std::string(read.GetDataPtr(), read.GetDataPtr() + read.GetDataLen()), "original");
    fs::remove(data);
    EXPECT_TRUE(player.CheckFileExists(data.string()));
    EXPECT_FALSE(player.CheckFileExists(absent.string()));
    EXPECT_TRUE(player.WriteRegString("Name", "abcdefgh"));
    {
        // The recorded value (9 bytes with its terminator) does not fit: the read fails,
        // and the stream stays in step for the next one.
        uint32_t type = 0;
        char value[4] = {};
        uint32_t length = sizeof(value);
        EXPECT_FALSE(player.ReadRegValue("Name", &type, reinterpret_cast<uint8_t*>(value), &length));
    }
    {
        uint32_t type = 0;
        char value[64] = {};
        uint32_t length = sizeof(value);
        ASSERT_TRUE(player.ReadRegValue("Name", &type, reinterpret_cast<uint8_t*>(value), &length));
        EXPECT_EQ(type, static_cast<uint32_t>(Win32::REG_SZ));
        EXPECT_EQ(length, 9u);
        EXPECT_STREQ(value, "abcdefgh");
    }
    EXPECT_EQ(player.GetClipboardText(), "pasted while recording");
    EXPECT_FALSE(player.IsDemoStreamEnded()) << "every answer was consumed by its own operation";

    DemoApp live;
    live.mRegistryKeyName = kRegistryKey;
    uint32_t type = 0;
    char value[64] = {};
    uint32_t length = sizeof(value);
    EXPECT_FALSE(live.ReadRegValue("Name", &type, reinterpret_cast<uint8_t*>(value), &length))
        << "the replay wrote the registry";
    ASSERT_TRUE(live.WriteRegBoolean("Kept", true));
    player.EraseRegValue("Kept");
    bool kept = false;
    EXPECT_TRUE(live.ReadRegBoolean("Kept", &kept)) << "the replay erased a setting";
}

// ---------------------------------------------------------------------------------------
// The frame as the unit of replay.

// Vertical-sync timing at 60 Hz (1.6667 updates per frame) on a display stand-in that takes
// 16 or 17 ms per frame; the calls of fixed updates ("F"), smooth updates ("S") and the
// loading hand-over ("L") are logged in order. A recording finishes its loading at the
// first update of a frame that owes a second one, so that the hand-over falls inside the
// frame.
class SequenceApp : public DemoApp {
public:
    explicit SequenceApp(Tests::FakeClock* clock) : mClock(clock)
    {
        mVSyncTiming = true;
        mWindowIsWindowed = false;
        mRefreshRate = 60;
    }

    void RunFixedUpdate() override
    {
        DemoApp::RunFixedUpdate();
        const bool firstOfFrame = mSequence.empty() || mSequence.back() == 'S';
        mSequence += 'F';
        if (mFinishLoadingFrom >= 0 && mFixedUpdateCount >= mFinishLoadingFrom && firstOfFrame &&
            mStepFraction + kUpdatesPerFrame - 1.0 >= 1.0)
            mLoadingThreadDone = true;
    }
    void RunSmoothUpdate(const float fraction) override
    {
        DemoApp::RunSmoothUpdate(fraction);
        mSequence += 'S';
    }
    void OnLoadingThreadCompleted() override
    {
        DemoApp::OnLoadingThreadCompleted();
        mSequence += 'L';
    }
    bool DrawFrame() override
    {
        mClock->Advance(mDraws % 3 == 2 ? 16 : 17);
        ++mDraws;
        AccumulatePendingTime();
        mLastDrawSkipped = false;
        mUpdatedSinceDraw = false;
        return true;
    }

    static constexpr double kUpdatesPerFrame = 1000.0 / (10.0 * 60);
    Tests::FakeClock* mClock;
    int mDraws = 0;
    // From this update on, the loading ends at the first suitable frame; -1: never by itself.
    int32_t mFinishLoadingFrom = -1;
    std::string mSequence;
};

TEST_F(DemoTest, ReplayWaitingForLoadingInsideAFrameRepeatsTheRecordedUpdates)
{
    constexpr int kMaxSteps = 20000;
    SequenceApp recorder(&mClock);
    recorder.mRecordingDemo = true;
    recorder.mFinishLoadingFrom = 20;
    // A key after the loading keeps the stream going past the hand-over.
    bool keyPressed = false;
    for (int i = 0; i < kMaxSteps && (recorder.mFixedUpdateCount < 60 || recorder.mSequence.back() != 'S'); ++i) {
        if (!keyPressed && recorder.mFixedUpdateCount >= 45) {
            recorder.mDeferredMessages.push_back({nullptr, Win32::WM_KEYDOWN, static_cast<uint32_t>('K'), 0});
            keyPressed = true;
        }
        recorder.UpdateStep(nullptr);
    }
    const std::string recorded = recorder.mSequence;
    const size_t handOver = recorded.find('L');
    ASSERT_NE(handOver, std::string::npos);
    ASSERT_EQ(recorded.substr(handOver - 2, 5), "SFLFS") << recorded << ": the hand-over is not inside a frame";
    const int32_t handOverUpdate = static_cast<int32_t>(std::count(recorded.begin(), recorded.begin() + handOver, 'F'));

    SequenceApp player(&mClock);
    Feed(player, BufferBytes(recorder.mDemoBuffer));
    // The real loading ends only after the replay has waited for it for a while.
    int waitingSteps = 0;
    for (int i = 0; i < kMaxSteps && player.mSequence.size() < recorded.size(); ++i) {
        player.UpdateStep(nullptr);
        // A replay paces itself by sleeping; a wait under a millisecond rounds to none,
        // and only a running clock ends it.
        mClock.Advance(1);
        if (player.mFixedUpdateCount == handOverUpdate && ++waitingSteps == 30)
            player.mLoadingThreadDone = true;
    }
    EXPECT_GE(waitingSteps, 30) << "the replay did not wait for the loading";
    EXPECT_EQ(player.mSequence.substr(0, recorded.size()), recorded);
}

// ---------------------------------------------------------------------------------------
// A demo that cannot be played ends the start.

using DemoDeathTest = Tests::AppDeathTest<Tests::DisplayAppTest>;

TEST_F(DemoDeathTest, UnreadableDemoEndsTheStartWithItsMessage)
{
    struct Case {
        const char* mName;
        std::optional<DemoFile> mFile;
        const char* mExpected;
    };
    DemoFile otherVersion;
    otherVersion.mProductVersion = "9.9";
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "box caption=\\[FATAL ERROR\\] text=\\[Demo file not found: .*/run\\.dmo\\]"},
        {"other version", otherVersion,
         "box caption=\\[FATAL ERROR\\] text=\\[This demo file appears to be for '9\\.9'\\]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const fs::path file = mFolder.Path() / "run.dmo";
        fs::remove(file);
        if (c.mFile)
            WriteAll(file, c.mFile->Build());
        EXPECT_EXIT(
            {
                PrintBoxes();
                DemoApp app;
                app.mPlayingDemo = true;
                app.mDemoFileName = file.string();
                app.Init();
                std::fprintf(stderr, "Init returned\n");
            },
            testing::ExitedWithCode(1), c.mExpected);
    }
}

} // namespace
