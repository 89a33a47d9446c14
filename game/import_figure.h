// File, Import Figure...: a drawing (an image file) becomes a figure. Its dark shape is
// taken as the silhouette, the solver lays the seven pieces on it, and that arrangement is
// appended to the picture file as Save appends a figure, then put in play.
#pragma once

#include "state/game_state.h"

// IDM_IMPORT_FIGURE is in QUILTORA_IDS.h.
void CommandImportFigure(HWND hwnd);
