// The figure grid control's model.
#include "platform/figure_grid.h"

#include <algorithm>

#include "platform/window_table.h"

namespace platform {
namespace {

// Holds the item list and selection of a figure grid, kept in its window record. Calls find the
// model through Grid, which gives nullptr for other windows, and changes end in
// NotifyControlChanged so the display follows.
GridModel* Grid(HWND hctl) {
    Window* w = FindWindowRecord(hctl);
    return (w && w->control == ControlKind::FigureGrid) ? w->grid.get() : nullptr;
}

}  // namespace

const GridModel* GridOf(HWND hctl) { return Grid(hctl); }

void SetGridItems(HWND hctl, int columns, int frameWidth, int frameHeight, int thumbWidth, int thumbHeight,
                  std::vector<GridItem> items) {
    GridModel* g = Grid(hctl);
    if (!g) return;
    g->columns = std::max(1, columns);
    g->frameWidth = std::max(1, frameWidth);
    g->frameHeight = std::max(1, frameHeight);
    g->thumbWidth = std::max(1, thumbWidth);
    g->thumbHeight = std::max(1, thumbHeight);
    g->items = std::move(items);
    // Must follow the move, since it clamps to the new count: selection 5 with 3 items becomes 2,
    // and -1 becomes 0. The empty case is split off because clamp needs a valid range.
    g->selection = g->items.empty() ? -1 : std::clamp(g->selection, 0, int(g->items.size()) - 1);
    NotifyControlChanged(hctl);
}

void SetGridItemText(HWND hctl, int index, const std::string& text) {
    GridModel* g = Grid(hctl);
    if (!g || index < 0 || index >= int(g->items.size()) || g->items[index].text == text) return;
    g->items[index].text = text;
    NotifyControlChanged(hctl);
}

void SetGridSelection(HWND hctl, int index) {
    GridModel* g = Grid(hctl);
    if (!g) return;
    const int n = g->items.empty() ? -1 : std::clamp(index, 0, int(g->items.size()) - 1);
    // Compared after clamping, so asking for 9 when the last of 4 items is selected notifies
    // nobody.
    if (n == g->selection) return;
    g->selection = n;
    NotifyControlChanged(hctl);
}

int GridSelection(HWND hctl) {
    const GridModel* g = Grid(hctl);
    return g ? g->selection : -1;
}

bool ChooseGridItemFromUser(HWND hctl, int index) {
    GridModel* g = Grid(hctl);
    const Window* c = FindWindowRecord(hctl);
    if (!g || index < 0 || index >= int(g->items.size())) return false;
    // c is not null here, as g came from the same record.
    if (!IsWindowEnabled(hctl) || !IsWindowEnabled(c->parent)) return false;
    SetGridSelection(hctl, index);
    // Posted rather than sent, so the dialog handles it later, with the selection already moved.
    return PostMessage(c->parent, WM_COMMAND, WPARAM(c->id), MAKELPARAM(hctl, GN_CHOOSE)) != FALSE;
}

}  // namespace platform
