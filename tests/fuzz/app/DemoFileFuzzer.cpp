// A demo file from its bytes, then its whole stream replayed update by update as the main
// loop replays it, with the operations whose recorded answers the stream holds made when
// an answer waits, and the playback tools' texts of its length and markers.

#include "framework/app/DebugOverlays.h"
#include "framework/app/DemoEventCodes.h"
#include "framework/app/DemoToolWindow.h"
#include "framework/app/ZestAppBase.h"
#include "platform/win32/Library.h"
#include "platform/win32/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The product version the seeds carry: a file for another version is refused before its
// stream.
constexpr const char* kProductVersion = "fuzz 1.0";
// Loops of the replay per input: a longer recorded run is cut there, so that every input
// ends well within the fuzzing timeout.
constexpr int32_t kMaxReplaySteps = 20000;

class ReplayApp : public Zest::ZestAppBase {
public:
    ReplayApp()
    {
        mProductName = "FuzzReplay";
        mProductVersion = kProductVersion;
        mWidth = 320;
        mHeight = 240;
        mNoSound = true;
        mCommandLineParsed = true;
        // Registry answers are only taken by an application with a settings key; during
        // playback the key itself is never opened.
        mRegistryKeyName = "Software\\FuzzMaker\\Replay";
        // The loading is over at once: the hand-over comes at the update the stream names.
        mLoadingThreadDone = true;
    }

    // An answer waits when the replay stopped at its header in the update it was recorded.
    bool AnswerWaits() const
    {
        return !mDemoStreamEnded && !mDemoHeaderPending && !mDemoEventIsInput &&
               mFixedUpdateCount == mLastDemoEventUpdate && Zest::IsDemoAnswerCode(mDemoEventCode);
    }

    // Makes the operation the waiting answer belongs to, as the game would have made it.
    void MakeAwaitedOperation()
    {
        Zest::Buffer buffer;
        int32_t value = 0;
        std::string text = "live";
        switch (mDemoEventCode) {
        case Zest::kDemoRegistryRead:
            ReadRegInteger("Value", &value);
            break;
        case Zest::kDemoRegistryWrite:
            WriteRegInteger("Value", 1);
            break;
        case Zest::kDemoFileExists:
            CheckFileExists("fuzz/absent.dat");
            break;
        case Zest::kDemoFileRead:
            ReadFileToBuffer("fuzz/absent.dat", &buffer);
            break;
        case Zest::kDemoFileWritten:
            WriteFileBytes("fuzz/absent.dat", nullptr, 0);
            break;
        case Zest::kDemoHttpResult:
            ReplayHttpResult();
            break;
        case Zest::kDemoBuffer:
            SyncDemoString(text);
            break;
        }
    }

private:
    // Transfer numbers run through the process, so the transfer asking is the one whose
    // number was recorded: it is read ahead from the stream.
    void ReplayHttpResult()
    {
        const int32_t eventStart = mDemoBuffer.GetReadBitPos();
        const int32_t transferId = mDemoBuffer.ReadLong();
        mDemoBuffer.SetReadBitPos(eventStart);
        int32_t result = 0;
        std::string content;
        ReplayDemoHttpResult(transferId, &result, &content);
    }
};

// What the playback tools show of the file: the time left and the markers ahead.
void DescribeDemo(const ReplayApp& app)
{
    Zest::DemoTimeLeftText(app.mFrameTime, app.mDemoLength, app.mFixedUpdateCount);
    for (const Zest::DemoMarker& marker : app.mDemoMarkers)
        Zest::MarkerListLine(marker, app.mDemoLength, app.mFrameTime);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A message box the replay asks for is answered at once, unseen.
    Win32::SetMessageBoxSink([](const Win32::MessageBoxRequest&) { return Win32::IDOK; });
    // Each input has an application of its own, which loads these modules and frees them
    // again; held here, they stay loaded, as the fuzzer's counters of their code must.
    for (const char* const module : {"ddraw.dll", "dsound.dll", "user32.dll", "j2k-codec.dll"})
        Win32::LoadLibraryA(module);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReplayApp app;
    app.mPlayingDemo = true;
    std::string error;
    if (!app.LoadDemoBytes(std::vector<uint8_t>(data, data + size), error))
        return 0;
    DescribeDemo(app);
    for (int32_t step = 0; step < kMaxReplaySteps && !app.mShutDown && !app.IsDemoStreamEnded(); ++step) {
        app.ReplayDemoInput();
        if (app.AnswerWaits())
            app.MakeAwaitedOperation();
        app.TryFixedUpdate();
    }
    DescribeDemo(app);
    return 0;
}
