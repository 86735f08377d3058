// The playback tools a key opens while a demo plays: the list of markers ahead and the
// jump to a time before the end.
//
// A tool is modal and runs its own loop on the main thread: it pumps the window messages,
// takes the live input the window procedure queued and hands it to the tool's own widgets
// (nothing is recorded or replayed), draws the tool over a copy of the screen taken when it
// opened, presents and sleeps a frame. The replayed game is frozen meanwhile: no replay, no
// fixed or smooth update, and its widget tree is neither updated, drawn nor given input. A
// close request ends the tool and stays queued for the main loop.

#include "framework/app/ZestAppBase.h"

#include "framework/app/DemoToolWindow.h"
#include "framework/app/common/Assert.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Threads.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Zest {
namespace {

using namespace Win32;

// The jump dialog's last entry, kept in the settings store directly: the dialog is no part
// of the replay, so the value is neither recorded nor replayed.
constexpr const char* kJumpTimeValue = "DemoJumpTime";
constexpr DWORD kJumpTimeReadBytes = 1000;

bool IsToolInput(const uint32_t message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_MOUSEWHEEL:
        return true;
    default:
        return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
    }
}

void HandToolMouse(DemoToolWindow& tool, const QueuedMessage& message)
{
    WidgetManager& manager = tool.Manager();
    if (message.mMessage == WM_MOUSEWHEEL) {
        manager.MouseWheel(static_cast<int16_t>(HIWORD(message.mWParam)) / 120);
        return;
    }
    int x = GET_X_LPARAM(message.mLParam);
    int y = GET_Y_LPARAM(message.mLParam);
    manager.RemapMouse(x, y);
    manager.MouseMove(x, y);
    ZestAppBase::PassMouseButton(manager, message, x, y);
}

void HandToolInput(DemoToolWindow& tool, const QueuedMessage& message)
{
    switch (message.mMessage) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        tool.KeyDown(static_cast<int>(message.mWParam));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        tool.Manager().KeyUp(static_cast<int>(message.mWParam));
        break;
    case WM_CHAR:
        tool.Manager().KeyChar(static_cast<char>(message.mWParam));
        break;
    default:
        HandToolMouse(tool, message);
        break;
    }
}

// Takes the queued input (and the timer ticks, which only pace the game's mouse checks)
// out of the application's queue; a live tool gets the input in order. Everything else
// stays for the main loop.
void TakeQueuedInput(ZestAppBase& app, DemoToolWindow* const tool)
{
    auto it = app.mDeferredMessages.begin();
    while (it != app.mDeferredMessages.end()) {
        if (!IsToolInput(it->mMessage) && it->mMessage != WM_TIMER) {
            ++it;
            continue;
        }
        const QueuedMessage message = *it;
        it = app.mDeferredMessages.erase(it);
        if (tool != nullptr && tool->GetOutcome() == DemoToolWindow::Outcome::Open && IsToolInput(message.mMessage))
            HandToolInput(*tool, message);
    }
}

bool IsCloseQueued(const ZestAppBase& app)
{
    return std::any_of(app.mDeferredMessages.begin(), app.mDeferredMessages.end(),
                       [](const QueuedMessage& message) { return message.mMessage == WM_CLOSE; });
}

// The game's picture on the screen, kept as pixels and put back exactly: drawing a copy
// back as an image would blend it and shift its colours.
class SavedScreen {
public:
    explicit SavedScreen(Image* const screen) : mScreen(dynamic_cast<MemoryImage*>(screen))
    {
        const uint32_t* const bits = mScreen != nullptr ? mScreen->GetBits() : nullptr;
        if (bits != nullptr)
            mBits.assign(bits, bits + static_cast<size_t>(mScreen->mWidth) * mScreen->mHeight);
    }

    // False when the screen has no pixels to keep (no display yet); nothing is drawn then.
    bool IsKept() const { return !mBits.empty(); }
    MemoryImage* Screen() const { return mScreen; }
    void PutBack() const { mScreen->SetBits(mBits.data(), mScreen->mWidth, mScreen->mHeight, true); }

private:
    MemoryImage* const mScreen;
    std::vector<uint32_t> mBits;
};

