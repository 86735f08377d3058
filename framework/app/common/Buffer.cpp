/*
 * A bit stream of at most kMaxBytes bytes, with a write cursor that appends, a separate read
 * cursor, and mDataBitSize counting the valid bits. Multi-byte values are written low byte first
 * and may start at any bit offset, so bit and byte writes can be mixed. Oversized data, writes
 * past the limit and strings that are too long set mFailed instead of throwing, and reads past the
 * stored bytes yield zeros.
 */
#include "framework/app/common/Buffer.h"

#include "framework/app/common/Assert.h"

namespace Zest {

void Buffer::Clear()
{
    mData.clear();
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
    mFailed = false;
}

void Buffer::RewindRead() { mReadBitPos = 0; }

void Buffer::SetReadBitPos(const int32_t bitPos)
{
    // The read position must lie within the valid bits, from 0 to mDataBitSize inclusive.
    ZEST_ASSERT(bitPos >= 0 && bitPos <= mDataBitSize);
    mReadBitPos = bitPos;
}

bool Buffer::SetData(const uint8_t* bytes, const int32_t count)
{
    // A negative or oversized count empties the buffer and flags failure. Both cursors are left
    // where they were, on failure and on success alike.
    if (count < 0 || count > kMaxBytes) {
        mData.clear();
        mDataBitSize = 0;
        mFailed = true;
        return false;
    }
    mData.assign(bytes, bytes + count);
    mDataBitSize = count * 8;
    return true;
}

const uint8_t* Buffer::GetDataPtr() const { return mData.empty() ? nullptr : mData.data(); }

// Bits are rounded up to whole bytes: 9 bits give 2.
int32_t Buffer::GetDataLen() const { return (mDataBitSize + 7) / 8; }

bool Buffer::AtEnd() const { return mReadBitPos >= mDataBitSize; }

int32_t Buffer::GetBitsLeft() const { return mReadBitPos >= mDataBitSize ? 0 : mDataBitSize - mReadBitPos; }

bool Buffer::RoomFor(const int32_t bitCount)
{
    // Subtracting from the limit rather than adding to the cursor keeps the sum from being formed
    // at all.
    if (mWriteBitPos > kMaxBytes * 8 - bitCount) {
        mFailed = true;
        return false;
    }
    return true;
}

// Writes append, so the data normally ends right at the write cursor. After SetData the
// cursor may stand anywhere: the data then grows, zero-filled, to reach it, so that
// GetDataLen never counts bytes that are not there.
void Buffer::GrowTo(const size_t byteCount)
{
    if (mData.size() < byteCount)
        mData.resize(byteCount);
}

void Buffer::WriteByte(const uint8_t value)
{
    if (!RoomFor(8))
        return;
    const int32_t shift = mWriteBitPos % 8;
    const auto index = static_cast<size_t>(mWriteBitPos / 8);
    // At an unaligned cursor the byte is split. With shift 3, its low 5 bits are ORed into the top
    // of the current byte, and its high 3 bits start the next byte, which is overwritten.
    if (shift == 0) {
        GrowTo(index + 1);
        mData[index] = value;
    } else {
        GrowTo(index + 2);
        mData[index] |= static_cast<uint8_t>(value << shift);
        mData[index + 1] = static_cast<uint8_t>(value >> (8 - shift));
    }
    mWriteBitPos += 8;
    if (mWriteBitPos > mDataBitSize)
        mDataBitSize = mWriteBitPos;
}

void Buffer::WriteBits(const int32_t value, int32_t bitCount)
{
    // The count is clamped to 0..32, and bits go least significant first. A byte is zeroed when
    // the cursor enters it at bit 0, while a partly written byte keeps its lower bits.
    bitCount = bitCount < 0 ? 0 : (bitCount > 32 ? 32 : bitCount);
    if (!RoomFor(bitCount))
        return;
    const auto bits = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < bitCount; ++i) {
        const auto index = static_cast<size_t>(mWriteBitPos / 8);
        GrowTo(index + 1);
        uint8_t& byte = mData[index];
        if (mWriteBitPos % 8 == 0)
            byte = 0;
        if ((bits >> i) & 1u)
            byte |= static_cast<uint8_t>(1u << (mWriteBitPos % 8));
        ++mWriteBitPos;
    }
    if (mWriteBitPos > mDataBitSize)
        mDataBitSize = mWriteBitPos;
}

void Buffer::WriteBoolean(const bool value) { WriteByte(value ? 1 : 0); }

void Buffer::WriteShort(const int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    WriteByte(static_cast<uint8_t>(bits));
    WriteByte(static_cast<uint8_t>(bits >> 8));
}

void Buffer::WriteLong(const int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>(bits >> shift));
}

bool Buffer::WriteString(const std::string& text)
{
    // A string longer than kMaxStringLength is cut to that length, still written with its 16-bit
    // length prefix, and flagged as a failure.
    const bool fits = text.size() <= static_cast<size_t>(kMaxStringLength);
    const auto length = static_cast<int32_t>(fits ? text.size() : kMaxStringLength);
    WriteShort(static_cast<int16_t>(length));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), length);
    if (!fits)
        mFailed = true;
    return fits;
}

void Buffer::WriteBytes(const uint8_t* bytes, const int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        WriteByte(bytes[i]);
}

uint8_t Buffer::ReadByte()
{
    const int32_t position = mReadBitPos;
    const int32_t shift = position % 8;
    // An unaligned byte spans two stored bytes, and both must be there.
    if ((position + 7) / 8 >= static_cast<int32_t>(mData.size()))
        return 0;
    uint8_t value = mData[position / 8];
    if (shift > 0)
        value = static_cast<uint8_t>((value >> shift) | (mData[position / 8 + 1] << (8 - shift)));
    mReadBitPos += 8;
    return value;
}

int32_t Buffer::ReadBits(const int32_t bitCount, const bool isSigned)
{
    uint32_t value = 0;
    uint32_t topBit = 0;
    // A read that runs out of stored bytes stops early without advancing further.
    for (int32_t i = 0; i < bitCount && i < 32; ++i) {
        if (mReadBitPos / 8 >= static_cast<int32_t>(mData.size()))
            break;
        const uint32_t bit = (mData[mReadBitPos / 8] >> (mReadBitPos % 8)) & 1u;
        value |= bit << i;
        if (i == bitCount - 1)
            topBit = bit;
        ++mReadBitPos;
    }
    // Bits past the end read as 0, the sign bit among them.
    if (isSigned && topBit != 0 && bitCount < 32)
        value |= ~0u << bitCount;
    return static_cast<int32_t>(value);
}

bool Buffer::ReadBoolean() { return ReadByte() != 0; }

int16_t Buffer::ReadShort()
{
    const uint8_t low = ReadByte();
    const uint8_t high = ReadByte();
    // Low byte first, matching WriteShort.
    return static_cast<int16_t>(low | (high << 8));
}

int32_t Buffer::ReadLong()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(ReadByte()) << shift;
    return static_cast<int32_t>(value);
}

std::string Buffer::ReadString()
{
    const int16_t length = ReadShort();
    std::string text;
    // A zero or negative length prefix gives an empty string, with nothing more read.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    }
    return text;
}

void Buffer::ReadBytes(uint8_t* destination, const int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        destination[i] = ReadByte();
}

} // namespace Zest
