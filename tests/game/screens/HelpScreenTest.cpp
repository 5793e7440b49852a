// The help screen without a renderer: turning its pages (page 5 skipped during a game), the page
// geometry, the texts each page writes, and opening and closing it through the application.
#include "game/screens/HelpScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/LevelPickerFixture.h"
#include "game/RecordingFont.h"
#include "game/screens/HelpWidget.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

using VaskTest::RecordingFont;

class HelpScreenTest : public ::testing::Test
{
  protected:
    HelpScreenTest()
    {
        mGlobals.Set(&FONT_PLAINOUTLINE, &mFont);
        mGlobals.Set(&FONT_OVERLOAD16OUTLINE, &mFont);
        mGlobals.Set(&FONT_OVERLOAD24GRAD1, &mFont);
        mGlobals.Set(&FONT_BUTTON, &mFont);
        mGlobals.Set(&IMAGE_DLG_BUTTON3, &mButtonImage);
        mGlobals.Set(&IMAGE_DLG_RIGHT_ARROW_BUTTON, &mButtonImage);
        mGlobals.Set(&IMAGE_DLG_LEFT_ARROW_BUTTON, &mButtonImage);
        mGlobals.Set(&IMAGE_HELP_ICONS, nullptr);
        mApp.mWidth = 480;
        mApp.mHeight = 320;
    }
    ~HelpScreenTest() override { mApp.mBoard = nullptr; }

    std::unique_ptr<HelpScreen> MakeScreen()
    {
        auto screen = std::make_unique<HelpScreen>(&mApp);
        screen->Resize(0, 0, 480, 320);
        return screen;
    }

    // The lines the page widget writes on a page.
    std::vector<RecordingFont::Line> DrawPage(int page)
    {
        mFont.mLines->clear();
        HelpWidget widget(&mApp);
        widget.SetCurPage(page);
        Graphics g;
        g.mClipRect = TRect<int>(-10000, -10000, 20000, 20000);
        widget.DrawPage(&g, page);
        return *mFont.mLines;
    }

    // The first text drawn inside a rectangle.
    static const RecordingFont::Line* FirstIn(const std::vector<RecordingFont::Line>& lines,
                                              const TRect<int>& r)
    {
        for (const auto& line : lines)
            if (!line.text.empty() && line.y >= r.mY && line.y < r.mY + r.mHeight && line.x >= r.mX &&
                line.x < r.mX + r.mWidth)
                return &line;
        return nullptr;
    }

    RecordingFont mFont;
    VaskTest::SizedImage mButtonImage{145, 120, 1, 3};
    VaskTest::GlobalSwap mGlobals;
    VaskTest::PickerTestApp mApp;
};

TEST_F(HelpScreenTest, PagesTurnWithTheButtonsAndSkipTheModesPageDuringAGame)
{
    struct Case
    {
        const char* what;
        bool onDemand;
        bool board;
        std::vector<int> presses; // button ids
        std::vector<int> pages;   // page after each press
    };
    const int next = HelpScreen::kNextButtonId, prev = HelpScreen::kPrevButtonId;
    const std::vector<int> allNext(12, next);
    const Case cases[] = {
        {"from the menu", true, false, allNext, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"during a game", true, true, {next, next, next, next, prev, prev}, {2, 3, 4, 6, 4, 3}},
        {"a board with every group loaded", false, true, {next, next, next, next, prev}, {2, 3, 4, 5, 4}},
    };
    Board* board = reinterpret_cast<Board*>(&mButtonImage); // only compared with null
    for (const Case& c : cases)
    {
        mApp.mLoadGroupsOnDemand = c.onDemand;
        mApp.mBoard = c.board ? board : nullptr;
        auto screen = MakeScreen();
        EXPECT_EQ(screen->mHelpWidget->mCurPage, 1) << c.what;
        EXPECT_FALSE(screen->mPrevButton->mVisible) << c.what;
        EXPECT_TRUE(screen->mNextButton->mVisible) << c.what;
        for (size_t i = 0; i < c.presses.size(); ++i)
        {
            // Scrolled down before each turn; the turn brings the page back to its top.
            screen->mScrollWidget->SetScrollOffset(CGPointMake(0.0f, -60.0f), false);
            screen->ButtonDepress(c.presses[i]);
            const int page = screen->mHelpWidget->mCurPage;
            EXPECT_EQ(page, c.pages[i]) << c.what << " press " << i;
            EXPECT_EQ(screen->mHelpWidget->mHeight, screen->GetScrollHeight(page)) << c.what << " " << page;
            EXPECT_EQ(screen->mHelpWidget->mY, 0) << c.what << " " << page;
            EXPECT_EQ(screen->mPrevButton->mVisible, page != 1) << c.what << " " << page;
            EXPECT_EQ(screen->mNextButton->mVisible, page != 13) << c.what << " " << page;
        }
    }
}

