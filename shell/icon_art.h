// The program icon, drawn from one description at any size: a raised grey tile holding a
// large triangle, the square and the parallelogram, each outlined in black. Every size is
// drawn at its own resolution (no scaled-up pixels), and a scalable SVG draws the same.
#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace shell {

// The sizes of the freedesktop hicolor theme the game ships: 16 to 256 pixels.
const std::vector<int>& IconSizes();

// The icon at size x size pixels in the 16 colours of the standard palette. At 32 pixels
// it is the program icon "QUILTORAS".
platform::Surface MakeIcon(int size);

// The icon as an SVG document on a 32-unit grid.
std::string MakeIconSvg();

}  // namespace shell
