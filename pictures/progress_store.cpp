// The progress and resume files in the XDG state folder (format in pictures/progress_store.h).
#include "pictures/progress_store.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <sstream>
#include <system_error>
#include <filesystem>

#include "pictures/picture_file_io.h"
#include "platform/file_access.h"
#include "state/game_state.h"

namespace {

const char kProgressHeader[] = "quiltoras progress 1";
const char kResumeHeader[] = "quiltoras resume 1";
const char kPiecesHeader[] = "quiltoras pieces 1";

// No file of ours comes near this (a line is under 90 bytes); a longer one is not read,
// whatever its length, but kept aside as damaged.
constexpr size_t kMaxStoreBytes = size_t(64) << 20;
// How long a write waits for another copy of the game that is writing the same file: a
// write takes milliseconds, so only a copy that hangs is waited out. During play what
// could not be written stays in memory for the next write; at the close it is written
// all the same after the longer wait.
constexpr int kLockWaitMs = 500;
constexpr int kCloseLockWaitMs = 3000;
constexpr int kLockPollMs = 20;
constexpr int kMaxCount = 1000000000;

// One file of ours: what was told about it, and whether it may be replaced.
struct StoreFile {
    const char* name;
    bool bToldDamaged = false, bToldUnreadable = false, bToldUnwritable = false, bToldHeld = false;
    bool bKeepDamaged = false;  // move the damaged file aside before the next write
    bool bReadOnly = false;     // unreadable or unwritable: never replaced in this run
    bool bLockTimedOut = false; // the last wait for the lock was in vain: no long wait again
};

using FigureMap = std::map<uint64_t, FigureProgress>;

// The pieces left on one figure, and when (a stamp that only grows: the newest wins when
// two copies of the game wrote the same figure, and the oldest go past kKeptFigures).
struct KeptEntry {
    uint64_t stamp = 0;
    KeptPieces pieces;
};
using KeptMap = std::map<uint64_t, KeptEntry>;

struct Store {
    bool bLoaded = false;
    FigureMap figures;  // all this run knows: the file as last read, and what it added
    FigureMap pending;  // what this run added that is not in the file yet
    // The progress file as this run last read or wrote it whole (nothing else wrote it since
    // while it is the same file, unchanged): bKnown false when there is none.
    bool bKnown = false;
    struct stat known {};
    bool bResumePending = false;
    std::string resumeText;  // a resume point not written yet
    std::chrono::steady_clock::time_point heldAt{};  // when a write last found a file held
    StoreFile progress{"progress"};
    StoreFile resume{"resume"};
    bool bPiecesLoaded = false;
    KeptMap kept;         // the pieces file as last read, and what this run noted
    KeptMap keptPending;  // noted and not written yet
    uint64_t lastStamp = 0;
    StoreFile pieces{"pieces"};
};

Store& TheStore() {
    static Store s;
    return s;
}

void Tell(bool* told, const std::string& text) {
    if (*told) return;
    *told = true;
    std::fprintf(stderr, "quiltoras: %s\n", text.c_str());
}

std::string PathOf(const StoreFile& f) {
    std::string dir = ProgressFolder();
    return dir.empty() ? std::string() : dir + "/" + f.name;
}

// The file a symbolic link at `path` leads to, even one not made yet: the file is replaced
// there, so that the link stays a link.
std::string LinkTarget(std::string path) {
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return path;
        std::string to(buf, size_t(n));
        if (to[0] != '/') {
            size_t slash = path.rfind('/');
            to = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + to;
        }
        path = to;
    }
    return path;
}

enum class ReadResult { Missing, Unreadable, TooLarge, Read };

// Reads a whole file of ours through the game's file calls.
ReadResult ReadWhole(StoreFile& f, std::string* text) {
    const std::string path = PathOf(f);
    if (path.empty()) return ReadResult::Missing;
    text->clear();
    switch (platform::ReadRegularFile(path, kMaxStoreBytes, text)) {
        case platform::FileError::None: break;
        case platform::FileError::Missing: return ReadResult::Missing;
        case platform::FileError::TooLarge: return ReadResult::TooLarge;
        default:
            Tell(&f.bToldUnreadable, "cannot read " + path + "; what it holds is left alone, and this run's progress is not kept");
            f.bReadOnly = true;
            return ReadResult::Unreadable;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) f.bReadOnly = true;  // the player made it read-only: keep it so
    return ReadResult::Read;
}

