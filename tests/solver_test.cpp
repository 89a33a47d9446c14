// The solver: every bundled figure laid again from its silhouette alone and accepted by the
// game's own solved check; refusals with their reasons; solution counts checked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/solved_check.h"
#include "solver/solver.h"
#include "tests/support/bundled_by_name.h"
#include "tests/support/bundled_figures.h"
#include "tests/support/case_name.h"
#include "tests/support/designed_figures.h"

namespace fs = std::filesystem;

namespace {


using Picture = quiltora_test::BundledFigure;

std::vector<Picture> LoadFile(const std::string& name) { return quiltora_test::LoadBundledFile(name); }

// A bundled figure by its source name (files are ordered by grade, so positions move).
Picture Named(const std::string& file, const std::string& name) {
    const int n = quiltora_test::BundledIndexOf(file, name);
    const std::vector<Picture> pics = LoadFile(file);
    EXPECT_GE(n, 0) << file << " \"" << name << "\"";
    return n >= 0 && size_t(n) < pics.size() ? pics[size_t(n)] : Picture{};
}

solved::Comparison Check(const solver::Arrangement& a, const Picture& target) {
    solved::Outline built, goal;
    for (int i = 0; i < 7; i++) {
        built.piece[i] = a.piece[i].pt;
        goal.piece[i] = target.pt[i];
    }
    return solved::CompareSilhouettes(built, goal);
}

// The game's own verdict: the pieces laid as the arrangement says, the picture in play.
int SolvedOnBoard(const solver::Arrangement& a, const Picture& target) {
    DefineTangShapes();
    nLevel = 3;
    nMakeMode = 0;
    nPicOnBoard = 1;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptSelect[i][k] = target.pt[i][k];
    // Built as a player's pieces are: the home shape, flipped, turned, moved.
    for (int i = 0; i < 7; i++) {
        const solver::Placement& p = a.piece[i];
        nWhich = int16_t(i);
        if (p.bFlip) FlipShape();
        for (int r = 0; r < p.nRot; r++) RotateShapePoints(i, 0);
        OffsetShapePoints(i, p.dx, p.dy);
        SHAPE[i].nShapeOnBoard = 1;
    }
    nWhich = NO_PIECE;
    return PictureSolved();
}

class BundledFigures : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledFigures, EverySilhouetteIsSolvedAndPassesTheSolvedCheck) {
    const std::vector<Picture> pics = LoadFile(GetParam());
    ASSERT_FALSE(pics.empty());
    for (size_t n = 0; n < pics.size(); n++) {
        const Picture& pic = pics[n];
        const solver::Mask mask = solver::MaskFromPieces(pic.pt);
        const solver::Result r = solver::Solve(mask, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
        ASSERT_EQ(r.outcome, solver::Outcome::Solved) << GetParam() << " figure " << n + 1 << ": " << r.reason;
        EXPECT_EQ(SolvedOnBoard(r.arrangement, pic), 1) << GetParam() << " figure " << n + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BundledFigures, ::testing::ValuesIn(quiltora_test::BundledFiles()),
                         [](const auto& info) { return quiltora_test::TestName(info.param); });

}  // namespace

namespace {

solver::Mask Disc(double cx, double cy, double r) {
    std::vector<solver::Point> ring;
    for (int i = 0; i < 180; i++) ring.push_back({cx + r * std::cos(i * M_PI / 90), cy + r * std::sin(i * M_PI / 90)});
    return solver::MaskFromPolygons({ring});
}

solver::Mask Rect(double x, double y, double w, double h) {
    return solver::MaskFromPolygons({{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}});
}

solver::Mask Noise() {
    solver::Mask m(300, 150, 176, 176);
    uint32_t s = 12345;
    for (auto& v : m.px) {
        s = s * 1664525u + 1013904223u;
        v = (s >> 31) & 1;
    }
    return m;
}

struct Refusal {
    std::string name;
    solver::Mask mask;
    std::string why;  // a word the reason must hold
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, AreImpossibleWithTheirReason) {
    const Refusal& c = GetParam();
    // Only the node limit: "impossible" must not hang on how busy the machine is.
    solver::Limits limits;
    limits.fMaxSeconds = 1e9;
    const solver::Result r = solver::Solve(c.mask, limits);
    EXPECT_EQ(r.outcome, solver::Outcome::Impossible) << r.reason;
    EXPECT_NE(r.reason.find(c.why), std::string::npos) << r.reason;
}

const double kSide = std::sqrt(double(15474));

INSTANTIATE_TEST_SUITE_P(
    Silhouettes, Refusals,
    ::testing::Values(Refusal{"empty", solver::Mask(300, 150, 50, 50), "empty"},
                      Refusal{"circle of the pieces' area", Disc(450, 260, std::sqrt(15474 / M_PI)), "no piece fits"},
                      Refusal{"square too small", Rect(400, 200, 100, 100), "too small"},
                      Refusal{"square too large", Rect(400, 150, 140, 140), "too large for the seven"},
                      Refusal{"bar of the right area too thin for the large triangles", Rect(330, 200, 300, 15474.0 / 300),
                              "no piece fits"},
                      Refusal{"bar wider than the play area", Rect(0, 200, 600, 15474.0 / 600), "play area"},
                      Refusal{"random noise", Noise(), "no piece fits"}),
    quiltora_test::ByName());

// A square of the pieces' area in a random place is solved (the game's own square figure
// stands at 45 degrees; this one is upright, with the pieces at odd multiples of 45).
TEST(Solve, UprightSquareAnywhereOnTheBoard) {
    const solver::Mask m = Rect(401.3, 203.7, kSide, kSide);
    const solver::Result r = solver::Solve(m);
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_TRUE(solver::CompareMasks(solver::MaskOfArrangement(r.arrangement), m).bMatch);
}

TEST(Solve, ACutOffSearchGivesUpRatherThanSayingImpossible) {
    const Picture pic = Named("SHAPES", "Right trapezoid, standing on its slanted side");
    solver::Limits tight;
    tight.nMaxNodes = 3;
    const solver::Result r = solver::Solve(solver::MaskFromPieces(pic.pt), tight);
    EXPECT_EQ(r.outcome, solver::Outcome::GaveUp);
    EXPECT_NE(r.reason.find("gave up"), std::string::npos) << r.reason;
}

// A cancel flag another thread raises cuts a count short: it gives up, found so far or not,
// long before its own limits; the same count without the flag runs to its end.
TEST(Count, ACancelledCountGivesUpWithinItsLimits) {
    const solver::Mask m = solver::MaskFromPieces(Named("SHAPES", "Square").pt);
    std::atomic<bool> cancel{true};
    solver::Limits limits;
    limits.pCancel = &cancel;
    const solver::CountResult cut = solver::CountSolutions(m, 1000, limits);
    EXPECT_EQ(cut.outcome, solver::Outcome::GaveUp);
    cancel = false;
    const solver::CountResult whole = solver::CountSolutions(m, 1000, limits);
    EXPECT_EQ(whole.outcome, solver::Outcome::Solved) << whole.reason;
    EXPECT_LT(cut.nNodes, whole.nNodes);
}

// Counts: every arrangement counted is distinct and solves the figure in the game.
struct CountCase {
    std::string name;
    const char* file;
    const char* figure;  // its name in the source
    int nAtLeast, nAtMost;
    bool bEven;  // a mirror-symmetric silhouette: each arrangement has its mirror image
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class Counts : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counts, AreDistinctAndSolveTheFigure) {
    const CountCase& c = GetParam();
    const Picture pic = Named(c.file, c.figure);
    const solver::CountResult r = solver::CountSolutions(
        solver::MaskFromPieces(pic.pt), 100, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_GE(r.nCount, c.nAtLeast);
    EXPECT_LE(r.nCount, c.nAtMost);
    if (c.bEven) {
        EXPECT_EQ(r.nCount % 2, 0) << r.nCount;
    }
    for (const auto& a : r.solutions) EXPECT_EQ(SolvedOnBoard(a, pic), 1);
    // Two arrangements that cover every piece kind's pixels alike are one.
    for (size_t i = 0; i < r.solutions.size(); i++)
        for (size_t j = i + 1; j < r.solutions.size(); j++) {
            bool same = true;
            for (int p = 0; p < 7 && same; p++) {
                const POINT* a = r.solutions[i].piece[p].pt;
                bool found = false;
                for (int q = 0; q < 7 && !found; q++) {
                    const POINT* b = r.solutions[j].piece[q].pt;
                    found = std::abs(a[5].x - b[5].x) <= 3 && std::abs(a[5].y - b[5].y) <= 3 &&
                            (p == q || (p <= 1 && q <= 1) || (p >= 4 && p <= 5 && q >= 4 && q <= 5));
                }
                same = found;
            }
            EXPECT_FALSE(same) << "arrangements " << i << " and " << j << " are one";
        }
}

// The counts are those the lattice construction below establishes (each arrangement built
// piece by piece and passed by the solved check). SHAPES has an hourglass of two triangles
// point to point (four arrangements: the figure's two mirrors), the crown, a bar of 5 x 2
// legs notched twice along its top (two: the mirror pair), the right triangle of legs 4 (twelve:
// six and their mirror images) and the square on its corner (eight: the one dissection in
// the square's eight symmetries). The rower has one arrangement only.
INSTANTIATE_TEST_SUITE_P(Figures, Counts,
                         ::testing::Values(CountCase{"hourglass", "SHAPES", "Hourglass", 4, 4, true},
                                           CountCase{"notched bar", "SHAPES", "Crown", 2, 2, true},
                                           CountCase{"right triangle of legs 4", "SHAPES", "Triangle", 12, 12, true},
                                           CountCase{"square", "SHAPES", "Square", 8, 8, true},
                                           CountCase{"figure with one arrangement", "SPORT", "Rower pulling", 1, 1, false}),
                         quiltora_test::ByName());

// ---- Arrangements built by hand -----------------------------------------------------------
//
// A figure whose pieces all lie on the grid of small-triangle legs (44 pixels), each with its
// legs or its hypotenuse along the board's axes, is tiled exactly on that grid: every unit
// cell cut by both diagonals into four quarters, every piece a set of quarters. An exact
// cover of the figure's quarters by the seven pieces in their grid positions lists the
// figure's arrangements independently of the solver; each is then laid in the game's own
// geometry (the turn of 16 and the offset whose corners lie nearest the grid piece) and must
// pass the solved check, and the solver's count must find each of them and no other.

constexpr int kUnit = 44;
constexpr int kGrid = 8;  // units a side at most
using Quarters = std::bitset<kGrid * kGrid * 4>;

struct IPoint {
    int x, y;
};

bool InsidePolygon(const std::vector<IPoint>& poly, double x, double y) {
    bool in = false;
    for (size_t k = 0; k < poly.size(); k++) {
        const IPoint a = poly[k], b = poly[(k + 1) % poly.size()];
        if ((a.y <= y) != (b.y <= y) && a.x + (y - a.y) * (b.x - a.x) / double(b.y - a.y) > x) in = !in;
    }
    return in;
}

// The quarters whose centroids lie in a polygon of grid points (units); false when one lies
// off the grid.
bool QuartersOf(const std::vector<IPoint>& poly, Quarters& out) {
    out.reset();
    for (int j = -1; j <= kGrid; j++)
        for (int i = -1; i <= kGrid; i++) {
            const double cx[4] = {i + 0.5, i + 5.0 / 6, i + 0.5, i + 1.0 / 6};
            const double cy[4] = {j + 1.0 / 6, j + 0.5, j + 5.0 / 6, j + 0.5};
            for (int q = 0; q < 4; q++) {
                if (!InsidePolygon(poly, cx[q], cy[q])) continue;
                if (i < 0 || j < 0 || i >= kGrid || j >= kGrid) return false;
                out.set(size_t((j * kGrid + i) * 4 + q));
            }
        }
    return true;
}

// The grid shapes of the five kinds, in units: large, medium (hypotenuse along an axis),
// square, small, parallelogram; the pieces of each kind in SHAPE.
const std::vector<IPoint> kGridShape[5] = {{{0, 0}, {2, 0}, {0, 2}},
                                           {{0, 0}, {2, 0}, {1, 1}},
                                           {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                           {{0, 0}, {1, 0}, {0, 1}},
                                           {{0, 0}, {1, 0}, {2, 1}, {1, 1}}};
const int kKindPieces[5][2] = {{0, 1}, {2, -1}, {3, -1}, {4, 5}, {6, -1}};
const int kKindCount[5] = {2, 1, 1, 2, 1};

struct GridPiece {
    int kind;
    std::vector<IPoint> poly;  // units
    Quarters q;
};

// Every grid placement of every kind inside the region.
std::vector<GridPiece> GridPlacements(const Quarters& region) {
    std::vector<GridPiece> out;
    for (int kind = 0; kind < 5; kind++) {
        std::vector<Quarters> seen;
        for (int f = 0; f < (kind == 4 ? 2 : 1); f++)
            for (int r = 0; r < 4; r++) {
                std::vector<IPoint> poly = kGridShape[kind];
                for (IPoint& p : poly) {
                    if (f) p.x = -p.x;
                    for (int t = 0; t < r; t++) p = {-p.y, p.x};
                }
                int mx = 1 << 20, my = 1 << 20;
                for (const IPoint& p : poly) mx = std::min(mx, p.x), my = std::min(my, p.y);
                for (int dy = 0; dy < kGrid; dy++)
                    for (int dx = 0; dx < kGrid; dx++) {
                        GridPiece g{kind, poly, {}};
                        for (IPoint& p : g.poly) p = {p.x - mx + dx, p.y - my + dy};
                        if (!QuartersOf(g.poly, g.q) || (g.q & ~region).any()) continue;
                        if (std::find(seen.begin(), seen.end(), g.q) != seen.end()) continue;  // the square's turns
                        seen.push_back(g.q);
                        out.push_back(g);
                    }
            }
    }
    return out;
}

// Every exact cover of the region by the seven pieces, each a list of grid pieces. Congruent
// pieces are one kind, so their changing places gives no second cover.
void Covers(const Quarters& open, const std::vector<GridPiece>& all, int left[5], std::vector<const GridPiece*>& chosen,
            std::vector<std::vector<const GridPiece*>>& out) {
    if (open.none()) {
        out.push_back(chosen);
        return;
    }
    size_t first = 0;
    while (!open.test(first)) first++;
    for (const GridPiece& g : all) {
        if (left[g.kind] == 0 || !g.q.test(first) || (g.q & ~open).any()) continue;
        left[g.kind]--;
        chosen.push_back(&g);
        Covers(open & ~g.q, all, left, chosen, out);
        chosen.pop_back();
        left[g.kind]++;
    }
}

// The corners of points 0..3 less a triangle's repeated one.
std::vector<POINT> Corners(const POINT* pt) {
    std::vector<POINT> c;
    for (int k = 0; k < 4; k++) {
        bool dup = false;
        for (const POINT& e : c) dup |= e.x == pt[k].x && e.y == pt[k].y;
        if (!dup) c.push_back(pt[k]);
    }
    return c;
}

// The game's placement of piece nPiece nearest a polygon of board pixels: the turn (and flip)
// whose corners, moved onto the polygon's, lie within a few pixels of them.
bool PlaceLike(int nPiece, const std::vector<IPoint>& px, solver::Placement& out) {
    int bestErr = 1 << 30;
    for (int f = 0; f < (nPiece == 6 ? 2 : 1); f++)
        for (int r = 0; r < 16; r++) {
            POINT pt[6];
            solver::TurnedPoints(nPiece, r, f == 1, pt);
            const std::vector<POINT> c = Corners(pt);
            if (c.size() != px.size()) continue;
            double sx = 0, sy = 0;
            for (size_t k = 0; k < c.size(); k++) sx += px[k].x - c[k].x, sy += px[k].y - c[k].y;
            const int dx = int(std::lround(sx / double(c.size()))), dy = int(std::lround(sy / double(c.size())));
            // Every corner of the polygon must have a turned corner near it.
            int err = 0;
            for (const IPoint& q : px) {
                int e = 1 << 30;
                for (const POINT& p : c) e = std::min(e, std::max(std::abs(p.x + dx - q.x), std::abs(p.y + dy - q.y)));
                err = std::max(err, e);
            }
            if (err < bestErr) {
                bestErr = err;
                out.nPiece = nPiece;
                out.nRot = r;
                out.bFlip = f == 1;
                out.dx = dx;
                out.dy = dy;
                for (int k = 0; k < 6; k++) out.pt[k] = {int16_t(pt[k].x + dx), int16_t(pt[k].y + dy)};
            }
        }
    return bestErr <= 3;
}

// The corners' centre of a placed piece, for telling arrangements apart.
void CentreOf(const POINT* pt, double& x, double& y) {
    const std::vector<POINT> c = Corners(pt);
    x = y = 0;
    for (const POINT& p : c) x += p.x, y += p.y;
    x /= double(c.size());
    y /= double(c.size());
}

// Whether two arrangements lay every kind alike (congruent pieces may have changed places).
bool SameArrangement(const solver::Arrangement& a, const solver::Arrangement& b) {
    bool used[7] = {};
    for (int i = 0; i < 7; i++) {
        int kind = 0;
        while (kKindPieces[kind][0] != i && kKindPieces[kind][1] != i) kind++;
        double ax, ay;
        CentreOf(a.piece[i].pt, ax, ay);
        bool match = false;
        for (int j : kKindPieces[kind]) {
            if (j < 0 || used[j]) continue;
            double bx, by;
            CentreOf(b.piece[j].pt, bx, by);
            POINT pa[6], pb[6];
            solver::TurnedPoints(i, a.piece[i].nRot, a.piece[i].bFlip, pa);
            solver::TurnedPoints(j, b.piece[j].nRot, b.piece[j].bFlip, pb);
            // The same place, and a turn that covers alike (within a step's rounding).
            if (std::fabs(ax - bx) <= 3 && std::fabs(ay - by) <= 3) {
                int err = 0;
                for (const POINT& p : Corners(a.piece[i].pt)) {
                    int e = 1 << 30;
                    for (const POINT& q : Corners(b.piece[j].pt)) e = std::min(e, std::max(std::abs(p.x - q.x), std::abs(p.y - q.y)));
                    err = std::max(err, e);
                }
                if (err <= 4) {
                    used[j] = true;
                    match = true;
                    break;
                }
            }
        }
        if (!match) return false;
    }
    return true;
}

// The figure's grid origin and its quarters, from the record's own pieces; false when a
// corner lies off the grid.
bool FigureQuarters(const Picture& pic, IPoint& origin, Quarters& region) {
    origin = {1 << 20, 1 << 20};
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) origin = {std::min(origin.x, int(pic.pt[i][k].x)), std::min(origin.y, int(pic.pt[i][k].y))};
    region.reset();
    for (int i = 0; i < 7; i++) {
        std::vector<IPoint> poly;
        for (const POINT& p : Corners(pic.pt[i])) {
            const int ux = int(std::lround((p.x - origin.x) / double(kUnit))), uy = int(std::lround((p.y - origin.y) / double(kUnit)));
            if (std::abs(p.x - origin.x - ux * kUnit) > 3 || std::abs(p.y - origin.y - uy * kUnit) > 3) return false;
            poly.push_back({ux, uy});
        }
        Quarters q;
        if (!QuartersOf(poly, q)) return false;
        region |= q;
    }
    return true;
}

// Every grid arrangement of a figure, laid in the game's geometry.
std::vector<solver::Arrangement> GridArrangements(const Picture& pic) {
    IPoint origin;
    Quarters region;
    std::vector<solver::Arrangement> out;
    if (!FigureQuarters(pic, origin, region)) return out;
    const std::vector<GridPiece> all = GridPlacements(region);
    std::vector<std::vector<const GridPiece*>> covers;
    std::vector<const GridPiece*> chosen;
    int left[5];
    std::copy(kKindCount, kKindCount + 5, left);
    Covers(region, all, left, chosen, covers);
    for (const auto& cover : covers) {
        solver::Arrangement a;
        int used[5] = {};
        bool ok = true;
        for (const GridPiece* g : cover) {
            const int piece = kKindPieces[g->kind][used[g->kind]++];
            std::vector<IPoint> px;
            for (const IPoint& p : g->poly) px.push_back({origin.x + p.x * kUnit, origin.y + p.y * kUnit});
            ok &= PlaceLike(piece, px, a.piece[piece]);
        }
        EXPECT_TRUE(ok) << "a grid piece with no turn of the game's near it";
        out.push_back(a);
    }
    return out;
}

struct GridCase {
    std::string name;
    const char* file;
    const char* figure;  // its name in the source
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridFigures : public ::testing::TestWithParam<GridCase> {};

// Every arrangement on the grid passes the solved check in the game's geometry, and the
// solver counts exactly these.
TEST_P(GridFigures, SolverCountsEveryGridArrangementAndNoOther) {
    const GridCase& c = GetParam();
    const Picture pic = Named(c.file, c.figure);
    const std::vector<solver::Arrangement> built = GridArrangements(pic);
    ASSERT_FALSE(built.empty()) << "the figure does not lie on the grid";
    for (size_t i = 0; i < built.size(); i++) {
        EXPECT_TRUE(Check(built[i], pic).bMatch) << "grid arrangement " << i;
        EXPECT_EQ(SolvedOnBoard(built[i], pic), 1) << "grid arrangement " << i;
    }
    const solver::CountResult r = solver::CountSolutions(
        solver::MaskFromPieces(pic.pt), 1000, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_EQ(r.nCount, int(built.size()));
    std::vector<bool> hit(r.solutions.size(), false);
    for (size_t i = 0; i < built.size(); i++) {
        size_t j = 0;
        while (j < r.solutions.size() && (hit[j] || !SameArrangement(built[i], r.solutions[j]))) j++;
        if (j < r.solutions.size()) hit[j] = true;
        EXPECT_LT(j, r.solutions.size()) << "grid arrangement " << i << " not counted";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GridFigures,
                         ::testing::Values(GridCase{"hourglass", "SHAPES", "Hourglass"},
                                           GridCase{"notched bar", "SHAPES", "Crown"},
                                           GridCase{"right triangle of legs 4", "SHAPES", "Triangle"},
                                           GridCase{"square", "SHAPES", "Square"}, GridCase{"bar of 4 x 2", "SHAPES", "Rectangle"},
                                           GridCase{"house of 3 x 3", "SHAPES", "Hexagon, two corners cut on one side"}),
                         quiltora_test::ByName());

// The square's arrangements are its one dissection (the record's own) in the square's eight
// symmetries: each image of the record's pieces, laid in the game's geometry, passes the
// solved check and is one of the solver's eight.
TEST(SquareFigure, CountsTheEightImagesOfItsDissection) {
    const Picture pic = Named("SHAPES", "Square");
    IPoint origin;
    Quarters region;
    ASSERT_TRUE(FigureQuarters(pic, origin, region));
    int xmax = origin.x, ymax = origin.y;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) xmax = std::max(xmax, int(pic.pt[i][k].x)), ymax = std::max(ymax, int(pic.pt[i][k].y));
    // The centre, doubled to stay whole.
    const int cx2 = origin.x + xmax, cy2 = origin.y + ymax;
    const solver::CountResult r = solver::CountSolutions(
        solver::MaskFromPieces(pic.pt), 1000, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_EQ(r.nCount, 8);
    std::vector<solver::Arrangement> images;
    for (int s = 0; s < 8; s++) {
        solver::Arrangement a;
        for (int i = 0; i < 7; i++) {
            std::vector<IPoint> px;
            for (const POINT& p : Corners(pic.pt[i])) {
                // About the centre: s & 3 quarter turns, then a mirror when s >= 4.
                int x = 2 * p.x - cx2, y = 2 * p.y - cy2;
                for (int t = 0; t < (s & 3); t++) std::swap(x, y), x = -x;
                if (s >= 4) x = -x;
                px.push_back({(x + cx2) / 2, (y + cy2) / 2});
            }
            ASSERT_TRUE(PlaceLike(i, px, a.piece[i])) << "image " << s << " piece " << i;
        }
        EXPECT_TRUE(Check(a, pic).bMatch) << "image " << s;
        EXPECT_EQ(SolvedOnBoard(a, pic), 1) << "image " << s;
        for (size_t e = 0; e < images.size(); e++) EXPECT_FALSE(SameArrangement(a, images[e])) << "images " << e << " and " << s;
        bool counted = false;
        for (const auto& sol : r.solutions) counted |= SameArrangement(a, sol);
        EXPECT_TRUE(counted) << "image " << s << " not counted";
        images.push_back(a);
    }
}

}  // namespace

namespace {

// Silhouettes the bundled files lack, laid by hand: one with a hole enclosed by whole piece
// edges, one of two groups that meet at a single corner. From the mask alone the solver
// lays them, and what it lays passes the game's solved check against the figure itself.
struct DesignedCase {
    std::string name;
    designed_figures::Figure (*make)();
    std::vector<IPoint> off, on;  // board pixels the silhouette must leave empty, and fill
};
void PrintTo(const DesignedCase& c, std::ostream* os) { *os << c.name; }

class DesignedFigures : public ::testing::TestWithParam<DesignedCase> {};

TEST_P(DesignedFigures, AreSolvedFromTheirMaskAndPassTheSolvedCheck) {
    const designed_figures::Figure f = GetParam().make();
    ASSERT_TRUE(f.ok) << f.why;
    Picture pic;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) pic.pt[i][k] = f.pt[i][k];
    const solver::Mask mask = f.Mask();
    EXPECT_NEAR(mask.Area(), solver::PiecesArea(), solver::PiecesArea() * 0.01);
    for (const IPoint& p : GetParam().off) EXPECT_FALSE(mask.At(p.x, p.y)) << p.x << ", " << p.y;
    for (const IPoint& p : GetParam().on) EXPECT_TRUE(mask.At(p.x, p.y)) << p.x << ", " << p.y;
    const solver::Result r = solver::Solve(mask, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_TRUE(solver::CompareMasks(solver::MaskOfArrangement(r.arrangement), mask).bMatch);
    EXPECT_EQ(SolvedOnBoard(r.arrangement, pic), 1);
}

// The hole's centre (1.5, 1.5) units from the figure's corner (120, 330), the pieces round it;
// the two squares' centres and the corner where they meet, (2, 2) units from (110, 360).
INSTANTIATE_TEST_SUITE_P(
    Figures, DesignedFigures,
    ::testing::Values(DesignedCase{"square hole", [] { return designed_figures::WithHole(); },
                                   {{186, 264}},
                                   {{186, 290}, {160, 264}, {212, 264}, {186, 240}}},
                      DesignedCase{"two squares corner to corner", [] { return designed_figures::CornerToCorner(); },
                                   {{154, 228}, {242, 316}, {195, 269}, {201, 275}},
                                   {{154, 316}, {242, 228}, {195, 275}, {201, 269}}}),
    quiltora_test::ByName());

// The same figure with a hole given as an outline and a hole ring: the even-odd mask is the
// pieces' own, and it is solved, the hole left open, as the pieces' mask is.
TEST(DesignedFigure, AHoleGivenAsARingIsSolvedLikeThePiecesMask) {
    const designed_figures::Figure f = designed_figures::WithHole();
    ASSERT_TRUE(f.ok) << f.why;
    Picture pic;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) pic.pt[i][k] = f.pt[i][k];
    const solver::Mask rings = solver::MaskFromPolygons(designed_figures::WithHoleRings());
    EXPECT_FALSE(rings.At(186, 264));
    EXPECT_TRUE(solver::CompareMasks(rings, f.Mask()).bMatch);
    // Without its hole the outline is too large for the seven pieces.
    const solver::Mask filled = solver::MaskFromPolygons({designed_figures::WithHoleRings()[0]});
    EXPECT_EQ(solver::Solve(filled).outcome, solver::Outcome::Impossible);
    const solver::Result r = solver::Solve(rings, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_FALSE(solver::MaskOfArrangement(r.arrangement).At(186, 264));
    EXPECT_EQ(SolvedOnBoard(r.arrangement, pic), 1);
}

}  // namespace
