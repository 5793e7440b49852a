/*
 * Converts hand-written UTF-8 texts to UTF-16LE and places them in the bundle, along with the
 * updatable content folder. Both folder writers send configuration texts through one read, convert
 * and write path, while other content files are copied byte for byte. Failures throw and end the
 * run, leaving files already written in place.
 */
#include "tools/mkbundle/ConfigTexts.h"

#include "platform/Unicode.h"
#include "tools/mkbundle/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

// Low byte first whatever the host's byte order: 0x20AC is stored as AC 20.
void AppendUnit(std::string& out, unsigned unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

} // namespace

std::string Utf8ToUtf16Text(const std::string& utf8, const std::string& name)
{
    std::string out = "\xFF\xFE";
    int line = 1;
    size_t i = 0;
    while (i < utf8.size())
    {
        const Unicode::Decoded c = Unicode::DecodeUtf8(utf8.data() + i, utf8.size() - i);
        if (!c.valid)
            throw std::runtime_error(name + ":" + std::to_string(line) + ": not valid UTF-8");
        if (c.code == '\n')
            ++line;
        uint16_t units[2] = {};
        // A code point above U+FFFF takes two units, a surrogate pair; others take one.
        for (int k = 0, n = Unicode::EncodeUtf16(c.code, units); k < n; ++k)
            AppendUnit(out, units[k]);
        i += c.length;
    }
    return out;
}

void WriteConfigText(const std::string& source, const std::string& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + source);
    std::ostringstream text;
    text << in.rdbuf();
    // The whole text is converted before the write begins, so invalid UTF-8 leaves the target
    // untouched.
    WriteFileAtomically(target, Utf8ToUtf16Text(text.str(), source));
}

void WriteLevelTexts(const std::string& dataDir, const std::string& outDir)
{
    for (const char* name : {"levels/stages.cfg", "levels/trophy.cfg"})
        WriteConfigText(dataDir + "/" + name, outDir + "/" + name);
}

void WriteNetContent(const std::string& dataDir, const std::string& outDir)
{
    const std::filesystem::path source = std::filesystem::path(dataDir) / "net_content";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source))
    {
        if (!entry.is_regular_file())
            continue;
        // The path relative to the source folder keeps subfolders, so files of the same name in
        // different folders stay apart.
        const std::string name = entry.path().lexically_relative(source).generic_string();
        const std::string target = outDir + "/net_content/" + name;
        if (entry.path().extension() == ".cfg")
        {
            WriteConfigText(entry.path().string(), target);
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // An empty file sets the fail bit on bytes, not on in, so it passes this test and is
        // written empty.
        if (!in)
            throw std::runtime_error("cannot read " + entry.path().string());
        WriteFileAtomically(target, bytes.str());
    }
}

} // namespace Vask::Bundle
