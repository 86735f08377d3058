// A demo recorded from the real game driven by desktop events, and replayed after the
// player's files, the clipboard and the settings store changed: the replay must repeat the
// recorded run update for update, in score and pixel for pixel, and leave the real
// files alone.

#include "framework/directx/D3DInterface.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/model/GameOptions.h"
#include "game/model/ProfileStore.h"
#include "game/model/Stage.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "game/screens/HighScoresDisplayWidget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MenuItem.h"
#include "game/screens/OptionsControls.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/StoryScreens.h"
#include "game/screens/TitleScreen.h"
#include "platform/win32/Process.h"
#include "platform/win32/Registry.h"
#include "tests/game/app/GameAppFixture.h"
#include "tools/ScriptedInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Tests::ReadFile;

// The fake clock for the main thread only: the cursor thread's sleeps are real, or they
// would drive the game's time from another thread at its own pace.
class MainThreadClock : public Tests::FakeClock {
public:
    void Sleep(const uint32_t milliseconds) override
    {
        if (std::this_thread::get_id() == mMainThread)
            FakeClock::Sleep(milliseconds);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    const std::thread::id mMainThread = std::this_thread::get_id();
};

// One thing the player does once the game shows what it waits for.
struct PlayerStep {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
};

// The game with the process's command line, waiting for its loading at the first update
// (so that the hand-over comes at the same update every run), the screen kept as it stood
// at the close, and, when recording, a player who takes the steps in turn.
class DemoGameApp : public Tests::TestGameApp {
public:
    DemoGameApp() { mCommandLineParsed = false; }

    void RunFixedUpdate() override
    {
        // Waited for in real time: the main thread's sleeps only move the fake clock, and
        // would spin against the loading thread.
        while (mFixedUpdateCount == 0 && mLoadingThreadStarted && !mLoadingThreadDone)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (mEachUpdate)
            mEachUpdate();
        // A replay that never ends must not hang the test.
        if (mFixedUpdateCount > kMaxUpdates) {
            mRanAway = true;
            Shutdown();
            return;
        }
        TestGameApp::RunFixedUpdate();
    }

    void OnShutdown() override
    {
        mWidgetManager->MarkAllDirty();
        mWidgetManager->DrawScreen();
        mClosingScreen = ScreenPixels();
        mClosingScore = ClosingScore();
        mClosingUpdate = mFixedUpdateCount;
        TestGameApp::OnShutdown();
    }

    // The picture of the screen: on the 3D screen the Direct3D renderer drew straight onto
    // the draw surface, elsewhere the screen image holds it.
    std::vector<uint32_t> ScreenPixels()
    {
        auto* const screen = dynamic_cast<Zest::DDImage*>(mWidgetManager->mScreenImage);
        if (screen == nullptr || !screen->Check3D()) {
            auto* const image = dynamic_cast<Zest::MemoryImage*>(mWidgetManager->mScreenImage);
            if (image == nullptr)
                return {};
            const uint32_t* const bits = image->GetBits();
            return std::vector<uint32_t>(bits, bits + image->GetWidth() * image->GetHeight());
        }
        mDisplay->mD3DInterface->Flush();
        DDraw::DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        if (mDisplay->mDrawSurface->Lock(nullptr, &desc, DDraw::DDLOCK_WAIT, nullptr) != DDraw::DD_OK)
            return {};
        std::vector<uint32_t> pixels;
        const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
        for (Win32::DWORD y = 0; y < desc.dwHeight; ++y) {
            const auto* const row = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch;
            for (Win32::DWORD x = 0; x < desc.dwWidth; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, row + x * bytes, static_cast<size_t>(bytes));
                pixels.push_back(pixel);
            }
        }
        mDisplay->mDrawSurface->Unlock(nullptr);
        return pixels;
    }

    // A running game keeps its score in the session: the profile takes it at a level's end.
    int32_t ClosingScore() const
    {
        if (mGameSession != nullptr)
            return mGameSession->mScore;
        return GetCurrentProfile() != nullptr ? GetCurrentProfile()->mScore : -1;
    }

