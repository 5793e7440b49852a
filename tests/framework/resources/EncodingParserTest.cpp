/*
 * Feeds short byte sequences and in-memory strings to EncodingParser and compares every result, up
 * to and including the end, with an expected list. ReadAll turns the parser's output into Step
 * values, so one comparison covers characters, refusals and the end together. The table test
 * writes each byte string to a temporary file; the later tests cover state that lives between
 * calls, such as pushed-back characters, string sources and byte order. Where a test sets an
 * encoding, it does so before OpenFile.
 */
#include "framework/resources/EncodingParser.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

using Vask::EncodingParser;

namespace
{

// One delivered character, or the result that ended the reading.
struct Step
{
    EncodingParser::CharResult result;
    wchar_t c;
    bool operator==(const Step& o) const
    {
        // The character counts only for CHAR_OK, so two refusals or two ends are equal whatever c
        // holds.
        return result == o.result && (result != EncodingParser::CHAR_OK || c == o.c);
    }
};

std::ostream& operator<<(std::ostream& os, const Step& s)
{
    // The character is printed in hex, so Ok(L'A') shows 0x41; std::dec is needed because hex
    // would stick to the stream.
    return os << "{" << int(s.result) << ", 0x" << std::hex << unsigned(s.c) << std::dec << "}";
}

// Reads up to the first CHAR_END (at most 'limit' steps), recording every result.
std::vector<Step> ReadAll(EncodingParser& p, size_t limit = 32)
{
    std::vector<Step> steps;
    // The limit turns a parser that never reports the end into a failed comparison instead of an
    // endless loop. The expected lists are far shorter than 32 steps.
    while (steps.size() < limit)
    {
        wchar_t c = 0;
        auto r = p.GetChar(&c);
        steps.push_back({r, r == EncodingParser::CHAR_OK ? c : 0});
        if (r == EncodingParser::CHAR_END)
            break;
    }
    return steps;
}

Step Ok(wchar_t c)
{
    return {EncodingParser::CHAR_OK, c};
}
const Step kEnd{EncodingParser::CHAR_END, 0};
const Step kBad{EncodingParser::CHAR_INVALID, 0};

struct FileCase
{
    const char* name;
    // Contents with zero bytes need the s suffix in the table: converted from a plain literal,
    // "A\0" would stop after one byte.
    std::string bytes;
    int forced; // -1: detect
    std::vector<Step> expected;
};

} // namespace