TEST_F(HelpScreenTest, ButtonsLineUpWithTheOkButtonBelowTheScrollingArea)
{
    auto screen = MakeScreen();
    ASSERT_NE(screen->mYesButton, nullptr);
    EXPECT_EQ(screen->mYesButton->mLabel, L"OK");
    EXPECT_EQ(screen->mYesButton->mX, (480 - screen->mYesButton->mWidth) / 2) << "centred";
    EXPECT_EQ(screen->mNextButton->mY, screen->mYesButton->mY);
    EXPECT_EQ(screen->mPrevButton->mY, screen->mYesButton->mY);
    // Previous, OK and Next alike in width, evenly spaced, the row as wide as the pane.
    const Widget& prev = *screen->mPrevButton;
    const Widget& ok = *screen->mYesButton;
    const Widget& next = *screen->mNextButton;
    // OK's art has clear sides of 10 pixels beside its face; the arrows' faces fill theirs.
    const int okFaceX = ok.mX + 10, okFaceWidth = ok.mWidth - 20;
    EXPECT_EQ(std::vector<int>({prev.mWidth, okFaceWidth, next.mWidth}), std::vector<int>({142, 142, 142}));
    EXPECT_EQ(okFaceX - (prev.mX + prev.mWidth), next.mX - (okFaceX + okFaceWidth)) << "even gaps";
    const int gutter = mApp.mDisplay.gutterWidth;
    EXPECT_EQ(std::vector<int>({prev.mX, next.mX + next.mWidth}),
              std::vector<int>({15 + gutter, 465 + gutter}));
    const SkelvScrollWidget& area = *screen->mScrollWidget;
    // The pane and its backdrop fit its whole rows, centred in the pane's room.
    const int visible = HelpScreen::GetVisibleHeight();
    EXPECT_EQ(std::vector<int>({area.mX, area.mY, area.mWidth, area.mHeight}),
              std::vector<int>({15, 90 + (HELPSCREEN_SCROLL_H - visible) / 2, 450, visible}));
    EXPECT_EQ(screen->mHelpWidget->mWidth, 465);
    EXPECT_EQ(screen->mHelpWidget->mHeight, screen->GetScrollHeight(1));
}

TEST_F(HelpScreenTest, RowsAndPanelsFollowThePageKind)
{
    // Every page's summary stands in the block of the tallest one (the Masters' pages', four
    // lines of 18, the last one 16 high), with the line spacing of 18 below it.
    const int s = HelpWidget::GetSummaryHeight();
    EXPECT_EQ(s, 3 * 18 + 16 + 18);

    HelpScreen screen(&mApp);
    // Rows of 44 with 18 between them on every page, the style-shot pages' too; the page ends at
    // the foot of the last row's frame, 6 below its picture.
    EXPECT_EQ(screen.GetScrollHeight(7), s + 2 * (18 + 44) + 44 + 6);
    EXPECT_EQ(screen.GetScrollHeight(2), s + 3 * (18 + 44) + 44 + 6);
    EXPECT_EQ(screen.GetScrollHeight(10), s + 3 * (18 + 44) + 44 + 6);

    struct Case
    {
        int row, page;
        bool styleShot;
        TRect<int> panel;
    };
    const Case cases[] = {
        {0, 2, false, {85, s, 352, 44}},
        {3, 2, false, {85, s + 186, 352, 44}},
        {2, 10, true, {85, s + 124, 352, 54}},
        {3, 10, true, {85, s + 186, 352, 54}},
    };
    for (const Case& c : cases)
    {
        const TRect<int> r = HelpWidget::GetPanelRect2(c.row, c.page, c.styleShot);
        EXPECT_EQ(std::vector<int>({r.mX, r.mY, r.mWidth, r.mHeight}),
                  std::vector<int>({c.panel.mX, c.panel.mY, c.panel.mWidth, c.panel.mHeight}))
            << "row " << c.row << " page " << c.page;
    }
    // The pictures share their rows with the panels.
    EXPECT_EQ(HelpWidget::GetPictureCell(3, 10).mY, HelpWidget::GetPanelRect2(3, 10, true).mY);
    EXPECT_EQ(HelpWidget::GetPictureCell(3, 2).mY, HelpWidget::GetPanelRect2(3, 2, false).mY);
    EXPECT_EQ(HelpWidget::GetPictureCell(1, 2).mX, 20) << "the frame stands clear of the pane's edge";
}