void MarkDamaged(StoreFile& f) {
    Tell(&f.bToldDamaged, PathOf(f) + " is damaged; it is kept as " + PathOf(f) + ".damaged and a new one is started");
    f.bKeepDamaged = true;
}

// The lines of a file, "\r\n" ends read as "\n" (a file that went through another system).
bool NextLine(std::istream& in, std::string* line) {
    if (!std::getline(in, *line)) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

// Writes all of text, in pieces the 16-bit length of a file call can carry.
bool WriteAll(HFILE hf, const std::string& text) {
    const size_t kPiece = 0x4000;
    for (size_t at = 0; at < text.size(); at += kPiece) {
        const UINT n = UINT(std::min(kPiece, text.size() - at));
        if (_lwrite(hf, text.data() + at, n) != n) return false;
    }
    return true;
}

// Replaces a file of ours by text: a temporary file beside it, flushed, then renamed. A
// link is left in place and the file it leads to replaced. False when it was not written.
bool WriteWhole(StoreFile& f, const std::string& text) {
    const std::string path = PathOf(f);
    if (path.empty()) return false;
    auto unwritable = [&](const std::string& why) {
        Tell(&f.bToldUnwritable, "cannot write " + path + " (" + why + "); this run's progress is not kept");
        f.bReadOnly = true;
        return false;
    };
    if (f.bReadOnly) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) unwritable("it is read-only");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(ProgressFolder(), ec);
    if (ec) return unwritable("the folder cannot be made: " + ec.message());
    const std::string target = LinkTarget(path);
    if (f.bKeepDamaged) {
        if (!platform::RenameFile(target.c_str(), (target + ".damaged").c_str())) return unwritable("the damaged file cannot be kept aside");
        f.bKeepDamaged = false;
    }
    // Files a killed copy was writing go first; the folder is ours, so the names earlier
    // versions gave them go too.
    platform::RemoveStaleTempFiles(path.c_str(), true);
    std::string temp;
    HFILE hf = platform::CreateTempBeside(target.c_str(), &temp);
    if (hf == HFILE_ERROR) return unwritable("no file can be made in its folder");
    bool ok = WriteAll(hf, text);
    ok = platform::SyncFile(hf) && ok;
    _lclose(hf);
    if (ok) ok = platform::RenameFile(temp.c_str(), target.c_str());
    if (!ok) {
        platform::RemoveFile(temp.c_str());
        return unwritable("writing failed");
    }
    return true;
}

// The lock every copy of the game takes to write a file of ours (see TakeLock): a file
// beside the one the name leads to, there only while a copy writes.
class FileLock {
public:
    // bHeld() false: another copy holds it for longer than waitMs. A lock that cannot be
    // made at all (no locks where the file is) is not waited for: the write goes ahead.
    FileLock(StoreFile& f, int waitMs) {
        const std::string path = PathOf(f);
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(ProgressFolder(), ec);
        lockPath_ = LinkTarget(path) + ".lock";
        hf_ = platform::TakeLock(lockPath_.c_str(), waitMs);
        bHeld_ = hf_ != HFILE_ERROR || platform::LastFileError() != platform::FileError::Locked;
    }
    ~FileLock() { platform::ReleaseLock(hf_, lockPath_.c_str()); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return bHeld_; }

private:
    std::string lockPath_;
    HFILE hf_ = HFILE_ERROR;
    bool bHeld_ = true;
};

// A copy that held the lock past one wait is likely to hold it on: the next writes only
// try it, so that play does not stall on each.
int WaitFor(const StoreFile& f, bool bClosing) {
    if (bClosing) return kCloseLockWaitMs;
    return f.bLockTimedOut ? kLockPollMs : kLockWaitMs;
}

