// A frame of the game in play, as the player's machine makes it at 60 frames a second: the
// game starts from main.pak, a new player starts the first Amazon stage through the world
// map's Done, the introduction closes, and once the board has dealt its tiles and comes to
// rest each measured frame is the main loop's: the fixed and the smooth update, the screen
// drawn (the habitat, the head-up display, the board) and presented, in 3D (the default)
// and in 2D. Its own program, since a process holds one application at a time.

#include "bench/BenchGameApp.h"
#include "framework/directx/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/GameOptions.h"
#include "game/model/PlayerProfile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/StoryScreens.h"
#include "game/screens/TitleScreen.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The seed of the deal, so that every run measures the same board.
constexpr uint32_t kRandomSeed = 20261212;
// More frames than any step of the way takes, at 60 a second.
constexpr int kFrameLimit = 3000;

// The game with a player of its own, who is current before the main menu shows, so that
// it asks for no name.
class PlayingApp : public Bench::BenchGameApp {
public:
    void TitleScreenIsFinished() override
    {
        AddProfile(std::make_unique<PlayerProfile>("Bench"));
        GameApp::TitleScreenIsFinished();
    }

    // One frame of the main loop at 60 frames a second: the fixed update, the widgets'
    // smooth update and the deferred deletions.
    void RunFrame()
    {
        TryFixedUpdate();
        RunSmoothUpdate(1.0f);
        DeleteDeferredWidgets();
    }

    // Frames until the condition holds; false when it never did.
    bool RunUntil(const std::function<bool()>& condition)
    {
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            if (condition())
                return true;
            RunFrame();
        }
        return false;
    }
};

// The title's button pressed once it shows, and the title run until it hands over.
bool PassTitle(PlayingApp& app)
{
    TitleScreen* const title = app.mTitleScreen;
    if (title == nullptr)
        return false;
    title->UpdateSmooth(1.0f);
    if (title->mClickHereButton == nullptr)
        return false;
    title->OnClickHere();
    for (int frame = 0; frame < kFrameLimit && app.mTitleScreen != nullptr; ++frame)
        title->UpdateSmooth(1.0f);
    app.DeleteDeferredWidgets();
    return app.mTitleScreen == nullptr;
}

// The first Amazon stage in play as a new player reaches it, without tips: the world map
// opens and its Done is pressed, the introduction leaves, the board deals its tiles and
// comes to rest. An empty text, or what went wrong.
const char* StartPlay(PlayingApp& app)
{
    if (!PassTitle(app))
        return "the title never handed over to the main menu";
    GameOptionsHolder::Instance().mTutorialTips = false;
    app.StartGameSession(0, 0);
    GameSession* const session = app.mGameSession;
    if (session == nullptr)
        return "no game session started";
    if (!app.RunUntil([&] { return session->mState == STATE_MAP_OPEN; }))
        return "the world map never opened";
    session->OnGameMapDone();
    if (!app.RunUntil([&] { return app.mStoryScreens != nullptr; }))
        return "the introduction never opened";
    app.mStoryScreens->mState = StoryScreens::PAGE_LEFT;
    const bool atRest = app.RunUntil([&] {
        const GameBoard* const board = session->mBoard;
        return session->mState == STATE_PLAY && board != nullptr && board->mPhase == PHASE_IDLE &&
               board->IsSettled();
    });
    return atRest ? "" : "the board never came to rest in play";
}

void BM_PlayFrame(benchmark::State& state)
{
    const bool is3D = state.range(0) != 0;
    Bench::Folders::Get();
    PlayingApp app;
    if (!Bench::StartAndLoad(app, state))
        return;
    app.SeedRandomGenerators(kRandomSeed);
    app.TryFixedUpdate();
    app.Set3DEnabled(is3D, true);
    if (app.Is3DEnabled() != is3D) {
        state.SkipWithError(is3D ? "the display does not draw in 3D" : "the display does not draw in 2D");
        return;
    }
    app.mVSyncTiming = true;
    if (const char* const problem = StartPlay(app); *problem != '\0') {
        state.SkipWithError(problem);
        return;
    }
    for (auto _ : state) {
        app.RunFrame();
        app.mWidgetManager->DrawScreen();
        app.mDisplay->Redraw();
    }
    state.SetLabel(is3D ? "3D" : "2D");
}
BENCHMARK(BM_PlayFrame)->ArgName("is_3d")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
