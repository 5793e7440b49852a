#pragma once

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"

#include <string>

namespace Vask
{

// Reading and writing the player's record files (profiles, roster, statistics, high scores).

// The documents folder followed by a relative path; an absolute path is returned unchanged.
std::string DocumentsPath(const std::string& path);

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Creates the file's folder and replaces the file with the bytes through a temporary file and a
// rename, so a failed write keeps the old file. A failure is printed and answered with false.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);

enum class RecordRead
{
    Missing, // the file cannot be read
    Done,
    Damaged, // the record is cut short or holds a bad count
};

// Runs read(sync) over the file's bytes.
template <class Read> RecordRead ReadRecordFile(const std::string& path, Read read)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return RecordRead::Missing;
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

// Writes the record that write(sync) produces into memory, then saves it with WriteWholeFile.
template <class Write> bool SaveRecordFile(const std::string& path, Write write)
{
    DataSync sync;
    sync.StartWriteMemory(32);
    write(sync);
    return WriteWholeFile(path, sync.GetWriter()->GetDataPtr(), sync.GetWriter()->GetDataLen());
}

} // namespace Vask
