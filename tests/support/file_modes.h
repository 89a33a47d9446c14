// File modes and the user as the kernel has them, for tests of what the game does with a
// file it may not write. fakeroot (a package build's binary step may run the tests under
// it) answers chmod and geteuid itself: it says the user is root, and it keeps every file
// readable and writable for its owner whatever mode it records. These calls go past it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace file_modes {

// chmod, as the kernel does it.
inline int RealChmod(const char* path, mode_t mode) {
    return (int)::syscall(SYS_fchmodat, AT_FDCWD, path, mode, 0);
}

// Whether this process is root: then modes do not stop it writing a file.
inline bool RealRoot() {
#ifdef SYS_geteuid32
    return ::syscall(SYS_geteuid32) == 0;
#else
    return ::syscall(SYS_geteuid) == 0;
#endif
}

// Whether this process is refused the opening of `path` for writing for want of permission.
inline bool WriteRefused(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES;
}

}  // namespace file_modes
