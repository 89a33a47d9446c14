// Feeds arbitrary bytes to LoadPics as the contents of a picture file; centres one of the
// pictures it read (or the standard set) and appends it with SavePic, checking the frame
// and that the file is either that record longer or byte for byte as it was; then
// rewrites the file without every other picture and checks that the kept ones load again.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QUILTORA.h"
#include "pictures/picture_format.h"

namespace {

std::string g_dir, g_path;

void RemoveFuzzFile() {
    ::unlink(g_path.c_str());
    ::rmdir(g_dir.c_str());
}

// One file for the whole run, in memory-backed storage when there is some (the rewrite
// flushes every file to the disk).
std::string FuzzFile() {
    if (g_path.empty()) {
        char shm[] = "/dev/shm/quiltora_fuzz_XXXXXX";
        char tmp[] = "/tmp/quiltora_fuzz_XXXXXX";
        const char* dir = ::mkdtemp(shm);
        if (!dir) dir = ::mkdtemp(tmp);
        if (!dir) std::abort();
        g_dir = dir;
        g_path = g_dir + "/fuzz.qui";
        std::atexit(RemoveFuzzFile);
    }
    return g_path;
}

std::string ReadFile(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// CenterPic's frame: the box of points 0 to 3 starts at (314 + (310 - w) / 2,
// 102 + (323 - h) / 2) in 16-bit arithmetic, and every point moves by the same offset.
void CheckCentred() {
    int16_t xmin = SHAPE[0].ptcurr[0].x, xmax = xmin, ymin = SHAPE[0].ptcurr[0].y, ymax = ymin;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            xmin = std::min(xmin, SHAPE[i].ptcurr[k].x), xmax = std::max(xmax, SHAPE[i].ptcurr[k].x);
            ymin = std::min(ymin, SHAPE[i].ptcurr[k].y), ymax = std::max(ymax, SHAPE[i].ptcurr[k].y);
        }
    const int16_t w = int16_t(xmax - xmin), h = int16_t(ymax - ymin);
    const int16_t dx = int16_t(int16_t(314 + int16_t((310 - w) / 2)) - xmin);
    const int16_t dy = int16_t(int16_t(102 + int16_t((323 - h) / 2)) - ymin);
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++)
            if (ptSave[i][k].x != int16_t(SHAPE[i].ptcurr[k].x + dx) ||
                ptSave[i][k].y != int16_t(SHAPE[i].ptcurr[k].y + dy))
                __builtin_trap();
}

// Appends a figure to the fuzzed file. The figure is picture `pick` of the table when the
// file has pictures, else the standard set moved by the first bytes.
void SaveIntoTheFile(const std::string& path, const uint8_t* data, size_t size, int count) {
    DefineTangShapes();
    if (count > 0) {
        const int pick = size > 0 ? data[0] % count : 0;
        for (int i = 0; i < 7; i++)
            for (int k = 0; k < 6; k++) SHAPE[i].ptcurr[k] = ptPics[pick][i][k];
    } else {
        for (int i = 0; i < 7; i++) OffsetShapePoints(i, size > 1 ? data[1] : 0, size > 2 ? data[2] : 0);
    }
    CenterPic();
    CheckCentred();
    char record[PICRECORD_LEN];
    const bool encodes = EncodePicRecord(ptSave, record);
    const std::string before(reinterpret_cast<const char*>(data), size);

    const int result = SavePic();
    const std::string after = ReadFile(path);
    switch (result) {
        case PIC_SAVE_OK: {
            if (!encodes || count == PIC_LOAD_NOT_PICTURE_FILE || count >= MAXPICS) __builtin_trap();
            // Behind the last complete record (over any incomplete rest), the header first
            // into an empty file.
            std::string want = count > 0 ? before.substr(0, PICFILE_HEADER_LEN + size_t(count) * PICRECORD_LEN)
                                         : std::string(PICFILE_HEADER, PICFILE_HEADER_LEN);
            want.append(record, PICRECORD_LEN);
            if (after != want) __builtin_trap();
            if (nPicCnt != (count > 0 ? count : 0) + 1) __builtin_trap();
            break;
        }
        case PIC_SAVE_WRITE_FAILED:
            if (encodes) __builtin_trap();  // no call fails here: only an unwritable point
            [[fallthrough]];
        case PIC_SAVE_NOT_PICTURE_FILE:
        case PIC_SAVE_FULL:
            if (after != before) __builtin_trap();
            if (result == PIC_SAVE_NOT_PICTURE_FILE && count != PIC_LOAD_NOT_PICTURE_FILE) __builtin_trap();
            if (result == PIC_SAVE_FULL && count != MAXPICS) __builtin_trap();
            break;
        default:
            __builtin_trap();
    }
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzFile();
    WriteFile(path, data, size);
    if (!SetPictureFileName(path.c_str())) std::abort();

    int count = LoadPics();
    if (count < PIC_LOAD_CANNOT_OPEN || count > MAXPICS) __builtin_trap();
    if (count == PIC_LOAD_CANNOT_OPEN) __builtin_trap();  // the file is there
    // Every field on its own, as the reader sees it.
    for (size_t at = 0; at + PICFIELD_LEN <= size && at < 4 * 1024; at += PICFIELD_LEN) {
        POINT pt = {0, 0};
        if (DecodePointField(reinterpret_cast<const char*>(data) + at, &pt) > 2) __builtin_trap();
    }

    SaveIntoTheFile(path, data, size, count);
    count = LoadPics();
    if (count <= 0) return 0;

    nPicCnt = (int16_t)count;
    int kept = 0;
    for (int n = 0; n < MAXPICS; n++) nDeleteFlag[n] = 0;
    for (int n = 0; n < count; n++) {
        nDeleteFlag[n] = (int16_t)(n % 2);
        if (nDeleteFlag[n] != 1) kept++;
    }
    if (DeletePics() != PIC_DELETE_OK) __builtin_trap();
    int again = LoadPics();
    // Fewer than 50 pictures means the file held no more complete records than that.
    if (count < MAXPICS && again != kept) __builtin_trap();
    if (count == MAXPICS && again < kept) __builtin_trap();
    return 0;
}
