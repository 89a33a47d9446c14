// How hard each figure is, graded by the solver: asked for when the figure browser shows a
// figure, graded once per figure (by its progress key) and kept for the run, on a worker
// thread of its own so the window never waits. The browser build has no threads: a figure
// is graded at its request, within a short limit.
#pragma once

#include "state/game_state.h"

enum class GradeState { Grading, Known, Unknown };

// Starts grading the figure (a record's points) unless it is graded or being graded.
void RequestFigureGrade(const POINT pts[7][6]);

// What is known now: Grading (asked for, not done), Known (*nGrade 1 to 5), Unknown (never
// asked for, or the grading was cut off before it could tell).
GradeState FigureGradeState(const POINT pts[7][6], int* nGrade = nullptr);

// For tests: waits until nothing is being graded.
void WaitForFigureGrades(void);
