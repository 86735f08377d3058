#include "framework/app/ModVal.h"

#include "framework/app/ModValParse.h"
#include "framework/app/ModValScanner.h"
#include "framework/app/common/Assert.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/MainThread.h"
#include "framework/app/common/StringHelpers.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>

namespace Zest {

std::map<std::string, int32_t> ModVal::sConstants;
int64_t ModVal::sNewestSourceTime = 0;

namespace {

// Holders are never freed: marked code may be evaluated until the process ends. They are
// kept here rather than only in the records, whose unaligned pointers a leak checker would
// not see.
std::deque<ModValHolder>& Holders()
{
    static auto* const holders = new std::deque<ModValHolder>();
    return *holders;
}

// The scan reads whole data segments, including bytes that AddressSanitizer keeps as red
// zones around other globals and data that other threads write; reading them is harmless
// here, so the functions that read them are left out of both checks.
#define ZEST_MODVAL_UNCHECKED_READS __attribute__((no_sanitize("address", "thread")))

// The zero-terminated text from `start`; false when no zero byte comes before `end`.
ZEST_MODVAL_UNCHECKED_READS bool CopyTerminatedText(const uint8_t* const start, const uint8_t* const end,
                                                    std::string* const out)
{
    // Byte by byte: a copy by the library would read the bytes again with the checks on.
    std::string text;
    for (const uint8_t* at = start; at < end; ++at) {
        if (*at == 0) {
            *out = std::move(text);
            return true;
        }
        text += static_cast<char>(*at);
    }
    return false;
}

std::string RecordText(const uint8_t* const record)
{
    return reinterpret_cast<const char*>(record + ModValRecord::kText);
}

void ShowError(const std::string& text, const char* const caption)
{
    Win32::MessageBoxA(nullptr, text.c_str(), caption, Win32::MB_OK | Win32::MB_ICONERROR);
}

std::string ExecutablePath()
{
    char path[4096];
    const Win32::DWORD length = Win32::GetModuleFileNameA(nullptr, path, sizeof(path));
    return length > 0 && length < sizeof(path) ? std::string(path, length) : std::string();
}

int AddModuleRecords(dl_phdr_info* const module, size_t, void* const map)
{
    for (size_t i = 0; i < module->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = module->dlpi_phdr[i];
        constexpr ElfW(Word) kReadWrite = PF_R | PF_W;
        if (segment.p_type != PT_LOAD || (segment.p_flags & kReadWrite) != kReadWrite)
            continue;
        const auto* const start = reinterpret_cast<const uint8_t*>(module->dlpi_addr + segment.p_vaddr);
        ModVal::ScanRange(start, segment.p_memsz, *static_cast<ModVal::Map*>(map));
    }
    return 0;
}

} // namespace

ModVal::Map& ModVal::GetMap()
{
    static Map map;
    return map;
}

ZEST_MODVAL_UNCHECKED_READS const uint8_t* ModVal::FindMarker(const uint8_t* const start, const size_t length)
{
    const auto* const marker = reinterpret_cast<const uint8_t*>(ModValRecord::kMarkerText);
    for (size_t at = 0; at + ModValRecord::kMarkerLength <= length; ++at) {
        size_t matched = 0;
        while (matched < ModValRecord::kMarkerLength && start[at + matched] == marker[matched])
            ++matched;
        if (matched == ModValRecord::kMarkerLength)
            return start + at;
    }
    return nullptr;
}

bool ModVal::ScanRange(const uint8_t* const start, const size_t length, Map& map)
{
    const uint8_t* const end = start + length;
    bool found = false;
    for (const uint8_t* marker = FindMarker(start, length); marker != nullptr;
         marker = FindMarker(marker + 1, static_cast<size_t>(end - marker - 1))) {
        // A marker too near the range's start to have a record before it is some other text.
        if (marker - start < static_cast<ptrdiff_t>(ModValRecord::kMarker))
            continue;
        std::string name;
        int32_t line = 0;
        int32_t second = 0;
        if (!CopyTerminatedText(marker + ModValRecord::kMarkerLength, end, &name) ||
            !ModValText::ParseMarker(name, &line, &second))
            continue;

        auto* const record = const_cast<uint8_t*>(marker - ModValRecord::kMarker);
        LineEntry& entry = map[name].mLines[line];
        if (entry.mSecond != second)
            entry.mRecords.clear();
        entry.mSecond = second;
        if (std::find(entry.mRecords.begin(), entry.mRecords.end(), record) == entry.mRecords.end())
            entry.mRecords.push_back(record);
        found = true;
    }
    return found;
}

void ModVal::ScanProcessMemory()
{
    dl_iterate_phdr(AddModuleRecords, &GetMap());
}

ModValHolder* ModVal::CreateHolder(uint8_t* const record)
{
    ModValHolder* const holder = &Holders().emplace_back();
    record[ModValRecord::kState] = 0;
    std::memcpy(record + ModValRecord::kHolder, &holder, sizeof(holder));
    return holder;
}

ModValHolder* ModVal::AttachValue(uint8_t* const record)
{
    ZEST_ASSERT(IsMainThread());
    ZEST_ASSERT(record[ModValRecord::kState] != 0);
    std::string name = RecordText(record);
    int32_t line = 0;
    int32_t second = 0;
    const bool parsed = ModValText::ParseMarker(name, &line, &second);
    // The marking macro writes every record.
    ZEST_ASSERT(parsed);
    GetMap()[name].mUsed = true;
    return CreateHolder(record);
}

ModValHolder* ModVal::HolderOf(uint8_t* const record)
{
    if (record[ModValRecord::kState] != 0)
        return AttachValue(record);
    ModValHolder* holder = nullptr;
    std::memcpy(&holder, record + ModValRecord::kHolder, sizeof(holder));
    return holder;
}

bool ModVal::RedirectFile(const std::string& name, const std::string& path)
{
    const auto file = GetMap().find(name);
    if (file == GetMap().end())
        return false;
    file->second.mReadPath = path;
    return true;
}

void ModVal::StoreValue(uint8_t* const record, const ModValHolder& value)
{
    *HolderOf(record) = value;
}

bool ModVal::ReparseFile(const std::string& path, FileEntry& file)
{
    std::ifstream in(path);
    if (!in) {
        ShowError("ERROR: Unable to open " + path + " for reparsing.", "MODVAL ERROR!");
        return false;
    }

    // Each registered line takes the first marked value found on it. A line is registered
    // once, whatever it holds: a second marked value on it cannot be told from the first,
    // and is refused rather than given the first one's text.
    auto next = file.mLines.begin();
    int32_t lastTaken = 0;
    const ModValText::ScanResult result =
        ModValText::ScanSource(in, [&](const int32_t line, const std::string_view text) {
            if (line == lastTaken)
                return false;
            while (next != file.mLines.end() && next->first < line)
                ++next;
            if (next == file.mLines.end() || next->first != line)
                return true;
            const LineEntry& entry = next->second;
            ++next;
            lastTaken = line;
            ModValHolder value;
            if (!ModValText::ParseValue(text, sConstants, &value))
                return false;
            for (uint8_t* const record : entry.mRecords)
                StoreValue(record, value);
            return true;
        });

    const char* format = nullptr;
    switch (result.mEnd) {
    case ModValText::ScanEnd::kFinished:
        return true;
    case ModValText::ScanEnd::kStopped:
        format = "ERROR in %s on line %d.  Parsing Error.";
        break;
    case ModValText::ScanEnd::kUnterminatedString:
        format = "ERROR in %s on line %d: Error parsing quotes";
        break;
    case ModValText::ScanEnd::kUnterminatedLineComment:
        format = "ERROR in %s on line %d: Error parsing c++ comment";
        break;
    case ModValText::ScanEnd::kUnterminatedBlockComment:
        format = "ERROR in %s on line %d: Error parsing c comment";
        break;
    }
    ShowError(FormatString(format, path.c_str(), result.mLine), "MODVAL ERROR");
    return false;
}

bool ModVal::Reparse()
{
    ZEST_ASSERT(IsMainThread());
    if (sNewestSourceTime == 0) {
        sNewestSourceTime = GetFileDate(ExecutablePath());
        ScanProcessMemory();
    }

    bool changed = false;
    std::string parsedFiles;
    for (auto& [name, file] : GetMap()) {
        if (!file.mUsed)
            continue;
        const std::string& path = file.mReadPath.empty() ? name : file.mReadPath;
        const int64_t time = GetFileDate(path);
        if (time > sNewestSourceTime) {
            changed = true;
            sNewestSourceTime = time;
        }
        if (!parsedFiles.empty())
            parsedFiles += "\r\n  ";
        parsedFiles += path;
        if (!ReparseFile(path, file))
            return false;
    }
    if (changed)
        return true;

    const std::string text = "WARNING: No file changes detected.  Files parsed: \r\n  " +
                             (parsedFiles.empty() ? std::string("none") : parsedFiles);
    Win32::MessageBoxA(nullptr, text.c_str(), "MODVAL WARNING!", Win32::MB_OK | Win32::MB_ICONWARNING);
    return false;
}

} // namespace Zest
