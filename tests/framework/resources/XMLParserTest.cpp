/*
 * Checks XMLParser from two sides. The first tests hand it a string or a temporary file, call
 * NextElement until it answers false and compare what came out with literals; ParseAll and
 * Describe flatten the items to strings, so that a whole document compares as one list. The tests
 * at the end are built only when XMLDUMP_PATH is defined: they run that program on files and
 * compare its printed text and exit status. The literals pin the parser's own rules, which differ
 * from standard XML in places, such as single quotes that do not quote.
 */
#include "framework/resources/XMLParser.h"
#include "platform/Unicode.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Vask;
using namespace std::string_literals;

namespace
{

// One item written compactly: kind letter, path, value, then decoded attributes in order.
std::wstring Describe(const XMLElement& e)
{
    // Indexed by the item type's number, so the letters must stay in the order of the enumerators;
    // a new type needs its letter here, or the index runs past the text.
    static const wchar_t* kinds = L"-SETIC";
    std::wstring out(1, kinds[e.mItemType]);
    out += L"|" + e.mPath + L"|" + e.mValue;
    // The order list gives the sequence and the map gives the values. at() throws when a listed
    // name is absent from the map, so a disagreement between the two fails the test.
    for (const auto& name : e.mDecodedAttributeOrder)
        out += L"|" + name + L"=" + e.mDecodedAttributes.at(name);
    return out;
}

struct Parsed
{
    std::vector<std::wstring> items;
    bool failed = false;
    std::wstring error;
    int line = 0;
};

// The limit stops a parser that never reports its end from hanging the test. It is tested before
// NextElement, so no item is fetched and then dropped.
Parsed ParseAll(XMLParser& p, size_t limit = 64)
{
    Parsed r;
    XMLElement e;
    while (r.items.size() < limit && p.NextElement(&e))
        r.items.push_back(Describe(e));
    // NextElement answers false both at a normal end and at an error; only the state read here
    // tells them apart.
    r.failed = p.HasFailed();
    r.error = p.GetErrorText();
    r.line = p.GetCurrentLineNum();
    return r;
}

Parsed Parse(const std::wstring& text)
{
    XMLParser p;
    p.SetStringSource(text);
    return ParseAll(p);
}

using Items = std::vector<std::wstring>;

} // namespace

TEST(XMLParser, AttributesAreToldApartByWhitespaceOnly)
{
    struct Case
    {
        const wchar_t* xml;
        Items items;
    };
    // Single quotes do not quote, so '2 3' splits at the blank into two attributes. A repeated
    // name keeps its last value, and quoted runs without a blank between them join: x="1"y="2"
    // gives x the value 1y2. A slash just before the closing bracket ends the element even inside
    // quotes, so dir="images/" yields images and an extra end item.
    const std::vector<Case> cases = {
        {L"<a x=\"1\" y='2'>", {L"S||a|x=1|y='2'"}},
        {L"<a y='2 3'>", {L"S||a|y='2|3'="}},
        {L"<a x=\"1\" x=\"2\">", {L"S||a|x=2"}},
        {L"<a x=\"1\"y=\"2\">", {L"S||a|x=1y2"}},
        {L"<a b c=\"1\">", {L"S||a|b=|c=1"}},
        {L"<a x = \"1\">", {L"S||a|x=1"}},
        {L"<a x= 1>", {L"S||a|x1="}},
        {L"<a x=\"a b>c\">", {L"S||a|x=a b>c"}},
        {L"<a t=\"&lt;&amp;&gt;&quot;&apos;\">", {L"S||a|t=<&>\"'"}},
        {L"<br/>", {L"S||br", L"E|br|br"}},
        {L"<br />", {L"S||br", L"E|br|br"}},
        {L"<img src=\"x.png\"/>", {L"S||img|src=x.png", L"E|img|img"}},
        {L"<img src=\"x.png\" />", {L"S||img|src=x.png", L"E|img|img"}},
        {L"<a dir=\"images/\">", {L"S||a|dir=images", L"E|a|a"}},
        {L"<a dir=images/>", {L"S||a|dir=images", L"E|a|a"}},
    };
    for (const auto& c : cases)
    {
        Parsed r = Parse(c.xml);
        EXPECT_FALSE(r.failed) << c.xml;
        EXPECT_EQ(r.items, c.items) << c.xml;
    }
}

