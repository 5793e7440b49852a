#include "framework/app/TextCaptionRecorder.h"
#include "framework/app/TextCheckRecorder.h"
#include "framework/graphics/TRect.h"
#include "support/TempDir.h"
#include "tests/framework/app/TenWideFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::TenWideFont;

namespace
{

struct Drawn
{
    const wchar_t* text;
    int x, baseline;
    TRect<int> clip = TRect<int>(0, 0, 480, 320);
};

} // namespace

TEST(TextCaptionRecorder, CaptionsMatchWholeLinesWithNumbersForHashes)
{
    const struct
    {
        const wchar_t* caption;
        const wchar_t* text;
        bool matches;
    } cases[] = {
        {L"Ace Score", L"Ace Score", true},   {L"Ace Score", L"Ace Score 250,000", false},
        {L"Ace Score", L"Ace", false},        {L"# x Pegs", L"110 x Pegs", true},
        {L"# x Pegs", L"1,340 x Pegs", true}, {L"# x Pegs", L"110 x 2 Pegs", false},
        {L"# x Pegs", L" x Pegs", false},     {L"# x Pegs", L", x Pegs", false},
        {L"% Cleared:", L"% Cleared:", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextCaptionRecorder::Matches(c.caption, c.text), c.matches)
            << testing::PrintToString(std::wstring(c.caption)) << " "
            << testing::PrintToString(std::wstring(c.text));
}

// The caption "Score:" has its box at (100, 100, 60, 14) on a 480x320 screen.
TEST(TextCaptionRecorder, ACaptionNeedsAValueBesideOrUnderIt)
{
    const TRect<int> pod(20, 20, 80, 16);
    const struct
    {
        const char* name;
        std::vector<Drawn> drawn;
        bool bare;
    } cases[] = {
        {"alone", {{L"Score:", 100, 110}}, true},
        {"its value right of it", {{L"Score:", 100, 110}, {L"231,980", 300, 111}}, false},
        {"its value under it", {{L"Score:", 100, 110}, {L"231,980", 110, 126}}, false},
        {"a number far below", {{L"Score:", 100, 110}, {L"231,980", 100, 200}}, true},
        {"a number left of it", {{L"Score:", 100, 110}, {L"9", 20, 110}}, true},
        {"a word right of it", {{L"Score:", 100, 110}, {L"none", 300, 110}}, true},
        {"joined with its value", {{L"Score: 5", 100, 110}}, false},
        {"outside its clip", {{L"Score:", 100, 110, TRect<int>(0, 0, 50, 50)}}, false},
        {"a marquee rolling its figure below the box",
         {{L"Score:", 20, 32, pod}, {L"180,980", 20, 48, pod}},
         false},
        {"a marquee without a figure", {{L"Score:", 20, 32, pod}, {L"Top", 20, 48, pod}}, true},
    };
    TenWideFont font;
    for (const auto& c : cases)
    {
        TextCaptionRecorder recorder;
        recorder.SetCaptions({L"Score:", L"# x Pegs"});
        recorder.SetScreen(TRect<int>(0, 0, 480, 320));
        recorder.SetFrame(4);
        for (const Drawn& d : c.drawn)
            recorder.TextDrawn(font, d.text, d.x, d.baseline, d.clip);
        recorder.SetFrame(5);
        recorder.Finish(); // nothing drawn in frame 5
        ASSERT_EQ(recorder.Bares().size(), c.bare ? 1u : 0u) << c.name;
        if (c.bare && c.drawn[0].x == 100)
            EXPECT_EQ(TextCaptionRecorder::FormatLine(recorder.Bares()[0]),
                      "4\t100 100 60 14\t100 100 60 14\tScore:\thas no value")
                << c.name;
    }
}

TEST(TextCaptionRecorder, CaptionsComeFromAFileAndReachTheReport)
{
    VaskTest::TempDir dir;
    const std::string captions = dir / "captions.txt";
    std::ofstream(captions) << "// the pods\n\n  Ace Score  \n";
    TextCheckRecorder checks;
    EXPECT_FALSE(checks.ReadCaptions(dir / "missing.txt"));
    ASSERT_TRUE(checks.ReadCaptions(captions));
    checks.SetScreen(TRect<int>(0, 0, 480, 320));
    checks.SetFrame(9);
    TenWideFont font;
    checks.TextDrawn(font, L"Ace Score", 10, 30, TRect<int>(0, 0, 480, 320));
    checks.TextDrawn(font, L"// the pods", 10, 90, TRect<int>(0, 0, 480, 320));
    checks.Finish();
    const std::string report = dir / "report.txt";
    ASSERT_TRUE(checks.WriteReport(report));
    std::ifstream in(report);
    std::string line, all;
    while (std::getline(in, line))
        all += line + "\n";
    EXPECT_EQ(all, "9\t10 20 90 14\t10 20 90 14\tAce Score\thas no value\n");
}
