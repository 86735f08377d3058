#pragma once
// What the rest of this layer does for the unhandled-exception filter (Exceptions.h): each
// thread it starts gets an alternate signal stack, and the table of loaded modules follows
// the libraries it loads and frees.

#include <csignal>
#include <cstddef>

namespace Win32 {

// The calling thread's alternate signal stack for as long as this object lives, so that a
// fault handler still runs when the thread's own stack has overflowed. Made and destroyed
// on the same thread; the stack that was there before (the sanitizers' own) is put back
// when it goes.
class AlternateStack {
public:
    // Usable bytes, enough for the filter to format its report text on; below them lies one
    // page that is never readable, so that an overflow of this stack faults at once.
    static constexpr size_t kBytes = 256 * 1024;

    AlternateStack();
    ~AlternateStack();
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

    // False when the stack could not be mapped or set: the thread's handlers then run on
    // whatever alternate stack it had before, or on its own stack.
    bool Active() const { return mMapping != nullptr; }

    // True while the calling thread runs its handlers on a stack that one of these made.
    static bool CallingThreadHasOne();

private:
    void* mMapping = nullptr;
    size_t mMappingBytes = 0;
    stack_t mPrevious = {};
    bool mPreviousWasOwn = false;
};

// True while a filter is installed.
bool IsUnhandledExceptionFilterInstalled();

// Re-reads the module table when a filter is installed; LoadLibraryA and FreeLibrary call it
// after they have mapped or unmapped a shared library.
void RefreshModuleTableWhileFilterInstalled();

} // namespace Win32
