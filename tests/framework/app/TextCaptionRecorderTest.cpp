/*
 * Checks that TextCaptionRecorder reports captions drawn without a value and values left standing
 * after their caption has gone, and that TextCheckRecorder brings such findings into a report
 * file. Each test sets captions, screen and frame, passes in the texts or picture labels of that
 * frame, then calls Finish and compares Bares. Finish closes the last frame, which no further
 * SetFrame follows, so the results are read after it. TenWideFont makes the boxes easy to work out
 * by hand from a text's length and baseline.
 */
#include "framework/app/TextCaptionRecorder.h"
#include "framework/app/TextCheckRecorder.h"
#include "framework/graphics/TRect.h"
#include "support/TempDir.h"
#include "tests/framework/app/TenWideFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace Vask;
using VaskTest::TenWideFont;

namespace
{

// One call of TextDrawn. The clip defaults to the whole screen, so only the cases about clipping
// need to name one.
struct Drawn
{
    const wchar_t* text;
    int x, baseline;
    TRect<int> clip = TRect<int>(0, 0, 480, 320);
};

// A recorder of the captions on a 480x320 screen, its first frame begun.
TextCaptionRecorder StartedRecorder(std::vector<std::wstring> captions, int frame)
{
    TextCaptionRecorder recorder;
    recorder.SetCaptions(std::move(captions));
    recorder.SetScreen(TRect<int>(0, 0, 480, 320));
    recorder.SetFrame(frame);
    return recorder;
}

} // namespace

// A # takes one whole number, commas included, and needs at least one digit: "1,340" fits, while
// nothing or a lone comma does not. The rest must match to the end of the line, and % is an
// ordinary character.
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
    // A window reaching from 20 to 36 down the screen. A caption at baseline 32 fills 22 to 36,
    // and a figure at baseline 48 fills 38 to 52: fully hidden, yet accepted as the caption's
    // value about to roll in.
    const TRect<int> pod(20, 20, 80, 16);
    const struct
    {
        const char* name;
        std::vector<Drawn> drawn;
        // Whether the caption is to be reported. A figure counts on about the same line to the
        // right, or close below: at baseline 126 its box starts at 116, just under the caption's
        // end at 114, while at baseline 200 it starts at 190 and is too far. A caption outside its
        // clip is not reported at all.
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
        // Moving on to an empty frame must neither lose the finding of frame 4 nor add another.
        recorder.SetFrame(5);
        recorder.Finish(); // nothing drawn in frame 5
        ASSERT_EQ(recorder.Bares().size(), c.bare ? 1u : 0u) << c.name;
        // The marquee case stands at x 20 and has a different box, so the exact line is compared
        // only for captions at 100. Six characters make the width 60, and baseline 110 puts the
        // top at 100, with 10 + 4 = 14 of height.
        if (c.bare && c.drawn[0].x == 100)
        {
            EXPECT_EQ(TextCaptionRecorder::FormatLine(recorder.Bares()[0]),
                      "4\t100 100 60 14\t100 100 60 14\tScore:\thas no value")
                << c.name;
        }
    }
}

TEST(TextCaptionRecorder, CaptionsComeFromAFileAndReachTheReport)
{
    VaskTest::TempDir dir;
    const std::string captions = dir / "captions.txt";
    // A comment line, an empty line and a caption with blanks around it; only "Ace Score" may come
    // out as a caption.
    std::ofstream(captions) << "// the pods\n\n  Ace Score  \n";
    TextCheckRecorder checks;
    EXPECT_FALSE(checks.ReadCaptions(dir / "missing.txt"));
    ASSERT_TRUE(checks.ReadCaptions(captions));
    checks.SetScreen(TRect<int>(0, 0, 480, 320));
    checks.SetFrame(9);
    TenWideFont font;
    checks.TextDrawn(font, L"Ace Score", 10, 30, TRect<int>(0, 0, 480, 320));
    // Draws the text of the comment line. Had it been read as a caption, it would stand here
    // without a value and add a second line to the report.
    checks.TextDrawn(font, L"// the pods", 10, 90, TRect<int>(0, 0, 480, 320));
    checks.Finish();
    const std::string report = dir / "report.txt";
    ASSERT_TRUE(checks.WriteReport(report));
    std::ifstream in(report);
    std::string line, all;
    while (std::getline(in, line))
        all += line + "\n";
    // Nine characters make the width 90, and baseline 30 puts the top at 20.
    EXPECT_EQ(all, "9\t10 20 90 14\t10 20 90 14\tAce Score\thas no value\n");
}

