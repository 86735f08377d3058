#include "tools/SoakPlayer.h"

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/model/StringTable.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/MenuFade.h"
#include "game/screens/MenuItem.h"
#include "game/screens/OptionsControls.h"
#include "game/screens/StoryScreens.h"
#include "tools/ChainPlanner.h"
#include "tools/FastClock.h"

#include <utility>

namespace {

constexpr const char* kPlayerName = "Soak";
// Fixed updates (10 milliseconds of game time each) a step may wait. Loading the content
// runs in real time under the title, which a sanitized build takes a few seconds over (1 to
// 5 s seen): the title's budget is 200 s of real time, well inside the 600 s the test may take.
constexpr int32_t kTitleBudget = 20000;
constexpr int32_t kScreenBudget = 3000;
// Clearing a stage takes about ten chains of a few hundred updates each; the budget leaves
// room for a run of bad luck with the refills.
constexpr int32_t kStageBudget = 30000;
// The main loop draws at the latest after ten fixed updates times its update multiplier;
// sped up, it draws that seldom. Drawing is most of the cost, but a frame every 0.4 seconds
// of game time still draws nearly every picture of a round in the first round already, so
// that the later rounds add no textures of first-drawn pictures to the heap (one frame a
// second left 2.6 MB of them to the second round).
constexpr double kNormalUpdatesPerFrame = 10.0;
constexpr double kUpdatesPerFrame = 40.0;
constexpr int32_t kSettleUpdates = 10;
// The round plays the first habitat's first stage and continues on the next.
constexpr int32_t kClearedStage = 0;

// The labels' keys in the game's strings.
constexpr const char* kClickHereKey = "BTN_CLICK_HERE";
constexpr const char* kStartAdventureKey = "BTN_START_ADVENTURE";
constexpr const char* kNewAdventureKey = "BTN_STARTNEWGAME";
constexpr const char* kContinueAdventureKey = "BTN_CONTINUEADV";
constexpr const char* kYesKey = "BTN_YES";
constexpr const char* kDoneKey = "BTN_DONE";
constexpr const char* kContinueKey = "BTN_CONTINUE";
constexpr const char* kPauseKey = "BTN_PAUSE";
constexpr const char* kSaveAndExitKey = "BTN_SAVEEXIT";
constexpr const char* kBackKey = "BTN_BACK";
constexpr const char* kQuitKey = "BTN_QUITGAME";

// Every widget of the subtree, parents before their children.
template <typename Visit>
void VisitWidgets(const Zest::WidgetContainer& container, Visit visit)
{
    for (Zest::Widget* const widget : container.mWidgets) {
        visit(widget);
        VisitWidgets(*widget, visit);
    }
}

Zest::Point CentreOf(const Zest::Widget& widget)
{
    const Zest::Point corner = widget.GetAbsPos();
    return {corner.mX + widget.mWidth / 2, corner.mY + widget.mHeight / 2};
}

// The open page when it is of the kind asked for (a tip for any tip kind) and at rest with
// its controls.
const StoryScreens* PageAtRest(const GameApp& app, const bool tip)
{
    const StoryScreens* const page = app.mStoryScreens;
    if (page == nullptr || page->mState != StoryScreens::PAGE_IDLE)
        return nullptr;
    const bool isTip = StoryScreens::IsTipKind(page->mPageKind);
    if (tip != isTip || (!tip && page->mPageKind != StoryScreens::KIND_INTRODUCTION))
        return nullptr;
    return page;
}

} // namespace

SoakPlayer::SoakPlayer(GameApp& app, FastClock& clock, const uint32_t seed, RoundEnd roundEnd)
    : mApp(app), mClock(clock), mSeed(seed), mRoundEnd(std::move(roundEnd))
{
    AddStartSteps();
    AddRoundSteps();
}

void SoakPlayer::Update()
{
    Widget::Update();
    // The loading thread has handed over: from now on the game runs as fast as it can, and
    // the main loop draws a frame once in kUpdatesPerFrame updates.
    if (!mClock.IsFast() && mApp.mLoadingCompleted) {
        mClock.SpeedUp(true);
        mApp.mUpdateMultiplier = kUpdatesPerFrame / kNormalUpdatesPerFrame;
        mApp.SeedRandomGenerators(mSeed);
    }
    if (!mFailure.empty())
        return;
    const int32_t now = mApp.mFixedUpdateCount;
    if (mInput.SendDue(now) || now < mSettleUntil || mSteps.empty())
        return;
    Step& step = mSteps.front();
    if (now - mStepStart > step.budget) {
        Fail("\"" + step.what + "\" did not come within " + std::to_string(step.budget) + " updates");
        return;
    }
    mInput.Begin(now + 1, mApp.mMainWindow);
    if (AnswerInterruption()) {
        mSettleUntil = mInput.End() + kSettleUpdates;
        return;
    }
    if (!mFailure.empty())
        return;
    if (step.finished && step.finished()) {
        mSteps.pop_front();
        mStepStart = now;
        return;
    }
    if (!step.ready())
        return;
    // The step may add steps or fail; it stays at the front until then.
    const bool repeats = static_cast<bool>(step.finished);
    step.act();
    if (!repeats && !mSteps.empty()) {
        mSteps.pop_front();
        mStepStart = now;
    }
    mSettleUntil = mInput.End() + kSettleUpdates;
}

