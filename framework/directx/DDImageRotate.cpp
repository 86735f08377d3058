// The rotated blit of a display image: on its locked surface, or in software.
//
// On the surface every destination pixel inside the turned picture's box is mapped back to
// a position in the source rectangle, stepped along the row in signed 16.16 fixed point,
// and sampled bilinearly: the four source pixels around that position are weighted by their
// share and by their alpha, which gives a premultiplied colour and its coverage in one pass.
// The position of a pixel is that of its centre, so that at angle 0 and a whole-number
// position each destination pixel takes exactly one source pixel, and quarter turns land on
// whole pixels. Pixels whose four neighbours all lie in the source rectangle are sampled
// without tests; along the picture's edge a neighbour outside the rectangle counts as fully
// transparent, so the edge columns and rows are drawn (blended in at a sub-pixel position)
// instead of dropped. On the AVX2 path the inner pixels of an ARGB source are sampled eight
// at a time (RotateSamplesAvx2.cpp), to the same numbers.
//
// At angle 0 and a whole-pixel position (a background drawn at a float 0, 0) every sample
// lies on a pixel's own centre: its three other neighbours weigh nothing, so each row is
// drawn from one source pixel per destination pixel (OwnPixelSample), the same numbers
// without the bilinear work; the commonest forms on 8-8-8 surfaces go four or eight pixels
// at a time.

#include "framework/directx/D3DInterface.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/directx/RotateSamplesAvx2.h"
#include "framework/directx/SurfacePixels.h"
#include "framework/graphics/BlendAvx2.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/RowSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zest {

namespace {

using namespace SurfacePixels;

// The forms work on fields of 1 to 8 bits, as 16-bit and 8-8-8 surfaces have.
bool FitsForms(const Surface& surface)
{
    return std::all_of(surface.mChannels.begin(), surface.mChannels.end(),
                       [](const Channel& channel) { return channel.mBitCount >= 1 && channel.mBitCount <= 8; });
}

// A colour component as the forms use it: 0 to 255.
uint32_t Component(const int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); }

// The channel fields of the surface, copied into a form so that its per-pixel work keeps
// them in registers instead of reading the surface again after every pixel it writes.
struct Fields {
    explicit Fields(const Surface& surface)
    {
        for (size_t c = 0; c < 3; ++c) {
            mMasks[c] = surface.mMasks[c];
            mShifts[c] = surface.mChannels[c].mShift;
            mBitCounts[c] = surface.mChannels[c].mBitCount;
            mMaximums[c] = mMasks[c] >> mShifts[c];
        }
        mIs888 = mMasks == kMasks888 && mShifts == std::array<int32_t, 3>{16, 8, 0} &&
                 mBitCounts == std::array<int32_t, 3>{8, 8, 8};
    }

    // Channel c of a surface pixel, and a channel value put in its place, saturating at the
    // channel's maximum rather than spilling into the next channel.
    uint32_t ChannelOf(const size_t c, const uint32_t pixel) const { return (pixel & mMasks[c]) >> mShifts[c]; }
    uint32_t Place(const size_t c, const uint32_t value) const
    {
        return std::min(value, mMaximums[c]) << mShifts[c];
    }

    Masks mMasks{};
    std::array<int32_t, 3> mShifts{};
    std::array<int32_t, 3> mBitCounts{};
    std::array<uint32_t, 3> mMaximums{};
    // Red, green and blue in bytes 2, 1 and 0.
    bool mIs888 = false;
};

// The bilinear sample at one position: the channel sums of the four neighbours, each
// weighted by its share times its alpha (at most 255 x 255), and the total weight, the
// sample's coverage (0 to 255).
struct Sample {
    // Red, green, blue.
    std::array<uint32_t, 3> mSums{};
    uint32_t mCoverage = 0;
};

// ARGB pixels of the source, counted from the source rectangle's top-left corner.
struct ArgbSource {
    const uint32_t* mPixels;
    ptrdiff_t mOrigin;
    ptrdiff_t mStride;

    uint32_t At(const int64_t i, const int64_t j) const { return mPixels[mOrigin + j * mStride + i]; }
};