TEST_F(HelpScreenTest, ThePaneShowsOnlyWholeRowsBeforeScrolling)
{
    // The layout's pane, and the taller one of a display with 64 more pixels of height.
    for (const int pane : {HELPSCREEN_SCROLL_H, HELPSCREEN_SCROLL_H + 64})
        for (int page = HelpWidget::kFirstPage; page <= HelpWidget::kLastPage; ++page)
        {
            const int visible = HelpScreen::GetVisibleHeight(pane);
            EXPECT_LE(visible, pane) << page;
            int whole = 0;
            for (int row = 0; row < HelpWidget::GetRowCount(page); ++row)
            {
                const int top = HelpWidget::GetPictureCell(row, page).mY - HELPSCREEN_FRAME_W;
                const int bottom = top + HELPSCREEN_ICON_H + HELPSCREEN_FRAME_DOUBLE_W;
                if (top < visible)
                {
                    EXPECT_LE(bottom, visible) << "page " << page << " row " << row << " shows cut off";
                }
                whole += bottom <= visible ? 1 : 0;
            }
            EXPECT_GE(whole, pane > HELPSCREEN_SCROLL_H ? 2 : 1) << page;
        }
}

TEST_F(HelpScreenTest, ATallerDisplayLendsThePaneItsExtraHeight)
{
    mApp.mHeight = 384;
    auto screen = std::make_unique<HelpScreen>(&mApp);
    screen->Resize(0, 0, 480, 384);
    EXPECT_EQ(screen->GetPaneHeight(), HELPSCREEN_SCROLL_H + 64);
    for (int page : {1, 2, 10})
    {
        while (screen->mHelpWidget->mCurPage < page)
            screen->ButtonDepress(HelpScreen::kNextButtonId);
        const SkelvScrollWidget& area = *screen->mScrollWidget;
        EXPECT_EQ(area.mHeight, HelpScreen::GetVisibleHeight(HELPSCREEN_SCROLL_H + 64)) << page;
        EXPECT_GE(area.mHeight, HELPSCREEN_SCROLL_H) << page;
        // The pane stands centred in its room, its backdrop clear of the buttons.
        EXPECT_EQ(area.mY - HELPSCREEN_SCROLL_Y, (screen->GetPaneHeight() - area.mHeight) / 2) << page;
        EXPECT_LE(area.mY + area.mHeight + HELPSCREEN_SCROLL_INFLATE_OFFSET_Y, screen->mYesButton->mY)
            << page;
    }
}

TEST_F(HelpScreenTest, TurningThePageLeavesTitlePaneRowsAndButtonsInPlace)
{
    // Each page's title, pane, first row and buttons, on the layout's display and a taller one.
    using Places = std::vector<int>;
    auto places = [](const HelpScreen& screen)
    {
        const Widget& area = *screen.mScrollWidget;
        const int page = screen.mHelpWidget->mCurPage;
        return Places({HELPSCREEN_TITLE_Y + screen.mPaneShift, area.mX, area.mY, area.mWidth, area.mHeight,
                       HelpWidget::GetPictureCell(0, page).mY, HelpWidget::GetPanelRect2(0, page, false).mY,
                       screen.mYesButton->mY, screen.mNextButton->mY, screen.mPrevButton->mY});
    };
    for (const int height : {320, 384})
    {
        mApp.mHeight = height;
        auto screen = std::make_unique<HelpScreen>(&mApp);
        screen->Resize(0, 0, 480, height);
        const Places first = places(*screen);
        for (int page = 2; page <= HelpWidget::kLastPage; ++page)
        {
            screen->ButtonDepress(HelpScreen::kNextButtonId);
            ASSERT_EQ(screen->mHelpWidget->mCurPage, page);
            EXPECT_EQ(places(*screen), first) << "page " << page << " at height " << height;
        }
    }
}

