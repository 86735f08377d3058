/*
 * Checks what the session's head-up display draws by drawing the settled first stage onto a
 * recording screen and reading back the pictures, clips and texts it received. ClipRecordingScreen
 * keeps every blit through RecordingScreen and also keeps the clip of each float-position draw.
 * TextRecordingFont takes the place of the labels font so that drawn numbers can be read as
 * strings, and FontSwap installs it for one test's scope only. Each test calls StartSettled, then
 * changes session, profile or option state and draws either the normal layer or the overlay, and
 * each draw replaces the fixture's screen.
 */
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/model/Creature.h"
#include "game/model/GameOptions.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/PlayRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tests::Blit;
using Tests::RecordingScreen;

// A recording screen that also keeps the clip of each float-position draw.
class ClipRecordingScreen : public RecordingScreen {
public:
    ClipRecordingScreen() : RecordingScreen(800, 600) {}

    void BltAtFloat(Zest::Image* const src, const float x, const float y, const Zest::Rect& srcRect,
                    const Zest::Rect& clip, const Zest::Color& color, const int drawMode) override
    {
        // The base class still records the blit, so Of and Find keep working on this screen, and
        // the clip is stored alongside it.
        RecordingScreen::BltAtFloat(src, x, y, srcRect, clip, color, drawMode);
        mClips.emplace_back(src, clip);
    }

    // The clip of every float-position draw of the picture, in order.
    std::vector<Zest::Rect> ClipsOf(const Zest::Image* const source) const
    {
        std::vector<Zest::Rect> found;
        // Pictures are matched by pointer, so a picture drawn twice yields two clips in draw
        // order.
        for (const auto& [image, clip] : mClips) {
            if (image == source)
                found.push_back(clip);
        }
        return found;
    }

    // Pairs of source picture and clip, one per BltAtFloat call, in call order; the list is never
    // cleared, because each draw in the fixture builds a new screen.
    std::vector<std::pair<const Zest::Image*, Zest::Rect>> mClips;
};

// Records each text drawn with it, at its baseline.
class TextRecordingFont : public Zest::Font {
public:
    // One DrawString call: its text and the baseline position it was given.
    struct Run {
        std::string mText;
        int mX;
        int mY;
    };

    // The graphics, colour and clip are ignored, because the tests check only text and position.
    void DrawString(Zest::Graphics*, const int x, const int y, const std::string& text, const Zest::Color&,
                    const Zest::Rect&) override
    {
        mRuns.push_back({text, x, y});
    }
    // The copy gets the runs recorded so far and records later runs into its own list, not this
    // one's.
    Zest::Font* Duplicate() const override { return new TextRecordingFont(*this); }

    std::vector<Run> mRuns;
};

// Puts the font in a font variable of the resources for the scope.
class FontSwap {
public:
    // The slot is held by reference, so the resource variable itself is changed, and its previous
    // font is kept for the destructor.
    FontSwap(Zest::Font*& slot, Zest::Font* const font) : mSlot(slot), mKept(slot) { mSlot = font; }
    // Restores the kept font on scope exit, so a test that returns early on a failed ASSERT still
    // leaves the resources as it found them.
    ~FontSwap() { mSlot = mKept; }
    FontSwap(const FontSwap&) = delete;
    FontSwap& operator=(const FontSwap&) = delete;

private:
    Zest::Font*& mSlot;
    Zest::Font* const mKept;
};

// The Amazon's first stage in play, settled, its head-up display drawn on a recording
// screen as the widget manager draws the session at the screen's origin.
class SessionHudDrawingTest : public Tests::PlayFixture {
protected:
    void StartSettled()
    {
        ASSERT_NO_FATAL_FAILURE(StartPlay());
        // A negative result means the board never came to rest.
        ASSERT_GE(RunUntilIdle(), 0);
        // Every test starts from a shown display, so an empty drawing later can only come from
        // what that test changed.
        ASSERT_TRUE(Session().mHudVisible);
    }

    // The returned reference stays valid only until the next DrawNormal or DrawOverlay replaces
    // mScreen.
    const ClipRecordingScreen& DrawNormal()
    {
        mScreen = std::make_unique<ClipRecordingScreen>();
        Zest::Graphics g(mScreen.get());
        Session().Draw(&g);
        return *mScreen;
    }

    const ClipRecordingScreen& DrawOverlay()
    {
        mScreen = std::make_unique<ClipRecordingScreen>();
        Zest::Graphics g(mScreen.get());
        Session().DrawOverlay(&g);
        return *mScreen;
    }

    // The habitat's first creature of an animal or a plant, or of an item.
    Creature* FirstCreature(const bool item)
    {
        // Creatures are searched in habitat order; the function returns null when none of that
        // kind exists, and callers assert on that.
        for (const auto& creature : Session().mHabitat->mCreatures) {
            if (creature->IsItem() == item)
                return creature.get();
        }
        return nullptr;
    }