// A palettised source: each byte selects one of 256 ARGB entries.
struct PaletteSource {
    const uint8_t* mIndices;
    const uint32_t* mTable;
    ptrdiff_t mOrigin;
    ptrdiff_t mStride;

    uint32_t At(const int64_t i, const int64_t j) const { return mTable[mIndices[mOrigin + j * mStride + i]]; }
};

// The pixels of the source rectangle that lie in the source image, in rectangle
// coordinates: columns mLeft .. mRight - 1, rows mTop .. mBottom - 1.
struct Window {
    int64_t mLeft = 0;
    int64_t mTop = 0;
    int64_t mRight = 0;
    int64_t mBottom = 0;

    bool Holds(const int64_t i, const int64_t j) const { return i >= mLeft && i < mRight && j >= mTop && j < mBottom; }
};

// Samples at the 16.16 position (u, v). alphaScale scales every weight by alphaScale / 256
// (the tint's alpha in the coloured form, 256 elsewhere). Guarded, neighbours outside the
// window count as transparent; unguarded, all four must lie inside it.
template <bool Guarded, typename Source>
Sample SampleAt(const Source& source, const Window& window, const int64_t u, const int64_t v,
                const uint32_t alphaScale)
{
    const int64_t i = u >> 16;
    const int64_t j = v >> 16;
    uint32_t pixels[4];
    if constexpr (Guarded) {
        pixels[0] = window.Holds(i, j) ? source.At(i, j) : 0;
        pixels[1] = window.Holds(i + 1, j) ? source.At(i + 1, j) : 0;
        pixels[2] = window.Holds(i, j + 1) ? source.At(i, j + 1) : 0;
        pixels[3] = window.Holds(i + 1, j + 1) ? source.At(i + 1, j + 1) : 0;
    } else {
        pixels[0] = source.At(i, j);
        pixels[1] = source.At(i + 1, j);
        pixels[2] = source.At(i, j + 1);
        pixels[3] = source.At(i + 1, j + 1);
    }
    // The fractions as odd numbers 1 .. 65535, so that no share is ever a full 65536.
    const uint32_t fu = (static_cast<uint32_t>(u) & 0xFFFE) + 1;
    const uint32_t fv = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
    const uint32_t shares[4] = {((65536 - fu) * (65536 - fv)) >> 16, (fu * (65536 - fv)) >> 16,
                                ((65536 - fu) * fv) >> 16, (fu * fv) >> 16};
    Sample sample;
    for (int k = 0; k < 4; ++k) {
        const uint32_t pixel = pixels[k];
        const uint32_t weight = (((shares[k] * (pixel >> 24)) >> 16) * alphaScale) >> 8;
        sample.mSums[0] += ((pixel >> 16) & 0xFF) * weight;
        sample.mSums[1] += ((pixel >> 8) & 0xFF) * weight;
        sample.mSums[2] += (pixel & 0xFF) * weight;
        sample.mCoverage += weight;
    }
    return sample;
}

// The sample SampleAt gives on a source pixel's own centre (both fractions 0): the fractions
// count as 1/65536, so the pixel weighs 65534/65536 (its alpha counts one less) and its
// three neighbours nothing, whatever they hold.
constexpr uint32_t kOwnShare = ((65536u - 1) * (65536u - 1)) >> 16;

inline uint32_t OwnPixelWeight(const uint32_t pixel, const uint32_t alphaScale)
{
    return (((kOwnShare * (pixel >> 24)) >> 16) * alphaScale) >> 8;
}

inline Sample OwnPixelSample(const uint32_t pixel, const uint32_t alphaScale)
{
    const uint32_t weight = OwnPixelWeight(pixel, alphaScale);
    Sample sample;
    sample.mSums = {((pixel >> 16) & 0xFF) * weight, ((pixel >> 8) & 0xFF) * weight, (pixel & 0xFF) * weight};
    sample.mCoverage = weight;
    return sample;
}

