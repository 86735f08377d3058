// Reads and writes values of the settings store, as the program sees them through its
// registry calls, for scripts that check or prepare what a run stored.
// Usage: settings_tool get KEY NAME        prints a number, a text or hex bytes; exit 1 when
//                                          the value is missing
//        settings_tool set-number KEY NAME N
//        settings_tool set-text KEY NAME TEXT
// KEY is below HKEY_CURRENT_USER, with backslashes ("SOFTWARE\Company\Product\Test3D").

#include "platform/win32/Registry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Win32;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: settings_tool get KEY NAME | set-number KEY NAME N | set-text KEY NAME TEXT\n");
    return 2;
}

int Get(const char* keyName, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    DWORD type = 0;
    DWORD size = 0;
    LONG result = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size);
    if (result == ERROR_SUCCESS)
        result = RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return 1;
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, data.data(), sizeof(number));
        std::printf("%lu\n", static_cast<unsigned long>(number));
    } else if (type == REG_SZ) {
        const auto* text = reinterpret_cast<const char*>(data.data());
        std::printf("%s\n", std::string(text, strnlen(text, size)).c_str());
    } else {
        for (DWORD i = 0; i < size; ++i)
            std::printf("%02x", data[i]);
        std::printf("\n");
    }
    return 0;
}

int Set(const char* keyName, const char* name, const DWORD type, const void* data, const DWORD size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "settings_tool: cannot open %s\n", keyName);
        return 1;
    }
    const LONG result = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        std::fprintf(stderr, "settings_tool: cannot write %s\n", name);
        return 1;
    }
    return 0;
}

int SetNumber(const char* keyName, const char* name, const char* text)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value > UINT32_MAX)
        return Usage();
    const DWORD number = static_cast<DWORD>(value);
    return Set(keyName, name, REG_DWORD, &number, sizeof(number));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "get") == 0)
        return Get(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "set-number") == 0)
        return SetNumber(argv[2], argv[3], argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "set-text") == 0)
        return Set(argv[2], argv[3], REG_SZ, argv[4], static_cast<DWORD>(std::strlen(argv[4]) + 1));
    return Usage();
}
