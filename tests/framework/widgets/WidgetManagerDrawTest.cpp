/*
 * Tests the widget manager's frame loop: UpdateFrame and UpdateFrameSmooth walk the widget tree,
 * DrawScreen redraws the dirty top-level widgets with their children, and overlays deferred during
 * a draw are flushed by priority. Each RecordingWidget logs entries of the form name:event, and
 * TakeLog hands the log over and empties it, so tests call it to discard the events of their setup
 * before checking a step. The modal and focus cases show how a flags modifier, applied to part of
 * the tree, decides which widgets run their update.
 */
#include "tests/framework/widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace Tests {
namespace {

using Zest::FlagsMod;
using Zest::Graphics;

// Fixture that adds a fixed widget tree and builds expected logs; the three pointers stay null
// until AddThree runs.
class WidgetManagerDrawTest : public WidgetTest {
protected:
    // Three top-level widgets, the second of them holding a child.
    void AddThree()
    {
        mFirst = AddTop("W1", 0, 0, 100, 100);
        mDialog = AddTop("D", 200, 0, 100, 100);
        // D sits between W1 and W2 and is the only widget with a child, so traversals show parent
        // before child and the widgets before and after a modal.
        mDialog->AddWidget(Make("C", 10, 10, 20, 20));
        mLast = AddTop("W2", 400, 0, 100, 100);
        // Drops the events that adding the widgets logged, so tests see only what they cause.
        TakeLog();
    }

    // The log of one event for each name, in order.
    static EventLog Events(const std::vector<std::string>& names, const std::string& event)
    {
        EventLog log;
        for (const std::string& name : names)
            log.push_back(name + ":" + event);
        return log;
    }

    RecordingWidget* mFirst = nullptr;
    RecordingWidget* mDialog = nullptr;
    RecordingWidget* mLast = nullptr;
};

// ---------------------------------------------------------------------------------------
// Update

TEST_F(WidgetManagerDrawTest, UpdateFrameUpdatesEveryWidgetOncePerTick)
{
    AddThree();
    // Read before the frames, so the check below counts only these two.
    const int32_t ticks = mManager.mUpdateCount;
    mManager.UpdateFrame();
    mManager.UpdateFrame();
    // Each tick walks the tree in the order widgets were added, parent before child, so two ticks
    // log the same four updates twice.
    EXPECT_EQ(TakeLog(), (Events({"W1", "D", "C", "W2", "W1", "D", "C", "W2"}, "Update")));
    // The manager's own Update does not run in the traversal.
    EXPECT_EQ(mManager.mUpdateCount, ticks + 2);
    EXPECT_EQ(mFirst->mUpdateCount, 2);
}

TEST_F(WidgetManagerDrawTest, UpdatesReportWhetherAnythingIsDirty)
{
    // With no widgets nothing is dirty, so both calls return false; a newly added widget is dirty
    // and turns both to true.
    EXPECT_FALSE(mManager.UpdateFrame());
    EXPECT_FALSE(mManager.UpdateFrameSmooth(0.5f));
    AddTop("A");
    EXPECT_TRUE(mManager.UpdateFrame());
    EXPECT_TRUE(mManager.UpdateFrameSmooth(0.5f));
}

TEST_F(WidgetManagerDrawTest, UpdateFrameSmoothRunsEveryFrameWithoutTicking)
{
    AddThree();
    const int32_t ticks = mManager.mUpdateCount;
    // The fractions differ, yet both calls log UpdateSmooth for each widget; neither the manager's
    // nor a widget's tick count moves.
    mManager.UpdateFrameSmooth(0.25f);
    mManager.UpdateFrameSmooth(0.75f);
    EXPECT_EQ(TakeLog(), (Events({"W1", "D", "C", "W2", "W1", "D", "C", "W2"}, "UpdateSmooth")));
    EXPECT_EQ(mManager.mUpdateCount, ticks);
    EXPECT_EQ(mFirst->mUpdateCount, 0);
}

// The widgets before the base modal widget get the below-modal modifier; the modal widget,
// its children and the widgets after it do not.
TEST_F(WidgetManagerDrawTest, BelowModalModifierDecidesWhichWidgetsUpdate)
{
    struct Case {
        std::string name;
        FlagsMod modifier;
        std::vector<std::string> updated;
    };
    // With the update flag cleared by the modifier, only W1, the widget before D, stops updating;
    // D, its child C and W2 after it still run.
    const Case cases[] = {
        {"default keeps updates", mManager.mDefaultBelowModalFlagsMod, {"W1", "D", "C", "W2"}},
        {"removes updates", FlagsMod{0, Zest::WIDGETFLAGS_UPDATE}, {"D", "C", "W2"}},
    };
    AddThree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the modal at the end of each case gives the next case the same starting tree
        // with no modal.
        mManager.AddBaseModalWithFlags(mDialog, c.modifier);
        mManager.UpdateFrame();
        EXPECT_EQ(TakeLog(), Events(c.updated, "Update"));
        mManager.UpdateFrameSmooth(0.5f);
        EXPECT_EQ(TakeLog(), Events(c.updated, "UpdateSmooth"));
        mManager.RemoveBaseModal(mDialog);
    }
}

