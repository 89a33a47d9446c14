// File access: the KERNEL file calls (_lopen, _lcreat, _lread, _lwrite, _llseek, _lclose,
// declared in platform/win31.h) over POSIX, the few extra calls a safe rewrite needs, and
// a fault hook so that a test can make any call fail or a transfer come up short.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win31.h"

namespace platform {

// The kinds of file call, counted separately.
enum class FileCall { Open, Create, Read, Write, Seek, Close, Rename, Remove, Truncate, Sync, Count_ };

// Makes the nth call of a kind, counted from now (1 = the next one), fail. For Read and
// Write, bytes >= 0 makes that call transfer only that many bytes (a short read, a full
// disk) instead of failing outright. sticky makes every later call of that kind fail too.
void SetFileFault(FileCall call, int nth, int bytes = -1, bool sticky = false);
// Removes every fault that has not fired yet (and sticky ones).
void ClearFileFaults();
// How many calls of a kind were made since the start (or ResetFileCallCounts).
int FileCallCount(FileCall call);
void ResetFileCallCounts();
// How many files are open now (for leak checks).
size_t OpenFileCount();
// How many faults have fired since the start (or ResetFileCallCounts).
int FileFaultsFired();

// Creates a file that must not exist yet (O_EXCL), opened for reading and writing.
HFILE CreateNewFile(const char* path);
// Creates an empty file beside `path` (same folder), under a name no file has, with the
// permission bits of `path` when it exists. Its name is stored in *tempPath.
HFILE CreateTempBeside(const char* path, std::string* tempPath);
// Replaces `to` by `from` in one step (both in the same folder).
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* path);
// Cuts an open file to `length` bytes.
bool TruncateFile(HFILE hf, LONG length);
// Flushes an open file to the disk.
bool SyncFile(HFILE hf);

}  // namespace platform
