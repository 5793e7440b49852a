#include "TarnLib/TextReader.h"

#include "TarnLib/ConfigParser.h"
#include "TarnLib/TempTextDir.h"
#include "support/PipeReads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Vask
{
namespace
{

std::wstring ReadAll(TextReader& reader)
{
    std::wstring out;
    while (!reader.EndOfFile())
        out += reader.NextChar();
    return out;
}

TEST(TextReaderTest, DropsTheFirstUnitAndCountsLineFeeds)
{
    TestSupport::TempTextDir dir;
    TextReader reader;
    ASSERT_TRUE(reader.Open(dir.WriteUtf16("a.cfg", L"ab\nc\n\u0416")));
    EXPECT_EQ(reader.PeekChar(), 0xFEFF); // PeekChar sees the mark itself
    EXPECT_EQ(ReadAll(reader), L"ab\nc\n\u0416");
    EXPECT_EQ(reader.GetLine(), 2);
    EXPECT_EQ(reader.NextChar(), 0);
    EXPECT_EQ(reader.PeekChar(), 0);

    // Without a mark the first character is lost.
    TextReader plain;
    ASSERT_TRUE(plain.Open(dir.WriteUtf16("b.cfg", L"xyz", false)));
    EXPECT_EQ(ReadAll(plain), L"yz");

    // ... unless it is whitespace, which SkipWhitespace steps over first.
    TextReader spaced;
    ASSERT_TRUE(spaced.Open(dir.WriteUtf16("c.cfg", L"\n\tq", false)));
    spaced.SkipWhitespace();
    EXPECT_EQ(spaced.GetLine(), 1);
    EXPECT_EQ(spaced.NextChar(), L'q');
}

TEST(TextReaderTest, ShortFilesStayInsideTheBuffer)
{
    TestSupport::TempTextDir dir;
    struct Case
    {
        const char* bytes;
        size_t size;
        uint32_t length;
    };
    const Case cases[] = {
        {"", 0, 0},         // empty
        {"\xFF", 1, 0},     // one odd byte
        {"\xFF\xFE", 2, 1}, // the mark alone: one unit
        {"\xFF\xFE"
         "a",
         3, 1}, // the odd last byte is dropped
        {"\xFF\xFE"
         "a\0b",
         5, 2},
    };
    for (const Case& c : cases)
    {
        TextReader reader;
        ASSERT_TRUE(reader.Open(dir.WriteBytes("short.cfg", std::string(c.bytes, c.size))));
        EXPECT_EQ(reader.GetLength(), c.length) << c.size;
        std::wstring text;
        for (int i = 0; i < 4; ++i)
            text += reader.NextChar();
        EXPECT_TRUE(reader.EndOfFile()) << c.size;
        EXPECT_LE(reader.GetPosition(), reader.GetLength()) << c.size;
        EXPECT_EQ(text[0], c.length == 2 ? L'a' : 0) << c.size;
        EXPECT_FALSE(reader.GotoChar(L'x', true));
        EXPECT_LE(reader.GetPosition(), reader.GetLength()) << c.size;
    }
}

TEST(TextReaderTest, OpenFailsOnMissingFilesFoldersAndPipes)
{
    TestSupport::TempTextDir dir;
    TextReader reader;
    EXPECT_FALSE(reader.Open(dir.Path("missing.cfg")));
    dir.WriteUtf16("sub/x.cfg", L"x");
    EXPECT_FALSE(reader.Open(dir.Path("sub")));
    // A pipe no one writes is not waited on.
    ASSERT_EQ(mkfifo(dir.Path("pipe.cfg").c_str(), 0600), 0);
    bool opened = true;
    EXPECT_TRUE(VaskTest::EndsWithoutAWriter(dir.Path("pipe.cfg"),
                                             [&] { opened = reader.Open(dir.Path("pipe.cfg")); }));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(reader.EndOfFile());
}

// A file past the bound, its text at the front and the rest sparse (as a 2 GiB update notice would
// be, kept to just past the bound here): refused by its size, unread, and the reason told; the
// file stays as it was.
TEST(TextReaderTest, AFilePastTheBoundIsRefusedUnread)
{
    TestSupport::TempTextDir dir;
    const std::string path = dir.WriteUtf16("latestVersion.cfg", L"version: 9.9.9.9\n");
    std::filesystem::resize_file(path, TextReader::kMaxFileSize + 2);
    TextReader reader;
    EXPECT_FALSE(reader.Open(path));
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_EQ(reader.Failure(), "larger than " + std::to_string(TextReader::kMaxFileSize) + " bytes");
    EXPECT_EQ(std::filesystem::file_size(path), TextReader::kMaxFileSize + 2);

    ConfigParser parser(false);
    EXPECT_FALSE(parser.Open(path, true));
    EXPECT_EQ(parser.GetError(), L"Unable to open file: " + std::wstring(path.begin(), path.end()) +
                                     L": larger than " + std::to_wstring(TextReader::kMaxFileSize) +
                                     L" bytes (latestVersion.cfg:0)");
    // A file the reader takes tells no failure.
    EXPECT_TRUE(reader.Open(dir.WriteUtf16("small.cfg", L"x")));
    EXPECT_EQ(reader.Failure(), "");
}

TEST(TextReaderTest, StepsBackAndRewindsKeepingTheLineCount)
{
    TestSupport::TempTextDir dir;
    TextReader reader;
    ASSERT_TRUE(reader.Open(dir.WriteUtf16("a.cfg", L"a\nb")));
    EXPECT_EQ(reader.NextChar(), L'a');
    reader.Mark();
    EXPECT_EQ(reader.NextChar(), L'\n');
    EXPECT_EQ(reader.GetLine(), 1);
    reader.UngetChar();
    EXPECT_EQ(reader.GetLine(), 0);
    EXPECT_EQ(reader.NextChar(), L'\n');
    EXPECT_EQ(reader.NextChar(), L'b');
    reader.RewindToMark();
    EXPECT_EQ(reader.GetLine(), 1);
    EXPECT_EQ(reader.NextChar(), L'\n');
}

TEST(TextReaderTest, RunsForwardToCharactersAndStrings)
{
    TestSupport::TempTextDir dir;
    const std::string path = dir.WriteUtf16("a.cfg", L"a**/b\nc*/");

    TextReader reader;
    ASSERT_TRUE(reader.Open(path));
    ASSERT_TRUE(reader.GotoString(L"*/", true)); // the attempt from the first star is retried
    EXPECT_EQ(reader.NextChar(), L'b');

    TextReader before;
    ASSERT_TRUE(before.Open(path));
    ASSERT_TRUE(before.GotoString(L"*/", false));
    EXPECT_EQ(before.NextChar(), L'*');
    EXPECT_EQ(before.NextChar(), L'/');

    TextReader toChar;
    ASSERT_TRUE(toChar.Open(path));
    ASSERT_TRUE(toChar.GotoChar(L'\n', false));
    EXPECT_EQ(toChar.GetLine(), 0);
    EXPECT_EQ(toChar.PeekChar(), L'\n');
    ASSERT_TRUE(toChar.GotoChar(L'\n', true));
    EXPECT_EQ(toChar.GetLine(), 1);
    EXPECT_EQ(toChar.PeekChar(), L'c');
    EXPECT_FALSE(toChar.GotoString(L"*/x", true));
    EXPECT_TRUE(toChar.EndOfFile());
}

} // namespace
} // namespace Vask
