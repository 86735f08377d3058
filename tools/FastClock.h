#pragma once
// The clock of a host that runs the game faster than real time. It reads the system's
// monotonic clock plus the time the main thread has slept since the clock was sped up: from
// then on a sleep of the main thread (the main loop waiting for its next fixed update) only
// moves the clock on, so that updates follow each other as fast as they can be computed
// while the game still sees its usual 10 milliseconds between them. Other threads (loading,
// cursor, sound) keep sleeping for real. Until SpeedUp the clock is the system's.

#include "platform/win32/Clock.h"

#include <atomic>
#include <cstdint>
#include <thread>

class FastClock : public Win32::Clock {
public:
    // The thread that makes the clock is the main thread.
    FastClock();

    uint32_t TickCount() override;
    bool PerformanceFrequency(int64_t* countsPerSecond) override;
    bool PerformanceCounter(int64_t* count) override;
    uint64_t TimeStampCounter() override;
    void Sleep(uint32_t milliseconds) override;

    // From now on the main thread's sleeps only move the clock on; false sleeps for real again.
    void SpeedUp(const bool fast) { mFast.store(fast); }
    bool IsFast() const { return mFast.load(); }

private:
    int64_t Nanoseconds() const;

    const std::thread::id mMainThread;
    // Written by the main thread only; read by every thread that reads the clock.
    std::atomic<int64_t> mSkippedNanoseconds{0};
    // Read by every thread that sleeps.
    std::atomic<bool> mFast{false};
};
