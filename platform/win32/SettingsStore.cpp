/*
 * Keeps registry-style keys as folders under the user's configuration folder, each key's values in
 * one binary file inside its folder. Folder owns an open directory descriptor and its path, and
 * keys are opened by walking folder to folder from the store's top or from a parent Folder. Every
 * change runs ChangeValues: lock the key folder, load and decode the file, edit the values, encode
 * them and replace the file through a temporary and a rename. A file that does not decode counts
 * as damaged: reading ignores its values, and the next change moves it to a numbered name before
 * writing a new file.
 */
#include "platform/win32/SettingsStore.h"

#include "platform/win32/DebugOutput.h"
#include "platform/win32/Path.h"
#include "platform/win32/RenameNoReplace.h"
#include "platform/win32/UniqueFd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Win32::SettingsStore {
namespace {

// Appended to ConfigHome() by OpenTop.
constexpr char kStoreFolder[] = "win32-registry/HKEY_CURRENT_USER";
// Key folder names never hold an upper-case letter, so these names cannot clash with a subkey.
constexpr char kValuesFile[] = "Values";
// Made in the key's own folder, so that the rename over the values file stays within one file
// system.
constexpr char kTemporaryFile[] = "Values.tmp";
constexpr char kDamagedFile[] = "Values.damaged";
// Kept damaged files after the first: "Values.damaged.1" to this number.
constexpr int kMaxDamagedNumber = 999;

// The header is these 8 bytes, a 4-byte version and a 4-byte value count, 16 bytes in all; each
// record has a 12-byte header, and the file ends in a 4-byte CRC-32 of everything before it.
constexpr std::array<BYTE, 8> kMagic = {'W', '3', '2', 'R', 'e', 'g', 'K', 'y'};
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderSize = kMagic.size() + 4 + 4;
constexpr size_t kRecordHeaderSize = 12;
constexpr size_t kChecksumSize = 4;
// Far above any settings; it bounds what a foreign file can make the reader allocate.
constexpr size_t kMaxFileSize = size_t{64} << 20;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// errno values without a fitting code take the fallback the caller chooses for its operation.
LONG ErrorFromErrno(const int error, const LONG fallback)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return fallback;
    }
}

// Adding 0x20 moves a capital to its small letter: 'A' 0x41 gives 'a' 0x61 and 0xC0 gives 0xE0;
// 0xDF is left as it is.
BYTE FoldCase(const BYTE c)
{
    // ASCII and Latin-1 capitals (0xC0..0xDE except the multiplication sign 0xD7).
    const bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return capital ? static_cast<BYTE>(c + 0x20) : c;
}

std::string FoldCase(const std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(FoldCase(static_cast<BYTE>(c)));
    return folded;
}

// The table of the reflected CRC-32 with polynomial 0xEDB88320, as zlib uses, built at compile
// time.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(const std::span<const BYTE> bytes)
{
    // Starts from all ones and inverts at the end, so an empty span gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (const BYTE b : bytes)
        crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Little-endian, low byte first: 1 is written as 01 00 00 00.
void Put32(std::vector<BYTE>& out, const uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<BYTE>(value >> shift));
}

// The caller must make sure bytes at through at + 3 exist; DecodeValues checks lengths before each
// read.
uint32_t Get32(const std::span<const BYTE> bytes, const size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or relative; empty when neither
// gives an absolute path.
std::string ConfigHome()
{
    const char* const configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/')
        return configHome;
    const char* const home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config";
    return {};
}

LONG OpenTop(const bool create, Folder* result)
{
    const std::string configHome = ConfigHome();
    if (configHome.empty())
        return ERROR_PATH_NOT_FOUND;
    const std::string path = ToNativePath(configHome + "/" + kStoreFolder);
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // With create, each ancestor is made with mode 0700; ancestors that exist fail with EEXIST,
    // which is ignored. The search starts at 1 to skip the leading '/'.
    if (fd < 0 && errno == ENOENT && create) {
        // Failures here show when the folder is opened again below.
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), 0700);
        ::mkdir(path.c_str(), 0700);
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0)
        return ErrorFromErrno(errno, ERROR_PATH_NOT_FOUND);
    *result = Folder(fd, path);
    return ERROR_SUCCESS;
}

