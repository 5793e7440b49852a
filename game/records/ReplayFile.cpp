/*
 * Reads a replay's board snapshots and words the reason why a replay file did not load.
 */
#include "game/records/ReplayFile.h"

#include "TarnLib/DataReader.h"
#include "TarnLib/DataSync.h"
#include "platform/AtomicFile.h"

#include <filesystem>

namespace Vask::ReplayFile
{

bool ReadSnapshots(DataSync& sync, unsigned long count, std::vector<std::vector<uint8_t>>* snapshots)
{
    DataReader& reader = *sync.GetReader();
    for (unsigned long i = 0; i < count; ++i)
    {
        unsigned long length = 0;
        sync.SyncLong(length);
        // Checked before allocating, so a damaged length cannot ask for a huge vector; with 80
        // bits left, 10 passes and 11 fails.
        if (length > reader.GetBitsLeft() / 8)
            return false;
        std::vector<uint8_t> snapshot(length);
        sync.SyncBytes(snapshot.data(), length);
        snapshots->push_back(std::move(snapshot));
    }
    return true;
}

std::wstring LoadProblem(const std::string& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and gets a
    // problem text.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return std::wstring();
    return ReadRegularFile(path, kMaxSize) ? kDamagedText : kUnreadableText;
}

} // namespace Vask::ReplayFile
