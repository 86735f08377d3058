// The drawing operations of the Direct3D renderer. Every one opens the frame's scene,
// sets the blend of its draw mode and draws transformed and lit vertices: an image piece by
// piece, one texture and one primitive per piece it touches. Textured quads and filled
// rectangles lie on the half-pixel grid (corners at whole positions minus 0.5), so that a
// pixel's centre samples the middle of its texel; lines, polygons and triangles are drawn
// where they are given.

#include "framework/app/common/Assert.h"
#include "framework/directx/D3DInterface.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Zest {

using namespace DDraw;

namespace {

// The quads of a transformed blit meet the half-pixel grid unless centred.
constexpr float kHalfPixel = 0.5f;
// Textured triangles of a one-piece image go to the device this many at a time.
constexpr int kTrianglesPerBatch = 100;

D3DTLVERTEX Vertex(const float x, const float y, const D3DCOLOR color, const float u = 0.0f, const float v = 0.0f)
{
    return D3DTLVERTEX{x, y, 0.0f, 1.0f, color, 0, u, v};
}

// Every image of the program keeps its picture in memory form.
MemoryImage* AsMemoryImage(Image* image)
{
    auto* const memory = dynamic_cast<MemoryImage*>(image);
    ZEST_ASSERT(memory != nullptr);
    return memory;
}

// The part of an image piece that a draw takes: its texture, its size in image pixels and
// its texture coordinates.
struct PieceArea {
    IDirectDrawSurface7* mTexture = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    float mUMin = 0.0f;
    float mVMin = 0.0f;
    float mUMax = 0.0f;
    float mVMax = 0.0f;
};

// Walks the source rectangle piece by piece, rows top to bottom and each row left to right,
// handing each piece's area with its offset from the rectangle's corner.
template <typename Visit>
void ForEachPiece(TextureData* data, const Rect& srcRect, Visit visit)
{
    const int right = srcRect.mX + srcRect.mWidth;
    const int bottom = srcRect.mY + srcRect.mHeight;
    int offsetY = 0;
    for (int row = srcRect.mY; row < bottom;) {
        int offsetX = 0;
        int rowHeight = 0;
        for (int column = srcRect.mX; column < right;) {
            PieceArea area;
            area.mWidth = right - column;
            area.mHeight = bottom - row;
            area.mTexture = D3DInterface::GetTexture(data, column, row, area.mWidth, area.mHeight, area.mUMin,
                                                     area.mVMin, area.mUMax, area.mVMax);
            ZEST_ASSERT(area.mWidth > 0 && area.mHeight > 0);
            visit(area, static_cast<float>(offsetX), static_cast<float>(offsetY));
            offsetX += area.mWidth;
            column += area.mWidth;
            rowHeight = area.mHeight;
        }
        offsetY += rowHeight;
        row += rowHeight;
    }
}

} // namespace

void D3DInterface::SetupDrawMode(const int drawMode)
{
    mD3DDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND,
                               drawMode == DRAWMODE_NORMAL ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
}

void D3DInterface::SetTexture(IDirectDrawSurface7* texture, const char* step)
{
    CheckDXError(mD3DDevice->SetTexture(0, texture), step);
}

void D3DInterface::DrawPrimitive(const D3DPRIMITIVETYPE type, D3DTLVERTEX* vertices, const int count,
                                 const char* step)
{
    CheckDXError(mD3DDevice->DrawPrimitive(type, D3DFVF_TLVERTEX, vertices, static_cast<DWORD>(count), 0), step);
}

TextureData* D3DInterface::PrepareImageDraw(Image* image, const int drawMode, const bool linearFilter)
{
    if (!PreDraw())
        return nullptr;
    MemoryImage* const memory = AsMemoryImage(image);
    if (!CreateImageTexture(memory))
        return nullptr;
    SetupDrawMode(drawMode);
    SetLinearFilter(linearFilter);
    return memory->mTextureData;
}

bool D3DInterface::PrepareShapeDraw(const int drawMode)
{
    if (!PreDraw())
        return false;
    SetupDrawMode(drawMode);
    SetTexture(nullptr, "SetTexture NULL");
    return true;
}

void D3DInterface::Blt(Image* image, const float x, const float y, const Rect& srcRect, const Color& color,
                       const int drawMode, const bool linearFilter)
{
    if (TextureData* const data = PrepareImageDraw(image, drawMode, linearFilter))
        BltTextureData(data, x, y, srcRect, color.ToInt());
}

