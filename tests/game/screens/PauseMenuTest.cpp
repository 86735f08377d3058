/*
 * Tests the pause menu against a recording game host. Each test opens a menu the way the game
 * does, at the panel's size and centred on an 800x600 screen. It then checks where the buttons
 * sit, which host calls each button makes and in what order, and what the overlay draws. The host
 * and the recording services write to one log, so a click's sound and the host calls that follow
 * it appear in a single sequence. A menu is deleted either by the host when asked to close or by
 * `Dismiss`, and `TearDown` runs `Dismiss` before the base fixture's teardown.
 */
#include "game/screens/PauseMenu.h"

#include "framework/graphics/Graphics.h"
#include "game/model/GameOptions.h"
#include "game/model/StringTable.h"
#include "game/screens/MenuItem.h"
#include "game/screens/PauseMenuHost.h"
#include "tests/game/screens/ProfileScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tests {
namespace {

using Zest::Color;

// The game under the menu: every call is logged. Closing deletes the menu at once, so that a
// menu touching itself after it asked to be closed shows under the address sanitizer.
class RecordingPauseHost : public PauseMenuHost {
public:
    RecordingPauseHost(Log& log, Zest::WidgetManager& manager) : mLog(log), mManager(manager) {}

    // If no menu is set, the `ASSERT_NE` returns from this function before the delete. The menu
    // leaves the manager before it is deleted, so the manager never keeps a freed widget.
    void ClosePauseMenu(const bool leave) override
    {
        mLog.push_back(leave ? "close and leave" : "close");
        ASSERT_NE(mMenu, nullptr);
        mManager.RemoveWidget(mMenu);
        delete mMenu;
        mMenu = nullptr;
    }
    bool IsFoodWebOpen() const override { return mFoodWebOpen; }
    void CloseFoodWebInfo() override { mLog.push_back("close food web"); }
    void RestartStage() override { mLog.push_back("restart"); }
    void StoreGameForLater() override { mLog.push_back("store game"); }
    void ShowOptionsMenu() override { mLog.push_back("show options"); }

    bool mFoodWebOpen = false;
    // In the manager until closed.
    PauseMenu* mMenu = nullptr;

private:
    Log& mLog;
    Zest::WidgetManager& mManager;
};

// The menu on the dialogs' stand-ins, opened as the game opens it: the panel's size,
// centred on the screen.
class PauseMenuTest : public ProfileScreenTest {
protected:
    void SetUp() override
    {
        ProfileScreenTest::SetUp();
        // These are added after the base `SetUp` has filled the string table. "Options" comes from
        // the base table's `BTN_OPTIONS`.
        const char* const texts[][2] = {
            {"BTN_RESUMEGAME", "Resume"},   {"BTN_RESTARTLEVEL", "Restart"},
            {"BTN_SAVEEXIT", "Save, exit"}, {"LABEL_PAUSEMENU", "Paused"},
        };
        for (const auto& text : texts)
            StringTableHolder::Instance().SetString(text[0], text[1]);
    }

    void TearDown() override
    {
        Dismiss();
        ProfileScreenTest::TearDown();
    }

    // A menu the game did not close is still the test's.
    void Dismiss()
    {
        if (mGame.mMenu == nullptr)
            return;
        mManager.RemoveWidget(mGame.mMenu);
        delete mGame.mMenu;
        mGame.mMenu = nullptr;
    }

    // With the 400x480 panel, `kPanelX` is (800 - 400) / 2 = 200 and `kPanelY` is (600 - 480) / 2
    // = 60. The menu is sized at the origin and then moved there.
    PauseMenu& Open()
    {
        auto* const menu = new PauseMenu(&mGame, &mTextStyle);
        menu->Resize(0, 0, kSubmenuWidth, kSubmenuHeight);
        menu->Move(kPanelX, kPanelY);
        mManager.AddWidget(menu);
        mGame.mMenu = menu;
        return *menu;
    }

