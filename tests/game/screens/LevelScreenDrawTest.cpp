// The level picker drawn headless from the generated bundle: covers and ribbons on the grid, then
// the details card after its flip, then PLAY.
#include "game/screens/LevelScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/WidgetManager.h"
#include "game/BundleDrawTest.h"
#include "game/LevelPickerFixture.h"
#include "game/WidgetInTree.h"
#include "game/screens/LevelDetailsDialog.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/screens/ThumbnailDialog.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

using namespace Vask;

namespace
{

using Pixels = VaskTest::BundleDrawTest::Pixels;

// Each of the three colour channels may differ by up to the tolerance, inclusive: with 40, a
// wanted red of 58 accepts 18 to 98. Alpha is not compared.
bool Near(const std::array<int, 3>& p, const Color& c, int tolerance)
{
    return std::abs(p[0] - c.mRed) <= tolerance && std::abs(p[1] - c.mGreen) <= tolerance &&
           std::abs(p[2] - c.mBlue) <= tolerance;
}

// Counts the matching pixels in a half-open rectangle, so an empty one gives 0. Nothing is clipped
// here: the area has to lie inside the picture.
int Count(const Pixels& px, const TRect<int>& area, const Color& c, int tolerance)
{
    int count = 0;
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        for (int x = area.mX; x < area.mX + area.mWidth; ++x)
            count += Near(px.At(x, y), c, tolerance) ? 1 : 0;
    return count;
}

// An unweighted sum over the three channels, not an average, so two results compare only when
// their areas have the same size, as two thumbnails of the grid do.
long Brightness(const Pixels& px, const TRect<int>& area)
{
    long sum = 0;
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        for (int x = area.mX; x < area.mX + area.mWidth; ++x)
        {
            const auto p = px.At(x, y);
            sum += p[0] + p[1] + p[2];
        }
    return sum;
}

class LevelScreenDraw : public VaskTest::BundleDrawTest
{
  protected:
    void SetUp() override
    {
        // A skip or fatal failure inside OpenBundle ends only that call, so it is checked before
        // the catalogue is built. The pointer then stays null, which TearDown's reset accepts.
        OpenBundle({"LoadingThread", "LoadCommon", "Dialog", "LevelSelect"});
        if (IsSkipped() || HasFatalFailure())
            return;
        mCatalogue = std::make_unique<Catalogue>();
        mApp().mWidgetManager->Resize(kWidth, kHeight);
    }
    void TearDown() override
    {
        // The picker's application goes first and the global is set afterwards, so that it ends up
        // on the session's application and not on the destroyed one.
        mCatalogue.reset();
        gVaskAppBase = &mSession.GetApp();
    }

    // The picker's catalogue and profile, on an application object of its own.
    using Catalogue = VaskTest::LevelPickerWorld;
    VaskTest::PickerTestApp& mApp() { return mCatalogue->mApp; }

    // Where a level's thumbnail is on the screen.
    TRect<int> ThumbOnScreen(LevelScreen& screen, int item)
    {
        // GetSelectedRect answers only for mSelectedIndex, so the wanted item is put there for the
        // call and the real selection restored. Writing the field directly avoids the tap path
        // with its listener call. The rectangle's x is already that of the item's column in view,
        // while its y is the grid's own; that is why grid->mY, the vertical scroll, is added but
        // grid->mX is not.
        LevelThumbnailsWidget* grid = screen.mThumbnailsWidget;
        const int selected = grid->mSelectedIndex;
        grid->mSelectedIndex = item;
        TRect<int> rect;
        grid->GetSelectedRect(&rect);
        grid->mSelectedIndex = selected;
        rect.mX += screen.mX + screen.mScrollWidget->mX;
        rect.mY += screen.mY + screen.mScrollWidget->mY + grid->mY;
        return rect;
    }

    Pixels DrawScreen(const std::string& png)
    {
        // The black fill keeps the previous picture from showing through where no widget paints;
        // the first test draws twice.
        Graphics g;
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, kWidth, kHeight);
        mApp().mWidgetManager->DrawScreen();
        return SaveAndRead(png);
    }

    std::unique_ptr<Catalogue> mCatalogue;
};

