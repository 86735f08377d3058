/*
 * Tests that drive a game session through its states, from the world map to play, and check each
 * state move, stage change, save and resume, shutdown save and focus handling. Every test builds
 * on the play fixture's running application: a name is entered to get a profile, a session is
 * started, and frames are run one by one or until the board rests. The fixture helpers below start
 * a fixed-deal level, check which creatures a board holds, take away every move, and shut the
 * application down mid-game. Stored games are read back with ReadStoredProfile, often after
 * deleting the profiles file, so a stored value can only come from the step under test.
 */
#include "framework/widgets/WidgetManager.h"
#include "game/model/Creature.h"
#include "game/model/GameStats.h"
#include "game/model/Habitat.h"
#include "game/model/PlayerProfile.h"
#include "game/model/ProfileStore.h"
#include "game/physics/PhysicsPrimitiveEntityDesc.h"
#include "game/physics/SharkEntity.h"
#include "game/screens/GameMap.h"
#include "platform/physics/XtremaPhysics.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Shared helpers; each one works on the fixture's application, its current session and that
// session's board, so it must be called while a session exists.
class SessionStatesTest : public Tests::PlayFixture {
protected:
    // The registry hands out a name for the index, and the habitat is fetched by that name, so
    // tests get the same object the session holds and can compare addresses (as the
    // damaged-profile test does).
    Habitat& HabitatAt(const int32_t index) const
    {
        Habitat* const habitat = mApp->GetHabitat(mApp->GetHabitatNameByIndex(index));
        EXPECT_NE(habitat, nullptr) << index;
        return *habitat;
    }

    // The profile is returned by reference, so tests that change it change the live profile the
    // next session reads; EnterName must have run first.
    PlayerProfile& Profile() const { return *mApp->GetCurrentProfile(); }

    // A level of the first habitat started anew on a board of a fixed deal, the board
    // dealt and the session in play.
    void StartIdleLevel()
    {
        // Seeding the game's random source inside the start callback, before the board is dealt,
        // gives every caller the same board.
        ASSERT_NO_FATAL_FAILURE(StartLevelOf(0, [](GameSession& session) { session.mHost.GetGameRandom().Seed(11); }));
        // RunUntilIdle returns a negative count when the frame limit runs out before the board
        // rests.
        ASSERT_GE(RunUntilIdle(), 0) << "the board never settled";
        ASSERT_EQ(Session().mState, STATE_PLAY);
    }

    // Every tile of the board shows a goal creature of the stage, or an item.
    void ExpectOnlyCreaturesOf(const Stage& stage)
    {
        // The goal creatures go into a set so each tile needs one lookup; items pass whatever
        // stage they came from.
        std::set<const Creature*> creatures;
        for (const StageGoal& goal : stage.mGoals)
            creatures.insert(goal.mCreature);
        for (int32_t cell = 0; cell < GameBoard::kCells; ++cell) {
            const BoardTile* const tile = Board().TileAtIndex(cell);
            ASSERT_NE(tile, nullptr) << "cell " << cell;
            EXPECT_TRUE(tile->mCreature->IsItem() || creatures.count(tile->mCreature) == 1)
                << tile->mCreature->mName << " in cell " << cell << " is not of stage " << stage.mIndex;
        }
    }

    // Leaves the board without a move: in food chain mode no tile has a higher and a lower
    // neighbour once every tile is of one level.
    void LeaveNoMove()
    {
        // The mode is switched as well as the levels, because the no-move rule in the existing
        // comment is the food chain mode's rule.
        Session().mMode = MODE_FOOD_CHAIN;
        for (BoardTile* const tile : Board().mCells)
            tile->mLevel = 1;
    }

    // A game of the first habitat with a score of 4242 when the application shuts down;
    // `startLevel` takes it past its map into play first.
    void ShutDownDuringGame(const bool startLevel, const bool savedAndLeft)
    {
        // Each shutdown case runs with a named profile so that a game can be written to the
        // profiles file.
        ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
        ASSERT_NO_FATAL_FAILURE(EnterName("Tester"));
        mApp->mVSyncTiming = true;
        if (startLevel) {
            ASSERT_NO_FATAL_FAILURE(StartIdleLevel());
        } else {
            // Three frames after a new start leave the session on its open map (the road test
            // shows the map waits for Done), so no level has begun.
            mApp->StartGameSession(0, 0);
            RunFrames(3);
        }
        // The score is set after the game is started, so a stored 4242 can only come from the
        // shutdown itself.
        Session().mScore = 4242;
        // Shutdown reads this flag to tell a game already saved and left from one still in play.
        mApp->mGameSavedAndLeft = savedAndLeft;
        mApp->Shutdown();
    }
};

// ---------------------------------------------------------------------------------------
// The road from a new session to play

