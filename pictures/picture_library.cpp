// The picture library: the current picture file, the picture table, and the operations
// that load the file and append a picture to it (the rewrite without the marked pictures
// is in picture_rewrite.cpp). Every file call goes through the platform's file access,
// and no failure loses a picture: an append that fails is undone, or reported as not
// undone. Every write holds the file's lock from its first read to its last write, so two
// copies of the game on one file never write over each other.
#include <cstring>
#include <string>

#include "pictures/picture_library.h"

#include "pictures/center_pic.h"
#include "pictures/picture_file_io.h"
#include "pictures/picture_format.h"
#include "platform/file_access.h"
#include "state/game_state.h"

using pictures::RecordOffset;
using pictures::SeekTo;
using pictures::WriteAll;

namespace {

// The record bytes of the pictures the last load read.
char szLoadedRecords[MAXPICS][PICRECORD_LEN];
int nLoadedRecords = 0;

bool FileNamed() { return szFile[0] != '\0' && std::memchr(szFile, '\0', sizeof szFile) != nullptr; }

// Puts an existing file back the way it was after an append failed part way: cut at
// the new record's offset and rewrite the bytes that lay there. False when it could not.
bool UndoAppend(HFILE hf, LONG offset, const std::string& tail, LONG oldLength) {
    if (oldLength > offset) {
        if (!platform::TruncateFile(hf, offset)) return false;
        if (!SeekTo(hf, offset) || !WriteAll(hf, tail.data(), tail.size())) return false;
    }
    return platform::TruncateFile(hf, oldLength);
}

// Why a picture file could not be opened for an append, as SavePic reports it.
int SaveResultFor(platform::FileError e) {
    switch (e) {
        case platform::FileError::NotRegular: return PIC_SAVE_NOT_REGULAR_FILE;
        case platform::FileError::NoPermission: return PIC_SAVE_READ_ONLY;
        case platform::FileError::Locked: return PIC_SAVE_LOCKED;
        default: return PIC_SAVE_NO_FILE;
    }
}

// Opens the picture file for an append, locked; creates it where there is none. *created
// tells that this call made the file.
HFILE OpenForAppend(bool* created, int* failure) {
    *created = false;
    HFILE hf = platform::OpenLocked(szFile, OF_READWRITE);
    if (hf != HFILE_ERROR || platform::LastFileError() != platform::FileError::Missing) {
        *failure = SaveResultFor(platform::LastFileError());
        return hf;
    }
    // Only where no file exists: an existing one that cannot be opened is left alone.
    HFILE made = platform::CreateNewFile(szFile);
    if (made != HFILE_ERROR) {
        *created = true;
        _lclose(made);
    } else if (platform::LastFileError() != platform::FileError::Exists) {
        *failure = SaveResultFor(platform::LastFileError());
        return HFILE_ERROR;
    }
    // Made by us or just now by another copy of the game: either way it is read under
    // the lock before anything is written, like any existing file.
    hf = platform::OpenLocked(szFile, OF_READWRITE);
    if (hf == HFILE_ERROR) {
        *failure = SaveResultFor(platform::LastFileError());
        if (*created) platform::RemoveFile(szFile);
        *created = false;
    }
    return hf;
}

// Appends the record to the open, locked file. A file this save made and found empty
// under the lock is left to the caller to remove on failure (*ours).
int AppendRecord(HFILE hf, const char* record, bool created, bool* ours) {
    *ours = created && platform::FileLength(hf) == 0;
    const std::string target = platform::ResolvedPath(szFile);
    platform::RemoveStaleTempFiles(target.c_str());
    if (!pictures::FinishInterruptedRewrites(hf)) return PIC_SAVE_WRITE_FAILED;

    nPicCnt = (int16_t)LoadPics();
    if (nPicCnt == PIC_LOAD_NOT_PICTURE_FILE) return PIC_SAVE_NOT_PICTURE_FILE;
    if (nPicCnt == PIC_LOAD_CANNOT_OPEN) return PIC_SAVE_NO_FILE;
    if (nPicCnt == PIC_LOAD_EMPTY) nPicCnt = 0;  // an empty file gets the header first
    if (nPicCnt >= MAXPICS) return PIC_SAVE_FULL;

    // The new record goes right behind the last complete one, over any incomplete rest.
    LONG offset = RecordOffset(nPicCnt);
    LONG oldLength = _llseek(hf, 0, 2);
    if (oldLength < 0 || oldLength < (nPicCnt > 0 ? offset : 0) || oldLength - offset >= PICRECORD_LEN) {
        // A complete record lies where the new one would go (a read failed part way):
        // writing there would destroy it.
        return PIC_SAVE_WRITE_FAILED;
    }
    std::string tail;
    if (oldLength > offset) {
        tail.resize((size_t)(oldLength - offset));
        if (!SeekTo(hf, offset) || _lread(hf, tail.data(), (UINT)tail.size()) != tail.size())
            return PIC_SAVE_WRITE_FAILED;
    }

    bool ok = true;
    if (nPicCnt == 0) ok = SeekTo(hf, 0) && WriteAll(hf, PICFILE_HEADER, PICFILE_HEADER_LEN);
    ok = ok && SeekTo(hf, offset) && WriteAll(hf, record, PICRECORD_LEN) && platform::SyncFile(hf);
    if (ok) {
        nPicCnt++;
        return PIC_SAVE_OK;
    }
    if (*ours) return PIC_SAVE_WRITE_FAILED;
    return UndoAppend(hf, offset, tail, oldLength) ? PIC_SAVE_WRITE_FAILED : PIC_SAVE_NOT_RESTORED;
}

}  // namespace