TEST_F(LevelScreenDraw, GridCoversLockedLevelsThenTheCardShowsTheLevel)
{
    // The first pack's furthest position is stage 1, level 2, which is item 1 * 5 + 2 = 7. Item 6
    // is thus the last open level and item 7 the first locked one. Item 6 is also "s1l1", the
    // level in both the cleared and the aced set.
    PlayerInfo& profile = mCatalogue->UseProfile(1, 2, 11, 0);
    profile.mClearedLevelSet[0].insert("s1l0");
    profile.mClearedLevelSet[0].insert("s1l1");
    profile.mAcedLevelSet[0].insert("s1l1");
    mApp().mGameMode = GAMEMODE_QUICKPLAY;
    LevelScreen screen(&mApp(), true, false);
    screen.Resize(0, 0, kWidth, kHeight);
    const VaskTest::WidgetInTree inTree(mApp().mWidgetManager, &screen);
    // Stage 1 in view.
    screen.mScrollWidget->SetScrollOffset(CGPointMake(0.0f, -40.0f), false);

    Pixels px = DrawScreen("level_screen_grid.png");
    const TRect<int> open = ThumbOnScreen(screen, 6);
    const TRect<int> locked = ThumbOnScreen(screen, 7);
    // The brightness comparison needs the locked picture wholly inside the pane; pixels below its
    // bottom edge would not belong to the thumbnail.
    ASSERT_LT(locked.mY + locked.mHeight, screen.mScrollWidget->mY + screen.mScrollWidget->mHeight);
    // Black at alpha 70 leaves 185 / 255 of the picture: dimmed, still plain to see.
    EXPECT_LT(Brightness(px, locked) * 10, Brightness(px, open) * 9);
    // Together the two checks hold the ratio between 0.5 and 0.9, around the expected 185 / 255 =
    // 0.73. The wide window leaves room for two different pictures and for the ribbons on the open
    // one.
    EXPECT_GT(Brightness(px, locked) * 10, Brightness(px, open) * 5);
    // The ribbons shrink with the picture and stay at its bottom right.
    const TRect<int> corner(open.mX + open.mWidth - 32, open.mY + open.mHeight - 10, 32, 10);
    EXPECT_GT(Count(px, corner, Color(0x3a7ad0), 40), 30) << "cleared ribbon";
    const TRect<int> leftOfCorner(open.mX + open.mWidth - 64, open.mY + open.mHeight - 10, 32, 10);
    EXPECT_GT(Count(px, leftOfCorner, Color(0xffc030), 60), 20) << "aced ribbon";

    // A tap opens the card; after its flip it shows the level's ace score and top five.
    screen.mThumbnailsWidget->MouseUp(open.mX - screen.mScrollWidget->mX + 5,
                                      open.mY - screen.mScrollWidget->mY - screen.mThumbnailsWidget->mY + 5,
                                      1);
    LevelDetailsDialog* card = screen.mDetailsDialog;
    ASSERT_TRUE(mApp().mWidgetManager->HasWidget(card));
    EXPECT_FALSE(screen.mThumbnailsWidget->mThumbnailDirty) << "rendered for the flip";
    // The card has to be animating before every step and at rest after the last, so the flip takes
    // exactly kFlipSteps updates.
    for (int step = 0; step < ThumbnailDialog::kFlipSteps; ++step)
    {
        EXPECT_TRUE(card->IsAnimating()) << step;
        card->Update();
    }
    EXPECT_FALSE(card->IsAnimating());
    px = DrawScreen("level_screen_card.png");
    // mThumbRect and mInfoRect are relative to the card, so the card's position is added to get
    // screen pixels.
    const TRect<int> thumb(card->mX + card->mThumbRect.mX, card->mY + card->mThumbRect.mY,
                           card->mThumbRect.mWidth, card->mThumbRect.mHeight);
    const TRect<int> underThumb(thumb.mX - 20, thumb.mY + thumb.mHeight, thumb.mWidth + 40, 24);
    EXPECT_GT(Count(px, underThumb, Color(0x88FF88), 40), 20) << "ace score line";
    const TRect<int> info(card->mX + card->mInfoRect.mX, card->mY + card->mInfoRect.mY,
                          card->mInfoRect.mWidth, card->mHeight - card->mInfoRect.mY - 40);
    // Each rank is looked for by its own colour, with a smaller tolerance than the ribbons get, so
    // that one rank's text is less likely to be counted as another's.
    for (int rank = 1; rank <= 5; ++rank)
        EXPECT_GT(Count(px, info, TopScoreColor(rank), 12), 5) << "rank " << rank;
    // The cleared and aced level's card wears both ribbons at the picture's bottom-right corner,
    // the aced one left of the cleared one.
    const TRect<int> cardCorner(thumb.mX + thumb.mWidth - 40, thumb.mY + thumb.mHeight - 12, 40, 12);
    EXPECT_GT(Count(px, cardCorner, Color(0x3a7ad0), 40), 30) << "card's cleared ribbon";
    const TRect<int> cardBeside(thumb.mX + thumb.mWidth - 80, thumb.mY + thumb.mHeight - 12, 40, 12);
    EXPECT_GT(Count(px, cardBeside, Color(0xffc030), 60), 30) << "card's aced ribbon, left of it";

    // Tapping the same level again renders nothing new.
    Image* render = screen.mThumbnailsWidget->GetSelectedThumbnail();
    // The card has to be closed first so that the second tap opens it anew. Comparing the Image
    // pointers then shows that the same render is still in use.
    screen.Closed();
    screen.mThumbnailsWidget->MouseUp(open.mX - screen.mScrollWidget->mX + 5,
                                      open.mY - screen.mScrollWidget->mY - screen.mThumbnailsWidget->mY + 5,
                                      1);
    EXPECT_FALSE(screen.mThumbnailsWidget->mThumbnailDirty);
    EXPECT_EQ(screen.mThumbnailsWidget->GetSelectedThumbnail(), render);

    // The whole log is compared, so PLAY must start one board and do nothing else. Stage 1, level
    // 1 is item 6, the one tapped.
    card->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(mApp().mLog, std::vector<std::string>{"board 010"});
    EXPECT_EQ(mApp().mCurStage, 1);
    EXPECT_EQ(mApp().mCurLevel, 1);
    // The screen is a local object and has to be out of the manager before it is destroyed.
    mApp().mWidgetManager->RemoveWidget(&screen);
}