struct RoadCase {
    // Index given to StartGameSession; habitat 0 opens with the introduction, others fly to their
    // place on the map.
    int32_t mHabitatIndex;
    // The head-up display while the map is open: the first habitat fades it in later.
    int32_t mHudAlphaOnMap;
};

// Runs the whole road twice: habitat 0 stops for its introduction with the display hidden, habitat
// 1 goes straight from level start to stage start with the display shown.
TEST_F(SessionStatesTest, ANewSessionGoesFromTheWorldMapThroughTheLevelStartIntoPlay)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    ASSERT_NO_FATAL_FAILURE(EnterName("Tester"));
    mApp->mVSyncTiming = true;
    GameOptionsHolder::Instance().mTutorialTips = false;
    for (const RoadCase& c : {RoadCase{0, 0}, RoadCase{1, 255}}) {
        SCOPED_TRACE(c.mHabitatIndex);
        // A first argument of 0 starts a new game (1 continues one); the state is set before any
        // frame runs.
        mApp->StartGameSession(0, c.mHabitatIndex);
        ASSERT_NE(mApp->mGameSession, nullptr);
        EXPECT_EQ(Session().mState, STATE_SHOW_MAP);

        // One frame opens the map: it becomes a widget, and it flies only for habitats past the
        // first.
        RunFrames(1);
        EXPECT_EQ(Session().mState, STATE_MAP_OPEN);
        ASSERT_NE(Session().mGameMap, nullptr);
        EXPECT_TRUE(mApp->mWidgetManager->HasWidget(Session().mGameMap));
        EXPECT_EQ(Session().mGameMap->mFly, c.mHabitatIndex > 0);
        EXPECT_EQ(Session().mPanelAlpha, c.mHudAlphaOnMap);
        EXPECT_EQ(Session().mItemsAlpha, c.mHudAlphaOnMap);
        EXPECT_EQ(Session().mProgressAlpha, c.mHudAlphaOnMap);
        EXPECT_FALSE(Session().mHudVisible);
        // Entering the map state zeroes the frame counter, so five frames read 5, and the map
        // stays open however long it waits.
        RunFrames(5);
        EXPECT_EQ(Session().mState, STATE_MAP_OPEN) << "the map closed without Done";
        EXPECT_EQ(Session().mStateFrames, 5);

        // OnGameMapDone changes the state at once, without a frame; the next frame removes the map
        // and shows the display, but no board exists until the frame after.
        Session().OnGameMapDone();
        EXPECT_EQ(Session().mState, STATE_MAP_CLOSED);
        RunFrames(1);
        EXPECT_EQ(Session().mState, STATE_BEGIN_LEVEL);
        EXPECT_EQ(Session().mGameMap, nullptr);
        EXPECT_TRUE(Session().mHudVisible);
        EXPECT_EQ(Session().mBoard, nullptr);

        // The first habitat of a new adventure opens with the introduction, the head-up
        // display hidden and the board frozen until it closes.
        RunFrames(1);
        ASSERT_NE(Session().mBoard, nullptr);
        EXPECT_EQ(mApp->mCurrentMusic, Session().mHabitat->mNumber);
        const bool introduced = c.mHabitatIndex == 0;
        EXPECT_EQ(Session().mState, introduced ? STATE_STORY_SHOWN : STATE_STAGE_START);
        ASSERT_EQ(mApp->mStoryScreens != nullptr, introduced);
        const int32_t hudAlpha = introduced ? 0 : 255;
        EXPECT_EQ(Session().mPanelAlpha, hudAlpha);
        EXPECT_EQ(Session().mItemsAlpha, hudAlpha);
        EXPECT_EQ(Session().mProgressAlpha, hudAlpha);
        if (introduced) {
            EXPECT_EQ(mApp->mStoryScreens->mPageKind, StoryScreens::KIND_INTRODUCTION);
            EXPECT_EQ(Board().mPhase, PHASE_FROZEN);
            ASSERT_NO_FATAL_FAILURE(CloseIntroduction());
            EXPECT_EQ(Session().mState, STATE_STAGE_START);
        }
        // One frame from stage start deals the board in; play follows once it rests, with the
        // counter back at 0.
        RunFrames(1);
        EXPECT_EQ(Session().mState, STATE_STAGE_SETTLING);
        EXPECT_EQ(Board().mPhase, PHASE_DEAL_IN);
        ASSERT_GE(RunUntilIdle(), 0);
        EXPECT_EQ(Session().mState, STATE_PLAY);
        EXPECT_EQ(Session().mStateFrames, 0);
        // Each case ends its session, so the second case starts from the menu state and not from
        // the first case's game.
        EndSession();
    }
}

// ---------------------------------------------------------------------------------------
// The state-transition table