    // Shares `mServices.mLog`, so host calls are interleaved with the services' entries in call
    // order.
    RecordingPauseHost mGame{mServices.mLog, mManager};
};

// In the order the menu makes them.
enum Button { RESUME, OPTIONS, RESTART, SAVE_EXIT };

TEST_F(PauseMenuTest, TheFourButtonsAreMadeInTheirOrderCentredInWindowCoordinatesAboveTheMenu)
{
    const PauseMenu& menu = Open();
    ASSERT_EQ(menu.mItems.size(), 4u);
    const struct {
        const char* mLabel;
        int mTop;
    } buttons[] = {{"Resume", 95}, {"Options", 205}, {"Restart", 150}, {"Save, exit", 260}};
    for (size_t i = 0; i < menu.mItems.size(); ++i) {
        const MenuItem& button = *menu.mItems[i];
        ExpectDialogButton(button, buttons[i].mLabel, Zest::Rect(kDialogButtonX, kPanelY + buttons[i].mTop, 200, 50),
                           1.0f);
        EXPECT_EQ(button.mOverlayPriority, PauseMenu::kButtonPriority);
    }
}

struct ButtonCase {
    const char* mName;
    Button mButton;
    bool mFoodWebOpen;
    Log mCalls;
};

TEST_F(PauseMenuTest, EachButtonAsksTheGameInItsOrder)
{
    // Over an open food web, Restart closes the food web before the menu. Save and exit stores the
    // game before the close that leaves.
    const ButtonCase cases[] = {
        {"resume", RESUME, false, {"close"}},
        {"options", OPTIONS, false, {"show options"}},
        {"restart", RESTART, false, {"close", "restart"}},
        {"restart over the food web", RESTART, true, {"close food web", "close", "restart"}},
        {"save and exit", SAVE_EXIT, false, {"store game", "close and leave"}},
    };
    for (const ButtonCase& test : cases) {
        SCOPED_TRACE(test.mName);
        mGame.mFoodWebOpen = test.mFoodWebOpen;
        // A new menu for each case. The `Button` values index `mItems` in the order the buttons
        // are made.
        const MenuItem& button = *Open().mItems[test.mButton];
        // Drops what opening the menu logged, so the log holds only the click's effects.
        mServices.TakeLog();
        Click(button);
        // The click sound is logged before any host call.
        Log expected{kClickLogged};
        expected.insert(expected.end(), test.mCalls.begin(), test.mCalls.end());
        EXPECT_EQ(mServices.TakeLog(), expected);
        // The options only step the menu aside, which the application does.
        EXPECT_EQ(mGame.mMenu == nullptr, test.mButton != OPTIONS) << "closed by the game";
        // Deletes the Options case's menu, which stays open. For the other cases the host has
        // already cleared the pointer, so this does nothing.
        Dismiss();
    }
}

TEST_F(PauseMenuTest, TheMenuDarkensTheWholeScreenUnderItsPanelAndTitleAndTheScanLines)
{
    PauseMenu& menu = Open();
    // Grey 71 under white scan lines at alpha 64: 71 + (200 - 71) x 64 / 255.
    const struct {
        bool mScanLines;
        Color mOutside;
        Color mPanel;
    } cases[] = {
        {false, kShadedGrey, Color(220, 200, 160)},
        {true, Color(103, 103, 103), Color(215, 200, 170)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mScanLines ? "scan lines on" : "scan lines off");
        // A global option; the base `TearDown` sets it back to false.
        GameOptionsHolder::Instance().mScanLines = test.mScanLines;
        // Refilled for each case so that the darkening always starts from the same grey.
        FillScreen(kBehindGrey);
        // Cleared so that `ExpectPanelTitle` sees only the runs from this draw.
        mLabelFont.mRuns.clear();
        Zest::Graphics g(&mScreen);
        // Moves the origin to the menu's position before it draws its overlay.
        g.Translate(menu.mX, menu.mY);
        menu.DrawOverlay(&g);

        // Two opposite screen corners, both outside the panel, must show the darkened colour.
        for (const auto& [x, y] : {std::pair{5, 5}, std::pair{795, 595}})
            EXPECT_TRUE(ShowsColor(test.mOutside, Pixel(x, y))) << x << ", " << y;
        // The point (400, 360) lies inside the panel, which spans (200, 60) to (600, 540).
        EXPECT_TRUE(ShowsColor(test.mPanel, Pixel(kPanelX + 200, kPanelY + 300))) << "the panel picture";
        ExpectPanelTitle(mLabelFont, "Paused", kSubmenuWidth);
    }
}

} // namespace
} // namespace Tests
