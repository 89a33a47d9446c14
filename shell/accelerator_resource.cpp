// The accelerator table "QUILTORAS": F1 opens the help index (command 20); the keys of
// the Edit menu, an addition, follow.
#include "game/edit_commands.h"
#include "platform/accelerators.h"
#include "shell/resources.h"

void RegisterQuiltorasAccelerators(void) {
    platform::RegisterAcceleratorTable("QUILTORAS", {
        ACCEL{FVIRTKEY, VK_F1, 20},
        ACCEL{FVIRTKEY, VK_NEXT, 100},   // Next Picture
        ACCEL{FVIRTKEY, VK_PRIOR, 101},  // Previous Picture
        ACCEL{FVIRTKEY | FCONTROL, 'Z', IDM_UNDO},
        ACCEL{FVIRTKEY | FCONTROL, 'Y', IDM_REDO},
        ACCEL{FVIRTKEY | FCONTROL | FSHIFT, 'Z', IDM_REDO},
        ACCEL{FVIRTKEY, 'H', IDM_HINT},
    });
}
