#pragma once
// Device contexts as far as the program asks them about the screen: the desktop's size and
// colour depth. Nothing is drawn through them.

#include "platform/win32/Types.h"

namespace Win32 {

struct DeviceContext;
using HDC = DeviceContext*;

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;

// The context of the window's client area, or of the whole desktop for a null window; null
// for a window that does not exist. ReleaseDC gives it back.
HDC GetDC(HWND window);
// 1 when the context was given back, 0 for one that GetDC did not give for that window.
int ReleaseDC(HWND window, HDC dc);
// The screen's width and height in pixels (the desktop's, whichever window the context is
// of) and its bits per pixel; 0 for other indexes, a null context or a desktop whose size
// cannot be found.
int GetDeviceCaps(HDC dc, int index);

} // namespace Win32
