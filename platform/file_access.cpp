// The KERNEL file calls over POSIX descriptors, behind 16-bit handles.
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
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
};

struct FileState {
    std::map<HFILE, int> fds;  // handle -> descriptor
    HFILE next = 1;
    std::array<int, kCalls> counts{};
    std::vector<Fault> faults;
    int fired = 0;
};

FileState& State() {
    static FileState s;
    return s;
}

// Counts the call and tells whether a fault fires on it; *bytes gets the transfer
// limit of a short read or write (-1 for a plain failure).
bool Faulted(FileCall call, int* bytes = nullptr) {
    FileState& s = State();
    int n = ++s.counts[static_cast<int>(call)];
    for (auto it = s.faults.begin(); it != s.faults.end(); ++it) {
        if (it->call != call) continue;
        if (n == it->at || (it->sticky && n > it->at)) {
            if (bytes) *bytes = it->bytes;
            if (!it->sticky) s.faults.erase(it);
            s.fired++;
            return true;
        }
    }
    return false;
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

void SetFileFault(FileCall call, int nth, int bytes, bool sticky) {
    FileState& s = State();
    if (nth < 1) nth = 1;
    s.faults.push_back({call, s.counts[static_cast<int>(call)] + nth, bytes, sticky});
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

HFILE CreateNewFile(const char* path) {
    if (Faulted(FileCall::Create) || !path || !*path) return HFILE_ERROR;
    int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    if (platform::Faulted(FileCall::Open) || !lpszFileName || !*lpszFileName) return HFILE_ERROR;
    int flags;
    switch (fnOpenMode & 3) {
        case OF_WRITE: flags = O_WRONLY; break;
        case OF_READWRITE: flags = O_RDWR; break;
        default: flags = O_RDONLY; break;
    }
    int fd = ::open(lpszFileName, flags | O_CLOEXEC);
    if (fd < 0) return HFILE_ERROR;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {  // a folder is no file
        ::close(fd);
        return HFILE_ERROR;
    }
    return platform::AddHandle(fd);
}

HFILE _lcreat(LPCSTR lpszFileName, int) {
    if (platform::Faulted(FileCall::Create) || !lpszFileName || !*lpszFileName) return HFILE_ERROR;
    int fd = ::open(lpszFileName, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
