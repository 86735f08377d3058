// The demo's event stream: the headers that place events at fixed updates, the recording of
// window input, the replay of that input, and the synchronisation of outside values.
//
// A header is 4 bits of updates since the previous header, a kind bit (1 input, 0 system)
// and a code (1 bit for input, 5 bits for system events); a gap longer than 15 updates is
// bridged by filler headers (15, system, code 31). The shortest event takes 10 bits, so
// fewer bits than that left in the stream are its padding: the stream has ended there.

#include "framework/app/ZestAppBase.h"

#include "framework/app/DemoEventCodes.h"
#include "framework/app/MouseButtonMessages.h"
#include "framework/app/common/Assert.h"
#include "framework/app/common/Debug.h"
#include "framework/app/common/MainThread.h"
#include "framework/directx/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Messages.h"

#include <cstdlib>

namespace Zest {
namespace {

using namespace Win32;

// Four gap bits, one kind bit and a five-bit system code with no payload make 4 + 1 + 5 = 10.
constexpr int32_t kShortestEventBits = 10;
// A relative mouse move holds 6-bit signed steps.
constexpr int32_t kMaxRelativeStep = 31;
// Wheel deltas are stored in notches: a delta of -240 is written as -2 in 8 bits.
constexpr int32_t kWheelStep = 120;

} // namespace

void ZestAppBase::WriteDemoTimingBlock()
{
    ZEST_ASSERT(IsMainThread());
    // Writes the headers that bring the stream from the last event's update to the current one. It
    // must run on the main thread.
    WriteDemoGap(mDemoBuffer, mLastDemoEventUpdate, mFixedUpdateCount);
}

// Writes a system header, with kind bit 0 and a five-bit code. The caller appends the payload
// right after it.
void ZestAppBase::RecordDemoSystemEvent(const int32_t code)
{
    WriteDemoTimingBlock();
    mDemoBuffer.WriteBits(0, 1);
    mDemoBuffer.WriteBits(code, kDemoSystemCodeBits);
}

// An input header has a one-bit code, so only two input event kinds can exist.
void ZestAppBase::RecordDemoInputEvent(const int32_t code)
{
    WriteDemoTimingBlock();
    mDemoBuffer.WriteBits(1, 1);
    mDemoBuffer.WriteBits(code, 1);
}

// Reads the next header at most once and keeps it until a consumer sets mDemoHeaderPending.
// Returns true only while that event falls on the current update. Example: with the last event at
// 40 and a gap of 3, the event belongs to update 43.
bool ZestAppBase::ReadDemoTimingBlock()
{
    if (mDemoStreamEnded)
        return false;
    if (mDemoHeaderPending) {
        if (mDemoBuffer.GetBitsLeft() < kShortestEventBits) {
            mDemoStreamEnded = true;
            return false;
        }
        // mLastDemoEventUpdate advances as soon as the header is read, even for a filler or a
        // later event.
        mLastDemoEventUpdate += mDemoBuffer.ReadBits(kDemoGapBits, false);
        mDemoEventIsInput = mDemoBuffer.ReadBits(1, false) != 0;
        mDemoEventCode = mDemoBuffer.ReadBits(mDemoEventIsInput ? 1 : kDemoSystemCodeBits, false);
        mDemoHeaderPending = false;
    }
    return mFixedUpdateCount == mLastDemoEventUpdate;
}

void ZestAppBase::EndDemoStream(const std::string& reason)
{
    // Only the first reason is logged. Later calls just keep the stream ended.
    if (!mDemoStreamEnded)
        OutputDebug("Demo %s: %s; the replay ends here.\r\n", mDemoFileName.c_str(), reason.c_str());
    mDemoStreamEnded = true;
}

// Consumes the pending header so the caller can read the payload that follows. Returns false when
// the user closed the app or the stream has ended.
bool ZestAppBase::TakeDemoAnswer()
{
    ZEST_ASSERT(mPlayingDemo);
    if (mClosedByUser || mDemoStreamEnded)
        return false;
    ReadDemoTimingBlock();
    if (mDemoStreamEnded)
        return false;
    mDemoHeaderPending = true;
    return true;
}

bool ZestAppBase::ReadDemoLength(int32_t* length)
{
    const int32_t read = mDemoBuffer.ReadLong();
    // The length is limited by the whole bytes left. With 100 bits left, at most 12 bytes are
    // accepted.
    if (read < 0 || read > mDemoBuffer.GetBitsLeft() / 8) {
        EndDemoStream("a recorded length of " + std::to_string(read) + " bytes runs past its end");
        return false;
    }
    *length = read;
    return true;
}

// Steps of ±31 or less in both axes fit the relative form, which is 6 + 6 bits. Example: (+5, -3).
// Larger moves are written as absolute 12-bit coordinates, 0 to 4095.
void ZestAppBase::RecordDemoMousePosition(const int x, const int y)
{
    const int dx = x - mDemoMouseX;
    const int dy = y - mDemoMouseY;
    if (dx == 0 && dy == 0)
        return;
    if (std::abs(dx) <= kMaxRelativeStep && std::abs(dy) <= kMaxRelativeStep) {
        RecordDemoInputEvent(kDemoMouseStep);
        mDemoBuffer.WriteBits(dx, 6);
        mDemoBuffer.WriteBits(dy, 6);
    } else {
        RecordDemoSystemEvent(kDemoMouseAt);
        mDemoBuffer.WriteBits(x, 12);
        mDemoBuffer.WriteBits(y, 12);
    }
}

void ZestAppBase::RecordDemoMessage(const QueuedMessage& message)
{
    switch (message.mMessage) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        // Kept in the drawing area's coordinates, so that a demo recorded full screen
        // replays its clicks where they were made in a window.
        int x = GET_X_LPARAM(message.mLParam);
        int y = GET_Y_LPARAM(message.mLParam);
        mWidgetManager->RemapMouse(x, y);
        RecordDemoMousePosition(x, y);
        const MouseButtonAction button = MouseButtonActionOf(message.mMessage);
        // A plain move has a click count of 0 and records no button event.
        if (button.mClickCount != 0) {
            RecordDemoInputEvent(kDemoMouseButton);
            mDemoBuffer.WriteBits(button.mPressed ? 1 : 0, 1);
            mDemoBuffer.WriteBits(button.mClickCount, 3);
        }
        // The baseline is updated only after recording, so the next move is measured from this
        // position.
        mDemoMouseX = x;
        mDemoMouseY = y;
        break;
    }
    case WM_MOUSEWHEEL:
        RecordDemoSystemEvent(kDemoMouseWheel);
        // HIWORD is cast to a signed 16-bit value first, so downward wheel deltas stay negative.
        mDemoBuffer.WriteBits(static_cast<int16_t>(HIWORD(message.mWParam)) / kWheelStep, 8);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        RecordDemoSystemEvent(kDemoKeyDown);
        // Only the low 8 bits of the virtual-key code are kept.
        mDemoBuffer.WriteBits(static_cast<int32_t>(message.mWParam & 0xFF), 8);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        RecordDemoSystemEvent(kDemoKeyUp);
        mDemoBuffer.WriteBits(static_cast<int32_t>(message.mWParam & 0xFF), 8);
        break;
    case WM_CHAR:
        RecordDemoSystemEvent(kDemoChar);
        // The wide flag is always written as 0 here. A replay reads 16 bits only if the flag is
        // set.
        mDemoBuffer.WriteBits(0, 1);
        mDemoBuffer.WriteBits(static_cast<int32_t>(message.mWParam & 0xFF), 8);
        break;
    case WM_ACTIVATEAPP:
        // Activation messages for other windows are not recorded.
        if (message.mWindow == mMainWindow) {
            RecordDemoSystemEvent(kDemoActivation);
            mDemoBuffer.WriteBits(message.mWParam != 0 ? 1 : 0, 1);
        }
        break;
    case WM_SIZE:
        RecordDemoSystemEvent(kDemoMinimized);
        mDemoBuffer.WriteBoolean(message.mWParam == SIZE_MINIMIZED);
        break;
    case WM_CLOSE:
        RecordDemoSystemEvent(kDemoClose);
        break;
    default:
        break;
    }
}

