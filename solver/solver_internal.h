// What the solver's own files share: pixel spans of pieces and one-bit rasters.
#pragma once

#include <cstdint>
#include <vector>

#include "pieces/pieces.h"
#include "solver/solver.h"

namespace solver {

// The pixels a <= x < b of one row.
struct Span {
    int16_t a = 0, b = 0;
};

// The rows of a piece's pixels (the solved check's rule), from row yTop down.
void PieceSpans(const POINT* pt, int& yTop, std::vector<Span>& rows);

// One bit a pixel, rows of 64-bit words.
struct BitGrid {
    int nWidth = 0, nHeight = 0, nWords = 0;
    std::vector<uint64_t> bits;

    BitGrid() = default;
    BitGrid(int w, int h) { Reset(w, h); }
    void Reset(int w, int h) {
        nWidth = w;
        nHeight = h;
        nWords = (w + 63) / 64;
        bits.assign(size_t(nWords) * size_t(h), 0);
    }
    uint64_t* Row(int y) { return bits.data() + size_t(y) * size_t(nWords); }
    const uint64_t* Row(int y) const { return bits.data() + size_t(y) * size_t(nWords); }
    bool Get(int x, int y) const {
        return x >= 0 && y >= 0 && x < nWidth && y < nHeight && ((Row(y)[x >> 6] >> (x & 63)) & 1);
    }
    void Set(int x, int y) {
        if (x >= 0 && y >= 0 && x < nWidth && y < nHeight) Row(y)[x >> 6] |= uint64_t(1) << (x & 63);
    }
    void Clear(int x, int y) {
        if (x >= 0 && y >= 0 && x < nWidth && y < nHeight) Row(y)[x >> 6] &= ~(uint64_t(1) << (x & 63));
    }
    // Row y moved right by dx pixels (bit x of out is pixel x - dx); rows outside are empty.
    void ShiftedRow(int y, int dx, uint64_t* out) const;
};

// The whole search once more in the order a person tries the pieces (at the first open
// pixel in reading order, the largest piece that fits first) and seeing only what a person
// sees: a gap too small for every piece left, not whether the areas of the parts left open
// add up, so most wrong pieces show only when the search runs into what they leave. Stops
// at nCap arrangements.
struct TrialRun {
    Outcome outcome = Outcome::Impossible;
    long nPlaced = 0;    // placements tried
    long nDeadEnds = 0;  // of them those that no arrangement completes
    int nFound = 0;      // arrangements found
};
TrialRun PersonLikeTrial(const Mask& target, int nCap, const Limits& limits);

// The search's modes, tried in turn by Solve: the exact fit, then the loose fit for drawn
// outlines with one placement of each turn, then with two.
constexpr int kModeCount = 3;
constexpr int kExactMode = 0, kLooseMode = 1, kLooserMode = 2;
// Solve in the modes nFirstMode .. nLastMode, in that order.
Result SolveInModes(const Mask& target, int nFirstMode, int nLastMode, const Limits& limits, const Accept& accept = {});

int MismatchCount(const BitGrid& t, const BitGrid& b, int dx, int dy);
int MismatchBlocks(const BitGrid& t, const BitGrid& b, int dx, int dy);

}  // namespace solver
