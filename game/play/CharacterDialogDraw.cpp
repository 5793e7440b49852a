// Drawing of the master selection: fill, frame, title, portraits, information panel, band, grid
// and, in a duel, the players' badges on the chosen cels' top corners.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/CharacterDialog.h"
#include "game/play/CharacterMgr.h"
#include "game/records/GameLevelPack.h"
#include "game/records/StageThemes.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr int kStripeColor = 0x120952;
constexpr int kBodyColor = 0x170B64;
constexpr int kTitleFontId = 11;
constexpr int kFirstPortraitId = 107;
// The grid's band: its darkness.
constexpr float kBandAlpha = 80.0f;
// The information's outlined letters reach this far below their descent; the description keeps
// this clear gap above the band (both in the layout's units).
constexpr int kOutlineWidth = 1;
constexpr int kBandClearance = 3;

// A packed colour with an alpha byte; a full alpha is written as 0, which also reads opaque.
int WithAlpha(int rgb, int alpha)
{
    return alpha >= 255 ? rgb : (alpha << 24) | rgb;
}

Image* Portrait(int id)
{
    return id >= 0 && id < CharacterDialog::kNumCharacters ? GetImageById(kFirstPortraitId + id) : nullptr;
}

bool ValidId(int id)
{
    return id >= 0 && id < CharacterDialog::kNumCharacters;
}

} // namespace

CharacterDialogFill CharacterDialogFillFor(float alpha)
{
    if (alpha >= 1.0f)
        return {kStripeColor, kBodyColor};
    return {WithAlpha(kStripeColor, int(alpha * 64.0f)), WithAlpha(kBodyColor, int(alpha * 255.0f))};
}

TRect<int> CharacterDialog::FrameBox() const
{
    // On a display taller than the layout the page's frame and fill reach the display's edges
    // around the letterboxed layout, so no rail of the board shows around it.
    const int lx = mBoard->Display().letterboxX;
    const int ly = mBoard->Display().letterboxY;
    return TRect<int>(-lx, -ly, mWidth + 2 * lx, mHeight + 2 * ly);
}

TRect<int> CharacterDialog::PageArea() const
{
    const TRect<int> box = FrameBox();
    const int top = CHAR_DIALOG_LINE_FILL_Y;
    const int bottom = box.mY + box.mHeight - DIALOG_FILL_MARGIN_BOTTOM;
    return TRect<int>(box.mX + DIALOG_FILL_MARGIN_LEFT, top,
                      std::max(0, box.mWidth - DIALOG_FILL_MARGIN_LEFT - DIALOG_FILL_MARGIN_RIGHT),
                      std::max(0, bottom - top));
}

bool CharacterDialog::PagesSliding() const
{
    const WidgetMover* mover = mApp->mWidgetMover;
    if (mover == nullptr)
        return false;
    for (const MovingWidget& record : mover->mMovingWidgets)
        if (record.mWidget != nullptr && record.mWidget->mParent == this && record.mStepsLeft > 0 &&
            record.mKind >= 1 && record.mKind <= 4)
            return true;
    return false;
}

void CharacterDialog::SetImageFade(Graphics* g) const
{
    if (mAlpha < 1.0f)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(mAlpha * 255.0f)));
    }
    else
    {
        g->SetColor(Color::White);
    }
}

void CharacterDialog::DrawAll(ModalFlags* flags, Graphics* g)
{
    if (!PagesSliding())
    {
        SkelvDialog::DrawAll(flags, g);
        return;
    }
    // The overlays queued beneath the dialog (the board's frame) come first, as in the base.
    if (mWidgetManager != nullptr && mWidgetManager->mMinDeferredPriority < mPriority)
        mWidgetManager->FlushDeferredOverlayWidgets(mPriority);
    if ((flags->GetFlags() & WIDGET_DRAW) != 0)
    {
        Graphics backdrop(*g);
        DrawBackdrop(&backdrop);
    }
    // The pages slide along the band inside the frame's rim: its edges cut them on purpose.
    Graphics pages(*g);
    pages.ClipRect(PageArea());
    if (TextDrawObserver* observer = GetTextDrawObserver())
        observer->ScrollingViewDrawn(pages.mClipRect, true, false);
    mDrawingPages = true;
    SkelvDialog::DrawAll(flags, &pages);
    mDrawingPages = false;
    // The frame over the pages' rows: its rounded inner corners close over the clip's square ones.
    if (IMAGE_DLG_DIALOGBOX != nullptr)
    {
        const TRect<int> box = FrameBox();
        const TRect<int> area = PageArea();
        Graphics frame(*g);
        frame.ClipRect(box.mX, area.mY, box.mWidth, box.mY + box.mHeight - area.mY);
        SetImageFade(&frame);
        frame.DrawImageBox(box, IMAGE_DLG_DIALOGBOX);
    }
}

