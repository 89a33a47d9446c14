// The KERNEL file calls over POSIX descriptors, behind 16-bit handles.
#include "platform/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_locks.h"

namespace platform {
namespace {

constexpr int kCalls = static_cast<int>(FileCall::Count_);

struct Fault {
    FileCall call;
    int at;  // fires on this call number of its kind
    int bytes;
    bool sticky;
    FileError error;
    bool die = false;  // ends the process instead
};

struct FileState {
    std::map<HFILE, int> fds;  // handle -> descriptor
    std::map<HFILE, std::string> shared;  // a locked handle -> the file its shared lock is on
    HFILE next = 1;
    std::array<int, kCalls> counts{};
    std::vector<Fault> faults;
    int fired = 0;
    FileError error = FileError::None;
    bool dieAfterTransfer = false;
    FileCallObserver observer;
};

// How long OpenLocked waits for another program to let go of a file.
constexpr int kLockWaitMs = 3000;
constexpr int kLockPollMs = 5;

FileState& State() {
    static FileState s;
    return s;
}

[[noreturn]] void Die() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(128 + SIGKILL);
}

// Counts the call and tells whether a fault fires on it; *bytes gets the transfer
// limit of a short read or write (-1 for a plain failure).
bool Faulted(FileCall call, int* bytes = nullptr) {
    FileState& s = State();
    if (s.observer) s.observer(call);
    int n = ++s.counts[static_cast<int>(call)];
    for (auto it = s.faults.begin(); it != s.faults.end(); ++it) {
        if (it->call != call) continue;
        if (n == it->at || (it->sticky && n > it->at)) {
            if (it->die) {
                if (!bytes || it->bytes < 0) Die();
                s.dieAfterTransfer = true;
            }
            if (bytes) *bytes = it->bytes;
            s.error = it->error;
            if (!it->sticky) s.faults.erase(it);
            s.fired++;
            return true;
        }
    }
    return false;
}

void SetError(FileError e);

FileError ErrorOf(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR: return FileError::Missing;
        case EEXIST: return FileError::Exists;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return FileError::NoPermission;
        case ENXIO:  // a FIFO without a reader, a device without its driver
        case ENODEV:
        case EISDIR: return FileError::NotRegular;
        default: return FileError::Other;
    }
}

// Opens without ever waiting (a FIFO would block until its other end opens) and keeps
// the descriptor only for a regular file; -1 with the error set otherwise.
int OpenRegular(const char* path, int flags, mode_t mode = 0666) {
    // O_NOCTTY keeps a terminal opened by mistake from becoming the process's controlling
    // terminal.
    int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        SetError(ErrorOf(errno));
        return -1;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the file checked is surely the file opened, even
    // if the name changes hands in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(FileError::NotRegular);
        return -1;
    }
    // Non-blocking mode was wanted for the open alone; the reads and writes that follow expect
    // ordinary blocking behaviour.
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    SetError(FileError::None);
    return fd;
}

// Takes over the descriptor: it is either stored under a handle or closed, so the caller never has
// to close it after a failure.
HFILE AddHandle(int fd) {
    FileState& s = State();
    // Handles are 16-bit; 0 is none and 0xffff is HFILE_ERROR.
    for (int tries = 0; tries < 0xfffe; tries++) {
        HFILE h = s.next;
        s.next = (HFILE)(s.next + 1);
        // After 0xfffe the next number would be 0xffff, so it goes back to 1.
        if (s.next == 0 || s.next == HFILE_ERROR) s.next = 1;
        // Once the numbers have wrapped, some may still belong to files held open; those are
        // skipped.
        if (!s.fds.count(h)) {
            s.fds[h] = fd;
            return h;
        }
    }
    ::close(fd);
    return HFILE_ERROR;
}

// Gives -1 for an unknown handle, which no open descriptor can be.
int Fd(HFILE hf) {
    auto& fds = State().fds;
    auto it = fds.find(hf);
    return it == fds.end() ? -1 : it->second;
}

