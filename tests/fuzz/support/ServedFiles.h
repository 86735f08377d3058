#pragma once
// Fuzz inputs as files: the readers under test open files by name through the archive
// reader, so each input is entered as an archive held in memory and read from there, with
// no file on disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Fuzz {

struct ServedFile {
    std::string mName;
    const uint8_t* mData = nullptr;
    size_t mSize = 0;
};

// Serves the files under their names in place of whatever was served before: a name is
// looked up as every archived name is (case and separators folded). Must not be called
// while a served file is open.
void ServeFiles(const std::vector<ServedFile>& files);

inline void ServeFile(const std::string& name, const uint8_t* data, const size_t size)
{
    ServeFiles({ServedFile{name, data, size}});
}

} // namespace Fuzz