// What is left of a destination field under a sample of coverage 256 - inv: d x inv / 256;
// the packed 16-bit forms keep it in 1/32 steps.
struct FineKeep {
    static uint32_t Keep(const uint32_t d, const uint32_t inv) { return (d * inv) >> 8; }
};
struct CoarseKeep {
    static uint32_t Keep(const uint32_t d, const uint32_t inv) { return (d * (inv >> 3)) >> 5; }
};

// Normal mode, untinted: the premultiplied sample over the destination.
template <typename Keep>
struct PlainForm {
    Fields mFields;

    uint32_t AlphaScale() const { return 256; }
    // Whether the form is OverOwnPixels888's (see there).
    bool IsWhiteOver888() const { return std::is_same_v<Keep, FineKeep> && mFields.mIs888; }

    uint32_t operator()(const uint32_t pixel, const Sample& s) const
    {
        const uint32_t inv = 256 - s.mCoverage;
        const auto channel = [&](const size_t c) {
            const uint32_t sample = s.mSums[c] >> (16 - mFields.mBitCounts[c]);
            return mFields.Place(c, sample + Keep::Keep(mFields.ChannelOf(c, pixel), inv));
        };
        return channel(0) | channel(1) | channel(2);
    }
};

// Normal mode, tinted: the weights carry the tint's alpha, the sums its components (blue
// is brought to 8 bits before it is scaled).
struct ColouredForm {
    Fields mFields;
    std::array<uint32_t, 3> mTint;
    uint32_t mAlpha;

    uint32_t AlphaScale() const { return mAlpha; }
    // White at an alpha: red and green (s x 256) >> 16 and blue ((s >> 8) x 256) >> 8 are
    // both s >> 8, the plain form's channels.
    bool IsWhiteOver888() const { return mFields.mIs888 && mTint[0] == 255 && mTint[1] == 255 && mTint[2] == 255; }

    uint32_t operator()(const uint32_t pixel, const Sample& s) const
    {
        const uint32_t inv = 256 - s.mCoverage;
        const auto channel = [&](const size_t c) {
            const int32_t bits = mFields.mBitCounts[c];
            const uint32_t sample = c < 2 ? (s.mSums[c] * (mTint[c] + 1)) >> (24 - bits)
                                          : ((s.mSums[c] >> 8) * (mTint[c] + 1)) >> (16 - bits);
            return mFields.Place(c, sample + FineKeep::Keep(mFields.ChannelOf(c, pixel), inv));
        };
        return channel(0) | channel(1) | channel(2);
    }
};

// Additive: the sample, scaled by the tint premultiplied by its alpha (red is brought to
// the channel's width before it is scaled), added to the destination with saturation.
struct AdditiveForm {
    const Surface& mSurface;
    Weights mTint;

    uint32_t AlphaScale() const { return 256; }
    bool IsWhiteOver888() const { return false; }

    uint32_t operator()(const uint32_t pixel, const Sample& s) const
    {
        Weights addends{};
        for (size_t c = 0; c < 3; ++c) {
            const int32_t bits = mSurface.mChannels[c].mBitCount;
            addends[c] = c == 0 ? ((s.mSums[c] >> (16 - bits)) * mTint[c]) >> 8
                                : (s.mSums[c] * mTint[c]) >> (24 - bits);
        }
        return AddChannels(mSurface, pixel, addends);
    }
};

// The surface pixels to fill and how they map back into the source rectangle. Destination
// pixel (X, Y) samples at u = mU0 + X mCos - Y mSin, v = mV0 + X mSin + Y mCos.
struct RotatedJob {
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
    double mCos = 0;
    double mSin = 0;
    double mU0 = 0;
    double mV0 = 0;
    Window mWindow;
};

