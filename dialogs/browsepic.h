// Picture, Browse Figures...: every figure of the open picture file at a glance, each with
// its silhouette, name, grade, solution count and how far the player got with it; choosing
// one plays it as Select Picture's OK does (browsepic.cpp).
#pragma once

#include <string>

#include "state/game_state.h"

BOOL BROWSEPIC(HWND hdlg, UINT messg, WPARAM wParam, LPARAM lParam);

// The dialog's items.
constexpr int IDC_BROWSE_GRID = 110;  // the figures
constexpr int IDC_BROWSE_LINE = 111;  // the figure selected, in words

// What the solver knows of a figure: its grade and its solution count in words, and
// whether either is still being worked out. Handed in by the command that opens the dialog
// (the counters live in a layer above). bMayStart: the figure may be started on now (the
// browser build works out one figure at a time, between the dialog's timer ticks).
struct FigureFacts {
    std::string grade;
    std::string solutions;
    bool bPending = false;
};
using FigureFactsFn = FigureFacts (*)(const POINT pts[7][6], bool bMayStart);
void SetFigureFactsSource(FigureFactsFn fn);

// The lines an item of the grid shows for picture n of the table: its number and name, the
// facts, and the player's progress with it.
std::string BrowseItemText(int n, const FigureFacts& facts);
