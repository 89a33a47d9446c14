// The names of figures beside the picture files and in the player's state folder (format
// and lookup in pictures/figure_names.h).
#include "pictures/figure_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "pictures/progress_store.h"
#include "platform/file_access.h"
#include "platform/player_folders.h"
#include "state/game_state.h"

namespace {

const char kNamesHeader[] = "quiltoras names 1";
// A names file of ours stays far below this (a line is under 200 bytes, a file holds 50).
constexpr size_t kMaxNamesBytes = size_t(4) << 20;
constexpr int kLockWaitMs = 500;

using NameMap = std::map<uint64_t, std::string>;

// One names file as last read, and the file it was read from (re-read when it changed).
struct CachedFile {
    bool bExists = false;
    bool bDamaged = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    NameMap names;
};

struct NameStore {
    std::map<std::string, CachedFile> files;
    std::set<std::string> told;  // the problems already told, one line each
    std::string bundledFolder;   // the bundled folder as last listed, and its names files
    struct timespec bundledMtime {};
    std::vector<std::string> bundledFiles;
};

NameStore& TheNames() {
    static NameStore s;
    return s;
}

void Tell(const std::string& text) {
    if (!TheNames().told.insert(text).second) return;
    std::fprintf(stderr, "quiltoras: %s\n", text.c_str());
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The length of the UTF-8 sequence starting at s[i], 0 when it is not a valid one.
size_t Utf8Length(const std::string& s, size_t i) {
    const unsigned char c = (unsigned char)s[i];
    size_t n;
    unsigned cp;
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf) n = 2, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef) n = 3, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; k++) {
        const unsigned char t = (unsigned char)s[i + k];
        if ((t & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (t & 0x3f);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff))) return 0;  // overlong, too large
    if (cp >= 0xd800 && cp <= 0xdfff) return 0;  // a surrogate half
    return n;
}

// The code point of a valid sequence of length n at s[i].
unsigned CodePoint(const std::string& s, size_t i, size_t n) {
    const unsigned char c = (unsigned char)s[i];
    if (n == 1) return c;
    unsigned cp = c & (n == 2 ? 0x1f : n == 3 ? 0x0f : 0x07);
    for (size_t k = 1; k < n; k++) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3f);
    return cp;
}

bool ParseKey(const std::string& s, uint64_t* key) {
    if (s.size() != 16) return false;
    uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = (v << 4) | uint64_t(d);
    }
    *key = v;
    return true;
}

// The names file at path, read again when it changed since (or is told damaged).
const CachedFile& NamesFile(const std::string& path) {
    CachedFile& f = TheNames().files[path];
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        f = CachedFile{};
        return f;
    }
    if (f.bExists && f.dev == st.st_dev && f.ino == st.st_ino && f.size == st.st_size && SameTime(f.mtime, st.st_mtim))
        return f;
    f = CachedFile{};
    f.bExists = true;
    f.dev = st.st_dev, f.ino = st.st_ino, f.size = st.st_size, f.mtime = st.st_mtim;
    std::string text;
    const platform::FileError e = platform::ReadRegularFile(path, kMaxNamesBytes, &text);
    if (e == platform::FileError::Missing) {
        f.bExists = false;
        return f;
    }
    if (e != platform::FileError::None) {
        Tell("cannot read " + path + "; the names in it are not shown");
        f.bDamaged = e == platform::FileError::TooLarge;
        return f;
    }
    int nBad = 0;
    if (!ParseFigureNames(text, &f.names, &nBad)) {
        f.bDamaged = true;
        Tell(path + " is not a names file of this game; the names in it are not shown");
    } else if (nBad > 0) {
        Tell(path + " is damaged; " + std::to_string(nBad) + " line(s) of it cannot be read and are left out");
    }
    return f;
}

bool Lookup(const std::string& path, uint64_t key, std::string* name) {
    if (path.empty()) return false;
    const CachedFile& f = NamesFile(path);
    auto it = f.names.find(key);
    if (it == f.names.end()) return false;
    *name = it->second;
    return true;
}

// The names files of the bundled library, listed again when its folder changed.
const std::vector<std::string>& BundledNamesFiles() {
    NameStore& s = TheNames();
    const std::string folder = platform::BundledPicturesFolder();
    struct stat st;
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0) {
        s.bundledFolder.clear();
        s.bundledFiles.clear();
        return s.bundledFiles;
    }
    if (folder == s.bundledFolder && SameTime(s.bundledMtime, st.st_mtim)) return s.bundledFiles;
    s.bundledFolder = folder;
    s.bundledMtime = st.st_mtim;
    s.bundledFiles.clear();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".names") s.bundledFiles.push_back(it->path().string());
    std::sort(s.bundledFiles.begin(), s.bundledFiles.end());
    return s.bundledFiles;
}