// Runs the tool until it is accepted or cancelled, a close is queued or the application
// shuts down, and then gives the game its screen back.
void RunPlaybackTool(ZestAppBase& app, DemoToolWindow& tool)
{
    // Input queued before the tool opened belonged to the replay, which ignores live input.
    ZEST_ASSERT(app.mWidgetManager != nullptr);
    TakeQueuedInput(app, nullptr);
    const int32_t cursorKind = app.mCursorKind;
    const SavedScreen savedScreen(app.mWidgetManager->mScreenImage);

    while (tool.GetOutcome() == DemoToolWindow::Outcome::Open) {
        MSG message{};
        while (!app.mShutDown && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        TakeQueuedInput(app, &tool);
        if (app.mShutDown || app.mShutdownRequested || IsCloseQueued(app))
            tool.Cancel();
        if (tool.GetOutcome() != DemoToolWindow::Outcome::Open)
            break;
        tool.Update();
        if (savedScreen.IsKept()) {
            savedScreen.PutBack();
            tool.Draw(savedScreen.Screen());
            app.RedrawScreen(nullptr);
        }
        Sleep(static_cast<DWORD>(app.mFrameTime));
    }

    if (savedScreen.IsKept())
        savedScreen.PutBack();
    // The tool's widgets set the cursor as they pleased.
    if (app.mCursorKind != cursorKind)
        app.SetCursor(cursorKind);
    app.mWidgetManager->MarkAllDirty();
    // The time the tool was open is neither caught up nor counted as a frame.
    app.mDisplayResetTick = timeGetTime();
    app.ResetPendingTime();
}

std::unique_ptr<DemoToolWindow> MakeMarkerList(ZestAppBase& app)
{
    std::vector<DemoToolWindow::MarkerLine> lines;
    for (const DemoMarker& marker : app.mDemoMarkers) {
        if (marker.mUpdate > app.mFixedUpdateCount)
            lines.push_back({MarkerListLine(marker, app.mDemoLength, app.mFrameTime), marker.mUpdate});
    }
    return DemoToolWindow::MakeMarkerList(&app, app.mWidgetManager->mMouseDestRect,
                                          app.mWidgetManager->mMouseSourceRect, lines);
}

// Empty while the application has no settings key: an empty path would open the root.
std::string JumpTimeKey(const ZestAppBase& app)
{
    return app.mRegistryKeyName.empty() ? "" : "SOFTWARE\\" + app.mRegistryKeyName;
}

// Empty when the key, the value or a text value is missing.
std::string ReadJumpTime(const std::string& keyPath)
{
    HKEY key = nullptr;
    if (keyPath.empty() || RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    std::array<char, kJumpTimeReadBytes> text{};
    DWORD type = REG_NONE;
    DWORD size = kJumpTimeReadBytes;
    const LONG result =
        RegQueryValueExA(key, kJumpTimeValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return "";
    return std::string(text.data(), strnlen(text.data(), std::min<size_t>(size, text.size())));
}

// Nothing is stored when the key cannot be opened.
void StoreJumpTime(const std::string& keyPath, const std::string& text)
{
    HKEY key = nullptr;
    if (keyPath.empty() || RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, kJumpTimeValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
}

} // namespace

void ZestAppBase::OpenRequestedPlaybackTool()
{
    const PlaybackTool tool = mRequestedPlaybackTool;
    mRequestedPlaybackTool = PlaybackTool::None;
    if (tool == PlaybackTool::MarkerList)
        ShowMarkerListDialog();
    else if (tool == PlaybackTool::JumpDialog)
        ShowDemoJumpDialog();
}

void ZestAppBase::RunPlaybackToolWindow(DemoToolWindow& tool)
{
    // Keys typed into the tool are the tool's, not playback commands.
    mPlaybackToolOpen = true;
    RunPlaybackTool(*this, tool);
    mPlaybackToolOpen = false;
}

void ZestAppBase::ShowMarkerListDialog()
{
    const std::unique_ptr<DemoToolWindow> tool = MakeMarkerList(*this);
    RunPlaybackToolWindow(*tool);
    // Every listed line lies ahead, and nothing ran while the tool was open.
    if (tool->GetOutcome() == DemoToolWindow::Outcome::Accepted)
        mSeekTargetUpdate = tool->GetChosenUpdate();
}

void ZestAppBase::ShowDemoJumpDialog()
{
    const std::string keyPath = JumpTimeKey(*this);
    const std::unique_ptr<DemoToolWindow> tool = DemoToolWindow::MakeJumpDialog(
        this, mWidgetManager->mMouseDestRect, mWidgetManager->mMouseSourceRect, ReadJumpTime(keyPath));
    RunPlaybackToolWindow(*tool);
    if (tool->GetOutcome() != DemoToolWindow::Outcome::Accepted)
        return;
    const std::string text = tool->GetEnteredText();
    StoreJumpTime(keyPath, text);
    mSeekTargetUpdate = JumpTargetUpdate(ParseJumpSeconds(text), mDemoLength, mFrameTime);
}

} // namespace Zest
