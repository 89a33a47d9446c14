// Wave sounds: every sndPlaySound request is recorded, and played through the back end
// when one is set.
#pragma once

#include <string>
#include <vector>

#include "platform/win31.h"

namespace platform {

struct SoundRequest {
    std::string name;  // as the caller passed it ("" for a null name)
    UINT flags;
};

// Every request since the start (or the last ClearSoundRequests), oldest first.
const std::vector<SoundRequest>& SoundRequests();
void ClearSoundRequests();

// Where a sound named without folder is found: the current folder first, then the data
// folder's sounds/. Empty when it is in neither (the default sound plays).
std::string ResolveSoundFile(const std::string& name);

}  // namespace platform
