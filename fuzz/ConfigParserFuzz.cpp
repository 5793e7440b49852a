// Feeds arbitrary bytes to the configuration parser as a file (and as a second file it may
// include), and reads every value through the string parser.

#include "FuzzScratch.h"
#include "TarnLib/ConfigParser.h"
#include "TarnLib/ParserException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const std::string& TempFolder()
{
    return VaskFuzz::ScratchFolder();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void ReadAll(bool throwing)
{
    Vask::ConfigParser parser(throwing);
    try
    {
        if (!parser.Open(TempFolder() + "a.cfg", true))
            return;
        while (parser.ReadNext())
        {
            if (parser.GetType() == Vask::ConfigParser::TYPE_GROUP_START)
                parser.GroupTypeIs(L"Stage", 1);
            if (parser.GetType() != Vask::ConfigParser::TYPE_KEY)
                continue;
            Vask::StringParser* value = parser.GetValParser();
            try
            {
                float f = 0;
                bool isFloat = false;
                value->ReadIntOrFloat(f, isFloat, true);
                value->CheckNextChar(L',');
                std::string narrow;
                value->ReadString(narrow, false, true);
                value->ReadBool();
                value = parser.GetValParser();
                std::wstring text;
                value->ReadHTMLString(text);
                value = parser.GetValParser();
                value->ReadInt(0);
                value->ReadFloat(0);
            }
            catch (const Vask::ParserException&)
            {
            }
            parser.GetError();
        }
    }
    catch (const Vask::ParserException&)
    {
    }
    parser.GetError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first half is the opened file, the whole input a file it may include.
    WriteFile(TempFolder() + "a.cfg", data, size / 2);
    WriteFile(TempFolder() + "b.cfg", data, size);
    ReadAll(false);
    ReadAll(true);
    return 0;
}