namespace pictures {

const char* LoadedRecord(int n) { return n >= 0 && n < nLoadedRecords ? szLoadedRecords[n] : nullptr; }

}  // namespace pictures

char* lClearString(char* str) {
    for (char* p = str; *p != '\0'; p++) *p = '\0';
    return nullptr;
}

int SetPictureFileName(const char* path) {
    if (path == nullptr) return 0;
    size_t len = std::strlen(path);
    if (len >= sizeof szFile) return 0;  // never cut a path short
    std::memcpy(szFile, path, len + 1);
    return 1;
}

int LoadPics(void) {
    nSelectIndex = 0;
    nLoadedRecords = 0;
    if (!FileNamed()) return PIC_LOAD_CANNOT_OPEN;
    HFILE hf = _lopen(szFile, OF_READ);
    if (hf == HFILE_ERROR) return PIC_LOAD_CANNOT_OPEN;

    char header[PICFILE_HEADER_LEN];
    UINT n = _lread(hf, header, PICFILE_HEADER_LEN);
    if (n == 0) {
        _lclose(hf);
        return PIC_LOAD_EMPTY;
    }
    if (n != PICFILE_HEADER_LEN || !IsPicHeader(header)) {
        _lclose(hf);
        return PIC_LOAD_NOT_PICTURE_FILE;
    }

    // Complete records only; an incomplete last one is not a picture.
    int count = 0;
    while (count < MAXPICS && _lread(hf, szLoadedRecords[count], PICRECORD_LEN) == PICRECORD_LEN) {
        DecodePicRecord(szLoadedRecords[count], ptPics[count]);
        count++;
    }
    nLoadedRecords = count;
    _lclose(hf);
    return count;
}

int SavePic(void) {
    if (!FileNamed()) return PIC_SAVE_NO_FILE;

    CenterPic();
    char record[PICRECORD_LEN];
    if (!EncodePicRecord(ptSave, record)) return PIC_SAVE_WRITE_FAILED;  // nothing touched

    bool created = false;
    int failure = PIC_SAVE_NO_FILE;
    HFILE hf = OpenForAppend(&created, &failure);
    if (hf == HFILE_ERROR) return failure;
    bool ours = false;
    int result = AppendRecord(hf, record, created, &ours);
    // A file made for this save goes again when the save failed: there was none before.
    if (result != PIC_SAVE_OK && ours && !platform::RemoveFile(szFile)) result = PIC_SAVE_NOT_RESTORED;
    _lclose(hf);  // lets go of the lock
    return result;
}
