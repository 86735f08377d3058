// The AVX2 filtered stretch. Across, eight cells take their two source pixels by permuting
// two loads of the row (an enlargement's eight cells lie over at most nine pixels) or, where
// they lie further apart, by gathers; the pixels' bytes unpacked to 16-bit channels are
// weighted and summed there, exactly (a sum is at most 255 x 257). Unpacking puts cells 0,
// 1, 4 and 5 of a group in one register and 2, 3, 6 and 7 in the other; the rows of sums
// keep that order, and packing the finished channels back to bytes undoes it.
//
// Down, a cell's sum S = sum of w x H over the rows' sums H needs 24 bits. Split as
// H = 256 x h + l, S = 256 x A + B with A = sum of w x h and B = sum of w x l, each at most
// 256 x 255 since the weights w sum to at most 256; then S >> 16 = (A + (B >> 8)) >> 8, and
// A + (B >> 8) = S >> 8 fits 16 bits. So the whole sum runs in 16-bit lanes.

#include "framework/graphics/FilteredStretchAvx2.h"

#include "framework/app/common/Assert.h"
#include "framework/graphics/BlendAvx2.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Zest::Blend::Avx2 {

#if defined(__SSE2__)

namespace {

constexpr int kGroup = 8;
// 16-bit sums per group of cells: four channels of eight cells.
constexpr size_t kGroupSums = 4 * kGroup;

// Eight cells across. Each cell takes two source pixels, mPixels[0] the lower and
// mPixels[1] (a cell of one tap takes its pixel twice, the second with weight 0), weighted
// by mWeights, which spread each tap's weight over the cell's channels in the order of the
// sums, the low register's then the high one's. Where every cell's pair is a pixel and its
// right neighbour, within the nine pixels from mFirst, the pairs are taken from two loads
// at mFirst and mFirst + 1 by mOffsets; elsewhere mFirst is -1 and they are gathered.
struct alignas(32) AcrossGroup {
    alignas(32) int32_t mPixels[2][kGroup] = {};
    alignas(32) int32_t mOffsets[kGroup] = {};
    alignas(32) uint16_t mWeights[2][kGroupSums] = {};
    int32_t mFirst = -1;
};

// The taps of one cell across, the lower pixel first.
struct CellTaps {
    int mCount = 0;
    Tap mTaps[2];
};

// Cell q of a group lies in the low register for q = 0, 1, 4, 5, at channel
// (q / 4 x 2 + q % 2) x 4 of it.
size_t ChannelOfCell(const size_t q)
{
    return (q >> 1 & 1) * 16 + ((q >> 2) * 2 + (q & 1)) * 4;
}

// The group of the count cells (at most eight) from cells on, in rows of columns pixels.
AcrossGroup GroupOf(const CellTaps* const cells, const size_t count, const int columns)
{
    AcrossGroup group;
    int first = columns;
    bool neighbours = true;
    for (size_t q = 0; q < count; ++q) {
        const CellTaps& cell = cells[q];
        // Sums of at most 257 x 255 keep to their 16-bit lanes.
        ZEST_ASSERT(cell.mCount < 2 || cell.mTaps[0].mWeight + cell.mTaps[1].mWeight <= 257);
        const Tap& left = cell.mTaps[0];
        const Tap& right = cell.mCount == 2 ? cell.mTaps[1] : Tap{left.mPixel, left.mCell, 0};
        for (int t = 0; t < 2; ++t) {
            const Tap& tap = t == 0 ? left : right;
            group.mPixels[t][q] = tap.mPixel;
            std::fill_n(group.mWeights[t] + ChannelOfCell(q), 4, tap.mWeight);
        }
        if (cell.mCount > 0) {
            first = std::min(first, left.mPixel);
            neighbours = neighbours && (cell.mCount == 1 || right.mPixel == left.mPixel + 1);
        }
    }
    first = std::min(first, columns - 1);
    bool window = neighbours && first + kGroup + 1 <= columns;
    for (size_t q = 0; q < kGroup && window; ++q) {
        group.mOffsets[q] = q < count && cells[q].mCount > 0 ? group.mPixels[0][q] - first : 0;
        window = group.mOffsets[q] < kGroup;
    }
    group.mFirst = window ? first : -1;
    return group;
}

// The groups of cells firstCell .. endCell - 1 of a picture whose rows are columns pixels
// long, the last group padded with cells of no taps; empty when a cell takes more than two
// taps.
std::vector<AcrossGroup> PlanAcross(const std::vector<Tap>& across, const int columns, const int firstCell,
                                    const int endCell)
{
    std::vector<CellTaps> cells(static_cast<size_t>(endCell - firstCell));
    for (const Tap& tap : across) {
        if (tap.mCell < firstCell || tap.mCell >= endCell)
            continue;
        CellTaps& cell = cells[static_cast<size_t>(tap.mCell - firstCell)];
        if (cell.mCount == 2)
            return {};
        cell.mTaps[cell.mCount++] = tap;
        if (cell.mCount == 2 && cell.mTaps[1].mPixel < cell.mTaps[0].mPixel)
            std::swap(cell.mTaps[0], cell.mTaps[1]);
    }
    std::vector<AcrossGroup> groups;
    for (size_t k = 0; k < cells.size(); k += kGroup)
        groups.push_back(GroupOf(cells.data() + k, std::min<size_t>(kGroup, cells.size() - k), columns));
    return groups;
}

// How many filtered source rows to keep: the most that one output row spans, from its first
// source row to its last.
size_t WindowOf(const std::vector<Tap>::const_iterator first, const std::vector<Tap>::const_iterator end)
{
    size_t window = 1;
    for (auto tap = first; tap != end;) {
        int low = tap->mPixel;
        int high = tap->mPixel;
        uint32_t weights = 0;
        const int cell = tap->mCell;
        for (; tap != end && tap->mCell == cell; ++tap) {
            low = std::min(low, tap->mPixel);
            high = std::max(high, tap->mPixel);
            weights += tap->mWeight;
        }
        ZEST_ASSERT(weights <= 256);
        window = std::max(window, static_cast<size_t>(high - low + 1));
    }
    return window;
}

[[gnu::target("avx2")]] void FilterAcross(const uint32_t* const row, const std::vector<AcrossGroup>& groups,
                                          uint16_t* const sums)
{
    const auto* const words = reinterpret_cast<const int*>(row);
    const __m256i zero = _mm256_setzero_si256();
    for (size_t g = 0; g < groups.size(); ++g) {
        const AcrossGroup& group = groups[g];
        __m256i pixels[2];
        if (group.mFirst >= 0) {
            const __m256i offsets = _mm256_load_si256(reinterpret_cast<const __m256i*>(group.mOffsets));
            for (int t = 0; t < 2; ++t) {
                const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + group.mFirst + t));
                pixels[t] = _mm256_permutevar8x32_epi32(window, offsets);
            }
        } else {
            for (int t = 0; t < 2; ++t) {
                const __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(group.mPixels[t]));
                pixels[t] = _mm256_i32gather_epi32(words, at, 4);
            }
        }
        __m256i low = zero;
        __m256i high = zero;
        for (int t = 0; t < 2; ++t) {
            const auto* const weights = reinterpret_cast<const __m256i*>(group.mWeights[t]);
            low = _mm256_add_epi16(low, _mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels[t], zero),
                                                           _mm256_load_si256(weights)));
            high = _mm256_add_epi16(high, _mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels[t], zero),
                                                             _mm256_load_si256(weights + 1)));
        }
        auto* const out = reinterpret_cast<__m256i*>(sums + g * kGroupSums);
        _mm256_storeu_si256(out, low);
        _mm256_storeu_si256(out + 1, high);
    }
}

