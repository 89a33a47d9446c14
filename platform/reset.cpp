/*
 * Returns the platform's shared state to its start by running each module's reset, then clearing
 * sound and file-access records.
 */
#include "platform/reset.h"

#include "platform/file_access.h"
#include "platform/sound.h"

namespace platform {

void ResetPlatformTables() {
    ResetMessageQueue();
    ResetWindowTable();
    ResetMenuTables();
    ResetDialogTables();
    ResetAcceleratorTables();
    ResetInput();
    ResetCursor();
    ResetCommonDialogs();
    ClearSoundRequests();
    ClearFileFaults();
    ResetFileCallCounts();
}

}  // namespace platform
