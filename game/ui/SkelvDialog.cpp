/*
 * Dresses the framework dialog in game fonts, colours and buttons, and slides it on and off the
 * screen. DoScroll and DoScrollOff only record a target, a direction and what happens at the end;
 * Update then moves the dialog a step at a time through Resize until it reaches the target.
 * mSlideTargetY is the shared switch: any value but NO_SLIDE means a slide is running. Drawing
 * goes from the back to the front: dimmed screen, striped fill, then the framework's own frame and
 * text.
 */
#include "game/ui/SkelvDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

constexpr int kHeaderFontId = 11; // FONT_OVERLOAD24GRAD1
constexpr int kBodyFontId = 21;   // FONT_PLAINOUTLINE
constexpr int kFastSlideStep = 40;
// In layout units of the 480x320 class: the extra room a question dialog keeps under its title and
// under its buttons.
constexpr int kQuestionTitleRoom = 4;
constexpr int kQuestionFootRoom = 8;

// A game button in place of a framework dialog button; the old one stays when no image is loaded.
DialogButton* Reskin(DialogButton* old)
{
    // Button modes that lack one of the two buttons leave its pointer null, and it stays null.
    if (old == nullptr)
        return nullptr;
    SkelvButton* button = MakeButton(old->mId, old->mListener, old->mLabel);
    if (button == nullptr)
        return old;
    // Geometry has to be copied before the old button is deleted. The caller must store the
    // returned pointer, since the one passed in may be gone.
    button->Resize(old->mX, old->mY, old->mWidth, old->mHeight);
    delete old;
    SetupButton(button, false);
    return button;
}

} // namespace

SkelvDialog::SkelvDialog(DialogId id, bool isModal, const std::wstring& header, const std::wstring& lines,
                         const std::wstring& footer, int buttonMode)
    : Dialog(IMAGE_DLG_DIALOGBOX, IMAGE_DLG_BUTTON3, static_cast<int>(id), isModal, header, lines, footer,
             buttonMode),
      mSlideTargetY(NO_SLIDE), mSlideStepX(0), mSlideDir(-1), mSlidingOff(false), mDeleteWhenOff(false),
      mFastSlideOff(true), mTextOnly(false), mFitFooterButton(false)
{
    mContentInsets =
        Insets(SKELV_DIALOG_INSET_X, SKELV_DIALOG_INSET_Y, SKELV_DIALOG_INSET_W, SKELV_DIALOG_INSET_H);
    // The dimming covers the whole application and the fill starts above the dialog's top edge, so
    // clipping to the dialog's own box would cut both off.
    mClip = false;
    SetHeaderFont(GetFontById(kHeaderFontId));
    SetLinesFont(GetFontById(kBodyFontId));
    // A button is a third of its image's height: an image 90 pixels high gives 30.
    if (IMAGE_DLG_BUTTON3 != nullptr)
        mButtonHeight = IMAGE_DLG_BUTTON3->GetHeight() / 3;
    mYesButton = Reskin(mYesButton);
    mNoButton = Reskin(mNoButton);
    SetColor(3, Color::White);
    SetColor(4, Color::White);
    SetColor(1, Color::White);
    SetColor(0, Color(kTitleTint));
    mSpaceAfterHeader = DIALOG_SAPCE_AFTER_HEADER;
    mHeaderDropY = DIALOG_HEADER_DROP_Y;
    // A question's text keeps its distance from the dropped title, and its buttons stand as far
    // above the frame's foot as the title stands below its top.
    if (!lines.empty())
    {
        // With a layout unit of 2 this adds 8 pixels under the title and 16 at the foot.
        const int scale = LayoutUnit();
        mSpaceAfterHeader += kQuestionTitleRoom * scale;
        mContentInsets.mBottom += kQuestionFootRoom * scale;
    }
}

// Relative to the dialog's own top, not the parent's. The ascent's padding is taken off so that
// the visible top of the letters, not the font's empty room, meets the inset.
int SkelvDialog::HeaderBaseline(Font* font) const
{
    if (font == nullptr)
        return 0;
    return mBackgroundInsets.mTop + mContentInsets.mTop + font->GetAscent() - font->GetAscentPadding() +
           mHeaderDropY;
}

