// The picture library: the current picture file, the picture table and the operations
// that load the file, append a picture to it and rewrite it without the marked pictures.
// Every file call goes through the platform's file access, and no failure loses a picture:
// an append that fails is undone, a rewrite goes to a new file that replaces the old one
// only once it is complete.
#include <cstring>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/picture_format.h"
#include "platform/file_access.h"

char szFile[120];
POINT ptPics[MAXPICS][7][6];
int16_t nPicCnt = 0;
int16_t nSelectIndex = 0;
POINT ptSelect[7][6];
POINT ptSave[7][6];
int16_t nDeleteFlag[MAXPICS];

namespace {

// The largest old file DeletePics reads back to keep what lies beyond the 50th picture.
const LONG kMaxFileBytes = 16L * 1024 * 1024;

bool FileNamed() { return szFile[0] != '\0' && std::memchr(szFile, '\0', sizeof szFile) != nullptr; }

LONG RecordOffset(int n) { return PICFILE_HEADER_LEN + (LONG)PICRECORD_LEN * n; }

bool WriteAll(HFILE hf, const char* data, UINT n) { return n == 0 || _lwrite(hf, data, n) == n; }

bool SeekTo(HFILE hf, LONG offset) { return _llseek(hf, offset, 0) == offset; }

// Reads the whole of the current file; false when it cannot be read or is too large.
bool ReadWholeFile(std::vector<char>* out) {
    HFILE hf = _lopen(szFile, OF_READ);
    if (hf == HFILE_ERROR) return false;
    LONG length = _llseek(hf, 0, 2);
    bool ok = length >= 0 && length <= kMaxFileBytes && SeekTo(hf, 0);
    if (ok) {
        out->assign((size_t)length, '\0');
        LONG done = 0;
        while (ok && done < length) {
            LONG chunk = length - done > 0x4000 ? 0x4000 : length - done;
            ok = _lread(hf, out->data() + done, (UINT)chunk) == (UINT)chunk;
            done += chunk;
        }
    }
    _lclose(hf);
    return ok;
}

// Whether the current file may be written. The rewrite replaces the file by a new one,
// which a read-only file would not stop by itself.
bool MayWrite() {
    HFILE hf = _lopen(szFile, OF_WRITE);
    if (hf == HFILE_ERROR) return false;
    _lclose(hf);
    return true;
}

// Puts an existing file back the way it was after an append failed part way: cut at
// the new record's offset and rewrite the bytes that lay there.
void UndoAppend(HFILE hf, LONG offset, const std::vector<char>& tail, LONG oldLength) {
    if (oldLength > offset) {
        if (!platform::TruncateFile(hf, offset)) return;
        if (!SeekTo(hf, offset) || !WriteAll(hf, tail.data(), (UINT)tail.size())) return;
    }
    platform::TruncateFile(hf, oldLength);
}

}  // namespace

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
    char record[PICRECORD_LEN];
    while (count < MAXPICS && _lread(hf, record, PICRECORD_LEN) == PICRECORD_LEN) {
        DecodePicRecord(record, ptPics[count]);
        count++;
    }
    _lclose(hf);
    return count;
}

