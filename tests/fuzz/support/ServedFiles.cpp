#include "tests/fuzz/support/ServedFiles.h"

#include "framework/app/common/Assert.h"
#include "framework/resources/PakInterface.h"

#include <cstring>

namespace Fuzz {

namespace {

// The archive of the files being served; the archive reader reads it in place.
std::vector<uint8_t>& Archive()
{
    static std::vector<uint8_t> archive;
    return archive;
}

template <typename T>
void Append(std::vector<uint8_t>& out, const T& value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

} // namespace

void ServeFiles(const std::vector<ServedFile>& files)
{
    Zest::gPakInterface->RemovePakFiles();
    std::vector<uint8_t>& archive = Archive();
    archive.clear();

    // Header and directory first, then the data in directory order, every byte XORed as
    // the reader expects.
    std::vector<uint8_t> plain;
    Append(plain, Zest::kPakMagic);
    Append(plain, Zest::kPakVersion);
    for (const ServedFile& file : files) {
        ZEST_ASSERT(file.mName.size() < 256 && file.mSize <= INT32_MAX);
        plain.push_back(0);
        plain.push_back(static_cast<uint8_t>(file.mName.size()));
        plain.insert(plain.end(), file.mName.begin(), file.mName.end());
        Append(plain, static_cast<int32_t>(file.mSize));
        Append(plain, uint64_t{0});
    }
    plain.push_back(Zest::kPakEndOfDirectory);
    for (const ServedFile& file : files)
        plain.insert(plain.end(), file.mData, file.mData + file.mSize);

    archive.reserve(plain.size());
    for (const uint8_t byte : plain)
        archive.push_back(byte ^ Zest::kPakXorKey);
    const bool added = Zest::gPakInterface->AddPakMemory("served-by-fuzz-target.pak", archive.data(), archive.size());
    ZEST_ASSERT(added);
}

} // namespace Fuzz
