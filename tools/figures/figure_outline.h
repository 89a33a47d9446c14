// Figures drawn as their outline: a polygon (and holes in it) in board pixels, which the
// solver fills with the seven pieces; the placements it finds are built like any other
// figure. The same outline always gives the same placements.
#pragma once

#include <string>
#include <vector>

#include "solver/solver.h"
#include "tools/figures/figure_source.h"

namespace figures {

struct OutlineDrawing {
    std::vector<std::vector<solver::Point>> rings;  // the outline first, then its holes
    bool bScale = false;  // scaled about its first corner to the pieces' area
    int nLine = 0;
};

// The outline's area: the outline's less its holes'.
double OutlineArea(const OutlineDrawing& d);
// How far the area may be from the pieces' own: what the solved check forgives along an
// outline of this length (half a pixel either side) and in its few mismatched blocks.
double OutlineAreaTolerance(const OutlineDrawing& d);

// The seven placements that fill the outline, in piece order; on failure an empty list and
// the reason in err.
std::vector<Placement> LayOutlineFigure(const OutlineDrawing& d, std::string& err);

}  // namespace figures