// Draws steps first .. last of a run of an ARGB source's inner pixels, sampled eight at a
// time on the AVX2 path, in blocks; returns the first step it left to the one-pixel loop.
template <typename Pixel, typename Form>
int64_t DrawSampledByAvx2(Pixel* const row, const ArgbSource& source, const Window& window, const Form& form,
                          const int64_t u, const int64_t v, const int64_t du, const int64_t dv, const int64_t first,
                          const int64_t last)
{
    constexpr int64_t kLargest = 32767;
    if (Blend::ActiveRowPath() != Blend::RowPath::Avx2 || window.mRight > kLargest || window.mBottom > kLargest ||
        source.mStride > kLargest || std::abs(source.mOrigin) > kLargest * kLargest)
        return first;
    constexpr int kBlock = 64;
    uint32_t red[kBlock];
    uint32_t green[kBlock];
    uint32_t blue[kBlock];
    uint32_t coverage[kBlock];
    const RotateSamples::Columns columns{red, green, blue, coverage};
    int64_t k = first;
    while (k <= last) {
        const int wanted = static_cast<int>(std::min<int64_t>(kBlock, last - k + 1));
        const int64_t from = k - first;
        const int sampled = RotateSamples::SampleRowAvx2(
            source.mPixels, static_cast<int>(source.mOrigin), static_cast<int>(source.mStride), u + from * du,
            v + from * dv, du, dv, form.AlphaScale(), wanted, columns);
        for (int n = 0; n < sampled; ++n) {
            Sample sample;
            sample.mSums = {red[n], green[n], blue[n]};
            sample.mCoverage = coverage[n];
            Pixel& pixel = row[k + n];
            pixel = static_cast<Pixel>(form(pixel, sample));
        }
        k += sampled;
        if (sampled < wanted)
            break;
    }
    return k;
}

template <bool Guarded, typename Pixel, typename Source, typename Form>
void DrawRun(Pixel* const row, const Source& source, const Window& window, const Form& form, int64_t u, int64_t v,
             const int64_t du, const int64_t dv, int64_t first, const int64_t last)
{
    if constexpr (!Guarded && std::is_same_v<Source, ArgbSource>) {
        const int64_t next = DrawSampledByAvx2(row, source, window, form, u, v, du, dv, first, last);
        u += (next - first) * du;
        v += (next - first) * dv;
        first = next;
    }
    const uint32_t alphaScale = form.AlphaScale();
    for (int64_t k = first; k <= last; ++k, u += du, v += dv) {
        Pixel& pixel = row[k];
        pixel = static_cast<Pixel>(form(pixel, SampleAt<Guarded>(source, window, u, v, alphaScale)));
    }
}

// count source pixels in a row from column i of row j, as ARGB words: visit(words, n) for
// pieces of n; an ARGB source gives its own words in one piece, a palettised one its colours
// a block at a time.
template <typename Visit>
void VisitArgbWords(const ArgbSource& source, const int64_t i, const int64_t j, const int64_t count,
                    const Visit& visit)
{
    visit(source.mPixels + source.mOrigin + j * source.mStride + i, count);
}

template <typename Visit>
void VisitArgbWords(const PaletteSource& source, const int64_t i, const int64_t j, const int64_t count,
                    const Visit& visit)
{
    constexpr int64_t kBlock = 256;
    uint32_t words[kBlock];
    const uint8_t* const indices = source.mIndices + source.mOrigin + j * source.mStride + i;
    for (int64_t done = 0; done < count; done += kBlock) {
        const int64_t n = std::min(kBlock, count - done);
        for (int64_t k = 0; k < n; ++k)
            words[k] = source.mTable[indices[done + k]];
        visit(words, n);
    }
}

