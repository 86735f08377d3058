// Any bytes as the contents of profiles.dat, then the current profile's saved game continued
// as the player's Continue continues it: the game's session on its saved stage and board,
// played for a bounded number of updates by a scripted player who drags chains across the
// board and uses the power items, with the screen drawn now and then.
//
// The game runs headless and without sound on the DirectDraw stand-in from the main.pak of
// the build tree, started once; each input gets the same start: one profile with the fuzz
// profile copied over it, the same random seeds, no tips.

#include "framework/app/common/Assert.h"
#include "framework/app/common/RuntimeRandom.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/model/GameOptions.h"
#include "game/model/HabitatRegistry.h"
#include "game/model/PlayerProfile.h"
#include "game/model/ProfileStore.h"
#include "game/model/SavedGameCheck.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/StoryScreens.h"
#include "game/screens/TitleScreen.h"
#include "platform/win32/Library.h"
#include "platform/win32/MessageBox.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <tuple>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Updates per input, and the updates between two looks of the scripted player at the board,
// who makes a gesture when it is in play and at rest.
constexpr int32_t kUpdates = 900;
constexpr int32_t kUpdatesPerGesture = 4;
// Updates between two drawings of the whole screen, as the main loop draws it.
constexpr int32_t kUpdatesPerDrawing = 30;
// Tiles a scripted chain may grow by after its first.
constexpr int32_t kMostChainSteps = 5;
// Rounds of the deferred deletion after the session goes: a deleted widget may queue more.
constexpr int32_t kDeletionRounds = 10;
constexpr uint32_t kSeed = 20261212;

// The game with a player of its own from the start (no name entry) that never writes its
// files at the end.
class FuzzGameApp : public GameApp {
public:
    FuzzGameApp()
    {
        mCommandLineParsed = true;
        mVSyncTiming = true;
        // Without sound: no mixing thread runs beside the fuzzer.
        mNoSound = true;
    }

    bool ChangeDirectoryHook(const std::string&) override { return true; }
    void TitleScreenIsFinished() override
    {
        AddProfile(std::make_unique<PlayerProfile>("Fuzz"));
        GameApp::TitleScreenIsFinished();
    }
    void OnShutdown() override {}

    void RunUpdate()
    {
        RunSmoothUpdate(1.0f);
        DeleteDeferredWidgets();
    }
};

FuzzGameApp* gApp = nullptr;

// A screen that takes every drawing and keeps none: the drawing code works out all its
// places as on the real screen, at none of the cost of its pixels.
class DiscardingScreen : public Zest::Image {
public:
    DiscardingScreen(const int width, const int height)
    {
        mWidth = width;
        mHeight = height;
    }
};

// Every widget drawn as the main loop draws them, onto the discarding screen.
void DrawScreen(GameApp& app)
{
    DiscardingScreen screen(app.mWidth, app.mHeight);
    Zest::Image* const display = app.mWidgetManager->mScreenImage;
    app.mWidgetManager->mScreenImage = &screen;
    app.mWidgetManager->MarkAllDirty();
    app.mWidgetManager->DrawScreen();
    app.mWidgetManager->mScreenImage = display;
}

// The game from Init to its main menu, as the player gets there: loading, the title's
// button, the menu's first update.
void StartGame(FuzzGameApp& app)
{
    app.Init();
    app.StartLoadingThread();
    app.WaitForLoadingThread();
    app.TryFixedUpdate();
    TitleScreen* const title = app.mTitleScreen;
    if (title == nullptr) {
        std::fprintf(stderr, "saved_game_fuzzer: the game did not load (is main.pak built?)\n");
        std::abort();
    }
    title->UpdateSmooth(1.0f);
    title->OnClickHere();
    for (int32_t update = 0; update < 1000 && app.mTitleScreen != nullptr; ++update)
        title->UpdateSmooth(1.0f);
    ZEST_ASSERT(app.mTitleScreen == nullptr);
    app.DeleteDeferredWidgets();
    app.mWidgetManager->UpdateFrame();
    ZEST_ASSERT(app.GetCurrentProfile() != nullptr);
}

// A press on the tile of the cell, then up to `steps` drags that grow the chain greedily:
// each tries the neighbours of the chain's last tile in turn and keeps the first the board
// takes; the release hands the chain to the session.
void DragChain(GameApp& app, GameBoard& board, const int32_t cell, const int32_t steps)
{
    const BoardTile* const tile = board.TileAtIndex(cell);
    if (tile == nullptr)
        return;
    Zest::WidgetManager& widgets = *app.mWidgetManager;
    const auto at = [](const BoardTile& target) {
        const auto [x, y] = target.GetCenter();
        return std::pair<int, int>(static_cast<int>(x), static_cast<int>(y));
    };
    auto [x, y] = at(*tile);
    widgets.MouseMove(x, y);
    widgets.MouseDown(x, y, 1);
    for (int32_t step = 0; step < steps && !board.mChain.empty(); ++step) {
        const auto [column, row] = board.GetCell(board.mChain.back());
        const size_t length = board.mChain.size();
        for (int32_t neighbour = 0; neighbour < 9 && board.mChain.size() == length; ++neighbour) {
            const BoardTile* const next = board.GetTile(column + neighbour % 3 - 1, row + neighbour / 3 - 1);
            if (next == nullptr || board.IsInSelection(next))
                continue;
            std::tie(x, y) = at(*next);
            widgets.MouseDrag(x, y);
        }
        if (board.mChain.size() == length)
            break;
    }
    widgets.MouseUp(x, y, 1);
}

