// The player's folder in the browser's storage: what changed in it since the last look,
// so that the back end writes the storage out only after a change, and offers a picture
// file the game wrote back to the player as a download.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::web {

struct FolderChanges {
    bool any = false;                   // something was written, added or removed
    std::vector<std::string> pictures;  // picture files (*.QUI) written or added
    // Every file written or added, and every file removed: the storage is written file
    // by file, so that another tab's files, which this one never saw, stay as they are.
    std::vector<std::string> written;
    std::vector<std::string> removed;
};

class PlayerFiles {
public:
    explicit PlayerFiles(std::string root);
    // Compares the folder (and the folders in it) with the last look.
    FolderChanges Look();
    // Takes the folder as it is now as seen, without reporting it (a file the player
    // brought in is theirs already).
    void Accept() { Look(); }

private:
    std::string root_;
    std::map<std::string, std::pair<long long, long long>> seen_;  // path -> size, mtime
};

}  // namespace platform::web
