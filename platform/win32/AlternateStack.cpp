#include "platform/win32/ExceptionSupport.h"

#include <sys/mman.h>
#include <unistd.h>

namespace Win32 {
namespace {

// Per thread: whether the thread's current alternate stack is one of ours.
thread_local bool tHasOwnStack = false;

size_t PageBytes()
{
    const long bytes = sysconf(_SC_PAGESIZE);
    return bytes > 0 ? static_cast<size_t>(bytes) : 4096;
}

} // namespace

AlternateStack::AlternateStack()
{
    const size_t guardBytes = PageBytes();
    const size_t mappingBytes = guardBytes + kBytes;
    void* const mapping =
        mmap(nullptr, mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    // The stack grows down, so its guard is the lowest page.
    stack_t stack = {};
    stack.ss_sp = static_cast<char*>(mapping) + guardBytes;
    stack.ss_size = kBytes;
    if (mprotect(mapping, guardBytes, PROT_NONE) != 0 || sigaltstack(&stack, &mPrevious) != 0) {
        munmap(mapping, mappingBytes);
        return;
    }
    mMapping = mapping;
    mMappingBytes = mappingBytes;
    mPreviousWasOwn = tHasOwnStack;
    tHasOwnStack = true;
}

AlternateStack::~AlternateStack()
{
    if (mMapping == nullptr)
        return;
    // An empty stack_t with SS_DISABLE when the thread had none before.
    stack_t previous = mPrevious;
    if ((previous.ss_flags & SS_DISABLE) != 0)
        previous = {nullptr, SS_DISABLE, 0};
    sigaltstack(&previous, nullptr);
    munmap(mMapping, mMappingBytes);
    tHasOwnStack = mPreviousWasOwn;
}

bool AlternateStack::CallingThreadHasOne() { return tHasOwnStack; }

} // namespace Win32
