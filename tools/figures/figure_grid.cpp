// Laying the seven pieces into a silhouette drawn on a lattice: an exact cover of the
// drawing's quarter cells, searched depth first in a fixed order so that the same drawing
// always gives the same figure.
#include "tools/figures/figure_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "pieces/pieces.h"

namespace figures {
namespace {

// Turns a drawing into building instructions for the seven pieces. LatticeShapes works out which
// quarter cells each turned piece covers, LayGridFigure marks the quarters the drawing wants and
// checks their number, and Search fills them one piece at a time. The pieces found are then
// numbered, assigned to swings and written out as placements, those that stay put before those
// that swing. Cells and covers are given as (row, column), but corners and pivots as (x, y), so
// the order swaps wherever the two meet. The shared Pieces serves as a workspace while the shapes
// are made.
enum Quarter { kN, kE, kS, kW };

// The ordering lets a cover list be sorted and used as a set key, so equal covers compare equal
// whatever order they were found in.
struct Cover {
    int dr, dc, q;  // a quarter of cell (dr, dc), relative to corner c0's lattice point
    auto operator<=>(const Cover&) const = default;
};

// Offsets are taken from corner 0, so the same outline with corner 0 at another of its corners is
// a separate shape with its own nRot.
struct Shape {
    int nKind;                    // 0 large, 2 medium, 3 square, 4 small, 6 parallelogram
    int nRot;
    bool bFlip;
    std::vector<Cover> cover;
    std::vector<std::pair<int, int>> corners;  // (x, y) lattice offsets of the corners from c0
};

// The centre of gravity of each quarter, inside cell (0, 0).
const double kQuarterCentre[4][2] = {{0.5, 1.0 / 6}, {5.0 / 6, 0.5}, {0.5, 5.0 / 6}, {1.0 / 6, 0.5}};

// Every distinct way each kind of piece lies on the lattice of the given cell size, found by
// turning the game's own pieces and keeping the turns whose corners fall on lattice points.
std::vector<Shape> LatticeShapes(int nCell) {
    std::vector<Shape> shapes;
    std::set<std::pair<int, std::vector<Cover>>> seen;
    // Only the parallelogram is also tried flipped: the triangles and the square are their own
    // mirror images, so turning already gives every position of theirs.
    for (int nKind : {0, 2, 3, 6, 4})
        for (int f = 0; f < (nKind == 6 ? 2 : 1); f++)
            for (int r = 0; r < 16; r++) {
                // Each turn count starts again from a fresh set, because FlipPiece and RotatePiece
                // change Pieces in place.
                DefinePieceSet(Pieces);
                if (f) FlipPiece(Pieces[nKind]);
                for (int k = 0; k < r; k++) RotatePiece(Pieces[nKind], 0);
                std::vector<PolyPt> poly = PiecePolygon(nKind);
                Shape s{nKind, r, f == 1, {}, {}};
                bool bOnLattice = true;
                std::vector<PolyPt> lat;
                for (const PolyPt& p : poly) {
                    double x = (p.x - poly[0].x) / nCell, y = (p.y - poly[0].y) / nCell;
                    // The tolerance is a tenth of a cell, 4.4 pixels at 44 and 3.1 at 31, which
                    // absorbs the rounding of turned corners to whole pixels.
                    if (std::fabs(x - std::round(x)) > 0.1 || std::fabs(y - std::round(y)) > 0.1) bOnLattice = false;
                    s.corners.push_back({(int)std::lround(x), (int)std::lround(y)});
                    lat.push_back({std::round(x), std::round(y)});
                }
                if (!bOnLattice) continue;
                // Corner 0 lies at (0, 0), so starting the bounds at zero never makes the box too
                // large.
                int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
                for (auto [x, y] : s.corners) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                for (int dr = y0; dr < y1; dr++)
                    for (int dc = x0; dc < x1; dc++)
                        for (int q = 0; q < 4; q++)
                            if (PointInPolygon(dc + kQuarterCentre[q][0], dr + kQuarterCentre[q][1], lat))
                                s.cover.push_back({dr, dc, q});
                std::sort(s.cover.begin(), s.cover.end());
                if (seen.insert({nKind, s.cover}).second) shapes.push_back(s);
            }
    // Puts the pieces back to their defined state, so that the last turn tried does not stay in
    // Pieces.
    DefinePieceSet(Pieces);
    return shapes;
}

// The quarters each drawing character fills.
bool QuartersOf(char ch, std::array<bool, 4>& q) {
    // Cleared first, so the empty cells can return true at once and the half cells need set only
    // their two quarters.
    q = {false, false, false, false};
    switch (ch) {
        case '#': q = {true, true, true, true}; return true;
        case '.': case ' ': return true;
        case 'F': q[kN] = q[kW] = true; return true;
        case '7': q[kN] = q[kE] = true; return true;
        case 'J': q[kS] = q[kE] = true; return true;
        case 'L': q[kS] = q[kW] = true; return true;
    }
    return false;
}

struct Laid {
    int nShape, dr, dc;  // c0 on lattice point (dc, dr)
};

// Holds the state of the backtracking. want stays fixed during the search, while done, nLeft and
// laid change together as a piece is laid or taken back. shapes is a reference, so the list must
// outlive the search.
struct Search {
    const std::vector<Shape>& shapes;
    int nRows, nCols;
    std::vector<char> want, done;
    // Entries 1 and 5 stay 0 because the second large and second small triangle are counted under
    // kinds 0 and 4.
    int nLeft[7] = {2, 0, 1, 1, 2, 0, 1};  // by kind: two large, one medium, one square, two small, one parallelogram
    std::vector<Laid> laid;
    long nSteps = 0;

