// A second, unprivileged user for tests of a folder two users share: found (nobody, or a
// user of the tests' own made with useradd) when the tests run as root, who alone can
// act as another user. A forked child becomes that user for good.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace child_test {

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// False (the test skips) when not root or no such user can be had.
inline bool FindOtherUser(OtherUser* user) {
    if (::geteuid() != 0) return false;
    for (int attempt = 0; attempt < 2; attempt++) {
        for (const char* name : {"nobody", "quiltoras-tester"}) {
            if (const passwd* pw = ::getpwnam(name); pw && pw->pw_uid != 0) {
                *user = {pw->pw_uid, pw->pw_gid};
                return true;
            }
        }
        if (attempt == 0 &&
            std::system("useradd --system --no-create-home --shell /usr/sbin/nologin quiltoras-tester "
                        ">/dev/null 2>&1") != 0)
            break;
    }
    return false;
}

// In a forked child: becomes the user, groups and all. False when it could not.
inline bool BecomeOtherUser(const OtherUser& user) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 && ::geteuid() != 0;
}

}  // namespace child_test
