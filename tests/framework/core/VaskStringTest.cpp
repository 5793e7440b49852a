/*
 * Pins the string helpers with tables of inputs and exact results: formatting, digit grouping,
 * case-insensitive comparison, trimming, entity decoding, number parsing and UTF-8 in both
 * directions. Number cases pass through one template that runs the narrow and the wide parser.
 * StrFormat_ and CommaSeperate_ return pointers into buffers that belong to the calling thread, so
 * their text is copied before it is compared. The locale and the digit separator are process-wide
 * state that some tests change.
 */
#include "framework/core/VaskString.h"
#include "framework/core/StringLessNoCase.h"
#include "framework/core/Utf8.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

using namespace Vask;

namespace
{

// Taking ints lets a table spell bytes above 7F and embedded zeros directly, without a literal
// ending early or a hex escape swallowing the next letter.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(char(b));
    return s;
}

template <typename T> struct ParseCase
{
    const char* text;
    bool ok;
    T value;
};

// Runs each case through the narrow and the wide parser.
template <typename T, size_t N>
void ExpectParses(const ParseCase<T> (&cases)[N], bool (*narrow)(const std::string&, T*),
                  bool (*wide)(const std::wstring&, T*))
{
    for (const ParseCase<T>& c : cases)
    {
        // The 77 shows whether a parser writes its output on failure: rejected texts expect 0, so
        // one that left the argument untouched would fail.
        T value = 77;
        EXPECT_EQ(narrow(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;

        value = 77;
        // The texts are plain ASCII, so widening them byte by byte yields the same characters.
        EXPECT_EQ(wide(std::wstring(c.text, c.text + strlen(c.text)), &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace

TEST(StrFormat, WideAndNarrowFormatting)
{
    EXPECT_EQ(StrFormat(L"Stage %d-%d: %S", 3, 4, L"Dusk"), L"Stage 3-4: Dusk");
    EXPECT_EQ(StrFormat(L"%s/%d", "ab", 7), L"ab/7");
    EXPECT_EQ(StrFormat("%s=%d", "key", -12), "key=-12");
    EXPECT_EQ(StrFormat(L"%ls", L"caf\u00E9"), L"caf\u00E9");
}

TEST(StrFormat, NarrowAndWideArgumentsConvertAsUtf8UnderTheCLocale)
{
    // The C locale cannot encode U+00E9, so correct output shows that the conversion does not rely
    // on the process locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(StrFormat(L"<%s>", "caf\xC3\xA9"), L"<caf\u00E9>");
    EXPECT_EQ(StrFormat("<%ls>", L"caf\u00E9"), "<caf\xC3\xA9>");
    EXPECT_EQ(std::wstring(StrFormat_(L"%s %S", "\xE2\x82\xAC", L"\u20AC")), L"\u20AC \u20AC");
    // The process locale is left as it was.
    EXPECT_EQ(wcrtomb(nullptr, L'\0', nullptr), 1u);
    char out[8];
    mbstate_t state{};
    // This failure is the wanted outcome: had StrFormat left a UTF-8 locale active, the call would
    // return two bytes.
    EXPECT_EQ(wcrtomb(out, L'\u00E9', &state), size_t(-1));
}

TEST(StrFormat, LongResultsAreNotCut)
{
    std::wstring wide(5000, L'w');
    EXPECT_EQ(StrFormat(L"<%S>", wide.c_str()), L"<" + wide + L">");
    std::wstring wider(100000, L'v');
    EXPECT_EQ(std::wstring(StrFormat_(L"%S!", wider.c_str())), wider + L"!");
    // The buffer keeps working for short results after it has grown.
    EXPECT_EQ(StrFormat(L"%d", 5), L"5");

    std::string narrow(20000, 'n');
    EXPECT_EQ(StrFormat("[%s]", narrow.c_str()), "[" + narrow + "]");
    // With the terminator these texts need 8192 and 8193 bytes, a pair that would expose an
    // off-by-one cut at an 8192-byte buffer.
    EXPECT_EQ(StrFormat("%s", std::string(8191, 'x').c_str()).size(), 8191u);
    EXPECT_EQ(StrFormat("%s", std::string(8192, 'x').c_str()).size(), 8192u);
}

TEST(StrFormat, BufferFormShowsTheNewestText)
{
    // StrFormat_ hands out a pointer into a reused buffer, so first reads "two 2" after the later
    // call. StrFormat returns a string of its own, which stays as it was.
    wchar_t* first = StrFormat_(L"one %d", 1);
    std::wstring copy = StrFormat(L"copy");
    StrFormat_(L"two %d", 2);
    EXPECT_EQ(std::wstring(first), L"two 2");
    EXPECT_EQ(copy, L"copy");
}

TEST(StrFormat, ThreadsKeepTheirOwnBuffers)
{
    std::vector<std::thread> threads;
    // Each thread touches just its own element, so the counters need no lock, and they are read
    // after the joins.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t, &failures]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    wchar_t* text = StrFormat_(L"%d-%d", t, i);
                    // The formatted text is read after this call, so the two helpers must not
                    // share one buffer even within a thread.
                    wchar_t* commas = CommaSeperate_(t * 1000000 + i);
                    if (std::wstring(text) != std::to_wstring(t) + L"-" + std::to_wstring(i))
                        ++failures[t];
                    if (std::wstring(commas) != CommaSeparate(t * 1000000 + i))
                        ++failures[t];
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(CommaSeparate, GroupsOfThree)
{
    // The negative value gives an empty text, not a signed one. The largest int, 2147483647, needs
    // three separators.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1,000"},
        {1234567, L"1,234,567"},
        {100000, L"100,000"},
        {2147483647, L"2,147,483,647"},
        {-5, L""},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(CommaSeparate(value), expected) << value;

    SetCommaSeparator(L'.');
    EXPECT_EQ(CommaSeparate(1000), L"1.000");
    EXPECT_EQ(std::wstring(CommaSeperate_(12345678)), L"12.345.678");
    // The separator outlives the test, so the comma is set again for the others.
    SetCommaSeparator(L',');
}

TEST(StrPrefixNoCase, Cases)
{
    struct Case
    {
        const char* str;
        const char* prefix;
        int limit;
        bool expected;
    };
    // The limit caps how many characters are compared: abc and abd agree for 2 but not for 3, and
    // with 0 or -1 nothing is compared, so x matches y. A text shorter than its prefix fails,
    // while an empty prefix matches.
    const Case cases[] = {
        {"Hello", "HE", 10000000, true},
        {"He", "hello", 10000000, false},
        {"abc", "abd", 2, true},
        {"abc", "abd", 3, false},
        {"abc", "ABC", 10000000, true},
        {"", "", 10000000, true},
        {"abc", "", 10000000, true},
        {"", "a", 10000000, false},
        {"x", "y", 0, true},
        {"x", "y", -1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrPrefixNoCase(c.str, c.prefix, c.limit), c.expected)
            << c.str << " / " << c.prefix << " / " << c.limit;
}

TEST(CaseInsensitiveCompare, NarrowAndWide)
{
    // The qualifier selects this function over the POSIX one of the same name. That one promises
    // just the sign, whereas here the result has to be exactly -1, 0 or 1.
    EXPECT_EQ(Vask::strcasecmp("ABC", "abc"), 0);
    EXPECT_EQ(Vask::strcasecmp("a", "b"), -1);
    EXPECT_EQ(Vask::strcasecmp("b", "A"), 1);
    EXPECT_EQ(Vask::strcasecmp("ab", "abc"), -1);
    EXPECT_EQ(Vask::strcasecmp("abc", "ab"), 1);
    // Bytes from 0x80 up are negative and order before ASCII.
    EXPECT_EQ(Vask::strcasecmp("\xE9", "a"), -1);
    EXPECT_EQ(Vask::strcasecmp("a", "\xE9"), 1);

    EXPECT_EQ(wcsicmp(L"Hello", L"hELLO"), 0);
    EXPECT_EQ(wcsicmp(L"a", L"B"), -1);
    EXPECT_EQ(wcsicmp(L"abc", L"ab"), 1);

    std::map<std::string, int, StringLessNoCase> groups;
    groups["Init"] = 1;
    // Both spellings are the same key to this comparer, so the assignment overwrites the first
    // value and the map keeps one entry.
    groups["INIT"] = 2;
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups["init"], 2);
}

TEST(CaseAndTrim, UpperAndTrim)
{
    EXPECT_EQ(StringToUpper(std::string("abc-Z1")), "ABC-Z1");
    EXPECT_EQ(StringToUpper(std::wstring(L"abc-Z1")), L"ABC-Z1");
    EXPECT_EQ(Upper(L"mixed Case"), L"MIXED CASE");

    // Blanks go from both ends only, tabs and line ends included; the inner space stays.
    EXPECT_EQ(Trim(L"  a b  "), L"a b");
    EXPECT_EQ(Trim(L"   "), L"");
    EXPECT_EQ(Trim(L""), L"");
    EXPECT_EQ(Trim(L"\t\nx\r "), L"x");
}

TEST(XMLDecodeString, EntityTable)
{
    // Whatever stands between an ampersand and the next semicolon is taken as a name. An unknown
    // name leaves a bare ampersand, so &#65; gives & and not A, and "a & b;c" loses " b;". With no
    // semicolon after it, the ampersand and its text stay as they are.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a&lt;b&gt;&amp;&cr;", L"a<b>&\n"},
        {L"&quot;&apos;&nbsp;", L"\"' "},
        {L"&#65;", L"&"},
        {L"&unknown;x", L"&x"},
        {L"fish & chips", L"fish & chips"},
        {L"a & b;c", L"a &c"},
        {L"&", L"&"},
        {L"&lt", L"&lt"},
        {L"&;", L"&"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(XMLDecodeString(in), out) << in;
}

TEST(StringToInt, NarrowAndWideTable)
{
    // The x selects hexadecimal only as the second character: 0x10 is 16 and -x10 is -16, while x1
    // and -0x10 fail. A sign or prefix without digits still parses, as 0. Wrapping is modulo 2^32,
    // so 4294967295, one less than that, becomes -1.
    const ParseCase<int> cases[] = {
        {"0", true, 0},
        {"123", true, 123},
        {"-45", true, -45},
        {"0x10", true, 16},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"-x10", true, -16},
        {"0xabcdef", true, 0xABCDEF},
        {"-", true, 0},
        {"0x", true, 0},
        {"-0x10", false, 0},
        {"x1", false, 0},
        {"1x", false, 0},
        {" 1", false, 0},
        {"+1", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
        {"12a", false, 0},
        {"0xg", false, 0},
        {"0x1x", false, 0},
        {"--1", false, 0},
        {"1-", false, 0},
        // Overflow wraps silently.
        {"4294967295", true, -1},
        {"0xFFFFFFFF", true, -1},
        {"2147483648", true, int(0x80000000u)},
    };
    // StringToInt is overloaded; the pointer types in the signature of ExpectParses pick the
    // narrow and the wide version from the same name.
    ExpectParses(cases, &StringToInt, &StringToInt);
}

// Accepted are digits with an optional leading minus and at most one point. Exponents, a plus
// sign, leading blanks, inf and nan are refused, although strtod would take them. A lone point or
// minus parses as 0.
TEST(StringToDouble, NarrowAndWideTable)
{
    // Values compared exactly: the digit weights of these cases are exact in binary or round
    // to the literal.
    const ParseCase<double> cases[] = {
        {"3.25", true, 3.25}, {"-.5", true, -0.5}, {"10", true, 10},       {"7.", true, 7},
        {".", true, 0},       {"-", true, 0},      {"0.125", true, 0.125}, {"1e3", false, 0},
        {"1.2.3", false, 0},  {"", false, 0},      {"+1", false, 0},       {" 1", false, 0},
        {"inf", false, 0},    {"nan", false, 0},   {"1,5", false, 0},
    };
    ExpectParses(cases, &StringToDouble, &StringToDouble);
}

TEST(CLibraryWrappers, WtofAndWcstok)
{
    // Unlike StringToDouble, this reads the number at the start and ignores what follows, and text
    // without a number gives 0.
    EXPECT_DOUBLE_EQ(_wtof(L"2.5xyz"), 2.5);
    EXPECT_DOUBLE_EQ(_wtof(L"abc"), 0.0);

    // Tokenising writes terminators into the text, so it has to be a modifiable array and not a
    // pointer to a literal.
    wchar_t text[] = L"a,b;;c";
    std::vector<std::wstring> tokens;
    // Passing null continues in the same text. Neighbouring separators yield no empty token, so
    // a,b;;c gives three.
    for (wchar_t* t = _wcstok(text, L",;"); t != nullptr; t = _wcstok(nullptr, L",;"))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(NarrowWideConversion, Utf8BothWaysUnderTheCLocale)
{
    std::setlocale(LC_ALL, "C");
    const std::wstring cafe = L"caf\u00E9";
    const std::string cafeUtf8 = Bytes({'c', 'a', 'f', 0xC3, 0xA9});
    EXPECT_EQ(WStringToString(cafe), cafeUtf8);
    EXPECT_EQ(StringToWString(cafeUtf8), cafe);
    EXPECT_EQ(StringToWString(WStringToString(cafe)), cafe);

    const std::wstring mixed = L"\u0100 \u20AC \U0001F600 z";
    EXPECT_EQ(StringToWString(WStringToString(mixed)), mixed);
    EXPECT_EQ(WStringToString(L"\u0100"), Bytes({0xC4, 0x80}));

    // ASCII is unchanged, also through the long path.
    std::string ascii(300, 'q');
    EXPECT_EQ(WStringToString(std::wstring(300, L'q')), ascii);
    EXPECT_EQ(StringToWString(ascii), std::wstring(300, L'q'));

    // Bytes that are not valid UTF-8 map byte per character.
    EXPECT_EQ(StringToWString(Bytes({'c', 'a', 'f', 0xE9})), cafe);
    // Here the fallback turns C0 80 into U+00C0 and U+0080, whereas UTF8StringToWString in
    // VaskCommon puts U+FFFD in place of bad bytes.
    EXPECT_EQ(StringToWString(Bytes({0xC0, 0x80})), std::wstring(L"\u00C0\u0080"));
    EXPECT_EQ(StringToWString(Bytes({0xED, 0xA0, 0x80})), std::wstring(L"\u00ED\u00A0\u0080"));
    EXPECT_EQ(StringToWString(Bytes({0xF4, 0x90, 0x80, 0x80})), std::wstring(L"\u00F4\u0090\u0080\u0080"));
    EXPECT_EQ(StringToWString(Bytes({'a', 0xC3})), std::wstring(L"a\u00C3"));
    // The explicit length brings in the zero byte, which has to pass through instead of ending the
    // text.
    EXPECT_EQ(StringToWString(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));

    // Characters with no UTF-8 form make the conversion fail as a whole.
    EXPECT_EQ(WStringToString(std::wstring(L"a") + wchar_t(0xD800)), "");
    EXPECT_EQ(WStringToString(std::wstring(L"a") + wchar_t(0x110000)), "");
    EXPECT_EQ(WStringToString(std::wstring(L"a") + wchar_t(-1)), "");

    // These names must agree with the two conversions tested above; the last two take wide text
    // and return it unchanged.
    EXPECT_EQ(VaskStringToString(cafe), cafeUtf8);
    EXPECT_EQ(ToString(cafe), cafeUtf8);
    EXPECT_EQ(StringToVaskString(cafeUtf8), cafe);
    EXPECT_EQ(WStringToVaskString(cafe), cafe);
    EXPECT_EQ(ToVaskString(cafe), cafe);
}

TEST(GetUTF8Char, DecodingTable)
{
    struct Case
    {
        std::string bytes;
        int length; // bytes offered; -1 for all
        int consumed;
        unsigned int value;
    };
    // Zero consumed means refusal. Otherwise it is the length of the sequence: E2 82 AC carries
    // the bits 2, 02 and 2C, which combine to 20AC from 3 bytes. U+FFFE and U+FFFF are refused
    // too, although UTF8StringToWString in VaskCommon keeps U+FFFE.
    const Case cases[] = {
        {Bytes({'A'}), -1, 1, 'A'},
        {Bytes({0x00}), -1, 1, 0},
        {Bytes({0xC3, 0xA9}), -1, 2, 0xE9},
        {Bytes({0xE2, 0x82, 0xAC}), -1, 3, 0x20AC},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), -1, 4, 0x1F600},
        {Bytes({0xF4, 0x8F, 0xBF, 0xBF}), -1, 4, 0x10FFFF},
        {Bytes({0xF4, 0x90, 0x80, 0x80}), -1, 0, 0}, // above U+10FFFF
        {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), -1, 0, 0},
        {Bytes({0xFB, 0xBF, 0xBF, 0xBF, 0xBF}), -1, 0, 0},
        {Bytes({0xC3, 0xA9}), 1, 0, 0}, // cut short
        {Bytes({0xC3}), -1, 0, 0},
        {Bytes({}), -1, 0, 0},     // nothing left
        {Bytes({0x80}), -1, 0, 0}, // continuation as lead
        {Bytes({0xBF}), -1, 0, 0},
        {Bytes({0xC0, 0x80}), -1, 0, 0}, // overlong
        {Bytes({0xC1, 0xBF}), -1, 0, 0},
        {Bytes({0xE0, 0x9F, 0xBF}), -1, 0, 0},
        {Bytes({0xF0, 0x8F, 0xBF, 0xBF}), -1, 0, 0},
        {Bytes({0xF8, 0x87, 0xBF, 0xBF, 0xBF}), -1, 0, 0},
        {Bytes({0xED, 0xA0, 0x80}), -1, 0, 0}, // surrogate
        {Bytes({0xEF, 0xBF, 0xBE}), -1, 0, 0}, // U+FFFE
        {Bytes({0xEF, 0xBF, 0xBF}), -1, 0, 0}, // U+FFFF
        {Bytes({0xEF, 0xBB, 0xBF}), -1, 3, 0xFEFF},
        {Bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), -1, 0, 0},
        {Bytes({0xFF}), -1, 0, 0},
        {Bytes({0xC3, 0x41}), -1, 0, 0}, // bad continuation
    };
    for (const Case& c : cases)
    {
        const char* start = c.bytes.data();
        const char* pos = start;
        // The question mark is a sentinel: a refused sequence must leave the output untouched.
        wchar_t out = L'?';
        int length = c.length < 0 ? int(c.bytes.size()) : c.length;
        int consumed = GetUTF8Char(&pos, length, &out);
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(consumed, c.consumed);
        // The position advances by exactly the bytes consumed, so it stays put on refusal and a
        // decoding loop has to handle 0 itself to make progress.
        EXPECT_EQ(pos, start + consumed);
        if (consumed > 0)
            EXPECT_EQ(static_cast<unsigned int>(out), c.value);
        else
            EXPECT_EQ(out, L'?');
    }
}

TEST(Utf8, EncodingTable)
{
    // A value with no UTF-8 form becomes EF BF BD and its neighbours are kept, as with a and b
    // around 0x7FFFFFFF. WStringToString differs: it gives up the whole text and returns an empty
    // string.
    const std::pair<std::wstring, std::string> cases[] = {
        {L"A", "A"},
        {L"\u00E9", Bytes({0xC3, 0xA9})},
        {L"\u20AC", Bytes({0xE2, 0x82, 0xAC})},
        {L"\U0001F600", Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {std::wstring(1, wchar_t(0x110000)), Bytes({0xEF, 0xBF, 0xBD})},
        {std::wstring(1, wchar_t(-5)), Bytes({0xEF, 0xBF, 0xBD})},
        {std::wstring(1, wchar_t(0xD800)), Bytes({0xEF, 0xBF, 0xBD})},
        {L"a" + std::wstring(1, wchar_t(0x7FFFFFFF)) + L"b", Bytes({'a', 0xEF, 0xBF, 0xBD, 'b'})},
    };
    for (const auto& [wide, bytes] : cases)
        EXPECT_EQ(std::string(static_cast<const char*>(Utf8(wide.c_str()))), bytes);
    // A null pointer counts as empty text, and EXPECT_STREQ compares characters, not addresses.
    EXPECT_STREQ(Utf8(nullptr), "");
}