TEST_F(WidgetManagerDrawTest, LostFocusModifierAppliesWhileTheApplicationIsInactive)
{
    AddTop("A");
    // The modifier clears the update flag, so while focus is lost no widget logs an update; after
    // GotFocus the update runs again.
    mManager.mLostFocusFlagsMod = FlagsMod{0, Zest::WIDGETFLAGS_UPDATE};
    mManager.LostFocus();
    // Discards whatever LostFocus logged.
    TakeLog();
    mManager.UpdateFrame();
    EXPECT_EQ(TakeLog(), EventLog{});
    mManager.GotFocus();
    mManager.UpdateFrame();
    EXPECT_EQ(TakeLog(), EventLog{"A:Update"});
}

TEST_F(WidgetManagerDrawTest, MarkDirtyFlagRedrawsEveryWidgetAfterEachUpdate)
{
    AddThree();
    mManager.DrawScreen();
    mManager.UpdateFrame();
    TakeLog();
    // The first DrawScreen cleaned every widget and a plain update marks none dirty, so this draw
    // has nothing to do and returns false.
    EXPECT_FALSE(mManager.DrawScreen());

    // With the mark-dirty flag in the default flags, each update marks every widget dirty, so the
    // next draw redraws all four.
    mManager.mDefaultFlags |= Zest::WIDGETFLAGS_MARK_DIRTY;
    mManager.UpdateFrame();
    TakeLog();
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(TakeLog(), (Events({"W1", "D", "C", "W2"}, "Draw")));
}

// ---------------------------------------------------------------------------------------
// Drawing the screen

TEST_F(WidgetManagerDrawTest, DrawScreenDrawsOnlyDirtyTopLevelWidgets)
{
    AddThree();
    bool graphicsSet = false;
    // mCurrentGraphics is checked from inside W1's draw: it is set while DrawScreen draws and back
    // to null after it returns.
    mFirst->mOnDraw = [&](Graphics*) { graphicsSet = mManager.mCurrentGraphics != nullptr; };
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(TakeLog(), (Events({"W1", "D", "C", "W2"}, "Draw")));
    EXPECT_TRUE(graphicsSet);
    EXPECT_EQ(mManager.mCurrentGraphics, nullptr);

    EXPECT_FALSE(mManager.DrawScreen());
    EXPECT_EQ(TakeLog(), EventLog{});

    // A mark on a nested widget redraws its top-level widget with all its children.
    mDialog->mWidgets.front()->MarkDirty();
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(TakeLog(), (Events({"D", "C"}, "Draw")));

    // A dirty hidden widget is counted but not drawn, and stays dirty.
    mLast->SetVisible(false);
    // SetVisible(false) marks the widget dirty, which the ASSERT confirms before the draw.
    ASSERT_TRUE(mLast->mDirty);
    EXPECT_FALSE(mManager.DrawScreen());
    EXPECT_EQ(TakeLog(), EventLog{});
    EXPECT_TRUE(mLast->mDirty);
}