    // Three times the longest run, so that a replay that runs away fails within minutes.
    static constexpr int32_t kMaxUpdates = 8000;
    std::function<void()> mEachUpdate;
    std::vector<uint32_t> mClosingScreen;
    int32_t mClosingScore = -1;
    int32_t mClosingUpdate = -1;
    bool mRanAway = false;
};

// The neighbours of a tile that may follow it in a chain of match same: plain, at rest and
// of its creature, in rows, columns or diagonals.
std::vector<const BoardTile*> AlikeNeighbours(const GameBoard& board, const BoardTile& tile)
{
    const auto [column, row] = board.GetCell(&tile);
    std::vector<const BoardTile*> alike;
    for (int32_t dRow = -1; dRow <= 1; ++dRow) {
        for (int32_t dColumn = -1; dColumn <= 1; ++dColumn) {
            const BoardTile* const other = board.GetTile(column + dColumn, row + dRow);
            if (other != nullptr && other != &tile && other->IsPlain() && other->mState == TILE_IDLE &&
                other->mCreature == tile.mCreature)
                alike.push_back(other);
        }
    }
    return alike;
}

// Three tiles of one creature, each next to the one before; empty when the board has none.
std::vector<const BoardTile*> FindThreeAlike(const GameBoard& board)
{
    for (const BoardTile* const first : board.mCells) {
        if (first == nullptr || !first->IsPlain() || first->mState != TILE_IDLE)
            continue;
        for (const BoardTile* const second : AlikeNeighbours(board, *first)) {
            for (const BoardTile* const third : AlikeNeighbours(board, *second)) {
                if (third != first)
                    return {first, second, third};
            }
        }
    }
    return {};
}

// What a run leaves behind for the comparison.
struct RunResult {
    int32_t updates = -1;
    int32_t score = -1;
    std::vector<uint32_t> screen;
    bool ranAway = false;
};

class DemoReplayTest : public Tests::GameAppFixture {
protected:
    void SetUp() override
    {
        Tests::GameAppFixture::SetUp();
        mMainClock.mNanoseconds = mClock.mNanoseconds;
        Win32::SetClock(&mMainClock);
    }

    void TearDown() override
    {
        SetCommandLine({"greenatlas"});
        Tests::GameAppFixture::TearDown();
    }

    static void SetCommandLine(std::vector<std::string> words)
    {
        static std::vector<std::string> kept;
        static std::vector<char*> argv;
        kept = std::move(words);
        argv.clear();
        for (std::string& word : kept)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        Win32::SetCommandLine(static_cast<int>(kept.size()), argv.data());
    }

    // The game started with these arguments and run until it shuts down by itself; the
    // player's steps are taken while recording.
    RunResult Run(const std::string& argument, std::vector<PlayerStep> steps = {})
    {
        SetCommandLine({"greenatlas", argument});
        fs::current_path(GREENATLAS_BUILD_DIR);
        // The options are one record per process, filled from options.dat only when there is
        // one: each run starts from a new process's, or the recording's tip box would reach
        // the replay.
        GameOptionsHolder::Instance() = GameOptions();
        auto app = std::make_unique<DemoGameApp>();
        mGame = app.get();
        mSteps = std::deque<PlayerStep>(steps.begin(), steps.end());
        mInput.Clear();
        mSettleUntil = 0;
        if (!mSteps.empty())
            app->mEachUpdate = [this] { TakeNextStep(); };
        app->Init();
        app->Start();
        RunResult result{app->mClosingUpdate, app->mClosingScore, app->mClosingScreen, app->mRanAway};
        EXPECT_TRUE(mSteps.empty()) << "the player was still waiting for: " << mSteps.front().what;
        // The demo is written as the application goes.
        app.reset();
        mGame = nullptr;
        return result;
    }

    // Events go out at the update they were scheduled for; a step is taken once the last
    // one's events are out, the screen settled, and the game shows what the step waits for.
    void TakeNextStep()
    {
        const int32_t now = mGame->mFixedUpdateCount;
        if (mInput.SendDue(now) || now < mSettleUntil || mSteps.empty() || !mSteps.front().ready())
            return;
        mInput.Begin(now + 1, mGame->mMainWindow);
        mSteps.front().act();
        mSteps.pop_front();
        mSettleUntil = mInput.End() + kSettleUpdates;
    }

