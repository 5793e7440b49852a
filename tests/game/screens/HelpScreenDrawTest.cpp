// The help screen drawn headless from the generated bundle: the mode-button pictures of page 5
// on black, page 6's pictures from column 4 of the picture grid, and opening and closing the
// screen through the application, which leaves the "Help" group unloaded.
#include "game/screens/HelpScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BundleDrawTest.h"
#include "game/Field/LayoutConstants.h"
#include "game/LevelPickerFixture.h"
#include "game/RecordingFont.h"
#include "game/WidgetInTree.h"
#include "game/screens/HelpWidget.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace Vask;

namespace
{

using Pixels = VaskTest::BundleDrawTest::Pixels;

// Compares channel by channel with the tolerance included: against {0, 0, 0} with tolerance 6, {6,
// 6, 6} is near and {7, 0, 0} is not.
bool Near(const std::array<int, 3>& p, const std::array<int, 3>& q, int tolerance)
{
    return std::abs(p[0] - q[0]) <= tolerance && std::abs(p[1] - q[1]) <= tolerance &&
           std::abs(p[2] - q[2]) <= tolerance;
}

// Two applications are at work here: the session's, whose bundle supplies the images and fonts,
// and the catalogue's, whose widget manager holds and draws the screen. Each drawing test puts a
// screen from its own stack into that manager, turns to a page, draws it and samples the pixels
// read back.
class HelpScreenDraw : public VaskTest::BundleDrawTest
{
  protected:
    void SetUp() override
    {
        OpenBundle({"LoadingThread", "LoadCommon", "Dialog", "Help"});
        // A skip or fatal failure inside OpenBundle only leaves that call, so it has to be checked
        // here. The catalogue then stays null, which the reset in TearDown accepts.
        if (IsSkipped() || HasFatalFailure())
            return;
        mCatalogue = std::make_unique<Catalogue>();
        mApp().mWidth = kWidth;
        mApp().mHeight = kHeight;
        mApp().mWidgetManager->Resize(kWidth, kHeight);
    }
    void TearDown() override
    {
        // The catalogue's application goes first; the global is set afterwards, so it ends up
        // pointing at the session's application, which is still alive.
        mCatalogue.reset();
        gVaskAppBase = &mSession.GetApp();
    }

    using Catalogue = VaskTest::LevelPickerWorld;
    // Valid only between a completed SetUp and TearDown, as it dereferences mCatalogue.
    VaskTest::PickerTestApp& mApp() { return mCatalogue->mApp; }

    Pixels DrawScreen(const std::string& png)
    {
        // Painting the whole display black first keeps an earlier drawing from showing through,
        // which matters where a test draws twice or expects black.
        Graphics g;
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, kWidth, kHeight);
        mApp().mWidgetManager->DrawScreen();
        return SaveAndRead(png);
    }

    // Where a row's picture cell is on the screen.
    static TPoint<int> CellOnScreen(HelpScreen& screen, int row)
    {
        // The cell is relative to the help widget, so the offsets of the screen, the scroll pane
        // and the widget are added. Scrolling moves the widget within the pane, so call this after
        // setting the scroll offset.
        const TPoint<int> cell = HelpWidget::GetPictureCell(row, screen.mHelpWidget->mCurPage);
        return {screen.mX + screen.mScrollWidget->mX + screen.mHelpWidget->mX + cell.mX,
                screen.mY + screen.mScrollWidget->mY + screen.mHelpWidget->mY + cell.mY};
    }

    static void TurnTo(HelpScreen& screen, int page)
    {
        // Only turns forward, and the page must not lie beyond kLastPage or the loop would not
        // end. A skipped page is overshot: asking for 5 during a game would stop at 6.
        while (screen.mHelpWidget->mCurPage < page)
            screen.ButtonDepress(HelpScreen::kNextButtonId);
    }

    std::unique_ptr<Catalogue> mCatalogue;
};