void SkelvDialog::DoScroll(int dir, const DisplayLayout& display)
{
    mSlideDir = dir;
    // Must be read before the Resize below overwrites mY with the start position. With a negative
    // y, a display 768 pixels high gives a target of 128.
    mSlideTargetY = mY >= 0 ? mY : int(display.physicalHeight * 100.0 / 600.0);
    // Direction 0 also starts below the display, but Update treats it as a downward move, finds y
    // already past the target and snaps there in one step.
    const int startY = dir < 1 ? display.physicalHeight : -mHeight;
    mSlidingOff = false;
    mDeleteWhenOff = false;
    Resize(mX, startY, mWidth, mHeight);
    // Gives back the mouse and focus flags that an earlier DoScrollOff took away.
    mFlagsMod.mRemoveFlags = 0;
    mMouseVisible = true;
}

void SkelvDialog::DoScrollOff(bool deleteWhenDone)
{
    mSlideDir = -1;
    // One full height above the top edge, so the frame has just left the screen when the slide
    // ends.
    mSlideTargetY = -mHeight;
    mSlidingOff = true;
    mDeleteWhenOff = deleteWhenDone;
    if (gVaskAppBase != nullptr)
        gVaskAppBase->KillDialog(mId, false, false);
    mFlagsMod.mRemoveFlags |= WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS;
    mMouseVisible = false;
}

void SkelvDialog::FinishScroll()
{
    // The target is left set on purpose: the next Update then sees the slide end and still does
    // the removal and deletion of a slide off.
    if (IsScrolling())
        Resize(mX, mSlideTargetY, mWidth, mHeight);
}

void SkelvDialog::CancelScroll()
{
    // Without a target Update returns early, so a slide off stopped here no longer reaches its
    // removal step.
    mSlideTargetY = NO_SLIDE;
    mSlideDir = -1;
    mSlideStepX = 0;
    mFlagsMod.mRemoveFlags = 0;
    mMouseVisible = true;
}

int SkelvDialog::GetLeft()
{
    return mX + mBackgroundInsets.mLeft + mContentInsets.mLeft;
}

int SkelvDialog::GetTop()
{
    const int headerHeight = mHeaderFont != nullptr ? mHeaderFont->GetHeight() : 0;
    return mY + mBackgroundInsets.mTop + mContentInsets.mTop + headerHeight + mSpaceAfterHeader - 12;
}

int SkelvDialog::GetWidth()
{
    return mWidth - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets.mLeft -
           mBackgroundInsets.mRight;
}

void SkelvDialog::Update()
{
    Dialog::Update();
    if (!IsScrolling())
        return;
    // A fifth of the remaining way, held between 10 and 40 pixels, so the dialog slows as it
    // arrives: 300 pixels away it moves 40, at 100 it moves 20, at 30 it moves 10.
    int step = ClampRange(std::abs(mY - mSlideTargetY) / 5, 10, 40);
    if (mSlidingOff && mFastSlideOff)
        step = kFastSlideStep;
    bool ended = false;
    int y = mY;
    if (mSlideDir < 0)
    {
        y -= step;
        if (y <= mSlideTargetY)
        {
            // The last step is cut to land exactly on the target instead of overshooting.
            y = mSlideTargetY;
            ended = true;
        }
    }
    else
    {
        y += step;
        if (y >= mSlideTargetY)
        {
            y = mSlideTargetY;
            ended = true;
        }
    }
    // Cleared only after y has been worked out, and before Resize, so that IsScrolling is already
    // false when the dialog takes its final place.
    if (ended)
        mSlideTargetY = NO_SLIDE;
    Resize(mX + mSlideStepX, y, mWidth, mHeight);
    if (ended && mSlidingOff)
    {
        // The widget leaves the tree before its deletion is requested. Keep this block last, since
        // nothing after it should touch the dialog.
        if (mWidgetManager != nullptr)
            mWidgetManager->RemoveWidget(this);
        if (mDeleteWhenOff && gVaskAppBase != nullptr)
            gVaskAppBase->SafeDeleteWidget(this);
    }
}

void SkelvDialog::DrawAll(ModalFlags* flags, Graphics* g)
{
    if (TextDrawObserver* observer = IsScrolling() ? GetTextDrawObserver() : nullptr)
    {
        int width = 0, height = 0;
        GetScreenSize(&width, &height);
        observer->ScrollingViewDrawn(TRect<int>(0, 0, width, height), mSlideStepX != 0, true);
    }
    Dialog::DrawAll(flags, g);
}

