// How hard a figure is for a person to lay, measured with the solver on its silhouette
// alone: how many arrangements lay it (any of them counts, so many make it easier), how
// many pieces' places the outline gives away (easier), and how many dead ends a search in
// a person's order meets before it lays the figure (harder). The rule: docs/SOLVER.md,
// under Grades.
#pragma once

#include "solver/solver.h"

namespace solver {

// The cap of the count a grade makes: more arrangements than this grade as this many.
constexpr int kGradeCountCap = 100;

struct FigureGrade {
    int nGrade = 0;          // 1 (easy) to 5 (hard); 0 when a limit cut a search off or nothing lays it
    int nSolutions = 0;      // distinct arrangements, up to kGradeCountCap
    bool bCapped = false;    // there are more than nSolutions
    int nGivenAway = 0;      // pieces the outline places: fixed in every arrangement and showing
    long nDeadEnds = 0;      // placements taken back by the person-like search before it laid the figure
    int nScore = 0;          // higher is harder; the grade is read off it
    Outcome outcome = Outcome::Impossible;  // of the count: Solved when the grade stands
};

FigureGrade GradeOfMask(const Mask& target, const Limits& limits = {});

// The score's parts, for a caller that has them from elsewhere (and for the tests).
int GradeScore(int nSolutions, int nGivenAway, long nDeadEnds);
int GradeOfScore(int nScore);

// Of the pieces of an arrangement, those whose place the outline gives away: each lies
// the same in every arrangement of the list (congruent pieces may change places) and a
// good part of its edge is the silhouette's outline.
int GivenAwayPieces(const Mask& target, const std::vector<Arrangement>& solutions);

}  // namespace solver
