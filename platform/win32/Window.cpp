/*
 * Keeps process-wide lists of window classes and windows and carries out the desktop's window
 * calls on SDL. Each window with a positive size gets a hidden SDL window, and a sent message
 * calls the class's procedure directly with no lock held. gWindowsLock guards both lists; gWindows
 * owns every Window, whose address is its handle. Focus and activation are plain globals cleared
 * when their window is destroyed; without a window manager, showing and hiding windows moves
 * activation and broadcasts WM_ACTIVATEAPP.
 */
#include "platform/win32/Window.h"

#include "platform/win32/Desktop.h"
#include "platform/win32/Input.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Text.h"
#include "platform/win32/WindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <cstring>
#include <strings.h>
#include <thread>

namespace Win32 {
namespace {


// A registered class. CreateWindowExA copies its style, procedure and icon into each new window,
// so unregistering the class leaves existing windows' copies unchanged.
struct WindowClass {
    std::string name;
    UINT style;
    WNDPROC proc;
    // Shown by the window system for the class's windows; null for its own.
    HICON icon;
};

// Windows are created, changed and destroyed on the video thread only; the lock guards
// the list so that other threads can check a handle before posting to it.
std::mutex gWindowsLock;
// Owns every live window in creation order; a handle is the address of its Window.
std::vector<std::unique_ptr<Window>> gWindows;
std::vector<WindowClass> gClasses;

std::once_flag gVideoOnce;
// Stays false when SDL fails to start; call_once still counts that run as done, so the start is
// never tried again.
bool gVideoReady = false;
std::thread::id gVideoThread;

// Set only by SetFocus; GetFocus returns it unchecked, which is why DestroyWindow clears it.
HWND gFocus = nullptr;
HWND gActive = nullptr;

HWND Handle(Window* window) { return window; }

// The caller holds gWindowsLock. The handle is only compared, never dereferenced, so a freed or
// random address just gives null.
Window* FindLocked(HWND handle)
{
    for (const std::unique_ptr<Window>& window : gWindows) {
        if (window.get() == handle)
            return window.get();
    }
    return nullptr;
}

// Null and dead handles both give null, with ERROR_INVALID_WINDOW_HANDLE set.
Window* Require(HWND handle)
{
    Window* window = WindowSystem::Find(handle);
    if (window == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

int Width(const Window& window) { return window.rect.right - window.rect.left; }

int Height(const Window& window) { return window.rect.bottom - window.rect.top; }

// Without a window manager (the dummy and offscreen video drivers) nothing hands out the
// keyboard focus, so showing a window activates it, as a desktop would.
bool WithoutWindowManager()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Does nothing when activation does not change, so WM_ACTIVATEAPP is not repeated; otherwise every
// live window hears 1 when a window becomes active and 0 when none is.
void Activate(HWND handle)
{
    if (gActive == handle)
        return;
    gActive = handle;
    for (HWND window : WindowSystem::AllWindows())
        WindowSystem::Send(window, WM_ACTIVATEAPP, handle != nullptr ? 1 : 0, 0);
}

// Either bit of WS_CAPTION rules it out, so WS_POPUP with WS_EX_TOPMOST fills the screen only when
// no caption bit is set.
bool FillsScreen(const DWORD style, const DWORD exStyle)
{
    return (style & WS_POPUP) != 0 && (exStyle & WS_EX_TOPMOST) != 0 && (style & WS_CAPTION) == 0;
}

} // namespace

namespace WindowSystem {

bool CoverScreen(SDL_Window* const window)
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool EnsureVideo()
{
    std::call_once(gVideoOnce, [] {
        // Only a signal asks the program to end; closing a window arrives as WM_CLOSE.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A click that activates the window also reaches it, as on the desktop the game
        // was made for.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // On failure gVideoReady stays false, gVideoThread stays unset, and the error goes to
        // stderr.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "No video system: %s\n", SDL_GetError());
            return;
        }
        // Whichever thread first starts video becomes the video thread, before the display
        // connection is watched.
        gVideoThread = std::this_thread::get_id();
        gVideoReady = true;
        WatchDisplayConnection();
    });
    return gVideoReady;
}

bool IsVideoThread() { return gVideoReady && std::this_thread::get_id() == gVideoThread; }

Window* Find(HWND window)
{
    if (window == nullptr)
        return nullptr;
    const std::lock_guard lock(gWindowsLock);
    return FindLocked(window);
}

// An id SDL does not know, or an SDL window that no Window holds, gives null.
Window* FindBySdlId(const Uint32 windowId)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowId);
    if (sdlWindow == nullptr)
        return nullptr;
    const std::lock_guard lock(gWindowsLock);
    for (const std::unique_ptr<Window>& window : gWindows) {
        if (window->sdlWindow == sdlWindow)
            return window.get();
    }
    return nullptr;
}

// gActive may have been set by SetActiveWindow to any handle; only a live one is reported.
HWND ActiveWindow() { return Find(gActive) != nullptr ? gActive : nullptr; }

void SetActiveWindow(HWND window) { gActive = window; }

// Copied under the lock so callers can send to each window afterwards: Send locks gWindowsLock
// itself, and a procedure may create or destroy windows.
std::vector<HWND> AllWindows()
{
    const std::lock_guard lock(gWindowsLock);
    std::vector<HWND> handles;
    for (const std::unique_ptr<Window>& window : gWindows)
        handles.push_back(window.get());
    return handles;
}

// The procedure runs with no lock held; a dead handle, or a window without a procedure, answers 0.
LRESULT Send(HWND handle, const UINT message, const WPARAM wParam, const LPARAM lParam)
{
    const Window* window = Find(handle);
    if (window == nullptr || window->proc == nullptr)
        return 0;
    return window->proc(handle, message, wParam, lParam);
}

} // namespace WindowSystem