void SoakPlayer::AddStep(Step step) { mSteps.push_back(std::move(step)); }

void SoakPlayer::AddClick(const std::string& what, const char* const labelKey)
{
    AddStep({what, [this, labelKey] { return FindButtonByKey(labelKey) != nullptr; },
             [this, labelKey] { mInput.ClickOn(*FindButtonByKey(labelKey)); }, kScreenBudget, {}});
}

// The title's button once the content is loaded, then a first player's name.
void SoakPlayer::AddStartSteps()
{
    AddStep({"the title's button", [this] { return FindButtonByKey(kClickHereKey) != nullptr; },
             [this] { mInput.ClickOn(*FindButtonByKey(kClickHereKey)); }, kTitleBudget, {}});
    AddStep({"the name entry", [this] { return mApp.mPlayerNameEntry != nullptr; },
             [this] {
                 mInput.Key(SDLK_BACKSPACE);
                 mInput.Type(kPlayerName);
                 mInput.Key(SDLK_RETURN);
             },
             kScreenBudget, {}});
}

void SoakPlayer::AddRoundSteps()
{
    AddClick("the main menu's Start adventure", kStartAdventureKey);
    AddClick("the game selection's New adventure", kNewAdventureKey);
    // Every round after the first leaves a saved game, which a new adventure replaces.
    if (mRoundsPlayed > 0)
        AddClick("the question's Yes", kYesKey);
    AddClick("the world map's Done", kDoneKey);
    AddStep({"the introduction's Continue",
             [this] { return PageAtRest(mApp, false) != nullptr && FindButtonByKey(kContinueKey) != nullptr; },
             [this] { mInput.ClickOn(*FindButtonByKey(kContinueKey)); }, kScreenBudget, {}});
    // The items have pictures and no labels: the page names them.
    for (const auto& [what, item] : {std::pair{"the test tubes", &StoryScreens::mTubesButton},
                                     std::pair{"the diary", &StoryScreens::mDiaryButton},
                                     std::pair{"the backpack", &StoryScreens::mBackpackButton}}) {
        AddStep({what,
                 [this, item] {
                     const StoryScreens* const page = PageAtRest(mApp, false);
                     return page != nullptr && IsClickable(page->*item);
                 },
                 [this, item] { mInput.ClickOn(*(PageAtRest(mApp, false)->*item)); }, kScreenBudget, {}});
    }
    AddStep({"the introduction's last Continue",
             [this] {
                 const StoryScreens* const page = PageAtRest(mApp, false);
                 return page != nullptr && IsClickable(page->mContinueButton);
             },
             [this] { mInput.ClickOn(*PageAtRest(mApp, false)->mContinueButton); }, kScreenBudget, {}});
    AddStep({"the first stage cleared", [this] { return IsBoardAtRest(); }, [this] { PlayChain(); }, kStageBudget,
             [this] {
                 const GameSession* const session = mApp.mGameSession;
                 return session != nullptr && session->mStage.mIndex > kClearedStage;
             }});
    AddSaveAndExitSteps();
    AddClick("the main menu's Start adventure to continue", kStartAdventureKey);
    AddClick("the game selection's Continue", kContinueAdventureKey);
    AddClick("the continued game's world map's Done", kDoneKey);
    AddStep({"the continued game in play", [this] { return IsBoardAtRest(); },
             [this] {
                 const int32_t stage = mApp.mGameSession->mStage.mIndex;
                 if (stage != kClearedStage + 1)
                     Fail("the game continued on stage " + std::to_string(stage) +
                          ", not on the one after the cleared stage");
             },
             kScreenBudget, {}});
    AddSaveAndExitSteps();
    AddStep({"the main menu at the round's end", [this] { return FindButtonByKey(kStartAdventureKey) != nullptr; },
             [this] { EndRound(); }, kScreenBudget, {}});
}

