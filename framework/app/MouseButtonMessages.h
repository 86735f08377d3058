#pragma once
// What a mouse button message means to the widgets: the signed click count they take (1
// left, 2 left double click, -1 right, -2 right double click, 3 middle) and whether the
// button goes down or up. The game's dispatch, the demo's recording and the playback
// tools all read button messages this way.

#include "platform/win32/Messages.h"

#include <cstdint>

namespace Zest {

struct MouseButtonAction {
    // 0 for a message that presses or releases no button (a move, the middle double click).
    int mClickCount = 0;
    bool mPressed = false;
};

constexpr MouseButtonAction MouseButtonActionOf(const uint32_t message)
{
    switch (message) {
    case Win32::WM_LBUTTONDOWN: return {1, true};
    case Win32::WM_LBUTTONDBLCLK: return {2, true};
    case Win32::WM_RBUTTONDOWN: return {-1, true};
    case Win32::WM_RBUTTONDBLCLK: return {-2, true};
    case Win32::WM_MBUTTONDOWN: return {3, true};
    case Win32::WM_LBUTTONUP: return {1, false};
    case Win32::WM_RBUTTONUP: return {-1, false};
    case Win32::WM_MBUTTONUP: return {3, false};
    default: return {};
    }
}

} // namespace Zest
