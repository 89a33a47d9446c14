// What the operations on the picture file share: whole writes, seeks, reading an open
// file back, and the record bytes of the last load (a deletion removes pictures by them).
#pragma once

#include <string>

#include "QUILTORA.h"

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

// Finishes rewrites of `path` that a copy of the game began and could not end (it died,
// or could not put the file back): their finished contents wait beside it as NAME.*.keep.
// Called with the file open and locked; false when one could not be finished.
bool FinishInterruptedRewrites(HFILE hf, const std::string& path);

}  // namespace pictures