// A session in play with its board at rest is put into a state, then runs some frames.
struct TransitionCase {
    // Shown by SCOPED_TRACE so a failure names its row.
    const char* mName;
    // Runs on the session after StartIdleLevel, so every row starts from the same board, already
    // in play.
    std::function<void(GameSession&)> mArrange;
    // Frames run after arranging; the state is compared only after the last one.
    int mFrames;
    int32_t mExpectedState;
    // Optional extra checks; an empty function is skipped.
    std::function<void(GameSession&)> mCheck;
};

TEST_F(SessionStatesTest, EachStateMovesOnWhenItsConditionHoldsAndWaitsOtherwise)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    ASSERT_NO_FATAL_FAILURE(EnterName("Tester"));
    mApp->mVSyncTiming = true;
    // Declared outside the table so the arrange and check lambdas of one row, both capturing by
    // reference, see the same entity.
    xSharkEntity* entity = nullptr;
    // Builds an arrange step that puts the session into a state with a given frame count; for
    // example setState(STATE_PLAY, 7) followed by one frame gives a count of 8.
    const auto setState = [](const int32_t state, const int32_t frames = 0) {
        return [state, frames](GameSession& s) {
            s.mState = state;
            s.mStateFrames = frames;
        };
    };
    // The first cell's tile gets a mark no dealt tile has (an infection timer below zero): a
    // board dealt anew shows tiles without it. Its address would not tell, as a new tile may
    // take the place of the old one.
    constexpr int32_t kOldTileMark = -1;
    const auto rememberTile = [this] { Board().TileAtIndex(0)->mInfectionTimer = kOldTileMark; };
    // Builds a paused goal-complete session with a resume step; the last four rows trace how each
    // step plays out frame by frame.
    const auto pausedIn = [](const int32_t step) {
        return [step](GameSession& s) {
            s.mState = STATE_GOAL_COMPLETE;
            s.mStateFrames = 0;
            s.mPaused = true;
            s.mResumeStep = step;
        };
    };

    // Rows run in order, each on its own freshly started level, so no row depends on the one
    // before.
    const TransitionCase cases[] = {
        {"play with a move left goes on", setState(STATE_PLAY, 7), 1, STATE_PLAY,
         [this](GameSession& s) {
             EXPECT_EQ(s.mStateFrames, 8);
             EXPECT_FALSE(s.mNoMoves);
             // Play refreshes the session's progress from the habitat every frame.
             EXPECT_EQ(s.mProgress, s.mHabitat->GetProgress());
             // Play runs the physics at full step; compare the half step of a running event below.
             EXPECT_EQ(mApp->mPhysicsStep, 1.0f);
         }},
        {"play without a move ends the game and stores it",
         [this](GameSession& s) {
             LeaveNoMove();
             s.mScore = 321;
             // The profiles file is deleted first, so reading back 321 proves that the game-over
             // frame stored the game.
             fs::remove(ProfilesFile());
         },
         1, STATE_GAME_OVER,
         [this](GameSession& s) {
             EXPECT_TRUE(s.mNoMoves);
             EXPECT_TRUE(s.mPaused);
             // Game over freezes for good; the last row shows a session with this step never runs
             // its state again.
             EXPECT_EQ(s.mResumeStep, GameSession::RESUME_NEVER);
             EXPECT_TRUE(Board().mDisabled);
             EXPECT_EQ(ReadStoredProfile().mScore, 321);
         }},
        {"play without a move waits while the board is not at rest",
         [this](GameSession&) {
             LeaveNoMove();
             // A frozen board is not at rest, so the missing move is not acted on even after three
             // frames.
             Board().SetPhase(PHASE_FROZEN);
         },
         3, STATE_PLAY, [](GameSession& s) { EXPECT_FALSE(s.mNoMoves); }},
        {"a finished game stays frozen",
         [this](GameSession&) { LeaveNoMove(); },
         30, STATE_GAME_OVER, [](GameSession& s) { EXPECT_TRUE(s.mPaused); }},
        {"a cleared stage waits while its board clears out",
         [this](GameSession& s) {
             // The counter starts at 50, and reads 0 after one frame, so it is held at zero while
             // the board clears out rather than counting up.
             s.mState = STATE_STAGE_CLEARED;
             s.mStateFrames = 50;
             Board().SetPhase(PHASE_CLEAR_OUT);
         },
         1, STATE_STAGE_CLEARED, [](GameSession& s) { EXPECT_EQ(s.mStateFrames, 0); }},
        {"a cleared stage, its board gone, is stored and the next one starts",
         [this](GameSession& s) {
             s.mState = STATE_STAGE_CLEARED;
             // A frozen board stands for a board that has finished clearing out.
             Board().SetPhase(PHASE_FROZEN);
             s.mStats->mStageMoves = 4;
             s.mScore = 555;
             fs::remove(ProfilesFile());
         },
         1, STATE_STAGE_START,
         [this](GameSession& s) {
             // The next stage starts with its move count reset, no frame shape and the game
             // already stored, here with the score of 555.
             EXPECT_EQ(s.mStats->mStageMoves, 0);
             EXPECT_EQ(Board().mFrameShape, GameBoard::kNoFrame);
             EXPECT_EQ(ReadStoredProfile().mScore, 555);
         }},
        {"a stage start deals a fresh board in",
         [&](GameSession& s) {
             // Starting with all three alphas at 0 and both rebuild flags set shows the stage
             // start sets them to 255 and clears both flags in a single frame.
             s.mState = STATE_STAGE_START;
             s.mRebuildBoard = true;
             s.mPanelAlpha = s.mItemsAlpha = s.mProgressAlpha = 0;
             Board().mRestoreFromProfile = 1;
             rememberTile();
         },
         1, STATE_STAGE_SETTLING,
         [&](GameSession& s) {
             EXPECT_EQ(s.mPanelAlpha, 255);
             EXPECT_EQ(s.mItemsAlpha, 255);
             EXPECT_EQ(s.mProgressAlpha, 255);
             EXPECT_FALSE(s.mRebuildBoard);
             EXPECT_EQ(Board().mRestoreFromProfile, 0);
             EXPECT_EQ(Board().mPhase, PHASE_DEAL_IN);
             // Comparing the mark rather than the tile's address tells a rebuilt board from the
             // old one, as the comment above explains.
             EXPECT_NE(Board().TileAtIndex(0)->mInfectionTimer, kOldTileMark) << "the board was not rebuilt";
         }},
        {"settling waits for the deal-in",
         [this](GameSession& s) {
             s.mState = STATE_STAGE_SETTLING;
             Board().SetPhase(PHASE_DEAL_IN);
         },
         1, STATE_STAGE_SETTLING, {}},
        {"a settled board plays", setState(STATE_STAGE_SETTLING, 40), 1, STATE_PLAY,
         [](GameSession& s) { EXPECT_EQ(s.mStateFrames, 0); }},
        {"an event's end destroys the queued entities",
         [&](GameSession& s) {
             // A 10 by 10 body placed at (400, 100) is enough to stand for an entity an event
             // queued for removal; it is registered as a widget and in both session lists.
             xPhysicsPrimitiveEntityDesc desc;
             desc.mPlacement = XtremaPHX2D::Vec3(400.0f, 100.0f, 0.0f);
             desc.mSize = XtremaPHX2D::Vec2(10.0f, 10.0f);
             entity = ToGameEntity(XtremaPHX2D::g_ptrSDK->createEntity(desc));
             ASSERT_NE(entity, nullptr);
             mApp->mWidgetManager->AddWidget(entity);
             s.mEntities.push_back(entity);
             s.mRemovalQueue.push_back(entity);
             s.mState = STATE_EVENT_DONE;
         },
         1, STATE_PLAY,
         [&](GameSession& s) {
             // The queue empties, while the entity's slot in mEntities is set to null rather than
             // erased, so the list keeps its size of 1; the widget is removed too.
             EXPECT_TRUE(s.mRemovalQueue.empty());
             ASSERT_EQ(s.mEntities.size(), 1u);
             EXPECT_EQ(s.mEntities[0], nullptr);
             EXPECT_FALSE(mApp->mWidgetManager->HasWidget(entity));
         }},
        {"a carrier's delivery runs the world at half speed", setState(STATE_EVENT_RUNNING), 1, STATE_EVENT_RUNNING,
         [this](GameSession&) { EXPECT_EQ(mApp->mPhysicsStep, 0.5f); }},
        {"goal complete counts its frames", setState(STATE_GOAL_COMPLETE, 10), 3, STATE_GOAL_COMPLETE,
         [](GameSession& s) { EXPECT_EQ(s.mStateFrames, 13); }},
        {"the mini-game starts", setState(STATE_MINI_GAME_START), 1, STATE_MINI_GAME, {}},
        {"the mini-game waits for its screen", setState(STATE_MINI_GAME), 5, STATE_MINI_GAME, {}},
        {"the level report waits for its screen", setState(STATE_LEVEL_REPORT), 5, STATE_LEVEL_REPORT, {}},
        {"a new award waits for its screen", setState(STATE_NEW_AWARD), 5, STATE_NEW_AWARD, {}},
        {"the map waits for Done", setState(STATE_MAP_OPEN, 3), 2, STATE_MAP_OPEN,
         [](GameSession& s) { EXPECT_EQ(s.mStateFrames, 5); }},
        {"a story page fades in the display parts it names",
         [](GameSession& s) {
             // Only the panel is named for fading, so after three frames it reads 6, two per
             // frame, while the other two stay at 0.
             s.mState = STATE_STORY_SHOWN;
             s.mPanelAlpha = s.mItemsAlpha = s.mProgressAlpha = 0;
             s.mFadeInPanel = true;
         },
         3, STATE_STORY_SHOWN,
         [](GameSession& s) {
             EXPECT_EQ(s.mPanelAlpha, 6);
             EXPECT_EQ(s.mItemsAlpha, 0);
             EXPECT_EQ(s.mProgressAlpha, 0);
         }},
        {"the survivor intro lasts 199 frames", setState(STATE_SURVIVOR_INTRO), 198, STATE_SURVIVOR_INTRO,
         [this](GameSession& s) {
             EXPECT_FALSE(s.mSurvivorOn);
             EXPECT_EQ(Board().CountInfected(), 0);
         }},
        {"the survivor game starts with one infected tile", setState(STATE_SURVIVOR_INTRO), 199, STATE_PLAY,
         [this](GameSession& s) {
             EXPECT_TRUE(s.mSurvivorOn);
             EXPECT_EQ(s.mStateFrames, 199);
             EXPECT_EQ(Board().CountInfected(), 1);
         }},
        {"the fireballs fly on",
         [](GameSession& s) {
             // While its fireball runs, the burst advances its step by one each frame: 10 becomes
             // 11.
             s.mState = STATE_WEB_BURST;
             s.mStateFrames = 10;
             s.mBurstStep = 10;
             s.mFireballs.front().mStatus = ANIM_RUNNING;
         },
         1, STATE_WEB_BURST, [](GameSession& s) { EXPECT_EQ(s.mBurstStep, 11); }},
        {"burnt-out fireballs return to play",
         [](GameSession& s) {
             // With these counts one frame ends the burst: the step returns to 0, the fireball is
             // marked finished and play resumes.
             s.mState = STATE_WEB_BURST;
             s.mStateFrames = 135;
             s.mBurstStep = 120;
             s.mFireballs.front().mStatus = ANIM_RUNNING;
         },
         1, STATE_PLAY,
         [](GameSession& s) {
             EXPECT_EQ(s.mBurstStep, 0);
             EXPECT_EQ(s.mFireballs.front().mStatus, ANIM_FINISHED);
         }},
        {"the flourish first deals a fresh board",
         [&](GameSession& s) {
             // The flourish's first frame deals a fresh board and marks itself done; the next row
             // shows that flag cleared once play returns.
             s.mState = STATE_FLOURISH;
             rememberTile();
         },
         1, STATE_FLOURISH,
         [&](GameSession& s) {
             EXPECT_TRUE(s.mFlourishDone);
             EXPECT_NE(Board().TileAtIndex(0)->mInfectionTimer, kOldTileMark) << "the board was not rebuilt";
         }},
        {"the flourish returns to play once its board rests", setState(STATE_FLOURISH), 400, STATE_PLAY,
         [](GameSession& s) { EXPECT_FALSE(s.mFlourishDone); }},
        {"a closed pause menu holds the session on its first frame", pausedIn(GameSession::RESUME_MENU_CLOSED), 1,
         STATE_GOAL_COMPLETE,
         [](GameSession& s) {
             EXPECT_TRUE(s.mPaused);
             EXPECT_EQ(s.mResumeStep, GameSession::RESUME_NEXT_FRAME);
             EXPECT_EQ(s.mStateFrames, 0);
         }},
        {"it resumes on the second frame", pausedIn(GameSession::RESUME_MENU_CLOSED), 2, STATE_GOAL_COMPLETE,
         [](GameSession& s) {
             EXPECT_FALSE(s.mPaused);
             EXPECT_EQ(s.mStateFrames, 0);
         }},
        {"and runs its state on the third", pausedIn(GameSession::RESUME_MENU_CLOSED), 3, STATE_GOAL_COMPLETE,
         [](GameSession& s) { EXPECT_EQ(s.mStateFrames, 1); }},
        {"a session frozen for good does not run", pausedIn(GameSession::RESUME_NEVER), 10, STATE_GOAL_COMPLETE,
         [](GameSession& s) {
             EXPECT_TRUE(s.mPaused);
             EXPECT_EQ(s.mStateFrames, 0);
         }},
    };
    // Each row starts an idle level, runs its frames and ends the session; a failed arrange step
    // stops the whole test.
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.mName);
        ASSERT_NO_FATAL_FAILURE(StartIdleLevel());
        ASSERT_NO_FATAL_FAILURE(c.mArrange(Session()));
        RunFrames(c.mFrames);
        EXPECT_EQ(Session().mState, c.mExpectedState);
        if (c.mCheck)
            c.mCheck(Session());
        EndSession();
    }
}

