// Where each drawing call on a display image goes: to the 3D renderer for the 3D screen,
// onto the image's locked surface when the surface can take it, or to the memory image's
// software drawing. After a surface routine the surface holds the only picture, so the
// memory copies are dropped; after software drawing the pixels are the picture. An image
// that cannot have a surface (partly transparent pixels) keeps its pixels and is drawn in
// software even by the calls that otherwise draw only on surfaces.

#include "framework/directx/D3DInterface.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/Color.h"
#include "platform/ddraw/raster/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zest {

using namespace DDraw;
using namespace DDraw::Raster;

namespace {

bool Is3DOn(const DDInterface& display) { return display.mIs3D; }

// The rasteriser's code for the locked surface's pixel layout; 0 for a layout it has no
// span routine for.
int FormatCode(const DDSURFACEDESC& desc)
{
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    if (format.dwRGBBitCount == 32)
        return kFormat888;
    if (format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x07E0 && format.dwBBitMask == 0x001F)
        return kFormat565;
    if (format.dwRBitMask == 0x7C00 && format.dwGBitMask == 0x03E0 && format.dwBBitMask == 0x001F)
        return kFormat555;
    return 0;
}

// The matrix blit and the textured triangles: rasterised straight into the locked surface,
// always blending normally; in software for an image that cannot have a surface.
template <typename Software, typename Rasterise>
void DrawThroughRasteriser(DDImage& image, Software software, Rasterise rasterise)
{
    if (!image.TakesSurfaceDrawing()) {
        software();
        return;
    }
    if (!image.LockSurface())
        return;
    const int format = FormatCode(image.mLockedDesc);
    if (format != 0)
        rasterise(image.mLockedDesc.lpSurface, static_cast<int>(image.mLockedDesc.lPitch), format);
    image.UnlockSurface();
    image.DropMemoryCopies();
}

void MarkDrawn(Image* source)
{
    if (source != nullptr)
        source->mDrawn = true;
}

} // namespace

void DDImage::DropMemoryCopies()
{
    // Without a surface the pixels are the only picture.
    if (mSurface == nullptr)
        return;
    DeleteExtraBuffers();
    // The surface's picture changed: textures made from the earlier one are made again,
    // from the surface.
    if (mTextureData != nullptr)
        ++mBitsChangedCount;
}

bool DDImage::TakesSurfaceDrawing() { return GetSurface() != nullptr || !HasSoftwarePixels(); }

D3DInterface& DDImage::Direct3D() const { return *mDDInterface->mD3DInterface; }