void SetError(FileError e) { State().error = e; }

// Closes a handle of our own making without counting it as the caller's close.
void DropHandle(HFILE hf) {
    auto& fds = State().fds;
    auto it = fds.find(hf);
    if (it == fds.end()) return;
    ::close(it->second);
    fds.erase(it);
}

// Takes the exclusive lock, waiting a little for another holder. A file system that
// knows no locks gets none: it is written as it always was.
bool LockDescriptor(int fd) {
    for (int waited = 0;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        // An interrupted try is repeated at once and does not count towards the wait.
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
        // A held lock is tried again after each pause: 600 pauses of 5 ms make up the 3000, then
        // one last try decides. Any other error fails at once.
        if (errno != EWOULDBLOCK || waited >= kLockWaitMs) return false;
        ::usleep(kLockPollMs * 1000);
        waited += kLockPollMs;
    }
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a/b.dat" gives "a", "/b.dat" gives "/", and a bare "b.dat" gives ".", so the result can
    // always be opened as a folder.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What our temporary files are called: ".NAME" + kTempMarker + "PID-N.tmp". No other
// program names its files so, and the leading dot keeps them out of file dialogs.
constexpr char kTempMarker[] = ".quiltoras-";

bool EndsWith(const std::string& s, const char* end) {
    size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

bool AllDigits(const std::string& s) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in a name CreateTempBeside gives; false for any other name.
bool ParseOurTempName(const std::string& name, long* pid) {
    if (name.size() < 2 || name[0] != '.' || !EndsWith(name, ".tmp")) return false;
    const std::string rest = name.substr(0, name.size() - 4);
    size_t at = rest.rfind(kTempMarker);
    if (at == std::string::npos || at < 2) return false;  // ".NAME" with NAME not empty
    const std::string numbers = rest.substr(at + std::strlen(kTempMarker));
    size_t dash = numbers.find('-');
    if (dash == std::string::npos || !AllDigits(numbers.substr(0, dash)) || !AllDigits(numbers.substr(dash + 1)))
        return false;
    *pid = std::strtol(numbers.c_str(), nullptr, 10);
    return *pid > 0;
}

// The process id in "BASE.PID.N.tmp", the name earlier versions gave a temporary file of
// BASE; false for any other name.
bool ParseOldTempName(const std::string& name, const std::string& base, long* pid) {
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.' ||
        !EndsWith(name, ".tmp"))
        return false;
    const std::string numbers = name.substr(base.size() + 1, name.size() - base.size() - 5);
    size_t dot = numbers.find('.');
    if (dot == std::string::npos || !AllDigits(numbers.substr(0, dot)) || !AllDigits(numbers.substr(dot + 1)))
        return false;
    *pid = std::strtol(numbers.c_str(), nullptr, 10);
    return *pid > 0;
}

// Whether the process that made a temporary file can no longer be using it.
bool ProcessGone(long pid) {
    // Files bearing our own number count as stale too, so the stale-file calls belong at a time
    // when this process has no temporary file of its own in use.
    if (pid == (long)::getpid()) return true;
    // Signal 0 sends nothing and only asks whether the process exists. A refusal for lack of
    // permission means it does, so only ESRCH counts as gone.
    return ::kill((pid_t)pid, 0) != 0 && errno == ESRCH;
}

// A regular file of this user (never what a symbolic link leads to).
bool OwnRegularFileAt(int dirfd, const char* name) {
    struct stat st;
    return ::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Removes our stale temporary files in an open folder; with oldBase, also the old names
// of that file's.
int RemoveStaleTempsIn(int dirfd, const std::string& oldBase) {
    int dup = ::dup(dirfd);
    if (dup < 0) return 0;
    DIR* d = ::fdopendir(dup);
    if (!d) {
        ::close(dup);
        return 0;
    }
    std::vector<std::string> stale;
    while (struct dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        long pid = 0;
        if (!ParseOurTempName(name, &pid) && (oldBase.empty() || !ParseOldTempName(name, oldBase, &pid))) continue;
        if (ProcessGone(pid) && OwnRegularFileAt(dirfd, name.c_str())) stale.push_back(name);
    }
    ::closedir(d);
    int removed = 0;
    for (const std::string& name : stale)
        if (::unlinkat(dirfd, name.c_str(), 0) == 0) removed++;
    return removed;
}

// Writes or reads all of n bytes unless the system says otherwise.
ssize_t FullWrite(int fd, const char* p, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::write(fd, p + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        // An error after some bytes went out returns the count so far, not -1, so callers must
        // compare the result with n. Stopping at 0 avoids an endless loop.
        if (r <= 0) return done > 0 ? (ssize_t)done : r;
        done += (size_t)r;
    }
    return (ssize_t)done;
}

ssize_t FullRead(int fd, char* p, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::read(fd, p + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        // As in FullWrite, a late error gives a short count, which looks the same as the end of
        // the file.
        if (r < 0) return done > 0 ? (ssize_t)done : r;
        if (r == 0) break;
        done += (size_t)r;
    }
    return (ssize_t)done;
}

}  // namespace

void SetFileFault(FileCall call, int nth, int bytes, bool sticky, FileError error) {
    FileState& s = State();
    if (nth < 1) nth = 1;
    // nth counts from now: after 4 calls of a kind, nth 2 is stored as 6 and fires on the second
    // call from here.
    s.faults.push_back({call, s.counts[static_cast<int>(call)] + nth, bytes, sticky, error});
}

void SetFileDeath(FileCall call, int nth, int bytes) {
    FileState& s = State();
    if (nth < 1) nth = 1;
    s.faults.push_back({call, s.counts[static_cast<int>(call)] + nth, bytes, false, FileError::Other, true});
}

void ClearFileFaults() { State().faults.clear(); }

int FileCallCount(FileCall call) { return State().counts[static_cast<int>(call)]; }

void ResetFileCallCounts() {
    FileState& s = State();
    s.counts.fill(0);
    // Faults are stored as absolute call numbers, so they would fire at the wrong call if they
    // outlived the counts.
    s.faults.clear();
    s.fired = 0;
}

int FileFaultsFired() { return State().fired; }

void SetFileCallObserver(FileCallObserver observer) { State().observer = std::move(observer); }

size_t OpenFileCount() { return State().fds.size(); }

FileError LastFileError() { return State().error; }

namespace {

HFILE OpenLockedHere(const char* path, int fnOpenMode) {
    // A file replaced while we waited for its lock (another copy rewrote it) is opened
    // again; the bound only guards against a path that keeps changing.
    for (int attempt = 0; attempt < 50; attempt++) {
        HFILE hf = _lopen(path, fnOpenMode);
        if (hf == HFILE_ERROR) return HFILE_ERROR;
        int fd = Fd(hf);
        if (Faulted(FileCall::Lock) || !LockDescriptor(fd)) {
            DropHandle(hf);
            SetError(FileError::Locked);
            return HFILE_ERROR;
        }
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && ::stat(path, &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            SetError(FileError::None);
            return hf;
        }
        DropHandle(hf);
    }
    SetError(FileError::Locked);
    return HFILE_ERROR;
}

HFILE TakeLockHere(const char* path, int waitMs) {
    if (!path || !*path) {
        SetError(FileError::Missing);
        return HFILE_ERROR;
    }
    if (Faulted(FileCall::Lock)) {
        SetError(FileError::Locked);
        return HFILE_ERROR;
    }
    // The holder removes the file before it lets go, so a lock won on a file that no longer
    // bears the name is worth nothing: made anew and tried again, within the same wait.
    for (int left = waitMs < 0 ? 0 : waitMs;;) {
        int fd = OpenRegular(path, O_RDWR | O_CREAT, 0600);
        if (fd < 0) return HFILE_ERROR;
        bool held = false;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                held = true;
                break;
            }
            if (errno == EINTR) continue;
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
                held = true;  // no locks here: written as without them
                break;
            }
            if (errno != EWOULDBLOCK || left <= 0) break;
            ::usleep(kLockPollMs * 1000);
            left -= kLockPollMs;
        }
        if (!held) {
            ::close(fd);
            SetError(FileError::Locked);
            return HFILE_ERROR;
        }
        struct stat heldSt, named;
        if (::fstat(fd, &heldSt) == 0 && ::stat(path, &named) == 0 && heldSt.st_dev == named.st_dev &&
            heldSt.st_ino == named.st_ino) {
            HFILE hf = AddHandle(fd);
            SetError(hf == HFILE_ERROR ? FileError::Other : FileError::None);
            return hf;
        }
        ::close(fd);
        if (left <= 0) {
            SetError(FileError::Locked);
            return HFILE_ERROR;
        }
        left -= kLockPollMs;
    }
}

