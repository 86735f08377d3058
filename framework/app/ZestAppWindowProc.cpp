// The window procedure and the deferred messages. Messages arrive at moments the
// application does not choose (inside message pumping, message boxes or window dragging),
// so the procedure only copies input, activation and display messages into a queue and
// keeps a few flags current; the main loop hands the queued messages on one per step.

#include "framework/app/ZestAppBase.h"

#include "framework/app/DemoEventCodes.h"
#include "framework/app/MouseButtonMessages.h"
#include "framework/app/common/Debug.h"
#include "framework/directx/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

#include <cctype>

namespace Zest {
namespace {

using namespace Win32;

// Relies on the Win32 message numbering, where mouse move and the left, right and middle button
// messages form one contiguous range; the wheel message lies outside that range and is tested on
// its own.
bool IsMouseMessage(const uint32_t message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP) || message == WM_MOUSEWHEEL;
}

// Selects the messages that HandleMessage copies into the deferred queue: moves, sizes, close,
// color and display changes, app activation, keys, timer ticks and every mouse message.
bool IsQueuedMessage(const uint32_t message)
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_ACTIVATEAPP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
        return true;
    default:
        return IsMouseMessage(message);
    }
}

bool IsKeyDown(const uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

bool IsKeyUp(const uint32_t message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }

bool IsColorOrDisplayChange(const uint32_t message)
{
    return message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE;
}

} // namespace

