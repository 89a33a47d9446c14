// The numbers of the menu commands, as the menu "QUILTORAS", the accelerator table and the
// game's WM_COMMAND handling share them. The original program's numbers are fixed; the
// additions take numbers it never used.
#pragma once

// ---- The original game's commands -------------------------------------------------------
// FAITHFUL: these numbers, and items 51 to 57 that only describe a gesture, stay as they were.

#define IDM_EXIT 10             // File, Exit
#define IDM_HELP_INDEX 20       // Help, Index; also F1
#define IDM_ABOUT 25            // Help, About Quiltoras; also posted at creation
#define IDM_QUICK_REFERENCE 26  // Help, Quick Reference
#define IDM_SELECT 40           // Picture, Select...
#define IDM_SAVE 50             // File, Save
// Mouse Help: items that only describe a gesture.
#define IDM_MOUSE_SELECT 51
#define IDM_MOUSE_DRAG 52
#define IDM_MOUSE_ROTATE_RIGHT 53
#define IDM_MOUSE_ROTATE_LEFT 54
#define IDM_MOUSE_ERASE_ONE 55
#define IDM_MOUSE_ERASE_ALL 56
#define IDM_MOUSE_BLACK 57
#define IDM_SNAP 60           // Options, Snap To Shape
#define IDM_FLIP 70           // Flip Parallelogram
#define IDM_SOUND 75          // Options, Sound
#define IDM_SAVE_MODE 76      // Options, Save Mode
#define IDM_SHOW_ANSWER 80    // Options, Show Answer
#define IDM_OPEN 85           // File, Open...
#define IDM_CALIBRATE 86      // posted at creation after IDM_ABOUT: read the piece colours back
#define IDM_CLEAR_SCREEN 90   // Picture, Clear Screen
#define IDM_BEGINNER 91       // Options, Skill
#define IDM_EXPERT 92
#define IDM_NOVICE 93
#define IDM_CLOSE 94          // File, Close
#define IDM_NEW 95            // File, New...

// ---- Additions ------------------------------------------------------------------------
// 100 to 109: moving through the pictures, solved figures and progress; 110 to 119: the
// Edit menu; 120 to 129: figures brought in from elsewhere.

#define IDM_NEXTPICTURE 100   // Picture, Next Picture; also Page Down
#define IDM_PREVPICTURE 101   // Picture, Previous Picture; also Page Up
#define IDM_NEXTUNSOLVED 102  // Picture, Next Unsolved

#define IDM_UNDO 110
#define IDM_REDO 111
#define IDM_HINT 112

#define IDM_IMPORT_FIGURE 120  // File, Import Figure...; also Ctrl+I

// ---- Keyboard play --------------------------------------------------------------------
// 130 to 139: the Keyboard menu, every item also a key (shell/accelerator_resource.cpp).

#define IDM_KEY_NEXTPIECE 130   // Tab: select the next piece, those on the bar first
#define IDM_KEY_PREVPIECE 131   // Shift+Tab: the previous one
#define IDM_KEY_TURNLEFT 132    // Q: turn the selected piece as a left click does
#define IDM_KEY_TURNRIGHT 133   // E: as a right click does
#define IDM_KEY_FLIP 134        // F: flip the parallelogram (and select it)
#define IDM_KEY_TOBAR 135       // Backspace, Delete: the selected piece back to the bar
#define IDM_KEY_UP 136          // the arrows: move it one board pixel, with Shift eight
#define IDM_KEY_DOWN 137
#define IDM_KEY_LEFT 138
#define IDM_KEY_RIGHT 139

// 140 to 149: play against every solution of a figure.
#define IDM_ACCURACY_EXACT 140    // Options, Accuracy, Exact
#define IDM_ACCURACY_NORMAL 141   // Options, Accuracy, Normal
#define IDM_ACCURACY_RELAXED 142  // Options, Accuracy, Relaxed

// 150 to 159: the finish of a figure and coming back to one.
#define IDM_TAKE_OFFER 150  // the key N while a solve offers the next unsolved figure

// 160 to 169: the names of figures (pictures/figure_names.h).
#define IDM_NAME_FIGURE 160  // Picture, Name Figure...: names the figure in play

// 170 to 179: looking over the figures of a file.
#define IDM_BROWSE_FIGURES 170  // Picture, Browse Figures...; also Ctrl+B
