// The accelerator table "QUILTORAS": F1 opens the help index (command 20).
#include "platform/accelerators.h"
#include "shell/resources.h"

void RegisterQuiltorasAccelerators(void) {
    platform::RegisterAcceleratorTable("QUILTORAS", {ACCEL{FVIRTKEY, VK_F1, 20}});
}
