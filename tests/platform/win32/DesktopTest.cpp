/*
 * Checks the desktop-size override that the Win32 layer reports. GetSystemMetrics and a screen
 * device context give the size SDL reports until SetDesktopSize sets one, and give it again after
 * ResetDesktopSize. The fixture resets the override before and after each test, so a size set in
 * one test never reaches the next.
 */
#include "platform/win32/Desktop.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Win32;

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL's dummy video driver needs no display, so the size SDL reports is available wherever
        // the tests run.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ResetDesktopSize();
    }
    void TearDown() override { ResetDesktopSize(); }
};

TEST_F(Desktop, SetSizeIsWhatTheSystemMetricsReportUntilReset)
{
    int sdlWidth = 0;
    int sdlHeight = 0;
    ASSERT_TRUE(GetDesktopSize(&sdlWidth, &sdlHeight));
    // With no size set this returns false, and null outputs are accepted.
    EXPECT_FALSE(GetSetDesktopSize(nullptr, nullptr));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), sdlWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), sdlHeight);

    ASSERT_TRUE(SetDesktopSize(1280, 800));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(GetSetDesktopSize(&width, &height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 800);

    // A zero or negative side is refused and leaves 1280 by 800 in place.
    EXPECT_FALSE(SetDesktopSize(0, 800));
    EXPECT_FALSE(SetDesktopSize(1280, -1));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);

    ResetDesktopSize();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), sdlWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), sdlHeight);
}

// A device context answers for the whole screen, whichever window it belongs to.
TEST_F(Desktop, DeviceContextsReportTheDesktopsSizeAndDepth)
{
    ASSERT_TRUE(SetDesktopSize(1280, 800));
    const HDC desktop = GetDC(nullptr);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(GetDeviceCaps(desktop, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(desktop, VERTRES), 800);
    EXPECT_EQ(GetDeviceCaps(desktop, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(desktop, 0), 0) << "an index it does not know";
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);

    int unknownWindow = 0;
    // An address that is no known window gets no context, and releasing the desktop's context
    // against it returns 0.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&unknownWindow)), nullptr);
    EXPECT_EQ(ReleaseDC(reinterpret_cast<HWND>(&unknownWindow), desktop), 0) << "not that window's context";
    EXPECT_EQ(ReleaseDC(nullptr, desktop), 1);
    EXPECT_EQ(ReleaseDC(nullptr, nullptr), 0);
}

} // namespace
