// File access: the KERNEL file calls (_lopen, _lcreat, _lread, _lwrite, _llseek, _lclose,
// declared in platform/win31.h) over POSIX, the few extra calls a safe rewrite needs, and
// a fault hook so that a test can make any call fail or a transfer come up short.
// Only regular files are ever opened, and no open waits: a FIFO, a device or a folder is
// refused at once (LastFileError says why).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/win31.h"

namespace platform {

// The kinds of file call, counted separately.
enum class FileCall { Open, Create, Read, Write, Seek, Close, Rename, Remove, Truncate, Sync, Lock, Count_ };


// For tests of when files are touched: called at every file call, before it is made (and
// before any fault fires on it). An empty one removes it.
using FileCallObserver = std::function<void(FileCall call)>;
void SetFileCallObserver(FileCallObserver observer);

// Removes every fault that has not fired yet (and sticky ones).
void ClearFileFaults();
// How many calls of a kind were made since the start (or ResetFileCallCounts).
int FileCallCount(FileCall call);
void ResetFileCallCounts();
// How many files are open now (for leak checks).
size_t OpenFileCount();
// How many faults have fired since the start (or ResetFileCallCounts).
int FileFaultsFired();

// Why the last open, create or lock failed (None after one that worked).
enum class FileError { None, Missing, Exists, NotRegular, NoPermission, Locked, TooLarge, Other };
FileError LastFileError();

// Makes the nth call of a kind, counted from now (1 = the next one), fail. For Read and
// Write, bytes >= 0 makes that call transfer only that many bytes (a short read, a full
// disk) instead of failing outright. sticky makes every later call of that kind fail too.
// A failed open, create or lock reports `error` (a Lock fault always reports Locked).
void SetFileFault(FileCall call, int nth, int bytes = -1, bool sticky = false, FileError error = FileError::Other);
// For tests of what a killed process leaves: the nth call of a kind, counted from now, ends
// the process with SIGKILL, as kill -9 would, before it does anything; for Read and Write
// with bytes >= 0, after transferring that many bytes.
void SetFileDeath(FileCall call, int nth, int bytes = -1);

// Opens a file as _lopen does and takes an exclusive lock on it for as long as it stays
// open, waiting a few seconds at most for another program that holds one. The lock is
// taken on the file the path names once it is held (a file replaced meanwhile is opened
// anew). Fails with FileError::Locked when the other program does not let go.
HFILE OpenLocked(const char* path, int fnOpenMode);

// A lock of its own beside a file that is replaced whole (a rename over it leaves nothing
// to hold a lock on): `path` names a file made for the lock while it is held and removed
// when it is let go. TakeLock waits waitMs at most for another holder and then fails with
// FileError::Locked; any other failure (a folder where no file can be made) reports its
// own error. A file system without locks gives the lock at once.
HFILE TakeLock(const char* path, int waitMs);
void ReleaseLock(HFILE lock, const char* path);

// Reads a whole regular file of at most maxBytes into *out, without blocking on it.
FileError ReadRegularFile(const std::string& path, size_t maxBytes, std::string* out);

// The file a path names after its symbolic links are followed (the path itself when it
// cannot be resolved, e.g. when no file is there yet).
std::string ResolvedPath(const char* path);
// How many names (hard links) the open file has; 0 when unknown.
int LinkCount(HFILE hf);
// The length of an open file; -1 when unknown.
LONG FileLength(HFILE hf);

// Creates a file that must not exist yet (O_EXCL), opened for reading and writing.
HFILE CreateNewFile(const char* path);
// Creates an empty file beside `path` (same folder), under a name no file has and no
// other program uses (".NAME.quiltoras-PID-N.tmp"), with the permission bits of `path`
// when it exists and readable and writable by this user alone (0600) when it does not.
// Its name is stored in *tempPath.
HFILE CreateTempBeside(const char* path, std::string* tempPath);
// Removes the temporary files CreateTempBeside made in path's folder whose process is gone
// (or is this one: no operation of ours is under way between calls). Only regular files of
// this user under that naming go; with oldNamesOfThisFile also the names earlier versions
// gave the temporary files of `path` itself ("NAME.PID.N.tmp"), for a folder of the game's
// own where no other program makes such names. Returns how many went.
int RemoveStaleTempFiles(const char* path, bool oldNamesOfThisFile = false);

// A rewrite in place of a file with more than one name: before the file is written, its
// new contents are kept (with what it holds now) in a folder of this user's own
// ($XDG_STATE_HOME/quiltoras/rewrites, 0700), named after the file's identity (device,
// inode, birth time), so that any name of the file finds them. A copy kept there is only
// trusted when it is a regular file of this user that no one else may write, in that
// folder only this user may write.
//
// Keeps the contents; false when they cannot be kept (the file must then not be rewritten).
bool KeepRewrite(HFILE hf, const std::string& oldBytes, const std::string& newBytes);
// Removes the kept contents of the open file once its rewrite ended either way.
bool DropKeptRewrite(HFILE hf);
enum class KeptRewrite { None, Waiting, Failed };
// The finished contents a broken-off rewrite of the open file left, in *newBytes (Waiting),
// only while the file is exactly in a state that rewrite could have left it in: every byte
// still the old one or the new one. A kept copy that no longer fits (the file was changed
// since) is removed and never applied. Failed when it could not be read.
KeptRewrite FindKeptRewrite(HFILE hf, std::string* newBytes);
// The folder of kept rewrites (whether or not it exists); empty without a home.
std::string RewriteKeepFolder();

// Replaces `to` by `from` in one step (both in the same folder).
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* path);
// Cuts an open file to `length` bytes.
bool TruncateFile(HFILE hf, LONG length);
// Flushes an open file to the disk.
bool SyncFile(HFILE hf);

}  // namespace platform