void D3DInterface::BltTextureData(TextureData* data, const float x, const float y, const Rect& srcRect,
                                  const DWORD color)
{
    ForEachPiece(data, srcRect, [&](const PieceArea& area, const float offsetX, const float offsetY) {
        const float left = x + offsetX - kHalfPixel;
        const float top = y + offsetY - kHalfPixel;
        const float right = left + static_cast<float>(area.mWidth);
        const float bottom = top + static_cast<float>(area.mHeight);
        std::array<D3DTLVERTEX, 4> strip{
            Vertex(left, top, color, area.mUMin, area.mVMin),
            Vertex(left, bottom, color, area.mUMin, area.mVMax),
            Vertex(right, top, color, area.mUMax, area.mVMin),
            Vertex(right, bottom, color, area.mUMax, area.mVMax),
        };
        SetTexture(area.mTexture, "SetTexture gTexture");
        DrawPrimitive(D3DPT_TRIANGLESTRIP, strip.data(), 4, "DrawPrimitive (Tri) 1");
    });
}

void D3DInterface::BltAtFloat(Image* image, const float x, const float y, const Rect& srcRect,
                              const Rect* clipRect, const Color& color, const int drawMode)
{
    Matrix3 transform;
    transform.Translate(x, y);
    BltTransformed(image, clipRect, color, drawMode, srcRect, transform, true);
}

void D3DInterface::BltMirror(Image* image, const float x, const float y, const Rect& srcRect, const Color& color,
                             const int drawMode)
{
    Matrix3 transform;
    transform.Translate(static_cast<float>(-srcRect.mWidth), 0.0f);
    transform.Scale(-1.0f, 1.0f);
    transform.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, srcRect, transform, false);
}

void D3DInterface::BltStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect,
                                const Color& color, const int drawMode, const bool fastStretch, const bool mirror)
{
    const float scaleX = static_cast<float>(destRect.mWidth) / static_cast<float>(srcRect.mWidth);
    const float scaleY = static_cast<float>(destRect.mHeight) / static_cast<float>(srcRect.mHeight);
    Matrix3 transform;
    if (mirror) {
        transform.Translate(static_cast<float>(-srcRect.mWidth), 0.0f);
        transform.Scale(-scaleX, scaleY);
    } else {
        transform.Scale(scaleX, scaleY);
    }
    transform.Translate(static_cast<float>(destRect.mX), static_cast<float>(destRect.mY));
    BltTransformed(image, clipRect, color, drawMode, srcRect, transform, !fastStretch);
}

void D3DInterface::BltRotated(Image* image, const float x, const float y, const Rect* clipRect, const Color& color,
                              const int drawMode, const float centerX, const float centerY, const Rect& srcRect,
                              const double angle)
{
    Matrix3 transform;
    transform.Translate(-centerX, -centerY);
    transform.RotateRad(static_cast<float>(angle));
    transform.Translate(x + centerX, y + centerY);
    BltTransformed(image, clipRect, color, drawMode, srcRect, transform, true);
}

void D3DInterface::BltTransformed(Image* image, const Rect* clipRect, const Color& color, const int drawMode,
                                  const Rect& srcRect, const Matrix3& transform, const bool linearFilter,
                                  const float x, const float y, const bool center)
{
    if (TextureData* const data = PrepareImageDraw(image, drawMode, linearFilter))
        BltTransformedPieces(data, transform, clipRect, x, y, center, srcRect, color.ToInt());
}

