// The screen kit's probe files, script scaling and pixel counting.
#include "ProbeFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ScreenTest;

TEST(ProbeFile, ReadsProbesWithOptionalSizeAndMaximum)
{
    std::vector<Probe> probes;
    std::string error;
    ASSERT_TRUE(ParseProbes("# the menu\n\n"
                            "40 350 10 120 40 3a7ad0 40 12.5\n"
                            "  @1024x768 41 0 0 10 10 FFFFFF 0 0 0\n"
                            "42 0 0 10 10 55ff22|3355FF|ff5511 60 0.5\n"
                            "@960x640 letterboxed 43 1 2 3 4 000000 0 50\n",
                            probes, error))
        << error;
    ASSERT_EQ(probes.size(), 4u);
    EXPECT_FALSE(probes[1].letterboxed);
    EXPECT_TRUE(probes[3].letterboxed);
    EXPECT_EQ(probes[3].display, "960x640");
    EXPECT_EQ(probes[3].frame, 43);
    EXPECT_EQ(probes[0].frame, 40);
    EXPECT_EQ(probes[0].x, 350);
    EXPECT_EQ(probes[0].h, 40);
    EXPECT_EQ(probes[0].color, 0x3A7AD0);
    EXPECT_DOUBLE_EQ(probes[0].min, 12.5);
    EXPECT_EQ(probes[0].max, -1);
    EXPECT_EQ(probes[0].line, 3);
    EXPECT_EQ(probes[1].display, "1024x768");
    EXPECT_DOUBLE_EQ(probes[1].max, 0);
    EXPECT_TRUE(probes[1].alternatives.empty());
    EXPECT_EQ(probes[2].color, 0x55FF22);
    EXPECT_EQ(probes[2].alternatives, (std::vector<int>{0x3355FF, 0xFF5511}));
    EXPECT_EQ(ColorsText(probes[2]), "55FF22|3355FF|FF5511");
}

