// A second process for tests of what two programs do to one file: runs a function in a
// forked child and waits for its exit code. A watchdog alarm ends a child that hangs, so
// a call that blocks shows as a failed case instead of a stopped test run.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

namespace child_test {

// The child's exit code, or 128 + the signal that ended it (SIGALRM: it hung).
inline int RunInChild(const std::function<int()>& body, unsigned watchdogSeconds = 30) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(watchdogSeconds);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// A child that runs alongside the test: started with Start, it runs `body` and exits;
// Wait collects its exit code. Pipes let the two sides wait for each other.
class Companion {
public:
    Companion() {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) toChild_[0] = -1;
    }
    ~Companion() {
        if (pid_ > 0) Wait();
        for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]})
            if (fd >= 0) ::close(fd);
    }
    bool Start(const std::function<int(Companion&)>& body, unsigned watchdogSeconds = 60) {
        if (toChild_[0] < 0) return false;
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::alarm(watchdogSeconds);
            ::_exit(body(*this));
        }
        return true;
    }
    // From the child: tell the parent; wait for the parent's word.
    void TellParent() { Put(toParent_[1]); }
    void AwaitParent() { Get(toChild_[0]); }
    // From the parent.
    void TellChild() { Put(toChild_[1]); }
    void AwaitChild() { Get(toParent_[0]); }
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0)
            if (errno != EINTR) return -1;
        pid_ = -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }

private:
    static void Put(int fd) {
        char c = 1;
        while (::write(fd, &c, 1) < 0) {
        }
    }
    static void Get(int fd) {
        char c;
        while (::read(fd, &c, 1) < 0) {
        }
    }
    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// For what a process does only once (loading a library and keeping it): runs the case
// under way again, alone, in a new process of this test binary, and returns that process's
// exit code (0: it passed; 126: it could not be started), or -1 when this already is that
// process, which then runs the case's body itself.
inline int RunThisCaseInANewProcess(unsigned watchdogSeconds = 60) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    if (const char* alone = std::getenv("QUILTORA_TEST_CASE_ALONE"); alone && name == alone) return -1;
    const std::string filter = "--gtest_filter=" + name;
    pid_t pid = ::fork();
    if (pid < 0) return 126;
    if (pid == 0) {
        ::alarm(watchdogSeconds);
        ::setenv("QUILTORA_TEST_CASE_ALONE", name.c_str(), 1);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
        ::execv(self, argv);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace child_test
