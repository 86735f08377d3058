#pragma once
// The developer overlays' pictures: a small display image for the frame rate or the mouse
// position, another for the time left in a demo being played, both drawn once a change
// asks for it and put in the screen's bottom-right corner by every frame. Also the
// arithmetic of the frame rate and of the demo time, kept apart so that it can be checked.

#include "framework/app/common/HiResTimer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zest {

class AppInterface;
class DDImage;
class DDInterface;
class Font;

// Frames counted over `elapsedMs`, per second, rounded to the nearest whole frame.
int32_t FramesPerSecond(int32_t frames, double elapsedMs);
// "hh:mm:ss" of the time left before a demo's end.
std::string DemoTimeLeftText(int32_t frameTimeMs, int32_t demoLength, int32_t updateCount);
// How long the demo time stays as drawn, at an update multiplier.
uint32_t DemoTimeRedrawIntervalMs(double updateMultiplier);

struct DebugOverlays {
    explicit DebugOverlays(AppInterface* app);
    ~DebugOverlays();

    // The picture of an overlay, made on first use: 50 pixels wide and the font's height
    // and 4 high, kept in a surface of the display.
    DDImage* Picture(std::unique_ptr<DDImage>& picture, DDInterface* display);
    // White text on black over the whole picture; true when the text differs from what the
    // picture showed.
    bool Render(DDImage* picture, const std::string& text);

    // "Tahoma" at 8 points.
    std::unique_ptr<Font> mFont;
    // The frame rate or the mouse position.
    std::unique_ptr<DDImage> mOverlayImage;
    std::unique_ptr<DDImage> mDemoTimeImage;
    HiResTimer mStopwatch;
    int32_t mFrameCount = 0;
    int32_t mShownFramesPerSecond = 0;
    // The next measurement starts afresh and shows 0.
    bool mRestart = false;
    uint32_t mLastDemoTimeTick = 0;
    // The texts the pictures show.
    std::string mShownOverlay;
    std::string mShownDemoTime;
};

} // namespace Zest
