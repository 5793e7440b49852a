/*
 * Reads and writes the player's files and remembers what went wrong with them. Problems gather in
 * a list that TakePlayerFileProblems() hands over and empties, while the paths of unreadable files
 * stay in a set for the whole run. After a failed read, KeepAfterFailedRead() tells the caller
 * whether the path must be left alone, and IsUnreadableFile() answers the same for unreadable
 * files later on.
 */
#include "game/records/PlayerFiles.h"

#include "framework/app/VaskPlatform.h"
#include "framework/core/Win32Emulation.h"
#include "platform/AtomicFile.h"

#include <set>

namespace Vask
{

std::string DocumentsPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return GetDocumentsDir() + path;
}

bool ReadWholeFile(const std::string& path, size_t maxSize, std::string& bytes)
{
    return ReadPlayerFile(path, maxSize, bytes) == FileRead::Done;
}

FileRead ReadPlayerFile(const std::string& path, size_t maxSize, std::string& bytes)
{
    std::string error;
    const FileRead read = ReadExistingFile(path, maxSize, bytes, &error);
    if (read == FileRead::Failed || read == FileRead::TooLarge)
        OutputDebugStringA(error.c_str());
    return read;
}

// Not for Done, which would come out as Unreadable.
RecordRead RecordReadOf(FileRead file)
{
    if (file == FileRead::Missing)
        return RecordRead::Missing;
    return file == FileRead::TooLarge ? RecordRead::Damaged : RecordRead::Unreadable;
}

bool ReadRecordVersion(const std::string& bytes, int& version)
{
    if (bytes.size() < 4)
        return false;
    DataSync sync;
    sync.StartReadMemory(bytes.data(), 4, false);
    sync.SyncLong(version);
    return true;
}

std::string WithRecordVersion(std::string bytes, int version)
{
    DataSync stamp;
    stamp.StartWriteMemory(4);
    stamp.SyncLong(version);
    // ReadVersionedRecordFile() gets here only after a version was read, so four bytes are there
    // to replace and the length stays the same.
    bytes.replace(0, 4, static_cast<const char*>(stamp.GetWriter()->GetDataPtr()), 4);
    return bytes;
}

namespace
{

std::vector<PlayerFileProblem>& Problems()
{
    static std::vector<PlayerFileProblem> problems;
    return problems;
}

std::set<std::string>& UnreadableFiles()
{
    static std::set<std::string> files;
    return files;
}

} // namespace

void NotePlayerFileProblem(const PlayerFileProblem& problem)
{
    // A file that cannot be read is met again at every load: the player hears of it once a run.
    if (problem.mKind == PlayerFileProblem::UNREADABLE && !UnreadableFiles().insert(problem.mPath).second)
        return;
    Problems().push_back(problem);
}

bool IsUnreadableFile(const std::string& path)
{
    return UnreadableFiles().count(path) != 0;
}

bool KeepAfterFailedRead(const std::string& path, RecordRead result)
{
    if (result == RecordRead::Unreadable)
    {
        NotePlayerFileProblem({PlayerFileProblem::UNREADABLE, path, std::string()});
        return true;
    }
    const std::string keptAs = MoveDamagedFileAside(path);
    if (keptAs.empty())
        OutputDebugStringA(("Cannot move a damaged file aside: " + path).c_str());
    NotePlayerFileProblem({PlayerFileProblem::DAMAGED, path, keptAs});
    // An empty name means the move failed and the damaged file is still at its path.
    return keptAs.empty();
}

std::vector<PlayerFileProblem> TakePlayerFileProblems()
{
    std::vector<PlayerFileProblem> taken;
    // The swap leaves the shared list empty, so a noted problem is handed over once.
    taken.swap(Problems());
    return taken;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size)
{
    const size_t slash = path.rfind('/');
    std::string error;
    // A path without a slash needs no folder. If the folder cannot be made, no write is tried, and
    // both failures end in the same report below.
    if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash)))
        error = "cannot create its folder";
    else if (WriteFileAtomically(path, data, size, &error))
        return true;
    OutputDebugStringA(("Cannot save " + path + ": " + error).c_str());
    NotePlayerFileProblem({PlayerFileProblem::SAVE_FAILED, path, std::string()});
    return false;
}

} // namespace Vask