// Waits for the lock; at the close (bClosing) a copy that holds it for long is not waited
// out but written over, since what is in memory would be lost otherwise.
bool Locked(FileLock& lock, StoreFile& f, bool bClosing) {
    f.bLockTimedOut = !lock.Held();
    if (lock.Held()) return true;
    if (bClosing) {
        Tell(&f.bToldHeld, PathOf(f) + " is held by another copy of the game; written without waiting longer");
        return true;
    }
    Tell(&f.bToldHeld, PathOf(f) + " is being written by another copy of the game; this run's progress is written later");
    return false;
}

bool ParseKey(const std::string& s, uint64_t* key) {
    if (s.size() != 16) return false;
    uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = (v << 4) | uint64_t(d);
    }
    *key = v;
    return true;
}

// The figures of a progress file into *out; false when it is damaged (the lines before the
// damage are taken all the same).
bool ParseProgress(const std::string& text, FigureMap* out) {
    std::istringstream in(text);
    std::string line;
    if (!NextLine(in, &line) || line != kProgressHeader) return false;
    while (NextLine(in, &line)) {
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string key, w1, w2, w3, w4, w5, count, rest;
        FigureProgress p;
        uint64_t k;
        if (!(ls >> key >> w1 >> p.nSolved >> w2 >> p.nSeen >> w3 >> p.nHints >> w4 >> p.nClean) ||
            !ParseKey(key, &k) || w1 != "solved" || w2 != "seen" || w3 != "hints" || w4 != "clean" || p.nSolved < 0 ||
            p.nSeen < 0 || p.nHints < 0 || p.nClean < 0)
            return false;
        if (ls >> w5) {
            // The solution count, from this version on.
            if (w5 != "solutions" || !(ls >> count) || (ls >> rest)) return false;
            p.bSolutionsCapped = count.size() > 1 && count.back() == '+';
            if (p.bSolutionsCapped) count.pop_back();
            if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
                return false;
            p.nSolutions = std::stoi(count);
            if (p.nSolutions < 1) return false;
        }
        (*out)[k] = p;
    }
    return true;
}

std::string ProgressText(const FigureMap& figures) {
    std::string text = std::string(kProgressHeader) + "\n";
    for (const auto& [key, p] : figures) {
        char line[160];
        std::snprintf(line, sizeof line, "%s solved %d seen %d hints %d clean %d\n", ProgressKeyText(key).c_str(),
                      p.nSolved, p.nSeen, p.nHints, p.nClean);
        text += line;
        if (p.nSolutions > 0) {
            text.pop_back();
            text += " solutions " + std::to_string(p.nSolutions) + (p.bSolutionsCapped ? "+" : "") + "\n";
        }
    }
    return text;
}

// Reads the progress file into *figures; false when it cannot be read. A damaged one is
// marked to be kept aside (and one that is fine again, written anew by another copy, not).
bool ReadProgress(StoreFile& f, FigureMap* figures) {
    std::string text;
    f.bKeepDamaged = false;
    switch (ReadWhole(f, &text)) {
        case ReadResult::Unreadable: return false;
        case ReadResult::Missing: return true;
        case ReadResult::TooLarge: MarkDamaged(f); return true;
        case ReadResult::Read:
            if (!ParseProgress(text, figures)) MarkDamaged(f);
            return true;
    }
    return true;
}

// Notes the progress file as it is now, when what it holds is all in memory.
void NoteKnown(Store& s) {
    const std::string path = PathOf(s.progress);
    s.bKnown = !path.empty() && ::stat(path.c_str(), &s.known) == 0;
}

// Whether the progress file is still the one NoteKnown saw (a rewrite is a new file).
bool Unchanged(const Store& s) {
    struct stat now;
    const std::string path = PathOf(s.progress);
    return s.bKnown && !path.empty() && ::stat(path.c_str(), &now) == 0 && now.st_dev == s.known.st_dev &&
           now.st_ino == s.known.st_ino && now.st_size == s.known.st_size &&
           now.st_mtim.tv_sec == s.known.st_mtim.tv_sec && now.st_mtim.tv_nsec == s.known.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == s.known.st_ctim.tv_sec && now.st_ctim.tv_nsec == s.known.st_ctim.tv_nsec;
}