    // From the title to the main menu: Click to start, and a first player's name.
    std::vector<PlayerStep> ToMainMenuAsNewPlayer(const std::string& name)
    {
        return {
            {"the title's button",
             [this] {
                 return mGame->mTitleScreen != nullptr && mGame->mTitleScreen->mClickHereButton != nullptr &&
                        mGame->mTitleScreen->mClickHereButton->mFadeState == FADE_NONE;
             },
             [this] { mInput.ClickOn(*mGame->mTitleScreen->mClickHereButton); }},
            {"the name entry", [this] { return mGame->mPlayerNameEntry != nullptr; },
             [this, name] {
                 mInput.Key(SDLK_BACKSPACE);
                 mInput.Type(name);
                 mInput.Key(SDLK_RETURN);
             }},
        };
    }

    std::vector<PlayerStep> HighScoresAndBack()
    {
        return {
            {"the main menu's buttons", [this] { return MenuReady(); },
             [this] { mInput.ClickOn(*mGame->mMainMenu->mItems[4]); }},
            {"the high-score table's Back",
             [this] {
                 return mGame->mMainMenu->mHighScores != nullptr && mGame->mMainMenu->mHighScores->mBackButton != nullptr;
             },
             [this] { mInput.ClickOn(*mGame->mMainMenu->mHighScores->mBackButton); }},
        };
    }

    // From the main menu into play in the first habitat: Start adventure, New adventure (in
    // the first row, as a new player has nothing to continue), the world map's Done once it
    // is offered, the introduction with its three items, and the first tip, whose box turns
    // the tips off so that no other tip comes between the chains.
    std::vector<PlayerStep> IntoFirstHabitat()
    {
        return {
            {"the main menu's Start adventure", [this] { return MenuReady(); },
             [this] { mInput.ClickOn(*mGame->mMainMenu->mItems[0]); }},
            ClickWhenOffered("the game selection's New adventure",
                             [this] {
                                 const SelectGameMenu* const selection = mGame->mMainMenu->mSelectGameMenu;
                                 return selection != nullptr ? selection->mNewGameButton : nullptr;
                             }),
            ClickWhenOffered("the world map's Done", [this] { return MapDone(); }),
            ClickWhenOffered("the introduction's Continue",
                             [this] { return OnIntroduction(&StoryScreens::mIntroContinueButton); }),
            ClickWhenOffered("the test tubes", [this] { return OnIntroduction(&StoryScreens::mTubesButton); }),
            ClickWhenOffered("the diary", [this] { return OnIntroduction(&StoryScreens::mDiaryButton); }),
            ClickWhenOffered("the backpack", [this] { return OnIntroduction(&StoryScreens::mBackpackButton); }),
            ClickWhenOffered("the introduction's last Continue",
                             [this] { return OnIntroduction(&StoryScreens::mContinueButton); }),
            {"the first tip",
             [this] {
                 return Tip() != nullptr && Tip()->mTipCheckbox != nullptr && Offered(Tip()->mIntroContinueButton);
             },
             [this] {
                 mInput.ClickOn(*Tip()->mTipCheckbox);
                 mInput.ClickOn(*Tip()->mIntroContinueButton);
             }},
        };
    }

    // A chain of three alike dragged over the board once it takes one.
    PlayerStep PlayChain()
    {
        return {"the board at rest in play", [this] { return BoardAtRest(); }, [this] { DragOverThreeAlike(); }};
    }

    PlayerStep Close(const std::string& what, std::function<bool()> ready)
    {
        return {what, std::move(ready), [this] { mInput.CloseWindow(); }};
    }

    PlayerStep ClickWhenOffered(const std::string& what, std::function<const MenuItem*()> item)
    {
        return {what, [item] { return Offered(item()); }, [this, item] { mInput.ClickOn(*item()); }};
    }

