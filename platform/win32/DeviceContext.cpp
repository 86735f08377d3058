#include "platform/win32/DeviceContext.h"

#include "platform/win32/Desktop.h"
#include "platform/win32/WindowSystem.h"

namespace Win32 {

struct DeviceContext {
    HWND window;
};

namespace {

// The desktops here are 32 bits deep, full-screen modes of the display included: those of
// 16 bits are converted when presented.
constexpr int kDesktopBitsPerPixel = 32;

} // namespace

HDC GetDC(const HWND window)
{
    if (window != nullptr && WindowSystem::Find(window) == nullptr)
        return nullptr;
    return new DeviceContext{window};
}

int ReleaseDC(const HWND window, const HDC dc)
{
    if (dc == nullptr || dc->window != window)
        return 0;
    delete dc;
    return 1;
}

int GetDeviceCaps(const HDC dc, const int index)
{
    if (dc == nullptr)
        return 0;
    int width = 0;
    int height = 0;
    switch (index) {
    case HORZRES:
        return GetDesktopSize(&width, &height) ? width : 0;
    case VERTRES:
        return GetDesktopSize(&width, &height) ? height : 0;
    case BITSPIXEL:
        return kDesktopBitsPerPixel;
    default:
        return 0;
    }
}

} // namespace Win32
