/*
 * Computes the overlays' frame rate and demo time-left text, and makes and repaints their small
 * display pictures. Picture creates a picture on first use inside the caller's unique_ptr, so
 * callers pass mOverlayImage or mDemoTimeImage. Render then repaints that picture in full and
 * compares the new text with the one last stored for it.
 */
#include "framework/app/DebugOverlays.h"

#include "framework/app/common/Assert.h"
#include "framework/directx/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"

#include <algorithm>
#include <cstdio>

namespace Zest {
namespace {

constexpr int kPictureWidth = 50;
constexpr int kPictureExtraHeight = 4;
constexpr int kTextX = 2;

} // namespace

int32_t FramesPerSecond(const int32_t frames, const double elapsedMs)
{
    ZEST_ASSERT(elapsedMs > 0.0);
    // Adding 0.5 before truncating rounds a non-negative rate to the nearest whole frame: 30
    // frames over 499 ms is 60.12, which gives 60.
    return static_cast<int32_t>(frames * 1000.0 / elapsedMs + 0.5);
}

std::string DemoTimeLeftText(const int32_t frameTimeMs, const int32_t demoLength, const int32_t updateCount)
{
    // After the demo's end the replay runs on live: nothing is left.
    const int64_t seconds = static_cast<int64_t>(frameTimeMs) * std::max(demoLength - updateCount, 0) / 1000;
    char text[32];
    // Example: 10 ms frames, a demo length of 370000 and update 0 give 3700 seconds, shown as
    // "01:01:40". Hours are not wrapped, so they only grow past two digits.
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

uint32_t DemoTimeRedrawIntervalMs(const double updateMultiplier)
{
    ZEST_ASSERT(updateMultiplier > 0.0);
    // At a multiplier of 4 the time is redrawn every 250 ms. Below 1 the interval grows past a
    // second: 0.5 gives 2000 ms.
    return static_cast<uint32_t>(1000.0 / updateMultiplier);
}

DebugOverlays::DebugOverlays(AppInterface* const app) : mFont(std::make_unique<SysFont>(app, "Tahoma", 8)) {}

DebugOverlays::~DebugOverlays() = default;

DDImage* DebugOverlays::Picture(std::unique_ptr<DDImage>& picture, DDInterface* const display)
{
    if (picture == nullptr) {
        picture = std::make_unique<DDImage>(display);
        // The picture is 4 pixels taller than the font, which leaves room around the text drawn at
        // the font's ascent.
        picture->Create(kPictureWidth, mFont->GetHeight() + kPictureExtraHeight);
        picture->SetImageMode(false, false);
        picture->SetVolatile(true);
        // Kept in a surface of the display, where the frame puts it on the screen; its
        // pixels stay from then on, as the text is drawn again and again.
        picture->mWantDDSurface = true;
        picture->PurgeBits();
        picture->mPurgeBits = false;
    }
    return picture.get();
}

bool DebugOverlays::Render(DDImage* const picture, const std::string& text)
{
    // The picture pointer chooses which stored text to compare with. Any picture other than the
    // demo-time one counts as the overlay.
    std::string& shown = picture == mDemoTimeImage.get() ? mShownDemoTime : mShownOverlay;
    const bool changed = text != shown;
    shown = text;
    Graphics g(picture);
    g.SetFont(mFont.get());
    g.SetColor(Color(0, 0, 0, 255));
    // The whole picture is filled black before drawing because its pixels persist, so earlier text
    // would otherwise show through.
    g.FillRect(0, 0, picture->GetWidth(), picture->GetHeight());
    g.SetColor(Color(255, 255, 255, 255));
    g.DrawString(text, kTextX, mFont->GetAscent());
    // The change count goes up on every redraw, even when the text is the same as before.
    ++picture->mBitsChangedCount;
    return changed;
}

} // namespace Zest
