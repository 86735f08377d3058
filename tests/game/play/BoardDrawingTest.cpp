/*
 * Checks what GameBoard's draw passes put on screen. The board is drawn into a RecordingScreen,
 * which logs each blit and line, and the test compares each recorded image, position, colour and
 * angle with values computed from the cell pitch. The fixture starts a session, optionally
 * switches the stage mode, waits for the board to go idle, and draws either the normal pass or the
 * overlay pass. Between draws, tests set board and session fields directly, so each draw reflects
 * exactly the state just set. The last tests step the physics of the title ball, whose position
 * places the stage title.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/resources/Res.h"
#include "game/physics/PhysicsPrimitiveEntity.h"
#include "platform/physics/Body.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/PlayRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

namespace Zest {
// Colours in failure messages; internal, so that no other test's printer is overridden.
static void PrintTo(const Color& color, std::ostream* const out)
{
    *out << "(" << color.mRed << ", " << color.mGreen << ", " << color.mBlue << ", " << color.mAlpha << ")";
}
} // namespace Zest

namespace {

using Tests::Blit;
using Tests::RecordingScreen;

// Distance in pixels between neighbouring cells. Expected positions below are a column or row
// number times this value.
constexpr int32_t kPitch = GameBoard::kCellPitch;
// Minus a quarter turn in radians: the angle expected on frame shapes that are drawn turned.
const double kQuarterTurnBack = -std::numbers::pi / 2.0;

// A board of the Amazon's first stage in food-chain mode, idle, drawn on a recording screen
// as the widget manager draws it: translated to the board's corner.
class BoardDrawingTest : public Tests::PlayFixture {
protected:
    // By default the session uses habitat 0 in food-chain mode. The mode is set on both the stage
    // and the session inside the setup callback. RunUntilIdle must return a non-negative count, or
    // the test stops here.
    void StartIdle(const int32_t habitatIndex = 0, const int32_t mode = MODE_FOOD_CHAIN)
    {
        ASSERT_NO_FATAL_FAILURE(StartPlay(habitatIndex, [mode](GameSession& session) {
            session.mStage.mMode = mode;
            session.mMode = mode;
        }));
        ASSERT_GE(RunUntilIdle(), 0);
    }

    // Each call replaces mScreen, which destroys the screen a previous call returned. Tests
    // therefore copy the blits they need with Of before they draw again.
    const RecordingScreen& DrawNormal()
    {
        mScreen = std::make_unique<RecordingScreen>(800, 600, GameBoard::kX, GameBoard::kY);
        Zest::Graphics g(mScreen.get());
        // Drawing is translated to the board's corner, so the expected blit positions below are
        // written relative to that corner.
        g.Translate(Board().mX, Board().mY);
        Board().Draw(&g);
        return *mScreen;
    }

    // Like DrawNormal, but runs the overlay pass. That pass holds the target frame, the selection
    // line, the search mask and the stage title checked below.
    const RecordingScreen& DrawOverlay()
    {
        mScreen = std::make_unique<RecordingScreen>(800, 600, GameBoard::kX, GameBoard::kY);
        Zest::Graphics g(mScreen.get());
        g.Translate(Board().mX, Board().mY);
        Board().DrawOverlay(&g);
        return *mScreen;
    }

    // Owns the screen of the latest draw. The references returned by DrawNormal and DrawOverlay
    // point into it.
    std::unique_ptr<RecordingScreen> mScreen;
};

// ---------------------------------------------------------------------------------------
// The normal pass

TEST_F(BoardDrawingTest, PlatesAndRescuedMarksLieUnderTheirCells)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle());
    // Every cell is reset first, so only the plates and marks set below can be drawn.
    Board().mPlates.assign(GameBoard::kCells, -1);
    Board().mRescuedCells.assign(GameBoard::kCells, false);
    // Cells 0 to 4 hold a cleared plate, none, copper, silver and gold.
    const int32_t kinds[] = {-2, -1, 0, 1, 2};
    // Written to cells 7 to 11. Only the copper, silver and gold plates at cells 9, 10 and 11 are
    // expected, because the values −2 and −1 draw none of the four pictures checked.
    for (int32_t cell = 0; cell < 5; ++cell)
        Board().mPlates[7 + cell] = kinds[cell];
    // Cell 20 is column 2, row 3. Its rescued mark is expected only while the survivor option is
    // on.
    Board().mRescuedCells[20] = true;

    const struct {
        const char* what;
        bool survivor;
        std::vector<std::pair<Zest::Image*, int32_t>> drawn;
    } cases[] = {
        {"plates only",
         false,
         {{IMAGE_GAME_PLATE_COPPPER, 9}, {IMAGE_GAME_PLATE_SILVER, 10}, {IMAGE_GAME_PLATE_GOLDEN, 11}}},
        {"plates and the rescued mark",
         true,
         {{IMAGE_GAME_PLATE_COPPPER, 9},
          {IMAGE_GAME_PLATE_SILVER, 10},
          {IMAGE_GAME_PLATE_GOLDEN, 11},
          {IMAGE_GAME_ANIMAL_RESCUED, 20}}},
    };
    // The cases differ only in the survivor flag; the plates stay the same between draws.
    for (const auto& [what, survivor, drawn] : cases) {
        Session().mSurvivorOn = survivor;
        const RecordingScreen& screen = DrawNormal();
        // For each picture, the expected blits are its listed cells in list order, which is also
        // the order in which they must be recorded.
        for (Zest::Image* const picture : {IMAGE_GAME_PLATE_COPPPER, IMAGE_GAME_PLATE_SILVER, IMAGE_GAME_PLATE_GOLDEN,
                                           IMAGE_GAME_ANIMAL_RESCUED}) {
            std::vector<std::pair<float, float>> expected;
            for (const auto& [image, cell] : drawn) {
                if (image == picture) {
                    // Worked example: cell 9 is column 3, row 1, so the copper plate is expected
                    // at x = 3 × pitch − 7 and y = 1 × pitch.
                    expected.emplace_back(static_cast<float>(cell % 6 * kPitch - 7),
                                          static_cast<float>(cell / 6 * kPitch));
                }
            }
            std::vector<std::pair<float, float>> actual;
            for (const Blit& blit : screen.Of(picture)) {
                actual.emplace_back(blit.mX, blit.mY);
                // Plates and marks are drawn untinted, in white.
                EXPECT_EQ(blit.mColor, Zest::Color::White) << what;
            }
            EXPECT_EQ(actual, expected) << what;
        }
    }
}

TEST_F(BoardDrawingTest, ABoardWithoutPlatesDrawsOnlyItsTiles)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle());
    Board().mPlates.assign(GameBoard::kCells, -1);
    // With every plate at −1, the normal pass must record exactly what the tiles record when drawn
    // by themselves.
    const RecordingScreen& board = DrawNormal();
    // The tiles drawn by themselves, each at its place.
    RecordingScreen tiles(800, 600, GameBoard::kX, GameBoard::kY);
    Zest::Graphics g(&tiles);
    // Each tile is translated to its own position and back, so the next tile starts again from the
    // origin.
    for (BoardTile* const tile : Board().mCells) {
        g.Translate(tile->mX, tile->mY);
        tile->Draw(&g);
        g.Translate(-tile->mX, -tile->mY);
    }
    ASSERT_FALSE(tiles.mBlits.empty());
    // The same count, and below the same source and position at each index, so the board must draw
    // only its cells, in mCells order.
    ASSERT_EQ(board.mBlits.size(), tiles.mBlits.size());
    for (size_t i = 0; i < tiles.mBlits.size(); ++i) {
        EXPECT_EQ(board.mBlits[i].mSource, tiles.mBlits[i].mSource) << i;
        EXPECT_FLOAT_EQ(board.mBlits[i].mX, tiles.mBlits[i].mX) << i;
        EXPECT_FLOAT_EQ(board.mBlits[i].mY, tiles.mBlits[i].mY) << i;
    }
}

// ---------------------------------------------------------------------------------------
// The target frame

TEST_F(BoardDrawingTest, EachFrameShapeLiesAtItsAnchor)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle());
    // Anchor cell 8: column 2, row 1.
    const float ax = 2 * kPitch;
    const float ay = 1 * kPitch;
    // Unturned shapes lie at the anchor cell's position shifted by −16, −11. Turned shapes 1 and 3
    // use other offsets and are rotated. An anchor of kNoFrame is drawn like cell 0. Shapes 6 to 8
    // ignore the anchor and draw one single frame at each cell of mFrameCells.
    const struct {
        int32_t shape;
        int32_t anchor;
        Zest::Image* picture;
        std::vector<std::pair<float, float>> corners;
        bool turned;
    } cases[] = {
        {0, 8, IMAGE_GAME_FRAMEX2, {{ax - 16, ay - 11}}, false},
        {0, GameBoard::kNoFrame, IMAGE_GAME_FRAMEX2, {{-16, -11}}, false},
        {1, 8, IMAGE_GAME_FRAMEX2, {{ax - 59, ay + 35}}, true},
        {2, 8, IMAGE_GAME_FRAMEX3, {{ax - 16, ay - 11}}, false},
        {3, 8, IMAGE_GAME_FRAMEX3, {{ax - 103, ay + 78}}, true},
        {4, 8, IMAGE_GAME_FRAME_SQUARE, {{ax - 16, ay - 11}}, false},
        {5, 8, IMAGE_GAME_FRAMEX2L, {{ax - 16, ay - 11}}, false},
        {6, 8, IMAGE_GAME_FRAMEX1, {{kPitch - 16, -11}, {ax - 16, ay - 11}, {3 * kPitch - 16, 2 * kPitch - 11}}, false},
        {7, 8, IMAGE_GAME_FRAMEX1, {{kPitch - 16, -11}, {ax - 16, ay - 11}, {3 * kPitch - 16, 2 * kPitch - 11}}, false},
        {8, 8, IMAGE_GAME_FRAMEX1, {{kPitch - 16, -11}, {ax - 16, ay - 11}, {3 * kPitch - 16, 2 * kPitch - 11}}, false},
    };
    // Used by shapes 6 to 8: cells 1, 8 and 15 lie at columns 1, 2 and 3 on rows 0, 1 and 2.
    Board().mFrameCells = {1, 8, 15};
    // Every frame picture, so that the test can check each shape draws no frame besides its own.
    const std::vector<Zest::Image*> frames = {IMAGE_GAME_FRAMEX1, IMAGE_GAME_FRAMEX2, IMAGE_GAME_FRAMEX2L,
                                              IMAGE_GAME_FRAMEX3, IMAGE_GAME_FRAME_SQUARE};
    for (const auto& [shape, anchor, picture, corners, turned] : cases) {
        Board().mFrameShape = shape;
        Board().mFrameAnchor = anchor;
        const RecordingScreen& screen = DrawOverlay();
        const std::vector<Blit> drawn = screen.Of(picture);
        ASSERT_EQ(drawn.size(), corners.size()) << "shape " << shape;
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_FLOAT_EQ(drawn[i].mX, corners[i].first) << "shape " << shape;
            EXPECT_FLOAT_EQ(drawn[i].mY, corners[i].second) << "shape " << shape;
            EXPECT_EQ(drawn[i].mColor, Zest::Color::White) << "shape " << shape;
            if (turned) {
                // About its own centre, the halves truncated.
                EXPECT_NEAR(drawn[i].mAngle, kQuarterTurnBack, 1e-3) << "shape " << shape;
                EXPECT_FLOAT_EQ(drawn[i].mCentreX, static_cast<float>(picture->GetWidth() / 2)) << "shape " << shape;
                EXPECT_FLOAT_EQ(drawn[i].mCentreY, static_cast<float>(picture->GetHeight() / 2)) << "shape " << shape;
            } else {
                EXPECT_EQ(drawn[i].mAngle, 0.0) << "shape " << shape;
            }
        }
        // Summed over all frame pictures, so a stray second frame of any kind fails the case.
        size_t framesDrawn = 0;
        for (Zest::Image* const frame : frames)
            framesDrawn += screen.Of(frame).size();
        EXPECT_EQ(framesDrawn, corners.size()) << "shape " << shape << " draws another frame too";
    }
}

TEST_F(BoardDrawingTest, TheFrameHidesDuringDealInTwirlSurvivorSearchAndStageEvents)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle());
    // Shape 0 anchored at cell 0 draws IMAGE_GAME_FRAMEX2, the only picture counted below.
    Board().mFrameShape = 0;
    Board().mFrameAnchor = 0;
    const struct {
        const char* what;
        int32_t phase;
        int32_t mode;
        bool survivor;
        int32_t state;
        bool shown;
    } cases[] = {
        {"idle play", PHASE_IDLE, MODE_FOOD_CHAIN, false, STATE_PLAY, true},
        {"settling after a chain", PHASE_SETTLE, MODE_MATCH_SAME, false, STATE_PLAY, true},
        {"deal-in", PHASE_DEAL_IN, MODE_FOOD_CHAIN, false, STATE_PLAY, false},
        {"twirl", PHASE_TWIRL, MODE_FOOD_CHAIN, false, STATE_PLAY, false},
        {"match search", PHASE_IDLE, MODE_MATCH_SEARCH, false, STATE_PLAY, false},
        {"survivor game", PHASE_IDLE, MODE_FOOD_CHAIN, true, STATE_PLAY, false},
        {"survivor intro", PHASE_IDLE, MODE_FOOD_CHAIN, false, STATE_SURVIVOR_INTRO, false},
        {"stage cleared", PHASE_IDLE, MODE_FOOD_CHAIN, false, STATE_STAGE_CLEARED, false},
        {"stage start", PHASE_IDLE, MODE_FOOD_CHAIN, false, STATE_STAGE_START, false},
        {"stage settling", PHASE_IDLE, MODE_FOOD_CHAIN, false, STATE_STAGE_SETTLING, false},
        {"goal complete", PHASE_IDLE, MODE_FOOD_CHAIN, false, STATE_GOAL_COMPLETE, false},
        {"event running", PHASE_IDLE, MODE_FOOD_CHAIN, false, STATE_EVENT_RUNNING, true},
    };
    // Each case overwrites all four fields, so no case inherits the previous one's state. Settling
    // in match-same mode and the event-running state still show the frame.
    for (const auto& [what, phase, mode, survivor, state, shown] : cases) {
        Board().mPhase = phase;
        Session().mMode = mode;
        Session().mSurvivorOn = survivor;
        Session().mState = state;
        EXPECT_EQ(DrawOverlay().Of(IMAGE_GAME_FRAMEX2).size(), shown ? 1u : 0u) << what;
    }
}

// ---------------------------------------------------------------------------------------
// The selection line

TEST_F(BoardDrawingTest, TheLineDrawsAnEvenNumberOfPointsWithAGlintAroundTheStep)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle());
    Board().mSelectionPath.clear();
    // Thirteen points, 8 pixels apart along y = 40. The third field of each point is the angle its
    // element is drawn at.
    for (int32_t j = 0; j < 13; ++j)
        Board().mSelectionPath.push_back({10.0f + 8.0f * j, 40.0f, 0.25f});
    // The glint centres on step 5, which is why the blue table below holds 0 at index 5.
    Board().mPathStep = 5;

    const RecordingScreen& screen = DrawOverlay();
    const std::vector<Blit> elements = screen.Of(IMAGE_GAME_LINE_ELEMENT);
    // 13 points draw 12; 12 points make the glint 3 wide, so it covers the step and the two
    // points on each side, its blue rising by 12 x 0.25 per point away from the step.
    ASSERT_EQ(elements.size(), 12u);
    // −1 marks an untinted, white element. Any other value expects red and green at 255 with that
    // blue: index 4, one point from the step, expects 3, and index 3, two points away, expects 6.
    const int32_t blue[] = {-1, -1, -1, 6, 3, 0, 3, 6, -1, -1, -1, -1};
    for (size_t j = 0; j < elements.size(); ++j) {
        EXPECT_FLOAT_EQ(elements[j].mX, 10.0f + 8.0f * j) << j;
        EXPECT_FLOAT_EQ(elements[j].mY, 40.0f) << j;
        EXPECT_NEAR(elements[j].mAngle, 0.25, 1e-6) << j;
        const Zest::Color expected = blue[j] < 0 ? Zest::Color::White : Zest::Color(255, 255, blue[j], 255);
        EXPECT_EQ(elements[j].mColor, expected) << j;
    }
    // The streak rides on the step's point, centred, 3 pixels lower.
    const std::vector<Blit> streaks = screen.Of(IMAGE_GAME_EFFECTSTREAK);
    ASSERT_EQ(streaks.size(), 1u);
    // Within a pixel of the step's point: x = 10 + 8 × 5 = 50.
    EXPECT_NEAR(streaks[0].mX, 10.0f + 8.0f * 5, 1.0f);
    EXPECT_NEAR(streaks[0].mY, 43.0f, 1.0f);
}

TEST_F(BoardDrawingTest, AChainOfTwoTilesDrawsItsLineFromCentreToCentre)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle());
    // Column 1, row 2 and column 2, row 3 are diagonal neighbours, so the line runs at 45 degrees.
    BoardTile* const first = Board().GetTile(1, 2);
    BoardTile* const second = Board().GetTile(2, 3);
    Board().mChain = {first, second};
    // Builds mSelectionPath from the chain before the overlay is drawn.
    Board().BuildSelectionPath();

    const std::vector<Blit> elements = DrawOverlay().Of(IMAGE_GAME_LINE_ELEMENT);
    ASSERT_GE(elements.size(), 2u);
    // Tile centres relative to the board's corner: half the tile size in from each tile's
    // position.
    const float startX = first->mX - Board().mX + BoardTile::kSize / 2;
    const float startY = first->mY - Board().mY + BoardTile::kSize / 2;
    const float endX = second->mX - Board().mX + BoardTile::kSize / 2;
    const float endY = second->mY - Board().mY + BoardTile::kSize / 2;
    // Every element on the diagonal between the two centres, in order, 8 pixels apart.
    for (size_t j = 0; j < elements.size(); ++j) {
        // Along a 45-degree line, 8 pixels of travel move x and y each by 8 / √2, about 5.66.
        const float along = 8.0f * static_cast<float>(j) / std::sqrt(2.0f);
        EXPECT_NEAR(elements[j].mX, startX + along, 0.01f) << j;
        EXPECT_NEAR(elements[j].mY, startY + along, 0.01f) << j;
        EXPECT_LE(elements[j].mX, endX) << j;
        EXPECT_LE(elements[j].mY, endY) << j;
    }
    // The chain and the path are both cleared, after which the overlay must draw no line element.
    Board().ClearSelection();
    Board().mSelectionPath.clear();
    EXPECT_TRUE(DrawOverlay().Of(IMAGE_GAME_LINE_ELEMENT).empty());
}

// ---------------------------------------------------------------------------------------
// The match-search view

TEST_F(BoardDrawingTest, TheSearchMaskOpensAWindowAroundTheMouseOnlyWhileItIsOverTheBoard)
{
    // The Arctic's board has the mask.
    ASSERT_NO_FATAL_FAILURE(StartIdle(3, MODE_MATCH_SEARCH));
    ASSERT_EQ(Session().mHabitat->GetName(), "Arctic");
    Zest::Image* const mask = Board().mMaskImage;
    ASSERT_NE(mask, nullptr);
    // The mouse lies 240 pixels right of and 200 pixels below the board's corner, in screen
    // coordinates, the same coordinates the covers check uses.
    const int32_t mouseX = Board().mX + 240;
    const int32_t mouseY = Board().mY + 200;
    Board().mMouseX = mouseX;
    Board().mMouseY = mouseY;

    // The screen pixels the mask's pieces covered.
    const auto covers = [](const std::vector<Blit>& pieces, const int32_t x, const int32_t y) {
        // True if any recorded piece's covered rectangle holds the point. The right and bottom
        // edges are excluded.
        return std::any_of(pieces.begin(), pieces.end(), [x, y](const Blit& piece) {
            const Zest::Rect& r = piece.mCovered;
            return x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
        });
    };

    // Off the board, the mask is drawn whole: one blit at −16, −16 that also covers the mouse
    // point.
    Board().mIsOver = false;
    const std::vector<Blit> whole = DrawOverlay().Of(mask);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_FLOAT_EQ(whole[0].mX, -16.0f);
    EXPECT_FLOAT_EQ(whole[0].mY, -16.0f);
    EXPECT_TRUE(covers(whole, mouseX, mouseY));
    EXPECT_TRUE(DrawOverlay().Of(IMAGE_GAME_FRAMEX1).empty()) << "no search cursor off the board";

    // Over the board, the mask is drawn as four pieces around the window instead of one.
    Board().mIsOver = true;
    const RecordingScreen& screen = DrawOverlay();
    const std::vector<Blit> pieces = screen.Of(mask);
    EXPECT_EQ(pieces.size(), 4u);
    // The window: 100 x 100 centred on the mouse; the mask stays on all around it.
    for (const int32_t d : {-49, 0, 49}) {
        // An offset of ±49 still lies inside a 100-pixel window centred on the mouse.
        EXPECT_FALSE(covers(pieces, mouseX + d, mouseY)) << d;
        EXPECT_FALSE(covers(pieces, mouseX, mouseY + d)) << d;
    }
    // Offsets of 51 pixels on each side, and the diagonals at 60, 60, lie outside the window and
    // must be covered.
    for (const auto& [dx, dy] : {std::pair{-51, 0}, {51, 0}, {0, -51}, {0, 51}, {-60, -60}, {60, 60}})
        EXPECT_TRUE(covers(pieces, mouseX + dx, mouseY + dy)) << dx << ", " << dy;
    // The pieces fade in with the board: their alpha is the board's mFadeIn.
    for (const Blit& piece : pieces)
        EXPECT_EQ(piece.mColor, Zest::Color(255, 255, 255, Board().mFadeIn));
}

// ---------------------------------------------------------------------------------------
// The title rig and the stage title

TEST_F(BoardDrawingTest, TheTitleBallComesToRestOnTheFloorAndFallsAgainWhenReset)
{
    // StartPlay without waiting for idle, so the ball is still at its starting height of 150.
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    const xPhysicsPrimitiveEntity* const ball = Board().mTitleBall;
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->GetBody(), nullptr);
    EXPECT_FLOAT_EQ(ball->absPlacement().y, 150.0f);

    int32_t update = 0;
    // Steps one frame at a time until the ball's physics body goes inactive, for at most 600
    // updates.
    for (; update < 600; ++update) {
        if (!ball->GetBody()->isActive())
            break;
        RunFrames(1);
    }
    ASSERT_LT(update, 600) << "the ball never came to rest";
    // At rest the ball lies on the floor at 560, centred at x = 0, with no vertical speed left.
    EXPECT_NEAR(ball->absPlacement().y, 560.0f, 1.0f);
    EXPECT_NEAR(ball->absPlacement().x, 0.0f, 1.0f);
    EXPECT_EQ(ball->GetBody()->linearVelocity().y, 0.0f);
    RunFrames(10);
    EXPECT_NEAR(ball->absPlacement().y, 560.0f, 1.0f) << "the resting ball moved";

    // Resetting the walls puts the ball back at 150 at once. After 20 frames it must be lower, but
    // not yet on the floor.
    Board().ResetWallPosition();
    EXPECT_FLOAT_EQ(ball->absPlacement().y, 150.0f);
    RunFrames(20);
    EXPECT_GT(ball->absPlacement().y, 150.0f) << "the ball no longer falls";
    EXPECT_LT(ball->absPlacement().y, 560.0f);
}

TEST_F(BoardDrawingTest, TheRigIsInvisibleAndLeavesWithTheBoard)
{
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    GameBoard& board = Board();
    // The four walls and the ball are widgets under the manager, yet each draws nothing in its
    // overlay pass.
    const std::vector<xPhysicsPrimitiveEntity*> rig = {board.mWallTop, board.mWallFloor, board.mWallLeft,
                                                       board.mWallRight, board.mTitleBall};
    for (xPhysicsPrimitiveEntity* const entity : rig) {
        ASSERT_NE(entity, nullptr);
        EXPECT_TRUE(mApp->mWidgetManager->HasWidget(entity));
        RecordingScreen screen(800, 600, GameBoard::kX, GameBoard::kY);
        Zest::Graphics g(&screen);
        entity->DrawOverlay(&g);
        EXPECT_EQ(screen.mLines, 0);
        EXPECT_TRUE(screen.mBlits.empty());
    }
    // Removing the session and then flushing deferred deletions must take every rig entity out of
    // the manager.
    mApp->RemoveGameSession();
    mApp->DeleteDeferredWidgets();
    for (const xPhysicsPrimitiveEntity* const entity : rig)
        EXPECT_FALSE(mApp->mWidgetManager->HasWidget(entity));
}

TEST_F(BoardDrawingTest, TheStageTitleShowsOnlyDuringTheFirstStagesDealIn)
{
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    // The ball held at 400: the label's bottom edge 300 above the ball's bottom, the stage's
    // picture as far below the resting ball's bottom.
    Board().mTitleBall->setAbsPlacement({0.0f, 400.0f, 0.0f});
    // With the ball held at 400, its bottom edge is 440.
    const float ballBottom = 440.0f;
    // Only the deal-in of stage index 0 shows the label and the stage picture.
    const struct {
        const char* what;
        int32_t phase;
        int32_t stageIndex;
        bool shown;
    } cases[] = {
        {"deal-in of the first stage", PHASE_DEAL_IN, 0, true},
        {"idle first stage", PHASE_IDLE, 0, false},
        {"deal-in of the second stage", PHASE_DEAL_IN, 1, false},
    };
    Zest::Image* const label = IMAGE_GAME_LABEL_STAGE;
    Zest::Image* const stage = IMAGE_GAME_STAGE_AM;
    for (const auto& [what, phase, stageIndex, shown] : cases) {
        Board().mPhase = phase;
        Session().mStage.mIndex = stageIndex;
        const RecordingScreen& screen = DrawOverlay();
        const std::vector<Blit> labels = screen.Of(label);
        const std::vector<Blit> stages = screen.Of(stage);
        ASSERT_EQ(labels.size(), shown ? 1u : 0u) << what;
        ASSERT_EQ(stages.size(), shown ? 1u : 0u) << what;
        if (!shown)
            continue;
        // Both pictures are centred across the board's width, using integer division.
        EXPECT_FLOAT_EQ(labels[0].mX, static_cast<float>((GameBoard::kWidth - label->GetWidth()) / 2));
        // Worked example: the label's bottom lies at 440 − 300 = 140, so its top is 140 minus its
        // height.
        EXPECT_FLOAT_EQ(labels[0].mY, ballBottom - 300.0f - static_cast<float>(label->GetHeight()));
        EXPECT_FLOAT_EQ(stages[0].mX, static_cast<float>((GameBoard::kWidth - stage->GetWidth()) / 2));
        // Worked example: the stage picture's top lies at 560 − 440 + 300 = 420.
        EXPECT_FLOAT_EQ(stages[0].mY, 560.0f - ballBottom + 300.0f);
        EXPECT_EQ(labels[0].mColor, Zest::Color::White);
    }
}

} // namespace