    // Shown and taking clicks: an item ignores presses while it fades.
    static bool Offered(const MenuItem* item)
    {
        return item != nullptr && item->mVisible && item->mFadeState == FADE_NONE;
    }

    // The map's only item, its Done, once the map has come to rest.
    const MenuItem* MapDone() const
    {
        const GameSession* const session = mGame->mGameSession;
        if (session == nullptr || session->mGameMap == nullptr || !session->mGameMap->mArrived)
            return nullptr;
        return session->mGameMap->mItems.back();
    }

    // A control of the introduction at rest on its place.
    const MenuItem* OnIntroduction(MenuItem* StoryScreens::*control) const
    {
        const StoryScreens* const page = mGame->mStoryScreens;
        if (page == nullptr || page->mPageKind != StoryScreens::KIND_INTRODUCTION ||
            page->mState != StoryScreens::PAGE_IDLE)
            return nullptr;
        return page->*control;
    }

    // A tip faded in with its controls.
    const StoryScreens* Tip() const
    {
        const StoryScreens* const page = mGame->mStoryScreens;
        if (page == nullptr || !StoryScreens::IsTipKind(page->mPageKind) || page->mState != StoryScreens::PAGE_IDLE)
            return nullptr;
        return page;
    }

    // The board takes a chain: the session plays, nothing lies over the board, which is
    // enabled, idle and settled.
    bool BoardAtRest() const
    {
        const GameSession* const session = mGame->mGameSession;
        if (session == nullptr || session->mState != STATE_PLAY || session->mPaused ||
            mGame->mStoryScreens != nullptr)
            return false;
        const GameBoard* const board = session->mBoard;
        return board != nullptr && !board->mDisabled && board->mPhase == PHASE_IDLE && board->IsSettled();
    }

    // The first habitat's first stage plays match same: three tiles of one creature in a row
    // of neighbours are a chain.
    void DragOverThreeAlike()
    {
        const GameBoard& board = *mGame->mGameSession->mBoard;
        EXPECT_EQ(mGame->mGameSession->mMode, MODE_MATCH_SAME);
        const std::vector<const BoardTile*> chain = FindThreeAlike(board);
        if (chain.empty()) {
            ADD_FAILURE() << "no three alike on the board";
            return;
        }
        std::vector<Zest::Point> points;
        for (const BoardTile* const tile : chain)
            points.push_back(OnScreen(board, *tile));
        mInput.Drag(points);
    }

    // A tile's centre lies in the coordinates the board's own place is given in.
    static Zest::Point OnScreen(const GameBoard& board, const BoardTile& tile)
    {
        const auto [x, y] = tile.GetCenter();
        const Zest::Point corner = board.GetAbsPos();
        return {corner.mX + static_cast<int32_t>(x) - board.mX, corner.mY + static_cast<int32_t>(y) - board.mY};
    }

    bool MenuReady() const
    {
        if (mGame->mMainMenu == nullptr || mGame->mPlayerNameEntry != nullptr || mGame->mMainMenu->mHighScores != nullptr)
            return false;
        const std::vector<MenuItem*>& items = mGame->mMainMenu->mItems;
        return items.size() > 4 && std::all_of(items.begin(), items.end(), [](const MenuItem* item) {
                   return item->mVisible && item->mFadeState == FADE_NONE;
               });
    }

