// The KERNEL file calls over POSIX descriptors, behind 16-bit handles.
#include "platform/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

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
    HFILE next = 1;
    std::array<int, kCalls> counts{};
    std::vector<Fault> faults;
    int fired = 0;
    FileError error = FileError::None;
    bool dieAfterTransfer = false;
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
    int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        SetError(ErrorOf(errno));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(FileError::NotRegular);
        return -1;
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    SetError(FileError::None);
    return fd;
}

HFILE AddHandle(int fd) {
    FileState& s = State();
    // Handles are 16-bit; 0 is none and 0xffff is HFILE_ERROR.
    for (int tries = 0; tries < 0xfffe; tries++) {
        HFILE h = s.next;
        s.next = (HFILE)(s.next + 1);
        if (s.next == 0 || s.next == HFILE_ERROR) s.next = 1;
        if (!s.fds.count(h)) {
            s.fds[h] = fd;
            return h;
        }
    }
    ::close(fd);
    return HFILE_ERROR;
}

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
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
        if (errno != EWOULDBLOCK || waited >= kLockWaitMs) return false;
        ::usleep(kLockPollMs * 1000);
        waited += kLockPollMs;
    }
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits "NAME.PID.N<suffix>" (the names CreateTempBeside gives) into NAME and PID.
bool ParseTempName(const std::string& name, const char* suffix, std::string* base, long* pid) {
    size_t sl = std::strlen(suffix);
    if (name.size() <= sl || name.compare(name.size() - sl, sl, suffix) != 0) return false;
    std::string rest = name.substr(0, name.size() - sl);
    size_t dot2 = rest.rfind('.');
    if (dot2 == std::string::npos || dot2 + 1 == rest.size()) return false;
    size_t dot1 = rest.rfind('.', dot2 - 1);
    if (dot1 == std::string::npos || dot1 == 0 || dot1 + 1 == dot2) return false;
    for (size_t i = dot1 + 1; i < rest.size(); i++)
        if (i != dot2 && (rest[i] < '0' || rest[i] > '9')) return false;
    *base = rest.substr(0, dot1);
    *pid = std::strtol(rest.c_str() + dot1 + 1, nullptr, 10);
    return *pid > 0;
}

// Whether the process that made a temporary file can no longer be using it.
bool ProcessGone(long pid) {
    if (pid == (long)::getpid()) return true;
    return ::kill((pid_t)pid, 0) != 0 && errno == ESRCH;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The stale files NAME.PID.N<suffix> in path's folder; with `only`, of that NAME alone.
std::vector<std::string> StaleFiles(const char* path, const char* suffix, bool only) {
    std::vector<std::string> found;
    if (!path || !*path) return found;
    const std::string folder = FolderOf(path), own = BaseOf(path);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return found;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name, base;
        long pid = 0;
        if (!ParseTempName(name, suffix, &base, &pid)) continue;
        if (only && base != own) continue;
        // Only beside a file of that name: the game never makes one anywhere else.
        if (!IsRegularFile(folder + "/" + base) || !IsRegularFile(folder + "/" + name)) continue;
        if (ProcessGone(pid)) found.push_back(folder + "/" + name);
    }
    ::closedir(d);
    return found;
}

// Writes or reads all of n bytes unless the system says otherwise.
ssize_t FullWrite(int fd, const char* p, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::write(fd, p + done, n - done);
        if (r < 0 && errno == EINTR) continue;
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
    s.faults.clear();
    s.fired = 0;
}

int FileFaultsFired() { return State().fired; }

size_t OpenFileCount() { return State().fds.size(); }

FileError LastFileError() { return State().error; }

HFILE OpenLocked(const char* path, int fnOpenMode) {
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

FileError ReadRegularFile(const std::string& path, size_t maxBytes, std::string* out) {
    if (path.empty()) return FileError::Missing;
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
            if (out) *out = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

std::string ResolvedPath(const char* path) {
    if (!path || !*path) return path ? path : "";
    char* real = ::realpath(path, nullptr);
    if (!real) return path;
    std::string s = real;
    std::free(real);
    return s;
}

int LinkCount(HFILE hf) {
    struct stat st;
    int fd = Fd(hf);
    return fd >= 0 && ::fstat(fd, &st) == 0 ? (int)st.st_nlink : 0;
}

LONG FileLength(HFILE hf) {
    struct stat st;
    int fd = Fd(hf);
    return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size <= 0x7fffffff ? (LONG)st.st_size : -1;
}

std::string KeptName(const std::string& tempPath) {
    const std::string tmp = ".tmp";
    if (tempPath.size() >= tmp.size() && tempPath.compare(tempPath.size() - tmp.size(), tmp.size(), tmp) == 0)
        return tempPath.substr(0, tempPath.size() - tmp.size()) + ".keep";
    return tempPath + ".keep";
}

int RemoveStaleTempFiles(const char* path) {
    int removed = 0;
    for (const std::string& f : StaleFiles(path, ".tmp", false))
        if (::unlink(f.c_str()) == 0) removed++;
    return removed;
}

std::vector<std::string> StaleKeptFiles(const char* path) { return StaleFiles(path, ".keep", true); }

HFILE CreateNewFile(const char* path) {
    if (!path || !*path) {
        SetError(FileError::Missing);
        return HFILE_ERROR;
    }
    if (Faulted(FileCall::Create)) return HFILE_ERROR;
    int fd = OpenRegular(path, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) return HFILE_ERROR;
    return AddHandle(fd);
}

HFILE CreateTempBeside(const char* path, std::string* tempPath) {
    if (Faulted(FileCall::Create) || !path || !*path) return HFILE_ERROR;
    mode_t mode = 0666;
    struct stat st;
    if (::stat(path, &st) == 0) mode = st.st_mode & 07777;
    for (int i = 0; i < 100; i++) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld.%d.tmp", (long)::getpid(), i);
        std::string candidate = std::string(path) + suffix;
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return HFILE_ERROR;
        }
        ::fchmod(fd, mode);
        if (tempPath) *tempPath = candidate;
        return AddHandle(fd);
    }
    return HFILE_ERROR;
}

bool RenameFile(const char* from, const char* to) {
    if (Faulted(FileCall::Rename)) return false;
    return ::rename(from, to) == 0;
}

bool RemoveFile(const char* path) {
    if (Faulted(FileCall::Remove)) return false;
    return ::unlink(path) == 0;
}

bool TruncateFile(HFILE hf, LONG length) {
    if (Faulted(FileCall::Truncate)) return false;
    int fd = Fd(hf);
    return fd >= 0 && length >= 0 && ::ftruncate(fd, length) == 0;
}

bool SyncFile(HFILE hf) {
    if (Faulted(FileCall::Sync)) return false;
    int fd = Fd(hf);
    return fd >= 0 && ::fsync(fd) == 0;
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
    return (faulted || rc != 0) ? HFILE_ERROR : 0;
}
