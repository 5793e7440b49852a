#include "content/FileHash.h"

#include "content/FaultInjection.h"
#include "framework/core/VaskCommon.h"
#include "platform/Sha256.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        return false;
    }
    Sha256 hash;
    unsigned char piece[2048];
    for (;;)
    {
        ssize_t got = read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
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
