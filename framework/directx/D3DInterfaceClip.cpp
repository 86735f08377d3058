// The clipper of the Direct3D renderer: polygons of transformed vertices cut against one
// boundary at a time (Sutherland-Hodgman), on the screen against the clip rectangle and in
// texture space against a piece's texture square.

#include "framework/app/common/Assert.h"
#include "framework/directx/D3DInterface.h"

#include <algorithm>
#include <cstdint>

namespace Zest {

using namespace DDraw;

namespace {

using Coordinate = D3DVALUE D3DTLVERTEX::*;

// Which side of the boundary value is kept: the lower boundaries are inclusive, the upper
// ones exclusive, so that neighbouring areas share no pixel or texel.
enum class Keep { AtOrAbove, Below };

struct Boundary {
    Coordinate mCoordinate;
    float mValue;
    Keep mKeep;

    bool Inside(const D3DTLVERTEX& vertex) const
    {
        const float at = vertex.*mCoordinate;
        return mKeep == Keep::AtOrAbove ? at >= mValue : at < mValue;
    }
};

// Channel by channel from a towards b; each step truncated toward zero.
D3DCOLOR InterpolateColor(const D3DCOLOR a, const D3DCOLOR b, const float t)
{
    if (a == b)
        return a;
    D3DCOLOR result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int from = static_cast<int>((a >> shift) & 0xFF);
        const int to = static_cast<int>((b >> shift) & 0xFF);
        const int channel = from + static_cast<int>(static_cast<float>(to - from) * t);
        result |= static_cast<D3DCOLOR>(channel) << shift;
    }
    return result;
}

// Where the edge from a to b crosses the boundary; everything else is a's.
D3DTLVERTEX Intersect(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const Boundary& boundary)
{
    const float from = a.*boundary.mCoordinate;
    const float to = b.*boundary.mCoordinate;
    // One end is inside and the other not, so the two differ.
    ZEST_ASSERT(from != to);
    const float t = (boundary.mValue - from) / (to - from);
    D3DTLVERTEX vertex = a;
    vertex.sx = a.sx + (b.sx - a.sx) * t;
    vertex.sy = a.sy + (b.sy - a.sy) * t;
    vertex.tu = a.tu + (b.tu - a.tu) * t;
    vertex.tv = a.tv + (b.tv - a.tv) * t;
    vertex.color = InterpolateColor(a.color, b.color, t);
    return vertex;
}

// One pass: the edges from the closing one (last to first) onwards; what lies inside the
// boundary is kept, with the crossing points added.
void ClipToBoundary(const D3DInterface::VertexList& in, D3DInterface::VertexList& out, const Boundary& boundary)
{
    out.clear();
    if (in.size() < 2)
        return;
    const D3DTLVERTEX* a = &in[in.size() - 1];
    for (int i = 0; i < in.size(); ++i) {
        const D3DTLVERTEX& b = in[i];
        const bool aInside = boundary.Inside(*a);
        const bool bInside = boundary.Inside(b);
        if (aInside != bInside)
            out.push_back(Intersect(*a, b, boundary));
        if (bInside)
            out.push_back(b);
        a = &b;
    }
}

// The boundaries one after the other, the result back in the list.
template <size_t N>
void ClipToBoundaries(D3DInterface::VertexList& list, const Boundary (&boundaries)[N])
{
    D3DInterface::VertexList other;
    D3DInterface::VertexList* in = &list;
    D3DInterface::VertexList* out = &other;
    for (const Boundary& boundary : boundaries) {
        ClipToBoundary(*in, *out, boundary);
        std::swap(in, out);
    }
    if (in != &list)
        list = *in;
}

} // namespace

D3DInterface::VertexList::~VertexList()
{
    if (mVerts != mInline)
        delete[] mVerts;
}

D3DInterface::VertexList::VertexList(const VertexList& other) { *this = other; }

D3DInterface::VertexList& D3DInterface::VertexList::operator=(const VertexList& other)
{
    if (this == &other)
        return *this;
    clear();
    for (int i = 0; i < other.size(); ++i)
        push_back(other[i]);
    return *this;
}

void D3DInterface::VertexList::push_back(const D3DTLVERTEX& vertex)
{
    if (mSize == mCapacity) {
        auto* const grown = new D3DTLVERTEX[static_cast<size_t>(mCapacity) * 2];
        std::copy(mVerts, mVerts + mSize, grown);
        if (mVerts != mInline)
            delete[] mVerts;
        mVerts = grown;
        mCapacity *= 2;
    }
    mVerts[mSize++] = vertex;
}

void D3DInterface::ClipToRect(VertexList& list, const Rect& clipRect)
{
    const auto left = static_cast<float>(clipRect.mX);
    const auto top = static_cast<float>(clipRect.mY);
    const auto right = static_cast<float>(clipRect.mX + clipRect.mWidth);
    const auto bottom = static_cast<float>(clipRect.mY + clipRect.mHeight);
    const Boundary boundaries[] = {
        {&D3DTLVERTEX::sx, left, Keep::AtOrAbove},
        {&D3DTLVERTEX::sy, top, Keep::AtOrAbove},
        {&D3DTLVERTEX::sx, right, Keep::Below},
        {&D3DTLVERTEX::sy, bottom, Keep::Below},
    };
    ClipToBoundaries(list, boundaries);
}

void D3DInterface::ClipToTextureSpace(VertexList& list)
{
    const Boundary boundaries[] = {
        {&D3DTLVERTEX::tu, 0.0f, Keep::AtOrAbove},
        {&D3DTLVERTEX::tv, 0.0f, Keep::AtOrAbove},
        {&D3DTLVERTEX::tu, 1.0f, Keep::Below},
        {&D3DTLVERTEX::tv, 1.0f, Keep::Below},
    };
    ClipToBoundaries(list, boundaries);
}

} // namespace Zest