// ---------------------------------------------------------------------------------------
// Stage changes

// The goals of the first stage are met by one more chain: the board clears out under the
// twirl, the game is stored with the next stage, and the next stage's creatures are dealt
// onto a fresh board that settles in play.
TEST_F(SessionStatesTest, ClearingAStagesGoalsPlaysTheNextStageAndStoresTheGameOnTheWay)
{
    // The level is in play with its board resting before the goals are touched.
    ASSERT_NO_FATAL_FAILURE(StartPlay(0));
    ASSERT_GE(RunUntilIdle(), 0);
    const Habitat& habitat = HabitatAt(0);
    // The test needs a second stage to move into.
    ASSERT_GE(habitat.mStages.size(), 2u);
    const Stage& next = habitat.mStages[1];
    // Clearing the goal counts lets the chain below complete the stage.
    Session().mStage.ClearGoalCounts();
    // Three tiles that differ only in their first coordinate form the chain handed to
    // ProcessSelection.
    Board().mChain = {Board().GetTile(0, 5), Board().GetTile(1, 5), Board().GetTile(2, 5)};
    // The profiles file is deleted so the checks at the end can only read what this stage change
    // stored.
    fs::remove(ProfilesFile());

    // The stage is cleared inside this call: state, stage index and mode already belong to the
    // next stage before any frame runs.
    Session().ProcessSelection(false, true, true);
    EXPECT_EQ(Session().mState, STATE_STAGE_CLEARED);
    EXPECT_EQ(Session().mStage.mIndex, next.mIndex);
    EXPECT_EQ(Session().mMode, next.mMode);

    // Records each state change until play with a resting board, with a limit of 2000 frames, so
    // the expected list proves no other state came in between.
    std::vector<int32_t> states = {Session().mState};
    for (int frame = 0; frame < 2000 && !(states.back() == STATE_PLAY && Board().mPhase == PHASE_IDLE); ++frame) {
        RunFrames(1);
        if (Session().mState != states.back())
            states.push_back(Session().mState);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{STATE_STAGE_CLEARED, STATE_STAGE_START, STATE_STAGE_SETTLING,
                                            STATE_PLAY}));
    ASSERT_EQ(Board().mPhase, PHASE_IDLE) << "the next stage's board never settled";
    ExpectOnlyCreaturesOf(next);
    // Both the live profile and the stored one point at the next stage.
    EXPECT_EQ(Profile().mStageIndex, next.mIndex);
    const PlayerProfile stored = ReadStoredProfile();
    EXPECT_EQ(stored.mHabitatName, habitat.mName);
    EXPECT_EQ(stored.mStageIndex, next.mIndex);
    EXPECT_EQ(stored.mStage.mIndex, next.mIndex);
}

