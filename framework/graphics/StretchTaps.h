#pragma once
// The weights of a filtered stretch: what each source pixel gives each output cell.

#include <cstdint>

namespace Zest {

// One weighted contribution of a source pixel (counted from the first pixel under the
// stretched area) to an output cell of a filtered stretch.
struct Tap {
    int mPixel = 0;
    int mCell = 0;
    uint16_t mWeight = 0;
};

} // namespace Zest