TEST_F(LevelScreenDraw, DuelCardShowsTheModeInsteadOfScores)
{
    mApp().mGameMode = GAMEMODE_DUEL;
    LevelScreen screen(&mApp(), true, false);
    screen.Resize(0, 0, kWidth, kHeight);
    const VaskTest::WidgetInTree inTree(mApp().mWidgetManager, &screen);
    // These are the grid's own coordinates: y 80 lies in row 1, just below the random band, and x
    // 20 in its first thumbnail, so this is item 0.
    screen.mThumbnailsWidget->MouseUp(20, 80, 1);
    LevelDetailsDialog* card = screen.mDetailsDialog;
    ASSERT_TRUE(mApp().mWidgetManager->HasWidget(card));
    // The card's face is checked only after the flip has run to its end.
    for (int step = 0; step < ThumbnailDialog::kFlipSteps; ++step)
        card->Update();
    const Pixels px = DrawScreen("level_screen_duel_card.png");
    EXPECT_TRUE(card->mAceScoreText.empty());
    const TRect<int> thumb(card->mX + card->mThumbRect.mX, card->mY + card->mThumbRect.mY,
                           card->mThumbRect.mWidth, card->mThumbRect.mHeight);
    // The strip starts 2 pixels below the picture, since a single matching pixel from its edge
    // would break the zero count.
    const TRect<int> underThumb(thumb.mX, thumb.mY + thumb.mHeight + 2, thumb.mWidth, 20);
    EXPECT_EQ(Count(px, underThumb, Color(0x88FF88), 30), 0) << "no ace line";
    const TRect<int> info(card->mX + card->mInfoRect.mX - 10, card->mY + card->mInfoRect.mY + 20,
                          card->mInfoRect.mWidth, 80);
    EXPECT_GT(Count(px, info, Color(0x88FF88), 40), 20) << "duel text";
    // Zero is expected here, so the tolerance is 6 instead of the first test's 12: blended edge
    // pixels of the duel text are less likely to pass for a rank colour.
    for (int rank = 1; rank <= 5; ++rank)
        EXPECT_EQ(Count(px, info, TopScoreColor(rank), 6), 0) << "rank " << rank;
    screen.Closed();
    mApp().mWidgetManager->RemoveWidget(&screen);
}

} // namespace