// The scripted player's gesture of that number on a board in play and at rest: mostly a
// chain from a cell that moves on each time, now and then a power item first. False, doing
// nothing, while the board is not ready for one.
bool Gesture(FuzzGameApp& app, const int32_t number)
{
    GameSession* const session = app.mGameSession;
    if (session == nullptr || session->mBoard == nullptr || session->mState != STATE_PLAY ||
        session->mBoard->mPhase != PHASE_IDLE || !session->mBoard->IsSettled())
        return false;
    switch (number % 6) {
    case 2:
        session->ArmTorch();
        break;
    case 4:
        session->ArmWater();
        break;
    case 5:
        session->UseShuffle();
        return true;
    default:
        break;
    }
    // Match search takes single clicks on its targets.
    const int32_t steps = session->mMode == MODE_MATCH_SEARCH ? 0 : kMostChainSteps;
    DragChain(app, *session->mBoard, (number * 7) % GameBoard::kCells, steps);
    return true;
}

// The saved game of the current profile continued as the game selection's Continue does,
// its world map passed and its level started.
void ContinueSavedGame(FuzzGameApp& app)
{
    const PlayerProfile& profile = *app.GetCurrentProfile();
    int32_t habitat = app.mHabitats.GetHabitatIndexByName(profile.mHabitatName);
    if (habitat == HabitatRegistry::NO_HABITAT)
        habitat = app.mHabitats.GetFirstHabitatIndex();
    app.StartGameSession(1, habitat);
    ZEST_ASSERT(app.mGameSession != nullptr);
    app.RunUpdate();
    if (app.mGameSession->mGameMap != nullptr)
        app.mGameSession->OnGameMapDone();
    app.RunUpdate();
    if (app.mGameSession->mBoard == nullptr)
        app.mGameSession->StartLevel();
    // The first habitat's introduction of a new adventure closes at once.
    if (StoryScreens* const page = app.mStoryScreens) {
        page->mState = StoryScreens::PAGE_LEFT;
        page->UpdateSmooth(1.0f);
        app.DeleteDeferredWidgets();
    }
}

void EndSession(FuzzGameApp& app)
{
    app.RemoveGameSession();
    for (int32_t round = 0; round < kDeletionRounds && !app.mDeferredDeletes.empty(); ++round)
        app.DeleteDeferredWidgets();
    ZEST_ASSERT(app.mDeferredDeletes.empty());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The game's data folders, in a folder of the run's own.
    static Tests::TemporaryFolder* const userFolders = new Tests::TemporaryFolder();
    Tests::UseUserFoldersIn(userFolders->Path());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Win32::SetMessageBoxSink([](const Win32::MessageBoxRequest&) { return Win32::IDOK; });
    // Loaded here, the stand-in stays loaded between inputs, as the fuzzer's counters of its
    // code need.
    Win32::LoadLibraryA("ddraw.dll");
    // The game maps main.pak from the top of the build tree as it starts; the fuzzer's own
    // paths stay relative to the folder it was started in.
    const fs::path startFolder = fs::current_path();
    fs::current_path(GREENATLAS_BUILD_DIR);
    gApp = new FuzzGameApp();
    StartGame(*gApp);
    fs::current_path(startFolder);
    // The game goes before the objects its start made (registered after them, this runs
    // first), and its folders after it.
    std::atexit([] {
        delete gApp;
        gApp = nullptr;
        delete userFolders;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGameApp& app = *gApp;
    ProfileStore store;
    if (!store.Decode(std::span<const uint8_t>(data, size), app.mHabitats) || store.GetCurrentProfile() == nullptr)
        return 0;
    // Whatever the file held, what the store gives is a saved game play can use.
    ZEST_ASSERT(IsSavedGamePlayable(*store.GetCurrentProfile(), app.mHabitats));
    *app.GetCurrentProfile() = *store.GetCurrentProfile();
    Zest::SRand(kSeed);
    app.GetGameRandom().Seed(kSeed);
    GameOptionsHolder::Instance().mTutorialTips = false;

    ContinueSavedGame(app);
    int32_t gestures = 0;
    for (int32_t update = 0; update < kUpdates && app.mGameSession != nullptr; ++update) {
        if (update % kUpdatesPerGesture == kUpdatesPerGesture - 1 && Gesture(app, gestures))
            ++gestures;
        app.RunUpdate();
        if (update % kUpdatesPerDrawing == 0)
            DrawScreen(app);
    }
    EndSession(app);
    return 0;
}