    // Owns the latest screen; each draw drops the previous one.
    std::unique_ptr<ClipRecordingScreen> mScreen;
};

// Only the last nine digits of a non-negative score show: -5 draws all zeros, and 1,000,000,123
// loses its leading 1 and shows 000000123.
TEST_F(SessionHudDrawingTest, TheScoreShowsItsLastNineDigitsAndNoSign)
{
    ASSERT_NO_FATAL_FAILURE(StartSettled());
    const struct {
        int32_t score;
        const char* digits;
    } cases[] = {
        {0, "000000000"},
        {-5, "000000000"},
        {1'000'000'123, "000000123"},
        {987'654'321, "987654321"},
    };
    for (const auto& [score, digits] : cases) {
        Session().mScore = score;
        const RecordingScreen& screen = DrawOverlay();
        // Digit pictures by their left edge: each slot is one digit's width from the last.
        std::vector<std::pair<float, int>> drawn;
        for (int digit = 0; digit <= 9; ++digit) {
            // Digit pictures have consecutive ids counting from the zero's, so each blit of each
            // picture is one drawn digit, and every one sits on the row y = 63.
            auto* const picture = static_cast<Zest::Image*>(GetResourceById(IMAGE_GAME_NUM_0_ID + digit));
            for (const Blit& blit : screen.Of(picture)) {
                EXPECT_FLOAT_EQ(blit.mY, 63.0f) << score;
                drawn.emplace_back(blit.mX, digit);
            }
        }
        // Sorting by x puts the digits in reading order.
        std::sort(drawn.begin(), drawn.end());
        std::vector<std::pair<float, int>> expected;
        for (int slot = 0; slot < 9; ++slot) {
            const int digit = digits[slot] - '0';
            auto* const picture = static_cast<Zest::Image*>(GetResourceById(IMAGE_GAME_NUM_0_ID + digit));
            // Slots start at x = 120 and step by a digit's width: with 20-pixel digits, slot 2
            // lands at 160.
            expected.emplace_back(static_cast<float>(120 + slot * picture->GetWidth()), digit);
        }
        EXPECT_EQ(drawn, expected) << score;
    }
}

// The torch count shown is the number of pieces divided by 3, with no icon below 3: 3 pieces show
// 1, and 7 pieces show 2.
TEST_F(SessionHudDrawingTest, AnItemShowsItsIconAndUsesOnlyFromThreePieces)
{
    ASSERT_NO_FATAL_FAILURE(StartSettled());
    TextRecordingFont font;
    const FontSwap swap(FONT_IN_GAME_LABELS, &font);
    PlayerProfile& profile = *mApp->GetCurrentProfile();
    // Water and shuffles set to zero, so only the torch can draw an icon or a number.
    profile.mWater = 0;
    profile.mShuffles = 0;
    const int torchWidth = IMAGE_GAME_TORCH->GetWidth();
    const struct {
        int32_t pieces;
        size_t icons;
        std::vector<std::string> texts;
    } cases[] = {
        {2, 0, {}},
        {3, 1, {"1", "1"}},
        {7, 1, {"2", "2"}},
    };
    for (const auto& [pieces, icons, texts] : cases) {
        profile.mTorches = pieces;
        // Runs from the previous case would otherwise shift the indices checked below.
        font.mRuns.clear();
        const RecordingScreen& screen = DrawNormal();
        const std::vector<Blit> torch = screen.Of(IMAGE_GAME_TORCH);
        ASSERT_EQ(torch.size(), icons) << pieces;
        std::vector<std::string> drawnTexts;
        for (const TextRecordingFont::Run& run : font.mRuns)
            drawnTexts.push_back(run.mText);
        // Each number is drawn twice, the shadow first and then the number itself.
        EXPECT_EQ(drawnTexts, texts) << pieces;
        if (icons == 0)
            continue;
        EXPECT_FLOAT_EQ(torch[0].mX, 90.0f);
        EXPECT_FLOAT_EQ(torch[0].mY, 347.0f);
        // The shadow one pixel right of and below the number.
        EXPECT_EQ(font.mRuns[0].mX, torchWidth + 86);
        EXPECT_EQ(font.mRuns[0].mY, 373);
        // The number itself, one pixel left of and above its shadow.
        EXPECT_EQ(font.mRuns[1].mX, torchWidth + 85);
        EXPECT_EQ(font.mRuns[1].mY, 372);
    }
    // With no water in stock, the bucket icon is not drawn.
    EXPECT_TRUE(DrawNormal().Of(IMAGE_GAME_BUCKET).empty());
}

TEST_F(SessionHudDrawingTest, GoalRowsShowTheirShareAndSkipUncountedAndItemGoals)
{
    ASSERT_NO_FATAL_FAILURE(StartSettled());
    Creature* const animal = FirstCreature(false);
    Creature* const item = FirstCreature(true);
    ASSERT_NE(animal, nullptr);
    ASSERT_NE(item, nullptr);
    Stage& stage = Session().mStage;
    // Rows: half done, a target of 0 (full), done (the check mark); the uncounted and the
    // item goals between them take no row.
    stage.mGoals = {{animal, 2}, {animal, StageGoal::NOT_COUNTED}, {item, 1}, {animal, 3}, {animal, 0}};
    // Targets pair with goals by index: 2 against 4 is half done, a target of 0 shows full, and a
    // count of 0 is done.
    stage.mGoalTargets = {4, StageGoal::NOT_COUNTED, 3, 0, 5};

    const ClipRecordingScreen& screen = DrawOverlay();
    Zest::Image* const base = IMAGE_GAME_GOAL_PROGRESS_BAR_BASE;
    const std::vector<Blit> bases = screen.Of(base);
    // Only two bars, because the done row draws a check mark instead of a bar.
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_FLOAT_EQ(bases[0].mX, 80.0f);
    EXPECT_FLOAT_EQ(bases[0].mY, 105.0f);
    // Successive rows are 62 pixels apart: 105 and then 167.
    EXPECT_FLOAT_EQ(bases[1].mY, 167.0f);
    const std::vector<Zest::Rect> fills = screen.ClipsOf(IMAGE_GAME_GOAL_PROGRESS_BAR_FULL);
    ASSERT_EQ(fills.size(), 2u);
    // The fill is clipped to the row's share: 2 against 4 clips it to half the base's width at the
    // bar's 30-pixel height.
    EXPECT_EQ(fills[0], Zest::Rect(80, 105, base->GetWidth() / 2, 30));
    EXPECT_EQ(fills[1], Zest::Rect(80, 167, base->GetWidth(), 30));
    const std::vector<Blit> checks = screen.Of(IMAGE_GAME_GOAL_CHECK);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_FLOAT_EQ(checks[0].mX, 115.0f);
    EXPECT_FLOAT_EQ(checks[0].mY, 220.0f);
    // One shrunken picture per row, centred on its row.
    const std::vector<Blit> icons = screen.Of(animal->mTileImage);
    ASSERT_EQ(icons.size(), 3u);
    // Icons are drawn at 0.65 scale, so half of the drawn height is added to the top to reach the
    // centre; row centres are 120, 182 and 244, within a pixel for rounding.
    const float halfHeight = 0.65f * static_cast<float>(animal->mTileImage->GetHeight()) / 2.0f;
    for (size_t row = 0; row < icons.size(); ++row)
        EXPECT_NEAR(icons[row].mY + halfHeight, 120.0f + 62.0f * static_cast<float>(row), 1.0f) << row;
    // The item goal draws no icon at all.
    EXPECT_TRUE(screen.Of(item->mTileImage).empty());
}

TEST_F(SessionHudDrawingTest, AHiddenDisplayDrawsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartSettled());
    // Both layers draw something while shown, so the empty results after hiding come from the
    // flag.
    ASSERT_FALSE(DrawNormal().mBlits.empty());
    ASSERT_FALSE(DrawOverlay().mBlits.empty());
    Session().mHudVisible = false;
    EXPECT_TRUE(DrawNormal().mBlits.empty());
    EXPECT_TRUE(DrawOverlay().mBlits.empty());
}