// Widgets and their overlays are drawn where the widget lies on the screen, past the offset
// of the mouse destination, with the stretch and blend switches of the application's mode.
TEST_F(WidgetManagerDrawTest, DrawingContextIsPlacedAtTheWidget)
{
    // The mouse destination rectangle starts at (10, 20); the widget at (30, 50) is drawn with a
    // translation of (30 - 10, 50 - 20) = (20, 30).
    mManager.SetMouseRects(Zest::Rect(10, 20, 780, 560), Zest::Rect(0, 0, 800, 600));
    RecordingWidget* widget = AddTop("A", 30, 50, 40, 40);
    for (const bool is3D : {false, true}) {
        SCOPED_TRACE(is3D);
        mApp.m3DEnabled = is3D;
        std::vector<float> drawn;
        std::vector<float> overlaid;
        bool fastStretch = false;
        bool linearBlend = false;
        widget->mOnDraw = [&](Graphics* g) {
            drawn = {g->mTransX, g->mTransY};
            fastStretch = g->mFastStretch;
            linearBlend = g->mLinearBlend;
            // The overlay deferred during the draw is flushed in the same DrawScreen, and the test
            // expects it at the same translation.
            widget->DeferOverlay(0);
        };
        widget->mOnDrawOverlay = [&](Graphics* g) { overlaid = {g->mTransX, g->mTransY}; };
        widget->MarkDirty();
        mManager.DrawScreen();
        EXPECT_EQ(drawn, (std::vector<float>{20.0f, 30.0f}));
        EXPECT_EQ(overlaid, drawn);
        // Fast stretch is on only with 3D off, and linear blend only with 3D on.
        EXPECT_EQ(fastStretch, !is3D);
        EXPECT_EQ(linearBlend, is3D);
    }
}

// ---------------------------------------------------------------------------------------
// Deferred overlays

