// The player's own folders, where the XDG base directory rules put a game's user data,
// beside the read-only data that comes with the game.
#pragma once

#include <string>
#include <vector>

namespace platform {

// $XDG_DATA_HOME/quiltoras/pictures, or ~/.local/share/quiltoras/pictures when XDG_DATA_HOME
// is unset, empty or not absolute. Made (with its parents) when missing; empty when it
// cannot be made.
std::string PlayerPicturesFolder();

// The bundled pictures folder of the data folder; empty when there is none.
std::string BundledPicturesFolder();

// The folders the file dialogs offer in their sidebar: the bundled pictures and the
// player's own, those that exist, in that order.
std::vector<std::string> PictureFolderPlaces();

}  // namespace platform
