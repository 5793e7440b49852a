// The credits screen: the lines after the separator of stage 10's second story text, their
// colours and spacing, the pane's layout and BACK.
#include "game/screens/CreditsScreen.h"
#include "game/screens/CreditsWidget.h"

#include "framework/graphics/Graphics.h"
#include "game/BoardFixture.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/GameWidgetsFixture.h"
#include "game/SkelvanderApp.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Ten pixels a character and 16 high; remembers each line drawn with its colour.
struct ColourFont : VaskTest::TenPixelFont
{
    struct Line
    {
        int y;
        std::wstring text;
        Color color;
    };
    Font* Duplicate() override { return new ColourFont(*this); }
    void DrawString(Graphics*, int, int y, const std::wstring& text, const Color& color,
                    const TRect<int>&) override
    {
        mLines->push_back({y, text, color});
    }
    std::shared_ptr<std::vector<Line>> mLines = std::make_shared<std::vector<Line>>();
};

struct CreditsApp : VaskTest::BoardTestApp
{
    CreditsApp()
    {
        for (int s = 0; s <= 10; ++s)
            mStageMgr->mStages.push_back(new StageInfo());
    }
    void ShowMainMenu() override { mLog.push_back("menu"); }
};

class CreditsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetLayoutConstantsForTesting();
        mGlobals.Set(&FONT_OVERLOAD16OUTLINE, &mFont);
        mGlobals.Set(&FONT_BUTTON, &mFont);
        mGlobals.Set(&IMAGE_DLG_BUTTON_BLUE, &mButton);
    }

    // Stage 10's second story text.
    void Credits(std::vector<StoryData> entries)
    {
        mApp.mStageMgr->GetStageInfo(10)->mTextLists[1] = std::move(entries);
    }

    std::vector<ColourFont::Line> Draw(CreditsWidget& widget)
    {
        mFont.mLines->clear();
        Graphics g;
        g.mClipRect = TRect<int>(-10000, -10000, 20000, 20000);
        widget.Draw(&g);
        return *mFont.mLines;
    }

    ColourFont mFont;
    VaskTest::SizedImage mButton{120, 64};
    VaskTest::GlobalSwap mGlobals;
    CreditsApp mApp;
};

TEST_F(CreditsTest, LinesFollowTheFirstSeparatorOnly)
{
    const int h = 16;
    struct Case
    {
        const char* what;
        std::vector<StoryData> entries;
        std::vector<std::wstring> lines;
    };
    const std::vector<Case> cases = {
        {"no separator", {{L"Clockwork Tower", -1}, {L"Tovo", 1}}, {}},
        {"separator first", {{L" ", -1}, {L"Tovo", 1}, {L"Gears", -1}}, {L"Tovo", L"Gears"}},
        {"after the story text",
         {{L"Clockwork Tower", -1}, {L" ", -1}, {L"Tovo", 1}, {L" ", -1}, {L"Gears", 0}},
         {L"Tovo", L" ", L"Gears"}},
        {"nothing after it", {{L"Clockwork Tower", -1}, {L" ", -1}}, {}},
        {"two spaces are no separator", {{L"  ", -1}, {L"Tovo", 1}}, {}},
    };
    for (const Case& c : cases)
    {
        Credits(c.entries);
        CreditsWidget widget(&mApp);
        std::vector<std::wstring> drawn;
        int expectedY = h;
        for (const ColourFont::Line& line : Draw(widget))
        {
            drawn.push_back(line.text);
            EXPECT_EQ(line.y, expectedY) << c.what;
            expectedY += h - 2;
        }
        EXPECT_EQ(drawn, c.lines) << c.what;
        EXPECT_EQ(widget.GetPreferredHeight(), h + (h - 2) * int(c.lines.size())) << c.what;
    }
}

TEST_F(CreditsTest, OnlyNumberOneIsAHeading)
{
    Credits({{L" ", -1}, {L"absent", -1}, {L"zero", 0}, {L"one", 1}, {L"two", 2}, {L"seven", 7}});
    CreditsWidget widget(&mApp);
    for (const ColourFont::Line& line : Draw(widget))
        EXPECT_EQ(line.color, Color(line.text == L"one" ? 0x7ADFFF : 0xFFF0A0))
            << std::string(line.text.begin(), line.text.end());
}