// The folder names of the keys along a '\'-separated path.
LONG SplitPath(const std::string_view path, std::vector<std::string>* folderNames)
{
    // An empty path names the starting key itself.
    if (path.empty())
        return ERROR_SUCCESS;
    size_t start = 0;
    while (true) {
        // find gives npos after the last separator and min clamps it to the end: "Software\\App"
        // gives "software" then "app". An empty part, as from a doubled or trailing '\', or a name
        // too long for a folder, gives an empty folder name and is refused.
        const size_t end = std::min(path.find('\\', start), path.size());
        std::string folderName = KeyFolderName(path.substr(start, end - start));
        if (folderName.empty())
            return ERROR_INVALID_PARAMETER;
        folderNames->push_back(std::move(folderName));
        if (end == path.size())
            return ERROR_SUCCESS;
        start = end + 1;
    }
}

// Each folder is opened relative to the previous one by descriptor, so the paths kept are only for
// messages. With no names the parent is reopened as ".", so the result owns a descriptor of its
// own. *created tells only whether the last folder was made.
LONG Walk(const Folder* parent, const std::span<const std::string> folderNames, const bool create, Folder* result,
          bool* created)
{
    Folder top;
    if (parent == nullptr) {
        const LONG error = OpenTop(create, &top);
        if (error != ERROR_SUCCESS)
            return error;
        parent = &top;
    }
    Folder current;
    if (folderNames.empty()) {
        const int fd = ::openat(parent->Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return ErrorFromErrno(errno, ERROR_FILE_NOT_FOUND);
        current = Folder(fd, parent->Path());
    }
    bool madeLast = false;
    for (const std::string& name : folderNames) {
        // The first name is opened in the parent, each later one in the folder opened last.
        const Folder& at = current.Fd() >= 0 ? current : *parent;
        madeLast = false;
        if (create) {
            // EEXIST also covers a file in place of the folder; the openat with O_DIRECTORY below
            // then fails.
            madeLast = ::mkdirat(at.Fd(), name.c_str(), 0700) == 0;
            if (!madeLast && errno != EEXIST)
                return ErrorFromErrno(errno, ERROR_WRITE_FAULT);
        }
        const int fd = ::openat(at.Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return ErrorFromErrno(errno, ERROR_FILE_NOT_FOUND);
        current = Folder(fd, at.Path() + "/" + name);
    }
    *result = std::move(current);
    if (created != nullptr)
        *created = madeLast;
    return ERROR_SUCCESS;
}

// Holds the key's lock while it lives. Every change of a key takes it, so that two
// read-modify-write cycles (other handles, other threads, other processes) never overlap.
LONG LockKey(const Folder& key, Folder* lock)
{
    // A lock taken on a fresh open of the folder also excludes other threads using the same handle.
    const int fd = ::openat(key.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return ErrorFromErrno(errno, ERROR_WRITE_FAULT);
    *lock = Folder(fd, key.Path());
    // flock blocks until the lock is free and is retried when a signal interrupts it; the lock
    // lasts until *lock closes its descriptor.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return ErrorFromErrno(errno, ERROR_WRITE_FAULT);
    }
    return ERROR_SUCCESS;
}

// Reads the key's file. A missing file is a key without values; a file that cannot be a
// "Values" file sets *damaged and gives no values.
LONG LoadValues(const Folder& key, std::vector<Value>* values, bool* damaged)
{
    // Cleared first, so a failure leaves no values behind.
    values->clear();
    *damaged = false;
    // O_NONBLOCK: a foreign fifo in place of the file must not hang the reader.
    UniqueFd file(::openat(key.Fd(), kValuesFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT)
            return ERROR_SUCCESS;
        if (errno == ELOOP) {
            *damaged = true;
            return ERROR_SUCCESS;
        }
        return ErrorFromErrno(errno, ERROR_INVALID_DATA);
    }
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0)
        return ErrorFromErrno(errno, ERROR_INVALID_DATA);
    if (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > kMaxFileSize) {
        *damaged = true;
        return ERROR_SUCCESS;
    }
    // Reads at most the size fstat gave; a file that shrinks meanwhile stops at end of file and
    // only the bytes read are decoded.
    std::vector<BYTE> bytes(static_cast<size_t>(status.st_size));
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ErrorFromErrno(errno, ERROR_INVALID_DATA);
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    std::optional<std::vector<Value>> decoded = DecodeValues(std::span<const BYTE>(bytes).first(filled));
    if (!decoded) {
        *damaged = true;
        return ERROR_SUCCESS;
    }
    *values = std::move(*decoded);
    return ERROR_SUCCESS;
}

void ReportDamage(const Folder& key, const std::string_view consequence)
{
    const std::string message =
        "registry: " + key.Path() + "/" + kValuesFile + " is damaged; " + std::string(consequence) + "\n";
    OutputDebugStringA(message.c_str());
}

LONG WriteAll(const int fd, const std::span<const BYTE> bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return ErrorFromErrno(errno, ERROR_WRITE_FAULT);
        written += static_cast<size_t>(put);
    }
    return ERROR_SUCCESS;
}

