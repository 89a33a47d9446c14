/*
 * Moves picture file bytes through an already open handle, in pieces of at most 0x4000 bytes, and
 * counts a short transfer as failure. An interrupted rewrite is finished by checking the kept
 * contents' shape, writing them over the file and only then dropping them. The handle is left open
 * for the caller.
 */
#include "pictures/picture_file_io.h"

#include <cstring>

#include "pictures/picture_format.h"
#include "pictures/picture_library.h"
#include "platform/file_access.h"

namespace pictures {

bool WriteAll(HFILE hf, const char* data, size_t n) {
    while (n > 0) {
        // 40000 bytes go out as 16384, 16384 and 7232.
        UINT chunk = n > 0x4000 ? 0x4000 : (UINT)n;
        if (_lwrite(hf, data, chunk) != chunk) return false;
        data += chunk;
        n -= chunk;
    }
    return true;
}

bool SeekTo(HFILE hf, LONG offset) { return _llseek(hf, offset, 0) == offset; }

bool ReadOpenFile(HFILE hf, std::string* out) {
    LONG length = _llseek(hf, 0, 2);
    // Checked before the buffer is sized, since a failed seek gives -1.
    if (length < 0 || length > kMaxFileBytes || !SeekTo(hf, 0)) return false;
    out->assign((size_t)length, '\0');
    for (LONG done = 0; done < length;) {
        LONG chunk = length - done > 0x4000 ? 0x4000 : length - done;
        if (_lread(hf, out->data() + done, (UINT)chunk) != (UINT)chunk) return false;
        done += chunk;
    }
    return true;
}

bool WriteInPlace(HFILE hf, const std::string& bytes) {
    // Truncating after the write cuts off the old tail when the new contents are shorter.
    return SeekTo(hf, 0) && WriteAll(hf, bytes.data(), bytes.size()) &&
           platform::TruncateFile(hf, (LONG)bytes.size()) && platform::SyncFile(hf);
}

bool FinishInterruptedRewrites(HFILE hf) {
    std::string bytes;
    switch (platform::FindKeptRewrite(hf, &bytes)) {
        case platform::KeptRewrite::None: return true;
        case platform::KeptRewrite::Failed: return false;
        case platform::KeptRewrite::Waiting: break;
    }
    // Only a finished picture file is written; anything else is left alone.
    if (bytes.size() < PICFILE_HEADER_LEN || !IsPicHeader(bytes.data()) ||
        (bytes.size() - PICFILE_HEADER_LEN) % PICRECORD_LEN != 0)
        return true;
    // On failure the kept contents stay, so a later call can try again.
    if (!WriteInPlace(hf, bytes)) return false;
    platform::DropKeptRewrite(hf);  // one left behind is found finished, and goes, later
    return true;
}

}  // namespace pictures
