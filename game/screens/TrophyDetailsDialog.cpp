#include "game/screens/TrophyDetailsDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/LevelInfo.h"
#include "game/screens/TrophyThumbnailsWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"

namespace Vask
{

namespace
{

const Color kOutlineGrey(0x808080);
const Color kDescriptionColor(kEmphasisGold, 255);
constexpr int kSmallMargin = 2;
constexpr int kBadgePlate = 0x142048; // the plain plate the won seal stands on, inside the frame

} // namespace

TrophyDetailsDialog::TrophyDetailsDialog(AppRoles* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(kDialogId, listener), mApp(app), mLevels{}, mNumLevels(0), mRandomLevels(false),
      mWon(false), mBadgeFade(0), mBadgeDelay(kBadgeDelaySteps)
{
    mLineUnderThumb = false;
}

TrophyDetailsDialog::~TrophyDetailsDialog() = default;

void TrophyDetailsDialog::Update()
{
    ThumbnailDialog::Update();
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
        {
            const TRect<int> p = FramedPicture();
            g->DrawImage(IMAGE_DLG_QUESTIONMARK, p.mX, p.mY, p.mWidth, p.mHeight);
        }
        if (mRandomLevels && FONT_OVERLOAD16OUTLINE != nullptr)
        {
            Font* font = FONT_OVERLOAD16OUTLINE;
            g->SetFont(font);
            g->SetColor(Color::White);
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
        const TRect<int> places[kMaxLevels] = {
            {r.mX + r.mWidth / 2 - tw / 2, r.mY + kSmallMargin, tw, th},
            {r.mX + kSmallMargin, r.mY + r.mHeight - th - 4, tw, th},
            {r.mX + r.mWidth - tw - kSmallMargin, r.mY + r.mHeight - th - 4, tw, th},
        };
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
        DrawLevelThumbnail(g, mLevels[0]->mStageNum, mLevels[0]->mLevelNum, FramedPicture());
        DrawThumbFrame(g);
    }

    // The description fills the right panel, in the body's outlined font (the smaller one when it
    // needs more than three lines): a clear goal under the card's title, never louder than it.
    const TRect<int>& middle = mInfoRect;
    Font* font = nullptr;
    for (Font* candidate : {FONT_OVERLOAD16OUTLINE, FONT_OVERLOAD12OUTLINE})
    {
        if (candidate == nullptr || mDescription.empty())
            continue;
        font = candidate;
        g->SetFont(font);
        const int height = g->GetWordWrappedHeight(middle.mWidth, mDescription, font->GetLineSpacing());
        if (height <= middle.mHeight && height <= 3 * font->GetLineSpacing())
            break;
    }
    if (font != nullptr && !mDescription.empty())
    {
        g->SetFont(font);
        g->SetColor(kDescriptionColor);
        // Evenly wrapped in the middle of its space.
        WriteBalancedCentred(g, middle, mDescription, font->GetLineSpacing());
    }

    if (mWon && mBadgeDelay == 0 && IMAGE_MASTERBADGE != nullptr)
    {
        const int alpha = mBadgeFade * 255 / kBadgeFadeSteps;
        if (mNumLevels != kMaxLevels || mRandomLevels || mLevels[0] == nullptr)
        {
            // The seal stands on a plain plate fading in with it, none of the level's picture
            // left round it; the frame and its rounded corners go over the plate again.
            g->SetColor(Color(kBadgePlate, alpha));
            g->FillRect(r);
            DrawThumbFrame(g);
        }
        // Two thirds of the thumbnail's size, so its points and banner keep clear of the frame's
        // inner edge; a little below the middle, the art's rim reaching higher than its banner.
        const int w = r.mWidth * 2 / 3;
        const int h = r.mHeight * 2 / 3;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
        g->DrawImage(IMAGE_MASTERBADGE, r.mX + (r.mWidth - w) / 2, r.mY + (r.mHeight - h) / 2 + h / 30, w, h);
        g->SetColorizeImages(false);
    }
}

} // namespace Vask
