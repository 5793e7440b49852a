/*
 * Runs ConfigParser over small UTF-16 files in a temporary folder and compares items and exact
 * error texts. An error text ends in a trail with one "(file:line)" for each open file, the
 * outermost first. The parsers are built with true to throw a ParserException on an error or with
 * false to only record it; GetError returns the recorded text in both cases. Structural and
 * include errors end the reading, while errors inside a value do not.
 */
#include "TarnLib/ConfigParser.h"

#include "TarnLib/ParserException.h"
#include "TarnLib/TempTextDir.h"

#include <gtest/gtest.h>

namespace Vask
{
namespace
{

// Reads a whole file the way the game's readers do: known keys are read, anything else is an
// error. Returns the recorded error text.
std::wstring ReadWithKnownKeys(ConfigParser& parser, std::vector<std::wstring>* keys = nullptr)
{
    // The exception can be dropped because the parser has recorded the text as well, so the helper
    // serves throwing and quiet parsers alike.
    try
    {
        while (parser.ReadNext())
        {
            if (parser.GetType() != ConfigParser::TYPE_KEY)
                continue;
            if (!parser.KeyIs(L"Count") && !parser.KeyIs(L"Name"))
                parser.ErrorUnexpectedKey();
            else if (keys)
                keys->push_back(parser.GetKey());
        }
    }
    catch (const ParserException&)
    {
    }
    return parser.GetError();
}

TEST(ConfigParserTest, ErrorTrailShowsEveryOpenFile)
{
    TestSupport::TempTextDir dir;
    const std::string stages = dir.WriteUtf16("levels/stages.cfg", L"// stages\n"
                                                                   L"Count: 1\n"
                                                                   L"IncludeFile: common.cfg\n"
                                                                   L"Name: never read\n");
    // Seven line feeds come before Foo, and that is the number reported; the two in its continued
    // value do not count. In stages.cfg the include line has been read to its end, which gives 3.
    dir.WriteUtf16("levels/common.cfg", L"\n\n\nName: a\n\n\n\n"
                                        L"Foo: value that \\\n continues\n"
                                        L"Count: 2\n");

    ConfigParser parser(true);
    ASSERT_TRUE(parser.Open(stages, true));
    std::vector<std::wstring> keys;
    EXPECT_EQ(ReadWithKnownKeys(parser, &keys), L"Unexpected Key - Foo (stages.cfg:3)(common.cfg:7)");
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Count", L"Name"}));
    // After an error the parser yields no more items, so the second Count is not reached.
    EXPECT_FALSE(parser.ReadNext());

    // The first error wins: later ones neither change the text nor throw.
    EXPECT_NO_THROW(parser.ErrorUnexpectedKey());
    EXPECT_NO_THROW(parser.Error(L"Other", false, true));
    EXPECT_EQ(parser.GetError(), L"Unexpected Key - Foo (stages.cfg:3)(common.cfg:7)");
}

TEST(ConfigParserTest, StructuralErrors)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* error;
        int items; // successful ReadNext calls before the failure
    };
    // The line number counts the line feeds read so far: a brace at the very start is at 0, and a
    // missing "{" is noticed only after the line feed, at 1. "Count : 3" fails because the blank
    // before the colon makes it read as a group. The broken quote still counts as one item, and B
    // after it is not read.
    const Case cases[] = {
        {L"}\n", L"Unexpected } (a.cfg:0)", 0},
        {L"A: 1\n\n}", L"Unexpected } (a.cfg:2)", 1},
        {L"Item Name\nKey: 1\n", L"Expecting { (a.cfg:1)", 0},
        {L"Count : 3\n", L"Expecting { (a.cfg:1)", 0},
        {L"Item {\n  A: 1\n", L"Expecting '}' (a.cfg:2)", 2},
        {L"Text: \"abc\ndef\"\nB: 2\n", L"Carriage return found in quote (a.cfg:1)", 1},
        {L"IncludeFile: nope.cfg\nA: 1\n", L"File not found: nope.cfg\n (a.cfg:1)", 0},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own folder and parser, since a recorded error would stay with the
        // parser.
        TestSupport::TempTextDir dir;
        ConfigParser parser(false);
        ASSERT_TRUE(parser.Open(dir.WriteUtf16("a.cfg", c.text), true));
        int items = 0;
        while (parser.ReadNext())
            ++items;
        EXPECT_EQ(parser.GetError(), c.error) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }

