// Points $XDG_CONFIG_HOME at a fresh folder of this test process (once; a forked child
// keeps its parent's), so that what the program remembers between runs (window places
// and sizes) neither reaches the home folder nor passes from one test case to another.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quiltora_test {

inline const std::filesystem::path& UsePrivateConfigHome() {
    struct Folder {
        std::filesystem::path path;
        pid_t owner;
        Folder() : owner(::getpid()) {
            path = std::filesystem::temp_directory_path() / ("quiltora_config_" + std::to_string(owner));
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
            setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        }
        ~Folder() {
            std::error_code ec;
            if (::getpid() == owner) std::filesystem::remove_all(path, ec);
        }
    };
    static Folder folder;
    return folder.path;
}

}  // namespace quiltora_test
