/*
 * Compares two folder trees held whole in memory and writes the difference as a patch archive.
 * ReadTree loads a tree into a map sorted by name, PutCabinet lists it with hashes and hands out
 * the indexes, and MakePatch then writes instructions that name files by those indexes. Both
 * cabinets must therefore be written before the first instruction is made.
 */
#include "tools/mkpatch/PatchMaker.h"

#include "framework/core/VaskCommon.h"
#include "platform/Sha256.h"
#include "tools/mkpatch/ArchiveWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace Vask::DiffArchive
{

namespace
{

namespace fs = std::filesystem;

// Relative "/"-separated name to contents, for every regular file of the tree.
bool ReadTree(const std::string& folder, std::map<std::string, std::string>* files, std::string* error)
{
    std::error_code ec;
    // The loop also ends when the listing fails, so ec has to be looked at after it.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        // Tested before is_directory, which follows links and would take a link to a folder for
        // the folder.
        if (it->is_symlink())
            return (*error = "Links are not allowed: " + it->path().string(), false);
        // Only files are recorded, so an empty folder leaves no trace in the patch.
        if (it->is_directory())
            continue;
        if (!it->is_regular_file())
            return (*error = "Not a regular file: " + it->path().string(), false);
        std::ifstream in(it->path(), std::ios::binary);
        std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            return (*error = "Cannot read " + it->path().string(), false);
        (*files)[fs::relative(it->path(), folder).generic_string()] = std::move(contents);
    }
    if (ec)
        return (*error = "Cannot list " + folder + ": " + ec.message(), false);
    return true;
}

std::string HashOf(const std::string& contents)
{
    Sha256::Digest digest = Sha256::Of(contents.data(), contents.size());
    return std::string(digest.begin(), digest.end());
}

void PutCabinet(ArchiveWriter& writer, const std::map<std::string, std::string>& files,
                std::map<std::string, uint32_t>* indexes)
{
    writer.PutU32(uint32_t(files.size()));
    uint32_t index = 0;
    for (const auto& [name, contents] : files)
    {
        writer.PutEntry(index, HashOf(contents), VaskCommon::UTF8StringToWString(name));
        (*indexes)[name] = index++;
    }
}

} // namespace

bool MakePatch(const std::string& oldFolder, const std::string& newFolder, bool global, std::string* archive,
               std::string* error)
{
    std::map<std::string, std::string> oldFiles, newFiles;
    if ((!global && !ReadTree(oldFolder, &oldFiles, error)) || !ReadTree(newFolder, &newFiles, error))
        return false;

    ArchiveWriter writer;
    std::map<std::string, uint32_t> oldIndex, newIndex;
    PutCabinet(writer, oldFiles, &oldIndex);
    PutCabinet(writer, newFiles, &newIndex);

    // Kept in a writer of its own because the count, known only at the end, goes before the
    // instructions.
    ArchiveWriter instructions;
    uint32_t count = 0;
    for (const auto& [name, contents] : oldFiles)
    {
        auto found = newFiles.find(name);
        if (found == newFiles.end())
        {
            // A removed file is in the old cabinet only, so its old index names it; a renamed file
            // comes out as this plus an ADD.
            instructions.PutTag("DELE");
            instructions.PutU32(oldIndex[name]);
            ++count;
            continue;
        }
        const std::string& next = found->second;
        if (next == contents)
            continue;
        // head counts the equal leading bytes and tail the equal trailing ones; tail stays within
        // what head left, so no byte is kept twice. From abcXYZdef to abcQdef both are 3: three
        // old bytes go and Q comes in. From aa to aaa, head is 2 and tail 0, and one a is added at
        // offset 2.
        size_t head = 0;
        while (head < contents.size() && head < next.size() && contents[head] == next[head])
            ++head;
        size_t tail = 0;
        while (tail < contents.size() - head && tail < next.size() - head &&
               contents[contents.size() - 1 - tail] == next[next.size() - 1 - tail])
            ++tail;
        std::string data = next.substr(head, next.size() - head - tail);
        instructions.PutTag("CHNG");
        instructions.PutU32(oldIndex[name]);
        instructions.PutU32(newIndex[name]);
        instructions.PutU32(1);
        instructions.PutU32(uint32_t(head));
        instructions.PutU32(uint32_t(contents.size() - head - tail));
        instructions.PutU32(0);
        instructions.PutU32(uint32_t(data.size()));
        instructions.PutBytes(data);
        ++count;
    }
    for (const auto& [name, contents] : newFiles)
    {
        if (oldFiles.count(name))
            continue;
        // The space fills the tag up to the four bytes PutTag copies.
        instructions.PutTag("ADD ");
        instructions.PutU32(newIndex[name]);
        instructions.PutU32(uint32_t(contents.size()));
        instructions.PutBytes(contents);
        ++count;
    }
    writer.PutU32(count);
    writer.PutBytes(instructions.Body());
    *archive = writer.Finish();
    return true;
}

} // namespace Vask::DiffArchive
