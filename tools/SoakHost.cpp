// The game played round after round in one process, headless, to find what it keeps in
// memory: title, main menu and all, driven by a scripted player (SoakPlayer) through the
// window's event queue.
// Usage: soak_host [--minutes M] [--rounds N] [--seed S]
//
// A round is a new adventure from the main menu, its first stage cleared with chains chosen
// from the board, Save and exit, Continue, and Save and exit back to the main menu. Rounds
// follow each other until M minutes of real time have passed (a round that has begun is
// finished) or N rounds are played, whichever comes first; at least one of the two is
// given. After each round a line gives the round, the seconds since the start, the heap in
// use and the resident memory, in bytes. The heap is glibc's count of allocated bytes
// (mallinfo2: in use plus mapped blocks); under AddressSanitizer, whose allocator glibc does
// not see, it is the sanitizer's own count. The line says which.
//
// Once the game's content is loaded the game runs faster than real time, with the
// framework's own means: its main loop's waits for the next fixed update are skipped
// (FastClock), so that the loop always finds itself behind and runs update after update,
// drawing a frame only at the latest point its update multiplier allows (SoakPlayer sets it
// to a frame every 40 updates). The game still counts 10 milliseconds between updates; a
// round takes about 40 seconds of game time.
//
// The run fails, with status 1 and a message, when a step of a round does not reach its
// screen within its number of updates (the game is shut down then, never left hanging),
// when the game ends with an error, or when the heap in use after the last round is more
// than 2 MiB away from its value after the first. Bad arguments end with status 2. The
// player's files go to a fresh temporary folder, removed at the end.
//
// The game's random generators get a seed of the host's once the content is loaded (see
// SoakPlayer.h); the second line gives it, and --seed S deals the same boards again.

#include "game/app/GameApp.h"
#include "platform/win32/Process.h"
#include "tools/FastClock.h"
#include "tools/HostSupport.h"
#include "tools/SoakPlayer.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <variant>

#if !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#elif __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// The sanitizer runtime's public count of the bytes its allocator has handed out and not
// taken back; GCC installs no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr const char* kUsage = "Usage: soak_host [--minutes M] [--rounds N] [--seed S]\n"
                               "  plays rounds until M minutes have passed or N rounds are played;\n"
                               "  S seeds the game's randomness (a new seed every run otherwise).\n";
// The heap after the last round may differ this much from its value after the first.
constexpr int64_t kHeapToleranceBytes = 2 * 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kHeapSource = "sanitizer allocator";
int64_t HeapInUse() { return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes()); }
#else
constexpr const char* kHeapSource = "mallinfo2";
int64_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}
#endif

// The resident set from /proc/self/statm; -1 when it cannot be read.
int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t sizePages = 0;
    int64_t residentPages = -1;
    statm >> sizePages >> residentPages;
    return statm ? residentPages * sysconf(_SC_PAGESIZE) : -1;
}

struct SoakRequest {
    std::optional<int32_t> minutes;
    std::optional<int32_t> rounds;
    std::optional<int32_t> seed;
};

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "soak_host: %s\n%s", problem.c_str(), kUsage);
    return kBadArguments;
}

// The request, or the exit status of a usage message.
std::variant<SoakRequest, int> ParseArguments(const int argc, char** const argv)
{
    SoakRequest request;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option != "--minutes" && option != "--rounds" && option != "--seed")
            return Usage("unknown argument \"" + std::string(option) + "\"");
        if (i + 1 == argc)
            return Usage(std::string(option) + " needs a value");
        const std::string_view value = argv[++i];
        const std::optional<int32_t> number = ParseNumber(value);
        if (!number || *number <= 0)
            return Usage(std::string(option) + " takes a number above 0, not \"" + std::string(value) + "\"");
        (option == "--minutes" ? request.minutes : option == "--rounds" ? request.rounds : request.seed) = number;
    }
    if (!request.minutes && !request.rounds)
        return Usage("give --minutes, --rounds or both");
    return request;
}

// A seed for a run that was given none, in the range --seed takes.
int32_t DrawSeed()
{
    std::random_device device;
    return std::uniform_int_distribution<int32_t>(1, INT32_MAX)(device);
}

