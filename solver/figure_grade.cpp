// Grading a silhouette by what makes it hard for a person: few ways to lay it, an outline
// that shows little of where the pieces go, and many wrong tries on the way.
#include "solver/figure_grade.h"

#include <algorithm>
#include <cmath>

#include "solver/solver_internal.h"

namespace solver {

namespace {

// Congruent pieces are one kind: the large triangles, the small ones.
int KindOf(int nPiece) { return nPiece == 1 ? 0 : nPiece == 5 ? 4 : nPiece; }

// A piece's distinct corners (a triangle repeats one of points 0..3).
std::vector<POINT> Corners(const Placement& p) {
    std::vector<POINT> c;
    for (int k = 0; k < 4; k++) {
        bool dup = false;
        for (const POINT& q : c) dup |= q.x == p.pt[k].x && q.y == p.pt[k].y;
        if (!dup) c.push_back(p.pt[k]);
    }
    return c;
}

// The same place: every corner of one within a few pixels of a corner of the other.
bool SamePlace(const Placement& a, const Placement& b) {
    if (KindOf(a.nPiece) != KindOf(b.nPiece)) return false;
    const auto ca = Corners(a), cb = Corners(b);
    if (ca.size() != cb.size()) return false;
    for (const POINT& p : ca) {
        bool near = false;
        for (const POINT& q : cb) near |= std::abs(p.x - q.x) <= 3 && std::abs(p.y - q.y) <= 3;
        if (!near) return false;
    }
    return true;
}

// The share of a piece's edge pixels that lie on the silhouette's outline (an outside
// pixel within two of them).
double OutlineShare(const Mask& target, const Placement& p) {
    std::vector<Point> ring;
    for (const POINT& c : Corners(p)) ring.push_back({double(c.x), double(c.y)});
    const Mask piece = MaskFromPolygons({ring});
    int nEdge = 0, nOutline = 0;
    for (int y = 0; y < piece.nHeight; y++)
        for (int x = 0; x < piece.nWidth; x++) {
            const int X = piece.x0 + x, Y = piece.y0 + y;
            if (!piece.At(X, Y)) continue;
            if (piece.At(X - 1, Y) && piece.At(X + 1, Y) && piece.At(X, Y - 1) && piece.At(X, Y + 1)) continue;
            nEdge++;
            bool out = false;
            for (int dy = -2; dy <= 2 && !out; dy++)
                for (int dx = -2; dx <= 2 && !out; dx++) out = !target.At(X + dx, Y + dy);
            nOutline += out;
        }
    return nEdge ? double(nOutline) / nEdge : 0;
}

}  // namespace

// A piece whose place is the same in every arrangement shows itself when half its edge is
// outline (it sticks out: a head, a tail, a sharp tip); a piece turned off the 45-degree
// lattice shows itself by a tilted edge no other piece has, so a quarter is enough there.
constexpr double kShowsShare = 0.5;
constexpr double kShowsShareTilted = 0.25;

int GivenAwayPieces(const Mask& target, const std::vector<Arrangement>& solutions) {
    if (solutions.empty()) return 0;
    int n = 0;
    for (const Placement& p : solutions.front().piece) {
        bool fixed = true;
        for (size_t s = 1; s < solutions.size() && fixed; s++) {
            bool found = false;
            for (const Placement& q : solutions[s].piece) found |= SamePlace(p, q);
            fixed = found;
        }
        if (!fixed) continue;
        const double share = OutlineShare(target, p);
        if (share >= (p.nRot % 2 ? kShowsShareTilted : kShowsShare)) n++;
    }
    return n;
}

// Each doubling of the dead ends adds 10, each doubling of the arrangements takes 6 off
// (any of them counts), each piece the outline gives away 4. The grades split the bundled
// library about 19, 26, 26, 18 and 11 percent.
int GradeScore(int nSolutions, int nGivenAway, long nDeadEnds) {
    const double dead = std::log2(1.0 + double(std::max(0L, nDeadEnds)));
    const double ways = std::log2(double(std::max(1, nSolutions)));
    return std::max(0, int(std::lround(10 * dead - 6 * ways - 4 * nGivenAway)));
}

int GradeOfScore(int nScore) {
    return nScore < 25 ? 1 : nScore < 45 ? 2 : nScore < 60 ? 3 : nScore < 75 ? 4 : 5;
}

FigureGrade GradeOfMask(const Mask& target, const Limits& limits) {
    FigureGrade g;
    const CountResult count = CountSolutions(target, kGradeCountCap, limits);
    g.outcome = count.outcome;
    g.nSolutions = count.nCount;
    g.bCapped = count.bCapped;
    if (count.outcome != Outcome::Solved) return g;
    g.nGivenAway = GivenAwayPieces(target, count.solutions);
    const TrialRun trial = PersonLikeTrial(target, kGradeCountCap, limits);
    if (trial.outcome == Outcome::GaveUp) {
        g.outcome = Outcome::GaveUp;
        return g;
    }
    // Per arrangement: the wrong tries a person meets on the way to one of them.
    g.nDeadEnds = std::lround(double(trial.nDeadEnds) / std::max(1, trial.nFound));
    g.nScore = GradeScore(g.nSolutions, g.nGivenAway, g.nDeadEnds);
    g.nGrade = GradeOfScore(g.nScore);
    return g;
}

}  // namespace solver
