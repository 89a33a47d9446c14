// The solver: lays the seven pieces on any silhouette, in the game's own geometry (the
// pieces turned by the game's own rotation and its rounding), and counts the distinct
// arrangements of a silhouette. Plain C++ over the pieces layer only: no toolkit, no
// drawing, no file. The game's entry points are in game/solve_picture.h (SolvePicture and its kin);
// this is the interface for tools and tests. Algorithm and limits: docs/SOLVER.md.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pieces/pieces.h"

namespace solver {

// A silhouette as board pixels: mask pixel (x, y) is board pixel (x0 + x, y0 + y).
struct Mask {
    int x0 = 0, y0 = 0;
    int nWidth = 0, nHeight = 0;
    std::vector<uint8_t> px;  // nWidth * nHeight, row by row; nonzero inside

    Mask() = default;
    Mask(int x, int y, int w, int h) : x0(x), y0(y), nWidth(w), nHeight(h), px(size_t(w) * size_t(h), 0) {}
    bool At(int x, int y) const {  // board coordinates
        x -= x0;
        y -= y0;
        return x >= 0 && y >= 0 && x < nWidth && y < nHeight && px[size_t(y) * size_t(nWidth) + size_t(x)] != 0;
    }
    void Set(int x, int y, bool on) { px[size_t(y - y0) * size_t(nWidth) + size_t(x - x0)] = on ? 1 : 0; }
    int Area() const;
};

struct Point {
    double x = 0, y = 0;
};

// The pixels whose centres lie inside the polygons (outer outlines and holes, the even-odd
// rule: a hole is a ring inside an outline), in board coordinates.
Mask MaskFromPolygons(const std::vector<std::vector<Point>>& rings);
// The silhouette of seven pieces' points 0..3 (a picture record's points), by the rule of
// the solved check: the union of the pieces, each filled by its pixel centres.
Mask MaskFromPieces(const POINT pts[7][6]);

// How one piece lies: taken from its home position, mirrored about the vertical through
// its point 5 (the parallelogram only; FlipShape), turned nRot steps of 22.5 degrees
// clockwise (RotateShapePoints), then moved by (dx, dy). pt is the six points that gives.
struct Placement {
    int nPiece = 0;  // 0..6, the index in SHAPE
    int nRot = 0;    // 0..15
    bool bFlip = false;
    int dx = 0, dy = 0;
    POINT pt[6] = {};
};

struct Arrangement {
    Placement piece[7];  // by piece number
};

enum class Outcome {
    Solved,      // an arrangement was found (or, counting, every one was)
    Impossible,  // the whole search ran: no arrangement exists within the tolerance
    GaveUp,      // a limit cut the search off: nothing is known
};

struct Limits {
    long nMaxNodes = 4'000'000;  // placements tried
    double fMaxSeconds = 10.0;
    // When set, the search gives up soon after it turns true (another thread's say).
    const std::atomic<bool>* pCancel = nullptr;
};

struct Result {
    Outcome outcome = Outcome::Impossible;
    Arrangement arrangement;  // when Solved
    std::string reason;       // when not Solved: why, in words
    long nNodes = 0;          // placements tried
    double fMs = 0;
};

// A final say over an arrangement that the solver's own comparison accepted: the game
// passes its solved check here. Returning false makes the search look on.
using Accept = std::function<bool(const Arrangement&)>;

Result Solve(const Mask& target, const Limits& limits = {}, const Accept& accept = {});

struct CountResult {
    Outcome outcome = Outcome::Impossible;  // Solved: all counted (up to the cap); else as Solve
    int nCount = 0;                         // distinct arrangements found
    bool bCapped = false;                   // stopped at the caller's cap
    std::vector<Arrangement> solutions;
    std::string reason;
    long nNodes = 0;
    double fMs = 0;
};

// Every distinct arrangement, up to nCap. Arrangements that differ only by congruent pieces
// changing places, by a turn that leaves a piece on itself (the square a quarter turn, the
// parallelogram a half turn) or by a pixel or two of rounding count as one.
CountResult CountSolutions(const Mask& target, int nCap, const Limits& limits = {}, const Accept& accept = {});

// The silhouette tolerance on masks, the same rule as the game's solved check: the two laid
// over each other with the centres of their boxes together, the best further shift of up to
// kMaxShift pixels either way decides, and they match when at most kMaxBlocks 2 x 2 blocks
// there lie wholly in the pixels covered by one of the two only.
constexpr int kMaxShift = 3;
constexpr int kMaxBlocks = 12;
struct Comparison {
    bool bMatch = false;
    int dx = 0, dy = 0;
    int nMismatch = -1;
    int nBlocks = 0;
};
Comparison CompareMasks(const Mask& built, const Mask& target);
Mask MaskOfArrangement(const Arrangement& a);

// The six points of piece nPiece at turn nRot (flipped first when bFlip), at its home place.
void TurnedPoints(int nPiece, int nRot, bool bFlip, POINT out[6]);
// Applies an arrangement to SHAPE: every piece on the board at its placement.
void LayArrangement(const Arrangement& a);

// The play area a figure must fit (the left half, as OutOfBounds keeps pieces at Expert):
// the outline points' box at most this wide and high.
constexpr int kMaxFigureWidth = 307;   // x 3 .. 310
constexpr int kMaxFigureHeight = 322;  // y 104 .. 426
// The seven pieces' area in board pixels (polygon area of the home shapes).
int PiecesArea();

}  // namespace solver
