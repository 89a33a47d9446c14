// Points $XDG_CONFIG_HOME at a fresh folder of the running test case (a forked child keeps
// its parent's), so that what the program remembers between runs (window places and
// sizes) neither reaches the home folder nor passes from one test case to another.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quiltora_test {

// The folder of the case under way: made empty the first time the case asks, the same
// for every later call in that case (and in a child it forks); all of them are removed
// when the process that made them ends.
inline const std::filesystem::path& UsePrivateConfigHome() {
    struct Folders {
        std::filesystem::path root;
        std::filesystem::path current;
        std::string testCase;
        int made = 0;
        pid_t owner;
        Folders() : owner(::getpid()) {
            root = std::filesystem::temp_directory_path() / ("quiltora_config_" + std::to_string(owner));
            std::filesystem::remove_all(root);
        }
        ~Folders() {
            std::error_code ec;
            if (::getpid() == owner) std::filesystem::remove_all(root, ec);
        }
    };
    static Folders folders;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string testCase = info ? std::string(info->test_suite_name()) + "." + info->name() : "";
    if (folders.current.empty() || testCase != folders.testCase) {
        folders.testCase = testCase;
        folders.current = folders.root / std::to_string(++folders.made);
        std::filesystem::create_directories(folders.current);
        setenv("XDG_CONFIG_HOME", folders.current.c_str(), 1);
    }
    return folders.current;
}

}  // namespace quiltora_test
