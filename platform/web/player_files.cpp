/*
 * Tells what changed in a folder tree by comparing the size and modification time of each regular
 * file with those kept from the look before. Every look replaces the kept record, so a change is
 * reported once.
 */
#include "platform/web/player_files.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::web {
namespace {

bool IsPictureFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".QUI";
}

}  // namespace

// This first Look only fills the record, so that files already in the folder at the start are not
// reported later.
PlayerFiles::PlayerFiles(std::string root) : root_(std::move(root)) { Look(); }

FolderChanges PlayerFiles::Look() {
    FolderChanges changes;
    std::map<std::string, std::pair<long long, long long>> now;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Nanoseconds, so that two writes within one second still differ.
        long long mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        auto entry = std::make_pair((long long)st.st_size, mtime);
        std::string path = it->path().string();
        auto old = seen_.find(path);
        if (old == seen_.end() || old->second != entry) {
            changes.any = true;
            changes.written.push_back(path);
            if (IsPictureFile(it->path())) changes.pictures.push_back(path);
        }
        now.emplace(std::move(path), entry);
    }
    // A path in the old record that was not met this time counts as removed. This has to run
    // before seen_ is replaced.
    for (const auto& [path, entry] : seen_)
        if (!now.count(path)) {
            changes.any = true;
            changes.removed.push_back(path);
        }
    seen_ = std::move(now);
    return changes;
}

}  // namespace platform::web