// What a white form (plain, or white at an alpha: scale = the alpha, 256 for the plain form)
// makes of source pixel s over destination pixel d of an 8-8-8 surface with OwnPixelSample:
// each channel (s x w) >> 8 + (d x (256 - w)) >> 8 with the weight w = OwnPixelWeight, which
// never passes 255; the byte above the channels becomes 0.
inline uint32_t OverOwnPixel888(const uint32_t d, const uint32_t s, const uint32_t scale)
{
    const uint32_t w = OwnPixelWeight(s, scale);
    const uint32_t keep = 256 - w;
    const auto channel = [&](const int shift) {
        return (((((s >> shift) & 0xFF) * w) >> 8) + ((((d >> shift) & 0xFF) * keep) >> 8)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// OverOwnPixel888 along a row, four pixels at a time (eight on the AVX2 path: see
// OverOwnPixels888Avx2, which takes the same three cases). Four source pixels of alpha 0 or 1
// weigh nothing and leave the destination's channels as they are; four opaque ones in the
// plain form weigh 254 and give s - ceil(s / 128) + d / 128 per channel, bytewise; any others
// go through 16-bit halves, where the alpha less one (saturating at 0) times the scale is at
// most 254 x 256 and each channel times its weight at most 255 x 256, so 16-bit products are
// exact.
void OverOwnPixels888(uint32_t* const dest, const uint32_t* const source, const int64_t count, const uint32_t scale)
{
    int64_t k = 0;
    if (Blend::ActiveRowPath() == Blend::RowPath::Avx2 && count <= INT32_MAX)
        k = RotateSamples::OverOwnPixels888Avx2(dest, source, static_cast<int>(count), scale);
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi32(1);
    const __m128i scales = _mm_set1_epi32(static_cast<int32_t>(scale));
    const __m128i full = _mm_set1_epi16(256);
    const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
    const __m128i weighingAlpha = _mm_set1_epi32(static_cast<int32_t>(0xFE000000));
    const __m128i channels = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    const __m128i byteOne = _mm_set1_epi8(1);
    const __m128i byteHalf = _mm_set1_epi8(-128);
    for (; k + 4 <= count; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + k));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + k));
        __m128i result;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, weighingAlpha), zero)) == 0xFFFF) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaBits), zero)) == 0xFFFF)
                continue;
            result = _mm_and_si128(d, channels);
        } else if (scale == 256 &&
                   _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xFFFF) {
            const __m128i less =
                _mm_sub_epi8(_mm_subs_epu8(s, byteOne), _mm_min_epu8(_mm_subs_epu8(s, byteHalf), byteOne));
            const __m128i kept = _mm_and_si128(_mm_srli_epi16(d, 7), byteOne);
            result = _mm_and_si128(_mm_add_epi8(less, kept), channels);
        } else {
            const __m128i share = _mm_subs_epu16(_mm_srli_epi32(s, 24), one);
            const __m128i w = _mm_srli_epi32(_mm_mullo_epi16(share, scales), 8);
            const __m128i sourceWeight = _mm_or_si128(w, _mm_slli_epi32(w, 16));
            const __m128i destWeight = _mm_sub_epi16(full, sourceWeight);
            const __m128i rb =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(s, redBlue), sourceWeight), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(d, redBlue), destWeight), 8));
            const __m128i g = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(s, 8), byte), sourceWeight), 8),
                _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(d, 8), byte), destWeight), 8));
            result = _mm_or_si128(rb, _mm_slli_epi32(g, 8));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + k), result);
    }
#endif
    for (; k < count; ++k)
        dest[k] = OverOwnPixel888(dest[k], source[k], scale);
}

// A row of the unturned blit at a whole-pixel position: steps first .. last (the steps
// SampledRow finds touching the window), step k sampling source pixel (i + k, j) on its own
// centre. The steps whose own pixel lies outside the window (along the picture's top and left
// edges) take a sample of weight 0, and are drawn all the same, as DrawRun draws them.
template <typename Pixel, typename Source, typename Form>
void DrawOwnPixelRow(Pixel* const row, const Source& source, const Window& window, const Form& form,
                     const int64_t i, const int64_t j, const int64_t first, const int64_t last)
{
    const bool rowInside = j >= window.mTop && j < window.mBottom;
    const int64_t ownFirst = rowInside ? std::max(first, window.mLeft - i) : last + 1;
    const int64_t ownLast = rowInside ? std::min(last, window.mRight - 1 - i) : last;
    const auto drawNothing = [&](const int64_t from, const int64_t to) {
        for (int64_t k = from; k <= to; ++k)
            row[k] = static_cast<Pixel>(form(row[k], Sample{}));
    };
    if (ownFirst > ownLast) {
        drawNothing(first, last);
        return;
    }
    drawNothing(first, ownFirst - 1);
    const uint32_t alphaScale = form.AlphaScale();
    bool drawn = false;
    if constexpr (sizeof(Pixel) == 4) {
        if (form.IsWhiteOver888()) {
            int64_t at = ownFirst;
            VisitArgbWords(source, i + ownFirst, j, ownLast - ownFirst + 1,
                           [&](const uint32_t* const words, const int64_t n) {
                               OverOwnPixels888(reinterpret_cast<uint32_t*>(row + at), words, n, alphaScale);
                               at += n;
                           });
            drawn = true;
        }
    }
    if (!drawn) {
        for (int64_t k = ownFirst; k <= ownLast; ++k)
            row[k] = static_cast<Pixel>(form(row[k], OwnPixelSample(source.At(i + k, j), alphaScale)));
    }
    drawNothing(ownLast + 1, last);
}