// One register of finished channels from the rows' sums at offset: taps rows, kTaps of them
// where that is known when compiling (the one or two rows of an enlargement).
template <size_t kTaps>
[[gnu::target("avx2")]] inline __m256i ChannelsDown(const uint16_t* const* const rows, const uint16_t* const weights,
                                               const size_t taps, const size_t offset)
{
    const __m256i lowByte = _mm256_set1_epi16(0xFF);
    __m256i high = _mm256_setzero_si256();
    __m256i low = _mm256_setzero_si256();
    for (size_t t = 0; t < (kTaps != 0 ? kTaps : taps); ++t) {
        const __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + offset));
        const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>(weights[t]));
        high = _mm256_add_epi16(high, _mm256_mullo_epi16(_mm256_srli_epi16(sums, 8), weight));
        low = _mm256_add_epi16(low, _mm256_mullo_epi16(_mm256_and_si256(sums, lowByte), weight));
    }
    return _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(low, 8)), 8);
}

template <size_t kTaps>
[[gnu::target("avx2")]] void SumDownRow(const uint16_t* const* const rows, const uint16_t* const weights,
                                        const size_t taps, const size_t groups, uint32_t* const pixels)
{
    for (size_t g = 0; g < groups; ++g) {
        const __m256i low = ChannelsDown<kTaps>(rows, weights, taps, g * kGroupSums);
        const __m256i high = ChannelsDown<kTaps>(rows, weights, taps, g * kGroupSums + kGroupSums / 2);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + g * kGroup), _mm256_packus_epi16(low, high));
    }
}

