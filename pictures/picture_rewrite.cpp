// DeletePics: rewrites the picture file without the pictures the player marked. The file
// is read again under its lock and the marked pictures are found in it by their record
// bytes, so whatever another copy of the game appended since the load is kept. A file
// with one name is replaced by a finished new file in one rename (beside the file a
// symbolic link leads to, so the link stays a link); a file with more names (hard links)
// is rewritten in place, its new contents kept meanwhile in the player's own folder under
// the file's identity, so that the next write by any of its names finishes a rewrite that
// broke off.
#include <cstring>
#include <string>
#include <vector>

#include "pictures/picture_rewrite.h"

#include "pictures/picture_file_io.h"
#include "pictures/picture_format.h"
#include "pictures/picture_library.h"
#include "platform/file_access.h"
#include "state/game_state.h"

using pictures::RecordOffset;
using pictures::WriteAll;

namespace {

// The file's contents without the marked pictures; *missing counts marked pictures it no
// longer holds. Complete records the table never showed (beyond the 50th, or left out by a
// failed read) are kept; an incomplete rest is no picture and is dropped.
std::string WithoutMarked(const std::string& old, int count, int* missing) {
    const long records = (long)(old.size() - PICFILE_HEADER_LEN) / PICRECORD_LEN;
    auto at = [&](long j) { return old.data() + RecordOffset(j); };
    std::vector<bool> removed((size_t)records, false);
    *missing = 0;
    for (int n = 0; n < count; n++) {
        if (nDeleteFlag[n] != 1) continue;
        const char* marked = pictures::LoadedRecord(n);
        long hit = -1;
        if (marked && n < records && !removed[(size_t)n] && std::memcmp(at(n), marked, PICRECORD_LEN) == 0) {
            hit = n;  // still in its place
        } else if (marked) {
            for (long j = 0; j < records && hit < 0; j++)
                if (!removed[(size_t)j] && std::memcmp(at(j), marked, PICRECORD_LEN) == 0) hit = j;
        }
        if (hit < 0)
            (*missing)++;
        else
            removed[(size_t)hit] = true;
    }
    std::string kept(PICFILE_HEADER, PICFILE_HEADER_LEN);
    for (long j = 0; j < records; j++)
        if (!removed[(size_t)j]) kept.append(at(j), PICRECORD_LEN);
    return kept;
}

// Writes a finished new file beside `target` and renames it over it; the old file stays
// as it was on any failure.
bool ReplaceByNewFile(const std::string& target, const std::string& bytes) {
    std::string tempPath;
    HFILE hf = platform::CreateTempBeside(target.c_str(), &tempPath);
    if (hf == HFILE_ERROR) return false;
    bool ok = WriteAll(hf, bytes.data(), bytes.size()) && platform::SyncFile(hf);
    ok = (_lclose(hf) == 0) && ok;
    if (ok && platform::RenameFile(tempPath.c_str(), target.c_str())) return true;
    platform::RemoveFile(tempPath.c_str());
    return false;
}

// Rewrites the open file in place (its other names see the change). The new contents
// are first kept, finished and flushed: should the rewrite break off, the next write of
// the file finishes it from there.
int RewriteInPlace(HFILE hf, const std::string& old, const std::string& bytes) {
    if (!platform::KeepRewrite(hf, old, bytes)) return PIC_DELETE_FAILED;
    if (pictures::WriteInPlace(hf, bytes)) {
        platform::DropKeptRewrite(hf);  // one left behind is found finished, and goes, later
        return PIC_DELETE_OK;
    }
    if (pictures::WriteInPlace(hf, old)) {
        platform::DropKeptRewrite(hf);
        return PIC_DELETE_FAILED;
    }
    return PIC_DELETE_NOT_RESTORED;  // the kept copy holds every picture that stays
}

int RewriteWithoutMarked(int count) {
    // The file a symbolic link leads to is the one rewritten, and its lock the one held.
    const std::string target = platform::ResolvedPath(szFile);
    HFILE hf = platform::OpenLocked(target.c_str(), OF_READWRITE);  // a file we may not write stays
    if (hf == HFILE_ERROR)
        return platform::LastFileError() == platform::FileError::Missing ? PIC_DELETE_FILE_GONE : PIC_DELETE_FAILED;
    int result = PIC_DELETE_FAILED;
    platform::RemoveStaleTempFiles(target.c_str());
    std::string old;
    if (pictures::FinishInterruptedRewrites(hf) && pictures::ReadOpenFile(hf, &old) &&
        old.size() >= PICFILE_HEADER_LEN && IsPicHeader(old.data())) {
        int missing = 0;
        std::string bytes = WithoutMarked(old, count, &missing);
        if (platform::LinkCount(hf) > 1)
            result = RewriteInPlace(hf, old, bytes);
        else
            result = ReplaceByNewFile(target, bytes) ? PIC_DELETE_OK : PIC_DELETE_FAILED;
        if (result == PIC_DELETE_OK && missing > 0) result = PIC_DELETE_NOT_ALL_FOUND;
    }
    _lclose(hf);  // after the rename: a copy waiting for the lock then finds the new file
    return result;
}

}  // namespace

int DeletePics(void) {
    int count = nPicCnt < 0 ? 0 : nPicCnt > MAXPICS ? MAXPICS : nPicCnt;
    bool named = szFile[0] != '\0' && std::memchr(szFile, '\0', sizeof szFile) != nullptr;
    int result = named ? RewriteWithoutMarked(count) : PIC_DELETE_FAILED;
    for (int n = 0; n < MAXPICS; n++) nDeleteFlag[n] = 0;
    nPicCnt = 0;  // the next Select loads the file again
    return result;
}