// ---------------------------------------------------------------------------------------
// Storing and continuing

// A game stored in the middle of a stage, ended and continued, comes back at that stage with
// its goals, score and every tile where it was; its map offers Done at once.
TEST_F(SessionStatesTest, AStoredGameContinuesAtTheSameStageWithTheSameBoard)
{
    constexpr size_t kStage = 2;
    // Stage 2 and its creatures are set inside the start callback, before the deal, so the board
    // is dealt from that stage's creatures.
    ASSERT_NO_FATAL_FAILURE(StartPlay(0, [](GameSession& s) {
        s.mStage = s.mHabitat->mStages[kStage];
        s.mHabitat->ClearActiveCreatures();
        s.mStage.ActivateCreatures();
        s.mMode = s.mStage.mMode;
    }));
    ASSERT_GE(RunUntilIdle(), 0);
    Stage& stage = Session().mStage;
    ASSERT_FALSE(stage.mGoals.empty());
    // A goal count and a score set by hand give the restored game values it could not have by
    // default.
    stage.mGoals.front().mCount = 1;
    Session().mScore = 9876;
    std::vector<std::string> names;
    std::vector<int32_t> overlays;
    // Names and overlays are kept cell by cell to compare with the continued board.
    for (const BoardTile* const tile : Board().mCells) {
        names.push_back(tile->mCreature->mName);
        overlays.push_back(tile->mOverlay);
    }
    // The goals are copied after saving and before EndSession, which destroys the session that
    // owns them.
    Session().SaveGameToProfile();
    const std::vector<StageGoal> goals = stage.mGoals;
    EndSession();

    // A first argument of 1 continues the stored game; mContinued records it.
    mApp->StartGameSession(1, 0);
    ASSERT_NE(mApp->mGameSession, nullptr);
    EXPECT_EQ(Session().mContinued, 1);
    RunFrames(1);
    ASSERT_NE(Session().mGameMap, nullptr);
    EXPECT_TRUE(Session().mGameMap->mArrived) << "a continued game waits for no flight";
    Session().OnGameMapDone();
    // Two frames after Done build the board: one closes the map, the next begins the level.
    RunFrames(2);
    ASSERT_NE(mApp->mGameSession->mBoard, nullptr);
    ASSERT_GE(RunUntilIdle(), 0);

    // Stage, mode, score, each goal's creature and count, and every tile's creature and overlay
    // must match what was stored.
    EXPECT_EQ(Session().mStage.mIndex, static_cast<int32_t>(kStage));
    EXPECT_EQ(Session().mMode, HabitatAt(0).mStages[kStage].mMode);
    EXPECT_EQ(Session().mScore, 9876);
    ASSERT_EQ(Session().mStage.mGoals.size(), goals.size());
    for (size_t goal = 0; goal < goals.size(); ++goal) {
        EXPECT_EQ(Session().mStage.mGoals[goal].mCreature, goals[goal].mCreature) << goal;
        EXPECT_EQ(Session().mStage.mGoals[goal].mCount, goals[goal].mCount) << goal;
    }
    for (int32_t cell = 0; cell < GameBoard::kCells; ++cell) {
        EXPECT_EQ(Board().TileAtIndex(cell)->mCreature->mName, names[cell]) << "cell " << cell;
        EXPECT_EQ(Board().TileAtIndex(cell)->mOverlay, overlays[cell]) << "cell " << cell;
    }
}

