#pragma once
// The value a marked value takes once it has been re-read from its source file (see
// ModVal.h). One holder per marked value, made when the value is first evaluated or
// re-read, never freed.

#include <cstdint>
#include <string>

namespace Zest {

// The form in which a value was last re-read: what mOverridden holds.
enum class ModValForm : uint8_t {
    kSource = 0, // not re-read yet: the value written in the source counts
    kInt = 1,
    kDouble = 2,
    kString = 3,
};

struct ModValHolder {
    // A ModValForm; non-zero once the value has been re-read.
    uint8_t mOverridden = 0;
    // Only the member of the form read holds the value; the others are 0 or empty.
    int32_t mInt = 0;
    double mDouble = 0.0;
    std::string mString;

    ModValForm Form() const { return static_cast<ModValForm>(mOverridden); }
};

} // namespace Zest