TEST(EncodingParser, DecodesFilesByMarkAndForcedEncoding)
{
    // A hex escape takes every hex digit that follows, so "\xFE" and "A" are separate literals;
    // joined, they would be read as one escape. The surrogates D83D DE00 make 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600, expected as a single step, which needs a wchar_t wider than 16 bits.
    // After E2 the wrong byte 'A' is used up, so 'B' comes next, while a lone FC leaves 'A' to be
    // read. An odd last UTF-16 byte is dropped silently, but a cut UTF-8 sequence is refused.
    const std::vector<FileCase> cases = {
        {"utf16le_bom",
         "\xFF\xFE"
         "A\0"s,
         -1,
         {Ok(L'A'), kEnd}},
        {"utf16be_bom", "\xFE\xFF\0A"s, -1, {Ok(L'A'), kEnd}},
        {"utf16_no_bom_is_bytes", "A\0"s, -1, {Ok(L'A'), Ok(0), kEnd}},
        {"utf8_bom",
         "\xEF\xBB\xBF"
         "A",
         -1,
         {Ok(L'A'), kEnd}},
        {"utf8_bom_only", "\xEF\xBB\xBF", -1, {kEnd}},
        {"one_byte", "\xEF", -1, {Ok(0xEF), kEnd}},
        {"two_bytes_no_utf16_mark", "\xEF\xBB", -1, {Ok(0xEF), Ok(0xBB), kEnd}},
        {"latin1_without_mark", "caf\xE9", -1, {Ok(L'c'), Ok(L'a'), Ok(L'f'), Ok(0xE9), kEnd}},
        {"utf8_overlong", "\xEF\xBB\xBF\xC0\x80", -1, {kBad, kEnd}},
        {"utf8_surrogate", "\xEF\xBB\xBF\xED\xA0\x80", -1, {kBad, kEnd}},
        {"utf8_fffe", "\xEF\xBB\xBF\xEF\xBF\xBE", -1, {kBad, kEnd}},
        {"utf8_fc_alone",
         "\xEF\xBB\xBF\xFC"
         "A",
         -1,
         {kBad, Ok(L'A'), kEnd}},
        {"utf8_stray_continuation",
         "\xEF\xBB\xBF\x80"
         "A",
         -1,
         {kBad, Ok(L'A'), kEnd}},
        {"utf8_four_bytes", "\xEF\xBB\xBF\xF0\x9F\x98\x80", -1, {Ok(0x1F600), kEnd}},
        {"utf8_last_scalar", "\xEF\xBB\xBF\xF4\x8F\xBF\xBF", -1, {Ok(0x10FFFF), kEnd}},
        // Sequences are read whole and then refused.
        {"utf8_above_10ffff",
         "\xEF\xBB\xBF\xF4\x90\x80\x80"
         "A",
         -1,
         {kBad, Ok(L'A'), kEnd}},
        {"utf8_five_bytes",
         "\xEF\xBB\xBF\xF8\x88\x80\x80\x80"
         "A",
         -1,
         {kBad, Ok(L'A'), kEnd}},
        {"utf8_cut_off", "\xEF\xBB\xBF\xE2\x82", -1, {kBad, kEnd}},
        {"utf8_bad_continuation_consumed",
         "\xEF\xBB\xBF\xE2"
         "AB",
         -1,
         {kBad, Ok(L'B'), kEnd}},
        {"utf8_forced_drops_first_feff",
         "A\xEF\xBB\xBF"
         "B",
         EncodingParser::ENCODING_UTF8,
         {Ok(L'A'), Ok(L'B'), kEnd}},
        {"utf8_second_feff_kept",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "B",
         -1,
         {Ok(0xFEFF), Ok(L'B'), kEnd}},
        {"utf16_pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, -1, {Ok(0x1F600), kEnd}},
        {"utf16_bad_pair",
         "\xFF\xFE\x3D\xD8"
         "A\0"s,
         -1,
         {kBad, kEnd}},
        {"utf16_lone_low",
         "\xFF\xFE\x00\xDE"
         "A\0"s,
         -1,
         {kBad, Ok(L'A'), kEnd}},
        {"utf16_high_at_end", "\xFF\xFE\x3D\xD8"s, -1, {kBad, kEnd}},
        {"utf16_odd_trailing_byte",
         "\xFF\xFE"
         "A\0B"s,
         -1,
         {Ok(L'A'), kEnd}},
        {"utf16be_pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, -1, {Ok(0x1F600), kEnd}},
        {"utf16_forced_no_bom", "A\0B\0"s, EncodingParser::ENCODING_UTF16, {Ok(L'A'), Ok(L'B'), kEnd}},
        {"utf16le_forced_keeps_bom",
         "\xFF\xFE"
         "A\0"s,
         EncodingParser::ENCODING_UTF16_LE,
         {Ok(0xFEFF), Ok(L'A'), kEnd}},
        {"utf16be_forced",
         "\0A\xD8\x3D\xDE\x00"s,
         EncodingParser::ENCODING_UTF16_BE,
         {Ok(L'A'), Ok(0x1F600), kEnd}},
        {"ascii_forced_keeps_bom",
         "\xEF\xBB\xBF",
         EncodingParser::ENCODING_ASCII,
         {Ok(0xEF), Ok(0xBB), Ok(0xBF), kEnd}},
        {"empty", "", -1, {kEnd}},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        // A new parser for each case, because a set encoding and the UTF-16 byte order outlive a
        // file.
        EncodingParser p;
        if (c.forced >= 0)
            p.SetEncodingType(EncodingParser::EncodingType(c.forced));
        ASSERT_TRUE(p.OpenFile(dir.Write(c.name, c.bytes))) << c.name;
        EXPECT_EQ(ReadAll(p), c.expected) << c.name;
        EXPECT_TRUE(p.EndOfFile()) << c.name;
    }
}

TEST(EncodingParser, EndOfFileTurnsTrueOnlyAfterAReadMeetsTheEnd)
{
    TempDir dir;
    EncodingParser p;
    EXPECT_TRUE(p.EndOfFile());
    ASSERT_TRUE(p.OpenFile(dir.Write("a", "A")));
    wchar_t c = 0;
    EXPECT_EQ(p.GetChar(&c), EncodingParser::CHAR_OK);
    // The single byte has been delivered, but no read has met the end yet, so this is still false.
    EXPECT_FALSE(p.EndOfFile());
    // The pushed-back character is delivered before the file is read again, and the read after it
    // is the one that meets the end.
    p.PutChar(L'z');
    EXPECT_FALSE(p.EndOfFile());
    EXPECT_EQ(p.GetChar(&c), EncodingParser::CHAR_OK);
    EXPECT_EQ(c, L'z');
    EXPECT_EQ(p.GetChar(&c), EncodingParser::CHAR_END);
    EXPECT_TRUE(p.EndOfFile());
    EXPECT_EQ(p.GetChar(nullptr), EncodingParser::CHAR_NO_TARGET);
    EXPECT_TRUE(p.CloseFile());
    // CloseFile reports whether there was a file to close, so the second call fails.
    EXPECT_FALSE(p.CloseFile());
}

TEST(EncodingParser, UTF16ByteOrderIsKeptFromFileToFile)
{
    TempDir dir;
    EncodingParser p;
    p.SetEncodingType(EncodingParser::ENCODING_UTF16);
    // The mark FE FF switches the parser to big-endian. The second file has no mark, and its bytes
    // 00 42 give 'B' only if that order was kept; read little-endian they would give 0x4200.
    ASSERT_TRUE(p.OpenFile(dir.Write("be", "\xFE\xFF\0A"s)));
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(L'A'), kEnd}));
    ASSERT_TRUE(p.OpenFile(dir.Write("be2", "\0B"s)));
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(L'B'), kEnd}));
}