int SavePic(void) {
    if (!FileNamed()) return PIC_SAVE_NO_FILE;

    CenterPic();
    char record[PICRECORD_LEN];
    if (!EncodePicRecord(ptSave, record)) return PIC_SAVE_WRITE_FAILED;  // nothing touched

    HFILE hf = _lopen(szFile, OF_READWRITE);
    if (hf == HFILE_ERROR) {
        // Only where no file exists: an existing one that cannot be opened is left alone.
        hf = platform::CreateNewFile(szFile);
        if (hf == HFILE_ERROR) return PIC_SAVE_NO_FILE;
        nPicCnt = 0;
        bool ok = WriteAll(hf, PICFILE_HEADER, PICFILE_HEADER_LEN) && WriteAll(hf, record, PICRECORD_LEN) &&
                  platform::SyncFile(hf);
        _lclose(hf);
        if (!ok) {
            platform::RemoveFile(szFile);  // there was no file before
            return PIC_SAVE_WRITE_FAILED;
        }
        nPicCnt++;
        return PIC_SAVE_OK;
    }
    _lclose(hf);

    nPicCnt = (int16_t)LoadPics();
    if (nPicCnt == PIC_LOAD_NOT_PICTURE_FILE) return PIC_SAVE_NOT_PICTURE_FILE;
    if (nPicCnt == PIC_LOAD_CANNOT_OPEN) return PIC_SAVE_NO_FILE;
    if (nPicCnt == PIC_LOAD_EMPTY) nPicCnt = 0;  // an empty file gets the header first

    hf = _lopen(szFile, OF_READWRITE);  // never truncates
    if (hf == HFILE_ERROR) return PIC_SAVE_NO_FILE;
    if (nPicCnt >= MAXPICS) {
        _lclose(hf);
        return PIC_SAVE_FULL;
    }

    // The new record goes right behind the last complete one, over any incomplete rest.
    LONG offset = RecordOffset(nPicCnt);
    LONG oldLength = _llseek(hf, 0, 2);
    if (oldLength < 0 || oldLength < (nPicCnt > 0 ? offset : 0) || oldLength - offset >= PICRECORD_LEN) {
        // A complete record lies where the new one would go (the file changed since it
        // was read, or a read failed part way): writing there would destroy it.
        _lclose(hf);
        return PIC_SAVE_WRITE_FAILED;
    }
    std::vector<char> tail;
    if (oldLength > offset) {
        tail.resize((size_t)(oldLength - offset));
        if (!SeekTo(hf, offset) || _lread(hf, tail.data(), (UINT)tail.size()) != tail.size()) {
            _lclose(hf);
            return PIC_SAVE_WRITE_FAILED;
        }
    }

    bool ok = true;
    if (nPicCnt == 0) ok = SeekTo(hf, 0) && WriteAll(hf, PICFILE_HEADER, PICFILE_HEADER_LEN);
    ok = ok && SeekTo(hf, offset) && WriteAll(hf, record, PICRECORD_LEN) && platform::SyncFile(hf);
    if (!ok) {
        UndoAppend(hf, offset, tail, oldLength);
        _lclose(hf);
        return PIC_SAVE_WRITE_FAILED;
    }
    _lclose(hf);
    nPicCnt++;
    return PIC_SAVE_OK;
}

int DeletePics(void) {
    int result = PIC_DELETE_FAILED;
    int count = nPicCnt < 0 ? 0 : nPicCnt > MAXPICS ? MAXPICS : nPicCnt;

    std::vector<char> old;
    if (FileNamed() && ReadWholeFile(&old) && old.size() >= PICFILE_HEADER_LEN && IsPicHeader(old.data()) &&
        MayWrite()) {
        std::string tempPath;
        HFILE hf = platform::CreateTempBeside(szFile, &tempPath);
        if (hf != HFILE_ERROR) {
            bool ok = WriteAll(hf, PICFILE_HEADER, PICFILE_HEADER_LEN);
            for (int n = 0; ok && n < count; n++) {
                if (nDeleteFlag[n] == 1) continue;
                char record[PICRECORD_LEN];
                if (!EncodePicRecord(ptPics[n], record)) {
                    // A damaged picture whose points have no 7-character text: keep the
                    // bytes it was read from.
                    LONG at = RecordOffset(n);
                    if ((LONG)old.size() < at + PICRECORD_LEN) {
                        ok = false;
                        break;
                    }
                    std::memcpy(record, old.data() + at, PICRECORD_LEN);
                }
                ok = WriteAll(hf, record, PICRECORD_LEN);
            }
            // Complete records the table does not hold (those beyond the 50th, or ones a
            // failed read left out) are never shown, but they are the player's: keep them
            // behind the kept pictures. An incomplete rest is no picture and is dropped.
            LONG oldRecords = ((LONG)old.size() - PICFILE_HEADER_LEN) / PICRECORD_LEN;
            for (LONG n = count; ok && n < oldRecords; n++)
                ok = WriteAll(hf, old.data() + RecordOffset((int)n), PICRECORD_LEN);
            ok = ok && platform::SyncFile(hf);
            ok = (_lclose(hf) == 0) && ok;
            if (ok && platform::RenameFile(tempPath.c_str(), szFile))
                result = PIC_DELETE_OK;
            else
                platform::RemoveFile(tempPath.c_str());
        }
    }

    for (int n = 0; n < MAXPICS; n++) nDeleteFlag[n] = 0;
    nPicCnt = 0;  // the next Select loads the file again
    return result;
}
