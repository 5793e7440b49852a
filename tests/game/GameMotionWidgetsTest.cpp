// Timing of the marquee, the card turn and the speech bubble, and the scroll pane's cues, without
// drawing.

#include "framework/widgets/CGPointOps.h"
#include "game/ui/ImageFlipper.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvScrollWidget.h"
#include "game/ui/SpeechBubble.h"

#include "GameWidgetsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

// The board's marquee over a two-line text of 20-pixel lines in a shorter widget.
struct Marquee : ::testing::Test
{
    Marquee()
    {
        marquee.Resize(0, 0, 100, 16);
        marquee.mTotalHeight = 40;
    }
    // The update on which the position first reaches pos, counting from the next one.
    int UpdatesUntil(int pos, int limit = 2000)
    {
        for (int i = 1; i <= limit; ++i)
        {
            marquee.Update();
            if (marquee.mScrollPos == pos)
                return i;
        }
        return -1;
    }
    MarqueeWidget marquee{nullptr, 240, 3, 30, 240, 20};
};

} // namespace

TEST_F(Marquee, PausesAtTheStartAtLinesAndAtTheEnd)
{
    EXPECT_EQ(UpdatesUntil(1), 242) << "239 updates held, then three of the step countdown";
    EXPECT_EQ(UpdatesUntil(20), 19 * 3);
    EXPECT_EQ(marquee.mPauseCountdown, 240) << "the last line's end pause, not the line pause";
    EXPECT_EQ(UpdatesUntil(21), 239 + 3);
    EXPECT_EQ(UpdatesUntil(40, 100), -1) << "40 wraps";
    EXPECT_EQ(marquee.mScrollPos, 0);
    EXPECT_EQ(marquee.mPauseCountdown, 240 - (100 - 19 * 3));

    // Three lines: the middle boundary takes the line pause.
    marquee.mTotalHeight = 60;
    marquee.mScrollPos = 19;
    marquee.mPauseCountdown = 0;
    marquee.mScrollCountdown = 1;
    marquee.Update();
    EXPECT_EQ(marquee.mScrollPos, 20);
    EXPECT_EQ(marquee.mPauseCountdown, 30);
}

TEST_F(Marquee, RepeatsStopOnTheLastLine)
{
    marquee.SetRepeats(1);
    EXPECT_EQ(marquee.mRepeatsLeft, -1) << "SetRepeats alone changes nothing yet";
    marquee.Reset();
    EXPECT_EQ(UpdatesUntil(20), 242 + 19 * 3);
    EXPECT_EQ(marquee.mRepeatsLeft, 0);
    EXPECT_TRUE(marquee.IsStopped());
    for (int i = 0; i < 1000; ++i)
        marquee.Update();
    EXPECT_EQ(marquee.mScrollPos, 20) << "stands still";
    marquee.SetRepeats(2);
    marquee.Reset();
    EXPECT_NE(UpdatesUntil(0, 1000), -1) << "rolls on after Reset";

    marquee.Pause();
    const int pos = marquee.mScrollPos;
    for (int i = 0; i < 500; ++i)
        marquee.Update();
    EXPECT_EQ(marquee.mScrollPos, pos);
}

// A text of another height restarts at the fixed pace, whatever the marquee was made with; a
// text of the same height keeps the position and the pace.
TEST(MarqueeText, AnotherHeightRestartsAtTheFixedPace)
{
    TenPixelFont font; // 16 pixels a line
    MarqueeWidget marquee(&font, 100, 1, 200, 120, -1);
    marquee.Resize(0, 0, 100, 16);
    marquee.SetText(L"one line", 0);
    EXPECT_EQ(marquee.mTotalHeight, 16);
    EXPECT_EQ(marquee.mScrollDelay, 1) << "the first text keeps the pace the marquee was made with";
    marquee.mScrollPos = 7;
    marquee.SetText(L"another", 0);
    EXPECT_EQ(marquee.mScrollPos, 7) << "same height";
    EXPECT_EQ(marquee.mLinePause, 200);

    marquee.SetText(L"ninechars morechars", 0); // 90 pixels a word: a line each
    EXPECT_EQ(marquee.mTotalHeight, 32);
    EXPECT_EQ(marquee.mScrollPos, 0);
    EXPECT_EQ(marquee.mScrollDelay, 3);
    EXPECT_EQ(marquee.mLinePause, 30);
    EXPECT_EQ(marquee.mStartDelay, 240);
    EXPECT_EQ(marquee.mEndPause, 240);
    EXPECT_EQ(marquee.mPauseCountdown, 240);
    EXPECT_EQ(marquee.mScrollCountdown, 3);
}

