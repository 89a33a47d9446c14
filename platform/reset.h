// The platform's tables back to how a process starts: no windows, classes, menus, dialogs,
// accelerators, queued messages, capture or sound requests. A test that runs the game more
// than once in a process resets them before each run; the program never needs to.
#pragma once

namespace platform {

void ResetPlatformTables();

// One per module (each defined beside its table), called by ResetPlatformTables.
void ResetMessageQueue();
void ResetWindowTable();
void ResetMenuTables();
void ResetDialogTables();
void ResetAcceleratorTables();
void ResetInput();
void ResetCursor();
void ResetCommonDialogs();

}  // namespace platform
