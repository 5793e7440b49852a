#include "game/records/PlayerFiles.h"

#include "framework/app/VaskPlatform.h"
#include "framework/core/Win32Emulation.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"

#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>

namespace Vask
{

std::string DocumentsPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return GetDocumentsDir() + path;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    bytes = text.str();
    return true;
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
    bytes.replace(0, 4, static_cast<const char*>(stamp.GetWriter()->GetDataPtr()), 4);
    return bytes;
}

std::string MoveDamagedFileAside(const std::string& path)
{
    const std::tm local = PlatformEnvironment::LocalTime();
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    const std::string base = path + ".damaged-" + date;
    for (int n = 1; n < 1000; ++n)
    {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameWithoutReplacing(path, target))
            return target;
        if (errno != EEXIST)
            break;
    }
    OutputDebugStringA(("Cannot move a damaged file aside: " + path).c_str());
    return std::string();
}

namespace
{

std::vector<PlayerFileProblem>& Problems()
{
    static std::vector<PlayerFileProblem> problems;
    return problems;
}

} // namespace

void NotePlayerFileProblem(const PlayerFileProblem& problem)
{
    Problems().push_back(problem);
}

std::vector<PlayerFileProblem> TakePlayerFileProblems()
{
    std::vector<PlayerFileProblem> taken;
    taken.swap(Problems());
    return taken;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size)
{
    const size_t slash = path.rfind('/');
    std::string error;
    if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash)))
        error = "cannot create its folder";
    else if (WriteFileAtomically(path, data, size, &error))
        return true;
    OutputDebugStringA(("Cannot save " + path + ": " + error).c_str());
    NotePlayerFileProblem({PlayerFileProblem::SAVE_FAILED, path, std::string()});
    return false;
}

} // namespace Vask
