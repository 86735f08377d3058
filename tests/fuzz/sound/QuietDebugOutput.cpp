// The start of the targets that link this: the readers report every input they refuse,
// which would flood the fuzzing log, so their debug output is silenced.

#include "platform/win32/DebugOutput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win32::SetDebugOutputSink(nullptr);
    return 0;
}