// Pictures that read as words are lines too: a painted title is a caption, a text drawn as a
// picture a value, and a turned picture's chain of boxes one line, on its way in or out as one
// cut by its clip is.
TEST(TextCaptionRecorder, PicturesThatReadAsWordsAreCaptionsAndValues)
{
    struct Label
    {
        const wchar_t* text;
        TRect<int> area;
        TRect<int> picture = TRect<int>(0, 0, 0, 0); // its whole box when its clip cuts it
    };
    const TRect<int> title(100, 100, 120, 20);
    const struct
    {
        const char* name;
        std::vector<Label> labels;
        std::vector<Drawn> texts;
        // Whether a title is to be reported. Boxes with the same text that overlap, such as 100 to
        // 130 and 125 to 155 across, are taken as one turned line, which is let off even without a
        // figure. Two titles 100 apart down the screen are separate captions and give one finding
        // each.
        bool bare;
    } cases[] = {
        {"the plate's title alone", {{L"FEVER SCORE", title}}, {}, true},
        {"its figure under it as text", {{L"FEVER SCORE", title}}, {{L"2,200", 130, 150}}, false},
        {"its figure under it as a picture",
         {{L"FEVER SCORE", title}, {L"2,200", {120, 125, 80, 24}}},
         {},
         false},
        {"a turned title, its figure turned with it",
         {{L"FEVER SCORE", {100, 100, 30, 30}},
          {L"FEVER SCORE", {125, 110, 30, 30}},
          {L"FEVER SCORE", {150, 120, 30, 30}},
          {L"0", {120, 140, 20, 20}}},
         {},
         false},
        {"a turned title without its figure, swinging in or out",
         {{L"FEVER SCORE", {100, 100, 30, 30}}, {L"FEVER SCORE", {125, 110, 30, 30}}},
         {},
         false},
        {"two titles apart", {{L"FEVER SCORE", title}, {L"FEVER SCORE", {100, 200, 120, 20}}}, {}, true},
        {"a title cut by its window, sliding in", {{L"FEVER SCORE", {100, 100, 6, 20}, title}}, {}, false},
    };
    TenWideFont font;
    for (const auto& c : cases)
    {
        TextCaptionRecorder recorder = StartedRecorder({L"FEVER SCORE"}, 7);
        // A picture of zero width means the label is not cut, and its area then serves as the
        // whole box. The title sliding in shows 6 of its 120 pixels.
        for (const Label& l : c.labels)
            recorder.LabelDrawn(l.text, l.area, l.picture.mWidth > 0 ? l.picture : l.area);
        for (const Drawn& d : c.texts)
            recorder.TextDrawn(font, d.text, d.x, d.baseline, d.clip);
        recorder.Finish();
        // The turned titles have several labels as well, but they are not bare, so the count of
        // two applies only to the titles apart.
        ASSERT_EQ(recorder.Bares().size(), c.bare ? (c.labels.size() == 2 ? 2u : 1u) : 0u) << c.name;
        if (c.bare)
        {
            EXPECT_EQ(recorder.Bares()[0].text, L"FEVER SCORE") << c.name;
        }
    }
}

// A value seen under its caption must leave with it: drawn again where it stood once the caption
// is gone, it stands alone, a fault for as long as it stands there.
TEST(TextCaptionRecorder, AValueLeftStandingByItsCaptionIsCaught)
{
    const struct
    {
        const char* name;
        std::vector<Drawn> next; // the frame after the one with both
        // Whether the value counts as left behind. It must be the same text at nearly the same
        // place: (112, 131) still matches (110, 130), while (90, 100) has moved away and "5,390"
        // is another value.
        bool stands;
    } cases[] = {
        {"both stay", {{L"770 x 14 Pegs", 100, 110}, {L"10,780", 110, 130}}, false},
        {"both leave", {}, false},
        {"the value stays", {{L"10,780", 110, 130}}, true},
        {"the value a pixel or two off", {{L"10,780", 112, 131}}, true},
        {"the value flies off", {{L"10,780", 90, 100}}, false},
        {"another value there", {{L"5,390", 110, 130}}, false},
    };
    TenWideFont font;
    for (const auto& c : cases)
    {
        TextCaptionRecorder recorder = StartedRecorder({L"# x # Pegs"}, 1);
        recorder.TextDrawn(font, L"770 x 14 Pegs", 100, 110, TRect<int>(0, 0, 480, 320));
        recorder.TextDrawn(font, L"10,780", 110, 130, TRect<int>(0, 0, 480, 320));
        // The same texts are drawn in both frames, so in frame 3 the fault has to be found again
        // although the frame before it no longer had the caption.
        for (const int frame : {2, 3})
        {
            recorder.SetFrame(frame);
            for (const Drawn& d : c.next)
                recorder.TextDrawn(font, d.text, d.x, d.baseline, d.clip);
        }
        recorder.Finish();
        ASSERT_EQ(recorder.Bares().size(), c.stands ? 2u : 0u) << c.name << ": one a frame it stands";
        // Leaves out the case that is a pixel or two off, whose box differs. Here baseline 130
        // gives a top of 120, and six characters a width of 60.
        if (c.stands && c.next[0].x == 110)
        {
            EXPECT_EQ(TextCaptionRecorder::FormatLine(recorder.Bares()[0]),
                      "2\t110 120 60 14\t110 120 60 14\t10,780\tlost its caption 770 x 14 Pegs")
                << c.name;
        }
    }
    // A marquee's figure rolls up in its pod after the caption rolled out: it stays.
    TextCaptionRecorder marquee = StartedRecorder({L"Score"}, 1);
    const TRect<int> pod(20, 20, 80, 16);
    marquee.TextDrawn(font, L"Score", 20, 24, pod);
    marquee.TextDrawn(font, L"180,980", 20, 38, pod);
    marquee.SetFrame(2);
    // The caption's box now spans 0 to 14, wholly above the pod's top at 20, while the figure's
    // spans 24 to 38 and is still in view. Unlike the value that stays in the cases above, this
    // one must not be reported.
    marquee.TextDrawn(font, L"Score", 20, 10, pod);
    marquee.TextDrawn(font, L"180,980", 20, 34, pod);
    marquee.Finish();
    EXPECT_TRUE(marquee.Bares().empty());
}
