// The program's resources, registered with the platform layer at start-up.
#pragma once

// Registers the menu "QUILTORAS" (the menu bar of the main window).
void RegisterQuiltorasMenu(void);

// Registers the accelerator table "QUILTORAS": the key F1 sends command 20.
void RegisterQuiltorasAccelerators(void);
// Registers the dialog templates "ABOUTDLG" and "SELPIC".
void RegisterQuiltorasDialogs(void);
// Registers every resource of the program: menu, accelerators and dialogs.
void RegisterQuiltorasResources(void);