// ownPixels: the blit is unturned (angle exactly 0), so that a row whose positions come out
// whole may be drawn pixel for pixel.
template <typename Pixel, typename Source, typename Form>
void DrawRotatedRows(const Surface& surface, const RotatedJob& job, const Source& source, const Form& form,
                     const bool ownPixels)
{
    const int64_t du = static_cast<int32_t>(job.mCos * 65536.0);
    const int64_t dv = static_cast<int32_t>(job.mSin * 65536.0);
    const Window& w = job.mWindow;
    const int right = std::min(job.mRight, surface.mWidth);
    const int bottom = std::min(job.mBottom, surface.mHeight);
    const bool unitSteps = ownPixels && du == 65536 && dv == 0;
    for (int y = job.mTop; y < bottom; ++y) {
        const auto u = static_cast<int64_t>((job.mU0 + job.mLeft * job.mCos - y * job.mSin) * 65536.0);
        const auto v = static_cast<int64_t>((job.mV0 + job.mLeft * job.mSin + y * job.mCos) * 65536.0);
        Pixel* const row = surface.Row<Pixel>(y) + job.mLeft;
        // Every sample of the row on a pixel's own centre: both fractions 0 all along. Step k
        // samples at column i + k of row j, and the steps that touch the window (SampledRow's
        // outer steps, whose divisions are exact here) are those from column w.mLeft - 1 to
        // w.mRight - 1 on rows w.mTop - 1 to w.mBottom - 1.
        if (unitSteps && ((u | v) & 0xFFFF) == 0) {
            const int64_t i = u >> 16;
            const int64_t j = v >> 16;
            const int64_t first = std::max<int64_t>(0, w.mLeft - 1 - i);
            const int64_t last = std::min<int64_t>(right - job.mLeft - 1, w.mRight - 1 - i);
            if (j >= w.mTop - 1 && j < w.mBottom && first <= last)
                DrawOwnPixelRow(row, source, w, form, i, j, first, last);
            continue;
        }
        const SampledRow steps(right - job.mLeft, u, v, du, dv, w.mLeft, w.mTop, w.mRight, w.mBottom);
        steps.VisitParts([&](const auto guarded, const int64_t first, const int64_t last) {
            DrawRun<decltype(guarded)::value, Pixel>(row, source, w, form, u + first * du, v + first * dv, du, dv,
                                                     first, last);
        });
    }
}

// Draws with the form that the draw mode, the colour and the surface's layout select.
template <typename Pixel, typename Source>
void DrawRotated(const Surface& surface, const RotatedJob& job, const Source& source, const Color& color,
                 const int drawMode, const bool ownPixels)
{
    if (!FitsForms(surface))
        return;
    const uint32_t alpha = Component(color.mAlpha);
    if (drawMode != DRAWMODE_NORMAL) {
        const Weights tint{Component(color.mRed) * alpha / 255, Component(color.mGreen) * alpha / 255,
                           Component(color.mBlue) * alpha / 255};
        DrawRotatedRows<Pixel>(surface, job, source, AdditiveForm{surface, tint}, ownPixels);
    } else if (color != Color::White) {
        const std::array<uint32_t, 3> tint{Component(color.mRed), Component(color.mGreen), Component(color.mBlue)};
        DrawRotatedRows<Pixel>(surface, job, source, ColouredForm{Fields(surface), tint, alpha}, ownPixels);
    } else if (sizeof(Pixel) == 2 && gDisplayRGBOrdered && PackedFields(surface.mMasks[1]) != 0) {
        DrawRotatedRows<Pixel>(surface, job, source, PlainForm<CoarseKeep>{Fields(surface)}, ownPixels);
    } else {
        DrawRotatedRows<Pixel>(surface, job, source, PlainForm<FineKeep>{Fields(surface)}, ownPixels);
    }
}

} // namespace

