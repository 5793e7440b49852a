// cfgdump [--throw] <file.cfg>
// Prints one line per item the configuration parser reports:
//   group "<type>" "<name>"      a group starts
//   key "<key>" "<value>"        a key and its value text
//   end "<type>"                 the innermost group ends
// then "error: <text>" on standard error when the reading stopped at an error (exit status 1).
// Texts are printed in ASCII: backslash escapes for quotes, backslashes and control characters,
// \uXXXX for everything outside printable ASCII.

#include "TarnLib/ConfigParser.h"
#include "TarnLib/ParserException.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

std::string Quote(const std::wstring& text)
{
    std::string out = "\"";
    for (wchar_t c : text)
    {
        switch (c)
        {
        case L'"':
            out += "\\\"";
            break;
        case L'\\':
            out += "\\\\";
            break;
        case L'\n':
            out += "\\n";
            break;
        case L'\r':
            out += "\\r";
            break;
        case L'\t':
            out += "\\t";
            break;
        default:
            if (c >= 0x20 && c < 0x7F)
            {
                out += static_cast<char>(c);
            }
            else
            {
                char hex[16];
                std::snprintf(hex, sizeof(hex), "\\u%04X", static_cast<unsigned>(c));
                out += hex;
            }
        }
    }
    return out + "\"";
}

const char kUsage[] = "usage: cfgdump [--throw] <file.cfg>\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "cfgdump", kUsage, {{"throw"}});
    if (args.operands.size() != 1)
        VaskTool::UsageError("cfgdump", kUsage, "one configuration file, please");
    const bool throwing = args.Has("throw");
    const char* path = args.operands[0].c_str();

    Vask::ConfigParser parser(throwing);
    try
    {
        if (parser.Open(path, true))
        {
            while (parser.ReadNext())
            {
                switch (parser.GetType())
                {
                case Vask::ConfigParser::TYPE_GROUP_START:
                    std::printf("group %s %s\n", Quote(parser.GetGroupType()).c_str(),
                                Quote(parser.GetGroupName()).c_str());
                    break;
                case Vask::ConfigParser::TYPE_KEY:
                    std::printf("key %s %s\n", Quote(parser.GetKey()).c_str(),
                                Quote(parser.GetValue()).c_str());
                    break;
                case Vask::ConfigParser::TYPE_GROUP_END:
                    std::printf("end %s\n", Quote(parser.GetGroupType()).c_str());
                    break;
                }
            }
        }
    }
    catch (const Vask::ParserException&)
    {
        // The parser's own text carries the file trail.
    }

    const std::wstring& error = parser.GetError();
    if (!error.empty())
    {
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", Quote(error).c_str());
        return 1;
    }
    return 0;
}
