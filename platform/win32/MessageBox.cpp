/*
 * Shows message boxes. A request is shown at once through the installed sink, an SDL box or
 * stderr, unless SDL video is running and the caller is not the video thread. In that case the
 * request is queued for WindowSystem::ShowPendingMessageBoxes, which shows each box on the video
 * thread and wakes its asker. An asker whose video thread has not pumped for over a second takes
 * its box back and shows it itself, without an owner window.
 */
#include "platform/win32/MessageBox.h"

#include "platform/win32/Clock.h"
#include "platform/win32/Text.h"
#include "platform/win32/WindowSystem.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace Win32 {
namespace {

// A box asked for on another thread waits this long for the video thread to read its
// queue before it is shown on the asking thread instead.
constexpr DWORD kVideoThreadSilenceMilliseconds = 1000;

// Lives on the asking thread's stack and the queue holds only its address, so it must leave
// gPending, by being answered or erased, before ShowFromOtherThread returns; done and answer are
// written under gLock.
struct PendingBox {
    MessageBoxRequest request;
    HWND owner;
    bool done = false;
    int answer = 0;
};

std::mutex gLock;
std::condition_variable gAnswered;
std::deque<PendingBox*> gPending;
std::mutex gSinkLock;
MessageBoxSink gSink;
// Zero until the first pump, so an earlier asker waits only until GetTickCount passes one second.
std::atomic<DWORD> gLastPumpTick{0};

struct Button {
    int id;
    const char* label;
};

std::vector<Button> ButtonsFor(const UINT type)
{
    // Any other value of the low four bits gets a lone OK.
    switch (type & 0x0F) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

int DefaultButton(const std::vector<Button>& buttons, const UINT type)
{
    // DEFBUTTON3 is tested first; an index past the set falls back to the first button, e.g.
    // MB_YESNO | MB_DEFBUTTON3 gives 2 >= 2, so Yes.
    const size_t index = (type & MB_DEFBUTTON3) != 0 ? 2 : (type & MB_DEFBUTTON2) != 0 ? 1 : 0;
    return buttons[index < buttons.size() ? index : 0].id;
}

Uint32 SdlIconFlag(const UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

// Shows the box on the calling thread.
int Show(const MessageBoxRequest& request, HWND owner)
{
    // Copied under the lock and called outside it, so a sink may itself call SetMessageBoxSink
    // without deadlock.
    MessageBoxSink sink;
    {
        const std::lock_guard lock(gSinkLock);
        sink = gSink;
    }
    if (sink)
        return sink(request);
    const std::vector<Button> buttons = ButtonsFor(request.type);
    const int defaultId = DefaultButton(buttons, request.type);
    // Headless, or when SDL fails to show the box, the text goes to stderr and the default button
    // is the answer.
    if (!IsHeadless()) {
        const std::string text = Latin1ToUtf8(request.text);
        const std::string caption = Latin1ToUtf8(request.caption);
        std::vector<SDL_MessageBoxButtonData> sdlButtons;
        for (const Button& button : buttons) {
            Uint32 flags = 0;
            if (button.id == defaultId)
                flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (button.id == IDCANCEL || button.id == IDNO)
                flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            sdlButtons.push_back({flags, button.id, button.label});
        }
        // Only the video thread looks its owner up; a box shown elsewhere has no parent window.
        const Window* window = WindowSystem::IsVideoThread() ? WindowSystem::Find(owner) : nullptr;
        const SDL_MessageBoxData data{SdlIconFlag(request.type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                      window != nullptr ? window->sdlWindow : nullptr,
                                      caption.c_str(),
                                      text.c_str(),
                                      static_cast<int>(sdlButtons.size()),
                                      sdlButtons.data(),
                                      nullptr};
        int chosen = 0;
        if (SDL_ShowMessageBox(&data, &chosen) == 0)
            return chosen >= 0 ? chosen : defaultId;
    }
    std::fprintf(stderr, "%s: %s\n", Latin1ToUtf8(request.caption).c_str(), Latin1ToUtf8(request.text).c_str());
    return defaultId;
}

int ShowFromOtherThread(const MessageBoxRequest& request, HWND owner)
{
    PendingBox box{request, owner};
    std::unique_lock lock(gLock);
    gPending.push_back(&box);
    while (!box.done) {
        // Wakes every 50 ms to check whether the video thread has gone silent.
        gAnswered.wait_for(lock, std::chrono::milliseconds(50));
        if (!box.done && GetTickCount() - gLastPumpTick.load() > kVideoThreadSilenceMilliseconds) {
            // Erased before unlocking, so the video thread can never take a pointer to a box that
            // is about to leave the stack.
            std::erase(gPending, &box);
            lock.unlock();
            return Show(request, nullptr);
        }
    }
    return box.answer;
}

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    // Each character above 0xFF becomes '?'; null text gives an empty string.
    for (const wchar_t* c = text; c != nullptr && *c != 0; ++c)
        narrow.push_back(static_cast<uint32_t>(*c) <= 0xFF ? static_cast<char>(*c) : '?');
    return narrow;
}

} // namespace

bool IsHeadless()
{
    // Before video is initialised the driver can only be known from the environment.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

namespace WindowSystem {

void ShowPendingMessageBoxes()
{
    // Stamped on every pump, even with an empty queue, so waiting askers know the video thread is
    // alive.
    gLastPumpTick.store(GetTickCount());
    std::unique_lock lock(gLock);
    while (!gPending.empty()) {
        PendingBox* box = gPending.front();
        gPending.pop_front();
        // Unlocked while the box is up so other threads can still queue theirs.
        lock.unlock();
        const int answer = Show(box->request, box->owner);
        lock.lock();
        box->answer = answer;
        box->done = true;
        gAnswered.notify_all();
    }
}

} // namespace WindowSystem

int MessageBoxA(HWND owner, const char* text, const char* caption, const UINT type)
{
    const MessageBoxRequest request{text != nullptr ? text : "", caption != nullptr ? caption : "Error", type};
    // Before SDL video starts, every thread shows its own box directly.
    const bool elsewhere = SDL_WasInit(SDL_INIT_VIDEO) != 0 && !WindowSystem::IsVideoThread();
    return elsewhere ? ShowFromOtherThread(request, owner) : Show(request, owner);
}

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, const UINT type)
{
    // The temporary narrowed strings last until the call returns, so their pointers stay valid
    // inside MessageBoxA.
    return MessageBoxA(owner, Narrow(text).c_str(), caption != nullptr ? Narrow(caption).c_str() : nullptr, type);
}

void SetMessageBoxSink(MessageBoxSink sink)
{
    const std::lock_guard lock(gSinkLock);
    gSink = std::move(sink);
}

} // namespace Win32
