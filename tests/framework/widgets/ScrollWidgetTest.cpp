/*
 * Drives a ScrollWidget through a WidgetManager with timed touches and counted update steps, then
 * compares offset, velocity, page and event log with worked-out numbers. Send turns a screen
 * position and a time into a touch; the manager passes it on, and the pane either leaves it to the
 * control under the finger or takes it over as a drag. Steps then runs the coasting, spring-back,
 * paging and indicator fades that follow. Offsets are 0 at the start of the content and negative
 * further on, so a 400-pixel client in a 100-pixel viewport ends at -300.
 */
#include "framework/widgets/ScrollWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/CGPointOps.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace Vask;
using namespace VaskTest;

namespace
{

// The pane covers x 50..249 and y 20..119 of the screen. Its client is as wide as the viewport and
// four times as high, which leaves vertical scrolling alone.
struct Scrolling : ::testing::Test
{
    Scrolling()
    {
        manager.Resize(480, 320);
        scroll->Resize(50, 20, 200, 100);
        client->AddWidget(button);
        scroll->AddWidget(client);
        manager.AddWidget(scroll.get());
    }
    // The pane is declared after the manager and so destroyed before it; it is taken out here
    // while both still exist.
    ~Scrolling() override { manager.RemoveWidget(scroll.get()); }

    // A touch in screen pixels at a time in seconds.
    void Send(const char* phase, float x, float y, double time)
    {
        _Touch t = MakeTouch(x, y);
        // Velocity is worked out from these stamps, so a test sets the speed of a drag by choosing
        // them.
        t.timestamp = time;
        const std::string p = phase;
        if (p == "down")
            manager.TouchBegan(&t);
        else if (p == "move")
            manager.TouchMoved(&t);
        else
            manager.TouchEnded(&t);
    }
    // A step counts as 0.01 s, so 100 of them make a second.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager.UpdateFrame();
    }

    std::vector<std::string> log;
    WidgetManager manager{nullptr};
    std::unique_ptr<ScrollWidget> scroll = std::make_unique<ScrollWidget>();
    LoggingWidget* client = new LoggingWidget(&log, "client", 0, 0, 200, 400); // owned by the scroll widget
    LoggingWidget* button = new LoggingWidget(&log, "button", 10, 10, 50, 20);
};

} // namespace

// A control sees the screen position less the origins above it: 70 - 50 - 10 = 10 and 35 - 20 - 10
// = 5 for the button.
TEST_F(Scrolling, SmallMovesStayATapAndTheFifthPixelDrags)
{
    EXPECT_EQ(manager.GetWidgetAt(70, 35, nullptr, nullptr), scroll.get())
        << "the client is never hit itself";
    EXPECT_EQ(scroll->mScrollAxes, ScrollWidget::SCROLL_VERTICAL);
    Send("down", 70, 35, 1.0);
    Send("move", 73, 39, 1.01); // 4 pixels: still a tap
    Send("up", 73, 39, 1.02);
    EXPECT_EQ(log, (std::vector<std::string>{"button down 10,5 b0 c1", "button drag 13,9",
                                             "button up 13,9 b0 c1"}));
    EXPECT_EQ(client->mY, 0);

    log.clear();
    Send("down", 70, 35, 2.0);
    Send("move", 70, 40, 2.01); // the fifth pixel
    Send("move", 70, 20, 2.02);
    Send("up", 70, 20, 2.03);
    // Once the pane takes the touch the button hears a cancel, and neither a drag nor an up after
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"button down 10,5 b0 c1", "button cancelled"}));
    EXPECT_FALSE(button->mIsDown);
    // The travel counts from where the finger went down, not from where the drag was recognised:
    // 20 - 35 = -15.
    EXPECT_EQ(client->mY, -15);

    // Sideways moves on a vertical pane never drag, and taps beside every control reach the client.
    log.clear();
    // The client is still scrolled by -15, which adds to the y it sees: 110 - 20 + 15 = 105.
    Send("down", 200, 110, 3.0);
    Send("move", 240, 110, 3.01);
    Send("up", 240, 110, 3.02);
    EXPECT_EQ(log, (std::vector<std::string>{"client down 150,105 b0 c1", "client drag 190,105",
                                             "client up 190,105 b0 c1"}));
}

