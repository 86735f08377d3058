// Marked values that ModValTest re-reads from an edited copy of this file; the test finds
// each value's line by its text, so the values here must stay unique.

#include "tests/framework/app/ModValTarget.h"

#include "framework/app/ModValMark.h"

namespace ModValTarget {
namespace {

template <typename T>
T Scaled(const T factor)
{
    return factor * M(7);
}

} // namespace

const char* SourcePath()
{
    return __FILE__;
}

int Speed()
{
    return M(42);
}

double Gravity()
{
    return M(9.5);
}

float Scale()
{
    return M(2.5f);
}

std::string Greeting()
{
    return M("hello");
}

int ScaledInt()
{
    return Scaled(1);
}

double ScaledDouble()
{
    return Scaled(1.0);
}

int Hidden()
{
    /* M(1) */ const char* const text = "M(2)"; const char quote = '"'; return M(11) + (text[0] == quote); // M(3)
}

} // namespace ModValTarget
