// The XML reader on any bytes: every element is pulled until the end or an error.

#include "framework/resources/XMLParser.h"
#include "tests/fuzz/support/ServedFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFile("input.xml", data, size);
    Zest::XMLParser parser;
    parser.mReturnComments = true;
    if (!parser.OpenFile("input.xml"))
        return 0;
    Zest::XMLElement element;
    while (parser.NextElement(&element)) {
    }
    return 0;
}
