/*
 * Each read first asks Take for its size against mRemaining and reads the buffer only when that
 * succeeds, so the buffer is never read past the data it held when the reader was made.
 */
#include "game/model/SaveFileReader.h"

#include "framework/app/common/Assert.h"

#include <algorithm>

SaveFileReader::SaveFileReader(Zest::Buffer& buffer) : mBuffer(buffer), mRemaining(buffer.GetDataLen())
{
    mBuffer.RewindRead();
}

bool SaveFileReader::Take(const int32_t byteCount)
{
    // A damaged reader refuses every take, so it consumes nothing more. For example, with 3 bytes
    // left, ReadLong marks damage and gives 0.
    if (mDamaged || byteCount > mRemaining) {
        mDamaged = true;
        return false;
    }
    mRemaining -= byteCount;
    return true;
}

int32_t SaveFileReader::ReadLong() { return Take(4) ? mBuffer.ReadLong() : 0; }

int32_t SaveFileReader::ReadLongWithin(const int32_t lowest, const int32_t highest)
{
    ZEST_ASSERT(lowest <= highest);
    return std::clamp(ReadLong(), lowest, highest);
}

bool SaveFileReader::ReadBoolean() { return Take(1) ? mBuffer.ReadBoolean() : false; }

std::string SaveFileReader::ReadString()
{
    if (!Take(2))
        return std::string();
    // The 2-byte length is taken before it is checked.
    const int16_t length = mBuffer.ReadShort();
    if (length < 0) {
        mDamaged = true;
        return std::string();
    }
    // A length of 0 takes nothing and gives the empty string without damage.
    if (!Take(length))
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    mBuffer.ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    return text;
}

int32_t SaveFileReader::ReadCount()
{
    const int32_t count = ReadLong();
    if (count < 0) {
        mDamaged = true;
        return 0;
    }
    return count;
}