// A new adventure over an earlier one's saved game names itself in the profile at once: a
// Continue before its first stage is stored resumes its own first stage on a fresh board.
TEST_F(SessionStatesTest, ANewAdventureReplacesTheEarlierSavedGameInTheProfileAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    ASSERT_NO_FATAL_FAILURE(EnterName("Tester"));
    mApp->mVSyncTiming = true;
    // The profile is made to look like a game of habitat 1 saved at stage 3, with every stored
    // tile holding that habitat's first creature.
    const Habitat& earlier = HabitatAt(1);
    PlayerProfile& profile = Profile();
    profile.mHabitatsStarted = 1;
    profile.mHabitatName = earlier.mName;
    profile.mStage = earlier.mStages[3];
    profile.mStageIndex = 3;
    for (SavedTile& cell : profile.mTiles) {
        cell.mCreatureName = earlier.mCreatures.front()->mName;
        cell.mLevel = 1;
    }
    profile.ResetProgress(false);

    // Starting a new game rewrites the profile at once, before any frame: first habitat, first
    // stage, and every stored tile back to default.
    mApp->StartGameSession(0, 0);
    ASSERT_NE(mApp->mGameSession, nullptr);
    const Habitat& first = HabitatAt(0);
    EXPECT_EQ(profile.mHabitatName, first.mName);
    EXPECT_EQ(profile.mStageIndex, first.mStages.front().mIndex);
    EXPECT_EQ(profile.mStage.mIndex, first.mStages.front().mIndex);
    for (const SavedTile& cell : profile.mTiles)
        EXPECT_EQ(cell, SavedTile());
    EndSession();

    // A Continue right after the new game resumes the first habitat at its first stage, on a
    // freshly dealt board with that stage's creatures.
    mApp->StartGameSession(1, 0);
    ASSERT_NE(mApp->mGameSession, nullptr);
    EXPECT_EQ(Session().mContinued, 1);
    EXPECT_EQ(Session().mHabitat, &first);
    ASSERT_NO_FATAL_FAILURE(LeaveMap());
    Session().StartLevel();
    ASSERT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(Session().mStage.mIndex, first.mStages.front().mIndex);
    ExpectOnlyCreaturesOf(first.mStages.front());
}

