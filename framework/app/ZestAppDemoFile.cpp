// The demo file: reading it before a replay, writing it when a recorded run ends, and the
// numbered demos of -recnum and -playnum.
//
// Layout, little-endian: magic 0x42BEEF78, version (2), the run's random seed, the product
// version as a 16-bit length and its characters, a 32-bit length and the marker block
// (count, then each marker's name and update), the number of fixed updates, and the event
// stream to the end of the file.

#include "framework/app/ZestAppBase.h"

#include "framework/app/DemoEventCodes.h"
#include "framework/app/common/Debug.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/MTRand.h"
#include "framework/app/common/PathHelpers.h"
#include "framework/app/common/RuntimeRandom.h"
#include "framework/app/common/SignalSafeFile.h"
#include "framework/resources/PakFile.h"
#include "platform/win32/Path.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace Zest {
namespace {

constexpr uint32_t kDemoMagic = 0x42BEEF78;
constexpr uint32_t kDemoVersion = 2;
// Versions from this one on carry a marker block.
constexpr uint32_t kFirstVersionWithMarkers = 2;
constexpr size_t kMaxVersionTextLength = 255;
const char* const kInvalidDemoFile = "Invalid demo file.";

// A read cursor over the file's bytes; every read past the end fails.
class DemoFileReader {
public:
    explicit DemoFileReader(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

    bool ReadUnsigned(const size_t size, uint32_t* value)
    {
        if (Left() < size)
            return false;
        *value = 0;
        for (size_t i = 0; i < size; ++i)
            *value |= static_cast<uint32_t>(mBytes[mPosition + i]) << (8 * i);
        mPosition += size;
        return true;
    }

    bool ReadInt32(int32_t* value)
    {
        uint32_t read = 0;
        if (!ReadUnsigned(4, &read))
            return false;
        *value = static_cast<int32_t>(read);
        return true;
    }

    bool ReadText(const size_t length, std::string* text)
    {
        if (Left() < length)
            return false;
        text->assign(reinterpret_cast<const char*>(mBytes.data() + mPosition), length);
        mPosition += length;
        return true;
    }

    size_t Left() const { return mBytes.size() - mPosition; }
    const uint8_t* Here() const { return mBytes.data() + mPosition; }
    void Skip(const size_t count) { mPosition += std::min(count, Left()); }

private:
    std::vector<uint8_t> mBytes;
    size_t mPosition = 0;
};

// The markers of a block; false when it ends before its count is reached, or the count is
// negative (the markers read so far stay).
bool ReadMarkers(const uint8_t* block, const size_t size, std::vector<DemoMarker>* markers)
{
    DemoFileReader reader(std::vector<uint8_t>(block, block + size));
    int32_t count = 0;
    if (!reader.ReadInt32(&count) || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0;
        DemoMarker marker;
        if (!reader.ReadUnsigned(2, &nameLength) || nameLength > Buffer::kMaxStringLength ||
            !reader.ReadText(nameLength, &marker.mName) || !reader.ReadInt32(&marker.mUpdate))
            return false;
        markers->push_back(std::move(marker));
    }
    return true;
}

// The folder the numbered demos live in.
std::filesystem::path DemoFolder()
{
    const std::string folder = GetAppDataFolder();
    return Win32::ToNativePath(folder.empty() ? "." : folder);
}

// The number N of prefix + N + ".dmo", or -1 when the name has another form.
int32_t DemoNumberOf(const std::string& name, const std::string& prefix)
{
    static const std::string kExtension = ".dmo";
    if (name.size() <= prefix.size() + kExtension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - kExtension.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(digits);
}

// The header and the marker block are written through any sink with Buffer's writes: a
// Buffer for a normal save, or the sinks below for the save after a crash, which may not
// allocate.
template <typename Sink>
void WriteDemoHeader(Sink& sink, const uint32_t seed, const std::string& productVersion, const int32_t markersLength)
{
    sink.WriteLong(static_cast<int32_t>(kDemoMagic));
    sink.WriteLong(static_cast<int32_t>(kDemoVersion));
    sink.WriteLong(static_cast<int32_t>(seed));
    const size_t versionLength = std::min(productVersion.size(), kMaxVersionTextLength);
    sink.WriteShort(static_cast<int16_t>(versionLength));
    sink.WriteBytes(reinterpret_cast<const uint8_t*>(productVersion.data()), static_cast<int32_t>(versionLength));
    sink.WriteLong(markersLength);
}

template <typename Sink>
void WriteDemoMarkers(Sink& sink, const std::vector<DemoMarker>& markers)
{
    sink.WriteLong(static_cast<int32_t>(markers.size()));
    for (const DemoMarker& marker : markers) {
        sink.WriteString(marker.mName);
        sink.WriteLong(marker.mUpdate);
    }
}

// Counts what a write would produce.
struct CountingSink {
    void WriteShort(int16_t) { mCount += 2; }
    void WriteLong(int32_t) { mCount += 4; }
    void WriteBytes(const uint8_t*, const int32_t count) { mCount += count; }
    void WriteString(const std::string& text)
    {
        mCount += 2 + static_cast<int32_t>(std::min<size_t>(text.size(), Buffer::kMaxStringLength));
    }

    int32_t mCount = 0;
};

// Little-endian fields straight into a file, as Buffer lays them out.
class FileSink {
public:
    explicit FileSink(SignalSafeFile& file) : mFile(file) {}

    void WriteShort(const int16_t value) { WriteLittleEndian(static_cast<uint16_t>(value), 2); }
    void WriteLong(const int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }
    void WriteBytes(const uint8_t* const bytes, const int32_t count)
    {
        if (count > 0)
            mOk = mFile.Write(bytes, static_cast<size_t>(count)) && mOk;
    }
    // Cut as Buffer::WriteString cuts it.
    void WriteString(const std::string& text)
    {
        const size_t length = std::min<size_t>(text.size(), Buffer::kMaxStringLength);
        WriteShort(static_cast<int16_t>(length));
        WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(length));
    }
    bool Ok() const { return mOk; }

private:
    void WriteLittleEndian(const uint32_t value, const int size)
    {
        uint8_t bytes[4];
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        WriteBytes(bytes, size);
    }

    SignalSafeFile& mFile;
    bool mOk = true;
};

// Bits packed least significant first, as Buffer packs them, into whole bytes for a sink.
class BitSink {
public:
    explicit BitSink(FileSink& sink) : mSink(sink) {}

