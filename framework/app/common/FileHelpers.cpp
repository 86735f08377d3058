/*
 * Carries out the file helpers with POSIX calls on paths first turned native by
 * Win32::ToNativePath. A save writes "<path>.new", flushes it, renames it over the target and then
 * flushes the folder through SyncFolderOf. Deleting a folder lstat-checks the top path and
 * recurses through DeleteTree, so links are removed but never entered. The application-data folder
 * is one process-wide string behind AppDataFolder.
 */
#include "framework/app/common/FileHelpers.h"

#include "framework/app/common/PathHelpers.h"
#include "platform/win32/Path.h"
#include "platform/win32/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace Zest {
namespace {

// Function-local static, built on first use, so it is ready even for other static initialisers.
std::string& AppDataFolder()
{
    static std::string folder;
    return folder;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Deletes a folder that lstat reported as a real folder, not a link to one.
bool DeleteTree(const std::string& nativeFolder)
{
    const std::unique_ptr<DIR, DirCloser> dir(opendir(nativeFolder.c_str()));
    if (!dir)
        return false;

    // Keeps going past a failed entry so the rest is still removed; any failure makes the result
    // false.
    bool result = true;
    while (const dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string child = nativeFolder + "/" + entry->d_name;
        struct stat childInfo {};
        if (lstat(child.c_str(), &childInfo) != 0) {
            result = false;
        } else if (S_ISDIR(childInfo.st_mode)) {
            // lstat does not follow links, so a link to a folder is unlinked below instead of
            // entered.
            result = DeleteTree(child) && result;
        } else if (unlink(child.c_str()) != 0) {
            result = false;
        }
    }
    return rmdir(nativeFolder.c_str()) == 0 && result;
}

// Flushes the folder that holds the file, which makes a rename into it durable: until then a
// power loss can bring the old file back after the save was reported done. The new file is
// in place whether or not this succeeds, so a failure here cannot undo the save.
void SyncFolderOf(const std::string& nativePath)
{
    const size_t slash = nativePath.rfind('/');
    // "/a/b" gives "/a", "/b" gives "/" (a slash at index 0 keeps one character), and a bare name
    // gives ".".
    const std::string folder = slash == std::string::npos ? "." : nativePath.substr(0, slash == 0 ? 1 : slash);
    const Win32::UniqueFd handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Valid())
        fsync(handle.Get());
}

} // namespace

std::string GetCurrentDir()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

int64_t GetFileDate(const std::string& path)
{
    struct stat info {};
    if (stat(Win32::ToNativePath(path).c_str(), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_mtime);
}

void CreateDirectories(const std::string& path)
{
    const std::string native = Win32::ToNativePath(path);
    // "a/b/c" runs mkdir on "a" and "a/b", then the full path below; a slash at index 0 is skipped
    // so the root is never made. Every mkdir result is ignored.
    for (size_t i = 0; i < native.size(); ++i) {
        if (native[i] == '/' && i > 0)
            mkdir(native.substr(0, i).c_str(), 0777);
    }
    mkdir(native.c_str(), 0777);
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, const size_t length)
{
    const std::string native = Win32::ToNativePath(path);
    const std::string temporary = native + ".new";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    // Each step runs even after an earlier one failed, so the file is always closed.
    bool written = length == 0 || std::fwrite(data, 1, length, file) == length;
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), native.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolderOf(native);
    return true;
}

bool DeleteFilesRecursive(const std::string& folder)
{
    if (folder.size() < 2)
        return false;
    std::string native = Win32::ToNativePath(folder);
    // lstat on "link/" would follow the link, so trailing slashes go; a lone "/" is kept.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();

    struct stat info {};
    if (lstat(native.c_str(), &info) != 0)
        return false;
    if (S_ISLNK(info.st_mode))
        return unlink(native.c_str()) == 0;
    if (!S_ISDIR(info.st_mode))
        return false;
    return DeleteTree(native);
}

bool AllowAllAccess(const std::string& path) { return true; }

std::string GetAppDataFolder() { return AppDataFolder(); }

std::string InAppDataFolder(const std::string& fileName)
{
    // Absolute is a leading '/', a ':' as second character or a '\' as third, so "C:x" and "..\x"
    // come back unchanged.
    const bool absolute = (!fileName.empty() && fileName[0] == '/') ||
                          (fileName.size() >= 2 && (fileName[1] == ':' || (fileName.size() >= 3 && fileName[2] == '\\')));
    return absolute ? fileName : GetAppDataFolder() + fileName;
}

void SetAppDataFolder(const std::string& path)
{
    // IsVistaOrLater is always true here, so the folder is always set.
    if (!IsVistaOrLater())
        return;
    AppDataFolder() = AddTrailingSlash(path);
}

bool IsWin9x() { return false; }

bool IsVistaOrLater() { return true; }

} // namespace Zest