void SoakPlayer::AddSaveAndExitSteps()
{
    AddStep({"the pause button over a board at rest",
             [this] { return IsBoardAtRest() && FindButtonByKey(kPauseKey) != nullptr; },
             [this] { mInput.ClickOn(*FindButtonByKey(kPauseKey)); }, kScreenBudget, {}});
    AddClick("the pause menu's Save and exit", kSaveAndExitKey);
}

void SoakPlayer::EndRound()
{
    ++mRoundsPlayed;
    if (mRoundEnd(mRoundsPlayed))
        AddRoundSteps();
    else
        AddQuitSteps();
}

void SoakPlayer::AddQuitSteps()
{
    AddClick("the main menu's Quit", kQuitKey);
    // A Quit that did not take would leave the game running until the test's timeout.
    AddStep({"the game's shutdown after Quit", [this] { return mApp.mShutDown.load(); }, [] {}, kScreenBudget, {}});
}

void SoakPlayer::Fail(const std::string& problem)
{
    if (!mFailure.empty())
        return;
    mFailure = "round " + std::to_string(mRoundsPlayed + 1) + ": " + problem;
    mSteps.clear();
    mInput.Clear();
    mApp.Shutdown();
}

bool SoakPlayer::AnswerInterruption()
{
    const GameSession* const session = mApp.mGameSession;
    if (session != nullptr && session->mGameOver != nullptr) {
        Fail("game over: no move was left on the board");
        return false;
    }
    if (const StoryScreens* const tip = PageAtRest(mApp, true)) {
        MenuItem* const next = FindButtonByKey(kContinueKey);
        if (next == nullptr || !IsClickable(tip->mTipCheckbox))
            return false;
        // The first tip turns them off for the rest of the run.
        if (!tip->mTipCheckbox->mChecked)
            mInput.ClickOn(*tip->mTipCheckbox);
        mInput.ClickOn(*next);
        return true;
    }
    if (mApp.mAwardsScreen != nullptr) {
        MenuItem* const back = FindButtonByKey(kBackKey);
        if (back == nullptr)
            return false;
        mInput.ClickOn(*back);
        return true;
    }
    return false;
}

bool SoakPlayer::IsClickable(Zest::Widget* const widget) const
{
    if (widget == nullptr || widget->mWidgetManager == nullptr || !widget->mVisible || widget->mDisabled)
        return false;
    // An item ignores presses while it fades.
    const auto* const item = dynamic_cast<const MenuItem*>(widget);
    if (item != nullptr && item->mFadeState != FADE_NONE)
        return false;
    const Zest::Point centre = CentreOf(*widget);
    int localX = 0;
    int localY = 0;
    return mApp.mWidgetManager->GetWidgetAt(centre.mX, centre.mY, &localX, &localY) == widget;
}

MenuItem* SoakPlayer::FindButton(const std::string& label) const
{
    MenuItem* found = nullptr;
    VisitWidgets(*mApp.mWidgetManager, [this, &label, &found](Zest::Widget* const widget) {
        auto* const item = dynamic_cast<MenuItem*>(widget);
        if (found == nullptr && item != nullptr && item->mLabel == label && IsClickable(item))
            found = item;
    });
    return found;
}

MenuItem* SoakPlayer::FindButtonByKey(const char* const labelKey) const { return FindButton(GetGameString(labelKey)); }

bool SoakPlayer::IsBoardAtRest() const
{
    const GameSession* const session = mApp.mGameSession;
    if (session == nullptr || session->mState != STATE_PLAY || session->mPaused || mApp.mStoryScreens != nullptr)
        return false;
    const GameBoard* const board = session->mBoard;
    return board != nullptr && !board->mDisabled && board->mPhase == PHASE_IDLE && board->IsSettled();
}

void SoakPlayer::PlayChain()
{
    const GameSession& session = *mApp.mGameSession;
    if (session.mMode != MODE_MATCH_SAME) {
        Fail("the first stage plays mode " + std::to_string(session.mMode) + "; the player knows match same only");
        return;
    }
    const GameBoard& board = *session.mBoard;
    const std::vector<int32_t> chain = ChooseMatchSameChain(board, session.mStage);
    if (chain.empty()) {
        Fail("no chain of three alike on the board");
        return;
    }
    // A tile's centre is given in the board's parent, whose corner the board's place is in.
    const Zest::Point corner = board.GetAbsPos();
    std::vector<Zest::Point> points;
    for (const int32_t cell : chain) {
        const auto [x, y] = board.TileAtIndex(cell)->GetCenter();
        points.push_back(
            {corner.mX + static_cast<int32_t>(x) - board.mX, corner.mY + static_cast<int32_t>(y) - board.mY});
    }
    mInput.Drag(points);
}