TEST(XMLParser, RawAttributesKeepEntitiesAndLoseTheClosingSlash)
{
    XMLParser p;
    p.SetStringSource(std::wstring(L"<a n&amp;=\"&lt;\" dir=\"x&amp;/\">"));
    XMLElement e;
    ASSERT_TRUE(p.NextElement(&e));
    EXPECT_EQ(e.mDecodedAttributes.at(L"n&"), L"<");
    EXPECT_EQ(e.mDecodedAttributes.at(L"dir"), L"x&");
    // The raw map is keyed by the undecoded name, so the same attribute is found under n& in one
    // map and n&amp; in the other.
    EXPECT_EQ(e.mRawAttributes.at(L"n&amp;"), L"&lt;");
    EXPECT_EQ(e.mRawAttributes.at(L"dir"), L"x&amp;");
    EXPECT_EQ(e.mRawAttributeOrder, (std::vector<std::wstring>{L"n&amp;", L"dir"}));
    // The slash cut from the quoted value also closed the element, hence an end item with no end
    // tag in the text.
    ASSERT_TRUE(p.NextElement(&e));
    EXPECT_EQ(e.mItemType, XMLElement::ITEM_END_TAG);
}

TEST(XMLParser, TextIsCollapsedAndEntitiesDecoded)
{
    struct Case
    {
        const wchar_t* xml;
        std::wstring text;
        std::wstring raw;
    };
    // The raw text has its blanks collapsed too and differs from the value only in its entities.
    // Entities are decoded after collapsing, so two &nbsp; stay two blanks. Quotes protect both
    // blanks and tags. An entity runs to the next semicolon: "&amp b;" as a whole becomes one &,
    // and &#65; also gives & rather than a letter.
    const std::vector<Case> cases = {
        {L"<t>  Hello   big  world  </t>", L"Hello big world", L"Hello big world"},
        {L"<t>say \"a  b\"</t>", L"say \"a  b\"", L"say \"a  b\""},
        {L"<t>a &lt; b&cr;</t>", L"a < b\n", L"a &lt; b&cr;"},
        {L"<t>&#65;</t>", L"&", L"&#65;"},
        {L"<t>x&nbsp;&nbsp;y</t>", L"x  y", L"x&nbsp;&nbsp;y"},
        {L"<t>a & b</t>", L"a & b", L"a & b"},
        {L"<t>a &amp b; c</t>", L"a & c", L"a &amp b; c"},
        {L"<t>\"<b>\"</t>", L"\"<b>\"", L"\"<b>\""},
    };
    for (const auto& c : cases)
    {
        XMLParser p;
        p.SetStringSource(std::wstring(c.xml));
        XMLElement e;
        // The first call takes the start tag and the second overwrites the same element with the
        // text.
        ASSERT_TRUE(p.NextElement(&e)) << c.xml;
        ASSERT_TRUE(p.NextElement(&e)) << c.xml;
        EXPECT_EQ(e.mItemType, XMLElement::ITEM_TEXT) << c.xml;
        EXPECT_EQ(e.mValue, c.text) << c.xml;
        EXPECT_EQ(e.mRawValue, c.raw) << c.xml;
        ASSERT_TRUE(p.NextElement(&e)) << c.xml;
        EXPECT_EQ(e.mItemType, XMLElement::ITEM_END_TAG) << c.xml;
    }
}

