// How hard a figure is to solve: the solver's grade of its silhouette (solver/figure_grade.h,
// the rule in docs/SOLVER.md), used to order each picture file from easy to hard and to
// print the grade on the contact sheets.
#pragma once

#include <vector>

#include "solver/figure_grade.h"
#include "tools/figures/figure_source.h"

namespace figures {

// The limits a grade is made under: placements only, never the clock, so that the
// generator orders the same on any machine.
solver::Limits GradeLimits();

// Builds the figure and grades its silhouette.
solver::FigureGrade GradeFigure(const Figure& fig);
// The silhouette of the figure Pieces holds now.
solver::Mask MaskOfBuiltFigure();

// The figures ordered from easiest to hardest (by score); equal scores keep their order.
// With grades, their grades in the new order.
std::vector<Figure> EasiestFirst(const std::vector<Figure>& figs, std::vector<solver::FigureGrade>* grades = nullptr);

// The share of the pieces' edges that lies inside the silhouette, where the outline shows
// nothing of how the pieces meet (sampled every pixel: the point two pixels across the
// edge lies in another piece). A piece that meets the others only at a point adds nothing.
double InsideShare(const std::vector<std::vector<PolyPt>>& pieces);

}  // namespace figures