// ---------------------------------------------------------------------------------------
// Shutdown and focus

TEST_F(SessionStatesTest, ShutdownWritesTheGameInPlayToProfilesDat)
{
    // The stored game carries the score set before shutdown, the first habitat's name and the
    // first cell's creature of the board still held.
    ASSERT_NO_FATAL_FAILURE(ShutDownDuringGame(true, false));
    const PlayerProfile stored = ReadStoredProfile();
    EXPECT_EQ(stored.mScore, 4242);
    EXPECT_EQ(stored.mHabitatName, HabitatAt(0).mName);
    EXPECT_EQ(stored.mTiles[0].mCreatureName, Board().TileAtIndex(0)->mCreature->mName);
}

TEST_F(SessionStatesTest, ShutdownLeavesAGameSavedAndLeftAsItWasStored)
{
    // A game saved and left is not written again, so the stored score stays 0 rather than 4242.
    ASSERT_NO_FATAL_FAILURE(ShutDownDuringGame(true, true));
    EXPECT_EQ(ReadStoredProfile().mScore, 0);
}

TEST_F(SessionStatesTest, ShutdownStoresNoGameWhoseLevelHasNotStarted)
{
    // Shutdown with the map still open stores no game, so the score stays 0.
    ASSERT_NO_FATAL_FAILURE(ShutDownDuringGame(false, false));
    EXPECT_EQ(ReadStoredProfile().mScore, 0);
}