void ZestAppBase::ReplayDemoInput()
{
    if (!mPlayingDemo)
        return;
    // Runs while the next event is due at this update. Reading a header for a later update moves
    // mLastDemoEventUpdate past mFixedUpdateCount, and the loop ends.
    while (!mShutDown && !mDemoStreamEnded && mFixedUpdateCount == mLastDemoEventUpdate) {
        if (!ReadDemoTimingBlock())
            continue;
        // The answers of synchronised operations wait for the operation that asks for them
        // (in the update to come, or the loading hand-over); the update waits with them.
        if (!mDemoEventIsInput && IsDemoAnswerCode(mDemoEventCode))
            return;
        // The header is consumed before its payload is read, so the next pass reads a new header.
        mDemoHeaderPending = true;
        if (mDemoEventIsInput) {
            if (mDemoEventCode == kDemoMouseStep) {
                // These are signed reads that mirror the 6-bit steps written by
                // RecordDemoMousePosition.
                mDemoMouseX += mDemoBuffer.ReadBits(6, true);
                mDemoMouseY += mDemoBuffer.ReadBits(6, true);
                mWidgetManager->MouseMove(mDemoMouseX, mDemoMouseY);
            } else {
                const bool pressed = mDemoBuffer.ReadBits(1, false) != 0;
                const int clickCount = mDemoBuffer.ReadBits(3, true);
                if (pressed)
                    mWidgetManager->MouseDown(mDemoMouseX, mDemoMouseY, clickCount);
                else
                    mWidgetManager->MouseUp(mDemoMouseX, mDemoMouseY, clickCount);
            }
            continue;
        }
        switch (mDemoEventCode) {
        case kDemoMouseAt:
            mDemoMouseX = mDemoBuffer.ReadBits(12, false);
            mDemoMouseY = mDemoBuffer.ReadBits(12, false);
            mWidgetManager->MouseMove(mDemoMouseX, mDemoMouseY);
            break;
        case kDemoActivation:
            mHasActivation = mDemoBuffer.ReadBits(1, false) != 0;
            UpdateActiveState();
            if (mHasActivation && !mWindowed)
                mWidgetManager->MarkAllDirty();
            if (mOpeningURL && !mHasActivation)
                OnOpenURLSucceeded(mPendingURL);
            break;
        case kDemoMinimized: {
            const bool minimized = mDemoBuffer.ReadBoolean();
            // A repeated state, or one that arrives during shutdown, changes nothing.
            // UpdateActiveState still runs.
            if (!mShutDown && minimized != mMinimized) {
                mMinimized = minimized;
                if (minimized) {
                    Mute(true);
                } else {
                    Unmute(true);
                    mWidgetManager->MarkAllDirty();
                }
            }
            UpdateActiveState();
            break;
        }
        case kDemoKeyDown:
            mWidgetManager->KeyDown(mDemoBuffer.ReadBits(8, false));
            break;
        case kDemoKeyUp:
            mWidgetManager->KeyUp(mDemoBuffer.ReadBits(8, false));
            break;
        case kDemoChar: {
            const bool wide = mDemoBuffer.ReadBits(1, false) != 0;
            const int32_t character = mDemoBuffer.ReadBits(wide ? 16 : 8, false);
            // Only the low byte of the character is passed on, even when a wide character was
            // read.
            mWidgetManager->KeyChar(static_cast<char>(character & 0xFF));
            break;
        }
        case kDemoClose:
            Shutdown();
            break;
        case kDemoMouseEnter:
            mMouseInWindow = true;
            ApplyCursor();
            break;
        case kDemoMouseLeave:
            mWidgetManager->MouseExit();
            mMouseInWindow = false;
            ApplyCursor();
            break;
        case kDemoLoadingCompleted:
            mDemoLoadingCompleted = true;
            break;
        case kDemoMouseWheel:
            mWidgetManager->MouseWheel(mDemoBuffer.ReadBits(8, true));
            break;
        case kDemoDisplayMode:
            // The display mode can also come up in the stream between updates. It is read here
            // exactly as ReadDemoDisplayMode reads it.
            mWindowed = mDemoBuffer.ReadBoolean();
            mRefreshRate = mDemoBuffer.ReadByte();
            break;
        default:
            // Fillers, and the mark a crash left at the end.
            break;
        }
    }
}