void DDImage::BltRotated(Image* src, const float x, const float y, const Rect& srcRect, const Rect& clip,
                         const Color& color, const int drawMode, const double angle, const float centreX,
                         const float centreY)
{
    if (src == nullptr)
        return;
    src->mDrawn = true;
    // The screen on a video-memory back surface takes no rotated drawing at all.
    if (mLockDisabled)
        return;
    CommitBits();
    if (Check3D()) {
        mDDInterface->mD3DInterface->BltRotated(src, x, y, &clip, color, drawMode, centreX, centreY, srcRect, angle);
        return;
    }
    if (mHasAlpha || mHasTrans || mDDInterface->mIs3D) {
        if (HasSoftwarePixels())
            MemoryImage::BltRotated(src, x, y, srcRect, clip, color, drawMode, angle, centreX, centreY);
        return;
    }

    DoubleRect box;
    if (!BltRotatedClipHelper(x, y, srcRect, clip.Intersection(Rect(0, 0, mWidth, mHeight)), angle, centreX,
                              centreY, &box))
        return;
    auto* const source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr) {
        DropMemoryCopies();
        return;
    }
    source->CommitBits();
    const bool palettised = source->mColorTable != nullptr && source->mColorIndices != nullptr;
    const uint32_t* const argb = palettised ? nullptr : source->GetBits();
    if (!palettised && argb == nullptr)
        return;

    // Every pixel the box touches; the box lies inside the clip, which lies inside the image.
    RotatedJob job;
    job.mLeft = std::max(0, static_cast<int>(std::floor(box.mX)));
    job.mTop = std::max(0, static_cast<int>(std::floor(box.mY)));
    job.mRight = static_cast<int>(std::ceil(box.mX + box.mWidth));
    job.mBottom = static_cast<int>(std::ceil(box.mY + box.mHeight));
    job.mCos = std::cos(angle);
    job.mSin = std::sin(angle);
    // The centre of pixel (X, Y) lies at (X + 0.5, Y + 0.5); turned back about the rotation
    // centre it lands in the source rectangle, where pixel centres lie at whole numbers plus
    // 0.5. The 0.5 terms are folded into the position of pixel (0, 0).
    const double ex = 0.5 - x - centreX;
    const double ey = 0.5 - y - centreY;
    job.mU0 = centreX + ex * job.mCos - ey * job.mSin - 0.5;
    job.mV0 = centreY + ex * job.mSin + ey * job.mCos - 0.5;
    job.mWindow = {std::max<int64_t>(0, -int64_t{srcRect.mX}), std::max<int64_t>(0, -int64_t{srcRect.mY}),
                   std::min<int64_t>(srcRect.mWidth, int64_t{source->mWidth} - srcRect.mX),
                   std::min<int64_t>(srcRect.mHeight, int64_t{source->mHeight} - srcRect.mY)};
    const ptrdiff_t origin = ptrdiff_t{srcRect.mY} * source->mWidth + srcRect.mX;

    // Unturned, rows at a whole-pixel position are drawn pixel for pixel. Only an angle of
    // exactly 0 counts: the smallest angle above it is computed as 0 all through, so the
    // tests reach the bilinear rows with it.
    const bool ownPixels = angle == 0.0;

    // A failed lock draws nothing and leaves the memory copies alone.
    bool locked = false;
    DrawLocked(*this, [&](const Surface& surface, const auto tag) {
        using Pixel = typename decltype(tag)::Pixel;
        locked = true;
        if (palettised)
            DrawRotated<Pixel>(surface, job,
                               PaletteSource{source->mColorIndices, source->mColorTable, origin, source->mWidth},
                               color, drawMode, ownPixels);
        else
            DrawRotated<Pixel>(surface, job, ArgbSource{argb, origin, source->mWidth}, color, drawMode, ownPixels);
    });
    if (locked)
        DropMemoryCopies();
}

} // namespace Zest
