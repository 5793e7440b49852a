#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

// Replaces `path` with `size` bytes so that a crash or a failed write never leaves a partial
// file: the bytes go to a temporary file in the same folder, which is flushed to disk (fsync)
// and renamed over the target; the folder is synced afterwards. The folder must exist. On
// failure the old file is untouched, the temporary file is removed and `error` (when given)
// says why. The file gets the permission bits `mode`.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* error = nullptr,
                         unsigned mode = 0644);

// Whether a file name is one of WriteFileAtomically's temporaries: "<name>.saving-XXXXXX", the
// name not empty and the six characters letters and digits.
bool IsAtomicTemporaryName(const std::string& fileName);

// The mkstemp pattern of a temporary file beside `path` whose name IsAtomicTemporaryName knows:
// "<path>.saving-XXXXXX". Writers that rename a finished temporary into place name it so, and a
// killed run's leftover is swept with the rest.
std::string TemporaryPatternBeside(const std::string& path);

// Removes the regular files of the folder (not of folders below) whose names are
// WriteFileAtomically's temporaries, left behind by a run that was killed while writing;
// answers how many were removed. Only for folders no other process writes to.
int RemoveStaleTemporaries(const std::string& dir);

// Renames `from` to `to` unless `to` exists; an existing `to` is never replaced. False with
// errno set when the rename fails (EEXIST when `to` exists).
bool RenameWithoutReplacing(const std::string& from, const std::string& to);

// Moves a damaged file aside to "<path>.damaged-YYYY-MM-DD" (the platform's local date), or with
// "-2", "-3"... after it when that name is taken; an existing file is never replaced. The new
// path, or empty when the file could not be moved (it is then left where it is).
std::string MoveDamagedFileAside(const std::string& path);

// The largest file of the documents, settings and cache folders that any reader takes: far above
// anything the game, the updater (its downloads end at 32 MiB) or the services SDK writes there.
// Each reader may take less.
constexpr size_t kMaxPlayerFolderFileSize = 64u << 20;

enum class FileRead
{
    Done,
    Missing,  // the file does not exist
    Failed,   // it exists but cannot be read: not a regular file, no permission, a read error
    TooLarge, // a regular file larger than the reader takes: none of it was read
};

// The whole content of the regular file at `path`, of at most `maxSize` bytes, opened through
// OpenRegularFileForReading. Only a file that does not exist (nor can, a folder on its way being a
// file) is Missing; a larger file is TooLarge, told by its size before anything is read (or when it
// grows past the bound while read); every other failure is Failed. `error` (when given) says why
// when it is Failed or TooLarge.
FileRead ReadExistingFile(const std::string& path, size_t maxSize, std::string& bytes,
                          std::string* error = nullptr);

// Creates the folder and every missing folder above it with the permission bits `mode`; true
// when the folder exists afterwards.
bool MakeDirectories(const std::string& dir, unsigned mode = 0755);

// The one way every reader of the documents, settings and cache folders opens a file: the regular
// file at `path` for reading (O_CLOEXEC), of at most `maxSize` bytes by its size when opened. Never
// waits: a pipe, a device or a folder in its place is refused at once (EINVAL, EISDIR), a larger
// file too (EFBIG), and with `followLinks` false a link (ELOOP). The descriptor, or -1 with errno
// set. The reader still stops at `maxSize` bytes: the file may grow while it is read.
int OpenRegularFileForReading(const std::string& path, size_t maxSize = kMaxPlayerFolderFileSize,
                              bool followLinks = true);
// Opens the regular file at `path` for writing: `flags` (O_WRONLY with O_CREAT, O_TRUNC, O_APPEND
// as wanted) get O_NOFOLLOW and O_CLOEXEC, and a file it creates the permission bits `mode`.
// Never waits: a pipe in its place is refused at once. The descriptor, or -1 with errno set when
// the file cannot be opened or is not a regular file.
int OpenRegularFileForWriting(const std::string& path, int flags, unsigned mode);

// Writes all `size` bytes to the descriptor, retrying short and interrupted writes; false on
// an error (errno says which).
bool WriteAllBytes(int fd, const void* data, size_t size);

// The whole content of a regular file of at most `maxSize` bytes, opened through
// OpenRegularFileForReading; none when it is missing, not a regular file, larger, or cannot be
// read. With `followLinks` false a link is never opened.
std::optional<std::vector<uint8_t>> ReadRegularFile(const std::string& path, size_t maxSize,
                                                    bool followLinks = true);

} // namespace Vask