void Load() {
    Store& s = TheStore();
    if (s.bLoaded) return;
    s.bLoaded = true;
    if (ReadProgress(s.progress, &s.figures) && !s.progress.bKeepDamaged) NoteKnown(s);
}

int Sum(int a, int b) { return int(std::min<long long>((long long)a + b, kMaxCount)); }

// The file as it is now with what this run added: two copies of the game that play at the
// same time each add theirs, and nothing this run knows is ever counted down.
FigureProgress Merged(const FigureProgress& disk, const FigureProgress& added, const FigureProgress& known) {
    FigureProgress m;
    m.nSolved = std::max(Sum(disk.nSolved, added.nSolved), known.nSolved);
    m.nSeen = std::max(Sum(disk.nSeen, added.nSeen), known.nSeen);
    m.nHints = std::max(Sum(disk.nHints, added.nHints), known.nHints);
    m.nClean = std::max(Sum(disk.nClean, added.nClean), known.nClean);
    // A count is the same in every copy; this run's, else the file's.
    const FigureProgress& counted = known.nSolutions > 0 ? known : disk;
    m.nSolutions = counted.nSolutions;
    m.bSolutionsCapped = counted.bSolutionsCapped;
    return m;
}

// Writes the progress under the lock, merged with what other copies wrote meanwhile.
void Save(bool bClosing = false) {
    Store& s = TheStore();
    StoreFile& f = s.progress;
    if (s.pending.empty()) return;
    if (f.bReadOnly) {
        WriteWhole(f, std::string());  // only tells why, once
        return;
    }
    FileLock lock(f, WaitFor(f, bClosing));
    if (!Locked(lock, f, bClosing)) return;  // kept in pending for the next write
    FigureMap merged;
    if (Unchanged(s)) {
        merged = s.figures;  // nobody wrote it since this run did: nothing to add to memory
    } else {
        FigureMap disk;
        if (!ReadProgress(f, &disk)) return;
        merged = disk;
        for (const auto& [key, known] : s.figures) {
            auto added = s.pending.find(key);
            merged[key] = Merged(disk[key], added == s.pending.end() ? FigureProgress{} : added->second, known);
        }
    }
    const bool bWritten = WriteWhole(f, ProgressText(merged));
    s.figures = std::move(merged);
    s.bKnown = false;
    if (bWritten) {
        s.pending.clear();
        NoteKnown(s);
    }
}

void Bump(int* n) {
    if (*n < kMaxCount) (*n)++;
}

bool ParseResume(const std::string& text, ResumePoint* point) {
    std::istringstream in(text);
    std::string header, word;
    ResumePoint p;
    bool ok = NextLine(in, &header) && header == kResumeHeader && NextLine(in, &word);
    if (ok && word == "none") {
        p.bNothing = true;
    } else if (ok && word.rfind("file ", 0) == 0 && word.size() > 5) {
        p.bNothing = false;
        p.file = word.substr(5);
        std::string line, tag, key;
        ok = NextLine(in, &line) && (std::istringstream(line) >> tag >> p.nIndex >> key) && tag == "figure" &&
             p.nIndex >= 0 && p.nIndex < MAXPICS && ParseKey(key, &p.key);
    } else {
        ok = false;
    }
    // The lines later versions add; one that does not read is left out, as a first-version
    // reader leaves them all.
    std::string line;
    while (ok && NextLine(in, &line)) {
        int n = 0;
        if (line.rfind("level ", 0) == 0 && (std::istringstream(line.substr(6)) >> n) && n >= 1 && n <= 3) {
            p.nLevel = n;
        } else if (line.rfind("pieces ", 0) == 0 && !p.bNothing) {
            p.bPieces = ParseKeptPieces(line.substr(7), &p.pieces);
        }
    }
    if (ok) *point = p;
    return ok;
}