TEST(XMLParser, PathsInstructionsCommentsAndDoctype)
{
    Parsed r = Parse(L"<?xml version=\"1.0\"?>\n<!-- a\ncomment -->\n<a><b>t</b></a>");
    EXPECT_FALSE(r.failed);
    // A start or end item carries the path of its parent, while text carries the path of the
    // element that holds it.
    EXPECT_EQ(r.items, (Items{L"I||xml", L"S||a", L"S|a|b", L"T|a/b|t", L"E|a/b|b", L"E|a|a"}));
    EXPECT_EQ(r.line, 4); // the line feed inside the comment counts

    XMLParser p;
    p.SetStringSource(std::wstring(L"<?xml version=\"1.0\"?><?go?>"));
    XMLElement e;
    ASSERT_TRUE(p.NextElement(&e));
    EXPECT_EQ(e.mValue, L"xml");
    // The body keeps the blank after the name.
    EXPECT_EQ(e.mBody, L" version=\"1.0\"");
    ASSERT_TRUE(p.NextElement(&e));
    EXPECT_EQ(e.mValue, L"go");
    // The element is reused, so this also shows that the previous instruction's body does not
    // linger.
    EXPECT_EQ(e.mBody, L"");

    XMLParser withComments;
    withComments.SetPassComments(true);
    withComments.SetStringSource(std::wstring(L"<!-- x -- y -->"));
    ASSERT_TRUE(withComments.NextElement(&e));
    EXPECT_EQ(e.mItemType, XMLElement::ITEM_COMMENT);
    EXPECT_EQ(e.mValue, L"!--");
    // The inner "--" does not end the comment; only "-->" does.
    EXPECT_EQ(e.mBody, L" x -- y ");

    r = Parse(L"<!DOCTYPE html><p/>");
    EXPECT_FALSE(r.failed);
    // The doctype counts as an ordinary start tag that nothing closes, so p lies beneath it in the
    // path.
    EXPECT_EQ(r.items, (Items{L"S||!DOCTYPE|html=", L"S|!DOCTYPE|p", L"E|!DOCTYPE/p|p"}));
}

TEST(XMLParser, EndsAndFailures)
{
    struct Case
    {
        const wchar_t* xml;
        size_t items;
        const wchar_t* error; // null: ends without failure
    };
    // The count covers items delivered before the end or the error. Elements still open at the end
    // are no failure, but an open quote, tag or comment is. In "5 > 3" the text before the stray
    // bracket is lost, leaving just the start tag.
    const std::vector<Case> cases = {
        {L"", 0, nullptr},
        {L"  \n\t ", 0, nullptr},
        {L"<a><b>", 2, nullptr},
        {L"<a/><b/>", 4, nullptr},
        {L"<a x=\"1", 0, L"Unexpected End of File"},
        {L"<a>\"no end", 1, L"Unexpected End of File"},
        {L"<a>5 > 3</a>", 1, L"Unexpected '>'"},
        {L">", 0, L"Unexpected '>'"},
        {L"<a<", 0, L"Unexpected '<'"},
        {L"</a>", 0, L"Unexpected End"},
        {L"<a></b>", 1, L"End 'b' Doesn't Match Start 'a'"},
        {L"<a>\x01</a>", 1, L"Illegal Character"},
        {L"<!-- never closed", 0, L"Unexpected End of File"},
    };
    for (const auto& c : cases)
    {
        Parsed r = Parse(c.xml);
        EXPECT_EQ(r.items.size(), c.items) << c.xml;
        EXPECT_EQ(r.failed, c.error != nullptr) << c.xml;
        EXPECT_EQ(r.error, c.error ? c.error : L"") << c.xml;
    }
}

TEST(XMLParser, OpenFailureKeepsTheEarlierFileName)
{
    TempDir dir;
    std::string good = dir.Write("good.xml", "<a>\n</a>\n");
    XMLParser p;
    // The successful open must come first, as it sets the name that the failed one has to leave in
    // place.
    ASSERT_TRUE(p.OpenFile(good));
    Parsed r = ParseAll(p);
    EXPECT_EQ(r.items.size(), 2u);
    // Counting starts at 1 and the file has two line feeds.
    EXPECT_EQ(r.line, 3);
    std::string missing = dir.Path() + "/missing.xml";
    EXPECT_FALSE(p.OpenFile(missing));
    EXPECT_TRUE(p.HasFailed());
    // Widening char by char matches the message as long as the path is ASCII.
    EXPECT_EQ(p.GetErrorText(), L"Unable to open file " + std::wstring(missing.begin(), missing.end()));
    EXPECT_EQ(p.GetCurrentLineNum(), 0);
    EXPECT_EQ(p.GetFileName(), good);
}