TEST_F(HelpScreenTest, EveryPagesSummaryStandsFlushLeftAndCentredInItsBlock)
{
    const int frameLeft = HelpWidget::GetPictureCell(0, 1).mX - HELPSCREEN_FRAME_W;
    const int block = HelpWidget::GetSummaryHeight() - mFont.GetLineSpacing();
    for (int page = HelpWidget::kFirstPage; page <= HelpWidget::kLastPage; ++page)
    {
        std::vector<int> lefts, tops;
        for (const auto& line : DrawPage(page))
            if (line.y < HelpWidget::GetPanelRect2(0, page, false).mY)
            {
                lefts.push_back(line.x);
                tops.push_back(line.y - mFont.GetAscent());
            }
        ASSERT_FALSE(tops.empty()) << page;
        EXPECT_EQ(lefts, std::vector<int>(lefts.size(), frameLeft)) << "page " << page;
        const int above = tops.front();
        const int below = block - (tops.back() + mFont.GetHeight());
        EXPECT_NEAR(above, below, 1) << "page " << page;
        EXPECT_GE(above, 0) << "page " << page;
    }
}

TEST_F(HelpScreenTest, AGrooveAndThumbShowHowMuchOfThePageShows)
{
    // A display tall enough for three rows under this test font's summary: three rows of four
    // show, and all three of page 7.
    mApp.mHeight = 416;
    auto screen = std::make_unique<HelpScreen>(&mApp);
    screen->Resize(0, 0, 480, 416);
    const SkelvScrollWidget& area = *screen->mScrollWidget;
    auto rect = [](const TRect<int>& r) { return std::vector<int>({r.mX, r.mY, r.mWidth, r.mHeight}); };
    // The groove along the pane's right edge, clear of the rows' texts.
    const TRect<int> track = screen->GetScrollTrack();
    EXPECT_EQ(rect(track), std::vector<int>({area.mX + area.mWidth - 9, area.mY, 4, area.mHeight}));
    EXPECT_GT(track.mX, area.mX + HELPSCREEN_PANEL_RECT_X + HELPSCREEN_PANEL_RECT_W);
    // The thumb stands for the shown part: at the top of the groove, then at its foot.
    const int content = screen->mHelpWidget->mHeight;
    const int thumbH = area.mHeight * area.mHeight / content;
    EXPECT_EQ(rect(screen->GetScrollThumb()), std::vector<int>({track.mX, track.mY, 4, thumbH}));
    screen->mScrollWidget->SetScrollOffset(CGPointMake(0.0f, float(area.mHeight - content)), false);
    const TRect<int> end = screen->GetScrollThumb();
    EXPECT_EQ(end.mY + end.mHeight, track.mY + track.mHeight);
    EXPECT_NEAR(end.mHeight, thumbH, 1);
    // The pane's touch indicator, in a picture as wide as the groove, lights that thumb.
    Image sheet;
    Image indicator(&sheet, 0, 0, 4, 16);
    screen->mScrollWidget->EnableIndicators(&indicator);
    const TRect<int> lit = area.GetVerticalIndicatorRect();
    EXPECT_EQ(area.mX + lit.mX, end.mX);
    EXPECT_EQ(lit.mWidth, end.mWidth);
    EXPECT_NEAR(area.mY + lit.mY, end.mY, 1);
    EXPECT_NEAR(lit.mHeight, end.mHeight, 1);
    screen->mScrollWidget->EnableIndicators(nullptr);
    // A page whose rows all show has neither.
    for (int page = 2; page <= 7; ++page)
        screen->ButtonDepress(HelpScreen::kNextButtonId);
    ASSERT_EQ(screen->mHelpWidget->mCurPage, 7);
    EXPECT_EQ(screen->GetScrollTrack().mHeight, 0);
    EXPECT_EQ(screen->GetScrollThumb().mHeight, 0);
    EXPECT_FALSE(area.HasMoreBelow());
}