// Writes the resume point under the lock; the last copy to write wins.
void SaveResume(bool bClosing = false) {
    Store& s = TheStore();
    StoreFile& f = s.resume;
    if (!s.bResumePending) return;
    if (!f.bReadOnly) {
        FileLock lock(f, WaitFor(f, bClosing));
        if (!Locked(lock, f, bClosing)) return;
        if (f.bKeepDamaged) {  // still damaged, or written anew by another copy meanwhile?
            std::string text;
            ResumePoint p;
            if (ReadWhole(f, &text) == ReadResult::Read && ParseResume(text, &p)) f.bKeepDamaged = false;
        }
        WriteWhole(f, s.resumeText);
    } else {
        WriteWhole(f, s.resumeText);  // only tells why, once
    }
    s.bResumePending = false;
}

// ---- The pieces file ----------------------------------------------------------------------

bool ParsePiecesFile(const std::string& text, KeptMap* out) {
    std::istringstream in(text);
    std::string line;
    if (!NextLine(in, &line) || line != kPiecesHeader) return false;
    while (NextLine(in, &line)) {
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string key;
        KeptEntry e;
        uint64_t k;
        if (!(ls >> key >> e.stamp) || !ParseKey(key, &k)) return false;
        std::string rest;
        std::getline(ls, rest);
        if (!ParseKeptPieces(rest, &e.pieces)) return false;
        (*out)[k] = e;
    }
    return true;
}

// The newest kKeptFigures entries.
void Trim(KeptMap* m) {
    if (int(m->size()) <= kKeptFigures) return;
    std::vector<uint64_t> stamps;
    for (const auto& [key, e] : *m) stamps.push_back(e.stamp);
    std::nth_element(stamps.begin(), stamps.end() - kKeptFigures, stamps.end());
    const uint64_t oldestKept = *(stamps.end() - kKeptFigures);
    for (auto it = m->begin(); it != m->end() && int(m->size()) > kKeptFigures;)
        it = it->second.stamp < oldestKept ? m->erase(it) : std::next(it);
    for (auto it = m->begin(); it != m->end() && int(m->size()) > kKeptFigures;) it = m->erase(it);  // ties
}

std::string PiecesFileText(const KeptMap& m) {
    std::string text = std::string(kPiecesHeader) + "\n";
    for (const auto& [key, e] : m)
        text += ProgressKeyText(key) + " " + std::to_string(e.stamp) + " " + KeptPiecesText(e.pieces) + "\n";
    return text;
}

bool ReadPiecesFile(StoreFile& f, KeptMap* m) {
    std::string text;
    f.bKeepDamaged = false;
    switch (ReadWhole(f, &text)) {
        case ReadResult::Unreadable: return false;
        case ReadResult::Missing: return true;
        case ReadResult::TooLarge: MarkDamaged(f); return true;
        case ReadResult::Read: {
            KeptMap read;
            if (ParsePiecesFile(text, &read))
                *m = std::move(read);
            else
                MarkDamaged(f);
            return true;
        }
    }
    return true;
}

void LoadPieces() {
    Store& s = TheStore();
    if (s.bPiecesLoaded) return;
    s.bPiecesLoaded = true;
    ReadPiecesFile(s.pieces, &s.kept);
    Trim(&s.kept);
}

// Writes the pieces under the lock: what the file holds now, with this run's newer notes.
void SavePieces(bool bClosing = false) {
    Store& s = TheStore();
    StoreFile& f = s.pieces;
    if (s.keptPending.empty()) return;
    if (f.bReadOnly) {
        WriteWhole(f, std::string());  // only tells why, once
        return;
    }
    FileLock lock(f, WaitFor(f, bClosing));
    if (!Locked(lock, f, bClosing)) return;
    KeptMap merged;
    if (!ReadPiecesFile(f, &merged)) return;
    for (const auto& [key, e] : s.keptPending) {
        auto it = merged.find(key);
        if (it == merged.end() || it->second.stamp <= e.stamp) merged[key] = e;
    }
    Trim(&merged);
    if (WriteWhole(f, PiecesFileText(merged))) s.keptPending.clear();
    for (const auto& [key, e] : s.keptPending) merged[key] = e;  // not written: still this run's
    s.kept = std::move(merged);
}

}  // namespace

