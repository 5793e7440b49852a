/*
 * Feeds XML texts to PropertiesParser and checks the typed tables it fills in AppProperties and
 * the exact error text it leaves. Parse uses a fresh parser for each call, because a parser that
 * has failed stays failed, while the values land in an AppProperties owned by the test. The first
 * test covers every kind of value, the next ones cover failures and documents that are cut short,
 * and the last one reads from files.
 */
#include "framework/resources/PropertiesParser.h"

#include "framework/resources/AppProperties.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Returns the error text, empty when there was none, and hands the success flag back through ok.
// The parser is gone afterwards, so only the values in app outlive the call.
std::wstring Parse(AppProperties* app, const std::string& xml, bool* ok)
{
    PropertiesParser parser(app);
    *ok = parser.ParsePropertiesBuffer(xml);
    return parser.GetErrorText();
}

} // namespace

TEST(PropertiesParser, FixtureFillsAllFiveTables)
{
    // Two Properties sections in one document, so the second can show what happens to ids that are
    // already in use. The bytes E2 82 AC are one character in UTF-8.
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- game defaults -->\n"
        "<Properties>\n"
        "  <String id=\"Title\">Peg  Field&nbsp;\xC3\xA9t\xC3\xA9</String>\n"
        "  <String id=\"1234\">Play</String>\n"
        "  <String>no key</String>\n"
        "  <StringArray id=\"Levels\"><String>one</String><String x=\"1\">two \xE2\x82\xAC</String>"
        "<String>three</String></StringArray>\n"
        "  <Boolean id=\"b1\">yes</Boolean><Boolean id=\"b2\">Yes</Boolean><Boolean id=\"b3\">on</Boolean>"
        "<Boolean id=\"b4\">off</Boolean><Boolean id=\"b5\">1</Boolean><Boolean id=\"b6\">False</Boolean>\n"
        "  <Integer id=\"hex\">0x1F</Integer><Integer id=\"neg\">-12</Integer>\n"
        "  <Double id=\"d1\">1.5</Double><Double id=\"d2\">-0.25</Double><Double id=\"d3\">.5</Double>"
        "<Double id=\"d4\">5.</Double>\n"
        "  <Integer id=\"c\">1<!-- one -->2</Integer>\n"
        "</Properties>\n"
        "<Properties><StringArray id=\"Levels\"><String>other</String></StringArray>"
        "<Integer id=\"neg\">7</Integer><String id=\"Empty\"></String></Properties>\n";
    AppProperties app;
    bool ok = false;
    EXPECT_EQ(Parse(&app, xml, &ok), L"");
    EXPECT_TRUE(ok);

    // The run of two spaces in the text is reduced to one.
    EXPECT_EQ(app.mStringProperties.at("Title"), L"Peg Field \u00e9t\u00e9");
    EXPECT_EQ(app.mStringProperties.at("1234"), L"Play");
    // An id made of digits also makes the text available by number.
    EXPECT_EQ(app.mLoc.GetString(1234, L"fallback"), L"Play");
    // A String without an id is stored under the empty key.
    EXPECT_EQ(app.mStringProperties.at(""), L"no key");
    EXPECT_EQ(app.mStringProperties.at("Empty"), L"");
    // Array entries are kept as UTF-8 in narrow strings, unlike the wide single strings. The
    // second array with this id is ignored, so "other" does not appear.
    EXPECT_EQ(app.mStringVectorProperties.at("Levels"),
              (std::vector<std::string>{"one", "two \xE2\x82\xAC", "three"}));
    const std::map<std::string, bool> bools = {{"b1", true},  {"b2", true}, {"b3", true},
                                               {"b4", false}, {"b5", true}, {"b6", false}};
    EXPECT_EQ(app.mBoolProperties, bools);
    // For integers the last value wins, so neg is 7 and not -12. The comment splits the text of c
    // into two pieces, and the second overwrites the first, which leaves 2 and not 12. 0x1F is 31.
    EXPECT_EQ(app.mIntProperties, (std::map<std::string, int>{{"hex", 31}, {"neg", 7}, {"c", 2}}));
    EXPECT_EQ(app.mDoubleProperties,
              (std::map<std::string, double>{{"d1", 1.5}, {"d2", -0.25}, {"d3", 0.5}, {"d4", 5.0}}));
}

TEST(PropertiesParser, FailureTextsAreExact)
{
    struct Case
    {
        std::string body; // inside <Properties> unless it starts with '!'
        std::wstring error;
    };
    const std::vector<Case> cases = {
        {"<Boolean id=\"b\">2</Boolean>", L"Invalid Boolean Value: '2' on Line 1"},
        {"<Boolean id=\"b\">maybe</Boolean>", L"Invalid Boolean Value: 'MAYBE' on Line 1"},
        {"<Boolean id=\"b\"></Boolean>", L"Invalid Boolean Value: '' on Line 1"},
        {"<Integer id=\"i\">+5</Integer>", L"Invalid Integer Value: '+5' on Line 1"},
        {"<Integer id=\"i\">5.0</Integer>", L"Invalid Integer Value: '5.0' on Line 1"},
        {"<Integer id=\"i\">-0x10</Integer>", L"Invalid Integer Value: '-0x10' on Line 1"},
        {"<Integer id=\"i\">1 2</Integer>", L"Invalid Integer Value: '1 2' on Line 1"},
        {"<Integer id=\"i\"></Integer>", L"Invalid Integer Value: '' on Line 1"},
        {"<Double id=\"d\">1e3</Double>", L"Invalid Double Value: '1e3' on Line 1"},
        {"<Double id=\"d\">\n\n\n\n\n\nx</Double>", L"Invalid Double Value: 'x' on Line 7"},
        {"<Color id=\"c\">1</Color>", L"Invalid Section 'Color' on Line 1"},
        {"loose text", L"Element Not Expected 'loose text' on Line 1"},
        {"<String id=\"s\"><b>x</b></String>", L"Unexpected Section: 'b' on Line 1"},
        {"<StringArray id=\"a\"><Item>x</Item></StringArray>", L"Invalid Section 'Item' on Line 1"},
        {"<StringArray id=\"a\">x</StringArray>", L"Element Not Expected 'x' on Line 1"},
        {"<String id=\"s\">a</Integer>", L"End 'Integer' Doesn't Match Start 'String' on Line 1"},
        {"!<Other/>", L"Invalid Section 'Other' on Line 1"},
        {"!stray", L"Unexpected End of File on Line 1"},
        {"!stray<a/>", L"Element Not Expected 'stray' on Line 1"},
        {"!<Properties><Integer id=\"i\">x</Integer><Double id=\"d\">y</Double></Properties>",
         L"Invalid Integer Value: 'x' on Line 1"},
    };
    for (const auto& c : cases)
    {
        // A leading '!' is only a marker for a complete document and is cut off before parsing.
        std::string xml = c.body[0] == '!' ? c.body.substr(1) : "<Properties>" + c.body + "</Properties>";
        AppProperties app;
        bool ok = true;
        EXPECT_EQ(Parse(&app, xml, &ok), c.error) << xml;
        EXPECT_FALSE(ok) << xml;
    }
}

