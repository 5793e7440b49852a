/*
 * Finds an entry's file on disk and checks its content against the entry's SHA-256. The file is
 * hashed piece by piece, so memory use doesn't grow with its size.
 */
#include "content/FileHash.h"

#include "content/FaultInjection.h"
#include "framework/core/VaskCommon.h"
#include "platform/AtomicFile.h"
#include "platform/Sha256.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Vask::DiffArchive
{

std::string EntryPath(const std::wstring& folder, const CabinetEntry* entry)
{
    return VaskCommon::WStringToUTF8String(VaskCommon::GetPathFrom(entry->GetName(), folder));
}

bool FileMatchesEntry(const std::string& path, const CabinetEntry* entry)
{
    if (!entry)
        return false;
    // A regular file within the bound, never a link, opened without waiting for a pipe.
    int fd = OpenRegularFileForReading(path, kMaxPlayerFolderFileSize, false);
    if (fd < 0)
        return false;
    Sha256 hash;
    unsigned char piece[2048];
    for (;;)
    {
        ssize_t got = read(fd, piece, sizeof piece);
        // A signal may interrupt the read before any byte arrives; that is no error, so the read
        // is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // A file that can't be read to its end counts as not matching, never as a partial
            // match.
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        hash.Update(piece, size_t(got));
    }
    close(fd);
    Sha256::Digest digest = hash.Finish();
    return std::memcmp(digest.data(), entry->FileHash(), CabinetEntry::kHashSize) == 0;
}

} // namespace Vask::DiffArchive
