// Our own drawing of the game's bitmaps and icon, made from the geometry of the board:
// the shape bar (its bevels exactly where InvertTool draws them, each piece image a
// closed black outline around its flood-fill seed), the two label panels, the vertical
// bar nothing loads, and the program icon (drawn by icon_art at 32 pixels).
#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace shell {

// "HORZPALLET", "SAVEMODE", "SKILLLEVEL", "SHAPEPALLET", "QUILTORAS".
const std::vector<std::string>& ResourceArtNames();

// The picture of one of them (an empty surface for any other name). Uses only the 16
// colours of the standard palette.
platform::Surface MakeResourceArt(const std::string& name);

}  // namespace shell
