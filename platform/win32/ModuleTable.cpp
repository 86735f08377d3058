// The table of loaded modules and the sections that occupy memory in them, for naming an
// address from a signal handler. Two tables in static storage take turns: a refresh builds
// the one not in use and then publishes it, so that a lookup reads a finished table without
// a lock or an allocation. A lookup counts itself in as a reader of the table it reads, and
// a refresh waits until the table it is about to rebuild has no readers left.

#include "platform/win32/Exceptions.h"

#include "platform/win32/ExceptionSupport.h"
#include "platform/win32/UniqueFd.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Win32 {
namespace {

constexpr size_t kMaxModules = 512;
constexpr size_t kMaxSections = 16384;
constexpr size_t kPathBytes = 64 * 1024;
// A section header table longer than this is taken for a damaged file.
constexpr size_t kMaxSectionHeaders = 1 << 16;

// Plain data without initialisers, so that the tables are zero in static storage before
// any code runs.
struct ModuleEntry {
    uintptr_t loadBase;
    // Where the module's path starts in ModuleTable::paths, which holds it NUL-terminated.
    size_t pathOffset;
    // Its sections: these places in ModuleTable::sections.
    size_t firstSection;
    size_t sectionCount;
};

// A section at its address in this process.
struct SectionEntry {
    uintptr_t start;
    uintptr_t bytes;
    // Its number in the module's section header table, where 0 is the null section.
    DWORD index;
    // Its module's place in ModuleTable::modules.
    uint32_t module;
};

struct ModuleTable {
    ModuleEntry modules[kMaxModules];
    SectionEntry sections[kMaxSections];
    char paths[kPathBytes];
    size_t moduleCount;
    size_t sectionCount;
    size_t pathBytes;
};

ModuleTable gTables[2];
std::atomic<unsigned> gPublished{0};
std::atomic<int> gReaders[2];
// Refreshes take turns.
std::mutex gRefreshMutex;

unsigned EnterPublishedTable()
{
    for (;;) {
        const unsigned index = gPublished.load();
        gReaders[index].fetch_add(1);
        // Still published after counting in: a refresh that switches tables from now on
        // sees this reader before it rebuilds the table.
        if (gPublished.load() == index)
            return index;
        gReaders[index].fetch_sub(1);
    }
}

void LeaveTable(const unsigned index) { gReaders[index].fetch_sub(1); }

void WaitForReadersToLeave(const unsigned index)
{
    while (gReaders[index].load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct LoadedModule {
    uintptr_t loadBase = 0;
    std::string path;
};

int CollectModule(dl_phdr_info* const info, size_t, void* const modules)
{
    static_cast<std::vector<LoadedModule>*>(modules)->push_back({info->dlpi_addr, info->dlpi_name});
    return 0;
}

// The loader names the program itself with an empty path.
std::vector<LoadedModule> LoadedModules()
{
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(CollectModule, &modules);
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    for (LoadedModule& module : modules) {
        if (module.path.empty())
            module.path = error ? "/proc/self/exe" : program.string();
    }
    return modules;
}

bool ReadAt(const int fd, void* const buffer, const size_t bytes, const off_t offset)
{
    size_t done = 0;
    while (done < bytes) {
        const ssize_t read = pread(fd, static_cast<char*>(buffer) + done, bytes - done, offset + static_cast<off_t>(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        done += static_cast<size_t>(read);
    }
    return true;
}

// The section header table of a 64-bit ELF file; empty when the file cannot be read as one.
std::vector<Elf64_Shdr> ReadSectionHeaders(const char* const file)
{
    const UniqueFd fd(open(file, O_RDONLY | O_CLOEXEC));
    Elf64_Ehdr header;
    if (!fd.Valid() || !ReadAt(fd.Get(), &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff == 0)
        return {};
    const off_t tableOffset = static_cast<off_t>(header.e_shoff);
    size_t count = header.e_shnum;
    // A file with very many sections keeps their count in the null section's size.
    if (count == 0) {
        Elf64_Shdr first;
        if (!ReadAt(fd.Get(), &first, sizeof first, tableOffset))
            return {};
        count = first.sh_size;
    }
    if (count > kMaxSectionHeaders)
        return {};
    std::vector<Elf64_Shdr> headers(count);
    if (!ReadAt(fd.Get(), headers.data(), count * sizeof(Elf64_Shdr), tableOffset))
        return {};
    return headers;
}

// Thread-local storage's zero-filled part only describes each thread's copy; it occupies no
// addresses in the module.
bool OccupiesMemory(const Elf64_Shdr& section)
{
    const bool threadZeroFill = (section.sh_flags & SHF_TLS) != 0 && section.sh_type == SHT_NOBITS;
    return (section.sh_flags & SHF_ALLOC) != 0 && section.sh_size > 0 && !threadZeroFill;
}

// Adds the module with its path; false when the table is full.
bool AddModule(ModuleTable& table, const LoadedModule& module)
{
    const size_t pathBytes = module.path.size() + 1;
    if (table.moduleCount == kMaxModules || pathBytes > kPathBytes - table.pathBytes)
        return false;
    std::memcpy(table.paths + table.pathBytes, module.path.c_str(), pathBytes);
    table.modules[table.moduleCount++] = {module.loadBase, table.pathBytes, table.sectionCount, 0};
    table.pathBytes += pathBytes;
    return true;
}

// Adds a section to the module added last. The sections that do not fit are left out:
// their addresses then go unnamed.
void AddSection(ModuleTable& table, const uintptr_t start, const uintptr_t bytes, const DWORD index)
{
    if (table.sectionCount == kMaxSections)
        return;
    const uint32_t module = static_cast<uint32_t>(table.moduleCount - 1);
    table.sections[table.sectionCount++] = {start, bytes, index, module};
    ++table.modules[module].sectionCount;
}

// Copies the module's sections from the table in use, where they were read before; false
// when the module is not there.
bool CopyKnownSections(ModuleTable& table, const ModuleTable& known, const LoadedModule& module)
{
    for (size_t index = 0; index < known.moduleCount; ++index) {
        const ModuleEntry& entry = known.modules[index];
        if (entry.loadBase != module.loadBase || module.path != known.paths + entry.pathOffset)
            continue;
        for (size_t section = entry.firstSection; section < entry.firstSection + entry.sectionCount; ++section)
            AddSection(table, known.sections[section].start, known.sections[section].bytes, known.sections[section].index);
        return true;
    }
    return false;
}

void ReadSections(ModuleTable& table, const LoadedModule& module)
{
    const std::vector<Elf64_Shdr> headers = ReadSectionHeaders(module.path.c_str());
    for (size_t index = 1; index < headers.size(); ++index) {
        if (OccupiesMemory(headers[index]))
            AddSection(table, module.loadBase + headers[index].sh_addr, headers[index].sh_size, static_cast<DWORD>(index));
    }
}

void CopyName(const char* const name, char* const into, const size_t intoSize)
{
    if (into == nullptr || intoSize == 0)
        return;
    size_t length = 0;
    for (; length + 1 < intoSize && name[length] != '\0'; ++length)
        into[length] = name[length];
    into[length] = '\0';
}

} // namespace

void RefreshModuleTable()
{
    const std::vector<LoadedModule> modules = LoadedModules();
    const std::lock_guard lock(gRefreshMutex);
    const unsigned published = gPublished.load();
    const unsigned next = 1 - published;
    WaitForReadersToLeave(next);
    ModuleTable& table = gTables[next];
    table.moduleCount = 0;
    table.sectionCount = 0;
    table.pathBytes = 0;
    for (const LoadedModule& module : modules) {
        if (!AddModule(table, module))
            break;
        if (!CopyKnownSections(table, gTables[published], module))
            ReadSections(table, module);
    }
    gPublished.store(next);
}

void RefreshModuleTableWhileFilterInstalled()
{
    if (IsUnhandledExceptionFilterInstalled())
        RefreshModuleTable();
}

bool GetModuleLogicalAddress(const void* const address, char* const moduleName, const size_t nameSize, DWORD* const section,
                             DWORD* const offset)
{
    CopyName("", moduleName, nameSize);
    if (section != nullptr)
        *section = 0;
    if (offset != nullptr)
        *offset = 0;
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    const unsigned index = EnterPublishedTable();
    const ModuleTable& table = gTables[index];
    bool found = false;
    for (size_t entry = 0; entry < table.sectionCount && !found; ++entry) {
        const SectionEntry& candidate = table.sections[entry];
        // start <= at < start + bytes, without overflowing at the top of the address space.
        if (at - candidate.start >= candidate.bytes)
            continue;
        CopyName(table.paths + table.modules[candidate.module].pathOffset, moduleName, nameSize);
        if (section != nullptr)
            *section = candidate.index;
        if (offset != nullptr)
            *offset = static_cast<DWORD>(at - candidate.start);
        found = true;
    }
    LeaveTable(index);
    return found;
}

} // namespace Win32