    // With 5 columns, row 2, column 3, quarter 1 gives (2 * 5 + 3) * 4 + 1 = 53; Run undoes this
    // to get the row, column and quarter back.
    int Index(int r, int c, int q) const { return (r * nCols + c) * 4 + q; }
    // The bounds test has to come before Index, since a column outside the drawing would otherwise
    // land on a cell of a neighbouring row.
    bool Fits(const Shape& s, int dr, int dc) const {
        for (const Cover& c : s.cover) {
            int r = dr + c.dr, col = dc + c.dc;
            if (r < 0 || col < 0 || r >= nRows || col >= nCols) return false;
            int i = Index(r, col, c.q);
            if (!want[i] || done[i]) return false;
        }
        return true;
    }
    void Mark(const Shape& s, int dr, int dc, char v) {
        for (const Cover& c : s.cover) done[Index(dr + c.dr, dc + c.dc, c.q)] = v;
    }
    // Takes the first wanted quarter still open and tries every remaining piece that can cover it.
    // Some piece has to cover that quarter, so no solution is missed by looking at it alone. True
    // leaves the solution in laid; false leaves done, nLeft and laid as they were on entry.
    bool Run() {
        // nSteps counts calls over the whole search and is never taken back, so once the budget is
        // spent every further call fails at once and the search unwinds.
        if (++nSteps > 4000000) return false;
        int first = -1;
        for (size_t i = 0; i < want.size(); i++)
            if (want[i] && !done[i]) {
                first = (int)i;
                break;
            }
        // No check that all pieces are used is needed here: the caller has compared the areas, and
        // pieces that neither overlap nor leave the drawing fill it only if all seven are laid.
        if (first < 0) return true;
        int q = first % 4, c = (first / 4) % nCols, r = first / 4 / nCols;
        for (size_t k = 0; k < shapes.size(); k++) {
            const Shape& s = shapes[k];
            if (!nLeft[s.nKind]) continue;
            for (const Cover& e : s.cover) {
                if (e.q != q) continue;
                // Shifts the shape so that its quarter e falls on the open one: for an open cell
                // in row 4 and e.dr = 1, corner 0 goes to row 3.
                int dr = r - e.dr, dc = c - e.dc;
                if (!Fits(s, dr, dc)) continue;
                Mark(s, dr, dc, 1);
                nLeft[s.nKind]--;
                laid.push_back({(int)k, dr, dc});
                if (Run()) return true;
                laid.pop_back();
                nLeft[s.nKind]++;
                Mark(s, dr, dc, 0);
            }
        }
        return false;
    }
};

}  // namespace

std::vector<Placement> LayGridFigure(const GridDrawing& g, std::string& err) {
    if (g.nCell != 44 && g.nCell != 31) {
        err = "a lattice has cells of 44 or 31 pixels";
        return {};
    }
    std::vector<Shape> shapes = LatticeShapes(g.nCell);
    Search s{shapes, (int)g.rows.size(), 0, {}, {}, {2, 0, 1, 1, 2, 0, 1}, {}, 0};
    for (const auto& row : g.rows) s.nCols = std::max(s.nCols, (int)row.size());
    // nCols must be final before this, as both the size and Index depend on it. Rows shorter than
    // the widest one keep zeros at their end and so count as empty there.
    s.want.assign((size_t)s.nRows * s.nCols * 4, 0);
    s.done = s.want;
    int nWant = 0;
    for (int r = 0; r < s.nRows; r++)
        for (int c = 0; c < (int)g.rows[r].size(); c++) {
            std::array<bool, 4> q;
            if (!QuartersOf(g.rows[r][c], q)) {
                err = std::string("unknown cell '") + g.rows[r][c] + "' in drawing row " + std::to_string(r + 1) +
                      " (# . F 7 J L)";
                return {};
            }
            for (int k = 0; k < 4; k++)
                if (q[k]) s.want[s.Index(r, c, k)] = 1, nWant++;
        }
    // The seven pieces cover as many quarters as their areas hold.
    int nArea = 0;
    for (int nKind : {0, 0, 2, 3, 4, 4, 6})
        for (const Shape& sh : shapes)
            if (sh.nKind == nKind) {
                // One shape per kind is enough, since turning a piece does not change how many
                // quarters it covers.
                nArea += (int)sh.cover.size();
                break;
            }
    if (nWant != nArea) {
        err = "the drawing fills " + std::to_string(nWant) + " quarter cells, the seven pieces fill " +
              std::to_string(nArea);
        return {};
    }
    if (!s.Run()) {
        // Past the budget the search has proved nothing, so only a search that ended within it may
        // say that the drawing cannot be filled.
        err = s.nSteps > 4000000 ? "no way to lay the pieces found in the search's budget"
                                 : "the seven pieces cannot fill this drawing";
        return {};
    }

    // The pieces, named in the order they were found; which swing each belongs to.
    struct Piece {
        int nPiece;
        const Shape* shape;
        int dr, dc;
        int nSwing = -1;
        std::vector<std::pair<int, int>> Corners() const {
            std::vector<std::pair<int, int>> v;
            for (auto [x, y] : shape->corners) v.push_back({dc + x, dr + y});
            return v;
        }
        // One quarter is enough, so a cell split between two pieces belongs to both, and naming it
        // in a swing turns both.
        bool Covers(int r, int c) const {
            for (const Cover& e : shape->cover)
                if (dr + e.dr == r && dc + e.dc == c) return true;
            return false;
        }
    };
    std::vector<Piece> pieces;
    bool bLarge = false, bSmall = false;
    for (const Laid& l : s.laid) {
        const Shape& sh = shapes[l.nShape];
        int n = sh.nKind;
        // The search does not tell the twins apart, so the first large triangle found becomes
        // piece 0 and the second 1; small ones become 4 and 5 likewise.
        if (n == 0) n = bLarge ? 1 : 0, bLarge = true;
        else if (n == 4) n = bSmall ? 5 : 4, bSmall = true;
        pieces.push_back({n, &sh, l.dr, l.dc});
    }
    for (size_t w = 0; w < g.swings.size(); w++) {
        const Swing& sw = g.swings[w];
        for (auto [r, c] : sw.cells) {
            bool bAny = false;
            for (Piece& p : pieces)
                if (p.Covers(r, c)) {
                    // A piece may be named by several cells of the same swing, but it can turn
                    // about one pivot only.
                    if (p.nSwing >= 0 && p.nSwing != (int)w) {
                        err = "line " + std::to_string(sw.nLine) + ": a piece is in two swings";
                        return {};
                    }
                    p.nSwing = (int)w;
                    bAny = true;
                }
            if (!bAny) {
                err = "line " + std::to_string(sw.nLine) + ": no piece covers cell " + std::to_string(r) + " " +
                      std::to_string(c);
                return {};
            }
        }
    }

    std::vector<Placement> out;
    // Holds only the pieces that stay put, so the start of a swing is never attached to a piece of
    // another swing.
    std::vector<const Piece*> placed;
    auto place = [&](const Piece& p) {
        Placement pl;
        pl.nPiece = p.nPiece;
        pl.nRot = p.shape->nRot;
        pl.bFlip = p.shape->bFlip;
        pl.bCornerAt = true;
        pl.nCorner = 0;
        pl.x = p.dc * g.nCell;
        pl.y = p.dr * g.nCell;
        pl.bFollowSnap = true;
        pl.nLine = g.nLine;
        return pl;
    };
    // These go out first because a swinging piece may name one of them as its target.
    for (const Piece& p : pieces)
        if (p.nSwing < 0) out.push_back(place(p)), placed.push_back(&p);
    for (size_t w = 0; w < g.swings.size(); w++) {
        const Swing& sw = g.swings[w];
        std::vector<const Piece*> todo;
        for (const Piece& p : pieces)
            if (p.nSwing == (int)w) todo.push_back(&p);
        std::vector<const Piece*> group;
        std::pair<int, int> pivot{sw.x, sw.y};
        // Each round lays one piece and starts over, since a piece passed by earlier may touch the
        // one just laid.
        while (!todo.empty()) {
            bool bProgress = false;
            for (size_t i = 0; i < todo.size() && !bProgress; i++) {
                const Piece& p = *todo[i];
                // Corners are compared where they lie before the swing. All pieces of a swing turn
                // by the same angle about the same point, so corners that meet before the turn
                // also meet after it, and whole lattice numbers compare exactly.
                auto mine = p.Corners();
                Placement pl = place(p);
                // The second + 16 and % 16 keep the result in 0..15 when the sum is negative: turn
                // 2 with -5 steps gives -3, then 13.
                pl.nRot = ((p.shape->nRot + sw.nSteps) % 16 + 16) % 16;
                pl.bFollowSnap = false;
                pl.nLine = sw.nLine;
                bool bFound = false;
                // The first piece turns about the pivot, held there by a corner of a piece
                // that stays; the others follow corner onto corner.
                const std::vector<const Piece*>& holders = group.empty() ? placed : group;
                for (size_t j = 0; j < mine.size() && !bFound; j++) {
                    if (group.empty() && mine[j] != pivot) continue;
                    for (const Piece* h : holders) {
                        auto theirs = h->Corners();
                        for (size_t k = 0; k < theirs.size() && !bFound; k++)
                            if (theirs[k] == mine[j]) {
                                pl.bCornerAt = false;
                                pl.bAttach = true;
                                pl.nCorner = (int)j;
                                pl.nTarget = h->nPiece;
                                pl.nTargetCorner = (int)k;
                                bFound = true;
                            }
                        if (bFound) break;
                    }
                    // With no staying piece at the pivot, the corner is set there by pixel
                    // position instead; bCornerAt is still true from place.
                    if (!bFound && group.empty()) {
                        pl.nCorner = (int)j;
                        pl.x = sw.x * g.nCell;
                        pl.y = sw.y * g.nCell;
                        bFound = true;
                    }
                }
                if (!bFound) continue;
                out.push_back(pl);
                group.push_back(&p);
                todo.erase(todo.begin() + (long)i);
                bProgress = true;
            }
            if (!bProgress) {
                err = "line " + std::to_string(sw.nLine) +
                      (group.empty() ? ": no piece of the swing has a corner on its pivot"
                                     : ": a piece of the swing shares no corner with the others");
                return {};
            }
        }
    }
    return out;
}

}  // namespace figures