void CharacterDialog::Draw(Graphics* g)
{
    if (!mDrawingPages)
        DrawBackdrop(g);
    DrawGrid(g);
    DeferOverlay(0);
}

void CharacterDialog::DrawBackdrop(Graphics* g)
{
    const int w = mWidth;
    const float a = mAlpha;
    const CharacterDialogFill fill = CharacterDialogFillFor(a);
    const TRect<int> box = FrameBox();
    DrawFramedRoomFill(g, box, fill.body, fill.stripe);
    SetImageFade(g);
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(box, IMAGE_DLG_DIALOGBOX);

    if (Font* title = GetFontById(kTitleFontId))
    {
        g->SetFont(title);
        WriteCenteredLine(g, DIALOG_HEADER_FONT_OFFSET_Y, mDialogHeader);
    }

    if (!mTwoPlayer)
    {
        DrawCharacterInfo(g, mSelCharacter[0]);
    }
    else
    {
        DrawLeftCharacter(g, mSelCharacter[0]);
        DrawRightCharacter(g, mSelCharacter[1]);
        // VS midway between the two portraits, which stand at mirrored places.
        if (IMAGE_16_VS != nullptr)
            g->DrawImage(IMAGE_16_VS, (w - IMAGE_16_VS->GetWidth()) / 2, CHAR_DIALOG_CHAR_SEL_VS_Y);
    }
    const Color imageColor = g->GetColor();

    // The shaded band behind the grid inside the frame: the floor the busts' ledges stand on,
    // its back edge lit along their feet.
    const int y0 = CHAR_DIALOG_LINE_FILL_Y;
    const int bandX = box.mX + DIALOG_FILL_MARGIN_LEFT;
    const int bandW = box.mWidth - DIALOG_FILL_MARGIN_LEFT - DIALOG_FILL_MARGIN_RIGHT;
    const TRect<int> floor(bandX, y0, bandW, box.mY + box.mHeight - DIALOG_FILL_MARGIN_BOTTOM - y0);
    const Image* left = Portrait(mSelCharacter[0]);
    const Image* right = mTwoPlayer ? Portrait(mSelCharacter[1]) : nullptr;
    const FloorLedge leftLedge =
        left != nullptr ? FloorLedge{LeftPortraitX(mSelCharacter[0]), left->GetWidth()} : FloorLedge{};
    const FloorLedge rightLedge = right != nullptr
                                      ? FloorLedge{RightPortraitX(mSelCharacter[1], right), right->GetWidth()}
                                      : FloorLedge{};
    DrawLedgeFloor(g, floor, int(a * kBandAlpha), {leftLedge, rightLedge});
    g->SetColor(imageColor);
    g->SetColorizeImages(false);
}

void CharacterDialog::DrawGrid(Graphics* g)
{
    SetImageFade(g);
    const int chosen = mSelCharacter[mCurPlayer];
    for (SkelvButton* button : mCharButtons)
    {
        if (button == nullptr || !button->mVisible)
            continue;
        const int id = button->mId;
        Image* strip = button->mDisabled ? IMAGE_CHR_CHARACTERSHADOWS : IMAGE_CHR_CHARACTERS;
        if (strip != nullptr)
            g->DrawImageCel(strip, button->mX, button->mY, id);
        if (id == chosen && IMAGE_CHARSEL_13_YELLOWFRAME != nullptr)
            g->DrawImageBox(TRect<int>(button->mX, button->mY, button->mWidth, button->mHeight),
                            IMAGE_CHARSEL_13_YELLOWFRAME);
    }
    g->SetColorizeImages(false);
}

void CharacterDialog::DrawOverlay(Graphics* g)
{
    // The badges ride on the sliding grid inside the frame.
    if (PagesSliding())
        g->ClipRect(PageArea());
    if (mAlpha < 1.0f)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(mAlpha * 10.0f)));
    }
    if (mTwoPlayer && !mChallengeDuel)
    {
        for (SkelvButton* button : mCharButtons)
        {
            if (button == nullptr || !button->mVisible)
                continue;
            const int id = button->mId;
            if (mSelCharacter[0] == id && IMAGE_CHARSEL_14_ONE != nullptr)
                g->DrawImage(IMAGE_CHARSEL_14_ONE, button->mX + CHAR_DIALOG_CHAR_SEL_1_X,
                             button->mY + CHAR_DIALOG_CHAR_SEL_1_Y);
            if (mCurPlayer > 0 && mSelCharacter[1] == id && IMAGE_CHARSEL_15_TWO != nullptr)
                g->DrawImage(IMAGE_CHARSEL_15_TWO, button->mX + CHAR_DIALOG_CHAR_SEL_2_X,
                             button->mY + CHAR_DIALOG_CHAR_SEL_2_Y);
        }
    }
    g->SetColorizeImages(false);
}