// A section stands apart: a heading after a name line comes half a line height (8) lower than
// the pitch; after a blank line or at the top it keeps the pitch. The pane's height follows, and
// the pane still ends under a whole line.
TEST_F(CreditsTest, HeadingsAfterNamesStandAHalfLineLower)
{
    struct Case
    {
        const char* what;
        std::vector<StoryData> entries;
        std::vector<int> baselines;
    };
    const std::vector<Case> cases = {
        {"names then a heading",
         {{L" ", -1}, {L"Tovo", 1}, {L"Gears", -1}, {L"Art", 1}, {L"Ink", -1}},
         {16, 30, 52, 66}},
        {"a blank line before it", {{L" ", -1}, {L"Gears", -1}, {L" ", -1}, {L"Art", 1}}, {16, 30, 44}},
        {"two headings", {{L" ", -1}, {L"Tovo", 1}, {L"Art", 1}}, {16, 38}},
    };
    for (const Case& c : cases)
    {
        Credits(c.entries);
        CreditsWidget widget(&mApp);
        std::vector<int> drawn;
        for (const ColourFont::Line& line : Draw(widget))
            drawn.push_back(line.y);
        EXPECT_EQ(drawn, c.baselines) << c.what;
        EXPECT_EQ(widget.GetPreferredHeight(), c.baselines.back() + 14) << c.what;
        // Under the last whole line: a descender of 4 below its baseline.
        EXPECT_EQ(widget.WholeLinesHeight(c.baselines.back() + 4 + 13), c.baselines.back() + 4) << c.what;
    }
}