// When recording, the buffer is written as a system event: a 32-bit length, then its bytes. During
// a replay its contents are replaced by the recorded ones. Otherwise it is left as it is.
void ZestAppBase::SyncDemoBuffer(Buffer& buffer)
{
    if (mRecordingDemo) {
        RecordDemoSystemEvent(kDemoBuffer);
        mDemoBuffer.WriteLong(buffer.GetDataLen());
        mDemoBuffer.WriteBytes(buffer.GetDataPtr(), buffer.GetDataLen());
        return;
    }
    if (mPlayingDemo && TakeDemoAnswer())
        ReadDemoBytes(&buffer);
}

bool ZestAppBase::ReadDemoBytes(Buffer* buffer)
{
    int32_t length = 0;
    if (!ReadDemoLength(&length))
        return false;
    // ReadDemoLength has already checked the length against the bytes left, which limits this
    // allocation.
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    mDemoBuffer.ReadBytes(bytes.data(), length);
    buffer->Clear();
    return buffer->SetData(bytes.data(), length);
}

void ZestAppBase::RecordDemoHttpResult(const int32_t transferId, const int32_t result, const std::string& content)
{
    ZEST_ASSERT(mRecordingDemo);
    RecordDemoSystemEvent(kDemoHttpResult);
    mDemoBuffer.WriteLong(transferId);
    mDemoBuffer.WriteByte(static_cast<uint8_t>(result));
    mDemoBuffer.WriteString(content);
}