    // Thrown with the same text when throwing is on.
    TestSupport::TempTextDir dir;
    ConfigParser parser(true);
    ASSERT_TRUE(parser.Open(dir.WriteUtf16("a.cfg", L"Item Name\n;"), true));
    try
    {
        parser.ReadNext();
        ADD_FAILURE() << "no exception";
    }
    catch (const ParserException& e)
    {
        EXPECT_EQ(e.mMessage, L"Expecting { (a.cfg:1)");
    }
}

TEST(ConfigParserTest, FailedOpenAndFailedInclude)
{
    TestSupport::TempTextDir dir;
    // With false as its second argument, Open reports a missing file by its result alone: no text
    // is recorded and even a throwing parser does not throw.
    ConfigParser quiet(true);
    EXPECT_FALSE(quiet.Open(dir.Path("missing.cfg"), false));
    EXPECT_EQ(quiet.GetError(), L"");
    EXPECT_FALSE(quiet.ReadNext());

    ConfigParser loud(false);
    EXPECT_FALSE(loud.Open(dir.Path("missing.cfg"), true));
    const std::string missing = dir.Path("missing.cfg");
    // The path is widened byte by byte, which is right for plain ASCII paths only.
    EXPECT_EQ(loud.GetError(),
              L"Unable to open file: " + std::wstring(missing.begin(), missing.end()) + L" (missing.cfg:0)");

    ConfigParser include(false);
    ASSERT_TRUE(include.Open(dir.WriteUtf16("a.cfg", L"A: 1\nincludeFILE: sub/x.cfg\n"), true));
    EXPECT_TRUE(include.ReadNext());
    // The read fails, yet type and key still describe the include line, with the key spelled as in
    // the file.
    EXPECT_FALSE(include.ReadNext());
    EXPECT_EQ(include.GetType(), ConfigParser::TYPE_KEY);
    EXPECT_EQ(include.GetKey(), L"includeFILE");
    EXPECT_EQ(include.GetError(), L"File not found: sub/x.cfg\n (a.cfg:2)");
}

TEST(ConfigParserTest, GroupsAndTheirQueries)
{
    TestSupport::TempTextDir dir;
    ConfigParser parser(false);
    ASSERT_TRUE(parser.Open(dir.WriteUtf16("g.cfg", L"Stage One {\n  Level \"Two\" {\n  }\n}\n"), true));
    EXPECT_EQ(parser.GetType(), ConfigParser::TYPE_NONE);
    EXPECT_EQ(parser.GetGroupName(), L"");

    ASSERT_TRUE(parser.ReadNext());
    EXPECT_EQ(parser.GetType(), ConfigParser::TYPE_GROUP_START);
    // The type is compared without regard to case. The number is the expected depth, the outermost
    // group being 1, and -1 accepts the group at depth 2 below.
    EXPECT_TRUE(parser.GroupTypeIs(L"stage", 1));
    // The unquoted name runs up to the brace and keeps its blank; the quoted one below ends at its
    // quote.
    EXPECT_EQ(parser.GetGroupName(), L"One ");

    ASSERT_TRUE(parser.ReadNext());
    EXPECT_TRUE(parser.GroupTypeIs(L"LEVEL", -1));
    EXPECT_EQ(parser.GetGroupName(), L"Two");

    ASSERT_TRUE(parser.ReadNext());
    EXPECT_EQ(parser.GetType(), ConfigParser::TYPE_GROUP_END);
    EXPECT_EQ(parser.GetGroupName(), L"Two"); // still the innermost during the end item
    // The depth, too, still includes the group that is ending.
    EXPECT_EQ(parser.GetGroupDepth(), 2);

    ASSERT_TRUE(parser.ReadNext());
    EXPECT_EQ(parser.GetType(), ConfigParser::TYPE_GROUP_END);
    EXPECT_EQ(parser.GetGroupName(), L"One ");
    // The type matches but the depth is 1, not 2. The query itself records the error, and the next
    // read therefore fails.
    EXPECT_FALSE(parser.GroupTypeIs(L"Stage", 2));
    EXPECT_EQ(parser.GetError(), L"Unexpected Group - Stage (g.cfg:3)");
    EXPECT_FALSE(parser.ReadNext());
}

