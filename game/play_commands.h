// The menu commands of the game proper, called from the WM_COMMAND branch (DoCommand)
// by their numbers. Each returns when the command and the repaint it asks for are done.
#pragma once

#include "state/game_state.h"

void CommandSelect(HWND hwnd);        // 40 Picture, Select...
void CommandSave(HWND hwnd);          // 50 File, Save
void CommandSnap(HWND hwnd);          // 60 Options, Snap To Shape
void CommandFlip(HWND hwnd);          // 70 Flip Parallelogram
void CommandSound(HWND hwnd);         // 75 Options, Sound
void CommandSaveMode(HWND hwnd);      // 76 Options, Save Mode
void CommandShowAnswer(HWND hwnd);    // 80 Options, Show Answer
void CommandOpen(HWND hwnd);          // 85 File, Open...
void CommandClearScreen(HWND hwnd);   // 90 Picture, Clear Screen
void CommandSkill(HWND hwnd, int id); // 91 Beginner, 92 Expert, 93 Novice
void CommandClose(HWND hwnd);         // 94 File, Close
void CommandNew(HWND hwnd);           // 95 File, New...

// Runs one of the commands above; returns false for a number that is not one of them.
bool DoPlayCommand(HWND hwnd, WPARAM wParam);

// Shared by the commands: the full repaint, and the wait cursor around file work.
void RepaintAll(HWND hwnd);
void WaitCursor(void);
void ArrowCursor(void);
