// What the operations on the picture file share: whole writes, seeks, reading an open
// file back, and the record bytes of the last load (a deletion removes pictures by them).
#pragma once

#include <string>

#include "pictures/picture_library.h"

namespace pictures {

// The largest picture file the library reads back whole: far beyond 50 pictures, and small
// enough to hold in memory.
constexpr LONG kMaxFileBytes = 16L * 1024 * 1024;

inline LONG RecordOffset(long n) { return PICFILE_HEADER_LEN + (LONG)PICRECORD_LEN * n; }

bool WriteAll(HFILE hf, const char* data, size_t n);
bool SeekTo(HFILE hf, LONG offset);
// Reads an open file from its start to its end; false when it cannot or is too large.
bool ReadOpenFile(HFILE hf, std::string* out);
// Makes an open file hold exactly `bytes`, flushed to the disk.
bool WriteInPlace(HFILE hf, const std::string& bytes);

// The 294 bytes of picture n as the last LoadPics read them; null when it read no such one.
const char* LoadedRecord(int n);

// Finishes a rewrite in place of the open file that a copy of the game began and could not
// end (it died, or could not put the file back), from the finished contents it kept, by
// whichever name the file is opened now. Nothing is written unless the file is still as
// that rewrite left it. Called with the file open and locked; false when a rewrite that
// waits could not be finished.
bool FinishInterruptedRewrites(HFILE hf);

}  // namespace pictures