// Writes the whole file beside the old one and renames it over, so that readers see either
// the old file or the new one, never a part, and a failure leaves the old file as it was.
LONG ReplaceValuesFile(const Folder& key, const std::span<const BYTE> bytes)
{
    // O_TRUNC empties a temporary left by an earlier failure, and O_NOFOLLOW refuses a link in its
    // place.
    UniqueFd file(::openat(key.Fd(), kTemporaryFile, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0)
        return ErrorFromErrno(errno, ERROR_WRITE_FAULT);
    LONG error = WriteAll(file.Get(), bytes);
    // Forces the contents to disk before the rename makes them the values file.
    if (error == ERROR_SUCCESS && ::fsync(file.Get()) != 0)
        error = ErrorFromErrno(errno, ERROR_WRITE_FAULT);
    // A failing close also fails the write.
    if (file.Close() != 0 && error == ERROR_SUCCESS)
        error = ErrorFromErrno(errno, ERROR_WRITE_FAULT);
    if (error == ERROR_SUCCESS && ::renameat(key.Fd(), kTemporaryFile, key.Fd(), kValuesFile) != 0)
        error = ErrorFromErrno(errno, ERROR_WRITE_FAULT);
    if (error != ERROR_SUCCESS) {
        ::unlinkat(key.Fd(), kTemporaryFile, 0);
        return error;
    }
    // Makes the rename itself durable; the new file is already in place if this fails.
    ::fsync(key.Fd());
    return ERROR_SUCCESS;
}

// Moves the damaged file to the first free name of "Values.damaged", "Values.damaged.1" …,
// so that a file kept before is never replaced, and gives that name.
LONG KeepDamagedFile(const Folder& key, std::string* keptName)
{
    // Number 0 is the plain "Values.damaged", so up to 1000 names are tried; a taken name moves on
    // to the next, any other failure stops.
    for (int number = 0; number <= kMaxDamagedNumber; ++number) {
        std::string name = kDamagedFile;
        if (number > 0)
            name += "." + std::to_string(number);
        const int error = RenameNoReplaceAt(key.Fd(), kValuesFile, name.c_str());
        if (error == 0) {
            *keptName = std::move(name);
            return ERROR_SUCCESS;
        }
        if (error != EEXIST)
            return ErrorFromErrno(error, ERROR_WRITE_FAULT);
    }
    // Every name is taken: the damaged file stays, and nothing is written over it.
    return ERROR_WRITE_FAULT;
}

// Runs one read-modify-write of the key's values under its lock. `change` edits the values
// and returns ERROR_SUCCESS when they are to be stored.
template <typename Change>
LONG ChangeValues(const Folder& key, Change&& change)
{
    Folder lock;
    // The lock lives until this function returns, past the replacing of the file.
    LONG error = LockKey(key, &lock);
    if (error != ERROR_SUCCESS)
        return error;
    std::vector<Value> values;
    bool damaged = false;
    error = LoadValues(key, &values, &damaged);
    if (error != ERROR_SUCCESS)
        return error;
    // A refusal from change, such as a missing value to delete, ends here: nothing is written and
    // a damaged file stays where it is.
    error = change(values);
    if (error != ERROR_SUCCESS)
        return error;
    const std::vector<BYTE> bytes = EncodeValues(values);
    // The reader would refuse a bigger file.
    if (bytes.size() > kMaxFileSize)
        return ERROR_INVALID_PARAMETER;
    // LoadValues gave no values for a damaged file, so the new file holds only this change.
    if (damaged) {
        std::string keptName;
        error = KeepDamagedFile(key, &keptName);
        if (error != ERROR_SUCCESS)
            return error;
        ReportDamage(key, "kept as " + keptName + ", a new file replaces it");
    }
    return ReplaceValuesFile(key, bytes);
}

bool IsOwnFile(const std::string_view name)
{
    if (name == kValuesFile || name == kTemporaryFile || name == kDamagedFile)
        return true;
    // A kept file after the first: "Values.damaged." and its number.
    const std::string_view damaged = kDamagedFile;
    // At least one character must follow "Values.damaged.", and all of them must be digits:
    // "Values.damaged.12" is a kept file, "Values.damaged.x" is not.
    if (name.size() < damaged.size() + 2 || !name.starts_with(damaged) || name[damaged.size()] != '.')
        return false;
    const std::string_view number = name.substr(damaged.size() + 1);
    return std::all_of(number.begin(), number.end(), [](const char c) { return c >= '0' && c <= '9'; });
}

// The key's own files in its folder, and whether it holds anything besides them: a subkey,
// or something a person put there that deleting the key must not destroy.
LONG ListEntries(const Folder& key, std::vector<std::string>* ownFiles, bool* holds)
{
    // A fresh descriptor, because the DIR owns the one it is given and closes it; the key's own
    // descriptor stays open. When fdopendir fails, this one is closed by hand.
    const int fd = ::openat(key.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    }
    *holds = false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const bool dots = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
        if (dots)
            continue;
        if (IsOwnFile(entry->d_name))
            ownFiles->push_back(entry->d_name);
        else
            *holds = true;
    }
    return ERROR_SUCCESS;
}

} // namespace