// Finds the application through the pointer stored in the window's user data. Until that pointer
// is set, messages get only default processing.
LRESULT ZestAppBase::WindowProc(HWND window, const uint32_t message, const WPARAM wParam, const LPARAM lParam)
{
    auto* app = reinterpret_cast<ZestAppBase*>(GetWindowLongPtrA(window, GWL_USERDATA));
    if (app == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return app->HandleMessage(window, message, wParam, lParam);
}

// A few messages are answered at once. The input, activation and display messages are then updated
// into the modifier and minimized flags and queued for DispatchDeferredMessage. Everything else
// goes to default processing or to the notify-message handler.
LRESULT ZestAppBase::HandleMessage(HWND window, const uint32_t message, const WPARAM wParam, const LPARAM lParam)
{
    // In screen-saver mode, that handler sees every message first and may swallow it before any
    // other handling.
    if (mScreenSaverMode && HandleScreenSaverMessage(window, message, wParam))
        return 0;

    switch (message) {
    case WM_DESTROY:
        OutputDebug("DESTROYED HWND: %d\r\n", static_cast<int>(reinterpret_cast<intptr_t>(window)));
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ENABLE:
        // wParam is zero when the window is being disabled; CanRestoreWindow reads this flag.
        mWindowDisabled = wParam == 0;
        break;
    case WM_PAINT: {
        // Always validated, so that an unpainted window does not ask again and again.
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        // Drawing happens only once the app is set up, running its main loop and not crashed;
        // otherwise the paint just validates the window.
        if (mInitialized && !mCrashed && mInMainLoop)
            RedrawScreen(nullptr);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_QUERYOPEN:
        // Returning 0 keeps a minimized window from being restored while it is disabled.
        if (!CanRestoreWindow())
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        // A nonzero result reports the background as erased, so default processing does not clear
        // it.
        return 1;
    case WM_ENDSESSION:
        // The end of the session closes the run: a demo records it as the window's close,
        // and a replay stops reading its stream as after the user's close.
        if (mRecordingDemo && !mShutDown)
            RecordDemoSystemEvent(kDemoClose);
        if (mPlayingDemo)
            mClosedByUser = true;
        Shutdown();
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ACTIVATEAPP:
        // While a demo plays, the real activation is ignored here; mHasActivation feeds
        // UpdateActiveState and the URL-opening checks.
        if (!mPlayingDemo && window == mMainWindow)
            mHasActivation = wParam != 0;
        break;
    case WM_SETCURSOR:
        // Returning 1 reports that the cursor was set, so default processing does not apply the
        // class cursor.
        if (!mCrashed)
            ApplyCursor();
        return 1;
    case WM_NCLBUTTONDOWN: {
        // The time spent dragging the window is not caught up afterwards.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        ResetPendingTime();
        return result;
    }
    case WM_SYSCHAR:
        // Alt+Enter and Alt+R are swallowed here so that default processing does not treat them as
        // menu mnemonics. Alt+Enter still reaches DispatchKeyDown through WM_SYSKEYDOWN.
        if (IsAltShortcut(static_cast<uint32_t>(wParam)))
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system, so wParam is masked with
        // 0xFFF0. The power-down request time is kept so that screen-saver mode can ignore what
        // follows within a second. Returning 0 refuses the power-down unless it is allowed and
        // loading has finished.
        if ((wParam & 0xFFF0) == SC_MONITORPOWER) {
            mMonitorPowerDownTick = GetTickCount();
            if (!mAllowMonitorPowerDown || !mLoadingCompleted)
                return 0;
        } else if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
            // The screen saver may start only after loading, and only in windowed mode.
            if (!mLoadingCompleted || !mWindowIsWindowed)
                return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        break;
    }

    if (IsQueuedMessage(message)) {
        // While a popup is showing, these messages go to default processing and are neither
        // previewed nor queued.
        if (mPopupShowing)
            return DefWindowProcA(window, message, wParam, lParam);
        if (IsKeyDown(message) || IsKeyUp(message)) {
            // The modifier flags change as each key arrives, before queueing, so PreviewKeyDown
            // sees the current Ctrl and Alt state.
            if (wParam == VK_CONTROL)
                mCtrlDown = IsKeyDown(message);
            else if (wParam == VK_MENU)
                mAltDown = IsKeyDown(message);
            else if (wParam == VK_SHIFT)
                mShiftDown = IsKeyDown(message);
            // A key that PreviewKeyDown accepts is consumed and never queued.
            if (IsKeyDown(message) && PreviewKeyDown(static_cast<uint32_t>(wParam), mCtrlDown, mAltDown))
                return 0;
        }
        // During replay, the real keyboard drives the playback and debug keys right here, unless a
        // playback tool is open. The queued copy goes no further to the widgets, because
        // DispatchDeferredMessage passes nothing to them while a demo plays.
        if (mPlayingDemo && !mPlaybackToolOpen) {
            if (message == WM_CHAR)
                HandlePlaybackKey(static_cast<uint32_t>(wParam));
            else if (IsKeyDown(message))
                HandleDebugKey(static_cast<uint32_t>(wParam));
        }
        // QueueMessage may drop the message; the flag updates and returns below run either way.
        QueueMessage(window, message, wParam, lParam);

        switch (message) {
        case WM_SIZE:
            // mSizeMinimized follows each message as it arrives, while mMinimized changes only
            // when the queued WM_SIZE is dispatched.
            mSizeMinimized = wParam == SIZE_MINIMIZED;
            break;
        case WM_SYSKEYDOWN:
            // No system menu from Alt; Alt+F4 still closes through the default processing.
            if (wParam != VK_F4)
                return 0;
            break;
        case WM_CLOSE:
            // The close stays queued, and DispatchDeferredMessage shuts down when it is reached.
            // Returning 0 keeps default processing from destroying the window now.
            OnCloseRequested();
            return 0;
        default:
            break;
        }
    }

    // A zero mNotifyMessage never matches. The registered message is handled only for the main
    // window.
    if (message == mNotifyMessage && mNotifyMessage != 0 && window == mMainWindow) {
        OnNotifyMessage(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns false when the message is dropped. Nothing is queued behind a pending WM_CLOSE. A timer
// directly behind another timer is dropped, as is a color or display change while one of either
// kind waits. For example, [WM_TIMER] plus WM_TIMER is dropped, while [WM_TIMER, WM_KEYDOWN] plus
// WM_TIMER is queued.
bool ZestAppBase::QueueMessage(HWND window, const uint32_t message, const WPARAM wParam, const LPARAM lParam)
{
    if (!mDeferredMessages.empty()) {
        // A close request ends the input: nothing is queued behind it.
        for (const QueuedMessage& queued : mDeferredMessages) {
            if (queued.mMessage == WM_CLOSE)
                return false;
        }
        if (message == WM_TIMER && mDeferredMessages.back().mMessage == WM_TIMER)
            return false;
        if (IsColorOrDisplayChange(message)) {
            for (const QueuedMessage& queued : mDeferredMessages) {
                if (IsColorOrDisplayChange(queued.mMessage))
                    return false;
            }
        }
    }
    mDeferredMessages.push_back(
        {window, message, static_cast<uint32_t>(wParam), static_cast<uint32_t>(static_cast<uintptr_t>(lParam))});
    return true;
}

// Letters are lowercased, so Shift and Caps Lock make no difference. Speed steps by a factor of
// 1.5: two presses of '+' give 2.25, and '=' returns to 1.
void ZestAppBase::HandlePlaybackKey(const uint32_t key)
{
    switch (std::tolower(static_cast<int>(key))) {
    case '+':
        mUpdateMultiplier *= 1.5;
        break;
    case '-':
        mUpdateMultiplier /= 1.5;
        break;
    case '=':
        mUpdateMultiplier = 1.0;
        break;
    case 'p':
        mUpdatesPaused = !mUpdatesPaused;
        // Resetting the pending time keeps the paused interval from being caught up on resume.
        ResetPendingTime();
        break;
    case 'n':
        // Seeks exactly one fixed update ahead and asks for a draw on arrival, stepping a single
        // frame.
        mSeekTargetUpdate = mFixedUpdateCount + 1;
        mSeekDrawOnReach = true;
        break;
    case 'm':
        mSeekToEnd = true;
        break;
    case 'l':
        mRequestedPlaybackTool = PlaybackTool::MarkerList;
        break;
    case 'j':
        mRequestedPlaybackTool = PlaybackTool::JumpDialog;
        break;
    case 's':
        ToggleVolumes();
        break;
    case '0':
        // mDemoLength is counted in updates, so this seeks to the last one.
        mSeekTargetUpdate = mDemoLength;
        break;
    default:
        if (key >= '4' && key <= '9') {
            // Keys '4' to '9' seek to 120, 90, 60, 30, 10 or 5 seconds before the end, converted
            // to updates with mFrameTime as milliseconds per update. With mFrameTime 10, key '7'
            // gives mDemoLength - 30*1000/10 = mDemoLength - 3000.
            static constexpr int kSecondsBeforeEnd[] = {120, 90, 60, 30, 10, 5};
            mSeekTargetUpdate = mDemoLength - kSecondsBeforeEnd[key - '4'] * 1000 / mFrameTime;
        }
        break;
    }
}

// Takes the oldest queued message, records it when recording, and hands it to the widgets unless a
// demo plays. Returns whether more messages wait.
bool ZestAppBase::DispatchDeferredMessage()
{
    if (mDeferredMessages.empty())
        return false;
    // The message is copied out before the pop, because a reference into the deque would dangle
    // after pop_front.
    const QueuedMessage message = mDeferredMessages.front();
    mDeferredMessages.pop_front();

    // Recording happens before dispatch, in the order messages leave the queue.
    if (mRecordingDemo && !mShutDown)
        RecordDemoMessage(message);
    if (!mPlayingDemo) {
        if (IsMouseMessage(message.mMessage)) {
            DispatchMouseMessage(message);
        } else {
            switch (message.mMessage) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                DispatchKeyDown(message);
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                // The input time is taken from the last timer tick, not read from the clock, so it
                // advances only in timer steps.
                mLastInputTick = mLastTimerTick;
                mWidgetManager->KeyUp(static_cast<int>(message.mWParam));
                break;
            case WM_CHAR:
                mLastInputTick = mLastTimerTick;
                // Only the low byte of the character code reaches the widgets.
                mWidgetManager->KeyChar(static_cast<char>(message.mWParam));
                break;
            case WM_MOVE:
                // Only a normally shown placement is stored as the preferred position, so a
                // minimized or maximized window never overwrites it.
                if (message.mWindow == mMainWindow && mWindowed) {
                    WINDOWPLACEMENT placement{};
                    placement.length = sizeof(placement);
                    if (GetWindowPlacement(mMainWindow, &placement) &&
                        (placement.showCmd == SW_SHOWNORMAL || placement.showCmd == SW_SHOW)) {
                        mPreferredX = placement.rcNormalPosition.left;
                        mPreferredY = placement.rcNormalPosition.top;
                    }
                }
                break;
            case WM_SIZE:
                if (message.mWindow == mMainWindow && !mShutDown) {
                    const bool minimized = message.mWParam == SIZE_MINIMIZED;
                    // Acts only when the minimized state changes. Minimizing mutes if configured;
                    // restoring unmutes if configured and marks every widget dirty for a full
                    // redraw.
                    if (minimized != mMinimized) {
                        mMinimized = minimized;
                        if (minimized && mMuteWhenInactive) {
                            Mute(true);
                        } else if (!minimized) {
                            if (mMuteWhenInactive)
                                Unmute(true);
                            mWidgetManager->MarkAllDirty();
                        }
                    }
                    // Runs for every WM_SIZE of the main window, since being active depends on
                    // both activation and minimizing.
                    UpdateActiveState();
                    // Maximizing takes the app out of windowed mode.
                    if (message.mWParam == SIZE_MAXIMIZED)
                        SetWindowedMode(false);
                }
                break;
            case WM_SYSCOLORCHANGE:
            case WM_DISPLAYCHANGE:
                mWidgetManager->SysColorChangedAll();
                mWidgetManager->MarkAllDirty();
                break;
            case WM_ACTIVATEAPP:
                if (message.mWindow == mMainWindow && !mCrashed && !mShutDown) {
                    UpdateActiveState();
                    // Becoming active while not windowed redraws every widget.
                    if (mActive && !mWindowIsWindowed)
                        mWidgetManager->MarkAllDirty();
                    // Losing activation while a URL is being opened is taken as the open having
                    // succeeded.
                    if (mOpeningURL && !mHasActivation)
                        OnOpenURLSucceeded(mPendingURL);
                }
                break;
            case WM_TIMER:
                // Timer ticks are handled only inside the main loop and never after a crash.
                if (mInMainLoop && !mCrashed)
                    HandleTimerMessage();
                break;
            default:
                break;
            }
        }
    }

    // WM_CLOSE shuts down even during replay, and marks the close as the user's.
    if (message.mMessage == WM_CLOSE) {
        mClosedByUser = true;
        Shutdown();
    }
    return !mDeferredMessages.empty();
}

void ZestAppBase::DispatchMouseMessage(const QueuedMessage& message)
{
    if (mCrashed)
        return;
    if (message.mMessage == WM_MOUSEWHEEL) {
        // Wheel deltas are divided by 120 and truncated, so the widgets get whole notches: -240
        // becomes -2, and a delta under 120 becomes 0.
        mWidgetManager->MouseWheel(static_cast<int16_t>(HIWORD(message.mWParam)) / 120);
        return;
    }
    // The coordinates are signed 16-bit halves of lParam, so positions left of or above the client
    // area stay negative. RemapMouse then adjusts them in place.
    int x = GET_X_LPARAM(message.mLParam);
    int y = GET_Y_LPARAM(message.mLParam);
    mWidgetManager->RemapMouse(x, y);
    mLastInputTick = mLastTimerTick;
    mWidgetManager->MouseMove(x, y);
    // The first mouse message after the mouse left marks it as inside and updates the cursor.
    const bool entered = !mMouseInWindow;
    if (entered) {
        mMouseInWindow = true;
        ApplyCursor();
    }

    PassMouseButton(*mWidgetManager, message, x, y);
    // After the message's own events, as the replay expects.
    if (entered && mRecordingDemo && !mShutDown)
        RecordDemoSystemEvent(kDemoMouseEnter);
}

// A click count of zero means the message is no button event, such as a plain move. A press
// captures the mouse so that the release arrives even outside the window.
void ZestAppBase::PassMouseButton(WidgetManager& manager, const QueuedMessage& message, const int x, const int y)
{
    const MouseButtonAction button = MouseButtonActionOf(message.mMessage);
    if (button.mClickCount == 0)
        return;
    if (button.mPressed) {
        SetCapture(message.mWindow);
        manager.MouseDown(x, y, button.mClickCount);
        return;
    }
    // Capture is released only when wParam shows that no button is still held.
    if ((message.mWParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
        ReleaseCapture();
    manager.MouseUp(x, y, button.mClickCount);
}

void ZestAppBase::DispatchKeyDown(const QueuedMessage& message)
{
    mLastInputTick = mLastTimerTick;
    const int key = static_cast<int>(message.mWParam);
    // Alt+Enter toggles windowed mode unless a mode is forced. It then clears every held key and
    // modifier and stops, so the widgets never see it.
    if (message.mMessage == WM_SYSKEYDOWN && key == VK_RETURN && !mFullScreenForced && !mWindowedForced) {
        SetWindowedMode(!mWindowed);
        ClearKeysDown();
        return;
    }
    // Ctrl+Alt+K toggles the debug keys, judged from the widget manager's key table. The K then
    // carries on like any other key.
    if (key == 'K' && mWidgetManager->mKeyDown[VK_CONTROL] && mWidgetManager->mKeyDown[VK_MENU])
        mDebugKeysEnabled = !mDebugKeysEnabled;
    if (mDebugKeysEnabled && HandleDebugKey(static_cast<uint32_t>(key)))
        return;
    mWidgetManager->KeyDown(key);
}

void ZestAppBase::HandleTimerMessage()
{
    const uint32_t now = GetTickCount();
    // A gap of more than 500 ms since the previous tick starts a new run of ticks. The URL checks
    // wait until the timer has ticked steadily for 5 s: after a stall ends at 10000, they resume
    // only past 15000.
    if (now - mLastTimerTick > 500)
        mTimerRunStartTick = now;
    mLastTimerTick = now;

    if (mOpeningURL && now - mTimerRunStartTick > 5000) {
        // If the app has lost activation 8 s after opening the URL, the open counts as a success.
        // If it is still active after 12 s, the open counts as a failure.
        if (now - mURLOpenTick > 8000 && !mHasActivation)
            OnOpenURLSucceeded(mPendingURL);
        else if (now - mURLOpenTick > 12000 && mHasActivation)
            OnOpenURLFailed(mPendingURL);
    }

    // The mouse is in the window when it is over the window's client area.
    POINT cursor{};
    GetCursorPos(&cursor);
    bool inWindow = false;
    // WindowFromPoint keeps a window lying over the client area from counting as inside.
    if (mDisplay != nullptr && WindowFromPoint(cursor) == mMainWindow) {
        POINT client = cursor;
        ScreenToClient(mMainWindow, &client);
        RECT clientRect{};
        GetClientRect(mMainWindow, &clientRect);
        inWindow = client.x >= 0 && client.y >= 0 && client.x < clientRect.right && client.y < clientRect.bottom;
    }
    // On a change, the event is recorded for demos and reported to the widgets on exit, and the
    // cursor is refreshed.
    if (inWindow != mMouseInWindow) {
        if (mRecordingDemo && !mShutDown)
            RecordDemoSystemEvent(inWindow ? kDemoMouseEnter : kDemoMouseLeave);
        if (!inWindow)
            mWidgetManager->MouseExit();
        mMouseInWindow = inWindow;
        ApplyCursor();
    }
}

// Active means activated and not minimized, and work is done only on a change. Going inactive also
// releases capture and the pressed widget, so no button stays held.
void ZestAppBase::UpdateActiveState()
{
    const bool active = mHasActivation && !mMinimized;
    if (active == mActive)
        return;
    mActive = active;
    if (active) {
        if (mMuteWhenInactive)
            Unmute(true);
        mWidgetManager->GotFocus();
        OnGotFocus();
    } else {
        if (mMuteWhenInactive)
            Mute(true);
        mWidgetManager->LostFocus();
        OnLostFocus();
        ReleaseCapture();
        mWidgetManager->ReleaseDownWidget();
    }
}

// Both the widget manager's per-key table and the window procedure's own modifier flags are
// cleared, since they are kept apart.
void ZestAppBase::ClearKeysDown()
{
    mWidgetManager->mKeyDown.fill(false);
    mCtrlDown = false;
    mAltDown = false;
    mShiftDown = false;
}

// Enter and R, in either case, are the keys whose WM_SYSCHAR HandleMessage swallows.
bool ZestAppBase::IsAltShortcut(const uint32_t key)
{
    return key == VK_RETURN || std::tolower(static_cast<int>(key)) == 'r';
}

bool ZestAppBase::CanRestoreWindow() { return !mWindowDisabled; }

// In screen-saver mode any key, click or real mouse movement ends the program, as does
// losing activation (except right after the monitor was asked to power down). True when the
// message is consumed here.
bool ZestAppBase::HandleScreenSaverMessage(HWND window, const uint32_t message, const WPARAM wParam)
{
    if (mScreenSaverClosing)
        return false;
    bool trigger = false;
    bool consumed = false;
    // Within a second of a power-down request, mouse moves, WM_CLOSE and deactivation do not end
    // the screen saver; keys and clicks still do.
    const bool afterPowerDown = GetTickCount() - mMonitorPowerDownTick < 1000;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        trigger = true;
        break;
    case WM_MOUSEMOVE: {
        POINT cursor{};
        GetCursorPos(&cursor);
        // The first mouse move only records the position, and each later move to a new spot
        // counts. Until the fourth counted move, messages are consumed. From then on they pass
        // and, outside the power-down second, end the screen saver.
        if (!mScreenSaverCursorKnown) {
            mScreenSaverCursorKnown = true;
            mScreenSaverCursor = cursor;
        } else if (cursor.x != mScreenSaverCursor.x || cursor.y != mScreenSaverCursor.y) {
            mScreenSaverCursor = cursor;
            ++mScreenSaverMoves;
        }
        // A nudge of the mouse does not end the screen saver.
        consumed = mScreenSaverMoves < 4;
        trigger = !consumed && !afterPowerDown;
        break;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_SCREENSAVE:
            // These system commands are swallowed, so none of them can close the screen saver or
            // switch away from it.
            return true;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        trigger = !afterPowerDown;
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        trigger = wParam == 0 && !afterPowerDown;
        break;
    default:
        break;
    }
    // The close is posted only once. mScreenSaverClosing then turns this handler off, so the
    // posted WM_CLOSE takes the normal path.
    if (trigger && window == mMainWindow) {
        mScreenSaverClosing = true;
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return consumed;
}

} // namespace Zest
