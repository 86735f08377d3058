#pragma once
// Live value tweaking for developers: numbers and strings written in the program's source
// files inside the marking macro (ModValMark.h) are re-read from the source while the
// program runs, without a rebuild.
//
// The macro puts a record beside each marked value in the program's writable memory:
//   offset 0   state: non-zero until the value has a holder, 0 afterwards
//   offset 1   the address of the value's ModValHolder (8 bytes, unaligned: memcpy only)
//   offset 9   the marker text "ZESTMODVAL"
//   offset 19  the source file's name (as __FILE__ gives it, absolute in this build),
//              directly followed by "<line>,<second>" (the source line and a number that
//              tells the macro's uses apart), then a zero byte
// The first Reparse finds the records by their marker and remembers file and line of each;
// Reparse reads the lines of the files whose values have been evaluated and stores what it
// reads in the values' holders. Main thread only.

#include "framework/app/ModValHolder.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zest {

namespace ModValRecord {
constexpr size_t kState = 0;
constexpr size_t kHolder = 1;
constexpr size_t kMarker = 9;
constexpr size_t kText = 19;
constexpr char kMarkerText[] = "ZESTMODVAL";
constexpr size_t kMarkerLength = sizeof(kMarkerText) - 1;
static_assert(kHolder + sizeof(ModValHolder*) == kMarker && kMarker + kMarkerLength == kText);
} // namespace ModValRecord

class ModVal {
public:
    struct LineEntry {
        // The records of one use of the macro: more than one when the code holding it is
        // compiled more than once (each instance of a template).
        std::vector<uint8_t*> mRecords;
        int32_t mSecond = 0;
    };
    struct FileEntry {
        // At least one value of the file has been evaluated: only such files are re-read.
        bool mUsed = false;
        std::map<int32_t, LineEntry> mLines;
        // The file that Reparse reads; empty for the file of the entry's name.
        std::string mReadPath;
    };
    // By source file name.
    using Map = std::map<std::string, FileEntry>;

    // Re-reads the marked values of every used file. True when at least one of the files is
    // newer than the newest source (or the program itself) seen before. Otherwise false,
    // after a message box: an error (the re-read stops there; values read before it keep
    // their new contents) or the warning that no file has changed (all values re-read).
    static bool Reparse();

    // Gives the record a new holder and marks its file used. The marking macro calls it the
    // first time its value is evaluated; the record's state must be non-zero.
    static ModValHolder* AttachValue(uint8_t* record);
    // The record's holder, attached first while the record has none.
    static ModValHolder* HolderOf(uint8_t* record);

    static Map& GetMap();

    // Registers every record in the readable and writable segments of the loaded modules.
    static void ScanProcessMemory();
    // Registers the records found in the range in the map: the record's address under the
    // file and line its text names. A record found later replaces an earlier one of the same
    // line, unless both carry the same second number (copies of one use of the macro).
    // True when at least one record was registered.
    static bool ScanRange(const uint8_t* start, size_t length, Map& map);
    // The first marker text within the range, or nullptr.
    static const uint8_t* FindMarker(const uint8_t* start, size_t length);

    // Makes Reparse read the values of the source file `name` from `path` instead; tests
    // edit a copy of a source file this way. False when no value of that file is known.
    static bool RedirectFile(const std::string& name, const std::string& path);

    // Names a source value may use for an integer. Empty: the program adds none.
    static std::map<std::string, int32_t> sConstants;

private:
    static ModValHolder* CreateHolder(uint8_t* record);
    // False after showing the error box.
    static bool ReparseFile(const std::string& path, FileEntry& file);
    static void StoreValue(uint8_t* record, const ModValHolder& value);

    // Seconds since 1970; 0 until the first Reparse. Only grows.
    static int64_t sNewestSourceTime;
};

} // namespace Zest