    void WriteBits(const int32_t value, const int32_t bitCount)
    {
        for (int32_t i = 0; i < bitCount; ++i) {
            if ((static_cast<uint32_t>(value) >> i) & 1u)
                mByte |= static_cast<uint8_t>(1u << mBitCount);
            if (++mBitCount == 8)
                Emit();
        }
    }
    // The last byte, its unused bits zero.
    void Flush()
    {
        if (mBitCount > 0)
            Emit();
    }

private:
    void Emit()
    {
        mSink.WriteBytes(&mByte, 1);
        mByte = 0;
        mBitCount = 0;
    }

    FileSink& mSink;
    uint8_t mByte = 0;
    int32_t mBitCount = 0;
};

} // namespace

bool ZestAppBase::LoadDemoFile(std::string& error)
{
    std::vector<uint8_t> bytes;
    {
        const std::unique_ptr<FILE, int (*)(FILE*)> file(OpenSystemFile(mDemoFileName.c_str(), "rb"), &std::fclose);
        if (!file) {
            error = "Demo file not found: " + mDemoFileName;
            return false;
        }
        uint8_t chunk[65536];
        size_t count = 0;
        while ((count = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0) {
            if (bytes.size() + count > static_cast<size_t>(Buffer::kMaxBytes)) {
                error = kInvalidDemoFile;
                return false;
            }
            bytes.insert(bytes.end(), chunk, chunk + count);
        }
    }
    return LoadDemoBytes(std::move(bytes), error);
}

bool ZestAppBase::LoadDemoBytes(std::vector<uint8_t> bytes, std::string& error)
{
    error = kInvalidDemoFile;
    // The stream goes into a Buffer, which holds at most kMaxBytes.
    if (bytes.size() > static_cast<size_t>(Buffer::kMaxBytes))
        return false;
    DemoFileReader reader(std::move(bytes));
    uint32_t magic = 0;
    uint32_t version = 0;
    uint32_t seed = 0;
    uint32_t versionLength = 0;
    if (!reader.ReadUnsigned(4, &magic) || magic != kDemoMagic || !reader.ReadUnsigned(4, &version) ||
        !reader.ReadUnsigned(4, &seed) || !reader.ReadUnsigned(2, &versionLength))
        return false;
    mRandomSeed = seed;
    SeedRandom(mRandomSeed);
    SRand(mRandomSeed);

    std::string productVersion;
    if (!reader.ReadText(std::min<size_t>(versionLength, kMaxVersionTextLength), &productVersion))
        return false;
    if (productVersion != mProductVersion) {
        error = "This demo file appears to be for '" + productVersion + "'";
        return false;
    }

    if (version >= kFirstVersionWithMarkers) {
        int32_t blockLength = 0;
        if (!reader.ReadInt32(&blockLength) || blockLength < 0 ||
            static_cast<size_t>(blockLength) >= reader.Left())
            return false;
        if (!ReadMarkers(reader.Here(), static_cast<size_t>(blockLength), &mDemoMarkers))
            return false;
        reader.Skip(static_cast<size_t>(blockLength));
    }
    // A run counts its updates up from 0.
    if (!reader.ReadInt32(&mDemoLength) || mDemoLength < 0 || reader.Left() == 0)
        return false;

    mDemoBuffer.Clear();
    mDemoBuffer.SetData(reader.Here(), static_cast<int32_t>(reader.Left()));
    mDemoBuffer.RewindRead();
    error.clear();
    return true;
}

void ZestAppBase::SaveDemoFile()
{
    if (!mRecordingDemo)
        return;
    Buffer markers;
    WriteDemoMarkers(markers, mDemoMarkers);

    Buffer file;
    WriteDemoHeader(file, mRandomSeed, mProductVersion, markers.GetDataLen());
    file.WriteBytes(markers.GetDataPtr(), markers.GetDataLen());
    file.WriteLong(mFixedUpdateCount);
    file.WriteBytes(mDemoBuffer.GetDataPtr(), mDemoBuffer.GetDataLen());

    CreateDirectories(GetFileDir(mDemoFileName));
    if (file.HasFailed() || !WriteFileAtomically(mDemoFileName, file.GetDataPtr(),
                                                 static_cast<size_t>(file.GetDataLen())))
        OutputDebug("The demo could not be saved as %s.\r\n", mDemoFileName.c_str());
}

bool ZestAppBase::SaveDemoAfterCrash()
{
    CountingSink markersLength;
    WriteDemoMarkers(markersLength, mDemoMarkers);

    SignalSafeFile file(mDemoFileName.c_str());
    FileSink sink(file);
    WriteDemoHeader(sink, mRandomSeed, mProductVersion, markersLength.mCount);
    WriteDemoMarkers(sink, mDemoMarkers);
    sink.WriteLong(mFixedUpdateCount);

    // The stream's whole bytes as they are, then its last, partly filled byte again with
    // the closing events after its bits: the gaps up to this update and the crash's mark.
    const int32_t bitLength = mDemoBuffer.GetDataBitLen();
    sink.WriteBytes(mDemoBuffer.GetDataPtr(), bitLength / 8);
    BitSink tail(sink);
    if (bitLength % 8 != 0)
        tail.WriteBits(mDemoBuffer.GetDataPtr()[bitLength / 8], bitLength % 8);
    int32_t lastEventUpdate = mLastDemoEventUpdate;
    WriteDemoGap(tail, lastEventUpdate, mFixedUpdateCount);
    tail.WriteBits(0, 1);
    tail.WriteBits(kDemoFiller, kDemoSystemCodeBits);
    tail.Flush();
    return sink.Ok() && file.Commit();
}

int32_t ZestAppBase::DemoFileNumbers(const std::string& prefix, const int32_t keepCount, const bool deleteOldest)
{
    const std::filesystem::path folder = DemoFolder();
    std::set<int32_t> numbers;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const int32_t number = DemoNumberOf(entry->path().filename().string(), prefix);
        if (number >= 0)
            numbers.insert(number);
    }
    if (numbers.empty())
        return 0;
    if (deleteOldest && static_cast<int32_t>(numbers.size()) >= keepCount)
        std::filesystem::remove(folder / (prefix + std::to_string(*numbers.begin()) + ".dmo"), failure);
    return *numbers.rbegin();
}

} // namespace Zest