TEST(ProbeFile, RejectsMalformedLinesWithTheirNumber)
{
    const std::vector<std::string> bad = {
        "40 350 10 120 3a7ad0 40 200", // a field short
        "x 0 0 1 1 000000 0 0",        // frame not a number
        "-1 0 0 1 1 000000 0 0",       // negative frame
        "1 0 0 1 1 00000 0 0",         // five hex digits
        "1 0 0 1 1 00zz00 0 0",        // not hex
        "1 0 0 1 1 000000| 0 0",       // an empty alternative
        "1 0 0 1 1 000000|12345 0 0",  // an alternative of five digits
        "1 0 0 1 1 000000,123456 0 0", // not separated by a bar
        "1 0 0 0 1 000000 0 0",        // empty box
        "1 0 0 1 1 000000 0 101",      // more than all of it
    };
    for (const std::string& line : bad)
    {
        std::vector<Probe> probes;
        std::string error;
        EXPECT_FALSE(ParseProbes("# ok\n" + line + "\n", probes, error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

TEST(ProbeFile, ScalesOnlyTouchCoordinates)
{
    const std::string script = "1 wait-loaded\n10 down 240 160\n11 move 10.5 3\n12 up 240 160\n"
                               "# 13 down 1 1\n20 key q\n30 text 100 200\n";
    EXPECT_EQ(ScaleScript(script, 2), "1 wait-loaded\n10 down 480 320\n11 move 21 6\n12 up 480 320\n"
                                      "# 13 down 1 1\n20 key q\n30 text 100 200\n");
    EXPECT_EQ(ScaleFactorOf(480), 1);
    EXPECT_EQ(ScaleFactorOf(960), 2);
    EXPECT_EQ(ScaleFactorOf(1024), 2);
    // The wide display's gutter moves touches right, in display pixels.
    EXPECT_EQ(ScaleScript("5 down 10 20\n6 key q\n", 2, GutterOf(1136)), "5 down 108 40\n6 key q\n");
    EXPECT_EQ(GutterOf(960), 0);
    EXPECT_EQ(GutterOf(1024), 0);
    // Touches on the letterboxed layout move by the letterbox too; others, and other lines, not.
    const Offset tablet = LetterboxOf(1024, 768);
    EXPECT_EQ(ScaleScript("letterboxed 5 down 10 20\n6 down 10 20\nletterboxed 7 key q\n", 2, 0, tablet),
              "5 down 52 104\n6 down 20 40\n7 key q\n");
    EXPECT_EQ(ScaleScript("letterboxed 5 up 10 20\n", 2, GutterOf(1136), LetterboxOf(1136, 640)),
              "5 up 108 40\n");
    EXPECT_EQ(LetterboxOf(960, 640).x + LetterboxOf(960, 640).y, 0);
}

TEST(ProbeFile, PresetsAreKeyAndInt32)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* key;
        int value;
    };
    const Case cases[] = {
        {"FirstLaunchTimeDay:61", true, "FirstLaunchTimeDay", 61},
        {"a:b:-3", true, "a:b", -3},
        {"Count:2147483647", true, "Count", 2147483647},
        {"Count:2147483648", false, "", 0},
        {"Count:", false, "", 0},
        {":4", false, "", 0},
        {"Count", false, "", 0},
        {"Count:4x", false, "", 0},
        {"Count: 4", false, "", 0},
    };
    for (const Case& c : cases)
    {
        std::string key;
        int value = 0;
        EXPECT_EQ(ParsePreset(c.text, key, value), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(key, c.key) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ProbeFile, CountsMatchingPixelsInTheScaledBoxClippedToTheImage)
{
    Rgb image;
    image.width = 8;
    image.height = 4;
    image.pixels.assign(8 * 4 * 3, 0);
    auto set = [&](int x, int y, int rgb)
    {
        unsigned char* p = &image.pixels[size_t(y * 8 + x) * 3];
        p[0] = (rgb >> 16) & 0xFF;
        p[1] = (rgb >> 8) & 0xFF;
        p[2] = rgb & 0xFF;
    };
    set(2, 2, 0x102030);
    set(3, 3, 0x142030); // red off by 4
    set(7, 3, 0x102030); // outside a 2x-scaled (1,1 1x1) box
    Probe probe;
    probe.x = 1;
    probe.y = 1;
    probe.w = 1;
    probe.h = 1;
    probe.color = 0x102030;
    probe.tolerance = 3;
    EXPECT_EQ(CountMatching(image, probe, 2), 1);
    probe.tolerance = 4;
    EXPECT_EQ(CountMatching(image, probe, 2), 2);
    int box = 0;
    EXPECT_EQ(CountMatching(image, probe, 2, &box), 2);
    EXPECT_EQ(box, 4);
    probe.w = 100; // runs past the edge
    EXPECT_EQ(CountMatching(image, probe, 2, &box), 3);
    EXPECT_EQ(box, 6 * 2) << "clipped to the image";
    probe.w = 1; // the gutter moves the box right, onto (7, 3) alone
    EXPECT_EQ(CountMatching(image, probe, 2, &box, 5), 1);
    EXPECT_EQ(box, 1 * 2);
    // A pixel near any of the colours counts once.
    probe.tolerance = 0;
    probe.color = 0xFFFFFF;
    probe.alternatives = {0x142030, 0x102030, 0x102031};
    EXPECT_EQ(CountMatching(image, probe, 2), 2);
    // A letterboxed probe moves by the letterbox as well: from (0, 0) onto (2, 2) and (3, 3).
    probe.x = probe.y = 0;
    probe.tolerance = 4;
    probe.color = 0x102030;
    probe.alternatives.clear();
    EXPECT_EQ(CountMatching(image, probe, 2, &box, 0, Offset{2, 2}), 0) << "not letterboxed";
    probe.letterboxed = true;
    EXPECT_EQ(CountMatching(image, probe, 2, &box, 0, Offset{2, 2}), 2);
}

} // namespace

namespace
{

TEST(ProbeFile, WideStringsHoldEachCodePointOfUtf8Text)
{
    const struct
    {
        std::string text;
        std::string bytes; // as the game's serialiser writes the wide string
    } cases[] = {
        {"", std::string("\0\0", 2)},
        {"my shot", std::string("\x1C\0m\0\0\0y\0\0\0 \0\0\0s\0\0\0h\0\0\0o\0\0\0t\0\0\0", 30)},
        {"Jos\xC3\xA9", std::string("\x10\0J\0\0\0o\0\0\0s\0\0\0\xE9\0\0\0", 18)},
        {"\xE2\x82\xAC", std::string("\x04\0\xAC\x20\0\0", 6)},       // three bytes: U+20AC
        {"\xF0\x9F\x8E\xAF", std::string("\x04\0\xAF\xF3\x01\0", 6)}, // four bytes: U+1F3AF
    };
    for (const auto& c : cases)
    {
        std::string bytes;
        ASSERT_TRUE(WideStringBytes(c.text, bytes)) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST(ProbeFile, WideStringsRefuseTextThatIsNotUtf8)
{
    const std::vector<std::string> bad = {
        "\xE9t\xE9",            // Latin-1
        "\xC3",                 // a lead byte at the end
        "\xE2\x82",             // a sequence cut short
        "\x80",                 // a lone continuation byte
        "\xC0\xAF",             // an overlong slash
        "\xED\xA0\x80",         // a surrogate
        "\xF4\x90\x80\x80",     // past U+10FFFF
        "\xF8\x88\x80\x80\x80", // a five-byte form
    };
    for (const std::string& text : bad)
    {
        std::string bytes;
        EXPECT_FALSE(WideStringBytes(text, bytes)) << testing::PrintToString(text);
    }
}

} // namespace
