// Accelerator tables: registered by name, loaded with LoadAccelerators.
#pragma once

#include <string>
#include <vector>

#include "platform/win31.h"

namespace platform {

// LoadAccelerators finds tables by name, ignoring letter case. A later registration of
// the same name replaces the earlier one.
void RegisterAcceleratorTable(const std::string& name, const std::vector<ACCEL>& entries);

// The entries behind a loaded table (nullptr for an unknown handle), for back ends that
// show the shortcuts.
const std::vector<ACCEL>* GetAcceleratorEntries(HACCEL haccel);

}  // namespace platform
