/*
 * Draws one challenge's details: a picture of its levels, its description and, once it is won, a
 * badge that fades in over the picture. Update runs the badge's clock, first counting mBadgeDelay
 * down and then raising mBadgeFade, and DrawContent turns the two into visibility and opacity.
 * ThumbnailDialog does its own part first in both methods.
 */
#include "game/TrophyDetailsDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/LevelInfo.h"
#include "game/PickerCommon.h"
#include "game/SkelvCommon.h"
#include "game/TrophyThumbnailsWidget.h"

namespace Vask
{

namespace
{

const Color kOutlineGrey(0x808080);
const Color kDescriptionColor(255, 255, 0);
constexpr int kSmallMargin = 2;

} // namespace

TrophyDetailsDialog::TrophyDetailsDialog(SkelvanderApp* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(kDialogId, listener), mApp(app), mLevels{}, mNumLevels(0), mRandomLevels(false),
      mWon(false), mBadgeFade(0), mBadgeDelay(kBadgeDelaySteps)
{
}

TrophyDetailsDialog::~TrophyDetailsDialog() = default;

void TrophyDetailsDialog::Update()
{
    ThumbnailDialog::Update();
    // The countdown stands still while the dialog animates, so the badge waits until it has
    // settled.
    if (IsAnimating() || !mWon)
        return;
    if (mBadgeDelay >= 1)
    {
        if (--mBadgeDelay == 0)
            mBadgeFade = 0;
    }
    else if (mBadgeFade < kBadgeFadeSteps)
    {
        ++mBadgeFade;
    }
}

void TrophyDetailsDialog::DrawContent(Graphics* g)
{
    ThumbnailDialog::DrawContent(g);
    const TRect<int>& r = mThumbRect;
    if (mRandomLevels || mLevels[0] == nullptr)
    {
        // Random levels, and a challenge whose level cannot be found, show the question mark.
        if (IMAGE_DLG_QUESTIONMARK != nullptr)
            g->DrawImage(IMAGE_DLG_QUESTIONMARK, r.mX, r.mY, r.mWidth, r.mHeight);
        if (mRandomLevels && FONT_OVERLOAD16OUTLINE != nullptr)
        {
            Font* font = FONT_OVERLOAD16OUTLINE;
            g->SetFont(font);
            g->SetColor(Color::White);
            // The text starts this far left of the picture's right edge; counts from
            // kMaxLevelCountText up take the second offset.
            const int offset = mNumLevels < TrophyThumbnailsWidget::kMaxLevelCountText
                                   ? TROPHY_DETAILS_LEVEL_NUM_SMALL_OFFSET_X
                                   : TROPHY_DETAILS_LEVEL_NUM_BIG_OFFSET_X;
            g->DrawString(LevelCountText(mNumLevels), r.mX + r.mWidth - offset,
                          r.mY + r.mHeight - 2 * font->GetDecorationOffset());
        }
        DrawThumbFrame(g);
    }
    else if (mNumLevels == kMaxLevels)
    {
        const int tw = TROPHY_DETAILS_W;
        const int th = TROPHY_DETAILS_H;
        // One thumbnail at the top centre and two in the lower corners. In a picture 100 wide with
        // thumbnails 40 wide, they start 30, 2 and 58 from its left edge.
        const TRect<int> places[kMaxLevels] = {
            {r.mX + r.mWidth / 2 - tw / 2, r.mY + kSmallMargin, tw, th},
            {r.mX + kSmallMargin, r.mY + r.mHeight - th - 4, tw, th},
            {r.mX + r.mWidth - tw - kSmallMargin, r.mY + r.mHeight - th - 4, tw, th},
        };
        // Drawn from last to first, so the first level lies on top where thumbnails overlap.
        for (int i = kMaxLevels - 1; i >= 0; --i)
        {
            const TRect<int>& p = places[i];
            if (mLevels[i] != nullptr)
                DrawLevelThumbnail(g, mLevels[i]->mStageNum, mLevels[i]->mLevelNum, p);
            else if (IMAGE_DLG_QUESTIONMARK != nullptr)
                g->DrawImage(IMAGE_DLG_QUESTIONMARK, p.mX, p.mY, p.mWidth, p.mHeight);
            g->SetColor(kOutlineGrey);
            g->DrawRect(p.mX - 1, p.mY - 1, p.mWidth + 1, p.mHeight + 1);
        }
    }
    else
    {
        // The first branch has already taken a null first level, so it can be read here unchecked.
        DrawLevelThumbnail(g, mLevels[0]->mStageNum, mLevels[0]->mLevelNum, r);
        DrawThumbFrame(g);
    }

    // The description in the larger outlined font, the smaller where it would not fit its panel.
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font != nullptr && !mDescription.empty())
    {
        g->SetFont(font);
        if (g->GetWordWrappedHeight(mInfoRect.mWidth, mDescription, font->GetLineSpacing()) >
            mInfoRect.mHeight)
            font = FONT_OVERLOAD12OUTLINE;
    }
    // Tested again because the smaller font chosen above may not be loaded; the text is then left
    // out.
    if (font != nullptr && !mDescription.empty())
    {
        g->SetFont(font);
        g->SetColor(kDescriptionColor);
        // Evenly wrapped in the middle of its panel.
        WriteBalancedCentred(g, mInfoRect, mDescription, font->GetLineSpacing());
    }

    if (mWon && mBadgeDelay == 0 && IMAGE_MASTERBADGE != nullptr)
    {
        g->SetColorizeImages(true);
        // Multiplying before dividing keeps the steps in between: with 50 fade steps, step 25
        // gives 25 * 255 / 50 = 127. Dividing first would give 0 until the last step.
        g->SetColor(Color(255, 255, 255, mBadgeFade * 255 / kBadgeFadeSteps));
        g->DrawImage(IMAGE_MASTERBADGE, r.mX, r.mY, r.mWidth, r.mHeight);
        g->SetColorizeImages(false);
    }
}

} // namespace Vask
