#pragma once
// The marking macro of live value tweaking (ModVal.h): M(value) evaluates to the value
// written in the source until Reparse has re-read it, then to what it read. The value is
// an integer or floating-point number, or a string literal (M("text") evaluates to a
// std::string). Write M( and its value on one line: the line of the macro's closing
// parenthesis is the one recorded and re-read. One marked value a line: a re-read refuses a
// line that holds two.
//
// A number re-read in the other number form is converted as a rebuild would convert it
// (M(2.0) edited to M(3) gives 3.0; M(3) edited to M(3.7) gives 3). A string re-read for
// a number, or a number for a string, cannot take effect: the source value stays.

#include "framework/app/ModVal.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#define ZEST_MODVAL_TEXT(x) #x
#define ZEST_MODVAL_NUMBER_TEXT(x) ZEST_MODVAL_TEXT(x)
// State 1, no holder yet, the marker.
#define ZEST_MODVAL_RECORD_HEAD "\x01" "\0\0\0\0\0\0\0\0" "ZESTMODVAL"
static_assert(sizeof(ZEST_MODVAL_RECORD_HEAD) - 1 == ::Zest::ModValRecord::kText);

// The record is a static, writable array of the lambda, so that each use of the macro has
// its own; ModVal::ScanProcessMemory finds it among the program's writable data.
#define M(value)                                                                                            \
    ::Zest::EvaluateModVal(                                                                                 \
        []() {                                                                                              \
            static char record[] = ZEST_MODVAL_RECORD_HEAD __FILE__ ZEST_MODVAL_NUMBER_TEXT(__LINE__) "," \
                ZEST_MODVAL_NUMBER_TEXT(__COUNTER__);                                                       \
            return reinterpret_cast<uint8_t*>(record);                                                      \
        }(),                                                                                                \
        (value))

namespace Zest {

template <typename T>
    requires std::is_arithmetic_v<T>
T EvaluateModVal(uint8_t* const record, const T sourceValue)
{
    const ModValHolder& holder = *ModVal::HolderOf(record);
    switch (holder.Form()) {
    case ModValForm::kInt:
        return static_cast<T>(holder.mInt);
    case ModValForm::kDouble:
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(holder.mDouble);
        } else {
            // Truncated toward zero; a number beyond the type keeps the source value.
            constexpr double kBelow = static_cast<double>(std::numeric_limits<T>::min()) - 1.0;
            constexpr double kAbove = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
            if (holder.mDouble > kBelow && holder.mDouble < kAbove)
                return static_cast<T>(holder.mDouble);
            return sourceValue;
        }
    case ModValForm::kSource:
    case ModValForm::kString:
        break;
    }
    return sourceValue;
}

inline std::string EvaluateModVal(uint8_t* const record, const char* const sourceValue)
{
    const ModValHolder& holder = *ModVal::HolderOf(record);
    return holder.Form() == ModValForm::kString ? holder.mString : std::string(sourceValue);
}

} // namespace Zest
