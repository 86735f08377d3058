#pragma once
// A file replaced whole from inside a signal handler: written as "<path>.new" with plain
// system calls, then renamed over the path once everything reached the disk. Nothing
// allocates. A file that is not committed is removed and leaves the old one as it was.
// Paths are native ('/'); one written with '\' is translated into the object's own buffer.

#include <cstddef>
#include <cstdint>

namespace Zest {

class SignalSafeFile {
public:
    explicit SignalSafeFile(const char* path);
    ~SignalSafeFile();
    SignalSafeFile(const SignalSafeFile&) = delete;
    SignalSafeFile& operator=(const SignalSafeFile&) = delete;

    // False once any write failed; later writes are skipped.
    bool Write(const void* data, size_t length);
    // Flushes to the disk and renames over the path; false, with the old file kept, when
    // anything failed.
    bool Commit();

private:
    static constexpr size_t kMaxPath = 4096;

    char mPath[kMaxPath];
    char mTemporaryPath[kMaxPath + 4];
    int mFd = -1;
    bool mFailed = false;
};

} // namespace Zest