// Lines are 14 apart from a first baseline at 16 with 4 below each baseline: the pane ends under
// the lowest whole line that fits, never across one.
TEST_F(CreditsTest, ThePaneEndsUnderAWholeLine)
{
    CreditsWidget widget(&mApp);
    struct Case
    {
        int available, height;
    };
    const Case cases[] = {{20, 20}, {33, 20}, {34, 34}, {47, 34}, {48, 48}, {270, 258}, {10, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(widget.WholeLinesHeight(c.available), c.height) << c.available;
}

// A heading keeps its first line: where the pane's foot would fall under a heading without the
// name below it, the pane ends under the section above instead (baselines 16, 30, 52, 66).
TEST_F(CreditsTest, ThePaneNeverEndsUnderAHeadingAlone)
{
    Credits({{L" ", -1}, {L"Tovo", 1}, {L"Gears", -1}, {L"Art", 1}, {L"Ink", -1}});
    CreditsWidget widget(&mApp);
    struct Case
    {
        int available, height;
    };
    const Case cases[] = {{56, 34}, {69, 34}, {70, 70}, {33, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(widget.WholeLinesHeight(c.available), c.height) << c.available;
}

// The list moves only under the finger, with the pane's own coasting and bounce: wherever a swipe
// leaves it, even with an edge through a line's letters, it stays there; the screen never
// scrolls it.
TEST_F(CreditsTest, TheListMovesOnlyUnderTheFinger)
{
    std::vector<StoryData> entries = {{L" ", -1}};
    for (int i = 0; i < 12; ++i)
    {
        entries.push_back({L"Heading", 1});
        entries.push_back({L"Name", 0});
    }
    Credits(entries);
    CreditsScreen screen(&mApp);
    screen.Resize(0, 0, 480, 320);
    SkelvScrollWidget& pane = *screen.mScrollWidget;
    const std::vector<int> baselines = screen.mCreditsWidget->Baselines();
    const int lowest = int(pane.mMaxOffset.y - pane.mMinOffset.y);
    ASSERT_GT(lowest, 100) << "the list runs past the pane";
    auto top = [&] { return pane.mMaxOffset.y - pane.mScrollOffset.y; };

    struct Case
    {
        const char* what;
        float top, speed; // where the swipe left the list, and its coasting speed
    };
    const float lastLine = float(baselines.back() - pane.mHeight);
    const Case cases[] = {
        {"the last line's descenders at the foot", lastLine, 0},
        {"a line through the top edge", float(baselines[5] - 6), 0},
        {"a fraction of a pixel off", float(lowest) - 0.4f, 0},
        {"coasting slowly up", float(baselines[8] - 3), -40},
        {"coasting down", float(baselines[3]), 300},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(screen.mCreditsWidget->CutsALine(int(c.top)) ||
                    screen.mCreditsWidget->CutsALine(int(c.top) + pane.mHeight) || c.top != float(int(c.top)))
            << c.what << ": an edge runs through a line";
        pane.SetScrollOffset(CGPoint{0, pane.mMaxOffset.y - c.top}, false);
        pane.mVelocity = CGPoint{0, c.speed};
        // The widget manager updates the screen, then the pane; the screen leaves the pane alone.
        for (int i = 0; i < 400; ++i)
        {
            const CGPoint before = pane.mScrollOffset, speed = pane.mVelocity;
            screen.Update();
            ASSERT_EQ(pane.mScrollOffset.y, before.y) << c.what << ": the screen moved the list";
            ASSERT_EQ(pane.mVelocity.y, speed.y) << c.what;
            ASSERT_FALSE(pane.mAnimating) << c.what << ": the screen scrolls the list";
            pane.Update();
        }
        if (c.speed == 0)
        {
            EXPECT_EQ(top(), c.top) << c.what << ": it stays where the swipe left it";
        }
        else
        {
            EXPECT_NE(top(), c.top) << c.what << ": it coasts on";
        }
    }

    pane.SetScrollOffset(CGPoint{0, pane.mMaxOffset.y - lastLine}, false);
    pane.mIsDown = true;
    for (int i = 0; i < 50; ++i)
    {
        screen.Update();
        pane.Update();
    }
    EXPECT_EQ(top(), lastLine) << "held by the finger";
    pane.mIsDown = false;
}

// A line the pane's edge cuts fades, the more the further in the edge runs; a line shown whole
// keeps its full colour (baselines 16, 30, 44; letters 10 above and 4 below each).
TEST_F(CreditsTest, ALineThePanesEdgeCutsFades)
{
    Credits({{L" ", -1}, {L"First", -1}, {L"Second", -1}, {L"Third", -1}});
    CreditsWidget widget(&mApp);
    mFont.mLines->clear();
    Graphics g;
    g.mClipRect = TRect<int>(0, 20, 300, 20);
    widget.Draw(&g);
    std::vector<std::wstring> texts;
    for (const ColourFont::Line& line : *mFont.mLines)
    {
        texts.push_back(line.text);
        if (line.text == L"Second")
        {
            EXPECT_EQ(line.color, Color(0xFFF0A0)) << "shown whole";
        }
        if (line.text == L"Third")
        {
            EXPECT_GT(line.color.mAlpha, 0);
            EXPECT_LT(line.color.mAlpha, 128) << "more than half of it cut off";
        }
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Second", L"Third"}));
}

TEST_F(CreditsTest, WithoutStageTenThereAreNoLines)
{
    mApp.mStageMgr->mStages.resize(5);
    CreditsWidget widget(&mApp);
    EXPECT_EQ(widget.mStageInfo, nullptr);
    EXPECT_TRUE(Draw(widget).empty());
    EXPECT_EQ(widget.GetPreferredHeight(), 16);
}

TEST_F(CreditsTest, ThePaneFitsItsMarginsAndBackLeadsToTheMenu)
{
    Credits({{L" ", -1}, {L"Tovo", 1}, {L"Gears", -1}});
    CreditsScreen screen(&mApp);
    screen.Resize(0, 0, 480, 320);
    const Widget& pane = *screen.mScrollWidget;
    EXPECT_EQ(pane.mX, CREDITS_SCR_SCROLL_WIDGET_X + screen.mContentInsets.mLeft);
    EXPECT_EQ(pane.mX + pane.mWidth, 480 - CREDITS_SCR_SCROLL_WIDGET_W);
    // The pane ends under its last whole line, its backdrop's extra foot at most at its margin, and
    // stands in the middle of its room.
    const int roomTop = CREDITS_SCR_SCROLL_WIDGET_Y + screen.mContentInsets.mTop;
    const int room = CREDITS_SCR_SCROLL_WIDGET_H - roomTop - screen.mBackdropBelow;
    EXPECT_EQ(pane.mHeight, screen.mCreditsWidget->WholeLinesHeight(room));
    EXPECT_EQ(pane.mY, roomTop + (room - pane.mHeight) / 2);
    EXPECT_LE(pane.mY + pane.mHeight + screen.mBackdropBelow, CREDITS_SCR_SCROLL_WIDGET_H);
    EXPECT_EQ(screen.mCreditsWidget->mWidth, pane.mWidth);
    EXPECT_EQ(screen.mCreditsWidget->mHeight, 16 + 14 * 2);
    ASSERT_NE(screen.mBackButton, nullptr);
    EXPECT_EQ(screen.mBackButton->mX, CREDITS_SCR_DONE_BTN_X);
    EXPECT_EQ(screen.mBackButton->mY, CREDITS_SCR_DONE_BTN_Y);
    EXPECT_EQ(screen.mBackButton->mHeight, 32) << "half the image: two looks stacked";
    EXPECT_EQ(screen.mBackButton->mLabel, L"BACK");
    screen.ButtonDepress(0);
    EXPECT_EQ(mApp.mLog, (VaskTest::BoardLog{"menu"}));
}

} // namespace
