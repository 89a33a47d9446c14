// Picture, Name Figure... (command 160), an addition: the player names the figure in play,
// or in Save Mode the figure the seven pieces make on the board (so a figure saved there is
// named before or after Save). The name is kept by the figure's content
// (pictures/figure_names.h) and shows in the caption and in Select Picture.
#pragma once

#include "state/game_state.h"

// Opens the Name Figure box on the figure's name; OK keeps what was typed ("" takes the name
// away) and the caption shows it. Ignored while a piece is held, and when there is no figure.
void CommandNameFigure(HWND hwnd);

// Greys Name Figure while there is no figure to name.
void UpdateNameFigureItem(HMENU hmenu);
