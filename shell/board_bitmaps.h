// The board's bitmaps, loaded by name, with the game's own drawing of each in place of a
// file that is missing or damaged: without them the board has no shape bar to pick from
// and the colour calibration finds no outline.
#pragma once

#include "QUILTORA.h"

// Loads the bitmap, or makes it from the built-in drawing when the file is missing, cannot
// be read, or is not of the size the board needs (width x height); says so once on stderr.
// 0 only when even the drawing cannot be made.
HBITMAP LoadBoardBitmap(HINSTANCE hinst, const char* name, int width, int height);

// Forgets which bitmaps were said to be replaced, as at the start of a run (for tests that
// run the game more than once in a process).
void ResetBoardBitmapNotes();