TEST(EncodingParser, PushBackAndStringSources)
{
    EncodingParser p;
    p.PutChar(L'x');
    p.PutChar(L'y');
    // Pushed-back characters come out last in, first out.
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(L'y'), Ok(L'x'), kEnd}));

    p.PutChar(L'x');
    // PutString keeps the order within its text but goes ahead of what was pushed back earlier, so
    // "ab" comes before 'x'.
    p.PutString(L"ab");
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(L'a'), Ok(L'b'), Ok(L'x'), kEnd}));

    // A new string source discards pending pushed-back characters, so 'q' never appears.
    p.PutChar(L'q');
    p.SetStringSource(std::wstring(L"hi"));
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(L'h'), Ok(L'i'), kEnd}));

    // A narrow source gives one character for each byte, without UTF-8 decoding and without sign
    // extension: 0x80 stays 0x80.
    p.SetStringSource(std::string("\x80\xFF"));
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(0x80), Ok(0xFF), kEnd}));
}

TEST(EncodingParser, StringSourceComesBeforeAnOpenFile)
{
    TempDir dir;
    EncodingParser p;
    ASSERT_TRUE(p.OpenFile(dir.Write("f", "C")));
    // Setting a source after the open leaves the file in place: when "AB" runs out, reading goes
    // on with 'C' and reports no end in between.
    p.SetStringSource(std::wstring(L"AB"));
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(L'A'), Ok(L'B'), Ok(L'C'), kEnd}));
}

TEST(EncodingParser, FailedOpenAndUnknownEncodingChangeNothing)
{
    TempDir dir;
    EncodingParser p;
    p.SetEncodingType(EncodingParser::EncodingType(7));
    // Still detecting: a UTF-8 mark selects UTF-8.
    ASSERT_TRUE(p.OpenFile(dir.Write("u", "\xEF\xBB\xBF\xC3\xA9")));
    // The bytes C3 A9 decode as (3 << 6) | 0x29 = 0xE9; read as single bytes they would give two
    // characters.
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(0xE9), kEnd}));

    p.PutChar(L'k');
    // The failed open must leave the pushed-back 'k' in place.
    EXPECT_FALSE(p.OpenFile(dir.Path() + "/missing"));
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{Ok(L'k'), kEnd}));
}

TEST(EncodingParser, AFolderOpenedAsAFileEndsInsteadOfLooping)
{
    TempDir dir;
    EncodingParser p;
    if (!p.OpenFile(dir.Path()))
        GTEST_SKIP() << "the platform refuses to open folders";
    // A read that fails on a folder has to count as the end; otherwise ReadAll would fill up to
    // its limit.
    EXPECT_EQ(ReadAll(p), (std::vector<Step>{kEnd}));
    EXPECT_TRUE(p.EndOfFile());
}