Folder::Folder(const int fd, std::string path) : mFd(fd), mPath(std::move(path)) {}

// The moved-from Folder keeps -1, so only one of them closes the descriptor.
Folder::Folder(Folder&& other) noexcept : mFd(std::exchange(other.mFd, -1)), mPath(std::move(other.mPath)) {}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other) {
        // The descriptor held before is closed before the other's is taken.
        if (mFd >= 0)
            ::close(mFd);
        mFd = std::exchange(other.mFd, -1);
        mPath = std::move(other.mPath);
    }
    return *this;
}

Folder::~Folder()
{
    if (mFd >= 0)
        ::close(mFd);
}

bool SameName(const std::string_view a, const std::string_view b)
{
    // Compares byte by byte after FoldCase, which keeps every byte a single byte, so equal names
    // have equal sizes.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const char x, const char y) {
               return FoldCase(static_cast<BYTE>(x)) == FoldCase(static_cast<BYTE>(y));
           });
}

// Folds the name, then writes each byte outside printable ASCII, each '/' and '%', and a leading
// '.' as '%' and two lower-case hex digits: "My/Key" gives "my%2fkey" and ".x" gives "%2ex".
// Escaping '%' itself keeps distinct names distinct.
std::string KeyFolderName(const std::string_view name)
{
    constexpr char kHex[] = "0123456789abcdef";
    std::string folderName;
    for (size_t i = 0; i < name.size(); ++i) {
        const BYTE c = FoldCase(static_cast<BYTE>(name[i]));
        // A leading '.' is escaped so that no key becomes ".", ".." or a hidden folder.
        const bool plain = c >= 0x20 && c < 0x7F && c != '/' && c != '%' && !(c == '.' && i == 0);
        if (plain) {
            folderName += static_cast<char>(c);
        } else {
            folderName += '%';
            folderName += kHex[c >> 4];
            folderName += kHex[c & 0xF];
        }
    }
    // An escaped byte takes three characters, so 100 bytes above 0x7E become 300 characters, more
    // than NAME_MAX; the empty result is refused by SplitPath.
    if (folderName.size() > NAME_MAX)
        return {};
    return folderName;
}

std::vector<BYTE> EncodeValues(const std::vector<Value>& values)
{
    // One value named "a" with 2 data bytes makes 16 + 12 + 1 + 2 + 4 = 35 bytes.
    std::vector<BYTE> bytes(kMagic.begin(), kMagic.end());
    Put32(bytes, kFormatVersion);
    Put32(bytes, static_cast<uint32_t>(values.size()));
    for (const Value& value : values) {
        Put32(bytes, static_cast<uint32_t>(value.name.size()));
        Put32(bytes, value.type);
        Put32(bytes, static_cast<uint32_t>(value.data.size()));
        bytes.insert(bytes.end(), value.name.begin(), value.name.end());
        bytes.insert(bytes.end(), value.data.begin(), value.data.end());
    }
    Put32(bytes, Crc32(bytes));
    return bytes;
}

