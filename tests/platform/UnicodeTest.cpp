/*
 * Checks conversion between code points, UTF-8 and UTF-16, where U+FFFD takes the place of input
 * that cannot be decoded. One table of byte strings drives two parameterized tests: one decodes
 * each string and encodes it again, the other counts its characters and cuts it at their
 * boundaries. Both rely on a bad sequence counting as one character. The remaining tests call the
 * single-step functions directly, and there a decoder's returned length decides where the next
 * step starts.
 */
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

using namespace Vask::Unicode;

namespace
{

// Each case: bytes, the characters they give (U+FFFD per bad sequence), and whether they are
// valid UTF-8 as a whole.
struct Utf8Case
{
    const char* name;
    std::string bytes;
    std::u32string text;
    bool valid;
};

// A bad sequence runs only as far as its bytes could still begin a valid character. E2 82 could,
// so the pair gives one U+FFFD. E0 must be followed by A0 to BF, so in E0 9F BF the lead fails
// alone and the two bytes after it are strays, giving three.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "Ab", U"Ab", true},
    {"empty", "", U"", true},
    {"embedded NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
    {"two bytes", "\xC3\xA9", U"\u00E9", true},
    {"three bytes", "\xE2\x82\xAC", U"\u20AC", true},
    {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", true},
    {"last scalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
    {"byte-order mark kept",
     "\xEF\xBB\xBF"
     "a",
     U"\uFEFFa", true},
    {"noncharacter kept", "\xEF\xBF\xBE", U"\uFFFE", true},
    {"stray continuation",
     "a\x80"
     "b",
     U"a\uFFFDb", false},
    {"two stray continuations", "\xBF\xBF", U"\uFFFD\uFFFD", false},
    {"overlong two bytes", "\xC0\x80", U"\uFFFD\uFFFD", false},
    {"overlong slash", "\xC1\xAF", U"\uFFFD\uFFFD", false},
    {"overlong three bytes", "\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD", false},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"high surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
    {"low surrogate",
     "\xED\xBF\xBF"
     "x",
     U"\uFFFD\uFFFD\uFFFDx", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"five-byte form", "\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"lead FF",
     "\xFF"
     "a",
     U"\uFFFDa", false},
    {"truncated at end", "ok\xE2\x82", U"ok\uFFFD", false},
    {"truncated four bytes", "\xF0\x9F\x98", U"\uFFFD", false},
    {"truncated before ascii", "\xE2\x82x", U"\uFFFDx", false},
    {"truncated before lead", "\xC3\xC3\xA9", U"\uFFFD\u00E9", false},
    {"lone lead at end", "\xC3", U"\uFFFD", false},
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case>
{
};

} // namespace

TEST_P(Utf8Decoding, GivesCharactersOrReplacements)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(Utf8ToWide<std::u32string>(c.bytes), c.text);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // A valid text comes back byte for byte; a repaired one comes back as its repair.
    const std::string back = WideToUtf8(c.text);
    // A damaged text cannot return to its bytes: FF followed by a decodes to U+FFFD and a, which
    // encodes as EF BF BD 61.
    if (c.valid)
    {
        EXPECT_EQ(back, c.bytes);
    }
    EXPECT_TRUE(IsValidUtf8(back));
    // The expected string is built with one wchar_t per code point, so this comparison needs a
    // wchar_t wide enough for U+1F600, as on Linux.
    EXPECT_EQ(Utf8ToWide<std::wstring>(back), std::wstring(c.text.begin(), c.text.end()));
}

TEST_P(Utf8Decoding, CountsAndCutsAtCharacters)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(Utf8CharacterCount(c.bytes), c.text.size());
    // A cut before character k keeps exactly the first k characters, and every offset lies on
    // a boundary: the pieces decode to the whole text.
    std::u32string pieces;
    for (size_t k = 0; k <= c.text.size(); ++k)
    {
        // For E2 82 x the offsets are 0, 2 and 3: the truncated sequence is stepped over as one
        // character, never cut in the middle.
        const size_t cut = Utf8CharacterOffset(c.bytes, k);
        ASSERT_LE(cut, c.bytes.size()) << k;
        EXPECT_EQ(Utf8ToWide<std::u32string>(std::string_view(c.bytes).substr(0, cut)), c.text.substr(0, k))
            << k;
        // In the last round k + 1 lies past the final character. By then cut is the end of the
        // bytes, so the piece added is empty.
        const size_t next = Utf8CharacterOffset(c.bytes, k + 1);
        pieces += Utf8ToWide<std::u32string>(std::string_view(c.bytes).substr(cut, next - cut));
    }
    EXPECT_EQ(pieces, c.text);
    EXPECT_EQ(Utf8CharacterOffset(c.bytes, c.text.size()), c.bytes.size());
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so case names must still differ after the replacement: "two bytes" becomes two_bytes.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Decoding, testing::ValuesIn(kUtf8Cases),
                         [](const testing::TestParamInfo<Utf8Case>& info)
                         {
                             std::string name;
                             // The cast matters because isalnum is undefined for a negative char
                             // other than EOF.
                             for (const char* p = info.param.name; *p != 0; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Utf8Sequence, BadSequenceStopsBeforeTheByteThatBreaksIt)
{
    // The bad sequence E2 82 is followed by a good one: one replacement, then the euro sign.
    const std::string bytes = "\xE2\x82\xE2\x82\xAC";
    const Decoded bad = DecodeUtf8(bytes.data(), bytes.size());
    EXPECT_FALSE(bad.valid);
    // E2 calls for two continuation bytes, but the third byte is another lead. The length is
    // therefore 2, not 3, and the next call starts on that lead instead of swallowing it.
    EXPECT_EQ(bad.length, 2u);
    const Decoded good = DecodeUtf8(bytes.data() + 2, bytes.size() - 2);
    EXPECT_TRUE(good.valid);
    EXPECT_EQ(good.code, U'\u20AC');
    EXPECT_EQ(good.length, 3u);
}

TEST(Utf8Encoding, NonScalarValuesBecomeReplacements)
{
    // The valid codes sit on both sides of each change in length: 7F takes one byte and 80 two,
    // 7FF two and 800 three, FFFF three and 10000 four. The surrogates and the values above 10FFFF
    // must all give EF BF BD, the encoding of U+FFFD.
    const struct
    {
        uint32_t code;
        std::string bytes;
    } cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"}, // a negative wchar_t
    };
    for (const auto& c : cases)
    {
        std::string out;
        AppendUtf8(out, c.code);
        EXPECT_EQ(out, c.bytes) << std::hex << c.code;
    }
}

TEST(Utf16, DecodesPairsAndReplacesLoneSurrogates)
{
    const struct
    {
        const char* name;
        std::vector<uint16_t> units;
        std::u32string text;
        bool valid;
    } cases[] = {
        {"plain", {0x0041, 0x00E9, 0xFFFD}, U"A\u00E9\uFFFD", true},
        {"NUL", {0x0000}, std::u32string(1, U'\0'), true},
        {"pair", {0xD83D, 0xDE00}, U"\U0001F600", true},
        {"last pair", {0xDBFF, 0xDFFF}, U"\U0010FFFF", true},
        {"lone high at end", {0x0041, 0xD83D}, U"A\uFFFD", false},
        {"lone high before a character", {0xD83D, 0x0041}, U"\uFFFDA", false},
        {"lone low", {0xDE00, 0x0041}, U"\uFFFDA", false},
        {"reversed pair", {0xDE00, 0xD83D}, U"\uFFFD\uFFFD", false},
        {"two highs then a low", {0xD83D, 0xD83D, 0xDE00}, U"\uFFFD\U0001F600", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::u32string text;
        bool valid = true;
        // The step comes from the decoder, so a length of zero would never end the loop. A lone
        // high surrogate must take one unit only: in D83D 0041 the A is still decoded afterwards.
        for (size_t i = 0; i < c.units.size();)
        {
            const Decoded d = DecodeUtf16(c.units.data() + i, c.units.size() - i);
            text += d.code;
            // Validity is gathered from the flag, not from the text, because the plain case holds
            // a genuine FFFD that is valid.
            valid = valid && d.valid;
            i += d.length;
        }
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(valid, c.valid);
        // Encoding the decoded text gives the units back exactly when they were valid.
        std::vector<uint16_t> units;
        for (char32_t code : text)
        {
            uint16_t pair[2] = {};
            // The call fills pair and returns how many units it used, before insert reads them.
            // U+1F600 gives two, D83D DE00.
            units.insert(units.end(), pair, pair + EncodeUtf16(code, pair));
        }
        EXPECT_EQ(units == c.units, c.valid);
    }
}

TEST(Utf16, NonScalarValuesEncodeAsReplacement)
{
    for (uint32_t code : {0xD800u, 0xDC00u, 0x110000u, 0xFFFFFFFFu})
    {
        uint16_t units[2] = {};
        ASSERT_EQ(EncodeUtf16(code, units), 1) << std::hex << code;
        EXPECT_EQ(units[0], 0xFFFD);
    }
}