TEST_F(Scrolling, OvershootFollowsAtHalfAndSpringsBack)
{
    Send("down", 100, 40, 1.0);
    Send("move", 100, 80, 1.05); // 40 pixels past the top
    EXPECT_EQ(client->mY, 20);
    EXPECT_EQ(scroll->mVelocity.y, 0.0f);
    Send("up", 100, 80, 1.1);
    Steps(1);
    EXPECT_FLOAT_EQ(scroll->mScrollOffset.y, 18.0f) << "10 % of the overshoot a step";
    Steps(1);
    EXPECT_FLOAT_EQ(scroll->mScrollOffset.y, 16.2f);

    // Coasting beyond the limit decays at 0.85 a step.
    scroll->mVelocity = CGPointMake(0.0f, -100.0f);
    scroll->mScrollOffset.y = 10.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(scroll->mVelocity.y, -85.0f);
    // The velocity moves the offset first and the spring acts on the result: 10 - 100 * 0.01 = 9,
    // less 10 % gives 8.1.
    EXPECT_FLOAT_EQ(scroll->mScrollOffset.y, 8.1f);

    // Without bounce the content stops at the limit and the velocity goes.
    scroll->mBounce = false;
    // Clears the overshoot left by the steps above, so that the next drag starts at the limit.
    scroll->SetScrollOffset(CGPointMake(0, 0), false);
    Send("down", 100, 40, 2.0);
    Send("move", 100, 90, 2.05);
    EXPECT_EQ(client->mY, 0);
    Send("move", 100, -400, 2.1);
    // The finger has gone 440 pixels up from where it went down, but the range is 400 - 100 = 300.
    EXPECT_EQ(client->mY, -300);
    EXPECT_EQ(scroll->mVelocity.y, 0.0f);
    Send("up", 100, -400, 2.15);
}

TEST_F(Scrolling, VelocityFollowsTheTimeBetweenSamples)
{
    Send("down", 100, 100, 1.0);
    Send("move", 100, 90, 1.1); // 10 pixels in 0.1 s: the speed itself
    EXPECT_NEAR(scroll->mVelocity.y, -100.0f, 0.01f);
    Send("move", 100, 80, 1.1); // same time stamp: the velocity stays
    EXPECT_NEAR(scroll->mVelocity.y, -100.0f, 0.01f);
    Send("move", 100, 70, 1.125); // 10 pixels in 0.025 s, a quarter blended in
    // A sample weighs its time over 0.1 s: 0.025 / 0.1 = 0.25, so the result is 0.25 * -400 + 0.75
    // * -100 = -175. At 0.1 s the weight is 1, which is why the first sample counted whole.
    const double w = 0.025 / double(0.1f);
    EXPECT_NEAR(scroll->mVelocity.y, w * -400.0 + (1 - w) * -100.0, 0.05);
    Send("up", 100, 70, 1.125);
    const float before = scroll->mScrollOffset.y;
    const float speed = scroll->mVelocity.y;
    Steps(1);
    // From -30 at -175 a second, one step leads to -31.75.
    EXPECT_FLOAT_EQ(scroll->mScrollOffset.y, before + speed * 0.01f) << "coasting";
    EXPECT_FLOAT_EQ(scroll->mVelocity.y, speed * 0.975f);
}

TEST_F(Scrolling, FlickGoesOnePageOn)
{
    ScrollWidget pages;
    pages.EnablePaging(true);
    pages.SetScrollMode(ScrollWidget::SCROLL_HORIZONTAL);
    pages.Resize(0, 0, 100, 100);
    pages.AddWidget(new LoggingWidget(&log, "map", 0, 0, 300, 100));
    // Added after the fixture's pane, so it lies in front where the two overlap and gets the touch
    // at (50, 50).
    manager.AddWidget(&pages);
    EXPECT_EQ(pages.mPagesAcross, 3);

    const struct
    {
        // Both cases lift 20 pixels left of the start; the last 10 pixels take 0.48 s in one and
        // 0.02 s in the other.
        double liftTime;
        float target;
    } cases[] = {{1.5, 0.0f}, {1.04, -100.0f}}; // slow: back to the page; fast: the next one
    for (const auto& c : cases)
    {
        pages.SetScrollOffset(CGPointMake(0, 0), false);
        Send("down", 50, 50, 1.0);
        Send("move", 40, 50, 1.02);
        Send("up", 30, 50, c.liftTime);
        EXPECT_TRUE(pages.mAnimating);
        Steps(200);
        EXPECT_FALSE(pages.mAnimating);
        EXPECT_NEAR(pages.mScrollOffset.x, c.target, 0.05f) << c.liftTime; // leftover momentum
        EXPECT_EQ(pages.mClient->mX, int(c.target)) << c.liftTime;
    }
    // A page past the end is held to the last one: three pages give index 2, at -2 * 100.
    pages.SetPage(7, 0, false);
    EXPECT_EQ(pages.mPageX, 2);
    EXPECT_FLOAT_EQ(pages.mScrollOffset.x, -200.0f);
    manager.RemoveWidget(&pages);
}