TEST_F(HelpScreenDraw, ModesPageShowsTheFourButtonPicturesOnBlack)
{
    ASSERT_NE(IMAGE_HELP_ICONS, nullptr);
    HelpScreen screen(&mApp());
    screen.Resize(0, 0, kWidth, kHeight);
    // Declared after the screen, so it is destroyed before it.
    const VaskTest::WidgetInTree inTree(mApp().mWidgetManager, &screen);
    TurnTo(screen, 5);
    ASSERT_EQ(screen.mHelpWidget->mCurPage, 5);
    for (MemoryImage* image : screen.mHelpWidget->mModeButtonImages)
        ASSERT_NE(image, nullptr);

    const int celW = IMAGE_HELP_ICONS->GetCelWidth(), celH = IMAGE_HELP_ICONS->GetCelHeight();
    // The sampling below relies on this width: it takes the picture's left edge as 20 pixels left
    // of the cell's middle.
    ASSERT_EQ(celW, 40);
    // Two rows fit the scrolling area at a time: the first two at the top, then the last two.
    for (int half = 0; half < 2; ++half)
    {
        const int firstRow = 2 * half;
        const int top = HelpWidget::GetPictureCell(firstRow, 5).mY;
        // The content moves up by the row's top less 2, so a row at 200 gets offset -198 and its
        // cell starts 2 pixels below the pane's top edge.
        screen.mScrollWidget->SetScrollOffset(CGPointMake(0.0f, -float(top) + 2.0f), false);
        const Pixels px = DrawScreen(half == 0 ? "help_page5_top.png" : "help_page5_bottom.png");
        for (int row = firstRow; row < firstRow + 2; ++row)
        {
            const TPoint<int> cell = CellOnScreen(screen, row);
            // Both cells must lie wholly inside the pane, or clipped parts would be sampled as if
            // they were picture.
            ASSERT_GE(cell.mY, screen.mScrollWidget->mY) << row;
            ASSERT_LE(cell.mY + celH, screen.mScrollWidget->mY + screen.mScrollWidget->mHeight) << row;
            // Black above and below the picture centred in the cell: the 60 x 38 button narrowed
            // to the cell's 40 pixels, keeping its shape (40 x 25).
            for (const auto& [dx, dy] :
                 {std::pair{celW / 2, 4}, std::pair{celW / 2, celH - 4}, std::pair{3, 3}})
                EXPECT_TRUE(Near(px.At(cell.mX + dx, cell.mY + dy), {0, 0, 0}, 6))
                    << row << " " << dx << "," << dy;
            // The blue button face fills the picture; its label is bright.
            int blue = 0, bright = 0;
            // A height of 38 scaled by 40/60 gives 25, hence the 12 above the middle. The loops
            // stay 2 pixels inside the edges and visit 21 rows of 36, 756 pixels, of which more
            // than 333 must be blue.
            const int left = cell.mX + celW / 2 - 20, picTop = cell.mY + celH / 2 - 12;
            for (int y = picTop + 2; y < picTop + 23; ++y)
                for (int x = left + 2; x < left + 38; ++x)
                {
                    // The two counts may overlap: {150, 200, 220} is both blue and bright.
                    const auto p = px.At(x, y);
                    blue += p[2] > 90 && p[2] > p[0] + 30 ? 1 : 0;
                    bright += p[1] > 170 && p[2] > 170 ? 1 : 0;
                }
            EXPECT_GT(blue, 40 * 25 / 3) << "row " << row;
            EXPECT_GT(bright, 20) << "label of row " << row;
        }
    }
    // The screen is a local object, so the manager has to let go of it before the test returns.
    mApp().mWidgetManager->RemoveWidget(&screen);
}

TEST_F(HelpScreenDraw, EveryRowsTextEndsBeforeTheNextRowBegins)
{
    ASSERT_NE(FONT_PLAINOUTLINE, nullptr);
    for (int page = HelpWidget::kFirstPage; page <= HelpWidget::kLastPage; ++page)
    {
        if (page == HelpWidget::kModeButtonPage)
            continue;
        for (int row = 0; row < HelpWidget::GetRowCount(page); ++row)
        {
            // Measured from the row's own top, so the pitch is the limit and touching it is
            // allowed: with rows 62 apart, a text ending at 62 passes and one ending at 63 fails.
            const int bottom = HelpWidget::GetRowTextBottom(row, page);
            EXPECT_GT(bottom, 0) << "page " << page << " row " << row;
            EXPECT_LE(bottom, HelpWidget::GetRowPitch(page)) << "page " << page << " row " << row;
        }
    }
}

