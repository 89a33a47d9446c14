// How hard a figure is to solve, from what its outline gives away:
//   inside  the share of the pieces' edges that lies inside the silhouette, where the
//           outline shows nothing of how the pieces meet (a few percent for a figure whose
//           pieces stick out one by one, near half for a compact one);
//   turned  pieces turned by an odd multiple of 22.5 degrees, off the 45-degree grid that a
//           player tries first.
// A piece that meets the others only at a point shows its whole outline and adds nothing.
// The score is 100 * inside + 10 * turned, rounded; the grade is 1 (easy) to 5 (hard):
// under 20, 20 to 34, 35 to 44, 45 to 54, and 55 or more.
#pragma once

#include <vector>

#include "tools/figures/figure_source.h"

namespace figures {

struct Difficulty {
    double fInside = 0;
    int nTurned = 0;
    int nScore = 0;
    int nGrade = 1;
};

// Of the pieces as they lie now (nTurned from the figure's placements).
Difficulty GradePieces(const std::vector<std::vector<PolyPt>>& pieces, int nTurned);
// Builds the figure and grades it.
Difficulty GradeFigure(const Figure& fig);

// The figures ordered from easiest to hardest; equal scores keep their order.
std::vector<Figure> EasiestFirst(const std::vector<Figure>& figs);

}  // namespace figures