namespace
{

// The busts share one canvas: each stands on the grid's band, all at one height, none reaching
// behind the roster.
int PortraitY(const Image* portrait)
{
    return CHAR_DIALOG_LINE_FILL_Y - portrait->GetHeight();
}

} // namespace

// The page spans the wide display, gutters and all; the portraits and the information stand on
// the layout in its middle, over the grid, as on the other displays.
int CharacterDialog::Gutter() const
{
    return mBoard != nullptr ? mBoard->Display().gutterWidth : 0;
}

int CharacterDialog::LeftPortraitX(int id) const
{
    return Gutter() + CHARACTER_IMAGE_DUEL_OFFSET_X[id];
}

int CharacterDialog::RightPortraitX(int id, const Image* portrait) const
{
    return mWidth - Gutter() - portrait->GetWidth() - CHARACTER_IMAGE_DUEL_OFFSET_X[id];
}

void CharacterDialog::DrawLeftCharacter(Graphics* g, int id)
{
    // No choice (no profile) draws nothing.
    if (Image* portrait = Portrait(id))
        g->DrawImage(portrait, LeftPortraitX(id), PortraitY(portrait));
}

void CharacterDialog::DrawRightCharacter(Graphics* g, int id)
{
    Image* portrait = Portrait(id);
    if (portrait == nullptr)
        return;
    const int x = RightPortraitX(id, portrait);
    const int y = PortraitY(portrait);
    // The masters face the left portrait; the random one is drawn as it is.
    g->DrawImageMirror(portrait, x, y, id != kRandomCharacter);
}

void CharacterDialog::DrawCharacterInfo(Graphics* g, int id)
{
    if (!ValidId(id))
        return;
    const float a = mAlpha;
    const Color white(255, 255, 255, int(a * 255.0f));
    std::wstring name, desc;
    if (id == kRandomCharacter)
    {
        name = mApp->mLoc.GetString(59, L"Random");
        desc = mApp->mLoc.GetString(60, L"Choose a random character.");
    }
    else if (mCharacterMgr != nullptr)
    {
        name = mCharacterMgr->GetCharacterName(id);
        desc = mCharacterMgr->GetCharacterDesc(id);
    }
    DrawLeftCharacter(g, id);
    const int x = Gutter() + CHAR_DIALOG_INFO_RECT_X;
    if (FONT_OVERLOAD16OUTLINE != nullptr)
    {
        g->SetFont(FONT_OVERLOAD16OUTLINE);
        g->SetColor(white);
        g->DrawString(name, x, CHAR_DIALOG_INFO_RECT_Y);
    }
    Font* small = FONT_OVERLOAD12OUTLINE;
    if (small == nullptr)
        return;
    g->SetFont(small);
    const int y = CHAR_DIALOG_INFO_RECT_Y + small->GetMaxCharHeight();
    if (id != kRandomCharacter)
    {
        const Color theme(GetColorForCharacter(id, GetGameLevelPack(), false));
        g->SetColor(Color(theme.mRed, theme.mGreen, theme.mBlue, int(a * 255.0f)));
        g->DrawString(g_powerup_names[size_t(id)], x, y);
    }
    g->SetColor(white);
    // The description in the name's larger letters when its lines, tails and outline included,
    // stand clear of the grid's band, lifted towards the power's name by up to half their gap if
    // need be; else in the small ones.
    int top = y + CHAR_DIALOG_INFO_END_GAP_Y;
    if (Font* large = FONT_OVERLOAD16OUTLINE)
    {
        g->SetFont(large);
        const int unit = LayoutUnit();
        const int height = GetWordWrappedHeight(g, CHAR_DIALOG_INFO_RECT_W, desc, -1) + kOutlineWidth * unit;
        const int lifted = std::min(top, CHAR_DIALOG_LINE_FILL_Y - kBandClearance * unit - height);
        if (lifted >= y + CHAR_DIALOG_INFO_END_GAP_Y / 2)
            top = lifted;
        else
            g->SetFont(small);
    }
    WriteWordWrapped(g, TRect<int>(x, top, CHAR_DIALOG_INFO_RECT_W, CHAR_DIALOG_INFO_RECT_H), desc, -1, -1);
}

} // namespace Vask
