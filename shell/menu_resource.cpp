// The menu "QUILTORAS": the menu bar of the main window, as its resource script lists it.
#include "QUILTORA_IDS.h"
#include "platform/menu.h"
#include "shell/resources.h"

namespace {

using platform::MenuTemplateEntry;

// The tree is a flat list, and flags alone carry the nesting: the entries after an MF_POPUP are
// its items, up to the one marked MF_END. The indentation is only for the reader. Accuracy has
// both flags: it is the last item of Options, yet its own three items still follow, so after
// Relaxed both levels are closed and Flip Parallelogram stands on the bar again. Whoever adds an
// item at the end of a level must move MF_END to it. Text after a tab is only shown beside the
// item; it binds no key.
const MenuTemplateEntry kQuiltorasMenu[] = {
    {MF_POPUP, 0, "&File"},
        {MF_STRING, IDM_NEW, "&New..."},
        {MF_STRING, IDM_OPEN, "&Open..."},
        {MF_STRING, IDM_SAVE, "&Save"},
        {MF_STRING | MF_GRAYED, IDM_CLOSE, "&Close"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_EXIT, "E&xit"},
        // Added after the items of old, with a number of its own.
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_END, IDM_IMPORT_FIGURE, "&Import Figure...\tCtrl+I"},
    {MF_POPUP, 0, "&Picture"},
        {MF_STRING, IDM_SELECT, "&Select..."},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_CLEAR_SCREEN, "&Clear Screen"},
        // Added after the items of old, with numbers of their own.
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_NEXTPICTURE, "&Next Picture	PgDn"},
        {MF_STRING, IDM_PREVPICTURE, "&Previous Picture	PgUp"},
        {MF_STRING, IDM_NEXTUNSOLVED, "Next &Unsolved"},
        {MF_STRING, IDM_BROWSE_FIGURES, "&Browse Figures...\tCtrl+B"},
        {MF_STRING | MF_GRAYED | MF_END, IDM_NAME_FIGURE, "Na&me Figure..."},
    {MF_POPUP, 0, "&Options"},
        {MF_POPUP, 0, "S&kill"},
            {MF_STRING, IDM_BEGINNER, "&Beginner"},
            {MF_STRING, IDM_NOVICE, "&Novice"},
            {MF_STRING | MF_CHECKED | MF_END, IDM_EXPERT, "&Expert"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_SHOW_ANSWER, "&Show Answer"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_CHECKED, IDM_SNAP, "S&nap To Shape"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_SOUND, "S&ound"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_SAVE_MODE, "S&ave Mode"},
        // Added after the items of old, with numbers of their own.
        {MF_SEPARATOR, 0, ""},
        {MF_POPUP | MF_END, 0, "A&ccuracy"},
            {MF_STRING, IDM_ACCURACY_EXACT, "&Exact"},
            {MF_STRING | MF_CHECKED, IDM_ACCURACY_NORMAL, "&Normal"},
            {MF_STRING | MF_END, IDM_ACCURACY_RELAXED, "&Relaxed"},
    {MF_STRING, IDM_FLIP, "F&lip Parallelogram"},
    {MF_POPUP, 0, "&Mouse Help"},
        {MF_STRING, IDM_MOUSE_SELECT, "Select Shape\t(left mouse button on shape bar)"},
        {MF_STRING, IDM_MOUSE_DRAG, "Drag Shape\t(click and hold left mouse button)"},
        {MF_STRING, IDM_MOUSE_ROTATE_RIGHT, "Rotate Shape Right\t(right mouse button)"},
        {MF_STRING, IDM_MOUSE_ROTATE_LEFT, "Rotate Shape Left\t(left mouse button)"},
        {MF_STRING, IDM_MOUSE_ERASE_ONE, "Erase One Shape\t(shift + right mouse button)"},
        {MF_STRING, IDM_MOUSE_ERASE_ALL, "Erase All Shapes\t(Ctrl + right mouse button)"},
        {MF_STRING | MF_END, IDM_MOUSE_BLACK, "Color Shapes Black\t(shift + left mouse button)"},
    {MF_POPUP | MF_HELP, 0, "&Help"},
        {MF_STRING, IDM_HELP_INDEX, "&Index\tF1"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_QUICK_REFERENCE, "&Quick Reference"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_END, IDM_ABOUT, "&About Quiltoras..."},
    // An addition: after every original item, so none of them moves.
    {MF_POPUP, 0, "&Edit"},
        {MF_STRING | MF_GRAYED, IDM_UNDO, "&Undo\tCtrl+Z"},
        {MF_STRING | MF_GRAYED, IDM_REDO, "&Redo\tCtrl+Y"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_GRAYED | MF_END, IDM_HINT, "&Hint\tH"},
    // Keyboard play, an addition: every item is also the key it names.
    {MF_POPUP | MF_END, 0, "&Keyboard"},
        {MF_STRING, IDM_KEY_NEXTPIECE, "&Next Piece\tTab"},
        {MF_STRING, IDM_KEY_PREVPIECE, "&Previous Piece\tShift+Tab"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_KEY_TURNLEFT, "Turn &Left\tQ"},
        {MF_STRING, IDM_KEY_TURNRIGHT, "Turn &Right\tE"},
        {MF_STRING, IDM_KEY_FLIP, "&Flip Parallelogram\tF"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, IDM_KEY_UP, "Move &Up\tUp"},
        {MF_STRING, IDM_KEY_DOWN, "Move &Down\tDown"},
        {MF_STRING, IDM_KEY_LEFT, "Move L&eft\tLeft"},
        {MF_STRING, IDM_KEY_RIGHT, "Move R&ight\tRight"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING | MF_END, IDM_KEY_TOBAR, "&Back to the Bar\tBackspace"},
};

}  // namespace

// This has to run before WINMAIN creates the main window, because the window class names its menu
// and WM_CREATE fetches the handle with GetMenu to grey and check items. The class asks for
// szProgName, which differs from the name given here in the case of its last letter, so the two
// meet through a lookup that ignores case.
void RegisterQuiltorasMenu(void) {
    // The count is taken from the array itself, so it follows when entries are added or removed.
    // It covers separators and popup headings as well as commands. The division works only while
    // kQuiltorasMenu is a true array in scope; through a pointer it would give a wrong count.
    platform::RegisterMenuTemplate("QUILTORAS", kQuiltorasMenu, sizeof kQuiltorasMenu / sizeof kQuiltorasMenu[0]);
}