// Fresh XDG folders for the player's files, the settings and the single-instance lock, so
// that the run neither reads nor changes a real player's, nor meets another game.
class TemporaryHome {
public:
    TemporaryHome()
    {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "soak_host.XXXXXX").string();
        if (error || mkdtemp(pattern.data()) == nullptr)
            return;
        mFolder = pattern;
        for (const auto& [variable, name] : {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                             std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
            const fs::path folder = mFolder / name;
            fs::create_directory(folder, error);
            setenv(variable, folder.c_str(), 1);
        }
        fs::permissions(mFolder / "runtime", fs::perms::owner_all, error);
    }
    ~TemporaryHome()
    {
        std::error_code error;
        if (!mFolder.empty())
            fs::remove_all(mFolder, error);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool IsMade() const { return !mFolder.empty(); }

private:
    fs::path mFolder;
};

// The figures after each round, and when to stop.
class RoundLog {
public:
    explicit RoundLog(const SoakRequest& request) : mRequest(request) {}

    // Prints the round's line; true when another round follows.
    bool EndRound(const int32_t round)
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
        const int64_t heap = HeapInUse();
        if (round == 1)
            mFirstHeap = heap;
        mLastHeap = heap;
        std::printf("round %d  elapsed %.1f s  heap %lld bytes (%s)  rss %lld bytes\n", round, seconds,
                    static_cast<long long>(heap), kHeapSource, static_cast<long long>(ResidentBytes()));
        std::fflush(stdout);
        const bool moreRounds = !mRequest.rounds || round < *mRequest.rounds;
        const bool moreTime = !mRequest.minutes || seconds < *mRequest.minutes * 60.0;
        return moreRounds && moreTime;
    }

    // The heap check over the rounds played; false, with its message, when it fails.
    bool CheckHeap(const int32_t rounds) const
    {
        const int64_t growth = mLastHeap - mFirstHeap;
        std::printf("heap after round 1 %lld bytes, after round %d %lld bytes: %+lld bytes (at most %lld allowed)\n",
                    static_cast<long long>(mFirstHeap), rounds, static_cast<long long>(mLastHeap),
                    static_cast<long long>(growth), static_cast<long long>(kHeapToleranceBytes));
        if (growth > kHeapToleranceBytes || growth < -kHeapToleranceBytes) {
            std::fprintf(stderr, "soak_host: FAILED: the heap in use changed by %+lld bytes from round 1 to round %d\n",
                         static_cast<long long>(growth), rounds);
            return false;
        }
        return true;
    }

private:
    const SoakRequest mRequest;
    const std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    int64_t mFirstHeap = 0;
    int64_t mLastHeap = 0;
};

int RunSoak(const SoakRequest& request, char** const argv)
{
    const TemporaryHome home;
    if (!home.IsMade())
        return Usage("no temporary folder could be made for the player's files");
    std::printf("soak_host: %s%s%s; the game runs as fast as it can once loaded; heap from the %s\n",
                request.rounds ? (std::to_string(*request.rounds) + " rounds").c_str() : "",
                request.rounds && request.minutes ? " or " : "",
                request.minutes ? (std::to_string(*request.minutes) + " minutes").c_str() : "", kHeapSource);
    const auto seed = static_cast<uint32_t>(request.seed ? *request.seed : DrawSeed());
    std::printf("soak_host: seed %u (--seed %u deals the same boards)\n", seed, seed);
    std::fflush(stdout);

    // The framework reads no parameter of the host's.
    Win32::SetCommandLine(1, argv);
    FastClock clock;
    Win32::SetClock(&clock);
    RoundLog log(request);
    auto app = std::make_unique<GameApp>();
    SoakPlayer player(*app, clock, seed, [&log](const int32_t round) { return log.EndRound(round); });
    const int gameStatus = RunGameWithWatcher(*app, &player);
    // The game has shut down under the fast clock; the application's destruction waits in
    // real time, and the objects the framework makes on first use go at exit after the
    // application (see GameAppHolder).
    clock.SpeedUp(false);
    app.reset();
    Win32::SetClock(nullptr);

    if (!player.GetFailure().empty()) {
        std::fprintf(stderr, "soak_host: FAILED: %s\n", player.GetFailure().c_str());
        return kFailed;
    }
    if (gameStatus != 0) {
        std::fprintf(stderr, "soak_host: FAILED: the game ended with status %d\n", gameStatus);
        return kFailed;
    }
    const int32_t rounds = player.GetRoundsPlayed();
    if (rounds == 0) {
        std::fprintf(stderr, "soak_host: FAILED: the game ended before a round was played\n");
        return kFailed;
    }
    if (!log.CheckHeap(rounds))
        return kFailed;
    std::printf("soak_host: %d rounds passed\n", rounds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::variant<SoakRequest, int> parsed = ParseArguments(argc, argv);
    if (const int* const status = std::get_if<int>(&parsed))
        return *status;
    return RunSoak(std::get<SoakRequest>(parsed), argv);
}
