#pragma once
// The game as a benchmark runs it: the application reads its content from the build tree's
// top (where main.pak lies) and keeps its players' files in temporary XDG folders, headless.

#include "game/app/GameApp.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Bench {

// The game as the player starts it, except that it reads its content from the working
// folder and leaves the benchmark's own command line alone.
class BenchGameApp : public GameApp {
public:
    BenchGameApp() { mCommandLineParsed = true; }
    bool ChangeDirectoryHook(const std::string&) override { return true; }
};

// Temporary XDG folders for the benchmark's whole run, the dummy video and audio drivers,
// and the build tree as the working folder.
class Folders {
public:
    static Folders& Get()
    {
        static Folders folders;
        return folders;
    }

    // The data folder as a player's first start finds it: no sound cache.
    void ForgetData()
    {
        const std::filesystem::path data = mRoot.File("data");
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
    }

    ~Folders() { std::filesystem::current_path(mOldFolder); }

private:
    Folders()
    {
        Tests::UseUserFoldersIn(mRoot.Path());
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::current_path(GREENATLAS_BUILD_DIR);
    }

    const Tests::TemporaryFolder mRoot;
    const std::filesystem::path mOldFolder = std::filesystem::current_path();
};

// Starts the game and waits for its loading thread to load "Game"; false, with the
// benchmark's error set, when either fails.
inline bool StartAndLoad(BenchGameApp& app, benchmark::State& state)
{
    app.Init();
    if (app.mShutDown) {
        state.SkipWithError("the game did not start");
        return false;
    }
    app.StartLoadingThread();
    app.WaitForLoadingThread();
    if (app.mLoadingFailed || app.mLoadingDone != app.mLoadingTotal) {
        state.SkipWithError("loading \"Game\" failed");
        return false;
    }
    return true;
}

} // namespace Bench
