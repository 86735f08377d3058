#include "platform/win32/SystemVersion.h"

#include "platform/win32/Kernel.h"

#include <sys/utsname.h>

#include <cstddef>

namespace Win32 {
namespace {

// Reads the decimal number at `text`, stopping at the first other character; numbers too
// large for a DWORD stop at its largest value.
DWORD ReadVersionNumber(const char*& text)
{
    DWORD value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const DWORD digit = static_cast<DWORD>(*text - '0');
        value = value > (0xFFFFFFFFu - digit) / 10 ? 0xFFFFFFFFu : value * 10 + digit;
    }
    return value;
}

} // namespace

BOOL GetVersionExA(OSVERSIONINFOA* const info)
{
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    utsname system = {};
    if (uname(&system) != 0) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    // "6.1.0-18-amd64": the numbers before the first other character.
    DWORD* const numbers[] = {&info->dwMajorVersion, &info->dwMinorVersion, &info->dwBuildNumber};
    const char* release = system.release;
    bool more = true;
    for (DWORD* const number : numbers) {
        *number = more ? ReadVersionNumber(release) : 0;
        more = more && *release == '.';
        if (more)
            ++release;
    }
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    size_t length = 0;
    for (; length + 1 < sizeof info->szCSDVersion && system.version[length] != '\0'; ++length)
        info->szCSDVersion[length] = system.version[length];
    info->szCSDVersion[length] = '\0';
    return 1;
}

} // namespace Win32