TEST_F(HelpScreenTest, PagesClampAndTextsOutsideThePagesAreEmpty)
{
    HelpWidget widget(&mApp);
    EXPECT_EQ(widget.mCurPage, -1);
    for (const auto& [asked, kept] : {std::pair{0, 1}, std::pair{-4, 1}, std::pair{1, 1}, std::pair{7, 7},
                                      std::pair{13, 13}, std::pair{14, 13}})
    {
        widget.SetCurPage(asked);
        EXPECT_EQ(widget.mCurPage, kept) << asked;
    }
    EXPECT_EQ(HelpWidget::GetSummaryText(0), L"");
    EXPECT_EQ(HelpWidget::GetSummaryText(14), L"");
    EXPECT_EQ(HelpWidget::GetTitleText(14), L"");
    EXPECT_EQ(HelpWidget::GetSummaryText(8), L"What else, what else, what else?");
    EXPECT_EQ(HelpWidget::GetTitleText(13), L"Even More Master-Specific Style Shots");
    struct Column
    {
        int page, column;
    };
    for (const Column& c :
         {Column{1, 0}, Column{4, 3}, Column{5, -1}, Column{6, 4}, Column{13, 11}, Column{0, -1}})
        EXPECT_EQ(HelpWidget::GetPictureColumn(c.page), c.column) << c.page;
}

TEST_F(HelpScreenTest, PagesWriteTheirRowsFromTheStringTable)
{
    // Page 7: three rows, the middle one id 204. The last row's text is shortened so that this
    // wide test font keeps it inside its row.
    mApp.mLoc.SetString(203, L"Save replays.", true);
    std::vector<RecordingFont::Line> lines = DrawPage(7);
    const TRect<int> middle = HelpWidget::GetPanelRect2(1, 7, false);
    const RecordingFont::Line* line = FirstIn(lines, middle);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text.substr(0, 14), L"Hold down the ");
    EXPECT_EQ(FirstIn(lines, HelpWidget::GetPanelRect2(3, 7, false)), nullptr) << "no fourth row";

    mApp.mLoc.SetString(204, L"Keep the button down.", true);
    lines = DrawPage(7);
    line = FirstIn(lines, middle);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, L"Keep the button down.");

    // Row 0 of pages 1 and 2 begins with a line break: its text starts a line lower (the texts
    // shortened to stay inside their rows in this wide test font).
    mApp.mLoc.SetString(174, L"\nFire.", true);
    mApp.mLoc.SetString(177, L"\nRound and rectangular.", true);
    for (int page : {1, 2})
    {
        lines = DrawPage(page);
        const TRect<int> first = HelpWidget::GetPanelRect2(0, page, false);
        const TRect<int> second = HelpWidget::GetPanelRect2(1, page, false);
        const RecordingFont::Line* a = FirstIn(lines, first);
        const RecordingFont::Line* b = FirstIn(lines, second);
        ASSERT_TRUE(a != nullptr && b != nullptr) << page;
        EXPECT_EQ(a->y - first.mY, b->y - second.mY + mFont.GetLineSpacing()) << page;
    }

    // A style-shot row: name and points on one baseline, the points right-aligned in the panel.
    lines = DrawPage(11);
    const TRect<int> panel = HelpWidget::GetPanelRect2(1, 11, true);
    const RecordingFont::Line* name = FirstIn(lines, panel);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, L"CRAZY MAD SKILLZ");
    EXPECT_EQ(name->y, panel.mY + 8);
    bool pointsFound = false;
    for (const auto& l : lines)
        if (l.text == L"100,000 /   N/A   points")
        {
            pointsFound = true;
            EXPECT_EQ(l.x + 10 * int(l.text.size()), panel.mX + panel.mWidth);
            EXPECT_EQ(l.y, name->y);
        }
    EXPECT_TRUE(pointsFound);
}

TEST_F(HelpScreenTest, OkClosesTheScreenThroughTheApplication)
{
    // The "Help" group cannot load here: its error is printed, the screen opens all the same.
    mApp.ShowHelpScreen(false, false);
    auto* screen = dynamic_cast<HelpScreen*>(mApp.mHelpScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(screen));
    screen->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(mApp.mHelpScreen, nullptr);
    EXPECT_FALSE(mApp.mWidgetManager->HasWidget(screen));
    mApp.ProcessSafeDeleteList();
}

} // namespace
