// The string table on any bytes served as its file: every key is read until the end or an
// error.

#include "game/model/StringTable.h"
#include "tests/fuzz/support/ServedFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFile("strings.xml", data, size);
    StringTable table;
    std::string message;
    table.Load("strings.xml", &message);
    return 0;
}