// Getting the focus back releases a frozen game, but not one that is over.
TEST_F(SessionStatesTest, RegainingTheFocusResumesAFrozenGameButNotAFinishedOne)
{
    ASSERT_NO_FATAL_FAILURE(StartPlay(0));
    ASSERT_GE(RunUntilIdle(), 0);
    // Pausing freezes both the session and its board; regaining the focus lifts both.
    Session().PauseBoard();
    EXPECT_TRUE(Session().mPaused);
    EXPECT_TRUE(Board().mDisabled);
    mApp->OnGotFocus();
    EXPECT_FALSE(Session().mPaused);
    EXPECT_FALSE(Board().mDisabled);

    // A game that ends with no move left stays paused and disabled when the focus returns.
    LeaveNoMove();
    RunFrames(1);
    ASSERT_EQ(Session().mState, STATE_GAME_OVER);
    mApp->OnGotFocus();
    EXPECT_TRUE(Session().mPaused);
    EXPECT_TRUE(Board().mDisabled);
    EndSession();
    // The focus returns once more with no session, which the handler must come through without
    // failing.
    mApp->OnGotFocus();
}

// ---------------------------------------------------------------------------------------
// Damaged profiles

struct DamagedCase {
    const char* mName;
    const char* mHabitatName;
    int32_t mStageIndex;
    // What the game selection passes, and the profile's next level.
    int32_t mGivenIndex;
    int32_t mNextLevel;
    bool mExpectContinued;
    // Index of the habitat the session is expected to land on.
    int32_t mExpectedHabitatIndex;
};

// A profiles.dat is loaded as it is, so a saved game may name a habitat or stage this build
// does not have, or a next level beyond the habitats: the game starts anew instead (and
// counts the start), and the map still offers Done and leads into play.
TEST_F(SessionStatesTest, ContinuingADamagedSavedGameStartsAnewAndReachesPlay)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu());
    ASSERT_NO_FATAL_FAILURE(EnterName("Tester"));
    mApp->mVSyncTiming = true;
    GameOptionsHolder::Instance().mTutorialTips = false;
    // Continuing with no habitat given starts no session at all.
    mApp->StartGameSession(1, HabitatRegistry::NO_HABITAT);
    EXPECT_EQ(mApp->mGameSession, nullptr) << "a game started without a habitat";

    // Rows with names this build lacks fall back to the given index, or to 0 when that index is
    // out of range (7); the row whose stage and habitat are valid continues even with a next level
    // of 12.
    const DamagedCase cases[] = {
        {"unknown habitat", "Atlantis", 1, 1, -1, false, 1},
        {"unknown habitat and index", "Atlantis", 1, 7, -1, false, 0},
        {"stage beyond the habitat's", "Amazon", 99, 2, -1, false, 2},
        {"negative stage", "Amazon", -1, 0, 12, false, 0},
        {"next level beyond the habitats", "Amazon", 1, 0, 12, true, 0},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.mName);
        PlayerProfile& profile = Profile();
        profile.ResetProgress(false);
        // Each row starts from two habitats started, so a fresh start reads 3 and a continued game
        // still reads 2.
        constexpr int32_t kStarted = 2;
        profile.mHabitatsStarted = kStarted;
        profile.mHabitatName = c.mHabitatName;
        // A real stage is copied and only its index is overwritten, so that index is the one
        // damaged part.
        profile.mStage = HabitatAt(0).mStages[1];
        profile.mStage.mIndex = c.mStageIndex;
        profile.mStageIndex = c.mStageIndex;
        profile.mNextLevel = c.mNextLevel;

        mApp->StartGameSession(1, c.mGivenIndex);
        ASSERT_NE(mApp->mGameSession, nullptr);
        const Habitat& expected = HabitatAt(c.mExpectedHabitatIndex);
        EXPECT_EQ(Session().mContinued, c.mExpectContinued ? 1 : 0);
        EXPECT_EQ(Session().mHabitat, &expected);
        EXPECT_EQ(Session().mHabitatIndex, c.mExpectedHabitatIndex);
        EXPECT_EQ(profile.mHabitatsStarted, c.mExpectContinued ? kStarted : kStarted + 1);
        if (!c.mExpectContinued) {
            EXPECT_EQ(Session().mStage.mIndex, expected.mStages.front().mIndex);
            EXPECT_EQ(profile.mHabitatName, expected.mName);
        }

        RunFrames(1);
        GameMap* const map = Session().mGameMap;
        ASSERT_NE(map, nullptr);
        // The map may fly first; up to 700 frames are allowed before Done must be offered.
        for (int frame = 0; frame < 700 && !map->mArrived; ++frame)
            RunFrames(1);
        ASSERT_TRUE(map->mArrived) << "the map never offered Done";
        ASSERT_FALSE(map->mItems.empty());
        // Clicking the map's last item plays the part of pressing Done.
        Click(*map->mItems.back());
        RunFrames(2);
        ASSERT_NE(mApp->mGameSession->mBoard, nullptr);
        ASSERT_NO_FATAL_FAILURE(CloseIntroduction());
        ASSERT_GE(RunUntilIdle(), 0);
        EXPECT_EQ(Session().mState, STATE_PLAY);
        EndSession();
    }
}

} // namespace