bool PictureFileExists(const std::string& pictureFile) {
    struct stat st;
    return !pictureFile.empty() && ::stat(pictureFile.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a name may go into the names file beside the picture file: the file (or, while
// there is none, its folder) may be written and the file is one of ours.
bool BesideWritable(const std::string& pictureFile) {
    if (!PictureFileExists(pictureFile)) return false;
    const std::string path = platform::ResolvedPath(FigureNamesPathFor(pictureFile).c_str());
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

bool WriteAll(HFILE hf, const std::string& text) {
    const size_t kPiece = 0x4000;
    for (size_t at = 0; at < text.size(); at += kPiece) {
        const UINT n = UINT(std::min(kPiece, text.size() - at));
        if (_lwrite(hf, text.data() + at, n) != n) return false;
    }
    return true;
}

// Gives key its name (none when empty) in the names file at path: read under the lock,
// changed, written whole. bPlayers: the player's own file, which a damaged one is moved
// aside for; a damaged file beside a picture file is left alone (false). modeFrom: a file
// whose permissions a new names file takes.
bool WriteNameChange(const std::string& path, uint64_t key, const std::string& name, bool bPlayers,
                     const std::string& modeFrom) {
    if (path.empty()) return false;
    const std::string target = platform::ResolvedPath(path.c_str());
    std::error_code ec;
    if (bPlayers) std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    const std::string lockPath = target + ".lock";
    HFILE lock = platform::TakeLock(lockPath.c_str(), kLockWaitMs);
    if (lock == HFILE_ERROR && platform::LastFileError() == platform::FileError::Locked) {
        Tell(path + " is being written by another copy of the game; a name was not kept in it");
        return false;
    }
    struct Release {
        HFILE hf;
        const std::string& path;
        ~Release() { platform::ReleaseLock(hf, path.c_str()); }
    } release{lock, lockPath};

    NameMap names;
    std::string text;
    switch (platform::ReadRegularFile(target, kMaxNamesBytes, &text)) {
        case platform::FileError::None: {
            int nBad = 0;
            if (ParseFigureNames(text, &names, &nBad)) break;
            if (!bPlayers) return false;
            names.clear();
            Tell(path + " is damaged; it is kept as " + path + ".damaged and a new one is started");
            if (!platform::RenameFile(target.c_str(), (target + ".damaged").c_str())) return false;
            break;
        }
        case platform::FileError::Missing: break;
        default:
            if (!bPlayers) return false;
            Tell("cannot read " + path + "; it is left alone, and a name given in this run is not kept");
            return false;
    }
    auto it = names.find(key);
    if (name.empty() ? it == names.end() : (it != names.end() && it->second == name)) return true;  // as it is
    if (name.empty())
        names.erase(it);
    else
        names[key] = name;

    struct stat st;
    const bool bNew = ::stat(target.c_str(), &st) != 0;
    platform::RemoveStaleTempFiles(target.c_str(), bPlayers);
    std::string temp;
    HFILE hf = platform::CreateTempBeside(target.c_str(), &temp);
    if (hf == HFILE_ERROR) {
        if (bPlayers) Tell("cannot write " + path + " (no file can be made in its folder); a name given in this run is not kept");
        return false;
    }
    bool ok = WriteAll(hf, FigureNamesText(names));
    ok = platform::SyncFile(hf) && ok;
    _lclose(hf);
    // A new names file beside a picture file may be read by whoever may read the pictures.
    if (ok && bNew && !modeFrom.empty() && ::stat(modeFrom.c_str(), &st) == 0) ::chmod(temp.c_str(), st.st_mode & 0666);
    if (ok) ok = platform::RenameFile(temp.c_str(), target.c_str());
    if (!ok) {
        platform::RemoveFile(temp.c_str());
        if (bPlayers) Tell("cannot write " + path + " (writing failed); a name given in this run is not kept");
        return false;
    }
    TheNames().files.erase(path);
    return true;
}

}  // namespace

std::string SanitiseFigureName(const std::string& name) {
    std::string out;
    int nChars = 0;
    bool bSpace = false;
    for (size_t i = 0; i < name.size();) {
        const size_t n = Utf8Length(name, i);
        if (n == 0) {  // not UTF-8: the byte goes
            i++;
            continue;
        }
        const unsigned cp = CodePoint(name, i, n);
        // C0 and C1 controls, DEL, and the line and paragraph separators end a word.
        const bool bControl = cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0) || cp == 0x2028 || cp == 0x2029;
        if (bControl || cp == ' ') {
            bSpace = !out.empty();
            i += n;
            continue;
        }
        if (nChars + (bSpace ? 1 : 0) + 1 > kMaxFigureNameChars) break;
        if (bSpace) {
            out += ' ';
            nChars++;
            bSpace = false;
        }
        out.append(name, i, n);
        nChars++;
        i += n;
    }
    return out;
}

std::string FigureNamesPathFor(const std::string& pictureFile) {
    if (pictureFile.empty()) return {};
    const size_t slash = pictureFile.rfind('/');
    const size_t dot = pictureFile.rfind('.');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A leading dot (".hidden") is the name, not an extension.
    if (dot != std::string::npos && dot > nameStart) return pictureFile.substr(0, dot) + ".names";
    return pictureFile + ".names";
}

std::string PlayerFigureNamesPath() {
    const std::string folder = ProgressFolder();
    return folder.empty() ? std::string() : folder + "/names";
}

std::string FigureNamesText(const NameMap& names) {
    std::string text = std::string(kNamesHeader) + "\n";
    for (const auto& [key, name] : names) {
        const std::string clean = SanitiseFigureName(name);
        if (!clean.empty()) text += ProgressKeyText(key) + " " + clean + "\n";
    }
    return text;
}

bool ParseFigureNames(const std::string& text, NameMap* names, int* badLines) {
    names->clear();
    *badLines = 0;
    std::istringstream in(text);
    std::string line;
    bool bHeader = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (bHeader) {
            if (line != kNamesHeader) return false;
            bHeader = false;
            continue;
        }
        if (line.empty()) continue;
        uint64_t key = 0;
        const size_t space = line.find(' ');
        const std::string clean = space == std::string::npos ? std::string() : SanitiseFigureName(line.substr(space + 1));
        if (space == std::string::npos || !ParseKey(line.substr(0, space), &key) || clean.empty()) {
            (*badLines)++;
            continue;
        }
        (*names)[key] = clean;
    }
    return !bHeader;
}

std::string FigureNameOfKey(uint64_t key, const std::string& pictureFile) {
    std::string name;
    const std::string beside = FigureNamesPathFor(PictureFileExists(pictureFile) ? pictureFile : std::string());
    // Where the names beside the file cannot be changed (a library installed read-only), the
    // player's own names are theirs to give: they come first there.
    const bool bPlayerFirst = !beside.empty() && !BesideWritable(pictureFile);
    if (bPlayerFirst && Lookup(PlayerFigureNamesPath(), key, &name)) return name;
    if (Lookup(beside, key, &name)) return name;
    if (!bPlayerFirst && Lookup(PlayerFigureNamesPath(), key, &name)) return name;
    for (const std::string& path : BundledNamesFiles())
        if (Lookup(path, key, &name)) return name;
    return {};
}

bool SetFigureNameOfKey(uint64_t key, const std::string& name, const std::string& pictureFile) {
    const std::string clean = SanitiseFigureName(name);
    if (BesideWritable(pictureFile) &&
        WriteNameChange(FigureNamesPathFor(pictureFile), key, clean, false, pictureFile)) {
        // A name taken away is taken from the player's names too, so that it does not come
        // back from there.
        if (clean.empty()) WriteNameChange(PlayerFigureNamesPath(), key, clean, true, std::string());
        return true;
    }
    return WriteNameChange(PlayerFigureNamesPath(), key, clean, true, std::string());
}

std::string FigureName(int nPicture) {
    if (nPicture < 0 || nPicture >= nPicCnt || nPicture >= MAXPICS || szFile[0] == '\0') return {};
    return FigureNameOfKey(ProgressKey(ptPics[nPicture]), szFile);
}

bool SetFigureName(int nPicture, const std::string& name) {
    if (nPicture < 0 || nPicture >= nPicCnt || nPicture >= MAXPICS) return false;
    return SetFigureNameOfKey(ProgressKey(ptPics[nPicture]), name, szFile);
}

bool FigureKeyInPlay(uint64_t* key) {
    if (nPicOnBoard == 1 && nMakeMode == 0) {
        *key = ProgressKey(ptSelect);
        return true;
    }
    if (nMakeMode != 1) return false;
    POINT pts[7][6];
    for (int i = 0; i < 7; i++) {
        if (SHAPE[i].nShapeOnBoard != 1) return false;
        for (int k = 0; k < 6; k++) pts[i][k] = SHAPE[i].ptcurr[k];
    }
    *key = ProgressKey(pts);
    return true;
}

void FigureNamesReset() { TheNames() = NameStore{}; }
