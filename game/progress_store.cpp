// The progress and resume files in the XDG state folder (format in game/progress_store.h).
#include "game/progress_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <system_error>
#include <filesystem>

#include "platform/file_access.h"

namespace {

// The first line of each file must equal its header exactly. Any other text, a different number at
// the end included, makes the whole file count as damaged.
const char kProgressHeader[] = "quiltoras progress 1";
const char kResumeHeader[] = "quiltoras resume 1";

// One file of ours: what was told about it, and whether it may be replaced.
struct StoreFile {
    const char* name;
    // One flag for each kind of trouble, so a file can report being damaged and later unwritable,
    // but neither twice.
    bool bToldDamaged = false, bToldUnreadable = false, bToldUnwritable = false;
    bool bKeepDamaged = false;  // move the damaged file aside before the next write
    bool bReadOnly = false;     // unreadable or unwritable: never replaced in this run
};

struct Store {
    // Set at the first attempt to read the progress file, whether or not it succeeded.
    bool bLoaded = false;
    // Keyed by ProgressKey. Being a sorted map, it gives Save the same line order for the same
    // figures.
    std::map<uint64_t, FigureProgress> figures;
    StoreFile progress{"progress"};
    StoreFile resume{"resume"};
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
    // An empty folder gives an empty path, which ReadWhole takes as a missing file and WriteWhole
    // as nothing to do. The game then runs without keeping progress.
    return dir.empty() ? std::string() : dir + "/" + f.name;
}

enum class ReadResult { Missing, Unreadable, Read };

// Reads a whole file of ours through the game's file calls.
ReadResult ReadWhole(StoreFile& f, std::string* text) {
    const std::string path = PathOf(f);
    if (path.empty()) return ReadResult::Missing;
    struct stat st;
    // Only ENOENT means there is no file yet. Any other stat failure goes on to the open, so that
    // a file which exists but cannot be reached is reported and not replaced.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return ReadResult::Missing;
    HFILE hf = _lopen(path.c_str(), OF_READ);
    if (hf == HFILE_ERROR) {
        Tell(&f.bToldUnreadable, "cannot read " + path + "; what it holds is left alone, and this run's progress is not kept");
        f.bReadOnly = true;
        return ReadResult::Unreadable;
    }
    char buf[4096];
    UINT n;
    text->clear();
    // _lread reports failure as HFILE_ERROR, which is a large positive number once unsigned. It
    // needs its own test here, and n is looked at again after the loop to tell an error from the
    // end of the file.
    while ((n = _lread(hf, buf, sizeof buf)) > 0 && n != UINT(HFILE_ERROR)) {
        text->append(buf, n);
        if (text->size() > (8u << 20)) break;  // no file of ours is this big
    }
    _lclose(hf);
    if (n == UINT(HFILE_ERROR)) {
        Tell(&f.bToldUnreadable, "cannot read " + path + "; what it holds is left alone, and this run's progress is not kept");
        f.bReadOnly = true;
        return ReadResult::Unreadable;
    }
    if ((st.st_mode & S_IWUSR) == 0) f.bReadOnly = true;  // the player made it read-only: keep it so
    return ReadResult::Read;
}

void MarkDamaged(StoreFile& f) {
    Tell(&f.bToldDamaged, PathOf(f) + " is damaged; it is kept as " + PathOf(f) + ".damaged and a new one is started");
    // Only a mark: the file is moved by the next WriteWhole, so a run that writes nothing leaves
    // it where it is.
    f.bKeepDamaged = true;
}

// Replaces a file of ours by text: a temporary file beside it, flushed, then renamed.
void WriteWhole(StoreFile& f, const std::string& text) {
    const std::string path = PathOf(f);
    if (path.empty()) return;
    auto unwritable = [&](const std::string& why) {
        Tell(&f.bToldUnwritable, "cannot write " + path + " (" + why + "); this run's progress is not kept");
        // After one failure the file is closed to writing for the rest of the run, so later saves
        // return early and do not try again.
        f.bReadOnly = true;
    };
    if (f.bReadOnly) {
        struct stat st;
        // A file that could not be read was already reported by ReadWhole. Only the player's own
        // write protection still needs telling, and it is told at the first write that it stops.
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) unwritable("it is read-only");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(ProgressFolder(), ec);
    if (ec) return unwritable("the folder cannot be made: " + ec.message());
    if (f.bKeepDamaged) {
        if (!platform::RenameFile(path.c_str(), (path + ".damaged").c_str())) return unwritable("the damaged file cannot be kept aside");
        // Cleared only once the move succeeded. Left set, the next save would move the good new
        // file over the damaged copy.
        f.bKeepDamaged = false;
    }
    // Files a killed copy was writing go first; the folder is ours, so the names earlier
    // versions gave them go too.
    platform::RemoveStaleTempFiles(path.c_str(), true);
    std::string temp;
    HFILE hf = platform::CreateTempBeside(path.c_str(), &temp);
    if (hf == HFILE_ERROR) return unwritable("no file can be made in its folder");
    bool ok = _lwrite(hf, text.data(), UINT(text.size())) == UINT(text.size());
    // SyncFile stands first so that it runs even after a short write. The data must be flushed
    // before the rename, or a crash could leave the real name on an incomplete file.
    ok = platform::SyncFile(hf) && ok;
    _lclose(hf);
    if (ok) ok = platform::RenameFile(temp.c_str(), path.c_str());
    if (!ok) {
        // The real file has not been touched at this point, so dropping the temporary one leaves
        // the previous progress in place.
        platform::RemoveFile(temp.c_str());
        unwritable("writing failed");
    }
}

bool ParseKey(const std::string& s, uint64_t* key) {
    // Exactly the form ProgressKeyText writes: 16 digits, lower case, leading zeros kept. Each
    // digit shifts the value by four bits, so a key ending in "1f" ends in 1 * 16 + 15 = 31. The
    // result is stored only when every character is valid.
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

void Load() {
    Store& s = TheStore();
    if (s.bLoaded) return;
    // Set before reading, so a missing or bad file is not read again and a later call cannot
    // overwrite counts made in this run.
    s.bLoaded = true;
    std::string text;
    if (ReadWhole(s.progress, &text) != ReadResult::Read) return;
    std::istringstream in(text);
    std::string line;
    bool bDamaged = !std::getline(in, line) || line != kProgressHeader;
    while (!bDamaged && std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string key, w1, w2, w3, w4, rest;
        FigureProgress p;
        uint64_t k;
        // A line must hold the key and four labelled counts, with nothing after them. A count too
        // large for an int fails the extraction and so also means damage.
        if (!(ls >> key >> w1 >> p.nSolved >> w2 >> p.nSeen >> w3 >> p.nHints >> w4 >> p.nClean) || (ls >> rest) ||
            !ParseKey(key, &k) || w1 != "solved" || w2 != "seen" || w3 != "hints" || w4 != "clean" || p.nSolved < 0 ||
            p.nSeen < 0 || p.nHints < 0 || p.nClean < 0) {
            bDamaged = true;
            break;
        }
        s.figures[k] = p;
    }
    // Figures read before the bad line stay in the map and go into the new file at the next Save.
    if (bDamaged) MarkDamaged(s.progress);
}

void Save() {
    Store& s = TheStore();
    // The whole file is rewritten from the map, so callers run Load first; otherwise the figures
    // already on disk would be lost.
    std::string text = std::string(kProgressHeader) + "\n";
    for (const auto& [key, p] : s.figures) {
        // The longest line is about 85 characters: 16 for the key, four counts of up to 10 digits,
        // and the labels.
        char line[160];
        std::snprintf(line, sizeof line, "%s solved %d seen %d hints %d clean %d\n", ProgressKeyText(key).c_str(),
                      p.nSolved, p.nSeen, p.nHints, p.nClean);
        text += line;
    }
    WriteWhole(s.progress, text);
}

void Bump(int* n) {
    // The cap keeps the count well inside an int, so it can neither overflow nor turn negative,
    // which Load would reject.
    if (*n < 1000000000) (*n)++;
}

}  // namespace

uint64_t ProgressKey(const POINT pts[7][6]) {
    // Subtracting the smallest x and y makes the key independent of position: a figure moved 20
    // pixels right has the same differences and the same key.
    int xmin = 32767, ymin = 32767;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            xmin = std::min(xmin, int(pts[i][k].x));
            ymin = std::min(ymin, int(pts[i][k].y));
        }
    // Congruent pieces in a fixed order: a file that lists them the other way round holds
    // the same figure.
    int order[7] = {0, 1, 2, 3, 4, 5, 6};
    // Compares two pieces point by point, x before y. Identical pieces give false both ways and
    // are not swapped.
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
        // Takes the low 16 bits, low byte first: 300 goes in as 44, then 1. Stored keys depend on
        // this order, so changing it would orphan the saved progress.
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
    // Uses find and not [], so merely asking about a figure adds no empty entry for Save to write.
    auto it = TheStore().figures.find(key);
    return it == TheStore().figures.end() ? FigureProgress{} : it->second;
}

