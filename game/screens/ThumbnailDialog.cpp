#include "game/screens/ThumbnailDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/screens/ThumbnailDialogListener.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr int kFrameInsetX = 58;
constexpr int kFrameInsetY = 25;
const Color kContentFill(20, 24, 50);
const Color kPanelFill(30, 38, 78);
// The card's title: pale gold, outlined, plain against the card's dark navy.
const Color kCaptionColor(255, 226, 130);
// In layout pixels: the body's panels inset from the frame's sides and apart, clear of the
// buttons, the left panel's room beside the thumbnail (for the wider line under it), the inset
// of the details in their panel, and the line under the thumbnail.
constexpr int kPanelSide = 14;
constexpr int kPanelGap = 10;
constexpr int kPanelAboveButtons = 10;
constexpr int kThumbPanelExtraW = 84;
constexpr int kPanelPad = 8;
constexpr int kThumbLineH = 22;
// The card shows its thumbnail three quarters as large again as the grid's cel, so the left panel
// holds a picture of the level rather than a stamp in an empty field.
constexpr int kThumbScaleNum = 7;
constexpr int kThumbScaleDen = 4;
// The share of the frame's short side its band and inner line cover.
constexpr int kFrameBandNum = 1;
constexpr int kFrameBandDen = 8;
// The screen behind the card darkens further than behind other dialogs: the picker's own title,
// under the card's top edge, stays out of sight rather than peeking out above it.
constexpr int kCardDimAlpha = 235;

Font* CaptionFont()
{
    return FONT_OVERLOAD16OUTLINE != nullptr ? FONT_OVERLOAD16OUTLINE : FONT_OVERLOAD16;
}

} // namespace

ThumbnailDialog::ThumbnailDialog(DialogId id, ThumbnailDialogListener* listener)
    : SkelvDialog(id, true, L"", L"", L"", 0), mListener(listener), mCaptionWidth(0), mCaption(L""),
      mPlayButton(nullptr), mBackButton(nullptr), mPicture(nullptr), mCaptionY(0), mLineUnderThumb(true)
{
    mPlayButton = MakeCardButton(IMAGE_DLG_BUTTON_BLUE, ID_YES, 1011, L"PLAY");
    mBackButton = MakeCardButton(IMAGE_DLG_BUTTON_BLUE, ID_NO, 1010, L"BACK");
}

ThumbnailDialog::~ThumbnailDialog()
{
    for (SkelvButton* button : {mPlayButton, mBackButton})
    {
        if (button == nullptr)
            continue;
        RemoveWidget(button);
        delete button;
    }
    delete mPicture;
}

SkelvButton* ThumbnailDialog::MakeCardButton(Image* image, int id, int stringId, const wchar_t* fallback)
{
    SkelvButton* button = MakeTwoLookButton(
        id, this, image,
        gVaskAppBase != nullptr ? gVaskAppBase->mLoc.GetString(stringId, fallback) : fallback, 3);
    if (button == nullptr)
        return nullptr;
    button->SetVisible(false);
    AddWidget(button);
    return button;
}

void ThumbnailDialog::SetCaption(const wchar_t* text)
{
    mCaption = text != nullptr ? text : L"";
    mCaptionWidth = CaptionFont() != nullptr ? CaptionFont()->StringWidth(mCaption) : 0;
}

void ThumbnailDialog::Show()
{
    Image* thumb = nullptr;
    TRect<int> rect;
    if (mListener != nullptr)
        mListener->GetThumbnailInfo(&thumb, &rect);
    MemoryImage* picture = GetPicture();
    mFlipper.StartFlip(thumb, rect, picture, mFrameRect, 0, kFlipSteps);
}

void ThumbnailDialog::Hide()
{
    Image* thumb = nullptr;
    TRect<int> rect;
    if (mListener != nullptr)
        mListener->GetThumbnailInfo(&thumb, &rect);
    for (SkelvButton* button : {mPlayButton, mBackButton})
    {
        if (button != nullptr)
            button->SetVisible(false);
    }
    mFlipper.StartFlip(mPicture, mFrameRect, thumb, rect, 1, kFlipSteps);
}