// The shared lock on a file is taken before the lock here, and let go after it: a copy
// that holds the lock here holds the shared one too, with the file as the other copies
// left it.
HFILE Locked(HFILE hf, const std::string& file) {
    if (hf == HFILE_ERROR) {
        FileError e = LastFileError();
        ReleaseShared(file.c_str());
        SetError(e);
    } else {
        State().shared[hf] = file;
    }
    return hf;
}

void LetGoShared(HFILE hf) {
    auto& shared = State().shared;
    auto it = shared.find(hf);
    if (it == shared.end()) return;
    std::string file = std::move(it->second);
    shared.erase(it);
    FileError e = LastFileError();
    ReleaseShared(file.c_str());
    SetError(e);
}

}  // namespace

HFILE OpenLocked(const char* path, int fnOpenMode) {
    if (!path) return OpenLockedHere(path, fnOpenMode);
    std::string file = path;
    TakeShared(file.c_str());
    return Locked(OpenLockedHere(path, fnOpenMode), file);
}

HFILE TakeLock(const char* path, int waitMs) {
    if (!path || !*path) return TakeLockHere(path, waitMs);
    // The lock file stands for the file beside it, which is what other copies share.
    std::string file = path;
    constexpr std::string_view kSuffix = ".lock";
    if (file.size() > kSuffix.size() && file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        file.resize(file.size() - kSuffix.size());
    TakeShared(file.c_str());
    return Locked(TakeLockHere(path, waitMs), file);
}

void ReleaseLock(HFILE lock, const char* path) {
    if (lock == HFILE_ERROR || Fd(lock) < 0) return;
    // Removed while still held: whoever waits on this file finds it gone and makes a new one.
    if (path && *path) ::unlink(path);
    DropHandle(lock);
    LetGoShared(lock);
}

FileError ReadRegularFile(const std::string& path, size_t maxBytes, std::string* out) {
    if (path.empty()) return FileError::Missing;
    // Works on a bare descriptor without a handle, so OpenFileCount does not change. The returned
    // value is the one to check: a file that is too large is not recorded for LastFileError.
    if (Faulted(FileCall::Open)) return LastFileError();
    int fd = OpenRegular(path.c_str(), O_RDONLY);
    if (fd < 0) return LastFileError();
    struct stat st;
    FileError result = FileError::None;
    if (::fstat(fd, &st) != 0) {
        result = FileError::Other;
    } else if ((unsigned long long)st.st_size > maxBytes) {
        result = FileError::TooLarge;
    } else {
        std::string bytes((size_t)st.st_size, '\0');
        ssize_t r = Faulted(FileCall::Read) ? -1 : FullRead(fd, bytes.data(), bytes.size());
        if (r < 0) {
            result = FileError::Other;
        } else {
            // A file that grew meanwhile is read as far as its size was.
            bytes.resize((size_t)r);
            // Reached only after a successful read; on every failure *out keeps its old contents.
            if (out) *out = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

std::string ResolvedPath(const char* path) {
    if (!path || !*path) return path ? path : "";
    char* real = ::realpath(path, nullptr);
    // realpath fails for a file that does not exist yet; the path then comes back as it was given.
    if (!real) return path;
    std::string s = real;
    std::free(real);
    return s;
}

int LinkCount(HFILE hf) {
    struct stat st;
    int fd = Fd(hf);
    // 0 also stands for an unknown handle or a failed query.
    return fd >= 0 && ::fstat(fd, &st) == 0 ? (int)st.st_nlink : 0;
}

LONG FileLength(HFILE hf) {
    struct stat st;
    int fd = Fd(hf);
    // A length above 0x7fffffff does not fit a LONG and gives -1, like a bad handle.
    return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size <= 0x7fffffff ? (LONG)st.st_size : -1;
}

int RemoveStaleTempFiles(const char* path, bool oldNamesOfThisFile) {
    if (!path || !*path) return 0;
    int dirfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return 0;
    int removed = RemoveStaleTempsIn(dirfd, oldNamesOfThisFile ? BaseOf(path) : std::string());
    ::close(dirfd);
    return removed;
}

HFILE CreateNewFile(const char* path) {
    if (!path || !*path) {
        SetError(FileError::Missing);
        return HFILE_ERROR;
    }
    if (Faulted(FileCall::Create)) return HFILE_ERROR;
    // O_EXCL makes an existing name an error instead of opening it, so no earlier contents can be
    // overwritten.
    int fd = OpenRegular(path, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) return HFILE_ERROR;
    return AddHandle(fd);
}

HFILE CreateTempBeside(const char* path, std::string* tempPath) {
    if (Faulted(FileCall::Create) || !path || !*path) return HFILE_ERROR;
    // A file that exists keeps its permissions; a new one (a progress file) is private.
    struct stat st;
    const bool exists = ::stat(path, &st) == 0;
    const std::string p = path;
    const size_t slash = p.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    for (int i = 0; i < 100; i++) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "%s%ld-%d.tmp", kTempMarker, (long)::getpid(), i);
        std::string candidate = folder + "." + base + suffix;
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return HFILE_ERROR;
        }
        if (exists) ::fchmod(fd, st.st_mode & 07777);
        if (tempPath) *tempPath = candidate;
        return AddHandle(fd);
    }
    return HFILE_ERROR;
}

bool RenameFile(const char* from, const char* to) {
    if (Faulted(FileCall::Rename)) return false;
    // rename replaces an existing target in one step, so other programs see either the old file or
    // the new one. Both names must be on the same file system.
    return ::rename(from, to) == 0;
}

bool RemoveFile(const char* path) {
    if (Faulted(FileCall::Remove)) return false;
    return ::unlink(path) == 0;
}

bool TruncateFile(HFILE hf, LONG length) {
    if (Faulted(FileCall::Truncate)) return false;
    int fd = Fd(hf);
    // A length beyond the end extends the file with zero bytes. The read and write position does
    // not move.
    return fd >= 0 && length >= 0 && ::ftruncate(fd, length) == 0;
}

bool SyncFile(HFILE hf) {
    if (Faulted(FileCall::Sync)) return false;
    int fd = Fd(hf);
    // Returns once the system has passed the data to the storage device; a rename that must not
    // outrun the contents comes after this.
    return fd >= 0 && ::fsync(fd) == 0;
}

// ---- Kept rewrites ---------------------------------------------------------------------

namespace {

const char kKeepHeader[] = "quiltoras rewrite 1\n";
// What a kept copy may hold at most: the old and the new contents of a picture file.
constexpr size_t kMaxKeptBytes = 2 * (16u << 20) + 256;

// What tells one file from any other, including a later one that got the same inode.
struct FileIdentity {
    unsigned long long dev = 0, ino = 0, bornSec = 0, bornNsec = 0;
    long long size = 0;
};

bool IdentityOf(int fd, FileIdentity* id) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    id->dev = (unsigned long long)st.st_dev;
    id->ino = (unsigned long long)st.st_ino;
    id->size = (long long)st.st_size;
    id->bornSec = id->bornNsec = 0;  // unknown where the file system does not tell
#if defined(__linux__) && defined(STATX_BTIME)
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        id->bornSec = (unsigned long long)sx.stx_btime.tv_sec;
        id->bornNsec = sx.stx_btime.tv_nsec;
    }
#endif
    return true;
}