TEST(ConfigParserTest, ValueErrorsJoinTheTrailAndReadingGoesOn)
{
    TestSupport::TempTextDir dir;
    const std::string path = dir.WriteUtf16("v.cfg", L"A: 1, x\nB: 2\n");

    ConfigParser quiet(false);
    ASSERT_TRUE(quiet.Open(path, true));
    ASSERT_TRUE(quiet.ReadNext());
    StringParser* value = quiet.GetValParser();
    EXPECT_EQ(value->ReadInt(), 1);
    EXPECT_TRUE(value->EnsureNextChar(L','));
    // A failed number reads as 0 and puts the error on record, but the next ReadNext still
    // delivers B.
    EXPECT_EQ(value->ReadInt(), 0);
    EXPECT_EQ(quiet.GetError(), L"Expecting Integer (v.cfg:1)");
    ASSERT_TRUE(quiet.ReadNext());
    EXPECT_EQ(quiet.GetValParser()->ReadInt(), 2);

    ConfigParser loud(true);
    ASSERT_TRUE(loud.Open(path, true));
    ASSERT_TRUE(loud.ReadNext());
    value = loud.GetValParser();
    value->ReadInt();
    value->EnsureNextChar(L',');
    try
    {
        value->ReadInt();
        ADD_FAILURE() << "no exception";
    }
    catch (const ParserException& e)
    {
        EXPECT_EQ(e.mMessage, L"Expecting Integer"); // the value parser's bare message
    }
    // The exception carries no trail, so a caller that needs the place must ask the parser for it.
    EXPECT_NO_THROW(EXPECT_EQ(loud.GetError(), L"Expecting Integer (v.cfg:1)"));
}

TEST(ConfigParserTest, IncludesStayInsideTheIncludingFolder)
{
    struct Case
    {
        const wchar_t* include;
        const wchar_t* error;
    };
    // The check follows the path step by step: "sub/../../secret.cfg" enters one folder and leaves
    // two, while "./sub/./../ok.cfg" ends where it began and is allowed. b.cfg is refused although
    // its target lies within top, because the limit is the folder of the file that includes.
    const Case cases[] = {
        {L"../secret.cfg", L"Include path not allowed: ../secret.cfg (a.cfg:1)"},
        {L"sub/../../secret.cfg", L"Include path not allowed: sub/../../secret.cfg (a.cfg:1)"},
        {L"/etc/passwd", L"Include path not allowed: /etc/passwd (a.cfg:1)"},
        {L"sub\\b.cfg", L"Include path not allowed: sub\\b.cfg (a.cfg:1)"},
        // A nested include may not climb out of its own folder either.
        {L"sub/b.cfg", L"Include path not allowed: ../ok.cfg (a.cfg:1)(b.cfg:1)"},
        {L"./sub/./../ok.cfg", L""},
    };
    for (const Case& c : cases)
    {
        TestSupport::TempTextDir dir;
        // This file exists just outside top, so the expected refusal cannot be mistaken for a file
        // that was not found.
        dir.WriteUtf16("secret.cfg", L"Name: leaked\n");
        dir.WriteUtf16("top/ok.cfg", L"Count: 1\n");
        dir.WriteUtf16("top/sub/b.cfg", L"IncludeFile: ../ok.cfg\n");
        const std::string path =
            dir.WriteUtf16("top/a.cfg", L"IncludeFile: " + std::wstring(c.include) + L"\n");
        ConfigParser parser(true);
        ASSERT_TRUE(parser.Open(path, true));
        std::vector<std::wstring> keys;
        EXPECT_EQ(ReadWithKnownKeys(parser, &keys), c.error) << c.include;
        // A refused include must deliver no key at all; the allowed one delivers the Count of
        // ok.cfg.
        EXPECT_EQ(keys.size(), *c.error ? 0u : 1u) << c.include;
    }
}

