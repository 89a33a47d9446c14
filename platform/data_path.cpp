/*
 * Finds the game's data by trying folders in a fixed order: the environment variable, a path
 * relative to the running program, then any compiled in. The first fit wins, and an empty string
 * means none did.
 */
#include "platform/data_path.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef QUILTORA_DATA_FROM_BINDIR
#define QUILTORA_DATA_FROM_BINDIR "../share/quiltoras"
#endif

namespace platform {
namespace {

std::vector<std::filesystem::path> DataDirs() {
    std::vector<std::filesystem::path> dirs;
    if (const char* env = std::getenv("QUILTORA_DATA_DIR"); env && *env) dirs.emplace_back(env);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // With the default setting, a program in /usr/bin gives /usr/share/quiltoras.
    if (!ec) dirs.push_back((exe.parent_path() / QUILTORA_DATA_FROM_BINDIR).lexically_normal());
#ifdef QUILTORA_INSTALL_DATA_DIR
    dirs.emplace_back(QUILTORA_INSTALL_DATA_DIR);
#endif
#if defined(QUILTORA_SOURCE_DATA_FALLBACK) && defined(QUILTORA_SOURCE_DATA_DIR)
    dirs.emplace_back(QUILTORA_SOURCE_DATA_DIR);
#endif
    return dirs;
}

}  // namespace

std::string FindDataFile(const std::string& relative) {
    for (const auto& dir : DataDirs()) {
        std::error_code ec;
        auto p = dir / relative;
        // The error_code form keeps a missing or unreadable folder from throwing, so the search
        // goes on.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string FirstDataDir() {
    for (const auto& dir : DataDirs()) {
        std::error_code ec;
        // Only the folder's existence is tested, so FindDataFile may still find a file in a later
        // one.
        if (std::filesystem::is_directory(dir, ec)) return dir.string();
    }
    return {};
}

}  // namespace platform
