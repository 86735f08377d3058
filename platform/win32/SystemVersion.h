#pragma once
// The version of the system the program runs on, as crash reports name it.

#include "platform/win32/Types.h"

namespace Win32 {

// The version of the system: the platform id 2 with the kernel's release numbers ("6.1.0"
// of "6.1.0-18-amd64"), and its build text as the service-pack text, cut to fit. False,
// with ERROR_INVALID_PARAMETER, for null or a dwOSVersionInfoSize that is not this size.
struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
BOOL GetVersionExA(OSVERSIONINFOA* info);

} // namespace Win32
