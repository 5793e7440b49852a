/*
 * Resolves names against the documents folder and moves whole files between disk and memory,
 * answering failure with false. Reading and writing use the path as given, so a relative name must
 * go through DocumentsPath first.
 */
#include "game/PlayerFiles.h"

#include "framework/app/VaskPlatform.h"
#include "framework/core/Win32Emulation.h"
#include "platform/AtomicFile.h"

#include <fstream>
#include <sstream>

namespace Vask
{

std::string DocumentsPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    // No slash is added, so the folder has to end with one.
    return GetDocumentsDir() + path;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file still succeeds: copying no characters sets the fail bit on text, not the bad
    // bit on in.
    if (in.bad())
        return false;
    bytes = text.str();
    return true;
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
    return false;
}

} // namespace Vask