void D3DInterface::BltTransformedPieces(TextureData* data, const Matrix3& transform, const Rect* clipRect,
                                        const float x, const float y, const bool center, const Rect& srcRect,
                                        const DWORD color)
{
    // A centred blit puts the rectangle's centre on (x, y), the others its corner; both then
    // move half a pixel back, so that texel centres meet pixel centres as in Blt: an
    // unturned, unscaled image is drawn texel for pixel, not sampled on the texels' edges
    // (where the nearest texel is a tie and a column could be drawn twice).
    const float originX = center ? -static_cast<float>(srcRect.mWidth) * 0.5f : 0.0f;
    const float originY = center ? -static_cast<float>(srcRect.mHeight) * 0.5f : 0.0f;
    const float moveX = x - kHalfPixel;
    const float moveY = y - kHalfPixel;
    const TRect<float> clipArea =
        clipRect != nullptr ? TRect<float>(static_cast<float>(clipRect->mX), static_cast<float>(clipRect->mY),
                                           static_cast<float>(clipRect->mWidth), static_cast<float>(clipRect->mHeight))
                            : TRect<float>();

    ForEachPiece(data, srcRect, [&](const PieceArea& area, const float offsetX, const float offsetY) {
        const float left = originX + offsetX;
        const float top = originY + offsetY;
        const float right = left + static_cast<float>(area.mWidth);
        const float bottom = top + static_cast<float>(area.mHeight);
        const auto corner = [&](const float localX, const float localY, const float u, const float v) {
            const Vector2 at = transform.TransformPoint(localX, localY);
            return Vertex(at.mX + moveX, at.mY + moveY, color, u, v);
        };
        std::array<D3DTLVERTEX, 4> strip{
            corner(left, top, area.mUMin, area.mVMin),
            corner(left, bottom, area.mUMin, area.mVMax),
            corner(right, top, area.mUMax, area.mVMin),
            corner(right, bottom, area.mUMax, area.mVMax),
        };
        // A corner on the right or bottom edge lies outside, as the pixels there do.
        const bool clipped = clipRect != nullptr && std::any_of(strip.begin(), strip.end(), [&](const auto& vertex) {
                                 return !clipArea.Contains(vertex.sx, vertex.sy);
                             });
        SetTexture(area.mTexture, "SetTexture gTexture");
        if (!clipped) {
            DrawPrimitive(D3DPT_TRIANGLESTRIP, strip.data(), 4, "DrawPrimitive (Tri) 3");
            return;
        }
        // Around the quad for the clipper: top-left, bottom-left, bottom-right, top-right.
        VertexList fan;
        fan.push_back(strip[0]);
        fan.push_back(strip[1]);
        fan.push_back(strip[3]);
        fan.push_back(strip[2]);
        DrawPolyClipped(fan, *clipRect);
    });
}

void D3DInterface::DrawPolyClipped(const VertexList& list, const Rect& clipRect)
{
    VertexList clipped = list;
    ClipToRect(clipped, clipRect);
    if (clipped.size() >= 3)
        DrawPrimitive(D3DPT_TRIANGLEFAN, clipped.data(), clipped.size(), "DrawPrimitive (Tri) 2");
}