TEST(XMLParser, MalformedBytesInAFileFailWithIllegalCharacter)
{
    TempDir dir;
    XMLParser p;
    // The first three bytes are the UTF-8 byte order mark. C0 80 is an overlong form of zero,
    // which UTF-8 forbids.
    ASSERT_TRUE(p.OpenFile(dir.Write("bad.xml", "\xEF\xBB\xBF<a>\xC0\x80</a>")));
    Parsed r = ParseAll(p);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, L"Illegal Character");
}

#ifdef XMLDUMP_PATH

namespace
{

struct DumpResult
{
    std::string out;
    int status = -1;
};

// The arguments reach the shell unquoted, so paths must hold no blanks or shell characters. Error
// output is merged into the same text.
DumpResult RunDump(const std::string& args)
{
    DumpResult r;
    std::string command = std::string(XMLDUMP_PATH) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[512];
    size_t n;
    // Reads until the child closes its end, so that pclose does not cut off a child still writing.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    int status = pclose(pipe);
    // A child ended by a signal has no exit status and gives -1, which matches no expected status.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST(XmlDump, PrintsKindPathValueAndAttributesForEveryEncoding)
{
    const std::string expected = "INSTRUCTION path=\"\" value=\"xml\" body=\" version=\\\"1.0\\\"\"\n"
                                 "START path=\"\" value=\"root\"\n"
                                 "START path=\"root\" value=\"img\" \"src\"=\"a.png\" \"alt\"=\"\"\n"
                                 "END path=\"root/img\" value=\"img\"\n"
                                 "START path=\"root\" value=\"dir\" \"path\"=\"images\"\n"
                                 "END path=\"root/dir\" value=\"dir\"\n"
                                 "TEXT path=\"root\" value=\"caf\xC3\xA9 < \\n  x\"\n"
                                 "END path=\"root\" value=\"root\"\n";
    // The same document in each encoding; the comment is skipped.
    const std::wstring doc = L"<?xml version=\"1.0\"?>\n<root>\n  <!-- note -->\n"
                             L"  <img src=\"a.png\" alt />\n  <dir path=\"images/\">\n"
                             L"  caf\u00e9 &lt; &cr;&nbsp; x\n</root>\n";
    // Each text starts with the byte order mark of its encoding.
    std::string utf8 = "\xEF\xBB\xBF", le = "\xFF\xFE", be = "\xFE\xFF";
    for (wchar_t c : doc)
    {
        Vask::Unicode::AppendUtf8(utf8, uint32_t(c));
        // Two bytes per character are enough because the document has nothing above U+FFFF. The é,
        // 0xE9, becomes E9 00 here and 00 E9 in the big-endian text.
        le += char(c & 0xFF);
        le += char(c >> 8);
        be += char(c >> 8);
        be += char(c & 0xFF);
    }
    TempDir dir;
    for (const auto& [name, bytes] : {std::pair{"utf8.xml", utf8}, {"le.xml", le}, {"be.xml", be}})
    {
        DumpResult r = RunDump(dir.Write(name, bytes));
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.out, expected) << name;
    }

    // Reads the file the loop left in the folder, so it must run before dir ends.
    DumpResult withComments = RunDump("-c " + dir.Path() + "/utf8.xml");
    EXPECT_NE(withComments.out.find("COMMENT path=\"root\" value=\"!--\" body=\" note \"\n"),
              std::string::npos)
        << withComments.out;
}

TEST(XmlDump, ReportsTheErrorAndLine)
{
    TempDir dir;
    std::string path = dir.Write("bad.xml", "<a>\n<b>\n</a>\n");
    DumpResult r = RunDump(path);
    // Status 1 stands for a parse error or a file that cannot be opened, 2 for a call without a
    // file.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "START path=\"\" value=\"a\"\nSTART path=\"a\" value=\"b\"\n"
                     "xmldump: " +
                         path + ": \"End 'a' Doesn't Match Start 'b'\" (line 3)\n");
    EXPECT_EQ(RunDump(dir.Path() + "/none.xml").status, 1);
    EXPECT_EQ(RunDump("").status, 2);
}

#endif
