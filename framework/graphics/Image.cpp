/*
 * Finishes animation timing and supplies the base image's drawing operations. AnimInfo collects
 * per-frame delays while a manifest is read, and Compute must then run to build the ping-pong
 * order, fill in missing delays and total the time. The copy constructor and CopyAttributes
 * deep-copy the animation, so copies never share it. Most operations here draw nothing; DrawRect
 * and FillScanLines are built from FillRect, so a class that overrides FillRect gets both.
 */
#include "framework/graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zest {

// A negative frame is ignored. A frame past the end grows the list with zero delays, which Compute
// later replaces with mFrameDelay.
void AnimInfo::SetPerFrameDelay(const int frame, const int delay)
{
    if (frame < 0)
        return;
    if (static_cast<int>(mPerFrameDelay.size()) < frame + 1)
        mPerFrameDelay.resize(static_cast<size_t>(frame) + 1, 0);
    mPerFrameDelay[static_cast<size_t>(frame)] = delay;
}

void AnimInfo::Compute(const int numCels, const int beginFrameTime, const int endFrameTime)
{
    // A cel count below 1 becomes 1, and the default delay is raised to at least 1, so no frame
    // takes zero time.
    mNumCels = std::max(numCels, 1);
    mFrameDelay = std::max(mFrameDelay, 1);
    // Ping-pong replaces any frame map with the cels forward, then back without repeating the
    // ends: 4 cels give 0, 1, 2, 3, 2, 1 (six frames), and 2 cels give 0, 1.
    if (mAnimType == ANIM_PING_PONG && numCels >= 2) {
        mFrameMap.clear();
        for (int cel = 0; cel < numCels; ++cel)
            mFrameMap.push_back(cel);
        for (int cel = numCels - 2; cel >= 1; --cel)
            mFrameMap.push_back(cel);
    }
    // With a frame map, the frame count is the map's length rather than the cel count, so the end
    // time below lands on the map's last frame.
    if (!mFrameMap.empty())
        mNumCels = static_cast<int32_t>(mFrameMap.size());
    if (beginFrameTime > 0)
        SetPerFrameDelay(0, beginFrameTime);
    if (endFrameTime > 0)
        SetPerFrameDelay(mNumCels - 1, endFrameTime);
    // Delays come from content files: their total is summed wide and held at the largest
    // int, so that an absurd delay makes a long animation, never a negative one.
    int64_t total = 0;
    if (!mPerFrameDelay.empty()) {
        // Delays are cut or padded to one per frame. For example, 6 frames with mFrameDelay 10 and
        // a begin time of 50 give 50, 10, 10, 10, 10, 10, a total of 100.
        mPerFrameDelay.resize(static_cast<size_t>(mNumCels), 0);
        for (int32_t& delay : mPerFrameDelay) {
            if (delay < 1)
                delay = mFrameDelay;
            total += delay;
        }
    } else {
        total = int64_t{mNumCels} * mFrameDelay;
    }
    mTotalAnimTime = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    if (!mFrameMap.empty())
        mFrameMap.resize(static_cast<size_t>(mNumCels), 0);
}

// mDrawn and mFilePath keep their defaults.
Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mNumRows(other.mNumRows), mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo != nullptr ? std::make_unique<AnimInfo>(*other.mAnimInfo) : nullptr)
{
}

void Image::CopyAttributes(const Image* from)
{
    mNumRows = from->mNumRows;
    mNumCols = from->mNumCols;
    // The size is kept, and a source without animation clears this image's animation.
    mAnimInfo = from->mAnimInfo != nullptr ? std::make_unique<AnimInfo>(*from->mAnimInfo) : nullptr;
}

bool Image::PolyFill3D(const Point* vertices, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                       int ty, bool unused)
{
    return false;
}

// Draws nothing here; DrawRect and FillScanLines reach an overriding FillRect through the virtual
// call.
void Image::FillRect(const Rect& rect, const Color& color, int drawMode) {}

void Image::DrawRect(const Rect& rect, const Color& color, const int drawMode)
{
    // For a rect at (10, 20) of width 5 and height 3, the rows y = 20 and y = 23 span x = 10..15,
    // and the sides fill x = 10 and x = 15 for y = 21..22, so each corner is drawn once.
    FillRect(Rect(rect.mX, rect.mY, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + rect.mHeight, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
    FillRect(Rect(rect.mX + rect.mWidth, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect& rect) {}

void Image::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {}

void Image::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {}

void Image::FillScanLines(Span* spans, const int count, const Color& color, const int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::FillScanLinesWithCoverage(Span* spans, int count, const Color& color, int drawMode,
                                      const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                      int coverHeight)
{
}

void Image::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {}

void Image::BltAtFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode)
{
}

void Image::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode, double angle, float centreX, float centreY)
{
}

void Image::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode, bool fastStretch)
{
}

void Image::BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                      int drawMode, const Rect& srcRect, bool linearBlend)
{
}

void Image::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                            const Color& color, int drawMode, float tx, float ty, bool linearBlend)
{
}

void Image::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {}

void Image::StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode, bool fastStretch)
{
}

} // namespace Zest
