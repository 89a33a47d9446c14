/*
 * Finds the picture folders to offer the player, with an empty string standing for a folder that
 * can't be had. Building the list of places also creates the player's own folder if it is missing.
 */
#include "platform/player_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/data_path.h"

namespace platform {

std::string PlayerPicturesFolder() {
    std::filesystem::path base;
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    std::filesystem::path folder = base / "quiltoras" / "pictures";
    std::error_code ec;
    // With an error code the call doesn't throw. The directory test that follows decides the
    // outcome, so a folder that already exists is accepted.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return folder.string();
}

std::string BundledPicturesFolder() {
    std::string data = FirstDataDir();
    if (data.empty()) return {};
    std::filesystem::path folder = std::filesystem::path(data) / "pictures";
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) ? folder.string() : std::string();
}

std::vector<std::string> PictureFolderPlaces() {
    std::vector<std::string> places;
    if (std::string bundled = BundledPicturesFolder(); !bundled.empty()) places.push_back(bundled);
    // The comparison keeps one folder from being listed twice when both lookups give the same
    // path.
    if (std::string own = PlayerPicturesFolder(); !own.empty() && (places.empty() || own != places.front())) places.push_back(own);
    return places;
}

}  // namespace platform
