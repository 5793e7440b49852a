/*
 * Unit tests for the parts of the bundle generator that need no finished bundle: name patterns,
 * art styles, sheet packing and the font character set. The font description checker is tested
 * here too, on short descriptions with one expected error each or none. The tests share no state
 * and can run in any order.
 */
#include "FontDescChecker.h"

#include "tools/mkbundle/Fonts.h"
#include "tools/mkbundle/ImageArt.h"
#include "tools/mkbundle/Packing.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Vask::BundleTest
{

namespace
{

TEST(MatchPattern, Wildcards)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A pattern has to cover the whole name: IMAGE_IP*_B finds "_B" inside IMAGE_IP_10_BALLOFRAME,
    // but the text left after it makes the match fail. A star may also stand for nothing, as "*"
    // against the empty name shows.
    const Case cases[] = {
        {"IMAGE_BALLPEG*_LARGE", "IMAGE_BALLPEG3_LARGE", true},
        {"IMAGE_BALLPEG*_LARGE", "IMAGE_BALLPEG3", false},
        {"IMAGE_IP*_B", "IMAGE_IP_10_B", true},
        {"IMAGE_IP*_B", "IMAGE_IP_10_BALLOFRAME", false},
        {"*", "", true},
        {"IMAGE_BALL", "IMAGE_BALLS", false},
        {"*GLOW*", "IMAGE_INT_FEVERGLOW2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bundle::MatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(StyleFor, PegColoursFollowTheIndexAndLargePegsAreBigger)
{
    const Bundle::ArtStyle small0 = Bundle::StyleFor("IMAGE_BALLPEG0");
    const Bundle::ArtStyle small1 = Bundle::StyleFor("IMAGE_BALLPEG1");
    const Bundle::ArtStyle large1 = Bundle::StyleFor("IMAGE_BALLPEG1_LARGE");
    EXPECT_NE(small0.colour, small1.colour);
    EXPECT_EQ(small1.colour, large1.colour);
    EXPECT_GT(large1.celW, small1.celW);
    // The label comes from the digits at the end of the name, grouped in thousands.
    EXPECT_EQ(Bundle::StyleFor("IMAGE_BONUS_05_100000").label, "100,000");
}

TEST(StyleFor, EveryRowThatNamesOneImageApplies)
{
    // A row for one image below a pattern that already matches it would never be drawn.
    for (const std::string& shadowed : Bundle::ShadowedStyleNames())
        ADD_FAILURE() << shadowed;
    // The first pack's trophy room draws its own niche cover and aced trophy.
    EXPECT_EQ(Bundle::StyleFor("IMAGE_DLG_TROPHY_COVER").art, Bundle::Art::TrophyRoomPiece);
    EXPECT_EQ(Bundle::StyleFor("IMAGE_DLG_TROPHY_ACED").art, Bundle::Art::TrophyRoomPiece);
}

TEST(PackShelves, RectanglesAreDisjointPaddedAndInside)
{
    // The sizes are scattered but the same on each run: widths from 5 to 64, heights from 3 to 47.
    // For example, i = 1 gives 42 by 26.
    std::vector<Bundle::Size> sizes;
    for (int i = 0; i < 40; ++i)
        sizes.push_back({5 + (i * 37) % 60, 3 + (i * 23) % 45});
    // An empty size still gets a rectangle, so results keep the same indices as the input.
    sizes.push_back({0, 0});
    const Bundle::Packing p = Bundle::PackShelves(sizes, 2);
    ASSERT_EQ(p.rects.size(), sizes.size());
    // n & (n - 1) is zero for a power of two, as in 256 & 255. Zero would pass as well, but the
    // bounds checks below rule it out.
    EXPECT_EQ(p.width & (p.width - 1), 0);
    EXPECT_EQ(p.height & (p.height - 1), 0);
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const Bundle::Rect& a = p.rects[i];
        EXPECT_EQ(a.w, sizes[i].w);
        EXPECT_EQ(a.h, sizes[i].h);
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.w + 2, p.width);
        EXPECT_LE(a.y + a.h + 2, p.height);
        // Looking only at earlier rectangles compares each pair once and never a rectangle with
        // itself.
        for (size_t j = 0; j < i; ++j)
        {
            const Bundle::Rect& b = p.rects[j];
            // Padding keeps at least 2 pixels between any two rectangles.
            const bool apart =
                a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
    // A rectangle too large for a sheet has to throw instead of being dropped or cut.
    EXPECT_THROW(Bundle::PackShelves({{5000, 10}}, 1), std::runtime_error);
}

// The checker itself must catch what it is there to catch.
TEST(FontDescChecker, ReportsBadDescriptions)
{
    // Stands in for the image files: a.png is the only sheet that exists, and it is 16 by 16
    // pixels.
    auto sheet = [](const std::string& name, int& w, int& h)
    {
        w = 16;
        h = 16;
        return name == "a.png";
    };
    struct Case
    {
        const char* text;
        const char* error; // empty: no error expected
    };
    // Each bad text breaks one rule. The rectangle (10,0,7,4) ends at 10 + 7 = 17, one pixel past
    // the 16-pixel sheet. "createlayer main" must report an existing layer, not an unknown
    // command, so commands and layer names both ignore case.
    const Case cases[] = {
        {"CreateLayer Main; LayerSetImage Main 'a.png'; LayerSetImageMap Main ('A', 'B') ((0,0,4,4), "
         "(4,0,4,4));",
         ""},
        {"# only a comment\n", ""},
        {"CreateLayer Main; LayerSetHeight Main 20 30;", "Invalid Number of Parameters"},
        {"CreateLayer Main; LayerSetHeight Main '20';", "Invalid Paramater Type"},
        {"LayerSetHeight Other 20;", "Undefined Layer"},
        {"CreateLayer Main; createlayer main;", "Layer Already Exists"},
        {"Frobnicate 3;", "Unknown Command"},
        {"CreateLayer Main; LayerSetImageMap Main ('A') ((0,0,1,1));", "Layer image not set"},
        {"CreateLayer Main; LayerSetImage Main 'a.png'; LayerSetImageMap Main ('A') ((10,0,7,4));",
         "Image rectangle out of bounds"},
        {"CreateLayer Main; LayerSetCharWidths Main ('A', 'B') (5);", "List Size Mismatch"},
        {"CreateLayer Main; LayerSetCharWidths Main ('AB') (5);", "Invalid Paramater Type"},
        {"CreateLayer Main; LayerSetImage Main 'b.png';", "Failed to Load Image"},
        {"CreateLayer Main; LayerSetCharWidths Main ('A' (5);", "Unterminated List"},
        {"CreateLayer 'Main;", "Unterminated Single Quotes"},
    };
    for (const Case& c : cases)
    {
        const FontCheck check = CheckFontDescription(c.text, sheet);
        if (*c.error == 0)
        {
            // The message calls front() on the error list, which is fine because gtest evaluates
            // it only when the check fails, and then the list is not empty.
            EXPECT_TRUE(check.errors.empty()) << c.text << ": " << check.errors.front();
        }
        else
        {
            // This must be an ASSERT: the next check reads front(), which is undefined on an empty
            // list.
            ASSERT_FALSE(check.errors.empty()) << c.text;
            // Only the first error counts, and the expected text may be any part of it, so the
            // checker can add details around it.
            EXPECT_NE(check.errors.front().find(c.error), std::string::npos)
                << c.text << ": " << check.errors.front();
        }
    }
}

TEST(FontDescChecker, QuotesKeepSeparatorsAndEscapes)
{
    std::vector<std::vector<Element>> commands;
    std::string error;
    // After C++ unescaping, the third item is a backslash and a quote, the fourth two backslashes.
    // Y ends the text without a semicolon and still counts as a command, while the note line adds
    // none.
    ASSERT_TRUE(ParseCommands("X (',', ';', '\\'', '\\\\') \"a b\";\n# note\nY", commands, error)) << error;
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_EQ(commands[0].size(), 3u);
    // Element 0 is the command word itself, so the list is element 1 and the double-quoted text
    // element 2.
    const std::vector<Element>& items = commands[0][1].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, ",");
    EXPECT_EQ(items[1].text, ";");
    EXPECT_EQ(items[2].text, "'");
    EXPECT_EQ(items[3].text, "\\");
    EXPECT_EQ(commands[0][2].text, "a b");
    EXPECT_EQ(commands[1][0].text, "Y");
}

} // namespace

} // namespace Vask::BundleTest

TEST(FontCharacters, CoverLatinLettersAndTypographicPunctuation)
{
    const std::vector<char32_t> chars = Vask::Bundle::FontCharacters();
    // A set drops repeats, so equal sizes prove that no character is listed twice.
    const std::set<char32_t> held(chars.begin(), chars.end());
    EXPECT_EQ(held.size(), chars.size()) << "a character twice";
    std::vector<char32_t> wanted;
    for (char32_t c = 32; c <= 126; ++c)
        wanted.push_back(c);
    // Codes 127 to 159 are left out because they are control characters with nothing to draw.
    for (char32_t c = 160; c <= 0x17F; ++c) // Latin-1 and Latin Extended-A: every name letter
        wanted.push_back(c);
    for (char32_t c :
         {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2026', U'\u20AC'})
        wanted.push_back(c);
    // Extra characters in the font are allowed; only a wanted one that is absent fails, named by
    // its hexadecimal code.
    for (char32_t c : wanted)
        EXPECT_EQ(held.count(c), 1u) << "U+" << std::hex << unsigned(c);
}
