// The developer keys: off until Ctrl+Alt+K switches them on (ZestAppWindowProc.cpp), always
// there while a demo plays. They show overlays in the screen's bottom-right corner (the
// frame rate or the mouse position, and the time left in a demo), report the video
// memory, switch the 3D renderer, run the profiler, single-step or slow the updates down,
// take screenshots and dump the images (ZestAppImageDump.cpp), and re-read marked values.

#include "framework/app/ZestAppBase.h"

#include "framework/app/DebugOverlays.h"
#include "framework/app/ModVal.h"
#include "framework/app/common/CritSection.h"
#include "framework/app/common/Profiler.h"
#include "framework/app/common/StringHelpers.h"
#include "framework/directx/D3DInterface.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

#include <array>

namespace Zest {
namespace {

// The overlays keep this far from the screen's right and bottom edges.
constexpr int kOverlayMargin = 10;
// And the demo time this far above the other overlay.
constexpr int kOverlayGap = 5;
// Ctrl+F10 compares mUpdateMultiplier with this exact constant, which is the value it stores. So
// each press flips between 0.25 and 1.0, as long as nothing else has set another multiplier.
constexpr double kSlowMotion = 0.25;

} // namespace

// Returns true only for F8, F10 and F11. R, F2, F3 and any other key return false.
bool ZestAppBase::HandleDebugKey(const uint32_t key)
{
    // The modifier states are read once, so each case below tests the same snapshot.
    const bool shift = mShiftDown;
    const bool ctrl = mCtrlDown;
    const bool alt = mAltDown;
    switch (key) {
    case 'R':
        // A failed re-read has shown a message box, which took the keys' releases.
        if (alt && !ModVal::Reparse())
            mWidgetManager->mKeyDown.fill(false);
        return false;
    case Win32::VK_F3:
        // Shift+F3 switches between the frame rate and the mouse position and always leaves the
        // overlay shown. Plain F3 only toggles visibility and keeps the current mode.
        if (shift) {
            mOverlayMode =
                mOverlayMode == OverlayMode::FrameRate ? OverlayMode::MousePosition : OverlayMode::FrameRate;
            mShowOverlay = true;
        } else {
            mShowOverlay = !mShowOverlay;
        }
        // Showing or hiding the overlay redraws what lies under it.
        mWidgetManager->MarkAllDirty();
        // A freshly shown overlay starts a new measurement. mRestart makes the next DrawFPS redraw
        // at once, showing 0, instead of waiting for the stopwatch to pass a second.
        if (mShowOverlay) {
            DebugOverlays& overlays = GetDebugOverlays();
            overlays.mStopwatch.Start();
            overlays.mFrameCount = 0;
            overlays.mShownFramesPerSecond = 0;
            overlays.mRestart = true;
        }
        return false;
    case Win32::VK_F8:
        if (shift) {
            Set3DEnabled(!Is3DEnabled(), true);
            ShowMessageBox(std::string("3D-Mode: ") + (Is3DEnabled() ? "ON" : "OFF"), "Mode Switch", 0);
            mDisplayResetTick = Win32::timeGetTime();
        } else {
            ShowVideoStats();
        }
        return true;
    case Win32::VK_F10:
        if (ctrl) {
            // Ctrl takes precedence over Shift, so Ctrl+Shift+F10 changes the speed and does not
            // leave single-step.
            mUpdateMultiplier = mUpdateMultiplier == kSlowMotion ? 1.0 : kSlowMotion;
        } else if (shift) {
            // Leaving single-step also resets the pending time, as F2 does around profiling.
            mSingleStepState = SingleStepState::Off;
            ResetPendingTime();
        } else {
            mSingleStepState = SingleStepState::RunOneStep;
        }
        return true;
    case Win32::VK_F11:
        if (shift)
            DumpImageList();
        else
            SaveScreenshot();
        return true;
    case Win32::VK_F2:
        // The profiler's state decides the action: the first press starts it, the next stops it
        // and shows the results.
        if (!Profiler::IsRunning()) {
            ResetPendingTime();
            Profiler::Begin();
        } else {
            Profiler::End();
            ShowMessageBox(Profiler::GetResults(), "Perf Results", 0);
            // The time the box stood open is not owed to the updates.
            ResetPendingTime();
        }
        return false;
    default:
        return false;
    }
}

DebugOverlays& ZestAppBase::GetDebugOverlays()
{
    // Created on first use and kept for the app's life, so the stopwatch and frame count carry
    // over between frames.
    if (mDebugOverlays == nullptr)
        mDebugOverlays = std::make_unique<DebugOverlays>(this);
    return *mDebugOverlays;
}

void ZestAppBase::ShowOverlayText(DDImage* const picture, const std::string& text)
{
    // A new text is presented at once, whether or not a widget changed.
    if (GetDebugOverlays().Render(picture, text))
        mForcePresent = true;
}

void ZestAppBase::DrawFPS()
{
    DebugOverlays& overlays = GetDebugOverlays();
    // The count grows on every call, including those that return early below. It therefore covers
    // every frame since the stopwatch last started.
    ++overlays.mFrameCount;
    DDImage* const picture = overlays.Picture(overlays.mOverlayImage, mDisplay);
    // The text is only redrawn once a second, or right after the overlay was switched on.
    if (overlays.mStopwatch.GetDuration() < 1000.0 && !overlays.mRestart)
        return;
    overlays.mStopwatch.Stop();
    // After a restart the count covers no full interval, so 0 is shown rather than a rate from a
    // partial second.
    overlays.mShownFramesPerSecond =
        overlays.mRestart ? 0 : FramesPerSecond(overlays.mFrameCount, overlays.mStopwatch.GetDuration());
    overlays.mRestart = false;
    overlays.mStopwatch.Start();
    overlays.mFrameCount = 0;
    ShowOverlayText(picture, "FPS: " + std::to_string(overlays.mShownFramesPerSecond));
}

void ZestAppBase::DrawMouseCoords(const int x, const int y)
{
    DebugOverlays& overlays = GetDebugOverlays();
    ShowOverlayText(overlays.Picture(overlays.mOverlayImage, mDisplay), std::to_string(x) + "," + std::to_string(y));
}

void ZestAppBase::DrawDemoTime()
{
    DebugOverlays& overlays = GetDebugOverlays();
    DDImage* const picture = overlays.Picture(overlays.mDemoTimeImage, mDisplay);
    const uint32_t now = Win32::GetTickCount();
    // The unsigned subtraction stays correct when GetTickCount wraps: a last tick of 0xFFFFFF00
    // and a now of 0x100 give 0x200. The interval depends on the update speed.
    if (now - overlays.mLastDemoTimeTick < DemoTimeRedrawIntervalMs(mUpdateMultiplier))
        return;
    overlays.mLastDemoTimeTick = now;
    ShowOverlayText(picture, DemoTimeLeftText(mFrameTime, mDemoLength, mFixedUpdateCount));
}

void ZestAppBase::UpdateDebugOverlays()
{
    // Like DrawDebugOverlays, nothing happens while the overlay is hidden or there is no display.
    if (!mShowOverlay || mDisplay == nullptr)
        return;
    if (mOverlayMode == OverlayMode::FrameRate)
        DrawFPS();
    else
        DrawMouseCoords(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
    if (mPlayingDemo)
        DrawDemoTime();
}

void ZestAppBase::DrawDebugOverlays()
{
    if (!mShowOverlay || mDisplay == nullptr)
        return;
    DebugOverlays& overlays = GetDebugOverlays();
    DDImage* const overlay = overlays.mOverlayImage.get();
    DDImage* const screen = mDisplay->GetScreenImage();
    // An image that has not been rendered yet is null, so there is nothing to draw.
    if (overlay == nullptr || screen == nullptr)
        return;
    Graphics g(screen);
    // Example: on an 800x600 screen, an 80x20 overlay lands at (710, 570).
    g.DrawImage(overlay, mWidth - overlay->GetWidth() - kOverlayMargin,
                mHeight - overlay->GetHeight() - kOverlayMargin);
    DDImage* const demoTime = overlays.mDemoTimeImage.get();
    // Continuing that example, a 100x20 demo-time image sits at (690, 545): 600 - 20 - 20 - 10 -
    // 5.
    if (mPlayingDemo && demoTime != nullptr)
        g.DrawImage(demoTime, mWidth - demoTime->GetWidth() - kOverlayMargin,
                    mHeight - overlay->GetHeight() - demoTime->GetHeight() - kOverlayMargin - kOverlayGap);
}

std::string ZestAppBase::GetVideoStatsText()
{
    // Without a display both totals stay 0, and the report shows 0/0 KB.
    Win32::DWORD total = 0;
    Win32::DWORD free = 0;
    if (mDisplay != nullptr)
        mDisplay->GetAvailableVideoMemory(&total, &free);

    int64_t textureBytes = 0;
    // These counters are indexed in parallel with kTexturePixelFormats.
    std::array<int32_t, kTexturePixelFormats.size()> formatImages{};
    std::array<int64_t, kTexturePixelFormats.size()> formatBytes{};
    int32_t imageCount = 0;
    {
        // The loading thread adds images under the display's lock.
        std::unique_ptr<CritLock> lock = mDisplay != nullptr ? std::make_unique<CritLock>(mDisplay->mCritSect) : nullptr;
        imageCount = static_cast<int32_t>(mImageSet.size());
        for (const MemoryImage* image : mImageSet) {
            const TextureData* const texture = image->mTextureData;
            if (texture == nullptr)
                continue;
            textureBytes += texture->mTexMemSize;
            for (size_t format = 0; format < kTexturePixelFormats.size(); ++format) {
                // This is a bit test, so a texture matching several entries is counted under each.
                // The per-format sums can then exceed the texture total.
                if (texture->mPixelFormat & kTexturePixelFormats[format]) {
                    ++formatImages[format];
                    formatBytes[format] += texture->mTexMemSize;
                }
            }
        }
    }
    // Integer division truncates: 1536 bytes shows as 1 KB.
    const auto kilobytes = [](const int64_t bytes) { return FormatThousands(bytes / 1024); };

    const char* const support = Is3DRecommended() ? "Recommended" : Is3DSupported() ? "Supported" : "Unsupported";
    std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n", Is3DEnabled() ? "On" : "Off",
                                    support);
    text += FormatString("Num Images: %d\r\n", imageCount);
    text += FormatString("Num Sounds: %d\r\n", mSoundManager != nullptr ? mSoundManager->GetNumSounds() : 0);
    // Used memory is computed in 64 bits, so a free value above the total gives a negative number
    // instead of wrapping.
    text += "Video Memory: " + kilobytes(static_cast<int64_t>(total) - free) + "/" + kilobytes(total) + " KB\r\n";
    text += "Texture Memory: " + kilobytes(textureBytes) + " KB\r\n";
    for (size_t format = 0; format < kTexturePixelFormats.size(); ++format)
        text += FormatString("%s: %d - ", TextureFormatName(kTexturePixelFormats[format]), formatImages[format]) +
                kilobytes(formatBytes[format]) + " KB\r\n";
    return text;
}

void ZestAppBase::ShowVideoStats()
{
    ShowMessageBox(GetVideoStatsText(), "Video Stats", 0);
    mDisplayResetTick = Win32::timeGetTime();
}

} // namespace Zest