bool DDImage::PolyFill3D(const Point* vertices, const int count, const Rect* clip, const Color& color,
                         const int drawMode, const int tx, const int ty, bool)
{
    if (!Check3D())
        return false;
    Direct3D().FillPoly(vertices, count, clip, color, drawMode, tx, ty);
    return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, const int drawMode)
{
    if (Check3D()) {
        Direct3D().FillRect(rect, color, drawMode);
        return;
    }
    CommitBits();
    if (!mHasAlpha && !mHasTrans && !Is3DOn(*mDDInterface) && TakesSurfaceDrawing()) {
        if (drawMode == DRAWMODE_NORMAL)
            NormalFillRect(rect, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            AdditiveFillRect(rect, color);
        DropMemoryCopies();
        return;
    }
    if (HasSoftwarePixels())
        MemoryImage::FillRect(rect, color, drawMode);
}

void DDImage::ClearRect(const Rect& rect)
{
    if (HasSoftwarePixels())
        MemoryImage::ClearRect(rect);
}

void DDImage::DrawLine(const double x1, const double y1, const double x2, const double y2, const Color& color,
                       const int drawMode)
{
    if (Check3D()) {
        Direct3D().DrawLine(color, drawMode, x1, y1, x2, y2);
        return;
    }
    if (mHasAlpha || mHasTrans || Is3DOn(*mDDInterface) || !TakesSurfaceDrawing()) {
        if (HasSoftwarePixels())
            MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (y1 == y2) {
        const int left = static_cast<int>(std::min(x1, x2));
        const int right = static_cast<int>(std::max(x1, x2));
        FillRect(Rect(left, static_cast<int>(y1), right - left + 1, static_cast<int>(y2 - y1 + 1.0)), color,
                 drawMode);
        return;
    }
    if (x1 == x2) {
        const int top = static_cast<int>(std::min(y1, y2));
        const int bottom = static_cast<int>(std::max(y1, y2));
        FillRect(Rect(static_cast<int>(x1), top, static_cast<int>(x2 - x1 + 1.0), bottom - top + 1), color,
                 drawMode);
        return;
    }
    CommitBits();
    if (drawMode == DRAWMODE_NORMAL)
        NormalDrawLine(x1, y1, x2, y2, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveDrawLine(x1, y1, x2, y2, color);
    DropMemoryCopies();
}

void DDImage::DrawLineAA(const double x1, const double y1, const double x2, const double y2, const Color& color,
                         const int drawMode)
{
    // The 3D screen and the software case draw the plain line.
    if (Check3D()) {
        Direct3D().DrawLine(color, drawMode, x1, y1, x2, y2);
        return;
    }
    if (mHasAlpha || mHasTrans || Is3DOn(*mDDInterface) || !TakesSurfaceDrawing()) {
        if (HasSoftwarePixels())
            MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (y1 == y2 || x1 == x2) {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    CommitBits();
    if (drawMode == DRAWMODE_NORMAL)
        NormalDrawLineAA(x1, y1, x2, y2, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveDrawLineAA(x1, y1, x2, y2, color);
    DropMemoryCopies();
}

void DDImage::FillScanLinesWithCoverage(Span* spans, const int count, const Color& color, const int drawMode,
                                        const uint8_t* coverage, const int coverX, const int coverY,
                                        const int coverWidth, const int coverHeight)
{
    if (count == 0)
        return;
    if (Check3D()) {
        FillScanLinesThroughDirect3D(spans, count, color, drawMode, coverage, coverX, coverY, coverWidth,
                                     coverHeight);
        return;
    }
    if (!TakesSurfaceDrawing()) {
        MemoryImage::FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverX, coverY, coverWidth,
                                               coverHeight);
        return;
    }
    SurfaceFillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverX, coverY, coverWidth,
                                     coverHeight);
    DropMemoryCopies();
}

// The spans are drawn into a picture of their bounding box, which is then drawn as an
// image. The spans are moved into the picture's coordinates in a copy: the caller's stay
// where they are.
void DDImage::FillScanLinesThroughDirect3D(const Span* spans, const int count, const Color& color,
                                           const int drawMode, const uint8_t* coverage, const int coverX,
                                           const int coverY, const int coverWidth, const int coverHeight)
{
    int minX = spans[0].mX;
    int minY = spans[0].mY;
    int maxX = spans[0].mX + spans[0].mWidth - 1;
    int maxY = spans[0].mY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, spans[i].mX);
        minY = std::min(minY, spans[i].mY);
        maxX = std::max(maxX, spans[i].mX + spans[i].mWidth - 1);
        maxY = std::max(maxY, spans[i].mY);
    }
    if (maxX < minX)
        return;
    std::vector<Span> shifted(spans, spans + count);
    for (Span& span : shifted) {
        span.mX -= minX;
        span.mY -= minY;
    }
    MemoryImage picture(mApp);
    picture.Create(maxX - minX + 1, maxY - minY + 1);
    picture.FillScanLinesWithCoverage(shifted.data(), count, color, drawMode, coverage, coverX - minX, coverY - minY,
                                      coverWidth, coverHeight);
    Blt(&picture, minX, minY, Rect(0, 0, picture.mWidth, picture.mHeight), Color::White, drawMode);
    // The picture's textures are of no further use.
    Direct3D().RemoveImage(&picture);
}

// A plain copy of a source with a surface goes through DirectDraw, keying out the source's
// transparent pixels; everything else is drawn by Direct3D. The device draws at once, so
// the two keep their order.
void DDImage::BltOnto3DScreen(Image* src, const int x, const int y, const Rect& srcRect, const Color& color,
                              const int drawMode)
{
    // Only a source that already has a surface is copied by DirectDraw; any other is drawn
    // from its textures, so that no picture keeps a second copy of its pixels for this.
    auto* const source = dynamic_cast<DDImage*>(src);
    if (source != nullptr && drawMode == DRAWMODE_NORMAL && color == Color::White && !source->mHasAlpha &&
        source->mSurface != nullptr) {
        DDBLTFX effects{};
        effects.dwSize = sizeof(effects);
        const DWORD flags = DDBLT_WAIT | (source->mHasTrans ? DDBLT_KEYSRC : 0);
        RECT to{x, y, x + srcRect.mWidth, y + srcRect.mHeight};
        RECT from = ToRECT(srcRect);
        const bool held = mLockCount > 0;
        if (held)
            mSurface->Unlock(nullptr);
        GetSurface()->Blt(&to, source->GetSurface(), &from, flags, &effects);
        if (held)
            mSurface->Lock(nullptr, &mLockedDesc, DDLOCK_WAIT, nullptr);
        return;
    }
    Direct3D().Blt(src, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
}

void DDImage::Blt(Image* src, const int x, const int y, const Rect& srcRect, const Color& color, const int drawMode)
{
    MarkDrawn(src);
    CommitBits();
    if (Check3D()) {
        BltOnto3DScreen(src, x, y, srcRect, color, drawMode);
        return;
    }
    if (!mHasAlpha && !mHasTrans && (!Is3DOn(*mDDInterface) || IsCursorArea()) && TakesSurfaceDrawing()) {
        if (drawMode == DRAWMODE_NORMAL)
            NormalBlt(src, x, y, srcRect, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            AdditiveBlt(src, x, y, srcRect, color);
        DropMemoryCopies();
        return;
    }
    if (HasSoftwarePixels())
        MemoryImage::Blt(src, x, y, srcRect, color, drawMode);
}

void DDImage::BltAtFloat(Image* src, const float x, const float y, const Rect& srcRect, const Rect& clip,
                         const Color& color, const int drawMode)
{
    MarkDrawn(src);
    if (!Check3D()) {
        BltRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
        return;
    }
    // Wholly inside the clip the quad needs no clipping.
    const DoubleRect inside = DoubleRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight)
                                  .Intersection(DoubleRect(x, y, srcRect.mWidth, srcRect.mHeight));
    if (inside.mWidth == srcRect.mWidth && inside.mHeight == srcRect.mHeight)
        Direct3D().Blt(src, x, y, srcRect, color, drawMode, true);
    else if (inside.mWidth != 0 && inside.mHeight != 0)
        Direct3D().BltAtFloat(src, x, y, srcRect, &clip, color, drawMode);
}

void DDImage::BltMatrix(Image* src, const float x, const float y, const Matrix3& matrix, const Rect& clip,
                        const Color& color, const int drawMode, const Rect& srcRect, const bool linearBlend)
{
    MarkDrawn(src);
    if (Check3D()) {
        Direct3D().BltTransformed(src, &clip, color, drawMode, srcRect, matrix, linearBlend, x, y, true);
        return;
    }
    DrawThroughRasteriser(
        *this, [&] { MemoryImage::BltMatrix(src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend); },
        [&](void* bits, const int pitch, const int format) {
            BltMatrixHelper(src, srcRect, x, y, matrix, clip, color, bits, pitch, format, linearBlend);
        });
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], const int count, const Rect& clip,
                              const Color& color, const int drawMode, const float tx, const float ty,
                              const bool linearBlend)
{
    MarkDrawn(texture);
    if (Check3D()) {
        Direct3D().DrawTrianglesTex(triangles, count, color, drawMode, texture, tx, ty, linearBlend);
        return;
    }
    DrawThroughRasteriser(
        *this,
        [&] { MemoryImage::BltTrianglesTex(texture, triangles, count, clip, color, drawMode, tx, ty, linearBlend); },
        [&](void* bits, const int pitch, const int format) {
            BltTrianglesTexHelper(texture, triangles, count, clip, color, bits, pitch, format, tx, ty, linearBlend);
        });
}

void DDImage::BltMirror(Image* src, const int x, const int y, const Rect& srcRect, const Color& color,
                        const int drawMode)
{
    CommitBits();
    if (Check3D()) {
        Direct3D().BltMirror(src, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode);
        return;
    }
    if (!TakesSurfaceDrawing()) {
        MemoryImage::BltMirror(src, x, y, srcRect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        NormalMirrorBlt(src, x, y, srcRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveMirrorBlt(src, x, y, srcRect, color);
    DropMemoryCopies();
}

} // namespace Zest