bool ProgressIsSolved(uint64_t key) { return ProgressOf(key).nSolved > 0; }

void ProgressRecordSolve(uint64_t key, bool bAnswerSeen, int nHints) {
    Load();
    FigureProgress& p = TheStore().figures[key];
    // A solve after seeing the answer counts only as seen, so ProgressIsSolved stays false. A
    // solve with two hints raises nSolved but not nClean.
    if (bAnswerSeen) {
        Bump(&p.nSeen);
    } else {
        Bump(&p.nSolved);
        if (nHints == 0) Bump(&p.nClean);
    }
    Save();
}

void ProgressRecordHint(uint64_t key) {
    Load();
    Bump(&TheStore().figures[key].nHints);
    Save();
}

bool ProgressLoadResume(ResumePoint* point) {
    Store& s = TheStore();
    std::string text;
    // Read from disk at each call, unlike the progress counts. The caller's point is changed only
    // on success.
    if (ReadWhole(s.resume, &text) != ReadResult::Read) return false;
    std::istringstream in(text);
    std::string header, word;
    ResumePoint p;
    bool ok = std::getline(in, header) && header == kResumeHeader && std::getline(in, word);
    if (ok && word == "none") {
        p.bNothing = true;
    } else if (ok && word.rfind("file ", 0) == 0 && word.size() > 5) {
        p.bNothing = false;
        // Everything after the five characters of "file " is the name, so spaces in a path
        // survive.
        p.file = word.substr(5);
        std::string line, tag, key;
        ok = std::getline(in, line) && (std::istringstream(line) >> tag >> p.nIndex >> key) && tag == "figure" &&
             p.nIndex >= 0 && p.nIndex < MAXPICS && ParseKey(key, &p.key);
    } else {
        ok = false;
    }
    if (!ok) {
        MarkDamaged(s.resume);
        return false;
    }
    *point = p;
    return true;
}

void ProgressSaveResume(const ResumePoint& point) {
    std::string text = std::string(kResumeHeader) + "\n";
    // A line break in the name would split the line and make the file read back as damaged, so
    // such a point is saved as nothing in play.
    if (point.bNothing || point.file.empty() || point.file.find('\n') != std::string::npos) {
        text += "none\n";
    } else {
        text += "file " + point.file + "\n";
        text += "figure " + std::to_string(point.nIndex) + " " + ProgressKeyText(point.key) + "\n";
    }
    WriteWhole(TheStore().resume, text);
}

std::string ProgressFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only absolute paths are accepted; a relative or empty XDG_STATE_HOME falls through to HOME.
    if (state && state[0] == '/') return std::string(state) + "/quiltoras";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/quiltoras";
    return std::string();
}

std::string ProgressFilePath() { return PathOf(TheStore().progress); }
std::string ResumeFilePath() { return PathOf(TheStore().resume); }

// Also forgets which messages were told and which files were closed to writing. The files on disk
// stay, and the next call that needs progress loads them again.
void ProgressReset() { TheStore() = Store(); }
