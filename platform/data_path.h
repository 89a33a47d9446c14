// Where the game's data files (bitmaps, sounds, help, pictures) are found.
#pragma once

#include <string>

namespace platform {

// The full path of a data file named relative to the data folder ("sounds/snd1.wav"),
// looked up in: $QUILTORA_DATA_DIR, the installed data folder found from the program's own
// place (../share/quiltoras, or ../share/games/quiltoras in Debian's games layout), the one
// of the prefix it was built for, and, in a build for the source tree, its data/ folder.
// Returns an empty string when it exists in none of them.
std::string FindDataFile(const std::string& relative);

// The data folders in the order they are searched (existing ones only).
std::string FirstDataDir();

}  // namespace platform
