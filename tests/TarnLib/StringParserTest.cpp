/*
 * Feeds short wide texts to StringParser and checks the value, the recorded error and the position
 * where reading stopped. Tables cover integers, numbers, booleans and strings; separate tests
 * cover fallback values, narrow output, free text and exceptions. An error stays recorded until it
 * is cleared, replaced by a later one or reset with a new text, so most cases use a fresh parser.
 */
#include "TarnLib/StringParser.h"

#include "TarnLib/ParserException.h"

#include <gtest/gtest.h>

namespace Vask
{
namespace
{

TEST(StringParserTest, ReadsIntegers)
{
    struct Case
    {
        const wchar_t* text;
        int value;
        const wchar_t* error;
        // Counted from the start of the text, skipped spaces included: "  42abc" stops at 4.
        int position;
    };
    // Hex digits give a 32-bit pattern, so 0xFFFFFFFF reads as -1, while decimals stop at the int
    // limits. A leading zero does not mean octal: 012 is 12. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {L"  42abc", 42, L"", 4},
        {L"0x1F", 31, L"", 4},
        {L"0X1f,", 31, L"", 4},
        {L"-0x10", -16, L"", 5},
        {L"0xFFFFFFFF", -1, L"", 10},
        {L"0x123456789", -1, L"", 11}, // too many digits saturate
        {L"0x", 0, L"Expecting Integer", 2},
        {L"0xg", 0, L"Expecting Integer", 2},
        {L"012", 12, L"", 3},
        {L"+5", 0, L"Expecting Integer", 0},
        {L"-", 0, L"", 1},
        {L"-7 8", -7, L"", 2},
        {L"99999999999", 2147483647, L"", 11},
        {L"-99999999999", -2147483647 - 1, L"", 12},
        {L"", 0, L"Expecting Integer", 0},
        {L"\u0663", 0, L"Expecting Integer", 0}, // digits of other scripts are no digits
    };
    for (const Case& c : cases)
    {
        const std::wstring text = c.text;
        StringParser parser(text);
        EXPECT_EQ(parser.ReadIntBase(false), c.value) << text;
        EXPECT_EQ(parser.GetError(), c.error) << text;
        EXPECT_EQ(parser.GetPosition(), c.position) << text;
    }
}

TEST(StringParserTest, ReadsNumbers)
{
    struct Case
    {
        const wchar_t* text;
        float value;
        bool isFloat;
        int result;
        int position;
    };
    // The return value is the number cut towards zero, so -2.9 returns -2 while the float keeps
    // -2.9. The position stops before an exponent although the value includes it: 1.5e3 gives 1500
    // at position 3.
    const Case cases[] = {
        {L"3.25", 3.25f, true, 3, 4},
        {L"-.5", -0.5f, true, 0, 3},
        {L"5.", 5.0f, true, 5, 2},
        {L"1.2.3", 1.2f, true, 1, 3},
        {L"1.5e3", 1500.0f, true, 1500, 3},
        {L"7", 7.0f, false, 7, 1},
        {L"0x10", 16.0f, false, 16, 4},
        {L"-2.9", -2.9f, true, -2, 4},
        {L"1.0e30", 1e30f, true, 2147483647, 3}, // saturates instead of overflowing
    };
    for (const Case& c : cases)
    {
        const std::wstring text = c.text;
        StringParser parser(text);
        // Both outputs start with wrong answers, so a call that fails to set them is noticed.
        float value = -99;
        bool isFloat = !c.isFloat;
        EXPECT_EQ(parser.ReadIntOrFloat(value, isFloat, false), c.result) << text;
        EXPECT_FLOAT_EQ(value, c.value) << text;
        EXPECT_EQ(isFloat, c.isFloat) << text;
        EXPECT_EQ(parser.GetPosition(), c.position) << text;
        EXPECT_FALSE(parser.HadError()) << text;
    }

    // A point without digits is no number; the error is recorded and the float output stays
    // untouched.
    const std::wstring point = L" .";
    StringParser parser(point);
    float value = -99;
    bool isFloat = false;
    EXPECT_EQ(parser.ReadIntOrFloat(value, isFloat, false), 0);
    EXPECT_EQ(parser.GetError(), L"Expecting Number");
    EXPECT_EQ(value, -99);
}

TEST(StringParserTest, FallbacksHideTheirOwnFailuresOnly)
{
    const std::wstring text = L"abc";
    StringParser parser(text);
    // Even in throwing mode, a read with a fallback returns it without throwing or leaving an
    // error behind.
    parser.SetThrowing(true);
    EXPECT_EQ(parser.ReadFloat(2.5f), 2.5f);
    EXPECT_EQ(parser.ReadInt(9), 9);
    EXPECT_FALSE(parser.HadError());

    const std::wstring numbers = L"4, 5";
    StringParser list(numbers);
    // An error from elsewhere is not hidden: it blocks reading, so the fallbacks come back and the
    // position stays at 0.
    list.Error(L"earlier", false);
    EXPECT_EQ(list.ReadInt(1), 1); // no reading while an error is recorded
    EXPECT_EQ(list.ReadFloat(1.5f), 1.5f);
    EXPECT_EQ(list.GetPosition(), 0);
    list.ClearError();
    EXPECT_EQ(list.ReadInt(1), 4);
    EXPECT_TRUE(list.CheckNextChar(L','));
    EXPECT_EQ(list.ReadFloat(0), 5.0f);
    EXPECT_TRUE(list.EndOfString());
}

TEST(StringParserTest, ReadsBooleans)
{
    const std::pair<const wchar_t*, bool> good[] = {
        {L"true", true}, {L"TRUE", true}, {L"Y", true}, {L"n", false}, {L"False", false}, {L" \"y\" ", true},
    };
    for (const auto& [text, value] : good)
    {
        const std::wstring s = text;
        StringParser parser(s);
        EXPECT_EQ(parser.ReadBool(), value) << s;
        EXPECT_FALSE(parser.HadError()) << s;
    }
    // A word is matched whole, so "yes" is not accepted for its first letter.
    for (const wchar_t* text : {L"yes", L"1", L""})
    {
        const std::wstring s = text;
        StringParser parser(s);
        EXPECT_FALSE(parser.ReadBool()) << s;
        EXPECT_EQ(parser.GetError(), L"Expecting Boolean") << s;
    }
}

TEST(StringParserTest, ReadsStrings)
{
    struct Case
    {
        const wchar_t* text;
        // Ends unquoted text at the first space after it, giving "hello" instead of "hello world".
        bool stop;
        // Affects trailing spaces only; leading ones are skipped before unquoted text either way.
        bool trim;
        bool ok;
        const wchar_t* out;
        const wchar_t* error;
        const wchar_t* rest; // what is left after the position
    };
    // In unquoted text backslashes and quotes are ordinary characters and a comma ends it. Quoted
    // text handles escapes, and a plus directly after the closing quote joins the next quoted
    // part; with a space before the plus, reading ends there. A quote left open is accepted at the
    // end of the text but not at a line break.
    const Case cases[] = {
        {L"  hello world , x", false, true, true, L"hello world", L"", L", x"},
        {L"  hello world , x", true, true, true, L"hello", L"", L" world , x"},
        {L"  hello world , x", false, false, true, L"hello world ", L"", L", x"},
        {L"a\\b\"c", false, true, true, L"a\\b\"c", L"", L""},
        {L"\"t\\tn\\nb\\\\q\\\"\"rest", false, true, true, L"t\tn\nb\\q\"", L"", L"rest"},
        {L"\"one, two\"", false, true, true, L"one, two", L"", L""},
        {L"\"a\"+  \"b\"+\"c\" d", false, true, true, L"abc", L"", L" d"},
        {L"\"a\" +\"b\"", false, true, true, L"a", L"", L" +\"b\""},
        {L"\"a\"+ b", false, true, false, L"a", L"Missing continued quote", L"b"},
        {L"\" open  ", false, true, true, L"open", L"", L""},
        {L"\"ab\ncd\"", false, true, false, L"ab", L"Missing end quote", L"\ncd\""},
        {L"\"x\\q\"", false, true, false, L"x", L"Invalid escape char: \\q", L"q\""},
        {L"\"x\\", false, true, false, L"x", L"Invalid escape char: \\", L""},
    };
    for (const Case& c : cases)
    {
        const std::wstring text = c.text;
        StringParser parser(text);
        // The old content must be replaced, also when reading fails; then the output holds what
        // was read before the error.
        std::wstring out = L"junk";
        const bool ok = parser.ReadString(out, c.stop, c.trim);
        EXPECT_EQ(ok, c.ok) << text;
        EXPECT_EQ(out, c.out) << text;
        EXPECT_EQ(parser.GetError(), c.error) << text;
        EXPECT_EQ(text.substr(parser.GetPosition()), c.rest) << text;
    }
}

TEST(StringParserTest, NarrowStringsKeepLowBytesAndIgnoreWideLookalikes)
{
    // U+0122 and U+012C have the low bytes of a double quote and a comma; they must not act
    // as either.
    const std::wstring text = L"\"a\u0122b\u012C\u00E9\", rest";
    StringParser parser(text);
    std::string out;
    EXPECT_TRUE(parser.ReadString(out, false, true));
    // The literal is split because b is a hex digit and would otherwise become part of the escape
    // \x22.
    EXPECT_EQ(out, std::string("a\x22"
                               "b\x2C\xE9"));
    EXPECT_TRUE(parser.CheckNextChar(L','));
    EXPECT_EQ(parser.ReadString(true, true), L"rest");
}

TEST(StringParserTest, ReadsFreeTextFoldingWhitespace)
{
    // Runs of spaces shrink to one and trailing ones vanish. A backslash before a real line break
    // keeps the break and drops the spaces that follow it.
    const std::wstring text = L"Hello   there.  How\\\n   are you  ";
    StringParser parser(text);
    std::wstring out;
    EXPECT_TRUE(parser.ReadHTMLString(out));
    EXPECT_EQ(out, L"Hello there.  How\nare you");

    const std::wstring quoted = L"  \" quoted   text \"";
    StringParser q(quoted);
    out = L"old";
    EXPECT_TRUE(q.ReadHTMLString(out));
    EXPECT_EQ(out, L" quoted   text "); // a closed quote is taken as written

    // The parser sees two backslashes, which give one, and then the unknown escape \x, which stops
    // reading with the earlier text kept.
    const std::wstring backslashes = L"a \\\\b \\x";
    StringParser bad(backslashes);
    out.clear();
    EXPECT_FALSE(bad.ReadHTMLString(out));
    EXPECT_EQ(out, L"a \\b");
    EXPECT_EQ(bad.GetError(), L"Invalid escape char: \\x");
}

TEST(StringParserTest, ThrowsOnlyWhereAllowedAndKeepsTheLastError)
{
    const std::wstring text = L"x y";
    StringParser parser(text);
    EXPECT_FALSE(parser.EnsureNextChar(L'('));
    EXPECT_EQ(parser.GetError(), L"Expecting (");
    EXPECT_EQ(parser.ReadIntBase(false), 0);
    EXPECT_EQ(parser.GetError(), L"Expecting Integer"); // the last error wins

    parser.SetThrowing(true);
    // A new text clears the recorded error but keeps the throwing mode.
    parser.Set(text);
    EXPECT_FALSE(parser.HadError());
    EXPECT_TRUE(parser.IsThrowing());
    EXPECT_EQ(parser.ReadIntBase(false), 0); // not permitted to throw
    try
    {
        parser.ReadInt();
        // Reached only if ReadInt returns normally, which would otherwise let the test pass
        // without checking the exception.
        ADD_FAILURE() << "ReadInt did not throw";
    }
    catch (const ParserException& e)
    {
        EXPECT_EQ(e.mMessage, L"Expecting Integer");
    }
    EXPECT_THROW(parser.EnsureNextChar(L'z'), ParserException);
}

} // namespace
} // namespace Vask
