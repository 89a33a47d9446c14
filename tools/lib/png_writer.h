// Writes a pixel surface to a PNG file (8-bit RGB), so that a frame can be looked at.
#pragma once

#include <string>

#include "platform/surface.h"

namespace tools {

// Returns false when the file cannot be written.
bool WritePng(const platform::Surface& surface, const std::string& path);

}  // namespace tools