TEST(ConfigParserTest, IncludeCyclesAndDepthAreBounded)
{
    TestSupport::TempTextDir dir;
    ConfigParser self(true);
    ASSERT_TRUE(self.Open(dir.WriteUtf16("self.cfg", L"Count: 1\nIncludeFile: self.cfg\n"), true));
    EXPECT_EQ(ReadWithKnownKeys(self), L"Include cycle: self.cfg (self.cfg:2)");

    dir.WriteUtf16("sub/b.cfg", L"IncludeFile: c.cfg\n");
    dir.WriteUtf16("sub/c.cfg", L"IncludeFile: ../sub/b.cfg\n"); // leaves the folder: refused first
    dir.WriteUtf16("sub/d.cfg", L"IncludeFile: e.cfg\n");
    dir.WriteUtf16("sub/e.cfg", L"IncludeFile: ./d.cfg\n");
    // d.cfg includes e.cfg, which names d.cfg again as "./d.cfg". The cycle is found despite the
    // different spelling, and the message quotes the path as written.
    ConfigParser loop(false);
    ASSERT_TRUE(loop.Open(dir.WriteUtf16("sub/a.cfg", L"IncludeFile: d.cfg\n"), true));
    EXPECT_FALSE(loop.ReadNext());
    EXPECT_EQ(loop.GetError(), L"Include cycle: ./d.cfg (a.cfg:1)(d.cfg:1)(e.cfg:1)");

    // A chain longer than the open-file limit stops with an error instead of running on.
    const int chain = static_cast<int>(ConfigParser::kMaxOpenFiles) + 8;
    for (int i = 0; i < chain; ++i)
        dir.WriteUtf16("chain/f" + std::to_string(i) + ".cfg",
                       L"IncludeFile: f" + std::to_wstring(i + 1) + L".cfg\n");
    ConfigParser deep(true);
    ASSERT_TRUE(deep.Open(dir.Path("chain/f0.cfg"), true));
    const std::wstring error = ReadWithKnownKeys(deep);
    const std::wstring expected =
        L"Includes nested too deeply: f" + std::to_wstring(ConfigParser::kMaxOpenFiles) + L".cfg (f0.cfg:1)";
    // Only the beginning is compared, as the trail goes on with an entry for every open file.
    EXPECT_EQ(error.substr(0, expected.size()), expected);
}

TEST(ConfigParserTest, ManyIncludesInOneFileDoNotNest)
{
    TestSupport::TempTextDir dir;
    dir.WriteUtf16("empty.cfg", L"");
    std::wstring text;
    // An included file is finished before the next include line is read, so neither the depth
    // limit nor the cycle check may count it again.
    for (int i = 0; i < 20000; ++i)
        text += L"IncludeFile: empty.cfg\n";
    text += L"Count: 7\n";
    ConfigParser parser(true);
    ASSERT_TRUE(parser.Open(dir.WriteUtf16("many.cfg", text), true));
    // A single call has to pass all 20000 includes, as none of them yields an item, before it
    // returns Count.
    ASSERT_TRUE(parser.ReadNext());
    EXPECT_EQ(parser.GetKey(), L"Count");
    EXPECT_FALSE(parser.ReadNext());
    EXPECT_EQ(parser.GetError(), L"");
}

} // namespace
} // namespace Vask