void D3DInterface::DrawLine(const Color& color, const int drawMode, const double x1, const double y1,
                            const double x2, const double y2)
{
    if (!PrepareShapeDraw(drawMode))
        return;
    const DWORD packed = color.ToInt();
    const auto endX = static_cast<float>(x2);
    const auto endY = static_cast<float>(y2);
    // The short last segment makes the device draw the end point too.
    std::array<D3DTLVERTEX, 3> strip{
        Vertex(static_cast<float>(x1), static_cast<float>(y1), packed),
        Vertex(endX, endY, packed),
        Vertex(endX + 0.5f, endY + 0.5f, packed),
    };
    DrawPrimitive(D3DPT_LINESTRIP, strip.data(), 3, "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, const int drawMode)
{
    if (!PrepareShapeDraw(drawMode))
        return;
    const DWORD packed = color.ToInt();
    const float left = static_cast<float>(rect.mX) - kHalfPixel;
    const float top = static_cast<float>(rect.mY) - kHalfPixel;
    const float right = left + static_cast<float>(rect.mWidth);
    const float bottom = top + static_cast<float>(rect.mHeight);
    std::array<D3DTLVERTEX, 4> strip{
        Vertex(left, top, packed),
        Vertex(left, bottom, packed),
        Vertex(right, top, packed),
        Vertex(right, bottom, packed),
    };
    DrawPrimitive(D3DPT_TRIANGLESTRIP, strip.data(), 4, "DrawPrimitive (Rect)");
}

void D3DInterface::FillPoly(const Point* points, const int count, const Rect* clipRect, const Color& color,
                            const int drawMode, const int offsetX, const int offsetY)
{
    if (count < 3 || !PrepareShapeDraw(drawMode))
        return;
    const DWORD packed = color.ToInt();
    VertexList polygon;
    for (int i = 0; i < count; ++i)
        polygon.push_back(Vertex(static_cast<float>(points[i].mX + offsetX), static_cast<float>(points[i].mY + offsetY),
                                 packed));
    if (clipRect != nullptr)
        DrawPolyClipped(polygon, *clipRect);
    else
        DrawPrimitive(D3DPT_TRIANGLEFAN, polygon.data(), polygon.size(), "DrawPrimitive (FillPoly)");
}

void D3DInterface::DrawTrianglesTex(const TriVertex (*triangles)[3], const int count, const Color& color,
                                    const int drawMode, Image* texture, const float x, const float y,
                                    const bool linearBlend)
{
    if (TextureData* const data = PrepareImageDraw(texture, drawMode, linearBlend))
        DrawTrianglesTexPieces(data, triangles, count, color.ToInt(), x, y);
}

void D3DInterface::DrawTrianglesTexPieces(TextureData* data, const TriVertex (*triangles)[3], const int count,
                                          const DWORD color, const float x, const float y)
{
    // Texture coordinates measured in regular pieces: piece (row r, column c) covers
    // r <= tv < r + 1 and c <= tu < c + 1.
    const auto vertex = [&](const TriVertex& corner) {
        return Vertex(corner.mX + x, corner.mY + y, corner.mColor != 0 ? corner.mColor : color,
                      corner.mU * data->mMaxTotalU, corner.mV * data->mMaxTotalV);
    };

    // An image without pixels has no pieces and nothing to show.
    if (data->mTextures.empty())
        return;
    if (data->mMaxTotalU <= 1.0f && data->mMaxTotalV <= 1.0f) {
        SetTexture(data->mTextures[0].mTexture, "SetTexture gTexture");
        std::array<D3DTLVERTEX, 3 * kTrianglesPerBatch> batch;
        int batched = 0;
        for (int i = 0; i < count; ++i) {
            for (int corner = 0; corner < 3; ++corner)
                batch[static_cast<size_t>(3 * batched + corner)] = vertex(triangles[i][corner]);
            ++batched;
            if (batched == kTrianglesPerBatch || i == count - 1) {
                DrawPrimitive(D3DPT_TRIANGLELIST, batch.data(), 3 * batched, "DrawPrimitive (TriList)");
                batched = 0;
            }
        }
        return;
    }

    for (int i = 0; i < count; ++i) {
        const std::array<D3DTLVERTEX, 3> triangle{vertex(triangles[i][0]), vertex(triangles[i][1]),
                                                  vertex(triangles[i][2])};
        float minU = data->mMaxTotalU;
        float minV = data->mMaxTotalV;
        float maxU = 0.0f;
        float maxV = 0.0f;
        for (const D3DTLVERTEX& corner : triangle) {
            minU = std::min(minU, corner.tu);
            minV = std::min(minV, corner.tv);
            maxU = std::max(maxU, corner.tu);
            maxV = std::max(maxV, corner.tv);
        }
        const int firstColumn = std::max(0, static_cast<int>(std::floor(minU)));
        const int endColumn = std::min(data->mTexVecWidth, static_cast<int>(std::ceil(maxU)));
        const int firstRow = std::max(0, static_cast<int>(std::floor(minV)));
        const int endRow = std::min(data->mTexVecHeight, static_cast<int>(std::ceil(maxV)));
        for (int row = firstRow; row < endRow; ++row) {
            for (int column = firstColumn; column < endColumn; ++column) {
                const TexturePiece& piece = data->mTextures[static_cast<size_t>(row * data->mTexVecWidth + column)];
                // The last row and column may have textures of another size than the regular
                // piece: their texture square is scaled to it.
                const float scaleU = static_cast<float>(data->mTexPieceWidth) / static_cast<float>(piece.mWidth);
                const float scaleV = static_cast<float>(data->mTexPieceHeight) / static_cast<float>(piece.mHeight);
                VertexList part;
                for (D3DTLVERTEX corner : triangle) {
                    corner.tu = (corner.tu - static_cast<float>(column)) * scaleU;
                    corner.tv = (corner.tv - static_cast<float>(row)) * scaleV;
                    part.push_back(corner);
                }
                ClipToTextureSpace(part);
                if (part.size() < 3)
                    continue;
                SetTexture(piece.mTexture, "SetTexture gTexture");
                DrawPrimitive(D3DPT_TRIANGLEFAN, part.data(), part.size(), "DrawPrimitive (Tri) 4");
            }
        }
    }
}

} // namespace Zest
