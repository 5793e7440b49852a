#include "tools/mkbundle/ConfigTexts.h"

#include "tools/mkbundle/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

void AppendUnit(std::string& out, unsigned unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

// Length of the sequence that a lead byte starts, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

std::string Utf8ToUtf16Text(const std::string& utf8, const std::string& name)
{
    std::string out = "\xFF\xFE";
    int line = 1;
    size_t i = 0;
    while (i < utf8.size())
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int length = SequenceLength(lead);
        bool valid = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
        unsigned code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (int k = 1; valid && k < length; ++k)
        {
            const unsigned char c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            valid = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
        if (valid && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                      (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            valid = false;
        if (!valid)
            throw std::runtime_error(name + ":" + std::to_string(line) + ": not valid UTF-8");
        if (code == '\n')
            ++line;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            AppendUnit(out, 0xD800 + (code >> 10));
            AppendUnit(out, 0xDC00 + (code & 0x3FF));
        }
        else
        {
            AppendUnit(out, code);
        }
        i += static_cast<size_t>(length);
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
        if (!in)
            throw std::runtime_error("cannot read " + entry.path().string());
        WriteFileAtomically(target, bytes.str());
    }
}

} // namespace Vask::Bundle