std::string KeepNameOf(const FileIdentity& id) {
    char name[64];
    std::snprintf(name, sizeof name, "%llx-%llx.keep", id.dev, id.ino);
    return name;
}

// Makes a folder of this user's alone where there is none (the parents too).
void MakePrivateFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

// The folder of kept rewrites, open, only when it is this user's and no one else may
// write in it; -1 otherwise. `make` creates it where it is missing.
int OpenKeepFolder(bool make) {
    const std::string path = RewriteKeepFolder();
    if (path.empty()) return -1;
    if (make) MakePrivateFolders(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the first `size` bytes of an open descriptor, through the fault hook.
bool ReadAt(int fd, size_t size, std::string* out) {
    if (Faulted(FileCall::Read)) return false;
    out->assign(size, '\0');
    size_t done = 0;
    while (done < size) {
        ssize_t r = ::pread(fd, out->data() + done, size - done, (off_t)done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += (size_t)r;
    }
    return true;
}

// Whether a file could be where a rewrite from `old` to `now` broke off: no longer than
// the longer of the two, no shorter than the shorter, and every byte one of theirs.
bool BetweenOldAndNew(const std::string& file, const std::string& old, const std::string& now) {
    const size_t lo = std::min(old.size(), now.size()), hi = std::max(old.size(), now.size());
    if (file.size() < lo || file.size() > hi) return false;
    for (size_t i = 0; i < file.size(); i++) {
        const bool asOld = i < old.size() && file[i] == old[i];
        const bool asNew = i < now.size() && file[i] == now[i];
        if (!asOld && !asNew) return false;
    }
    return true;
}

bool ParseKept(const std::string& kept, const FileIdentity& id, std::string* old, std::string* now) {
    const size_t headerLen = sizeof kKeepHeader - 1;
    if (kept.compare(0, headerLen, kKeepHeader) != 0) return false;
    size_t end = kept.find('\n', headerLen);
    if (end == std::string::npos) return false;
    unsigned long long dev, ino, bornSec, bornNsec, oldSize, newSize;
    char tail;
    const std::string line = kept.substr(headerLen, end - headerLen);
    if (std::sscanf(line.c_str(), "file %llx %llx %llu.%llu old %llu new %llu%c", &dev, &ino, &bornSec, &bornNsec,
                    &oldSize, &newSize, &tail) != 6)
        return false;
    if (dev != id.dev || ino != id.ino || bornSec != id.bornSec || bornNsec != id.bornNsec) return false;
    const size_t body = end + 1;
    if (kept.size() - body != oldSize + newSize) return false;
    old->assign(kept, body, (size_t)oldSize);
    now->assign(kept, body + (size_t)oldSize, (size_t)newSize);
    return true;
}

}  // namespace

std::string RewriteKeepFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/quiltoras/rewrites";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/quiltoras/rewrites";
    return std::string();
}

bool KeepRewrite(HFILE hf, const std::string& oldBytes, const std::string& newBytes) {
    FileIdentity id;
    if (!IdentityOf(Fd(hf), &id)) return false;
    int dirfd = OpenKeepFolder(true);
    if (dirfd < 0) return false;
    RemoveStaleTempsIn(dirfd, std::string());  // a copy killed while it kept one
    const std::string name = KeepNameOf(id);
    char temp[96];
    int fd = -1;
    if (!Faulted(FileCall::Create)) {
        for (int i = 0; i < 100 && fd < 0; i++) {
            std::snprintf(temp, sizeof temp, ".%s%s%ld-%d.tmp", name.c_str(), kTempMarker, (long)::getpid(), i);
            fd = ::openat(dirfd, temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        ::close(dirfd);
        return false;
    }
    char line[160];
    std::snprintf(line, sizeof line, "file %llx %llx %llu.%llu old %llu new %llu\n", id.dev, id.ino, id.bornSec,
                  id.bornNsec, (unsigned long long)oldBytes.size(), (unsigned long long)newBytes.size());
    const std::string bytes = kKeepHeader + std::string(line) + oldBytes + newBytes;
    HFILE h = AddHandle(fd);
    bool ok = h != HFILE_ERROR;
    for (size_t done = 0; ok && done < bytes.size();) {
        UINT chunk = (UINT)std::min<size_t>(bytes.size() - done, 0x4000);
        ok = _lwrite(h, bytes.data() + done, chunk) == chunk;
        done += chunk;
    }
    ok = ok && SyncFile(h);
    if (h != HFILE_ERROR) ok = (_lclose(h) == 0) && ok;
    // Its name is flushed too before the file is touched: a rewrite is never under way
    // without its copy in place.
    ok = ok && !Faulted(FileCall::Rename) && ::renameat(dirfd, temp, dirfd, name.c_str()) == 0;
    ok = ok && !Faulted(FileCall::Sync) && ::fsync(dirfd) == 0;
    if (!ok) {
        ::unlinkat(dirfd, temp, 0);
        ::unlinkat(dirfd, name.c_str(), 0);
    }
    ::close(dirfd);
    return ok;
}

bool DropKeptRewrite(HFILE hf) {
    FileIdentity id;
    if (!IdentityOf(Fd(hf), &id)) return false;
    int dirfd = OpenKeepFolder(false);
    if (dirfd < 0) return false;
    bool ok = !Faulted(FileCall::Remove) && ::unlinkat(dirfd, KeepNameOf(id).c_str(), 0) == 0;
    ::close(dirfd);
    return ok;
}

KeptRewrite FindKeptRewrite(HFILE hf, std::string* newBytes) {
    const int fd = Fd(hf);
    FileIdentity id;
    if (!IdentityOf(fd, &id)) return KeptRewrite::Failed;
    int dirfd = OpenKeepFolder(false);
    if (dirfd < 0) return KeptRewrite::None;  // none, or none to trust
    const std::string name = KeepNameOf(id);
    int kfd = ::openat(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (kfd < 0) {
        ::close(dirfd);
        return KeptRewrite::None;
    }
    KeptRewrite result = KeptRewrite::None;
    struct stat st;
    std::string kept, old, now, file;
    // Only a copy of our own making: this user's, a regular file no one else may write,
    // and no other file's name as well.
    if (::fstat(kfd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0 &&
        st.st_nlink == 1 && (size_t)st.st_size <= kMaxKeptBytes) {
        if (!ReadAt(kfd, (size_t)st.st_size, &kept)) {
            result = KeptRewrite::Failed;
        } else if (ParseKept(kept, id, &old, &now)) {
            if ((size_t)id.size > std::max(old.size(), now.size())) {
                ::unlinkat(dirfd, name.c_str(), 0);  // grown since: written after the break
            } else if (!ReadAt(fd, (size_t)id.size, &file)) {
                result = KeptRewrite::Failed;
            } else if (file != now && BetweenOldAndNew(file, old, now)) {
                *newBytes = std::move(now);
                result = KeptRewrite::Waiting;
            } else {
                // Finished, or changed since the break: the copy is of no more use.
                ::unlinkat(dirfd, name.c_str(), 0);
            }
        }
    }
    ::close(kfd);
    ::close(dirfd);
    return result;
}

}  // namespace platform

using platform::FileCall;

HFILE _lopen(LPCSTR lpszFileName, int fnOpenMode) {
    if (!lpszFileName || !*lpszFileName) {
        platform::SetError(platform::FileError::Missing);
        return HFILE_ERROR;
    }
    if (platform::Faulted(FileCall::Open)) return HFILE_ERROR;  // with the fault's error
    int flags;
    // Only the low two bits choose the access; sharing bits are ignored, and the value 3 is
    // treated as reading.
    switch (fnOpenMode & 3) {
        case OF_WRITE: flags = O_WRONLY; break;
        case OF_READWRITE: flags = O_RDWR; break;
        default: flags = O_RDONLY; break;
    }
    int fd = platform::OpenRegular(lpszFileName, flags);
    if (fd < 0) return HFILE_ERROR;
    return platform::AddHandle(fd);
}

HFILE _lcreat(LPCSTR lpszFileName, int) {
    if (!lpszFileName || !*lpszFileName) {
        platform::SetError(platform::FileError::Missing);
        return HFILE_ERROR;
    }
    if (platform::Faulted(FileCall::Create)) return HFILE_ERROR;
    // An existing file is emptied, not refused, unlike in CreateNewFile. The attribute argument
    // has no effect.
    int fd = platform::OpenRegular(lpszFileName, O_RDWR | O_CREAT | O_TRUNC);
    if (fd < 0) return HFILE_ERROR;
    return platform::AddHandle(fd);
}

UINT _lread(HFILE hf, void* lpvBuffer, UINT cbBuffer) {
    int limit = -1;
    if (platform::Faulted(FileCall::Read, &limit)) {
        if (limit < 0) return HFILE_ERROR;
        if ((UINT)limit < cbBuffer) cbBuffer = (UINT)limit;
    }
    int fd = platform::Fd(hf);
    if (fd < 0) return HFILE_ERROR;
    ssize_t r = platform::FullRead(fd, static_cast<char*>(lpvBuffer), cbBuffer);
    if (platform::State().dieAfterTransfer) platform::Die();
    return r < 0 ? HFILE_ERROR : (UINT)r;
}

UINT _lwrite(HFILE hf, const void* lpvBuffer, UINT cbBuffer) {
    int limit = -1;
    if (platform::Faulted(FileCall::Write, &limit)) {
        if (limit < 0) return HFILE_ERROR;
        if ((UINT)limit < cbBuffer) cbBuffer = (UINT)limit;
    }
    int fd = platform::Fd(hf);
    if (fd < 0) return HFILE_ERROR;
    ssize_t r = platform::FullWrite(fd, static_cast<const char*>(lpvBuffer), cbBuffer);
    if (platform::State().dieAfterTransfer) platform::Die();
    return r < 0 ? HFILE_ERROR : (UINT)r;
}

LONG _llseek(HFILE hf, LONG lOffset, int nOrigin) {
    if (platform::Faulted(FileCall::Seek)) return -1;
    int fd = platform::Fd(hf);
    if (fd < 0) return -1;
    // An origin other than 1 or 2 counts from the start of the file.
    int whence = nOrigin == 1 ? SEEK_CUR : nOrigin == 2 ? SEEK_END : SEEK_SET;
    off_t r = ::lseek(fd, lOffset, whence);
    if (r < 0 || r > 0x7fffffff) return -1;
    return (LONG)r;
}

HFILE _lclose(HFILE hf) {
    auto& fds = platform::State().fds;
    auto it = fds.find(hf);
    bool faulted = platform::Faulted(FileCall::Close);
    if (it == fds.end()) return HFILE_ERROR;
    // The handle is released even when the close reports an error.
    int rc = ::close(it->second);
    fds.erase(it);
    platform::LetGoShared(hf);
    return (faulted || rc != 0) ? HFILE_ERROR : 0;
}