MemoryImage* ThumbnailDialog::GetPicture()
{
    if (mPicture == nullptr)
    {
        if (mFrameRect.mWidth <= 0 || mFrameRect.mHeight <= 0)
            return nullptr;
        mPicture = new MemoryImage();
        mPicture->Create(mFrameRect.mWidth, mFrameRect.mHeight, PixelFormat_RGBA8888);
    }
    Graphics g(mPicture);
    g.Translate(-mFrameRect.mX, -mFrameRect.mY);
    DrawContent(&g);
    return mPicture;
}

void ThumbnailDialog::DrawThumbFrame(Graphics* g)
{
    const TRect<int>& r = mThumbRect;
    Image* frame = IMAGE_DLG_THUMBFRAME;
    // The frame's art and the corner masks are drawn at the thumbnail's scale against the frame.
    const int artW = frame != nullptr && frame->GetWidth() > 0 ? frame->GetWidth() : std::max(1, r.mWidth);
    // A scaled mask's outer edge blends with what lies under it: the masks reach a pixel or two
    // past the thumbnail's edges, over the panel's own fill.
    const int bleed = r.mWidth != artW ? VaskAppBase::mLayoutScaleFactor : 0;
    auto place = [&](Image* image, bool right, bool bottom, int out)
    {
        const int w = image->GetWidth() * r.mWidth / artW + out;
        const int h = image->GetHeight() * r.mWidth / artW + out;
        g->DrawImage(image,
                     TRect<int>(right ? r.mX + r.mWidth - w + out : r.mX - out,
                                bottom ? r.mY + r.mHeight - h + out : r.mY - out, w, h),
                     TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
    };
    g->SetColorizeImages(true);
    g->SetColor(kPanelFill);
    if (Image* tl = IMAGE_DLG_THUMBCORNER_TL)
        place(tl, false, false, bleed);
    if (Image* tr = IMAGE_DLG_THUMBCORNER_TR)
        place(tr, true, false, bleed);
    if (Image* bl = IMAGE_DLG_THUMBCORNER_BL)
        place(bl, false, true, bleed);
    if (Image* br = IMAGE_DLG_THUMBCORNER_BR)
        place(br, true, true, bleed);
    g->SetColorizeImages(false);
    if (frame != nullptr)
        place(frame, false, false, 0);
}

TRect<int> ThumbnailDialog::FramedPicture() const
{
    // The frame's band is a tenth of its short side; the picture starts past its light inner line.
    const TRect<int>& r = mThumbRect;
    const int inset = (std::min(r.mWidth, r.mHeight) * kFrameBandNum + kFrameBandDen - 1) / kFrameBandDen;
    return TRect<int>(r.mX + inset, r.mY + inset, r.mWidth - 2 * inset, r.mHeight - 2 * inset);
}

void ThumbnailDialog::DrawPanel(Graphics* g, const TRect<int>& rect)
{
    // The fill stops under the frame's border, so none of it shows past the rounded corners.
    const int border = 4 * VaskAppBase::mLayoutScaleFactor;
    g->SetColor(kPanelFill);
    g->FillRect(rect.mX + border, rect.mY + border, rect.mWidth - 2 * border, rect.mHeight - 2 * border);
    if (IMAGE_DLG_BLUEFRAME != nullptr)
        MyDrawImageBox(g, rect, IMAGE_DLG_BLUEFRAME);
}

void ThumbnailDialog::DrawContent(Graphics* g)
{
    const TRect<int>& f = mFrameRect;
    g->SetColor(kContentFill);
    g->FillRect(f.mX + 8, f.mY + 8, f.mWidth - 16, f.mHeight - 16);
    if (IMAGE_DLG_SELECTORFRAME != nullptr)
        MyDrawImageBox(g, f, IMAGE_DLG_SELECTORFRAME);
    if (Font* font = CaptionFont())
    {
        g->SetColor(kCaptionColor);
        g->SetFont(font);
        g->DrawString(mCaption, mWidth / 2 - mCaptionWidth / 2, mCaptionY);
    }
    DrawPanel(g, mThumbPanel);
    DrawPanel(g, mInfoPanel);
}

void ThumbnailDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    mFrameRect = TRect<int>(kFrameInsetX, kFrameInsetY, w - 2 * kFrameInsetX, h - 2 * kFrameInsetY);
    int thumbW = 0, thumbH = 0;
    if (IMAGE_LS_THUMBNAILS_BORRIN != nullptr)
    {
        const TRect<int> cel = IMAGE_LS_THUMBNAILS_BORRIN->GetCelRect(0);
        thumbW = cel.mWidth;
        thumbH = cel.mHeight;
    }
    const int panelW = thumbW;
    thumbW = thumbW * kThumbScaleNum / kThumbScaleDen;
    thumbH = thumbH * kThumbScaleNum / kThumbScaleDen;
    const int fontHeight = FONT_OVERLOAD16 != nullptr ? FONT_OVERLOAD16->GetHeight() : 0;
    const int bodyY = mFrameRect.mY + THUMBNAIL_DIALOG_INSET_Y + fontHeight + THUMBNAIL_DIALOG_RECT_OFFSET_Y;
    mCaptionY = bodyY - (FONT_OVERLOAD16 != nullptr ? FONT_OVERLOAD16->GetMaxCharHeight() / 2 : 0);
    // The body fills the card down to the buttons: the thumbnail with the line under it centred
    // in the left panel, the details in the right one.
    const int f = VaskAppBase::mLayoutScaleFactor;
    const int bodyH = THUMBNAIL_DIALOG_BUTTON_Y - kPanelAboveButtons * f - bodyY;
    mThumbPanel = TRect<int>(mFrameRect.mX + kPanelSide * f, bodyY, panelW + kThumbPanelExtraW * f, bodyH);
    const int infoX = mThumbPanel.mX + mThumbPanel.mWidth + kPanelGap * f;
    mInfoPanel = TRect<int>(infoX, bodyY, mFrameRect.mX + mFrameRect.mWidth - kPanelSide * f - infoX, bodyH);
    mThumbRect =
        TRect<int>(mThumbPanel.mX + (mThumbPanel.mWidth - thumbW) / 2,
                   bodyY + (bodyH - thumbH - (mLineUnderThumb ? kThumbLineH * f : 0)) / 2, thumbW, thumbH);
    const int pad = kPanelPad * f;
    mInfoRect = TRect<int>(mInfoPanel.mX + pad, mInfoPanel.mY + pad, mInfoPanel.mWidth - 2 * pad,
                           mInfoPanel.mHeight - 2 * pad);
    if (mPlayButton != nullptr)
    {
        mPlayButton->Move(mFrameRect.mX + mFrameRect.mWidth - mPlayButton->mWidth -
                              THUMBNAIL_DIALOG_BUTTON_INSET_X,
                          THUMBNAIL_DIALOG_BUTTON_Y);
    }
    if (mBackButton != nullptr)
        mBackButton->Move(mFrameRect.mX + THUMBNAIL_DIALOG_BUTTON_INSET_X, THUMBNAIL_DIALOG_BUTTON_Y);
}

