#pragma once

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "platform/AtomicFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Vask
{

// Reading and writing the player's record files (profiles, roster, statistics, high scores).

// The documents folder followed by a relative path; an absolute path is returned unchanged.
std::string DocumentsPath(const std::string& path);

// The largest player files read, each far above the largest the game writes (noted beside): a
// larger file is damaged, told by its size before it is read.
constexpr size_t kMaxRosterFileSize = 1u << 20;     // tens of bytes a player
constexpr size_t kMaxProfileFileSize = 1u << 20;    // under a kilobyte
constexpr size_t kMaxHighScoresFileSize = 4u << 20; // a few scores a level
constexpr size_t kMaxStatsFileSize = 4u << 20;      // a few counts a level and master
constexpr size_t kMaxSavedGameFileSize = 16u << 20; // under ten kilobytes
constexpr size_t kMaxNoticeFileSize = 64u << 10;    // an empty file whose presence tells

// The whole file of at most `maxSize` bytes; false when it cannot be opened or read or is larger.
bool ReadWholeFile(const std::string& path, size_t maxSize, std::string& bytes);
// The whole file of at most `maxSize` bytes, Missing only when it does not exist; a failure and a
// larger file are printed.
FileRead ReadPlayerFile(const std::string& path, size_t maxSize, std::string& bytes);

// Creates the file's folder and replaces the file with the bytes through a temporary file and a
// rename, so a failed write keeps the old file. A failure is printed and answered with false.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);

enum class RecordRead
{
    Missing,    // the file does not exist
    Unreadable, // it exists but cannot be read: it is to be kept as it is
    Done,
    Newer,   // a record of a later version, kept as it is
    Damaged, // the record is cut short, holds a bad count or an impossible version, or the file is
             // larger than any record of its kind
};

// How far above the version this build writes a record's version may be and still be taken
// for a later version's record.
constexpr int kNewerVersionMargin = 16;

// Runs read(sync) over the bytes: Done, or Damaged when the reader throws.
template <class Read> RecordRead ReadRecordBytes(const std::string& bytes, Read read)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), static_cast<unsigned long>(bytes.size()), false);
    try
    {
        read(sync);
    }
    catch (const DataReaderException&)
    {
        return RecordRead::Damaged;
    }
    return RecordRead::Done;
}

// How a file that was not read (not Done) counts as a record: one too large is damaged.
RecordRead RecordReadOf(FileRead file);

// Runs read(sync) over the bytes of the file, of at most `maxSize` bytes.
template <class Read> RecordRead ReadRecordFile(const std::string& path, size_t maxSize, Read read)
{
    std::string bytes;
    if (const FileRead file = ReadPlayerFile(path, maxSize, bytes); file != FileRead::Done)
        return RecordReadOf(file);
    return ReadRecordBytes(bytes, read);
}

// The first long of a record: its version; false when the bytes are too short.
bool ReadRecordVersion(const std::string& bytes, int& version);
// The bytes with their first long replaced by `version`.
std::string WithRecordVersion(std::string bytes, int version);

// For a record whose first field is its version (a long) and whose later versions only add
// fields at the end. A version above `current` counts as later only when it is at most
// kNewerVersionMargin above and trial(sync) reads the bytes cleanly as a record of version
// `current` (later bytes ignored); else the record is damaged. A version below `oldest`, the
// first the reader knows, was never written (a zero-filled file reads as version 0): damaged.
// A file larger than `maxSize` is damaged. read(sync) runs over every record that is not damaged.
template <class Read, class Trial>
RecordRead ReadVersionedRecordFile(const std::string& path, size_t maxSize, int oldest, int current,
                                   Read read, Trial trial)
{
    std::string bytes;
    if (const FileRead file = ReadPlayerFile(path, maxSize, bytes); file != FileRead::Done)
        return RecordReadOf(file);
    int version = 0;
    const bool later = ReadRecordVersion(bytes, version) && version > current;
    if (version < oldest ||
        (later && (version > current + kNewerVersionMargin ||
                   ReadRecordBytes(WithRecordVersion(bytes, current), trial) != RecordRead::Done)))
        return RecordRead::Damaged;
    const RecordRead result = ReadRecordBytes(bytes, read);
    return result == RecordRead::Done && later ? RecordRead::Newer : result;
}

// Problems with the player's files that the player is told about.
struct PlayerFileProblem
{
    enum Kind
    {
        DAMAGED,          // mPath was damaged and moved aside to mKeptAs (empty when it could not be)
        SAVE_FAILED,      // mPath could not be saved; the old file is whole
        UNREADABLE,       // mPath could not be read; it is kept as it is and nothing is saved over it
        SAVED_GAME,       // the saved game mPath cannot be continued; moved aside to mKeptAs
        NEWER_SAVED_GAME, // the saved game mPath is of a later version; moved aside to mKeptAs
        FOUND_PROFILE,    // the roster did not read: the profile of details file mPath is listed
                          // again under the name mKeptAs
    };
    Kind mKind;
    std::string mPath;
    std::string mKeptAs;
};

void NotePlayerFileProblem(const PlayerFileProblem& problem);
// Whether an UNREADABLE problem was noted for the path in this run: nothing is saved over it.
bool IsUnreadableFile(const std::string& path);

// For a record file read as Damaged or Unreadable: moves a damaged file aside and notes the
// problem for the player. True when the file stays where it is (unreadable, or damaged and not
// movable): nothing is to be saved over it in this run.
bool KeepAfterFailedRead(const std::string& path, RecordRead result);
// The problems noted since the last call.
std::vector<PlayerFileProblem> TakePlayerFileProblems();

// Writes the record that write(sync) produces into memory, then saves it with WriteWholeFile.
template <class Write> bool SaveRecordFile(const std::string& path, Write write)
{
    DataSync sync;
    sync.StartWriteMemory(32);
    write(sync);
    return WriteWholeFile(path, sync.GetWriter()->GetDataPtr(), sync.GetWriter()->GetDataLen());
}

} // namespace Vask