TEST(PropertiesParser, ValuesBeforeAFailureStayAndAFailedParserStaysFailed)
{
    AppProperties app;
    PropertiesParser parser(&app);
    EXPECT_FALSE(parser.ParsePropertiesBuffer("<Properties><Integer id=\"a\">1</Integer>"
                                              "<Integer id=\"b\">x</Integer><Integer id=\"c\">3</Integer>"
                                              "</Properties>"));
    // The value read before the failure stays, and c, which follows it, is never reached.
    EXPECT_EQ(app.mIntProperties, (std::map<std::string, int>{{"a", 1}}));
    // The second document is valid, yet it is refused, and the error text remains the one from the
    // first.
    EXPECT_FALSE(parser.ParsePropertiesBuffer("<Properties><Integer id=\"d\">4</Integer></Properties>"));
    EXPECT_EQ(parser.GetErrorText(), L"Invalid Integer Value: 'x' on Line 1");
}

TEST(PropertiesParser, TruncatedOrEmptyDocumentsKeepWhatWasRead)
{
    // A document that ends between elements, or right after an opening tag, is no error.
    for (const std::string xml : {"", "<?xml version=\"1.0\"?>", "<Properties><Integer id=\"a\">1</Integer>",
                                  "<Properties><Integer id=\"a\">1</Integer><Integer id=\"b\">"})
    {
        AppProperties app;
        bool ok = false;
        EXPECT_EQ(Parse(&app, xml, &ok), L"") << xml;
        EXPECT_TRUE(ok) << xml;
        // Only a can be stored; the b that was opened last never gets a value.
        EXPECT_LE(app.mIntProperties.size(), 1u);
    }
    // A document cut inside a text.
    AppProperties app;
    bool ok = true;
    // An end in the middle of a text is an error, and the part already read is not stored.
    EXPECT_EQ(Parse(&app, "<Properties><String id=\"s\">a", &ok), L"Unexpected End of File on Line 1");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(app.mStringProperties.empty());
    // A malformed byte becomes U+FFFD and the rest of the document is read.
    AppProperties replaced;
    EXPECT_EQ(Parse(&replaced,
                    "<Properties><String id=\"s\">a\xFF</String><Integer id=\"n\">2</Integer></Properties>",
                    &ok),
              L"");
    EXPECT_TRUE(ok);
    EXPECT_EQ(replaced.mStringProperties["s"], L"a\uFFFD");
    EXPECT_EQ(replaced.mIntProperties["n"], 2);
}

TEST(PropertiesParser, FileErrorsNameTheFileAsText)
{
    TempDir dir;
    // The name is split because the f after \xA9 would otherwise be taken as another hex digit.
    std::string path = dir.Write("d\xC3\xA9"
                                 "fault.xml",
                                 "<Properties>\n<Double id=\"d\">x</Double>\n</Properties>\n");
    AppProperties app;
    {
        PropertiesParser parser(&app);
        EXPECT_FALSE(parser.ParsePropertiesFile(path));
        // The folder path is widened byte by byte, which is right only for ASCII; the accented
        // letter is written as one character because the message shows the decoded name.
        std::wstring widePath = std::wstring(dir.Path().begin(), dir.Path().end()) + L"/d\u00e9fault.xml";
        EXPECT_EQ(parser.GetErrorText(), L"Invalid Double Value: 'x' on Line 2 in File '" + widePath + L"'");
    }
    {
        std::string missing = dir.Path() + "/missing.xml";
        PropertiesParser parser(&app);
        EXPECT_FALSE(parser.ParsePropertiesFile(missing));
        // There is no line number here, since nothing was read.
        EXPECT_EQ(parser.GetErrorText(),
                  L"Unable to open file " + std::wstring(missing.begin(), missing.end()));
    }
    {
        PropertiesParser parser(&app);
        std::string utf16 = "\xFF\xFE";
        // Each ASCII character followed by a zero byte is its little-endian UTF-16 form; the
        // braces build a two-character string that includes the zero.
        for (char c : std::string("<Properties><Integer id=\"n\">4</Integer></Properties>"))
            utf16 += std::string{c, '\0'};
        EXPECT_TRUE(parser.ParsePropertiesFile(dir.Write("le.xml", utf16)));
        EXPECT_EQ(app.mIntProperties.at("n"), 4);
    }
}
