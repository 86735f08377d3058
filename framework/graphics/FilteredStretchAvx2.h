#pragma once
// The filtered stretch with AVX2, eight output cells a step, for stretches in which every
// output cell across takes at most two source pixels (every enlargement does, and slight
// shrinks), on processors that run AVX2 (see ActiveRowPath). It computes
// exactly the numbers of the one-cell-at-a-time stretch: each cell's channel is
// (sum over rows of down weight x (sum over columns of across weight x channel)) >> 16,
// with across weights summing to at most 257 per cell and down weights to at most 256.
// Source rows are filtered across once each, when an output row first needs them, and kept
// while the rows below still do.

#include "framework/graphics/StretchTaps.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Zest::Blend::Avx2 {

// What a filtered stretch draws: output cells mLeft .. mRight - 1 of rows mTop .. mBottom - 1,
// counted from its corner, from source rows of mColumns pixels.
struct StretchedArea {
    int mColumns = 0;
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

// Source row r of the stretched area (counted from its first row) as ARGB words, mColumns
// of them.
using StretchSourceRow = std::function<const uint32_t*(int row)>;
// Takes output row `row`'s pixels, from cell mLeft on.
using StretchedRow = std::function<void(int row, const uint32_t* pixels)>;

// Computes the area's cells from the taps across and down (in the order of their cells, as
// the stretch plans them) and hands each row to drawRow, top to bottom. False, with nothing
// drawn, when a cell across takes more than two taps, or in a build without the AVX2 form.
bool DrawFilteredRows(const std::vector<Tap>& across, const std::vector<Tap>& down, const StretchedArea& area,
                      const StretchSourceRow& sourceRow, const StretchedRow& drawRow);

} // namespace Zest::Blend::Avx2
