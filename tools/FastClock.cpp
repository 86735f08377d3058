#include "tools/FastClock.h"

#include <algorithm>
#include <chrono>

namespace {

// A main-thread sleep moves the clock on by this much at least. The main loop draws a frame
// whenever it has caught up with the clock, and otherwise after at most a set number of
// fixed updates (ZestAppBase::ProcessFrame); finding itself always behind, as on a machine
// too slow to draw every frame, it draws only that often. Drawing is most of an update's
// cost. A tenth of a second is that longest stretch at any update multiplier
// (ZestAppBase::mUpdateMultiplier): ten times the multiplier updates of 10 milliseconds
// divided by it.
constexpr int64_t kCatchUpMilliseconds = 100;

} // namespace

FastClock::FastClock() : mMainThread(std::this_thread::get_id()) {}

int64_t FastClock::Nanoseconds() const
{
    const int64_t real =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return real + mSkippedNanoseconds.load();
}

uint32_t FastClock::TickCount() { return static_cast<uint32_t>(Nanoseconds() / 1000000); }

bool FastClock::PerformanceFrequency(int64_t* const countsPerSecond)
{
    *countsPerSecond = 1000000000;
    return true;
}

bool FastClock::PerformanceCounter(int64_t* const count)
{
    *count = Nanoseconds();
    return true;
}

// One count a nanosecond: the program reads the counter only for differences.
uint64_t FastClock::TimeStampCounter() { return static_cast<uint64_t>(Nanoseconds()); }

void FastClock::Sleep(const uint32_t milliseconds)
{
    if (mFast && std::this_thread::get_id() == mMainThread) {
        mSkippedNanoseconds.fetch_add(std::max<int64_t>(milliseconds, kCatchUpMilliseconds) * 1000000);
        return;
    }
    Win32::Clock::Sleep(milliseconds);
}
