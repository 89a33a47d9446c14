// Feeds arbitrary bytes to LoadPics as the contents of a picture file, then rewrites the
// file without every other picture and checks that the kept ones load again.
#include <unistd.h>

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
