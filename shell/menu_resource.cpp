// The menu "QUILTORAS": the menu bar of the main window, as its resource script lists it.
#include "game/edit_commands.h"
#include "platform/menu.h"
#include "shell/resources.h"

namespace {

using platform::MenuTemplateEntry;

const MenuTemplateEntry kQuiltorasMenu[] = {
    {MF_POPUP, 0, "&File"},
        {MF_STRING, 95, "&New..."},
        {MF_STRING, 85, "&Open..."},
        {MF_STRING, 50, "&Save"},
        {MF_STRING | MF_GRAYED, 94, "&Close"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_END, 10, "E&xit"},
    {MF_POPUP, 0, "&Picture"},
        {MF_STRING, 40, "&Select..."},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 90, "&Clear Screen"},
        // Added after the items of old, with numbers of their own.
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 100, "&Next Picture\tPgDn"},
        {MF_STRING, 101, "&Previous Picture\tPgUp"},
        {MF_STRING | MF_END, 102, "Next &Unsolved"},
    {MF_POPUP, 0, "&Options"},
        {MF_POPUP, 0, "S&kill"},
            {MF_STRING, 91, "&Beginner"},
            {MF_STRING, 93, "&Novice"},
            {MF_STRING | MF_CHECKED | MF_END, 92, "&Expert"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 80, "&Show Answer"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_CHECKED, 60, "S&nap To Shape"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 75, "S&ound"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_END, 76, "S&ave Mode"},
    {MF_STRING, 70, "F&lip Parallelogram"},
    {MF_POPUP, 0, "&Mouse Help"},
        {MF_STRING, 51, "Select Shape\t(left mouse button on shape bar)"},
        {MF_STRING, 52, "Drag Shape\t(click and hold left mouse button)"},
        {MF_STRING, 53, "Rotate Shape Right\t(right mouse button)"},
        {MF_STRING, 54, "Rotate Shape Left\t(left mouse button)"},
        {MF_STRING, 55, "Erase One Shape\t(shift + right mouse button)"},
        {MF_STRING, 56, "Erase All Shapes\t(Ctrl + right mouse button)"},
        {MF_STRING | MF_END, 57, "Color Shapes Black\t(shift + left mouse button)"},
    {MF_POPUP | MF_HELP, 0, "&Help"},
        {MF_STRING, 20, "&Index\tF1"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 26, "&Quick Reference"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_END, 25, "&About Quiltoras..."},
    // An addition: after every original item, so none of them moves.
    {MF_POPUP | MF_END, 0, "&Edit"},
        {MF_STRING | MF_GRAYED, IDM_UNDO, "&Undo\tCtrl+Z"},
        {MF_STRING | MF_GRAYED, IDM_REDO, "&Redo\tCtrl+Y"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_GRAYED | MF_END, IDM_HINT, "&Hint\tH"},
};

}  // namespace

void RegisterQuiltorasMenu(void) {
    platform::RegisterMenuTemplate("QUILTORAS", kQuiltorasMenu, sizeof kQuiltorasMenu / sizeof kQuiltorasMenu[0]);
}
