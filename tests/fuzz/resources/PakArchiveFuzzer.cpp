// The archive reader on any bytes: the input is entered as an archive held in memory, and
// every record it yields is opened, read whole, by lines, by characters and after seeks, and
// found by name patterns.

#include "framework/app/common/Assert.h"
#include "framework/resources/PakFile.h"
#include "framework/resources/PakInterface.h"
#include "platform/win32/DebugOutput.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

Zest::PakInterface& Pak() { return *Zest::gPakInterface; }

// Every way of reading must give the record's own bytes.
void ReadRecord(const std::string& key, const Zest::PakRecord& record)
{
    Zest::PakFileHandle* const file = Zest::PakFOpen(key.c_str(), "rb");
    ZEST_ASSERT(file != nullptr && file->mRecord != nullptr);
    const int32_t size = record.mSize;

    ZEST_ASSERT(Zest::PakFSeek(file, 0, SEEK_END) == 0 && Zest::PakFTell(file) == size);
    Zest::PakFSeek(file, 0, SEEK_SET);
    std::vector<uint8_t> whole(static_cast<size_t>(size) + 1);
    ZEST_ASSERT(Zest::PakFRead(whole.data(), 1, size + 1, file) == static_cast<size_t>(size));
    whole.resize(static_cast<size_t>(size));
    ZEST_ASSERT(Zest::PakFEof(file) != 0);
    std::vector<uint8_t> again;
    ZEST_ASSERT(Zest::ReadWholeFile(key.c_str(), &again) && again == whole);

    // Lines and characters drop the carriage returns and nothing else.
    size_t kept = 0;
    for (const uint8_t byte : whole)
        kept += byte != '\r' ? 1 : 0;
    Zest::PakFSeek(file, 0, SEEK_SET);
    char line[17];
    size_t lineBytes = 0;
    while (Pak().FGetS(line, sizeof(line), file) != nullptr) {
        // A NUL inside the record ends the C string early, so only the length up to it counts.
        for (size_t i = 0; i < sizeof(line) && line[i] != '\0'; ++i)
            ++lineBytes;
    }
    ZEST_ASSERT(lineBytes <= kept);
    Zest::PakFSeek(file, 0, SEEK_SET);
    size_t characters = 0;
    for (int c = Zest::PakFGetC(file); c != EOF; c = Zest::PakFGetC(file)) {
        // Every other character is put back and read again.
        if (characters++ % 2 == 0) {
            ZEST_ASSERT(Zest::PakUnGetC(c, file) == c);
            ZEST_ASSERT(Zest::PakFGetC(file) != EOF);
        }
    }
    ZEST_ASSERT(characters == kept);

    // Seeks stay inside the record, whatever the offset.
    const int32_t offsets[] = {INT32_MIN, -1, 0, 1, size / 2, size, size + 1, INT32_MAX};
    for (const int32_t offset : offsets) {
        for (const int origin : {SEEK_SET, SEEK_CUR, SEEK_END}) {
            Zest::PakFSeek(file, offset, origin);
            const int32_t position = Zest::PakFTell(file);
            ZEST_ASSERT(position >= 0 && position <= size);
            uint8_t bytes[3];
            const size_t read = Zest::PakFRead(bytes, 3, 1, file);
            ZEST_ASSERT(read == (size - position >= 3 ? 1u : 0u));
        }
    }
    ZEST_ASSERT(Zest::PakFRead(whole.data(), INT_MAX, INT_MAX, file) <= 1);
    Zest::PakFClose(file);
}

// The records a pattern matches, by the archive reader's own rule.
size_t CountMatchingRecords(const char* const pattern)
{
    const std::string criteria = Zest::NormalizePakPath(pattern);
    size_t matching = 0;
    for (const auto& entry : Pak().Records())
        matching += Zest::MatchesPakCriteria(entry.first, criteria) ? 1 : 0;
    return matching;
}

// Walks what a pattern finds, every matching record and no more: once the records run out
// the search goes on in the operating system's folders, which the target must never read.
// The pattern goes as a C string, as far as its first NUL, to both.
void FindAll(const std::string& pattern)
{
    const size_t matching = CountMatchingRecords(pattern.c_str());
    if (matching == 0)
        return;
    Win32::WIN32_FIND_DATAA found{};
    const Win32::HANDLE search = Pak().FindFirstFile(pattern.c_str(), &found);
    ZEST_ASSERT(search != Win32::INVALID_HANDLE_VALUE);
    for (size_t i = 1; i < matching; ++i) {
        const Win32::BOOL next = Pak().FindNextFile(search, &found);
        ZEST_ASSERT(next != 0);
    }
    Pak().FindClose(search);
}

} // namespace

// Messages about dropped records would only slow the fuzzing down.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Win32::SetDebugOutputSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Pak().RemovePakFiles();
    if (Pak().AddPakMemory("input.pak", data, size)) {
        for (const auto& entry : Pak().Records()) {
            // Only a name that reaches a record is opened: any other would open an
            // operating-system file, and a C string cannot carry a name holding a NUL.
            const std::string& key = entry.first;
            const auto lookup = Pak().Records().find(Zest::NormalizePakPath(key));
            if (lookup != Pak().Records().end() && key.find('\0') == std::string::npos)
                ReadRecord(key, lookup->second);
            const size_t separator = key.find_last_of('\\');
            if (separator != std::string::npos)
                FindAll(key.substr(0, separator + 1) + "*");
        }
        FindAll("*");
        FindAll("*.*");
    }
    Pak().RemovePakFiles();
    return 0;
}
