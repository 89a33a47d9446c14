// Figures laid by hand from the seven pieces, for silhouettes the bundled files lack: one
// with a hole, one of two groups that meet at a single corner. Each piece is the game's own
// shape turned and moved (solver::TurnedPoints), so the figure is one a player can build.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "solver/solver.h"

namespace designed_figures {

// Grid corners in units of the square piece's side, y upward; board pixel (x0 + 44 x, y0 - 44 y).
struct Corner {
    int x, y;
};
constexpr int kUnit = 44;

struct Figure {
    POINT pt[7][6] = {};
    bool ok = true;
    std::string why;  // when not ok: the piece no turn of which has these corners
    solver::Mask Mask() const { return solver::MaskFromPieces(pt); }
};

// Lays piece nPiece, at some turn (and flip, for the parallelogram), on the given corners.
inline bool Lay(Figure& f, int nPiece, const std::vector<Corner>& corners, int x0, int y0) {
    std::vector<POINT> want;
    for (const Corner& c : corners) want.push_back({int16_t(x0 + kUnit * c.x), int16_t(y0 - kUnit * c.y)});
    for (int flip = 0; flip < (nPiece == 6 ? 2 : 1); flip++)
        for (int rot = 0; rot < 16; rot++) {
            POINT p[6];
            solver::TurnedPoints(nPiece, rot, flip != 0, p);
            const int n = corners.size() == 3 ? 3 : 4;  // a triangle's point 3 repeats point 0
            for (const POINT& anchor : want) {
                const int dx = anchor.x - p[0].x, dy = anchor.y - p[0].y;
                bool all = true;
                for (int k = 0; k < n && all; k++) {
                    bool hit = false;
                    for (const POINT& w : want)
                        hit = hit || (std::abs(p[k].x + dx - w.x) <= 1 && std::abs(p[k].y + dy - w.y) <= 1);
                    all = hit;
                }
                if (!all) continue;
                for (int k = 0; k < 6; k++) f.pt[nPiece][k] = {int16_t(p[k].x + dx), int16_t(p[k].y + dy)};
                return true;
            }
        }
    f.ok = false;
    f.why = "piece " + std::to_string(nPiece) + " fits none of its turns on its corners";
    return false;
}

// A 3 x 3 block with its corner (3, 3) cut slantwise and a square hole at (1..2, 1..2),
// every side of the hole a whole piece edge: below the parallelogram, left a small
// triangle, right the other, above a large triangle; the square closes the hole's corner.
inline Figure WithHole(int x0 = 120, int y0 = 330) {
    Figure f;
    Lay(f, 0, {{0, 0}, {2, 0}, {0, 2}}, x0, y0);
    Lay(f, 1, {{1, 2}, {3, 2}, {1, 4}}, x0, y0);
    Lay(f, 2, {{3, 0}, {3, 2}, {2, 1}}, x0, y0);
    Lay(f, 3, {{0, 2}, {1, 2}, {1, 3}, {0, 3}}, x0, y0);
    Lay(f, 4, {{0, 2}, {1, 1}, {1, 2}}, x0, y0);
    Lay(f, 5, {{2, 1}, {3, 2}, {2, 2}}, x0, y0);
    Lay(f, 6, {{1, 1}, {2, 0}, {3, 0}, {2, 1}}, x0, y0);
    return f;
}
// The same silhouette as outline and hole rings, in board coordinates.
inline std::vector<std::vector<solver::Point>> WithHoleRings(int x0 = 120, int y0 = 330) {
    auto ring = [&](std::vector<Corner> cs) {
        std::vector<solver::Point> r;
        for (const Corner& c : cs) r.push_back({double(x0 + kUnit * c.x), double(y0 - kUnit * c.y)});
        return r;
    };
    return {ring({{0, 0}, {3, 0}, {3, 2}, {1, 4}, {1, 3}, {0, 3}}), ring({{1, 1}, {2, 1}, {2, 2}, {1, 2}})};
}

// Two squares of two units' side that meet at one corner, (2, 2): the large triangles make
// the lower one, the five small pieces the upper.
inline Figure CornerToCorner(int x0 = 110, int y0 = 360) {
    Figure f;
    Lay(f, 0, {{0, 0}, {2, 0}, {0, 2}}, x0, y0);
    Lay(f, 1, {{2, 0}, {2, 2}, {0, 2}}, x0, y0);
    const int ux = x0 + 2 * kUnit, uy = y0 - 2 * kUnit;
    Lay(f, 2, {{0, 0}, {2, 0}, {1, 1}}, ux, uy);
    Lay(f, 6, {{0, 0}, {1, 1}, {1, 2}, {0, 1}}, ux, uy);
    Lay(f, 4, {{0, 1}, {1, 2}, {0, 2}}, ux, uy);
    Lay(f, 5, {{1, 1}, {2, 0}, {2, 1}}, ux, uy);
    Lay(f, 3, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, ux, uy);
    return f;
}

}  // namespace designed_figures
