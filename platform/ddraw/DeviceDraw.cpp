// The device's drawing: vertices become rasteriser vertices, the blend and texture stage
// states a rasteriser style, and each primitive is drawn into the render target within the
// viewport at once.
//
// Lines follow the diamond rule: a segment lights the pixel whose centre diamond it leaves,
// so a segment from one pixel centre to another lights its first pixel and not its last,
// and the segments of a strip meet without lighting a pixel twice.

#include "platform/ddraw/Device.h"

#include "platform/ddraw/StandInControls.h"
#include "platform/ddraw/Surface.h"

#include <algorithm>
#include <cmath>

namespace DDraw {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

uint32_t WithOpaqueAlpha(const uint32_t color) { return color | kOpaque; }

uint32_t LerpColor(const uint32_t a, const uint32_t b, const float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = static_cast<float>((a >> shift) & 0xFF);
        const float to = static_cast<float>((b >> shift) & 0xFF);
        result |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
    }
    return result;
}

// Signed twice the area of the triangle; positive for a clockwise triangle on the screen
// (y grows downwards).
float Winding(const Raster::Vertex& a, const Raster::Vertex& b, const Raster::Vertex& c)
{
    return (b.mX - a.mX) * (c.mY - a.mY) - (c.mX - a.mX) * (b.mY - a.mY);
}

bool IsCulled(const DWORD cullMode, const float winding)
{
    return (cullMode == D3DCULL_CW && winding > 0.0f) || (cullMode == D3DCULL_CCW && winding < 0.0f);
}

// The pixel columns c (or rows) that a segment from `from` to `to` along its major axis
// leaves the centre diamond of: the ones whose far edge c + 0.5 (going up) or near edge
// c - 0.5 (going down) it reaches.
std::pair<int64_t, int64_t> LitRange(const float from, const float to)
{
    if (to > from)
        return {static_cast<int64_t>(std::floor(from - 0.5f)) + 1, static_cast<int64_t>(std::floor(to - 0.5f))};
    return {static_cast<int64_t>(std::ceil(to + 0.5f)), static_cast<int64_t>(std::ceil(from + 0.5f)) - 1};
}

// Far enough outside any surface that nothing there is drawn, near enough that whole-pixel
// arithmetic stays exact.
constexpr float kCoordinateLimit = 65536.0f;
// Line ends beyond this (or not finite) draw no line: whole-pixel positions along it would
// not fit the integers they are counted in.
constexpr float kLineLimit = 1e15f;

// Appends the pixels a segment lights, as (x, y, colour).
struct LitPixel {
    int x;
    int y;
    uint32_t color;
};

// Only the pixels within `area` (and a pixel around it) are kept: a segment reaching far
// off the surface is walked only where it may be drawn.
void LightSegment(const Raster::Vertex& a, const Raster::Vertex& b, const Raster::Area& area,
                  std::vector<LitPixel>& lit)
{
    const auto usable = [](const Raster::Vertex& v) {
        return std::fabs(v.mX) < kLineLimit && std::fabs(v.mY) < kLineLimit;
    };
    if (!usable(a) || !usable(b))
        return;
    const float dx = b.mX - a.mX;
    const float dy = b.mY - a.mY;
    if (dx == 0.0f && dy == 0.0f)
        return;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float start = xMajor ? a.mX : a.mY;
    const float end = xMajor ? b.mX : b.mY;
    const float length = end - start;
    const int64_t areaFirst = (xMajor ? area.mX : area.mY) - 1;
    const int64_t areaLast = (xMajor ? int64_t{area.mX} + area.mWidth : int64_t{area.mY} + area.mHeight);
    const auto [lineFirst, lineLast] = LitRange(start, end);
    const int64_t first = std::max(lineFirst, areaFirst);
    const int64_t last = std::min(lineLast, areaLast);
    for (int64_t major = first; major <= last; ++major) {
        const float t = std::clamp((static_cast<float>(major) - start) / length, 0.0f, 1.0f);
        const float minor = xMajor ? a.mY + dy * t : a.mX + dx * t;
        const int minorPixel = static_cast<int>(std::floor(minor + 0.5f));
        const uint32_t color = LerpColor(a.mColor, b.mColor, t);
        const auto majorPixel = static_cast<int>(major);
        lit.push_back(xMajor ? LitPixel{majorPixel, minorPixel, color} : LitPixel{minorPixel, majorPixel, color});
    }
}