// Output pixels of the groups from the rows' sums and their weights down.
void SumDown(const std::vector<const uint16_t*>& rows, const std::vector<uint16_t>& weights, const size_t groups,
             uint32_t* const pixels)
{
    switch (rows.size()) {
    case 1:
        SumDownRow<1>(rows.data(), weights.data(), 1, groups, pixels);
        break;
    case 2:
        SumDownRow<2>(rows.data(), weights.data(), 2, groups, pixels);
        break;
    default:
        SumDownRow<0>(rows.data(), weights.data(), rows.size(), groups, pixels);
        break;
    }
}

} // namespace

bool DrawFilteredRows(const std::vector<Tap>& across, const std::vector<Tap>& down, const StretchedArea& area,
                      const StretchSourceRow& sourceRow, const StretchedRow& drawRow)
{
    ZEST_ASSERT(FastestRowPath() == RowPath::Avx2);
    ZEST_ASSERT(area.mColumns > 0 && area.mLeft < area.mRight && area.mTop < area.mBottom);
    const std::vector<AcrossGroup> groups = PlanAcross(across, area.mColumns, area.mLeft, area.mRight);
    if (groups.empty())
        return false;
    const auto first = std::find_if(down.cbegin(), down.cend(), [&](const Tap& t) { return t.mCell >= area.mTop; });
    const auto end = std::find_if(first, down.cend(), [&](const Tap& t) { return t.mCell >= area.mBottom; });
    // A slot holds the row whose number it is modulo the window: the rows one output row
    // takes lie within a window of each other, so they never share a slot.
    const size_t window = WindowOf(first, end);
    const size_t rowSums = groups.size() * kGroupSums;
    std::vector<uint16_t> filtered(window * rowSums);
    std::vector<int> held(window, -1);
    std::vector<const uint16_t*> rows;
    std::vector<uint16_t> weights;
    std::vector<uint32_t> pixels(groups.size() * kGroup);
    auto tap = first;
    for (int j = area.mTop; j < area.mBottom; ++j) {
        rows.clear();
        weights.clear();
        for (; tap != end && tap->mCell == j; ++tap) {
            const size_t slot = static_cast<size_t>(tap->mPixel) % window;
            uint16_t* const sums = filtered.data() + slot * rowSums;
            if (held[slot] != tap->mPixel) {
                FilterAcross(sourceRow(tap->mPixel), groups, sums);
                held[slot] = tap->mPixel;
            }
            rows.push_back(sums);
            weights.push_back(tap->mWeight);
        }
        SumDown(rows, weights, groups.size(), pixels.data());
        drawRow(j, pixels.data());
    }
    return true;
}

#else

bool DrawFilteredRows(const std::vector<Tap>&, const std::vector<Tap>&, const StretchedArea&, const StretchSourceRow&,
                      const StretchedRow&)
{
    return false;
}

#endif

} // namespace Zest::Blend::Avx2
