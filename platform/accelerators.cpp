// Accelerator tables and their translation of key presses into WM_COMMAND.
#include "platform/accelerators.h"

#include "platform/reset.h"
#include "platform/window_table.h"

namespace platform {
namespace {

struct Table {
    std::string name;
    std::vector<ACCEL> entries;
};

// A handle is a table's position in this vector plus one, so tables may be appended or cleared
// together, but removing or reordering single ones would make loaded handles point at other
// tables.
std::vector<Table>& Tables() {
    static std::vector<Table> tables;
    return tables;
}

}  // namespace

void RegisterAcceleratorTable(const std::string& name, const std::vector<ACCEL>& entries) {
    for (auto& t : Tables()) {
        if (SameName(t.name, name)) {
            // Overwriting in place keeps the table's position, so handles loaded earlier now give
            // the new entries.
            t.entries = entries;
            return;
        }
    }
    Tables().push_back(Table{name, entries});
}

// Handle 1 is Tables()[0], and 0 stands for no table. The pointer aims into the vector, so adding
// a table may invalidate it; don't keep it across a registration or reset.
const std::vector<ACCEL>* GetAcceleratorEntries(HACCEL haccel) {
    if (haccel == 0 || haccel > Tables().size()) return nullptr;
    return &Tables()[haccel - 1].entries;
}

void ResetAcceleratorTables() { Tables().clear(); }

}  // namespace platform

HACCEL LoadAccelerators(HINSTANCE, LPCSTR lpszTableName) {
    if (!lpszTableName) return 0;
    const auto& tables = platform::Tables();
    for (size_t i = 0; i < tables.size(); ++i)
        if (platform::SameName(tables[i].name, lpszTableName)) return HACCEL(i + 1);
    return 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL haccl, MSG* lpmsg) {
    const std::vector<ACCEL>* entries = platform::GetAcceleratorEntries(haccl);
    if (!entries || !lpmsg || !IsWindow(hwnd)) return 0;
    bool keyDown = lpmsg->message == WM_KEYDOWN || lpmsg->message == WM_SYSKEYDOWN;
    bool charMsg = lpmsg->message == WM_CHAR;
    if (!keyDown && !charMsg) return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    for (const ACCEL& a : *entries) {
        bool virt = (a.fVirt & FVIRTKEY) != 0;
        // Virtual-key entries match key-down messages only, and character entries match WM_CHAR
        // only.
        if (virt != keyDown || a.key != lpmsg->wParam) continue;
        // Shift and Ctrl must match exactly: an entry with FCONTROL alone is passed over while
        // Shift is also down. Character entries skip this test.
        if (virt && (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl)) continue;
        // The high word 1 tells the window the command came from an accelerator.
        SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
