#pragma once
// The buffers that hold a picture's 32-bit pixels. They start on a 64-byte boundary: rows
// drawn 32 bytes a step from a picture's first pixel then never straddle a cache line,
// which costs the wide row routines a split load and store every other step. A buffer
// from NewPixels is freed by FreePixels and by nothing else.

#include <cstddef>
#include <cstdint>
#include <new>

namespace Zest {

inline constexpr std::align_val_t kPixelAlignment{64};

// count words, zeroed when asked; null when there is no memory for them.
inline uint32_t* NewPixels(const size_t count, const bool zeroed)
{
    return zeroed ? new (kPixelAlignment, std::nothrow) uint32_t[count]()
                  : new (kPixelAlignment, std::nothrow) uint32_t[count];
}

inline void FreePixels(uint32_t*& pixels)
{
    ::operator delete[](pixels, kPixelAlignment);
    pixels = nullptr;
}

} // namespace Zest