TEST_F(Marquee, AScrollDelayOfZeroNeverMoves)
{
    MarqueeWidget still(nullptr, 0, 0, 30, 240, 20);
    still.mTotalHeight = 40;
    for (int i = 0; i < 1000; ++i)
        still.Update();
    EXPECT_EQ(still.mScrollPos, 0);
}

TEST(ImageFlipperTiming, HalvesPercentAndOffset)
{
    SizedImage from(40, 30);
    SizedImage to(200, 120);
    ImageFlipper flipper;
    EXPECT_FLOAT_EQ(flipper.GetPercentComplete(), 100.0f) << "no turn yet";
    flipper.StartFlip(&from, TRect<int>(10, 10, 40, 30), &to, TRect<int>(100, 60, 200, 120), 0, 25);
    EXPECT_FLOAT_EQ(flipper.mOffset.x, flipper.mDelta.x) << "the whole delta until the first update";
    EXPECT_FLOAT_EQ(flipper.mDelta.x, 170.0f);
    EXPECT_FLOAT_EQ(flipper.mDelta.y, 95.0f);
    std::vector<Image*> shown;
    for (int i = 0; i < 25; ++i)
    {
        flipper.Update();
        if (i == 4)
        {
            EXPECT_FLOAT_EQ(flipper.GetPercentComplete(), 20.0f);
        }
        shown.push_back(flipper.CurrentImage());
    }
    EXPECT_EQ(shown[11], &from) << "step 12";
    EXPECT_EQ(shown[12], &to) << "step 13";
    EXPECT_NEAR(flipper.mOffset.x, 170.0f, 1e-3);
    flipper.Update();
    EXPECT_FLOAT_EQ(flipper.GetPercentComplete(), 100.0f) << "stays at the end";

    // Rectangles of one centre: no offset at any step.
    flipper.StartFlip(&from, TRect<int>(80, 80, 40, 40), &to, TRect<int>(60, 60, 80, 80), 1, 25);
    for (int i = 0; i < 25; ++i)
    {
        flipper.Update();
        EXPECT_EQ(flipper.mOffset.x, 0.0f);
        EXPECT_EQ(flipper.mOffset.y, 0.0f);
    }
    const TriVertex v = Project2D(100.0f, 50.0f, 400.0f, 800.0f, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(v.x, 200.0f);
    EXPECT_FLOAT_EQ(v.y, 100.0f);
    EXPECT_EQ(v.color, 0u);
}

TEST(SpeechBubbleStates, ShowDelayHideAndExpiry)
{
    // No frame pieces here, so nothing is rendered: the states run alone.
    SpeechBubble bubble;
    bubble.SetMinTextHeight(30);
    EXPECT_EQ(bubble.GetExtents().mHeight, 30);

    EXPECT_TRUE(bubble.Show(30));
    for (int i = 0; i < 29; ++i)
    {
        bubble.Update();
        ASSERT_TRUE(bubble.IsHidden()) << "update " << i + 1;
    }
    EXPECT_TRUE(bubble.IsStatePending());
    EXPECT_TRUE(bubble.Show(30)) << "a pending show can be re-armed while hidden";
    for (int i = 0; i < 29; ++i)
        bubble.Update();
    bubble.Update();
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWING);
    EXPECT_GT(bubble.mShowScale.GetInVal(), 0.0) << "advanced once on entering";
    EXPECT_LT(bubble.mShowScale.GetInVal(), 0.02);
    EXPECT_FALSE(bubble.Hide(0)) << "still showing";
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWING);
    int steps = 0;
    while (bubble.mState == SpeechBubble::STATE_SHOWING && steps < 1000)
    {
        bubble.Update();
        ++steps;
    }
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWN);
    for (int i = 0; i < 500; ++i)
        bubble.Update();
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWN) << "no expiry: shown until Hide";
    EXPECT_FALSE(bubble.Show(0));
    EXPECT_TRUE(bubble.Hide(0));
    while (bubble.mState == SpeechBubble::STATE_HIDING && steps < 2000)
    {
        bubble.Update();
        ++steps;
    }
    EXPECT_TRUE(bubble.IsHidden());

    bubble.SetExpireTime(5);
    bubble.Show(0);
    while (bubble.mState == SpeechBubble::STATE_SHOWING)
        bubble.Update();
    for (int i = 0; i < 4; ++i)
        bubble.Update();
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_SHOWN);
    bubble.Update();
    EXPECT_EQ(bubble.mState, SpeechBubble::STATE_HIDING) << "expired";
}

