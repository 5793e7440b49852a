/*
 * Reads a font description text and checks it without drawing anything. Parser turns the text into
 * commands, each a list of elements that are words, quoted strings or nested lists.
 * CheckFontDescription then walks the commands in file order, testing keyword, element count and
 * argument shape, and gathers layers, images, tags and glyph boxes into a FontCheck. Order
 * matters: a layer must be created before it is used, and its image set before its image map. A
 * syntax error ends the check at once, while a faulty command is recorded and the walk goes on.
 * PngSize stands apart and reads dimensions from a PNG header.
 */
#include "FontDescChecker.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace Vask::BundleTest
{

namespace
{

// A recursive descent reader: Run splits the text into commands, and ReadElement reads one
// element, calling itself for list items. Both advance the same mPos.
class Parser
{
  public:
    explicit Parser(const std::string& text) : mText(text)
    {
        // rfind with position 0 is a prefix test. Skipping the three-byte UTF-8 mark keeps it from
        // becoming part of the first word.
        if (mText.rfind("\xEF\xBB\xBF", 0) == 0)
            mPos = 3;
    }

    // Appends each finished command to the output and returns false at the first syntax error,
    // leaving the commands completed before it in place. Only ';' or the end of the text finishes
    // a command, so one may span several lines.
    bool Run(std::vector<std::vector<Element>>& commands, std::string& error)
    {
        std::vector<Element> current;
        bool lineStart = true;
        while (mPos < mText.size())
        {
            const char c = mText[mPos];
            if (c == '\r')
            {
                ++mPos;
                continue;
            }
            if (c == '\n')
            {
                // A newline only allows a comment again; the current command stays open.
                lineStart = true;
                ++mPos;
                continue;
            }
            if (c == ' ' || c == '\t' || c == ',')
            {
                ++mPos;
                continue;
            }
            // A '#' counts as a comment only if nothing but blanks or commas came before it on the
            // line. After a word, as in "Define #a", it is read as an element.
            if (c == '#' && lineStart)
            {
                while (mPos < mText.size() && mText[mPos] != '\n')
                    ++mPos;
                continue;
            }
            lineStart = false;
            if (c == ';')
            {
                ++mPos;
                // Empty commands, such as those from ";;", are dropped, so callers can rely on
                // cmd[0] being there.
                if (!current.empty())
                    commands.push_back(std::move(current));
                // A moved-from vector has no specified content, so it is cleared before being
                // filled again.
                current.clear();
                lineStart = true; // a comment may follow a ';'
                continue;
            }
            Element e;
            if (!ReadElement(e, error))
                return false;
            current.push_back(std::move(e));
        }
        // The last command may leave out its ';'.
        if (!current.empty())
            commands.push_back(std::move(current));
        return true;
    }

  private:
    // Expects mPos on the first character of an element, with separators already skipped. On
    // success mPos is just past the element; on failure error is set and the whole parse stops.
    bool ReadElement(Element& e, std::string& error)
    {
        const char c = mText[mPos];
        if (c == '(')
        {
            ++mPos;
            e.isList = true;
            while (true)
            {
                // Commas are plain separators here, so "(1, 2)" and "(1 2)" give the same two
                // items.
                while (mPos < mText.size() && std::strchr(" \t\r\n,", mText[mPos]))
                    ++mPos;
                if (mPos >= mText.size())
                {
                    error = "Unterminated List";
                    return false;
                }
                if (mText[mPos] == ')')
                {
                    ++mPos;
                    return true;
                }
                // A ';' outside quotes cannot be part of a list, so a forgotten ')' is reported
                // here rather than swallowing the commands that follow.
                if (mText[mPos] == ';')
                {
                    error = "Unterminated List";
                    return false;
                }
                Element item;
                if (!ReadElement(item, error))
                    return false;
                e.items.push_back(std::move(item));
            }
        }
        if (c == ')')
        {
            error = "Unexpected List End";
            return false;
        }
        // The quoted flag lets later checks tell '5' from 5. The closing quote must match the
        // opening one, so the other kind can appear inside unescaped.
        if (c == '\'' || c == '"')
        {
            ++mPos;
            e.quoted = true;
            while (mPos < mText.size() && mText[mPos] != c)
            {
                // A backslash is dropped and the next character taken as it is, so \' gives a
                // quote and \n gives the letter n, not a newline.
                if (mText[mPos] == '\\' && mPos + 1 < mText.size())
                    ++mPos;
                e.text += mText[mPos++];
            }
            if (mPos >= mText.size())
            {
                error = c == '\'' ? "Unterminated Single Quotes" : "Unterminated Double Quotes";
                return false;
            }
            ++mPos;
            return true;
        }
        // The delimiter is left unread for the caller, which needs to see a ';' or ')' itself.
        while (mPos < mText.size() && !std::strchr(" \t\r\n,;()", mText[mPos]))
            e.text += mText[mPos++];
        return true;
    }

    // Held by reference, so the text must outlive the parser.
    const std::string& mText;
    size_t mPos = 0;
};

std::string Upper(std::string s)
{
    // The cast matters because toupper is undefined for negative char values, which bytes of UTF-8
    // text can be.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Accepts an unquoted decimal or 0x number with an optional minus: "-12" and "-0x1F" pass, while
// "-", "0x", "+3" and "1.5" do not.
bool IsInteger(const Element& e)
{
    if (e.isList || e.quoted || e.text.empty())
        return false;
    size_t i = e.text[0] == '-' ? 1 : 0;
    if (i >= e.text.size())
        return false;
    if (e.text.compare(i, 2, "0x") == 0)
        return e.text.size() > i + 2 && std::all_of(e.text.begin() + i + 2, e.text.end(),
                                                    [](char c) { return std::isxdigit((unsigned char)c); });
    return std::all_of(e.text.begin() + i, e.text.end(),
                       [](char c) { return std::isdigit((unsigned char)c); });
}

} // namespace

// The commands vector is added to, not cleared first.
bool ParseCommands(const std::string& text, std::vector<std::vector<Element>>& commands, std::string& error)
{
    Parser parser(text);
    return parser.Run(commands, error);
}

// Returns false, with width and height untouched, if the file is missing, shorter than 24 bytes or
// lacks the PNG signature and IHDR.
bool PngSize(const std::string& path, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    // 24 bytes cover the 8-byte signature, the 4-byte chunk length, the IHDR type at 12, the width
    // at 16 and the height at 20.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), 24))
        return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return false;
    // PNG stores numbers with the high byte first, so the bytes 00 00 01 00 give 256.
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

// The caller supplies imageSize, which receives the image name as written and returns false if it
// cannot load it. Problems are returned in errors rather than thrown as they are found.
FontCheck CheckFontDescription(const std::string& text,
                               const std::function<bool(const std::string&, int&, int&)>& imageSize)
{
    // The command set with the element count of each, keyword included.
    static const std::map<std::string, size_t> counts = {{"DEFINE", 3},
                                                         {"CREATEHORZSPANRECTLIST", 4},
                                                         {"SETDEFAULTPOINTSIZE", 2},
                                                         {"SETCHARMAP", 3},
                                                         {"CREATELAYER", 2},
                                                         {"CREATELAYERFROM", 3},
                                                         {"LAYERREQUIRETAGS", 3},
                                                         {"LAYEREXCLUDETAGS", 3},
                                                         {"LAYERPOINTRANGE", 4},
                                                         {"LAYERSETPOINTSIZE", 3},
                                                         {"LAYERSETHEIGHT", 3},
                                                         {"LAYERSETIMAGE", 3},
                                                         {"LAYERSETDRAWMODE", 3},
                                                         {"LAYERSETCOLORMULT", 3},
                                                         {"LAYERSETCOLORADD", 3},
                                                         {"LAYERSETASCENT", 3},
                                                         {"LAYERSETASCENTPADDING", 3},
                                                         {"LAYERSETLINESPACINGOFFSET", 3},
                                                         {"LAYERSETOFFSET", 3},
                                                         {"LAYERSETCHARWIDTHS", 4},
                                                         {"LAYERSETSPACING", 3},
                                                         {"LAYERSETIMAGEMAP", 4},
                                                         {"LAYERSETCHAROFFSETS", 4},
                                                         {"LAYERSETKERNINGPAIRS", 4},
                                                         {"LAYERSETBASEORDER", 3},
                                                         {"LAYERSETCHARORDERS", 4},
                                                         {"LAYERSETEXINFO", 4},
                                                         {"LAYERSETALPHACORRECTION", 3}};
    static const char* intWords[] = {
        "SETDEFAULTPOINTSIZE",       "LAYERSETHEIGHT",  "LAYERSETASCENT",    "LAYERSETASCENTPADDING",
        "LAYERSETLINESPACINGOFFSET", "LAYERSETSPACING", "LAYERSETBASEORDER", "LAYERSETPOINTSIZE",
        "LAYERSETDRAWMODE"};

    FontCheck check;
    std::vector<std::vector<Element>> commands;
    std::string error;
    // After a syntax error no command is checked, so the result holds just that one error.
    if (!ParseCommands(text, commands, error))
    {
        check.errors.push_back(error);
        return check;
    }
    std::map<std::string, std::pair<int, int>> sheetSize; // layer -> sheet size
    for (const std::vector<Element>& cmd : commands)
    {
        ++check.commands;
        // Only records the message with the command's number, counted from 1. Each call site
        // decides whether to go on, so one command can add several errors.
        auto fail = [&](const std::string& message)
        { check.errors.push_back(message + " in command " + std::to_string(check.commands)); };
        if (cmd[0].isList)
        {
            fail("Missing Command");
            continue;
        }
        // Keywords and layer names are compared in upper case, which makes them case-insensitive;
        // messages keep the spelling of the source.
        const std::string keyword = Upper(cmd[0].text);
        const auto count = counts.find(keyword);
        if (count == counts.end())
        {
            fail("Unknown Command " + cmd[0].text);
            continue;
        }
        // Past this point the arguments a keyword needs exist. Each LAYER keyword in the table has
        // a count of at least 3, so cmd[1] and cmd[2] can be read below.
        if (cmd.size() != count->second)
        {
            fail("Invalid Number of Parameters for " + cmd[0].text);
            continue;
        }
        if (keyword == "CREATELAYER")
        {
            const std::string name = Upper(cmd[1].text);
            if (std::find(check.layers.begin(), check.layers.end(), name) != check.layers.end())
                fail("Layer Already Exists");
            check.layers.push_back(name);
            continue;
        }
        if (keyword.rfind("LAYER", 0) == 0)
        {
            const std::string layer = Upper(cmd[1].text);
            if (cmd[1].isList ||
                std::find(check.layers.begin(), check.layers.end(), layer) == check.layers.end())
            {
                fail("Undefined Layer");
                continue;
            }
            for (const char* w : intWords)
                if (keyword == w && !IsInteger(cmd[2]))
                    fail("Invalid Paramater Type");
            // The integer test is repeated because the failure above does not leave the command,
            // and stoi throws on text without a number.
            if (keyword == "LAYERSETASCENT" && IsInteger(cmd[2]))
                check.layerAscents[layer] = std::stoi(cmd[2].text);
            if (keyword == "LAYERREQUIRETAGS" || keyword == "LAYEREXCLUDETAGS")
            {
                // Tags add up when the command is repeated for a layer, whereas a repeated ascent
                // or offset replaces the earlier one.
                auto& tags =
                    keyword == "LAYERREQUIRETAGS" ? check.requiredTags[layer] : check.excludedTags[layer];
                if (!cmd[2].isList)
                    fail("Invalid Paramater Type: tags");
                else
                    for (const Element& tag : cmd[2].items)
                        tags.push_back(tag.text);
            }
            if (keyword == "LAYERSETOFFSET")
            {
                if (!cmd[2].isList || cmd[2].items.size() != 2 ||
                    !std::all_of(cmd[2].items.begin(), cmd[2].items.end(), IsInteger))
                    fail("Invalid Paramater Type: layer offset");
                else
                    check.layerOffsets[layer] = {std::stoi(cmd[2].items[0].text),
                                                 std::stoi(cmd[2].items[1].text)};
            }
            if (keyword == "LAYERSETIMAGE")
            {
                int w = 0, h = 0;
                // The name is kept even if loading fails, but the size is not, so a later image
                // map for a layer that never had a loadable image reports that none is set.
                check.layerImages[layer] = cmd[2].text;
                if (!imageSize(cmd[2].text, w, h))
                    fail("Failed to Load Image " + cmd[2].text);
                else
                    sheetSize[layer] = {w, h};
            }
            // The other four-element layer commands pair a list of keys with a list of values,
            // matched by position.
            if (cmd.size() == 4 && keyword != "LAYERPOINTRANGE")
            {
                const Element& keys = cmd[2];
                const Element& values = cmd[3];
                if (!keys.isList || !values.isList)
                {
                    fail("Invalid Paramater Type: lists expected");
                    continue;
                }
                // Leaving on a mismatch keeps the indexing of keys by value position below within
                // bounds.
                if (keys.items.size() != values.items.size())
                {
                    fail("List Size Mismatch");
                    continue;
                }
                // A kerning key names two characters, such as 'AV'; the other keys name one.
                // LAYERSETEXINFO keys are exempt.
                const size_t want = keyword == "LAYERSETKERNINGPAIRS" ? 2 : 1;
                if (keyword != "LAYERSETEXINFO")
                    for (const Element& k : keys.items)
                        if (!k.quoted || Unicode::Utf8CharacterCount(k.text) != want)
                            fail("Invalid Paramater Type: character item '" + k.text + "'");
                if (keyword == "LAYERSETIMAGEMAP")
                {
                    const auto size = sheetSize.find(layer);
                    if (size == sheetSize.end())
                    {
                        fail("Layer image not set");
                        continue;
                    }
                    for (const Element& r : values.items)
                    {
                        if (!r.isList || r.items.size() != 4 ||
                            !std::all_of(r.items.begin(), r.items.end(), IsInteger))
                        {
                            fail("Invalid Paramater Type: rectangle");
                            continue;
                        }
                        const int x = std::stoi(r.items[0].text), y = std::stoi(r.items[1].text);
                        const int w = std::stoi(r.items[2].text), h = std::stoi(r.items[3].text);
                        // The far edge may touch the sheet's edge: on a sheet 64 wide, x 48 with w
                        // 16 passes and w 17 fails. A rectangle out of bounds is still counted and
                        // stored.
                        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > size->second.first ||
                            y + h > size->second.second)
                            fail("Image rectangle out of bounds");
                        ++check.glyphRects;
                        // The address difference gives the index of r in values, which works
                        // because r is a reference into that vector.
                        GlyphBox& box = check.glyphs[layer][keys.items[&r - values.items.data()].text];
                        box.x = x;
                        box.y = y;
                        box.w = w;
                        box.h = h;
                    }
                }
                if (keyword == "LAYERSETCHAROFFSETS")
                    for (size_t i = 0; i < values.items.size(); ++i)
                    {
                        const Element& o = values.items[i];
                        if (!o.isList || o.items.size() != 2 ||
                            !std::all_of(o.items.begin(), o.items.end(), IsInteger))
                        {
                            fail("Invalid Paramater Type: offset");
                            continue;
                        }
                        // Rectangles, offsets and widths share one box per layer and character.
                        // The lookup creates it if needed, so these commands may come in either
                        // order.
                        GlyphBox& box = check.glyphs[layer][keys.items[i].text];
                        box.offsetX = std::stoi(o.items[0].text);
                        box.offsetY = std::stoi(o.items[1].text);
                    }
                // Non-integer widths are skipped here and reported by the loop below, which also
                // checks kerning values and character orders without storing them.
                if (keyword == "LAYERSETCHARWIDTHS")
                    for (size_t i = 0; i < values.items.size(); ++i)
                        if (IsInteger(values.items[i]))
                            check.glyphs[layer][keys.items[i].text].width = std::stoi(values.items[i].text);
                if (keyword == "LAYERSETCHARWIDTHS" || keyword == "LAYERSETKERNINGPAIRS" ||
                    keyword == "LAYERSETCHARORDERS")
                    for (const Element& v : values.items)
                        if (!IsInteger(v))
                            fail("Invalid Paramater Type: integer");
            }
        }
    }
    return check;
}

} // namespace Vask::BundleTest