bool ZestAppBase::ReplayDemoHttpResult(const int32_t transferId, int32_t* result, std::string* content)
{
    ZEST_ASSERT(mPlayingDemo);
    // Returns an answer only for an HTTP result event that is due at this update.
    if (mClosedByUser || !ReadDemoTimingBlock() || mDemoEventIsInput || mDemoEventCode != kDemoHttpResult)
        return false;
    const int32_t eventStart = mDemoBuffer.GetReadBitPos();
    if (mDemoBuffer.ReadLong() != transferId) {
        // On an id mismatch the read position goes back to the start of the payload and the header
        // stays unconsumed. A later call with the matching id then reads the event again.
        mDemoBuffer.SetReadBitPos(eventStart);
        return false;
    }
    *result = mDemoBuffer.ReadByte();
    *content = mDemoBuffer.ReadString();
    mDemoHeaderPending = true;
    return true;
}

void ZestAppBase::SyncDemoString(std::string& text)
{
    // The value makes a round trip through a Buffer. When neither recording nor playing, it comes
    // back unchanged.
    Buffer buffer;
    buffer.WriteString(text);
    SyncDemoBuffer(buffer);
    buffer.RewindRead();
    text = buffer.ReadString();
}

void ZestAppBase::SyncDemoBool(bool& value)
{
    Buffer buffer;
    buffer.WriteBoolean(value);
    SyncDemoBuffer(buffer);
    buffer.RewindRead();
    value = buffer.ReadBoolean();
}

void ZestAppBase::SyncRefreshRate()
{
    // A replay keeps the recorded rate, which paces its updates, over every display change.
    if (mPlayingDemo)
        return;
    // mDisplay must not be null here; it is dereferenced without a check.
    mRefreshRate = static_cast<int32_t>(mDisplay->mRefreshRate);
    if (mRecordingDemo) {
        RecordDemoSystemEvent(kDemoDisplayMode);
        mDemoBuffer.WriteBoolean(mWindowed);
        mDemoBuffer.WriteByte(static_cast<uint8_t>(mRefreshRate));
    }
}

void ZestAppBase::ReadDemoDisplayMode()
{
    if (!TakeDemoAnswer())
        return;
    mWindowed = mDemoBuffer.ReadBoolean();
    mRefreshRate = mDemoBuffer.ReadByte();
}

void ZestAppBase::ToggleVolumes()
{
    // Each channel toggles on its own, remembering its last nonzero volume. Example: music at 0.7
    // is stored and set to 0, and the next press restores 0.7.
    if (GetMusicVolume() == 0) {
        SetMusicVolume(mKeptMusicVolume);
    } else {
        mKeptMusicVolume = mMusicVolume;
        SetMusicVolume(0);
    }
    if (GetSfxVolume() == 0) {
        SetSfxVolume(mKeptSfxVolume);
    } else {
        mKeptSfxVolume = mSfxVolume;
        SetSfxVolume(0);
    }
}

} // namespace Zest