TEST(ScrollCues, FollowTheContentPastEitherEdge)
{
    SkelvScrollWidget pane;
    pane.SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
    Widget content;
    content.Resize(0, 0, 100, 250);
    pane.AddWidget(&content);
    pane.Resize(0, 0, 100, 100);
    pane.ClientSizeChanged();
    const struct
    {
        float offset;
        bool above, below;
    } cases[] = {
        {0.0f, false, true},    // at the top: more below only
        {-75.0f, true, true},   // in the middle: both
        {-150.0f, true, false}, // at the bottom: more above only
        {-149.0f, true, false}, // a pixel short of an end is nothing to scroll to
        {-1.0f, false, true},
    };
    for (const auto& c : cases)
    {
        pane.SetScrollOffset(CGPointMake(0.0f, c.offset), false);
        EXPECT_EQ(pane.HasMoreAbove(), c.above) << c.offset;
        EXPECT_EQ(pane.HasMoreBelow(), c.below) << c.offset;
    }
    // Content no taller than the pane never cues.
    content.Resize(0, 0, 100, 100);
    pane.ClientSizeChanged();
    pane.SetScrollOffset(CGPointMake(0.0f, 0.0f), false);
    EXPECT_FALSE(pane.HasMoreAbove());
    EXPECT_FALSE(pane.HasMoreBelow());
    pane.RemoveWidget(&content);
}

// A pane of rows 50 high, 60 apart, showing two whole rows (110): an edge's shadow depth is how far
// it cuts into a row, counted to the row's nearer end; none on whole rows or in the gap between.
TEST(ScrollShadows, FadeOnlyRowsTheEdgesCut)
{
    SkelvScrollWidget pane;
    pane.SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
    Widget content;
    content.Resize(0, 0, 100, 6 * 60 - 10);
    pane.AddWidget(&content);
    pane.Resize(0, 0, 100, 110);
    pane.SetRows(0, 60, 10);
    pane.ClientSizeChanged();
    const struct
    {
        float offset;
        int above, below;
    } cases[] = {
        {0.0f, 0, 0},     // at rest on whole rows: clean edges
        {-20.0f, 20, 10}, // the top edge 20 into a row, the bottom one 10 into the third
        {-55.0f, 0, 5},   // the top edge in a gap; the bottom one 5 short of a row's end
        {-60.0f, 0, 0},   // whole rows again
        {-240.0f, 0, 0},  // at the bottom: the edge at the content's end
    };
    for (const auto& c : cases)
    {
        pane.SetScrollOffset(CGPointMake(0.0f, c.offset), false);
        EXPECT_EQ(pane.CutDepthAbove(), c.above) << c.offset;
        EXPECT_EQ(pane.CutDepthBelow(), c.below) << c.offset;
    }
    // A lead-in above the rows (a page's summary) is one block: cut anywhere inside it.
    pane.SetRows(30, 60, 10);
    pane.SetScrollOffset(CGPointMake(0.0f, -12.0f), false);
    EXPECT_EQ(pane.CutDepthAbove(), 12);
    pane.RemoveWidget(&content);
}