// The pixels around the vertices; empty when none is a usable position.
RECT Bounds(const std::vector<Raster::Vertex>& vertices)
{
    float left = kCoordinateLimit;
    float right = -kCoordinateLimit;
    float top = kCoordinateLimit;
    float bottom = -kCoordinateLimit;
    for (const Raster::Vertex& vertex : vertices) {
        if (!std::isfinite(vertex.mX) || !std::isfinite(vertex.mY))
            continue;
        left = std::min(left, vertex.mX);
        right = std::max(right, vertex.mX);
        top = std::min(top, vertex.mY);
        bottom = std::max(bottom, vertex.mY);
    }
    if (left > right || top > bottom)
        return {};
    // Whole pixels around the area, kept far from overflowing.
    const auto pixel = [](const float value, const int extra) {
        return static_cast<LONG>(std::clamp(std::floor(value + 0.5f), -kCoordinateLimit, kCoordinateLimit)) + extra;
    };
    return {pixel(left, -1), pixel(top, -1), pixel(right, 2), pixel(bottom, 2)};
}

} // namespace

HRESULT Device::Draw(const D3DPRIMITIVETYPE type, const D3DTLVERTEX* vertices, const DWORD count)
{
    const BlendKind blend = CurrentBlend();
    if (blend == BlendKind::unsupported)
        return D3DERR_CONFLICTINGRENDERSTATE;
    if (count == 0)
        return D3D_OK;

    const StandInControls& controls = *DDrawStandInControls();
    // The diffuse alpha counts unless the blend ignores alpha, or a texture's alpha is
    // taken alone.
    const bool opaqueBlend = blend == BlendKind::opaque || blend == BlendKind::addIgnoringAlpha;
    // Points and lines are drawn in their diffuse colour alone, as untextured triangles are.
    const bool textured = mTexture != nullptr && type != D3DPT_POINTLIST && type != D3DPT_LINELIST &&
                          type != D3DPT_LINESTRIP;
    const bool diffuseAlpha =
        !opaqueBlend && (!textured || (mStageStates[D3DTSS_ALPHAOP] == D3DTOP_MODULATE &&
                                       controls.blendFault != StandInControls::BlendFault::noDiffuseAlpha));
    std::vector<Raster::Vertex> converted(count);
    bool oneColor = true;
    for (DWORD i = 0; i < count; ++i) {
        const D3DTLVERTEX& vertex = vertices[i];
        converted[i] = {vertex.sx, vertex.sy, vertex.tu, vertex.tv,
                        diffuseAlpha ? vertex.color : WithOpaqueAlpha(vertex.color)};
        oneColor = oneColor && converted[i].mColor == converted[0].mColor;
    }
    if (controls.shiftsClippedPrimitives &&
        std::any_of(converted.begin(), converted.end(),
                    [](const Raster::Vertex& vertex) { return vertex.mX < -0.5f || vertex.mY < -0.5f; })) {
        for (Raster::Vertex& vertex : converted) {
            vertex.mX += 1.0f;
            vertex.mY += 1.0f;
        }
    }

    Raster::SpanTexture texture;
    Raster::RasterStyle style;
    if (textured) {
        const PixelView pixels = mTexture->Pixels();
        const Surface::ArgbTexels texels = mTexture->Texels();
        texture.mBits = texels.bits;
        texture.mPitch = texels.pitch;
        texture.mWidth = pixels.width;
        texture.mHeight = pixels.height;
        texture.mSampleArea = {0, 0, pixels.width, pixels.height};
        style.mTexture = &texture;
        style.mLinear = mStageStates[D3DTSS_MAGFILTER] == D3DTFG_LINEAR ||
                        mStageStates[D3DTSS_MINFILTER] == D3DTFG_LINEAR;
    }
    style.mBlended = blend == BlendKind::over || blend == BlendKind::add;
    style.mAdditive = blend == BlendKind::add || blend == BlendKind::addIgnoringAlpha;
    if (oneColor) {
        style.mColor = converted[0].mColor;
    } else {
        style.mVertexColor = true;
        style.mColor = 0xFFFFFFFF;
    }

    const PixelView pixels = mTarget->Pixels();
    Raster::RasterTarget target;
    target.mBits = pixels.bits;
    target.mPitch = pixels.pitch;
    target.mFormat = mTargetFormat;
    target.mClip = {static_cast<int32_t>(mViewport.dwX), static_cast<int32_t>(mViewport.dwY),
                    static_cast<int32_t>(mViewport.dwWidth), static_cast<int32_t>(mViewport.dwHeight)};

    const auto rasterize = [&](const Raster::RasterStyle& drawStyle, const Raster::RasterTarget& drawTarget) {
        if (type == D3DPT_TRIANGLELIST || type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN)
            DrawTriangles(type, converted, drawStyle, drawTarget);
        else
            DrawPixels(type, converted, drawStyle, drawTarget);
    };
    rasterize(style, target);

    const RECT viewport{target.mClip.mX, target.mClip.mY, target.mClip.mX + target.mClip.mWidth,
                        target.mClip.mY + target.mClip.mHeight};
    const RECT drawn = Intersection(Bounds(converted), viewport);
    if (!IsEmpty(drawn)) {
        if (controls.unevenBlend) {
            // The pixels the primitive covers (the bounds only enclose them): the primitive
            // drawn again in opaque white on a blank picture of the target's size.
            std::vector<uint32_t> covered(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
            Raster::RasterTarget coverage = target;
            coverage.mBits = reinterpret_cast<uint8_t*>(covered.data());
            coverage.mPitch = pixels.width * 4;
            coverage.mFormat = Raster::kFormat8888;
            rasterize(Raster::RasterStyle{}, coverage);
            SpoilDrawnArea(target, drawn, covered);
        }
        mTarget->Drawn(drawn);
    }
    return D3D_OK;
}

void Device::DrawTriangles(const D3DPRIMITIVETYPE type, const std::vector<Raster::Vertex>& vertices,
                           const Raster::RasterStyle& style, const Raster::RasterTarget& target) const
{
    const DWORD cullMode = mRenderStates[D3DRENDERSTATE_CULLMODE];
    const auto draw = [&](const Raster::Vertex& a, const Raster::Vertex& b, const Raster::Vertex& c) {
        if (IsCulled(cullMode, Winding(a, b, c)))
            return;
        const Raster::Vertex triangle[3] = {a, b, c};
        Raster::RasterizeTexturedPolygon(triangle, 3, style, target);
    };
    const size_t count = vertices.size();
    if (type == D3DPT_TRIANGLELIST) {
        for (size_t i = 0; i + 2 < count; i += 3)
            draw(vertices[i], vertices[i + 1], vertices[i + 2]);
    } else if (type == D3DPT_TRIANGLESTRIP) {
        // Every other triangle of a strip is walked the other way round; swapping its first
        // two corners gives all of them the winding of the first.
        for (size_t i = 0; i + 2 < count; ++i) {
            if (i % 2 == 0)
                draw(vertices[i], vertices[i + 1], vertices[i + 2]);
            else
                draw(vertices[i + 1], vertices[i], vertices[i + 2]);
        }
    } else {
        for (size_t i = 1; i + 1 < count; ++i)
            draw(vertices[0], vertices[i], vertices[i + 1]);
    }
}

void Device::DrawPixels(const D3DPRIMITIVETYPE type, const std::vector<Raster::Vertex>& vertices,
                        const Raster::RasterStyle& style, const Raster::RasterTarget& target) const
{
    std::vector<LitPixel> lit;
    if (type == D3DPT_POINTLIST) {
        for (const Raster::Vertex& vertex : vertices)
            lit.push_back({static_cast<int>(std::floor(vertex.mX + 0.5f)), static_cast<int>(std::floor(vertex.mY + 0.5f)),
                           vertex.mColor});
    } else if (type == D3DPT_LINELIST) {
        for (size_t i = 0; i + 1 < vertices.size(); i += 2)
            LightSegment(vertices[i], vertices[i + 1], target.mClip, lit);
    } else {
        for (size_t i = 0; i + 1 < vertices.size(); ++i)
            LightSegment(vertices[i], vertices[i + 1], target.mClip, lit);
    }
    // Each pixel is a square around its centre, drawn with the primitive's colour there.
    Raster::RasterStyle pixelStyle = style;
    pixelStyle.mTexture = nullptr;
    for (const LitPixel& pixel : lit) {
        if (pixel.x < -65536 || pixel.x > 65536 || pixel.y < -65536 || pixel.y > 65536)
            continue;
        const float x = static_cast<float>(pixel.x);
        const float y = static_cast<float>(pixel.y);
        const Raster::Vertex square[4] = {{x - 0.5f, y - 0.5f, 0.0f, 0.0f, pixel.color},
                                          {x - 0.5f, y + 0.5f, 0.0f, 0.0f, pixel.color},
                                          {x + 0.5f, y - 0.5f, 0.0f, 0.0f, pixel.color},
                                          {x + 0.5f, y + 0.5f, 0.0f, 0.0f, pixel.color}};
        Raster::RasterizeTexturedPolygon(square, 4, pixelStyle, target);
    }
}

void Device::SpoilDrawnArea(const Raster::RasterTarget& target, const RECT& drawn,
                            const std::vector<uint32_t>& covered) const
{
    const PixelView pixels = mTarget->Pixels();
    const int bytes = pixels.format->BytesPerPixel();
    for (LONG y = drawn.top; y < drawn.bottom; ++y) {
        uint8_t* const row = target.mBits + static_cast<ptrdiff_t>(y) * target.mPitch;
        for (LONG x = drawn.left + ((drawn.left + y) & 1); x < drawn.right; x += 2) {
            if (covered[static_cast<size_t>(y) * pixels.width + x] == 0)
                continue;
            uint8_t* const at = row + x * bytes;
            const uint32_t argb = pixels.format->ToArgb(ReadPixel(at, bytes), pixels.palette);
            // One step of the format's blue darker.
            const uint32_t blue = argb & 0xFF;
            const uint32_t step = bytes == 2 ? 8 : 1;
            const uint32_t darker = (argb & ~0xFFu) | (blue >= step ? blue - step : 0);
            WritePixel(at, bytes, pixels.format->FromArgb(darker));
        }
    }
}

} // namespace DDraw