// Atoms follow the list's size above 0xC000: the first class gets 0xC001, the second 0xC002. A
// name already present, in any case, fails.
ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::lock_guard lock(gWindowsLock);
    for (const WindowClass& existing : gClasses) {
        if (strcasecmp(existing.name.c_str(), windowClass->lpszClassName) == 0) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    // The name is copied, so the caller's string need not outlive the call.
    gClasses.push_back({windowClass->lpszClassName, windowClass->style, windowClass->lpfnWndProc, windowClass->hIcon});
    return static_cast<ATOM>(0xC000 + gClasses.size());
}

BOOL UnregisterClassA(const char* className, HINSTANCE instance)
{
    const std::lock_guard lock(gWindowsLock);
    // A null name matches nothing and fails with ERROR_CANNOT_FIND_WND_CLASS; the instance is
    // ignored.
    const auto found = std::find_if(gClasses.begin(), gClasses.end(), [&](const WindowClass& windowClass) {
        return className != nullptr && strcasecmp(windowClass.name.c_str(), className) == 0;
    });
    if (found == gClasses.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return 0;
    }
    gClasses.erase(found);
    return 1;
}

HWND CreateWindowExA(const DWORD exStyle, const char* className, const char* windowName, const DWORD style, int x,
                     int y, const int width, const int height, HWND parent, void* menu, HINSTANCE instance,
                     void* param)
{
    // Built outside the list and published only once its SDL window exists, so an early return
    // frees it through the unique_ptr.
    auto window = std::make_unique<Window>();
    HICON icon = nullptr;
    {
        const std::lock_guard lock(gWindowsLock);
        const auto found = std::find_if(gClasses.begin(), gClasses.end(), [&](const WindowClass& windowClass) {
            return className != nullptr && strcasecmp(windowClass.name.c_str(), className) == 0;
        });
        if (found == gClasses.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        window->className = found->name;
        window->classStyle = found->style;
        window->proc = found->proc;
        icon = found->icon;
    }
    // CW_USEDEFAULT in x places the window at (64, 64), whatever y held.
    if (x == CW_USEDEFAULT)
        x = y = 64;
    window->style = style;
    window->exStyle = exStyle;
    window->title = windowName != nullptr ? windowName : "";
    // Negative sizes count as 0: x 10 with width -5 gives left and right both 10.
    window->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    window->enabled = (style & WS_DISABLED) == 0;

    // Without a positive width and height the window gets no SDL window and does not start video.
    if (width > 0 && height > 0) {
        if (!WindowSystem::EnsureVideo()) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        window->sdlWindow =
            SDL_CreateWindow(Latin1ToUtf8(window->title).c_str(), x, y, width, height, SDL_WINDOW_HIDDEN);
        if (window->sdlWindow == nullptr) {
            std::fprintf(stderr, "Cannot create a window: %s\n", SDL_GetError());
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (icon != nullptr)
            SDL_SetWindowIcon(window->sdlWindow, static_cast<SDL_Surface*>(icon));
        // Created plain and then made to cover the screen: a window created with the
        // full-screen flag keeps its own size where no window manager acts on the flag.
        if (FillsScreen(style, exStyle))
            WindowSystem::CoverScreen(window->sdlWindow);
    }

    HWND handle = Handle(window.get());
    {
        const std::lock_guard lock(gWindowsLock);
        gWindows.push_back(std::move(window));
    }
    // Sent once the window is in the list, so its procedure can use the handle; an answer of -1
    // destroys the window, WM_DESTROY included, and the call returns null.
    if (WindowSystem::Send(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if ((style & WS_VISIBLE) != 0)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

// Order matters: capture is released and WM_DESTROY sent while the handle still finds the window,
// then queued messages and timers are dropped and focus and activation cleared, and only then is
// the Window taken from the list.
BOOL DestroyWindow(HWND handle)
{
    if (Require(handle) == nullptr)
        return 0;
    if (GetCapture() == handle)
        ReleaseCapture();
    WindowSystem::Send(handle, WM_DESTROY, 0, 0);
    WindowSystem::ForgetWindow(handle);
    if (gFocus == handle)
        gFocus = nullptr;
    if (gActive == handle)
        gActive = nullptr;

    std::unique_ptr<Window> owned;
    {
        const std::lock_guard lock(gWindowsLock);
        const auto found = std::find_if(gWindows.begin(), gWindows.end(),
                                        [&](const std::unique_ptr<Window>& window) { return window.get() == handle; });
        if (found == gWindows.end())
            return 0; // destroyed from inside its own WM_DESTROY
        // Moved out under the lock; its renderer and SDL window are destroyed after the lock is
        // released.
        owned = std::move(*found);
        gWindows.erase(found);
    }
    if (owned->sdlWindow != nullptr) {
        // A renderer does not go with its window: one left behind would point at it.
        if (SDL_Renderer* renderer = SDL_GetRenderer(owned->sdlWindow))
            SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(owned->sdlWindow);
    }
    return 1;
}

BOOL IsWindow(HWND handle) { return WindowSystem::Find(handle) != nullptr ? 1 : 0; }

LONG_PTR SetWindowLongPtrA(HWND handle, const int index, const LONG_PTR value)
{
    Window* window = Require(handle);
    // Only GWLP_USERDATA is kept; any other index returns 0 and changes nothing. The previous
    // value is returned.
    if (window == nullptr || index != GWLP_USERDATA)
        return 0;
    const LONG_PTR previous = window->userData;
    window->userData = value;
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND handle, const int index)
{
    const Window* window = Require(handle);
    if (window == nullptr || index != GWLP_USERDATA)
        return 0;
    return window->userData;
}

// Only SW_HIDE clears visible; every other command sets it, and minimized and maximized are not
// changed here. Commands other than hiding, minimizing and maximizing, such as SW_SHOW, SW_RESTORE
// and SW_SHOWNA, also mark the window for painting.
BOOL ShowWindow(HWND handle, const int command)
{
    Window* window = Require(handle);
    if (window == nullptr)
        return 0;
    const BOOL wasVisible = window->visible ? 1 : 0;
    SDL_Window* sdlWindow = window->sdlWindow;
    switch (command) {
    case SW_HIDE:
        window->visible = false;
        if (sdlWindow != nullptr)
            SDL_HideWindow(sdlWindow);
        // Without a window manager, hiding the active desktop window clears activation, so every
        // window hears WM_ACTIVATEAPP 0.
        if (sdlWindow != nullptr && gActive == handle && WithoutWindowManager())
            Activate(nullptr);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        window->visible = true;
        if (sdlWindow != nullptr) {
            SDL_ShowWindow(sdlWindow);
            SDL_MinimizeWindow(sdlWindow);
        }
        break;
    case SW_SHOWMAXIMIZED:
        window->visible = true;
        if (sdlWindow != nullptr) {
            SDL_ShowWindow(sdlWindow);
            SDL_MaximizeWindow(sdlWindow);
        }
        break;
    default:
        window->visible = true;
        window->needsPaint = true;
        if (sdlWindow != nullptr) {
            SDL_ShowWindow(sdlWindow);
            if (command == SW_RESTORE || command == SW_SHOWNORMAL)
                SDL_RestoreWindow(sdlWindow);
            // With the dummy driver, SW_SHOW activates the window while SW_SHOWNOACTIVATE and
            // SW_SHOWNA do not; a window without an SDL window is never activated here.
            if (command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && WithoutWindowManager())
                Activate(handle);
        }
        break;
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND handle)
{
    const Window* window = WindowSystem::Find(handle);
    return window != nullptr && window->visible ? 1 : 0;
}

BOOL IsIconic(HWND handle)
{
    const Window* window = WindowSystem::Find(handle);
    return window != nullptr && window->minimized ? 1 : 0;
}

BOOL IsZoomed(HWND handle)
{
    const Window* window = WindowSystem::Find(handle);
    return window != nullptr && window->maximized ? 1 : 0;
}

HWND SetFocus(HWND handle)
{
    HWND previous = gFocus;
    // A null handle clears the focus; a dead one leaves it as it was and returns null, not the
    // previous focus.
    if (handle != nullptr && Require(handle) == nullptr)
        return nullptr;
    gFocus = handle;
    return previous;
}

HWND GetFocus() { return gFocus; }

// Only raises the SDL window; gActive is not changed here.
BOOL SetForegroundWindow(HWND handle)
{
    const Window* window = Require(handle);
    if (window == nullptr)
        return 0;
    if (window->sdlWindow != nullptr)
        SDL_RaiseWindow(window->sdlWindow);
    return 1;
}

HWND GetForegroundWindow() { return WindowSystem::ActiveWindow(); }

HWND GetActiveWindow() { return GetForegroundWindow(); }

BOOL EnableWindow(HWND handle, const BOOL enable)
{
    Window* window = Require(handle);
    if (window == nullptr)
        return 0;
    // Returns the state before the call; WM_ENABLE is sent only on a change, so enabling an
    // enabled window returns 0 and sends nothing.
    const BOOL wasDisabled = window->enabled ? 0 : 1;
    if (window->enabled != (enable != 0)) {
        window->enabled = enable != 0;
        WindowSystem::Send(handle, WM_ENABLE, enable != 0 ? 1 : 0, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    const Window* window = WindowSystem::Find(handle);
    return window != nullptr && window->enabled ? 1 : 0;
}

BOOL SetWindowTextA(HWND handle, const char* text)
{
    Window* window = Require(handle);
    if (window == nullptr)
        return 0;
    // The title is stored as given and turned from Latin-1 into UTF-8 only for SDL.
    window->title = text != nullptr ? text : "";
    if (window->sdlWindow != nullptr)
        SDL_SetWindowTitle(window->sdlWindow, Latin1ToUtf8(window->title).c_str());
    return 1;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement)
{
    const Window* window = Require(handle);
    if (window == nullptr || placement == nullptr)
        return 0;
    placement->flags = 0;
    placement->showCmd = window->minimized   ? SW_SHOWMINIMIZED
                         : window->maximized ? SW_SHOWMAXIMIZED
                         : window->visible   ? SW_SHOWNORMAL
                                             : SW_HIDE;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = window->rect;
    return 1;
}

BOOL MoveWindow(HWND handle, const int x, const int y, const int width, const int height, BOOL repaint)
{
    Window* window = Require(handle);
    if (window == nullptr)
        return 0;
    // Only a change of the top-left corner sends WM_MOVE; a new size alone sends nothing.
    const bool moved = window->rect.left != x || window->rect.top != y;
    window->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (window->sdlWindow != nullptr) {
        // The stored rectangle may be empty, but SDL always gets at least 1 by 1: width 0 keeps
        // right equal to left while the SDL window is 1 wide.
        SDL_SetWindowSize(window->sdlWindow, std::max(width, 1), std::max(height, 1));
        SDL_SetWindowPosition(window->sdlWindow, x, y);
    }
    if (repaint != 0)
        window->needsPaint = true;
    // The window hears of its new place at once, whatever the desktop reports later.
    if (moved)
        WindowSystem::Send(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    return 1;
}

// The client rectangle always starts at (0, 0) and has the stored size.
BOOL GetClientRect(HWND handle, RECT* rect)
{
    const Window* window = Require(handle);
    if (window == nullptr || rect == nullptr)
        return 0;
    *rect = {0, 0, Width(*window), Height(*window)};
    return 1;
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    const Window* window = Require(handle);
    if (window == nullptr || rect == nullptr)
        return 0;
    *rect = window->rect;
    return 1;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return rect != nullptr ? 1 : 0; }

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) { return rect != nullptr ? 1 : 0; }

BOOL ClientToScreen(HWND handle, POINT* point) { return Require(handle) != nullptr && point != nullptr ? 1 : 0; }

BOOL ScreenToClient(HWND handle, POINT* point) { return Require(handle) != nullptr && point != nullptr ? 1 : 0; }

HWND WindowFromPoint(const POINT point)
{
    const Window* window = WindowSystem::Find(WindowSystem::MouseWindow());
    if (window == nullptr)
        return nullptr;
    // The point is in the mouse window's client coordinates: with an 800 by 600 window, (799, 599)
    // finds it and (800, 10) gives null.
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < Width(*window) && point.y < Height(*window);
    return inside ? WindowSystem::MouseWindow() : nullptr;
}

void* BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    Window* window = Require(handle);
    if (window == nullptr || paint == nullptr)
        return nullptr;
    // Cleared here rather than in EndPaint. The device context is the Window's own address, and
    // the paint rectangle is the whole client area.
    window->needsPaint = false;
    paint->hdc = window;
    paint->fErase = 0;
    paint->rcPaint = {0, 0, Width(*window), Height(*window)};
    return paint->hdc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) { return Require(handle) != nullptr ? 1 : 0; }

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    // Null marks every live window; rect and erase are ignored, so any call repaints the whole
    // window.
    if (handle == nullptr) {
        for (HWND each : WindowSystem::AllWindows())
            InvalidateRect(each, rect, erase);
        return 1;
    }
    Window* window = Require(handle);
    if (window == nullptr)
        return 0;
    window->needsPaint = true;
    return 1;
}

int GetSystemMetrics(const int index)
{
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    int width = 0;
    int height = 0;
    // A desktop size that cannot be read gives 0 for both indexes.
    if (!GetDesktopSize(&width, &height))
        return 0;
    return index == SM_CXSCREEN ? width : height;
}

BOOL SystemParametersInfoA(const UINT action, UINT param, void* value, UINT winIni)
{
    switch (action) {
    case SPI_GETWORKAREA: {
        SDL_Rect usable{};
        // The usable area of display 0 only, which may start video; a null value, no video or an
        // SDL error gives 0.
        if (value == nullptr || !WindowSystem::EnsureVideo() || SDL_GetDisplayUsableBounds(0, &usable) != 0)
            return 0;
        *static_cast<RECT*>(value) = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
        return 1;
    }
    case SPI_GETSCREENSAVEACTIVE:
    case SPI_GETSCREENSAVERRUNNING:
        if (value == nullptr)
            return 0;
        *static_cast<BOOL*>(value) = 0;
        return 1;
    case SPI_GETSCREENSAVETIMEOUT:
        if (value == nullptr)
            return 0;
        *static_cast<int*>(value) = 0;
        return 1;
    case SPI_SETSCREENSAVERRUNNING:
        return 1;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

} // namespace Win32
