// Every solution of a figure, as the solver finds them: counted once per figure (by its
// progress key) and kept for the run, on a worker thread, so the window never waits for a
// count. The game asks for a figure when it comes into play or into the Select Picture
// dialog and takes what is known when it needs it; the stored arrangement always counts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/game_state.h"

// Seven pieces' six points: one way to lay the figure.
using FigureLayout = std::array<std::array<POINT, 6>, 7>;

// How many arrangements are looked for at most, and how long a count may run.
constexpr int kSolutionCap = 100;

enum class SolutionsState { Counting, Known, Unknown };

// Starts counting the figure (a record's points) unless it is counted or being counted.
void RequestFigureSolutions(const POINT pts[7][6]);

// What is known of the figure now: Counting (asked for, not done), Known (nCount and, when
// bCapped, at least that many) or Unknown (never asked, or the solver gave up).
SolutionsState FigureSolutionsState(const POINT pts[7][6], int* nCount = nullptr, bool* bCapped = nullptr);

// "counting...", "1 solution", "3 solutions", "100 or more solutions"; "" when unknown.
std::string SolutionCountText(const POINT pts[7][6]);

// Every known way to lay the figure where pts stands: pts itself first, then each the
// solver found (moved with the figure). Never empty.
std::vector<FigureLayout> FigureLayoutsAt(const POINT pts[7][6]);

// For tests: waits until nothing is being counted.
void WaitForFigureSolutions(void);
