#include "framework/app/TextFitRecorder.h"

#include "tests/framework/app/TenWideFont.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vask;
using VaskTest::TenWideFont;

TEST(TextFitRecorderTest, OnlyVisibleLinesReachingPastTheirClipAreRecorded)
{
    TenWideFont font;
    const TRect<int> clip(100, 100, 50, 30); // x 100..150, y 100..130
    const struct
    {
        const wchar_t* text;
        int x, baseline;
        bool recorded;
    } cases[] = {
        {L"abcde", 100, 110, false}, // exactly fills the width, top at 100
        {L"abcdef", 100, 110, true}, // 10 too wide
        {L"ab", 95, 120, true},      // starts left of the box
        {L"ab", 120, 109, true},     // its top above the box
        {L"ab", 120, 127, true},     // its bottom below the box
        {L"ab", 120, 126, false},    // bottom on the box's edge
        {L"ab", 160, 120, false},    // wholly outside: nothing of it shows
        {L"   ", 90, 120, false},    // blank
        {L"h\u00e9\tllo", 130, 120, true},
    };
    // In a view scrolling up and down, lines cut at its top and bottom are its content scrolled
    // past; a line too wide for it is still recorded. The views are forgotten at the next frame.
    TextFitRecorder scrolled;
    scrolled.SetFrame(1);
    scrolled.ScrollingViewDrawn(TRect<int>(90, 90, 70, 50), false, true);
    scrolled.TextDrawn(font, L"ab", 120, 127, clip);
    scrolled.TextDrawn(font, L"abcdef", 100, 110, clip);
    scrolled.SetFrame(2);
    scrolled.TextDrawn(font, L"ab", 120, 127, clip);
    ASSERT_EQ(scrolled.Overflows().size(), 2u);
    EXPECT_EQ(scrolled.Overflows()[0].text, L"abcdef");
    EXPECT_EQ(scrolled.Overflows()[1].frame, 2);
    // Under an empty clip nothing shows.
    TextFitRecorder hidden;
    hidden.TextDrawn(font, L"Credits", -43, 10, TRect<int>(0, 0, 0, 0));
    EXPECT_TRUE(hidden.Overflows().empty());

    TextFitRecorder recorder;
    int frame = 0;
    for (const auto& c : cases)
    {
        recorder.SetFrame(++frame);
        const size_t before = recorder.Overflows().size();
        recorder.TextDrawn(font, c.text, c.x, c.baseline, clip);
        EXPECT_EQ(recorder.Overflows().size() - before, c.recorded ? 1u : 0u) << frame;
    }
    ASSERT_EQ(recorder.Overflows().size(), 5u);
    EXPECT_EQ(TextFitRecorder::FormatLine(recorder.Overflows()[0]),
              "2\t100 100 60 14\t100 100 50 30\tabcdef");
    // Line breaks and tabs would split the report's fields; the text is UTF-8.
    EXPECT_EQ(TextFitRecorder::FormatLine(recorder.Overflows()[4]),
              "9\t130 110 60 14\t100 100 50 30\th\xc3\xa9 llo");
}

// A clip reaching past the screen (a zoomed view, a board wider than a display) counts only as
// far as the screen: a line cut by the screen's edge is recorded, with the clip's part on it.
TEST(TextFitRecorderTest, ALineCutByTheScreensEdgeIsRecordedWhateverItsClip)
{
    TenWideFont font;
    const TRect<int> wide(-10000, -10000, 20000, 20000);
    const struct
    {
        int x, baseline;
        bool recorded;
    } cases[] = {
        {0, 20, false},    // on the screen, at its left edge
        {-5, 20, true},    // cut by the left edge
        {460, 20, true},   // cut by the right edge (screen 480 wide)
        {200, 4, true},    // cut by the top edge
        {200, 325, true},  // cut by the bottom edge (screen 320 high)
        {-100, 20, false}, // wholly off the screen: nothing of it shows
    };
    TextFitRecorder recorder;
    recorder.SetScreen(TRect<int>(0, 0, 480, 320));
    int frame = 0;
    for (const auto& c : cases)
    {
        recorder.SetFrame(++frame);
        const size_t before = recorder.Overflows().size();
        recorder.TextDrawn(font, L"abc", c.x, c.baseline, wide);
        EXPECT_EQ(recorder.Overflows().size() - before, c.recorded ? 1u : 0u) << frame;
    }
    ASSERT_FALSE(recorder.Overflows().empty());
    EXPECT_EQ(TextFitRecorder::FormatLine(recorder.Overflows()[0]), "2\t-5 10 30 14\t0 0 480 320\tabc");
}

// A picture that reads as words (a banner, a bin's value) is recorded when the screen's edge cuts
// it, reported with its whole extent and its part on the screen.
TEST(TextFitRecorderTest, APictureLabelCutByTheScreensEdgeIsRecorded)
{
    TextFitRecorder recorder;
    recorder.LabelCut(L"FREE BALL", TRect<int>(-20, 100, 110, 30));
    EXPECT_TRUE(recorder.Overflows().empty()) << "without a screen nothing is measured";
    recorder.SetScreen(TRect<int>(0, 0, 480, 320));
    recorder.SetFrame(7);
    recorder.LabelCut(L"FREE BALL", TRect<int>(0, 100, 110, 30));
    recorder.LabelCut(L"10,000", TRect<int>(-200, 100, 110, 30));
    EXPECT_TRUE(recorder.Overflows().empty()) << "whole on the screen, or wholly off it";
    recorder.LabelCut(L"FREE BALL", TRect<int>(-20, 100, 110, 30));
    recorder.LabelCut(L"100,000", TRect<int>(200, 300, 110, 30));
    ASSERT_EQ(recorder.Overflows().size(), 2u);
    EXPECT_EQ(TextFitRecorder::FormatLine(recorder.Overflows()[0]),
              "7\t-20 100 110 30\t0 100 90 30\tFREE BALL");
    EXPECT_EQ(recorder.Overflows()[1].text, L"100,000");
}
