// xmldump: prints every item of an XML file as the framework's XML parser reads it, one line
// per item: kind, path, value, then the attributes in order (or the body of an instruction or
// comment). Values are quoted; quotes, backslashes and control characters are escaped.
//
// usage: xmldump [-c] [-e ascii|utf8|utf16|utf16le|utf16be] FILE
//   -c  also print comments (skipped by default)
//   -e  force the encoding instead of detecting it from a byte-order mark

#include "framework/resources/XMLParser.h"
#include "platform/Unicode.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace Vask;

namespace
{

std::string Quote(const std::wstring& text)
{
    std::string out = "\"";
    char buffer[16];
    for (wchar_t wc : text)
    {
        unsigned c = static_cast<unsigned>(wc);
        // The backslash is escaped along with the quote; otherwise a literal \n in the file would
        // look like an escaped line feed.
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += char(c);
        }
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F)
        {
            // Two digits suffice, because the codes reaching this branch are at most 0x7F.
            snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
        else if (Unicode::IsScalarValue(c))
            Unicode::AppendUtf8(out, c);
        else
        {
            snprintf(buffer, sizeof buffer, "\\u{%X}", c);
            out += buffer;
        }
    }
    out += '"';
    return out;
}

// Any kind without a case of its own prints as NONE, so the result is never null.
const char* KindName(int kind)
{
    switch (kind)
    {
    case XMLElement::ITEM_START_TAG:
        return "START";
    case XMLElement::ITEM_END_TAG:
        return "END";
    case XMLElement::ITEM_TEXT:
        return "TEXT";
    case XMLElement::ITEM_INSTRUCTION:
        return "INSTRUCTION";
    case XMLElement::ITEM_COMMENT:
        return "COMMENT";
    default:
        return "NONE";
    }
}

const char kUsage[] =
    "usage: xmldump [-c|--comments] [-e|--encoding ascii|utf8|utf16|utf16le|utf16be] FILE\n";

} // namespace

int main(int argc, char** argv)
{
    // Parse files short flags under their long names, so the lookups below ask for "comments" and
    // "encoding" even when -c or -e was typed.
    const VaskTool::Args args =
        VaskTool::Parse(argc, argv, "xmldump", kUsage, {{"comments", false, 'c'}, {"encoding", true, 'e'}});
    XMLParser parser;
    parser.SetPassComments(args.Has("comments"));
    if (args.Has("encoding"))
    {
        {
            // With several -e flags the last one counts.
            const std::string name = args.Value("encoding");
            static const struct
            {
                const char* name;
                EncodingParser::EncodingType type;
            } encodings[] = {
                {"ascii", EncodingParser::ENCODING_ASCII},
                {"utf8", EncodingParser::ENCODING_UTF8},
                {"utf16", EncodingParser::ENCODING_UTF16},
                {"utf16le", EncodingParser::ENCODING_UTF16_LE},
                {"utf16be", EncodingParser::ENCODING_UTF16_BE},
            };
            bool known = false;
            // Names must match exactly: "utf8" is found, "UTF8" and "utf-8" are not. The encoding
            // is set before the file is opened.
            for (const auto& e : encodings)
            {
                if (name == e.name)
                {
                    parser.SetEncodingType(e.type);
                    known = true;
                }
            }
            if (!known)
                VaskTool::UsageError("xmldump", kUsage, "no encoding \"" + name + "\"");
        }
    }
    // No file and several files are both usage faults, which exit with 2.
    if (args.operands.size() != 1)
        VaskTool::UsageError("xmldump", kUsage, "one XML file, please");
    const char* path = args.operands[0].c_str();

    // When opening fails, the loop is passed over and control goes straight to the failure check
    // at the end.
    if (parser.OpenFile(path))
    {
        XMLElement element;
        while (parser.NextElement(&element))
        {
            std::string line = KindName(element.mItemType);
            line += " path=" + Quote(element.mPath) + " value=" + Quote(element.mValue);
            if (element.mItemType == XMLElement::ITEM_INSTRUCTION ||
                element.mItemType == XMLElement::ITEM_COMMENT)
                line += " body=" + Quote(element.mBody);
            // The order list drives the loop and the map supplies each value, so attributes print
            // in the list's order. Names are quoted too: b="1" in the file prints as "b"="1".
            for (const std::wstring& name : element.mDecodedAttributeOrder)
                line += " " + Quote(name) + "=" + Quote(element.mDecodedAttributes[name]);
            printf("%s\n", line.c_str());
        }
    }
    // Items read before a fault are written out ahead of the error message.
    fflush(stdout);
    if (parser.HasFailed())
    {
        // The parser's error text is a wide string; Quote turns it into UTF-8 and keeps the
        // message on one line.
        fprintf(stderr, "xmldump: %s: %s (line %d)\n", path, Quote(parser.GetErrorText()).c_str(),
                parser.GetCurrentLineNum());
        return 1;
    }
    return 0;
}
