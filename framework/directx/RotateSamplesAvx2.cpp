// The rotated blit's samples with AVX2: the arithmetic of SampleAt on eight lanes. Every
// product fits 32 bits (a share times another is below 2^32, a share times an alpha below
// 2^24), so 32-bit multiplies give the one-pixel results exactly.

#include "framework/directx/RotateSamplesAvx2.h"
#include "framework/graphics/Avx2Neighbours.h"

#include <immintrin.h>

namespace Zest::RotateSamples {

namespace {

// The fractions as SampleAt takes them: odd numbers 1 .. 65535.
[[gnu::target("avx2")]] inline __m256i OddFraction(const __m256i position)
{
    // Masking with 0xFFFE drops the whole-pixel part and the lowest fraction bit, and adding 1
    // makes the fraction odd, so it is never 0 or 65536 and 65536 minus it stays within 1..65535;
    // position 0x00030000 gives 1.
    return _mm256_add_epi32(_mm256_and_si256(position, _mm256_set1_epi32(0xFFFE)), _mm256_set1_epi32(1));
}

// (a x b) >> 16 with a logical shift, so a product up to 2^32 - 1 reads as unsigned.
[[gnu::target("avx2")]] inline __m256i Share(const __m256i a, const __m256i b)
{
    return _mm256_srli_epi32(_mm256_mullo_epi32(a, b), 16);
}

[[gnu::target("avx2")]] inline void Store(uint32_t* const to, const __m256i value)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
}

} // namespace

[[gnu::target("avx2")]] int SampleRowAvx2(const uint32_t* const pixels, const int origin, const int stride,
                                          const int64_t u, const int64_t v, const int64_t du, const int64_t dv,
                                          const uint32_t alphaScale, const int count, const Columns& out)
{
    Avx2Neighbours::Steps us = Avx2Neighbours::StepsFrom(u, du);
    Avx2Neighbours::Steps vs = Avx2Neighbours::StepsFrom(v, dv);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i whole = _mm256_set1_epi32(65536);
    const __m256i scale = _mm256_set1_epi32(static_cast<int32_t>(alphaScale));
    int i = 0;
    // Only whole groups of eight are sampled; the count % 8 samples left over are left to the
    // caller, which is why i is returned.
    for (; i + 8 <= count; i += 8, Avx2Neighbours::Advance(us), Avx2Neighbours::Advance(vs)) {
        __m256i p[4];
        Avx2Neighbours::Gather(pixels, origin, stride, us, vs, p);
        const __m256i fu = OddFraction(us.mPositions);
        const __m256i fv = OddFraction(vs.mPositions);
        const __m256i gu = _mm256_sub_epi32(whole, fu);
        const __m256i gv = _mm256_sub_epi32(whole, fv);
        // The bilinear shares pair p[1] with fu and p[2] with fv. With fu = fv = 32769 they are
        // 16383, 16383, 16383 and 16385, summing to 65534, not 65536, because each is truncated.
        const __m256i shares[4] = {Share(gu, gv), Share(fu, gv), Share(gu, fv), Share(fu, fv)};
        __m256i sums[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
        __m256i coverage = _mm256_setzero_si256();
        for (int k = 0; k < 4; ++k) {
            // Share times alpha is below 2^24, so the product with alphaScale still fits 32 bits.
            // Share 65535 with alpha 255 and scale 256 gives (254 x 256) >> 8 = 254.
            const __m256i weight = _mm256_srli_epi32(
                _mm256_mullo_epi32(Share(shares[k], _mm256_srli_epi32(p[k], 24)), scale), 8);
            sums[0] = _mm256_add_epi32(sums[0],
                                       _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p[k], 16), byte), weight));
            sums[1] = _mm256_add_epi32(sums[1],
                                       _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p[k], 8), byte), weight));
            sums[2] = _mm256_add_epi32(sums[2], _mm256_mullo_epi32(_mm256_and_si256(p[k], byte), weight));
            coverage = _mm256_add_epi32(coverage, weight);
        }
        // The sums are stored unnormalised at entries i to i + 7, with their coverage beside them.
        Store(out.mRed + i, sums[0]);
        Store(out.mGreen + i, sums[1]);
        Store(out.mBlue + i, sums[2]);
        Store(out.mCoverage + i, coverage);
    }
    return i;
}

[[gnu::target("avx2")]] int OverOwnPixels888Avx2(uint32_t* const dest, const uint32_t* const source, const int count,
                                                 const uint32_t scale)
{
    // The three cases of the SSE2 loop beside OverOwnPixel888, eight pixels at a time.
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i scales = _mm256_set1_epi32(static_cast<int32_t>(scale));
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i redBlue = _mm256_set1_epi32(0x00FF00FF);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000));
    const __m256i weighingAlpha = _mm256_set1_epi32(static_cast<int32_t>(0xFE000000));
    const __m256i channels = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i byteOne = _mm256_set1_epi8(1);
    const __m256i byteHalf = _mm256_set1_epi8(-128);
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + k));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + k));
        __m256i result;
        // weighingAlpha covers every alpha bit but the lowest, so the test holds only when all
        // eight source alphas are 0 or 1.
        if (_mm256_testz_si256(s, weighingAlpha) != 0) {
            // Alpha 0 or 1 throughout: weight 0.
            if (_mm256_testz_si256(d, alphaBits) != 0)
                continue;
            // Weight 0 leaves each destination colour as it was, with its alpha cleared. The
            // branch above skips the store when those alphas are already 0.
            result = _mm256_and_si256(d, channels);
        } else if (scale == 256 && _mm256_testc_si256(s, alphaBits) != 0) {
            // Opaque throughout, in the plain form: weight 254.
            const __m256i less = _mm256_sub_epi8(_mm256_subs_epu8(s, byteOne),
                                                 _mm256_min_epu8(_mm256_subs_epu8(s, byteHalf), byteOne));
            // Each byte's top bit, which (d x 2) >> 8 leaves. Together with less, s = 200 gives
            // 199 - 1 = 198, which is (200 x 254) >> 8.
            const __m256i kept = _mm256_and_si256(_mm256_srli_epi16(d, 7), byteOne);
            result = _mm256_and_si256(_mm256_add_epi8(less, kept), channels);
        } else {
            // Alpha minus one, never below 0. The high half of each lane stays 0, so a 16-bit
            // subtraction does.
            const __m256i share = _mm256_subs_epu16(_mm256_srli_epi32(s, 24), one);
            // The weight is at most (254 x 256) >> 8 = 254, so the 16-bit multiply cannot
            // overflow. Alpha 128 at scale 256 gives 127.
            const __m256i w = _mm256_srli_epi32(_mm256_mullo_epi16(share, scales), 8);
            const __m256i sourceWeight = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
            const __m256i destWeight = _mm256_sub_epi16(full, sourceWeight);
            const __m256i rb = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, redBlue), sourceWeight), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, redBlue), destWeight), 8));
            const __m256i g = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(s, 8), byte), sourceWeight),
                                  8),
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), byte), destWeight),
                                  8));
            // Red and blue come from 16-bit halves, green from the low half of its own lane. Each
            // channel product is at most 255 x 256, so nothing spills into a neighbour, and the
            // alpha byte comes out 0.
            result = _mm256_or_si256(rb, _mm256_slli_epi32(g, 8));
        }
        Store(dest + k, result);
    }
    // As with the sampler, count % 8 pixels are left for the one-pixel form.
    return k;
}

} // namespace Zest::RotateSamples
