// A grid of figures in a dialog: each item a silhouette drawn from its outlines and a few
// lines of text under it, one item selected. The control's class is "FIGUREGRID"; the dialog
// fills it and moves the selection, the back end shows it (a list of icons on the desktop,
// canvases in the page) and reports a choice: a click on an item selects it and sends the
// dialog WM_COMMAND id with GN_CHOOSE in the high word of lParam.
#pragma once

#include <string>
#include <vector>

#include "platform/win31.h"

namespace platform {

constexpr WORD GN_SELCHANGE = 1;  // the selection moved (sent by SetGridSelection's caller, never here)
constexpr WORD GN_CHOOSE = 2;     // an item was clicked: play it

struct GridItem {
    // Closed outlines in the grid's frame (0..frameWidth, 0..frameHeight); filled together,
    // so pieces that share an edge show no seam.
    std::vector<std::vector<POINT>> outlines;
    std::string text;  // lines separated by '\n'
};

struct GridModel {
    int columns = 1;
    int frameWidth = 1;   // the box every item's outlines are drawn in, scaled to the thumbnail
    int frameHeight = 1;
    int thumbWidth = 96;  // the thumbnail's size in dialog pixels
    int thumbHeight = 72;
    int selection = -1;
    std::vector<GridItem> items;
};

// The grid of a "FIGUREGRID" control, nullptr for any other window.
const GridModel* GridOf(HWND hctl);

// The dialog's side. Each change is told to the back end (ControlChanged).
void SetGridItems(HWND hctl, int columns, int frameWidth, int frameHeight, int thumbWidth, int thumbHeight,
                  std::vector<GridItem> items);
void SetGridItemText(HWND hctl, int index, const std::string& text);
void SetGridSelection(HWND hctl, int index);  // clamped to the items; -1 when there are none
int GridSelection(HWND hctl);

// The player's side (back ends, tests): a click on item index.
bool ChooseGridItemFromUser(HWND hctl, int index);

}  // namespace platform