TEST_F(HelpScreenDraw, BodyLettersStandTallEnoughToReadOnTheSmallestDisplay)
{
    HelpScreen screen(&mApp());
    screen.Resize(0, 0, kWidth, kHeight);
    const VaskTest::WidgetInTree inTree(mApp().mWidgetManager, &screen);
    const Pixels px = DrawScreen("help_page1.png");
    // The summary's first line: its leading capital ("Touch") in the summary's gold, measured from
    // the first column with its ink across the letter's width.
    const int left = CellOnScreen(screen, 0).mX - HELPSCREEN_FRAME_W;
    const int top = screen.mY + screen.mScrollWidget->mY;
    const int bottom = top + HelpWidget::GetSummaryHeight();
    // Blue must fall more than 30 below red, which keeps white out: {230, 200, 90} counts as gold,
    // {230, 230, 230} does not.
    auto gold = [&](int x, int y)
    {
        const auto p = px.At(x, y);
        return p[0] > 150 && p[1] > 150 && p[2] < p[0] - 30;
    };
    // Goes column by column from the left; -1 means nothing found yet, and both loops stop at the
    // first hit.
    int first = -1;
    for (int x = left; x < left + 20 && first < 0; ++x)
        for (int y = top; y < bottom && first < 0; ++y)
            first = gold(x, y) ? x : -1;
    ASSERT_GE(first, 0) << "no summary text at the pane's left";
    // The letter's rows: the first unbroken run of rows with its ink.
    int height = 0;
    // Blank rows above the letter are passed over while height is 0; the first blank row after ink
    // ends the count, so the summary's second line is not added. Seven columns are searched
    // because the stem of the "T" stands right of its bar's left end.
    for (int y = top; y < bottom; ++y)
    {
        bool ink = false;
        for (int x = first; x < first + 7 && !ink; ++x)
            ink = gold(x, y);
        if (ink)
            ++height;
        else if (height > 0)
            break;
    }
    // At least nine pixels tall: the plain face's capitals stood eight, too small to read.
    EXPECT_GE(height, 9);
    mApp().mWidgetManager->RemoveWidget(&screen);
}

TEST_F(HelpScreenDraw, LongModeLabelsWrapCentredInTheLabelRectangle)
{
    // The widget's constructor writes the labels, so the recording font and the long string must
    // both be in place before it is built.
    VaskTest::RecordingFont font;
    VaskTest::GlobalSwap globals;
    globals.Set(&FONT_OVERLOAD24GRAD_BLUE, &font);
    mApp().mLoc.SetString(1033, L"GRAND MASTER CHALLENGES", true);
    HelpWidget widget(&mApp());

    const int labelWidth = int(IMAGE_DLG_BUTTON_PURPLE->GetWidth() * 1.58);
    const int faceBottom = int(IMAGE_DLG_BUTTON_BLUE->GetHeight() / 2 / 0.8) - font.GetDescent();
    std::vector<std::wstring> texts;
    for (const auto& line : *font.mLines)
    {
        if (line.text.empty())
            continue;
        texts.push_back(line.text);
        // The recording font is 10 pixels wide per character, so "DUEL" measures 40.
        const int width = 10 * int(line.text.size());
        // The line was already added, so sizes 1 to 3 are the three short labels and 4 and 5 the
        // two pieces of the wrapped one.
        if (texts.size() <= 3)
        {
            // Short labels: one line centred on the rectangle's integer middle.
            EXPECT_EQ(line.x, labelWidth / 2 - width / 2) << texts.back().c_str();
            EXPECT_EQ(line.y, std::min(HELPSCREEN_BUTTON_TEXT_Y_OFFSET, faceBottom));
        }
        else
            EXPECT_EQ(line.x, (labelWidth - width) / 2) << "wrapped lines are centred";
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"ADVENTURE", L"QUICK PLAY", L"DUEL", L"GRAND MASTER",
                                                L"CHALLENGES"}));
}

