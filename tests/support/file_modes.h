// File modes and the user as the kernel has them, for tests of what the game does with a
// file it may not write. fakeroot (a package build's binary step may run the tests under
// it) answers chmod and geteuid itself: it says the user is root, and it keeps every file
// readable and writable for its owner whatever mode it records, and it only pretends to
// change the user. These calls go past it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// Whether fakeroot pretends here: then every file looks like root's, whoever owns it, and
// no test can tell one user's files from another's.
inline bool UnderFakeroot() { return std::getenv("FAKEROOTKEY") != nullptr; }

// Makes this process the ordinary user nobody (65534), as the kernel has it; false when it
// could not. Only for a process of one thread (a forked child): the call changes the calling
// thread alone.
inline bool BecomeNobody() {
#ifdef SYS_setuid32
    return ::syscall(SYS_setgid32, 65534) == 0 && ::syscall(SYS_setuid32, 65534) == 0;
#else
    return ::syscall(SYS_setgid, 65534) == 0 && ::syscall(SYS_setuid, 65534) == 0;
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
