// The accelerator table "QUILTORAS": F1 opens the help index (command 20); the keys of
// the additions (Picture's leafing, the Edit menu, the Keyboard menu, Import Figure...) follow.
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
        // Keyboard play: keys no item of old had.
        ACCEL{FVIRTKEY, VK_TAB, IDM_KEY_NEXTPIECE},
        ACCEL{FVIRTKEY | FSHIFT, VK_TAB, IDM_KEY_PREVPIECE},
        ACCEL{FVIRTKEY, 'Q', IDM_KEY_TURNLEFT},
        ACCEL{FVIRTKEY, 'E', IDM_KEY_TURNRIGHT},
        ACCEL{FVIRTKEY, 'F', IDM_KEY_FLIP},
        ACCEL{FVIRTKEY, VK_BACK, IDM_KEY_TOBAR},
        ACCEL{FVIRTKEY, VK_DELETE, IDM_KEY_TOBAR},
        // The arrows with and without Shift: the command reads Shift for the step.
        ACCEL{FVIRTKEY, VK_UP, IDM_KEY_UP},
        ACCEL{FVIRTKEY | FSHIFT, VK_UP, IDM_KEY_UP},
        ACCEL{FVIRTKEY, VK_DOWN, IDM_KEY_DOWN},
        ACCEL{FVIRTKEY | FSHIFT, VK_DOWN, IDM_KEY_DOWN},
        ACCEL{FVIRTKEY, VK_LEFT, IDM_KEY_LEFT},
        ACCEL{FVIRTKEY | FSHIFT, VK_LEFT, IDM_KEY_LEFT},
        ACCEL{FVIRTKEY, VK_RIGHT, IDM_KEY_RIGHT},
        ACCEL{FVIRTKEY | FSHIFT, VK_RIGHT, IDM_KEY_RIGHT},
        ACCEL{FVIRTKEY, 'N', IDM_TAKE_OFFER},
        ACCEL{FVIRTKEY | FCONTROL, 'I', IDM_IMPORT_FIGURE},
        ACCEL{FVIRTKEY | FCONTROL, 'B', IDM_BROWSE_FIGURES},
    });
}
