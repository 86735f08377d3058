// The running game as its story and tip pages steer it: each call goes to the session, or
// to its board, which exist while a page is open.

#include "game/app/GameApp.h"

#include "framework/app/common/Assert.h"
#include "game/model/Habitat.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/play/SessionState.h"

// The pages speak the session's numbers.
static_assert(static_cast<int32_t>(StoryHost::SESSION_PLAY) == static_cast<int32_t>(STATE_PLAY));
static_assert(static_cast<int32_t>(StoryHost::SESSION_STAGE_START) == static_cast<int32_t>(STATE_STAGE_START));
static_assert(static_cast<int32_t>(StoryHost::SESSION_MINI_GAME_START) == static_cast<int32_t>(STATE_MINI_GAME_START));
static_assert(static_cast<int32_t>(StoryHost::BOARD_IDLE) == static_cast<int32_t>(PHASE_IDLE));
static_assert(static_cast<int32_t>(StoryHost::BOARD_DEAL_IN) == static_cast<int32_t>(PHASE_DEAL_IN));
static_assert(static_cast<int32_t>(StoryHost::BOARD_SETTLE) == static_cast<int32_t>(PHASE_SETTLE));

namespace {

// Every method below reaches the session through this, so calling any of them with no game running
// trips the assert.
GameSession& RunningSession(GameSession* const session)
{
    ZEST_ASSERT(session != nullptr);
    return *session;
}

// Methods that act on the board also require the board to exist, which it does once the level has
// started.
GameBoard& SessionBoard(GameSession* const session)
{
    GameBoard* const board = RunningSession(session).mBoard;
    // Pages open once the level has started.
    ZEST_ASSERT(board != nullptr);
    return *board;
}

} // namespace

int32_t GameApp::GetSessionHabitatIndex() const { return RunningSession(mGameSession).mHabitat->mIndex; }

// Each intro item sets one fade-in flag on the session. Any value not listed changes nothing.
void GameApp::CollectIntroItem(const IntroItem item)
{
    GameSession& session = RunningSession(mGameSession);
    switch (item) {
    case ITEM_TEST_TUBES:
        session.mFadeInProgress = true;
        break;
    case ITEM_DIARY:
        session.mFadeInPanel = true;
        break;
    case ITEM_BACKPACK:
        session.mFadeInItems = true;
        break;
    }
}

// The state is stored as a raw number. The static_asserts above keep the pages' StoryHost numbers
// equal to the session's states, so the value a page passes lands as the same state.
void GameApp::SetSessionState(const int32_t state) { RunningSession(mGameSession).mState = state; }

// The phase relies on the same match between the StoryHost board numbers and the board's phases.
void GameApp::SetBoardPhase(const int32_t phase) { SessionBoard(mGameSession).SetPhase(phase); }

void GameApp::CreateHudButtons() { RunningSession(mGameSession).CreateHudButtons(); }

void GameApp::CheckFrame() { RunningSession(mGameSession).CheckFrame(); }

void GameApp::SetElementsBlink(const bool on) { RunningSession(mGameSession).SetElementsBlink(on); }

void GameApp::SetBackpackBlink(const bool on) { RunningSession(mGameSession).SetBackpackBlink(on); }

void GameApp::InfectRandomTile() { SessionBoard(mGameSession).InfectRandomTile(); }

void GameApp::ResumeBoard() { RunningSession(mGameSession).ResumeBoard(); }
