// Menus as a model: templates by name, menus by 16-bit handle, and the USER calls on them.
#include "platform/menu.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/backend.h"
#include "platform/reset.h"

namespace platform {

namespace {

struct Menu {
    std::vector<MenuItem> items;
};

struct MenuTables {
    std::map<std::string, std::vector<MenuTemplateEntry>> templates;  // upper-cased names
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    // Starts at 1 because 0 is what LoadMenu returns on failure.
    HMENU next = 1;
    // Texts of templates are copied so the caller's table may be temporary.
    std::vector<std::unique_ptr<std::string>> texts;
};

// Built on the first call, so a template registered during static initialisation already finds its
// tables.
MenuTables& Tables() {
    static MenuTables t;
    return t;
}

std::string Upper(const std::string& s) {
    std::string u = s;
    for (char& c : u) c = (char)std::toupper((unsigned char)c);
    return u;
}

// Builds one list of items from position *pos, up to and including the entry with MF_END.
void BuildList(const std::vector<MenuTemplateEntry>& t, size_t* pos, std::vector<MenuItem>* out) {
    // All levels of the recursion share *pos. For File (MF_POPUP), Open, Exit (MF_END), Help
    // (MF_END), the nested call takes Open and Exit and returns with *pos at Help, which the outer
    // call reads next. Running out of entries also ends a list.
    while (*pos < t.size()) {
        const MenuTemplateEntry& e = t[(*pos)++];
        MenuItem item;
        item.id = (e.flags & MF_POPUP) ? 0 : e.id;
        item.text = e.text ? e.text : "";
        item.checked = (e.flags & MF_CHECKED) != 0;
        // Either flag sets the one grayed state, so an item given only MF_DISABLED reads back as
        // MF_GRAYED.
        item.grayed = (e.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        item.separator = (e.flags & MF_SEPARATOR) != 0;
        item.popup = (e.flags & MF_POPUP) != 0;
        item.helpRight = (e.flags & MF_HELP) != 0;
        if (item.popup) BuildList(t, pos, &item.children);
        out->push_back(std::move(item));
        // Tested after the children are read: a popup that itself carries MF_END still gets its
        // own list before the list holding it ends.
        if (e.flags & MF_END) return;
    }
}

MenuItem* Find(std::vector<MenuItem>& items, UINT id) {
    for (MenuItem& it : items) {
        // Popups and separators are passed over, so searching for id 0 cannot return a popup,
        // whose id BuildList sets to 0.
        if (!it.popup && !it.separator && it.id == id) return &it;
        if (it.popup) {
            if (MenuItem* f = Find(it.children, id)) return f;
        }
    }
    return nullptr;
}

Menu* GetMenuObj(HMENU hmenu) {
    auto& menus = Tables().menus;
    auto it = menus.find(hmenu);
    return it == menus.end() ? nullptr : it->second.get();
}

// The callers' flags word carries MF_BYPOSITION beside the state bits. A position counts only the
// top-level items; a command number is searched for through the popups as well.
MenuItem* Locate(HMENU hmenu, UINT idItem, UINT flags) {
    Menu* m = GetMenuObj(hmenu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) return idItem < m->items.size() ? &m->items[idItem] : nullptr;
    return Find(m->items, idItem);
}

void Notify(HMENU hmenu) {
    if (Backend* b = GetBackend()) b->MenuChanged(hmenu);
}

// The visitor must not destroy the menu, since the loops at each depth hold references into its
// items.
void Walk(const std::vector<MenuItem>& items, int depth,
          const std::function<void(const MenuItem&, int)>& visit) {
    for (const MenuItem& it : items) {
        visit(it, depth);
        if (it.popup) Walk(it.children, depth + 1, visit);
    }
}

}  // namespace

void RegisterMenuTemplate(const std::string& name, const MenuTemplateEntry* entries, size_t count) {
    MenuTables& t = Tables();
    std::vector<MenuTemplateEntry> copy(entries, entries + count);
    for (MenuTemplateEntry& e : copy) {
        // Each string has its own allocation because the vector moves its elements as it grows; a
        // short string stored in it directly could move its characters and leave e.text dangling.
        t.texts.push_back(std::make_unique<std::string>(e.text ? e.text : ""));
        e.text = t.texts.back()->c_str();
    }
    t.templates[Upper(name)] = std::move(copy);
}

bool HasMenuTemplate(const std::string& name) { return Tables().templates.count(Upper(name)) != 0; }

const std::vector<MenuItem>* GetMenuItems(HMENU hmenu) {
    Menu* m = GetMenuObj(hmenu);
    return m ? &m->items : nullptr;
}

const MenuItem* FindMenuItem(HMENU hmenu, UINT id) {
    Menu* m = GetMenuObj(hmenu);
    return m ? Find(m->items, id) : nullptr;
}

void WalkMenu(HMENU hmenu, const std::function<void(const MenuItem&, int depth)>& visit) {
    if (Menu* m = GetMenuObj(hmenu)) Walk(m->items, 0, visit);
}

bool IsMenu(HMENU hmenu) { return GetMenuObj(hmenu) != nullptr; }

size_t MenuCount() { return Tables().menus.size(); }

void ResetMenuTables() { Tables() = MenuTables(); }

}  // namespace platform

using platform::MenuItem;

HMENU LoadMenu(HINSTANCE, LPCSTR lpszMenuName) {
    platform::MenuTables& t = platform::Tables();
    if (!lpszMenuName) return 0;
    std::string name;
    // Such a value is not read as a pointer: 5 is looked up as "#5", so a numbered template must
    // be registered under that name.
    if ((uintptr_t)lpszMenuName <= 0xffff)  // MAKEINTRESOURCE: a number
        name = "#" + std::to_string((unsigned)(uintptr_t)lpszMenuName);
    else
        name = lpszMenuName;
    auto it = t.templates.find(platform::Upper(name));
    if (it == t.templates.end()) return 0;
    // Keeps some non-zero 16-bit handle free, without which the search below would never end.
    if (t.menus.size() >= 0xfffe) return 0;
    while (t.next == 0 || t.menus.count(t.next)) t.next = (HMENU)(t.next + 1);
    HMENU h = t.next;
    // Moving on delays reuse of a destroyed menu's handle until the numbers wrap round.
    t.next = (HMENU)(t.next + 1);
    auto menu = std::make_unique<platform::Menu>();
    // BuildList stops at a top-level MF_END, so it is called until the template is used up; later
    // entries join the same bar.
    size_t pos = 0;
    while (pos < it->second.size()) platform::BuildList(it->second, &pos, &menu->items);
    t.menus[h] = std::move(menu);
    return h;
}

BOOL CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT uCheck) {
    MenuItem* it = platform::Locate(hmenu, idCheckItem, uCheck);
    if (!it) return -1;
    BOOL prev = it->checked ? MF_CHECKED : MF_UNCHECKED;
    bool now = (uCheck & MF_CHECKED) != 0;
    // The back end is told only of a real change, so repeating a call costs it nothing.
    if (now != it->checked) {
        it->checked = now;
        platform::Notify(hmenu);
    }
    return prev;
}