void SkelvDialog::Draw(Graphics* g)
{
    // Text-only dialogs return before the dimming, the fill and the frame. The text keeps 2 pixels
    // clear on either side, hence 4 off the width.
    if (mTextOnly)
    {
        if (mLinesFont == nullptr)
            return;
        const Insets& bg = mBackgroundInsets;
        const Insets& ct = mContentInsets;
        g->SetFont(mLinesFont);
        g->SetColor(GetColor(1));
        WriteWordWrapped(g,
                         TRect<int>(bg.mLeft + ct.mLeft + 2, ct.mTop + bg.mTop,
                                    mWidth - ct.mLeft - ct.mRight - bg.mLeft - bg.mRight - 4, 0),
                         mDialogLines, mLinesFont->GetLineSpacing() + mLineSpacingOffset, mTextAlign);
        return;
    }
    // The dimming has to come first; drawn later it would darken the dialog itself.
    DimBehind(g, mDimAlpha);
    DrawDialogFill(g, GetFillRect(), kDialogFillBody, kDialogFillStripe);
    Dialog::Draw(g);
}

void SkelvDialog::DimBehind(Graphics* g, int alpha, TPoint<int> shift)
{
    // The graphics normally stand at the dialog's corner. Zeroing the translation makes the
    // rectangle start at the application's corner, and the saved values are put back for the
    // drawing that follows. The colour is not restored.
    const float transX = g->mTransX;
    const float transY = g->mTransY;
    g->mTransX = 0.0f;
    g->mTransY = 0.0f;
    g->SetColor(Color(0, 0, 0, alpha));
    // The whole application area: on the 1024x768 display it is taller than the layout.
    const int appWidth = gVaskAppBase != nullptr ? gVaskAppBase->mWidth : 0;
    const int appHeight =
        gVaskAppBase != nullptr ? std::max(gVaskAppBase->mHeight, SCREEN_HEIGHT) : SCREEN_HEIGHT;
    g->FillRect(shift.mX, shift.mY, appWidth, appHeight);
    g->mTransX = transX;
    g->mTransY = transY;
}

TRect<int> SkelvDialog::GetFillRect(const TRect<int>& box) const
{
    // The top rises by the band and the height grows by the same amount, so the foot stays put.
    // With margins of 30 at the top and 10 at the left, a box from 0 to 100 becomes one from -20
    // to 100.
    const int band = DIALOG_FILL_MARGIN_TOP - DIALOG_FILL_MARGIN_LEFT;
    return TRect<int>(box.mX, box.mY - band, box.mWidth, box.mHeight + band);
}

TRect<int> SkelvDialog::FloorUnder(int top) const
{
    const TRect<int> fill = GetFillRect();
    const int left = fill.mX + DIALOG_FILL_MARGIN_LEFT;
    const int bottom = fill.mY + fill.mHeight - DIALOG_FILL_MARGIN_BOTTOM;
    // A top below the fill's foot gives an empty rectangle rather than a negative height.
    return TRect<int>(left, top, fill.mWidth - DIALOG_FILL_MARGIN_LEFT - DIALOG_FILL_MARGIN_RIGHT,
                      std::max(0, bottom - top));
}

void SkelvDialog::Resize(int x, int y, int w, int h)
{
    // The base class runs first because the button's y and height are read back below; only its x
    // and width are replaced. Update calls this on each slide step, so the button is fitted again
    // as the dialog moves.
    Dialog::Resize(x, y, w, h);
    if (!mFitFooterButton || mButtonMode != 3 || mYesButton == nullptr)
        return;
    Font* font = mYesButton->mFont;
    int width =
        (font != nullptr ? font->StringWidth(mYesButton->ShownLabel()) : 0) + SKELV_DIALOG_YES_BUTTON_W;
    width = std::max(width, SKELV_DIALOG_YES_BUTTON_MIN_W);
    // Centred in the parent's coordinates: a dialog at x 100, 300 wide, with a button 80 wide puts
    // the button at 210.
    mYesButton->Resize(x + w / 2 - width / 2, mYesButton->mY, width, mYesButton->mHeight);
}

} // namespace Vask
