// What follows every input the main window takes: one path for a press, a release, a
// move, a key, a command and the wheel, in a fixed order.
//
//   before:  a settle under way lands (a press, a key, a command); the hint outline goes
//            (a command ends it); before a move, the solved mark goes when the move is a
//            drag step
//   the input's own work (the gesture table, the command)
//   after:   1. undo note     the history notes a change of the pieces
//            2. menu state    the Edit items greyed or enabled to match
//            3. solved check  the hint outline goes once its piece moved (else it is drawn
//                             again); a layout near a solution starts the settle, whose
//                             end runs the check; else the mark, the caption, the cue and
//                             the progress noted
//            4. resume note   where the game is, for the next start
//   idle:    the progress and resume files written, once the frame is on the screen and
//            the program waits for the next input (and at the close)
//
// The notes only mark what is to be written, so no input waits for the disk.
#pragma once

#include <functional>

#include "state/game_state.h"

enum class InputKind { Press, Release, Move, RightPress, RightRelease, Key, Command, Wheel };

// The kind of input a message of the main window is; false for any other message.
bool InputKindOf(UINT msg, InputKind* kind);

// Runs the steps before and after the input's own work (the window procedure calls them
// around every input message). Nothing runs after the window went (Exit).
void BeforeInput(HWND hwnd, InputKind kind, WPARAM wParam);
void AfterInput(HWND hwnd, InputKind kind);

// The writes at the idle point: registered with the message queue at the window's creation;
// at its close whatever is left is written, waiting for another copy longer if need be.
void StartIdleWrites(void);
void WritePlayerFiles(void);
void CloseWrites(void);

// For tests: called with each step's name as it runs ("hint off", "mark off", "undo note",
// "menu state", "solved check", "resume note", "files written").
using StepTrace = std::function<void(const char* step)>;
void SetStepTrace(StepTrace trace);