void ThumbnailDialog::ButtonDepress(int id)
{
    if (id == ID_YES)
    {
        if (mListener != nullptr)
            mListener->PlayPressed();
        return;
    }
    Hide();
}

void ThumbnailDialog::Update()
{
    // The widget's step alone: the card turns over in place, neither sliding nor answering.
    Widget::Update(); // NOLINT(bugprone-parent-virtual-call)
    mFlipper.Update();
    if (mFlipper.GetPercentComplete() < 100.0f)
        return;
    if (mFlipper.mDirection == 1)
    {
        if (mListener != nullptr)
            mListener->Closed();
        return;
    }
    for (SkelvButton* button : {mPlayButton, mBackButton})
    {
        if (button != nullptr)
            button->SetVisible(true);
    }
}

void ThumbnailDialog::Draw(Graphics* g)
{
    // The screen behind darkens as the card turns over, a little further than behind other dialogs.
    int alpha = int(mFlipper.GetPercentComplete() / 100.0f * kCardDimAlpha);
    if (mFlipper.mDirection == 1)
        alpha = kCardDimAlpha - alpha;
    DimBehind(g, alpha);
    if (mFlipper.GetPercentComplete() >= 100.0f)
        DrawContent(g);
    else
        mFlipper.Draw(g);
}

} // namespace Vask