std::optional<std::vector<Value>> DecodeValues(const std::span<const BYTE> bytes)
{
    if (bytes.size() < kHeaderSize + kChecksumSize || bytes.size() > kMaxFileSize)
        return std::nullopt;
    // Checked in this order: size, magic and version, checksum, then the count.
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) || Get32(bytes, kMagic.size()) != kFormatVersion)
        return std::nullopt;
    const size_t end = bytes.size() - kChecksumSize;
    if (Crc32(bytes.first(end)) != Get32(bytes, end))
        return std::nullopt;
    const uint32_t count = Get32(bytes, kMagic.size() + 4);
    // Every record takes at least 12 bytes, so a larger count cannot fit, and the reserve below
    // stays bounded: with end at 52, at most (52 - 16) / 12 = 3 values.
    if (count > (end - kHeaderSize) / kRecordHeaderSize)
        return std::nullopt;

    std::vector<Value> values;
    values.reserve(count);
    std::unordered_set<std::string> foldedNames;
    size_t at = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < kRecordHeaderSize)
            return std::nullopt;
        const size_t nameLength = Get32(bytes, at);
        const DWORD type = Get32(bytes, at + 4);
        const size_t dataLength = Get32(bytes, at + 8);
        at += kRecordHeaderSize;
        // at never passes end, and the subtractions are ordered so that none of them wraps.
        if (nameLength > end - at || dataLength > end - at - nameLength)
            return std::nullopt;
        const auto name = bytes.subspan(at, nameLength);
        const auto data = bytes.subspan(at + nameLength, dataLength);
        at += nameLength + dataLength;
        Value value{std::string(name.begin(), name.end()), type, std::vector<BYTE>(data.begin(), data.end())};
        // Two names equal under case folding reject the file, so a lookup by SameName finds at
        // most one value.
        if (!foldedNames.insert(FoldCase(value.name)).second)
            return std::nullopt;
        values.push_back(std::move(value));
    }
    // Bytes left between the last record and the checksum also reject the file.
    if (at != end)
        return std::nullopt;
    return values;
}

LONG OpenKey(const Folder* parent, const std::string_view path, const bool create, Folder* result, bool* created)
{
    std::vector<std::string> folderNames;
    const LONG error = SplitPath(path, &folderNames);
    if (error != ERROR_SUCCESS)
        return error;
    return Walk(parent, folderNames, create, result, created);
}

// Opens the containing key and the key separately, so the folder can be removed by name from its
// container. Refuses an empty path and a key folder holding anything but its own files, then
// removes those files under the key's lock; one already gone is no failure.
LONG DeleteKey(const Folder* parent, const std::string_view path)
{
    std::vector<std::string> folderNames;
    LONG error = SplitPath(path, &folderNames);
    if (error != ERROR_SUCCESS)
        return error;
    if (folderNames.empty())
        return ERROR_INVALID_PARAMETER;
    Folder container;
    error = Walk(parent, std::span<const std::string>(folderNames).first(folderNames.size() - 1), false, &container,
                 nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    Folder key;
    error = Walk(&container, std::span<const std::string>(folderNames).last(1), false, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return error;

    Folder lock;
    error = LockKey(key, &lock);
    if (error != ERROR_SUCCESS)
        return error;
    std::vector<std::string> ownFiles;
    bool holdsOthers = false;
    error = ListEntries(key, &ownFiles, &holdsOthers);
    if (error != ERROR_SUCCESS)
        return error;
    if (holdsOthers)
        return ERROR_ACCESS_DENIED;
    for (const std::string& name : ownFiles) {
        if (::unlinkat(key.Fd(), name.c_str(), 0) != 0 && errno != ENOENT)
            return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    }
    if (::unlinkat(container.Fd(), folderNames.back().c_str(), AT_REMOVEDIR) != 0)
        return ErrorFromErrno(errno, ERROR_ACCESS_DENIED);
    return ERROR_SUCCESS;
}

// Takes no lock: the file is only ever replaced whole by a rename. A damaged file is reported each
// time and left in place.
LONG ReadValues(const Folder& key, std::vector<Value>* values)
{
    bool damaged = false;
    const LONG error = LoadValues(key, values, &damaged);
    if (damaged)
        ReportDamage(key, "its values are ignored");
    return error;
}

LONG SetValue(const Folder& key, const std::string_view name, const DWORD type, const std::span<const BYTE> data)
{
    // Refused before anything is copied: the file could not hold it.
    if (name.size() > kMaxFileSize || data.size() > kMaxFileSize - name.size())
        return ERROR_INVALID_PARAMETER;
    return ChangeValues(key, [&](std::vector<Value>& values) {
        const auto found =
            std::find_if(values.begin(), values.end(), [&](const Value& value) { return SameName(value.name, name); });
        // A new value keeps the name as given; a match found by SameName keeps its stored spelling
        // and gets the new type and data.
        if (found == values.end()) {
            values.push_back(Value{std::string(name), type, std::vector<BYTE>(data.begin(), data.end())});
        } else {
            found->type = type;
            found->data.assign(data.begin(), data.end());
        }
        return ERROR_SUCCESS;
    });
}

LONG DeleteValue(const Folder& key, const std::string_view name)
{
    return ChangeValues(key, [&](std::vector<Value>& values) {
        const auto found =
            std::find_if(values.begin(), values.end(), [&](const Value& value) { return SameName(value.name, name); });
        if (found == values.end())
            return ERROR_FILE_NOT_FOUND;
        values.erase(found);
        return ERROR_SUCCESS;
    });
}

} // namespace Win32::SettingsStore
