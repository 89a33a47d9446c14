// The accelerator table "QUILTORAS": F1 opens the help index (command 20); the keys of
// the additions (Picture's leafing, the Edit menu, Import Figure...) follow.
#include "QUILTORA_IDS.h"
#include "platform/accelerators.h"
#include "shell/resources.h"

void RegisterQuiltorasAccelerators(void) {
    platform::RegisterAcceleratorTable("QUILTORAS", {
        ACCEL{FVIRTKEY, VK_F1, IDM_HELP_INDEX},
        ACCEL{FVIRTKEY, VK_NEXT, IDM_NEXTPICTURE},
        ACCEL{FVIRTKEY, VK_PRIOR, IDM_PREVPICTURE},
        ACCEL{FVIRTKEY | FCONTROL, 'Z', IDM_UNDO},
        ACCEL{FVIRTKEY | FCONTROL, 'Y', IDM_REDO},
        ACCEL{FVIRTKEY | FCONTROL | FSHIFT, 'Z', IDM_REDO},
        ACCEL{FVIRTKEY, 'H', IDM_HINT},
        ACCEL{FVIRTKEY | FCONTROL, 'I', IDM_IMPORT_FIGURE},
    });
}
