/*
 * Writes a file with raw descriptors and fixed buffers: the constructor copies both paths and
 * opens the temporary, Write appends, Commit syncs, closes and renames, and the destructor removes
 * a temporary never committed.
 */
#include "framework/app/common/SignalSafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>

namespace Zest {
namespace {

// Copies the path with '\' as '/'; false when it does not fit.
bool CopyNativePath(const char* path, char* const destination, const size_t size, const char* const suffix)
{
    size_t length = 0;
    for (const char* part : {path, suffix}) {
        for (; *part != '\0'; ++part) {
            // Keeps room for the terminator: with size 4, "abc" fits and "abcd" is refused.
            if (length + 1 >= size)
                return false;
            destination[length++] = *part == '\\' ? '/' : *part;
        }
    }
    destination[length] = '\0';
    return true;
}

} // namespace

SignalSafeFile::SignalSafeFile(const char* const path)
{
    if (!CopyNativePath(path, mPath, sizeof(mPath), "") ||
        !CopyNativePath(path, mTemporaryPath, sizeof(mTemporaryPath), ".new"))
        return;
    // O_TRUNC empties a ".new" left by an interrupted save; after a failed copy mFd stays -1 and
    // every call returns false.
    mFd = open(mTemporaryPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

SignalSafeFile::~SignalSafeFile()
{
    if (mFd < 0)
        return;
    close(mFd);
    unlink(mTemporaryPath);
}

bool SignalSafeFile::Write(const void* const data, size_t length)
{
    if (mFd < 0 || mFailed)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(mFd, bytes, length);
        // An interrupted call is retried; a short write resumes after the bytes written, and 0
        // counts as failure so the loop cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            mFailed = true;
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool SignalSafeFile::Commit()
{
    if (mFd < 0)
        return false;
    const bool written = !mFailed && fsync(mFd) == 0;
    const bool closed = close(mFd) == 0;
    mFd = -1;
    if (written && closed && std::rename(mTemporaryPath, mPath) == 0)
        return true;
    unlink(mTemporaryPath);
    return false;
}

} // namespace Zest
