/*
 * Names the output folders of each resolution and puts finished files in place.
 * WriteFileAtomically creates the folders, fills a temporary file beside the target and passes it
 * to RenameOver. A failed write therefore leaves any earlier file under the final name untouched.
 */
#include "tools/mkbundle/FileUtil.h"

#include "tools/mkbundle/BundleModel.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Vask::Bundle
{

const std::vector<Resolution>& Resolutions()
{
    // The last two rows share scale 2, so a 16-pixel base picture is 32 pixels in both. Folder
    // names end in a slash because the functions below append nothing.
    static const std::vector<Resolution> all = {
        {"480x320/", 1, 320, 480, 480}, {"960x640/", 2, 640, 960, 1136}, {"1024x768/", 2, 768, 1024, 1024}};
    return all;
}

std::string ImageFolder(const Resolution& res)
{
    return "images/" + res.folder;
}
std::string FontFolder(const Resolution& res)
{
    return "fonts/" + res.folder;
}
std::string ManifestFolder(const Resolution& res)
{
    return "data_res/" + res.folder;
}

void EnsureParentDir(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and there is nothing to create.
    if (parent.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec)
        throw std::runtime_error("cannot create folder " + parent.string() + ": " + ec.message());
}

void RenameOver(const std::string& temp, const std::string& path)
{
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteFileAtomically(const std::string& path, const std::string& contents)
{
    EnsureParentDir(path);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        // Closing flushes the buffer, so the check below also catches a disk that fills up at the
        // last moment.
        out.close();
        if (!out)
        {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("cannot write " + path);
        }
    }
    RenameOver(temp, path);
}

} // namespace Vask::Bundle