TEST_F(HelpScreenDraw, DuelPageShowsColumnFourOfThePictureGrid)
{
    ASSERT_NE(IMAGE_HELP_ICONS, nullptr);
    // The picture file is decoded separately, giving a reference that does not pass through the
    // screen's drawing.
    std::unique_ptr<ImageLib::Image> grid(
        ImageLib::GetPNGImage(std::string(VASK_BUNDLE_DIR) + "/images/480x320/IMAGE_HELP_ICONS.png"));
    ASSERT_NE(grid, nullptr);
    const int celW = IMAGE_HELP_ICONS->GetCelWidth(), celH = IMAGE_HELP_ICONS->GetCelHeight();
    ASSERT_EQ(grid->mWidth, 12 * celW);
    auto gridPixel = [&](int col, int row, int dx, int dy)
    {
        // Row-major index into the whole grid: with cells 40 wide the grid is 480 wide, and column
        // 4, row 0, offset (4, 4) is pixel 4 * 480 + 164 = 2084.
        const uint32_t v =
            grid->mBits[size_t(row * celH + dy) * size_t(grid->mWidth) + size_t(col * celW + dx)];
        const auto* b = reinterpret_cast<const uint8_t*>(&v);
        return std::array<int, 3>{b[0], b[1], b[2]};
    };

    HelpScreen screen(&mApp());
    screen.Resize(0, 0, kWidth, kHeight);
    const VaskTest::WidgetInTree inTree(mApp().mWidgetManager, &screen);
    TurnTo(screen, 6);
    const Pixels px = DrawScreen("help_page6.png");
    const TPoint<int> cell = CellOnScreen(screen, 0);
    int matches = 0, samples = 0, likeColumnFive = 0;
    // Samples every sixth pixel, 4 inside the cell's edges, and stops at the pane's foot, where
    // the picture would be cut off.
    for (int dy = 4; dy < celH - 4 && cell.mY + dy < screen.mScrollWidget->mY + screen.mScrollWidget->mHeight;
         dy += 6)
        for (int dx = 4; dx < celW - 4; dx += 6)
        {
            ++samples;
            const auto seen = px.At(cell.mX + dx, cell.mY + dy);
            matches += Near(seen, gridPixel(4, 0, dx, dy), 10) ? 1 : 0;
            likeColumnFive += Near(seen, gridPixel(5, 0, dx, dy), 10) ? 1 : 0;
        }
    // A 40-pixel cell gives 6 samples per row, so at least six rows must be visible.
    ASSERT_GT(samples, 30);
    EXPECT_GT(matches, samples * 9 / 10);
    // Guards against picking the neighbouring column: page 5 has no column of its own, so page 6
    // uses column 4. With 36 samples, at least 33 must match column 4 and at most 17 may resemble
    // column 5.
    EXPECT_LT(likeColumnFive, samples / 2);
    mApp().mWidgetManager->RemoveWidget(&screen);
}

TEST_F(HelpScreenDraw, OpeningAndClosingLeavesTheGroupUnloaded)
{
    ResourceManager* own = mApp().mResourceManager;
    // The application borrows the session's manager, which has the bundle open, so that opening
    // the screen really loads the group.
    mApp().mResourceManager = &mSession.GetManager();
    // SetUp already loaded "Help"; unloading it makes the first round start like the later ones.
    mSession.GetManager().DeleteResources("Help");
    for (int round = 0; round < 50; ++round)
    {
        mApp().ShowHelpScreen(false, false);
        ASSERT_NE(mApp().mHelpScreen, nullptr) << round;
        ASSERT_TRUE(mSession.GetManager().IsGroupLoaded("Help")) << round;
        ASSERT_NE(IMAGE_HELP_ICONS, nullptr) << round;
        mApp().EndHelpScreen();
        // Closing leaves the screen's deletion to this list, so the group is checked only after it
        // has been processed.
        mApp().ProcessSafeDeleteList();
        EXPECT_FALSE(mSession.GetManager().IsGroupLoaded("Help")) << round;
        EXPECT_EQ(IMAGE_HELP_ICONS, nullptr) << round;
    }
    // The application gets its own manager back before TearDown destroys the catalogue.
    mApp().mResourceManager = own;
}

} // namespace
