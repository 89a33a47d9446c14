// The program's resources, registered with the platform layer at start-up.
#pragma once

// Registers the menu "QUILTORAS" (the menu bar of the main window).
void RegisterQuiltorasMenu(void);