TEST_F(SessionHudDrawingTest, TheOverlayIsEmptyWhileTheFoodWebIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartSettled());
    Session().ShowFoodWebInfo();
    ASSERT_TRUE(Session().IsFoodWebOpen());
    EXPECT_TRUE(DrawOverlay().mBlits.empty());
    // The background still lies under the food web.
    EXPECT_NE(DrawNormal().Find(Session().mHabitat->mBackImage), nullptr);
}

TEST_F(SessionHudDrawingTest, ScanLinesFollowTheOption)
{
    ASSERT_NO_FATAL_FAILURE(StartSettled());
    for (const bool on : {false, true}) {
        // A process-wide option, read by the overlay on every draw.
        GameOptionsHolder::Instance().mScanLines = on;
        const std::vector<Blit> lines = DrawOverlay().Of(IMAGE_GAME_SCAN_LINES);
        ASSERT_EQ(lines.size(), on ? 1u : 0u);
        if (on) {
            EXPECT_FLOAT_EQ(lines[0].mX, 0.0f);
            EXPECT_FLOAT_EQ(lines[0].mY, 0.0f);
            // Drawn from the origin with a grey tint at alpha 64.
            EXPECT_EQ(lines[0].mColor, Zest::Color(200, 200, 200, 64));
        }
    }
}

} // namespace
