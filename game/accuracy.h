// Accuracy, an Options setting of its own: how near a solution of the figure the seven
// pieces must lie for the game to lay them onto it. Exact leaves the solved check as it
// is; Normal and Relaxed settle a layout whose every piece is turned as its place and whose
// centre is within kNormalReach or kRelaxedReach board pixels of it (in x and in y). Kept
// across runs in the file "settings" beside the progress ("quiltoras settings 1", then
// "accuracy exact|normal|relaxed").
#pragma once

#include "state/game_state.h"

enum class Accuracy { Exact = 0, Normal = 1, Relaxed = 2 };

constexpr int kNormalReach = 6;
constexpr int kRelaxedReach = 12;

Accuracy CurrentAccuracy(void);
// The distance a piece may lie from its place (0: the solved check alone decides).
int AccuracyReach(void);
// Sets the setting and its menu marks (hmenu may be 0); bKeep writes it for the next run.
void SetAccuracy(Accuracy a, HMENU hmenu, bool bKeep);

// The menu's three items: true for one of them (and the setting changed and kept).
bool DoAccuracyCommand(HMENU hmenu, WPARAM id);
// At the window's creation: the setting kept from the last run, and its marks.
void LoadAccuracySetting(HMENU hmenu);

// The settings file in use ("" when no folder is known).
std::string SettingsFilePath(void);
