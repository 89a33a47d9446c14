// Locks on files that other copies of the game share by other means than the file system
// the game sees: the browser's tabs each have a folder of their own in memory and share
// the browser's storage. Taking one may wait for another copy to let go, and brings the
// file up to date with what that copy left; letting go passes the file on. On the
// desktop the file system's own locks are the shared ones: these do nothing.
#pragma once

#ifdef __EMSCRIPTEN__
extern "C" {
void qw_lock_file(const char* path);
void qw_unlock_file(const char* path);
}
#endif

namespace platform {

inline void TakeShared(const char* path) {
#ifdef __EMSCRIPTEN__
    qw_lock_file(path);
#else
    (void)path;
#endif
}

inline void ReleaseShared(const char* path) {
#ifdef __EMSCRIPTEN__
    qw_unlock_file(path);
#else
    (void)path;
#endif
}

}  // namespace platform