    static void SetStoreValue(const char* name, const Win32::DWORD value)
    {
        Win32::HKEY key = nullptr;
        ASSERT_EQ(Win32::RegCreateKeyExA(Win32::HKEY_CURRENT_USER, "SOFTWARE\\Brightfold\\Pastimes\\GreenAtlas", 0,
                                         nullptr, Win32::REG_OPTION_NON_VOLATILE, Win32::KEY_ALL_ACCESS, nullptr, &key,
                                         nullptr),
                  0);
        EXPECT_EQ(Win32::RegSetValueExA(key, name, 0, Win32::REG_DWORD, reinterpret_cast<const Win32::BYTE*>(&value),
                                        sizeof(value)),
                  0);
        Win32::RegCloseKey(key);
    }

    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> DataFiles() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder()))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }

    static void ExpectSameRun(const RunResult& recorded, const RunResult& replayed)
    {
        EXPECT_FALSE(replayed.ranAway) << "the replay never ended";
        EXPECT_EQ(replayed.updates, recorded.updates);
        EXPECT_EQ(replayed.score, recorded.score);
        ASSERT_FALSE(recorded.screen.empty());
        ASSERT_EQ(replayed.screen.size(), recorded.screen.size());
        size_t differing = 0;
        for (size_t index = 0; index < recorded.screen.size(); ++index)
            differing += recorded.screen[index] != replayed.screen[index];
        EXPECT_EQ(differing, 0u) << "pixels differ at the close";
    }

    bool DemoWritten() const
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mFolder.Path() / "data"))
            if (entry.path().filename() == "zestapp.dmo")
                return true;
        return false;
    }

    static constexpr int32_t kSettleUpdates = 10;
    // Chains the player plays in the first habitat before closing the window.
    static constexpr int32_t kChains = 2;

    MainThreadClock mMainClock;
    DemoGameApp* mGame = nullptr;
    std::deque<PlayerStep> mSteps;
    ScriptedInput mInput;
    int32_t mSettleUntil = 0;
};

TEST_F(DemoReplayTest, AReplayRepeatsTheRecordedPlayAndLeavesTheChangedWorldAlone)
{
    std::vector<PlayerStep> steps = ToMainMenuAsNewPlayer("Ann");
    for (std::vector<PlayerStep> part : {HighScoresAndBack(), IntoFirstHabitat()})
        steps.insert(steps.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    for (int32_t chain = 0; chain < kChains; ++chain)
        steps.push_back(PlayChain());
    steps.push_back(Close("the board at rest after the chains", [this] { return BoardAtRest(); }));
    const RunResult recorded = Run("-record", steps);
    ASSERT_FALSE(recorded.ranAway);
    EXPECT_GT(recorded.score, 0) << "the chains scored nothing";
    ASSERT_TRUE(DemoWritten()) << "no demo written";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});

    // Another player's world: other files, clipboard and settings.
    ASSERT_NO_FATAL_FAILURE(WriteProfilesFile({"Bob", "Cy"}, 1));
    fs::remove(DataFolder() / "options.dat");
    Tests::WriteBytes(DataFolder() / "scoreslists.dat", std::string(3, '\x7f'));
    SDL_SetClipboardText("not the recording's clipboard");
    SetStoreValue("Is3D", 0);
    SetStoreValue("Test3D\\RuntimeError", 1);
    const std::map<std::string, std::string> before = DataFiles();

    const RunResult replayed = Run("-play");
    ExpectSameRun(recorded, replayed);
    EXPECT_EQ(DataFiles(), before) << "the replay wrote, moved or set aside a real file";
}

TEST_F(DemoReplayTest, ADamagedProfileFileRefusedInTheRecordingStaysWhereItIsInTheReplay)
{
    const std::string damaged("\x01\0\0\0\0\0\0\0\x7f\x7f" "Ann", 13);
    fs::create_directories(DataFolder());
    Tests::WriteBytes(ProfilesFile(), damaged);
    std::vector<PlayerStep> steps = ToMainMenuAsNewPlayer("Ann");
    steps.push_back(Close("the main menu again", [this] { return MenuReady(); }));
    const RunResult recorded = Run("-record", steps);
    ASSERT_FALSE(recorded.ranAway);
    ASSERT_EQ(mBoxes.size(), 1u);
    EXPECT_NE(mBoxes.front().text.find("damaged"), std::string::npos) << mBoxes.front().text;
    EXPECT_EQ(ReadFile(DataFolder() / (std::string(ProfileStore::kFileName) + ".damaged")), damaged);

    fs::remove(DataFolder() / (std::string(ProfileStore::kFileName) + ".damaged"));
    Tests::WriteBytes(ProfilesFile(), damaged);
    const std::map<std::string, std::string> before = DataFiles();
    mBoxes.clear();

    const RunResult replayed = Run("-play");
    ExpectSameRun(recorded, replayed);
    EXPECT_EQ(DataFiles(), before);
}

} // namespace