BOOL EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable) {
    MenuItem* it = platform::Locate(hmenu, idEnableItem, uEnable);
    if (!it) return -1;
    BOOL prev = it->grayed ? MF_GRAYED : MF_ENABLED;
    bool now = (uEnable & (MF_GRAYED | MF_DISABLED)) != 0;
    if (now != it->grayed) {
        it->grayed = now;
        platform::Notify(hmenu);
    }
    return prev;
}

// 0xffff means no such item. A popup with 3 children gives 0x0300 plus its flags; the count wraps
// at 256.
UINT GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags) {
    MenuItem* it = platform::Locate(hmenu, idItem, fuFlags);
    if (!it) return 0xffff;
    UINT s = 0;
    if (it->checked) s |= MF_CHECKED;
    if (it->grayed) s |= MF_GRAYED;
    if (it->separator) s |= MF_SEPARATOR;
    if (it->helpRight) s |= MF_HELP;
    // A popup reports its item count in the high byte, as USER does.
    if (it->popup) s |= MF_POPUP | (UINT)((it->children.size() & 0xff) << 8);
    return s;
}

// Frees the items, so pointers from GetMenuItems or FindMenuItem dangle afterwards.
BOOL DestroyMenu(HMENU hmenu) {
    auto& menus = platform::Tables().menus;
    auto it = menus.find(hmenu);
    if (it == menus.end()) return FALSE;
    menus.erase(it);
    return TRUE;
}
