// The menu model: menus are trees of items held by the platform layer. The desktop menu
// bar mirrors the model and the headless back end reads it; the model is the truth.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/win31.h"

namespace platform {

// One entry of a menu template, in the order a resource script lists them. An entry
// with MF_POPUP opens a list of its own that follows it; MF_END marks the last entry of
// a list. Flags may carry MF_CHECKED, MF_GRAYED, MF_SEPARATOR and MF_HELP (a top-level
// item placed at the right end of the menu bar).
struct MenuTemplateEntry {
    UINT flags;
    UINT id;
    const char* text;
};

// Registers a template under a resource name; LoadMenu finds it by that name, ignoring
// letter case as resource names do. A later registration of the same name replaces it.
void RegisterMenuTemplate(const std::string& name, const MenuTemplateEntry* entries, size_t count);
bool HasMenuTemplate(const std::string& name);

struct MenuItem {
    UINT id = 0;          // command number (0 for popups and separators)
    std::string text;     // as stored, with & and \t
    bool checked = false;
    bool grayed = false;
    bool separator = false;
    bool popup = false;
    bool helpRight = false;  // placed at the right end of the bar
    std::vector<MenuItem> children;  // a popup's items
};

// The top-level items of a menu (the bar), or nullptr for a handle that is no menu.
const std::vector<MenuItem>* GetMenuItems(HMENU hmenu);
// The first item, depth first, with this command number; nullptr when there is none.
const MenuItem* FindMenuItem(HMENU hmenu, UINT id);
// Visits every item depth first, with its depth (0 for the bar).
void WalkMenu(HMENU hmenu, const std::function<void(const MenuItem&, int depth)>& visit);
bool IsMenu(HMENU hmenu);
// The number of menus alive (for leak checks).
size_t MenuCount();

}  // namespace platform