TEST_F(Scrolling, IndicatorsFadeInWhileTouchedAndOutAfterASecond)
{
    Image sheet;
    Image bar(&sheet, 0, 0, 5, 5);
    scroll->EnableIndicators(&bar);
    ASSERT_NE(scroll->mIndicatorProxy, nullptr);
    Send("down", 100, 100, 1.0);
    // The fade-in reaches full strength on the 20th step, not before.
    Steps(19);
    EXPECT_LT(scroll->mIndicatorAlpha, 1.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(scroll->mIndicatorAlpha, 1.0f);
    Send("up", 100, 100, 1.2);
    // The wait counts from the lift: 99 steps at full strength, and the 100th begins the fade.
    Steps(99);
    EXPECT_FLOAT_EQ(scroll->mIndicatorAlpha, 1.0f);
    Steps(1);
    EXPECT_LT(scroll->mIndicatorAlpha, 1.0f);
    Steps(50);
    EXPECT_EQ(scroll->mIndicatorAlpha, 0.0f);
    // Null turns the indicators off and drops the proxy; the pane outlives the local bar image.
    scroll->EnableIndicators(nullptr);
    EXPECT_EQ(scroll->mIndicatorProxy, nullptr);
}

TEST_F(Scrolling, RectIntoViewMovesOnlyAsFarAsNeeded)
{
    scroll->ScrollRectIntoView(TRect<int>(0, 10, 50, 50), false);
    EXPECT_EQ(scroll->mScrollOffset.y, 0.0f) << "already visible";
    // The rectangle ends at 280, and 100 - 280 = -180 brings that edge to the bottom of the
    // viewport.
    scroll->ScrollRectIntoView(TRect<int>(0, 250, 50, 30), false);
    EXPECT_EQ(scroll->mScrollOffset.y, -180.0f) << "bottom edge on the viewport's";
    // Rows 180 to 279 show now, so the rectangle lies above them and its top decides.
    scroll->ScrollRectIntoView(TRect<int>(0, 20, 50, 30), false);
    EXPECT_EQ(scroll->mScrollOffset.y, -20.0f) << "top edge on the viewport's";
    Send("down", 100, 50, 1.0);
    // With no finger down this would scroll to 100 - 330 = -230.
    scroll->ScrollRectIntoView(TRect<int>(0, 300, 50, 30), false);
    EXPECT_EQ(scroll->mScrollOffset.y, -20.0f) << "not while a finger is down";
    Send("up", 100, 50, 1.1);
}

// A view resting where it starts shows its first look: the text checks hear of it as a scrolling
// view (whose edges cut lines on purpose) only once it has moved or while it moves.
TEST_F(Scrolling, OnlyAViewMovedFromItsStartCutsItsLinesOnPurpose)
{
    struct Views : TextDrawObserver
    {
        void TextDrawn(Font&, const std::wstring&, int, int, const TRect<int>&) override {}
        void ScrollingViewDrawn(const TRect<int>&, bool, bool vertical) override { seen += vertical ? 1 : 0; }
        int seen = 0;
    } views;
    // The observer stays set until replaced, and views is a local, so the test ends by setting
    // null.
    SetTextDrawObserver(&views);
    scroll->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
    scroll->ClientSizeChanged();
    Graphics g;
    scroll->Draw(&g);
    EXPECT_EQ(views.seen, 0) << "at rest where it starts";
    scroll->SetScrollOffset(CGPointMake(0.0f, -40.0f), false);
    scroll->Draw(&g);
    EXPECT_EQ(views.seen, 1) << "scrolled down";
    scroll->ScrollToMin(false);
    scroll->Draw(&g);
    EXPECT_EQ(views.seen, 1) << "back at its start";
    SetTextDrawObserver(nullptr);
}

// 0.019 s is 1.9 hundredths and gives 1; -0.019 s gives -1, where rounding down would give -2.
TEST(ScrollTicks, SecondsBecomeHundredthsTruncatedTowardZero)
{
    const struct
    {
        float seconds;
        int ticks;
    } cases[] = {{0.0f, 0}, {1.0f, 100}, {0.25f, 25}, {0.019f, 1}, {0.009f, 0}, {-0.019f, -1}, {2.5f, 250}};
    for (const auto& c : cases)
        EXPECT_EQ(ticksForSeconds(c.seconds), c.ticks) << c.seconds;
}