TEST_F(WidgetManagerDrawTest, OverlayIsDrawnBeforeTheFirstWidgetOfHigherPriority)
{
    struct Case {
        int overlayPriority;
        EventLog expected;
    };
    // P10 has priority 10: an overlay of priority 5 is drawn before it, while 10 and 20 are drawn
    // after P10, since only a strictly higher widget priority stops for the overlay.
    const Case cases[] = {
        {5, {"P0:Draw", "P0:DrawOverlay", "P10:Draw"}},
        {10, {"P0:Draw", "P10:Draw", "P0:DrawOverlay"}},
        {20, {"P0:Draw", "P10:Draw", "P0:DrawOverlay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlayPriority);
        RecordingWidget* low = AddTop("P0", 0, 0, 50, 50);
        low->mOnDraw = [low, &c](Graphics*) { low->DeferOverlay(c.overlayPriority); };
        RecordingWidget* high = AddTop("P10", 100, 0, 50, 50);
        high->mPriority = 10;
        TakeLog();
        mManager.DrawScreen();
        EXPECT_EQ(TakeLog(), c.expected);
        // Each case removes its widgets, so the next starts with an empty manager.
        mManager.RemoveAllWidgets();
        TakeLog();
    }
}

TEST_F(WidgetManagerDrawTest, OverlaysAreDrawnByPriorityThenInTheOrderDeferred)
{
    // Priorities 3, 1, 3 and 2 flush as O2 (1), O4 (2), then O1 and O3, the two of priority 3 in
    // the order deferred, all after every draw.
    const std::vector<std::pair<std::string, int>> deferred = {{"O1", 3}, {"O2", 1}, {"O3", 3}, {"O4", 2}};
    for (const auto& [name, priority] : deferred) {
        RecordingWidget* widget = AddTop(name);
        widget->mOnDraw = [widget, priority = priority](Graphics*) { widget->DeferOverlay(priority); };
    }
    TakeLog();
    mManager.DrawScreen();
    EXPECT_EQ(TakeLog(), (EventLog{"O1:Draw", "O2:Draw", "O3:Draw", "O4:Draw", "O2:DrawOverlay", "O4:DrawOverlay",
                                   "O1:DrawOverlay", "O3:DrawOverlay"}));
    EXPECT_TRUE(mManager.mDeferredOverlays.empty());
    // After the flush the list is empty and the minimum priority is back at INT_MAX.
    EXPECT_EQ(mManager.mMinOverlayPriority, INT_MAX);
}

TEST_F(WidgetManagerDrawTest, OverlayDeferredOutsideADrawIsDropped)
{
    RecordingWidget* widget = AddTop("A");
    // The overlay is deferred during an update, with no screen draw under way, so it is dropped.
    widget->mOnUpdate = [widget] { widget->DeferOverlay(0); };
    mManager.UpdateFrame();
    TakeLog();
    // A is still dirty from being added, so this draw happens, but it logs no overlay.
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(TakeLog(), EventLog{"A:Draw"});

    mManager.UpdateFrame();
    TakeLog();
    // An overlay deferred in an update marks nothing dirty and draws nothing, so DrawScreen
    // returns false.
    EXPECT_FALSE(mManager.DrawScreen());
    EXPECT_EQ(TakeLog(), EventLog{});
}

// A widget drawn by itself, onto an image of its own, may meet an overlay another widget
// deferred: without the screen's drawing under way there is nowhere to draw it, so it goes.
TEST_F(WidgetManagerDrawTest, AWidgetDrawnOutsideTheScreensDrawDropsThePendingOverlays)
{
    RecordingWidget* low = AddTop("P0", 0, 0, 50, 50);
    RecordingWidget* high = AddTop("P10", 100, 0, 50, 50);
    high->mPriority = 10;
    // Deferred outside any draw at priority 5, below P10's 10, so the overlay would be due before
    // P10 is drawn.
    low->DeferOverlay(5);
    TakeLog();

    Zest::ModalFlags modalFlags;
    mManager.InitModalFlags(modalFlags);
    Graphics g(&mScreen);
    // P10 is drawn alone onto a Graphics of its own, with flags InitModalFlags filled from the
    // manager.
    high->DrawAll(modalFlags, &g);

    // Only P10 draws; the pending overlay is dropped without being drawn and the overlay state is
    // reset.
    EXPECT_EQ(TakeLog(), EventLog{"P10:Draw"});
    EXPECT_TRUE(mManager.mDeferredOverlays.empty());
    EXPECT_EQ(mManager.mMinOverlayPriority, INT_MAX);
}

// Overlays deferred by an overlay join the pass that draws it when their priority is low
// enough, and wait for a later flush otherwise.
TEST_F(WidgetManagerDrawTest, OverlayMayDeferFurtherOverlays)
{
    RecordingWidget* low = AddTop("P0", 0, 0, 50, 50);
    RecordingWidget* high = AddTop("P10", 100, 0, 50, 50);
    high->mPriority = 10;
    // Make creates widgets that are not added to the manager; here they serve only as overlay
    // targets.
    RecordingWidget* same = Make("Same");
    RecordingWidget* below = Make("Seven");
    RecordingWidget* above = Make("Twenty");
    low->mOnDraw = [low](Graphics*) { low->DeferOverlay(5); };
    low->mOnDrawOverlay = [&](Graphics*) {
        mManager.DeferOverlay(above, 20);
        mManager.DeferOverlay(below, 7);
        mManager.DeferOverlay(same, 5);
    };
    TakeLog();
    mManager.DrawScreen();
    // P0's overlay of priority 5 defers three more: Same (5) and Seven (7) are below P10's 10 and
    // are drawn in that pass by priority, so Seven follows Same though deferred first; Twenty (20)
    // waits until after P10 is drawn.
    EXPECT_EQ(TakeLog(), (EventLog{"P0:Draw", "P0:DrawOverlay", "Same:DrawOverlay", "Seven:DrawOverlay", "P10:Draw",
                                   "Twenty:DrawOverlay"}));
    EXPECT_TRUE(mManager.mDeferredOverlays.empty());
}

} // namespace
} // namespace Tests