bool SameKeptPieces(const KeptPieces& a, const KeptPieces& b) {
    if (a.nLevel != b.nLevel) return false;
    for (int i = 0; i < 7; i++) {
        if ((a.nOnBoard[i] != 0) != (b.nOnBoard[i] != 0)) return false;
        if (!a.nOnBoard[i]) continue;
        for (int k = 0; k < 6; k++)
            if (a.pt[i][k].x != b.pt[i][k].x || a.pt[i][k].y != b.pt[i][k].y) return false;
    }
    return true;
}

std::string KeptPiecesText(const KeptPieces& p) {
    std::string text = std::to_string(p.nLevel);
    for (int i = 0; i < 7; i++) {
        if (!p.nOnBoard[i]) {
            text += " -";
            continue;
        }
        for (int k = 0; k < 6; k++)
            text += (k == 0 ? " " : ",") + std::to_string(p.pt[i][k].x) + "," + std::to_string(p.pt[i][k].y);
    }
    return text;
}

bool ParseKeptPieces(const std::string& text, KeptPieces* out) {
    std::istringstream in(text);
    KeptPieces p;
    int level = 0;
    if (!(in >> level) || level < 1 || level > 3) return false;
    p.nLevel = int16_t(level);
    for (int i = 0; i < 7; i++) {
        std::string word;
        if (!(in >> word)) return false;
        if (word == "-") continue;
        std::replace(word.begin(), word.end(), ',', ' ');
        std::istringstream ws(word);
        for (int k = 0; k < 6; k++) {
            int x, y;
            if (!(ws >> x >> y) || x < -32768 || x > 32767 || y < -32768 || y > 32767) return false;
            p.pt[i][k] = POINT{int16_t(x), int16_t(y)};
        }
        std::string more;
        if (ws >> more) return false;
        p.nOnBoard[i] = 1;
    }
    std::string more;
    if (in >> more) return false;
    *out = p;
    return true;
}

bool ProgressPiecesOf(uint64_t key, KeptPieces* pieces) {
    LoadPieces();
    const KeptMap& m = TheStore().kept;
    auto it = m.find(key);
    if (it == m.end()) return false;
    *pieces = it->second.pieces;
    return true;
}

void ProgressNotePieces(uint64_t key, const KeptPieces& pieces) {
    LoadPieces();
    Store& s = TheStore();
    const uint64_t now = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    s.lastStamp = std::max(now, s.lastStamp + 1);
    KeptEntry e{s.lastStamp, pieces};
    s.kept[key] = e;
    s.keptPending[key] = e;
    Trim(&s.kept);
}

uint64_t ProgressKey(const POINT pts[7][6]) {
    int xmin = 32767, ymin = 32767;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            xmin = std::min(xmin, int(pts[i][k].x));
            ymin = std::min(ymin, int(pts[i][k].y));
        }
    // Congruent pieces in a fixed order: a file that lists them the other way round holds
    // the same figure.
    int order[7] = {0, 1, 2, 3, 4, 5, 6};
    auto before = [&](int a, int b) {
        for (int k = 0; k < 6; k++) {
            if (pts[a][k].x != pts[b][k].x) return pts[a][k].x < pts[b][k].x;
            if (pts[a][k].y != pts[b][k].y) return pts[a][k].y < pts[b][k].y;
        }
        return false;
    };
    if (before(1, 0)) std::swap(order[0], order[1]);
    if (before(5, 4)) std::swap(order[4], order[5]);
    uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
    auto mix = [&](int v) {
        for (int b = 0; b < 2; b++) {
            h ^= uint64_t((v >> (8 * b)) & 0xff);
            h *= 1099511628211ull;
        }
    };
    for (int n = 0; n < 7; n++)
        for (int k = 0; k < 6; k++) {
            mix(pts[order[n]][k].x - xmin);
            mix(pts[order[n]][k].y - ymin);
        }
    return h;
}

std::string ProgressKeyText(uint64_t key) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, key);
    return buf;
}

FigureProgress ProgressOf(uint64_t key) {
    Load();
    auto it = TheStore().figures.find(key);
    return it == TheStore().figures.end() ? FigureProgress{} : it->second;
}

bool ProgressIsSolved(uint64_t key) { return ProgressOf(key).nSolved > 0; }

void ProgressNoteSolve(uint64_t key, bool bAnswerSeen, int nHints) {
    Load();
    Store& s = TheStore();
    for (FigureProgress* p : {&s.figures[key], &s.pending[key]}) {
        if (bAnswerSeen) {
            Bump(&p->nSeen);
        } else {
            Bump(&p->nSolved);
            if (nHints == 0) Bump(&p->nClean);
        }
    }
}

void ProgressRecordSolve(uint64_t key, bool bAnswerSeen, int nHints) {
    ProgressNoteSolve(key, bAnswerSeen, nHints);
    Save();
}

void ProgressNoteHint(uint64_t key) {
    Load();
    Store& s = TheStore();
    Bump(&s.figures[key].nHints);
    Bump(&s.pending[key].nHints);
}

void ProgressNoteSolutions(uint64_t key, int nCount, bool bCapped) {
    if (nCount < 1) return;
    Load();
    Store& s = TheStore();
    FigureProgress& p = s.figures[key];
    if (p.nSolutions == nCount && p.bSolutionsCapped == bCapped) return;
    p.nSolutions = std::min(nCount, 999999);
    p.bSolutionsCapped = bCapped;
    s.pending[key];  // marked to be written; it adds no solve or hint
}

void ProgressRecordHint(uint64_t key) {
    ProgressNoteHint(key);
    Save();
}

bool ProgressLoadResume(ResumePoint* point) {
    Store& s = TheStore();
    std::string text;
    switch (ReadWhole(s.resume, &text)) {
        case ReadResult::Missing:
        case ReadResult::Unreadable: return false;
        case ReadResult::TooLarge: break;
        case ReadResult::Read:
            if (ParseResume(text, point)) return true;
            break;
    }
    MarkDamaged(s.resume);
    return false;
}

void ProgressNoteResume(const ResumePoint& point) {
    std::string text = std::string(kResumeHeader) + "\n";
    if (point.bNothing || point.file.empty() || point.file.find('\n') != std::string::npos) {
        text += "none\n";
    } else {
        text += "file " + point.file + "\n";
        text += "figure " + std::to_string(point.nIndex) + " " + ProgressKeyText(point.key) + "\n";
        if (point.bPieces) text += "pieces " + KeptPiecesText(point.pieces) + "\n";
    }
    if (point.nLevel >= 1 && point.nLevel <= 3) text += "level " + std::to_string(point.nLevel) + "\n";
    Store& s = TheStore();
    s.resumeText = text;
    s.bResumePending = true;
}

void ProgressSaveResume(const ResumePoint& point) {
    ProgressNoteResume(point);
    SaveResume();
}

bool ProgressWritesPending() {
    const Store& s = TheStore();
    return !s.pending.empty() || s.bResumePending || !s.keptPending.empty();
}

void ProgressWritePending() {
    Store& s = TheStore();
    if (!ProgressWritesPending()) return;
    const auto now = std::chrono::steady_clock::now();
    const auto held = [&s] { return s.progress.bLockTimedOut || s.resume.bLockTimedOut || s.pieces.bLockTimedOut; };
    if (held() && now - s.heldAt < std::chrono::seconds(1)) return;
    Save();
    SaveResume();
    SavePieces();
    if (held()) s.heldAt = now;
}

void ProgressFlush() {
    Save(true);
    SaveResume(true);
    SavePieces(true);
}

std::string ProgressFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/quiltoras";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/quiltoras";
    return std::string();
}

std::string ProgressFilePath() { return PathOf(TheStore().progress); }
std::string ResumeFilePath() { return PathOf(TheStore().resume); }
std::string PiecesFilePath() { return PathOf(TheStore().pieces); }

void ProgressReset() { TheStore() = Store(); }
