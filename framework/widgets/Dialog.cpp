/*
 * Lays out, paints and runs a message box whose buttons live in the widget manager beside the box
 * rather than inside it. The constructor builds the buttons for the chosen mode, and entering,
 * leaving or reordering in the manager carries them along. GetPreferredHeight and Draw work
 * through the same insets and gaps, so a change to one needs the same change in the other. A
 * button release, or Back in its place, arrives at ButtonDepress, which stores mResult and tells
 * the listener; WaitForResult polls that field.
 */
#include "framework/widgets/Dialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vask
{

int gDialogColors[7][3] = {
    {255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255}, {80, 80, 80},  {255, 255, 255},
};

// The constructor reads these when it labels its buttons, so replacing one affects only dialogs
// built afterwards.
std::wstring DIALOG_YES_STRING = L"YES";
std::wstring DIALOG_NO_STRING = L"NO";
std::wstring DIALOG_OK_STRING = L"OK";
std::wstring DIALOG_CANCEL_STRING = L"CANCEL";

namespace
{

// Used for mButtonHeight when there is no button image to take a height from.
constexpr int kDefaultButtonHeight = 24;
constexpr int kDragMargin = 8; // how far a dragged dialog may leave the screen

} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
               int buttonMode, DialogListener* listener)
    : mDialogListener(listener), mComponentImage(componentImage), mYesButton(nullptr), mNoButton(nullptr),
      mDialogHeader(header), mDialogFooter(footer), mDialogLines(lines), mButtonMode(buttonMode),
      mHeaderFont(nullptr), mLinesFont(nullptr), mTextAlign(0), mLineSpacingOffset(0),
      mButtonHeight(buttonComponentImage != nullptr ? buttonComponentImage->GetHeight()
                                                    : kDefaultButtonHeight),
      mContentInsets(24, 24, 24, 24), mSpaceAfterHeader(10), mDragging(false), mDragMouseX(0), mDragMouseY(0),
      mId(id), mIsModal(isModal), mResult(NO_RESULT), mButtonHorzSpacing(8), mButtonSidePadding(0)
{
    mPriority = 1;
    if (buttonMode == 1 || buttonMode == 2)
    {
        // The dialog passes itself as the button listener, so ButtonPress and ButtonDepress
        // receive these ids. Modes 1 and 2 share the ids and differ only in labels: OK reports
        // ID_YES and cancel reports ID_NO.
        mYesButton = new DialogButton(buttonComponentImage, ID_YES, this);
        mNoButton = new DialogButton(buttonComponentImage, ID_NO, this);
        mYesButton->mLabel = buttonMode == 1 ? DIALOG_YES_STRING : DIALOG_OK_STRING;
        mNoButton->mLabel = buttonMode == 1 ? DIALOG_NO_STRING : DIALOG_CANCEL_STRING;
    }
    else if (buttonMode == 3)
    {
        mYesButton = new DialogButton(buttonComponentImage, ID_YES, this);
        mYesButton->mLabel = footer;
    }
    SetColors(gDialogColors, 7);
    // Plain buttons get black labels; the shared table stays as it is for later dialogs.
    if (buttonComponentImage == nullptr)
    {
        // The buttons have to exist by now, because SetColor also hands rows 3 and 4 on to them.
        SetColor(3, Color(0, 0, 0));
        SetColor(4, Color(0, 0, 0));
    }
}

// Frees the buttons but does not take them out of a manager; RemovedFromManager does that. The two
// images are not owned and stay.
Dialog::~Dialog()
{
    delete mYesButton;
    delete mNoButton;
    delete mHeaderFont;
    delete mLinesFont;
}

void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton != nullptr)
        mYesButton->SetFont(font);
    if (mNoButton != nullptr)
        mNoButton->SetFont(font);
}

// Takes a copy, so the caller keeps its own font. Null leaves the dialog without one, and Draw
// then omits both header and footer.
void Dialog::SetHeaderFont(Font* font)
{
    delete mHeaderFont;
    mHeaderFont = font != nullptr ? font->Duplicate() : nullptr;
}

void Dialog::SetLinesFont(Font* font)
{
    delete mLinesFont;
    mLinesFont = font != nullptr ? font->Duplicate() : nullptr;
}

// Keeps the button labels in step with the dialog's rows: dialog row 3 becomes button row 0 and
// row 4 becomes button row 1. Other rows concern the dialog alone.
void Dialog::SetColor(int slot, const Color& color)
{
    Widget::SetColor(slot, color);
    for (DialogButton* button : {mYesButton, mNoButton})
    {
        if (button == nullptr)
            continue;
        if (slot == 3)
            button->SetColor(0, color);
        else if (slot == 4)
            button->SetColor(1, color);
    }
}

int Dialog::LineSpacing()
{
    return (mLinesFont != nullptr ? mLinesFont->GetLineSpacing() : 0) + mLineSpacingOffset;
}

// Adds a gap only between parts that are present, which is what spaced tracks. With content insets
// of 24, no background insets, a header of 26, a body of 60 and one 24-high button, the result is
// 48 + 26 + 10 + 60 + 8 + 24 + 8 = 184.
int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    const Insets& bg = mBackgroundInsets;
    const Insets& ct = mContentInsets;
    int height = ct.mTop + ct.mBottom + bg.mTop + bg.mBottom;
    bool spaced = false;
    if (!mDialogHeader.empty())
    {
        if (mHeaderFont != nullptr)
            height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        spaced = true;
    }
    if (!mDialogLines.empty())
    {
        if (spaced)
            height += mSpaceAfterHeader;
        Graphics g;
        g.SetFont(mLinesFont);
        // The 4 is the 2-pixel margin Draw leaves on each side of the body. Both widths must
        // agree, or the text would wrap into a different number of lines than was measured.
        height += GetWordWrappedHeight(&g, width - ct.mLeft - ct.mRight - bg.mLeft - bg.mRight - 4,
                                       mDialogLines, LineSpacing());
        spaced = true;
    }
    // In mode 3 the footer text is the button's label, so it takes no line of its own.
    if (!mDialogFooter.empty() && mButtonMode != 3)
    {
        if (spaced)
            height += 8;
        if (mHeaderFont != nullptr)
            height += mHeaderFont->GetLineSpacing();
        spaced = true;
    }
    if (mYesButton != nullptr)
    {
        if (spaced)
            height += 8;
        // Resize sets the buttons directly on the bottom inset, so at this height the extra 8
        // becomes more room above them.
        height += mButtonHeight + 8;
    }
    return height;
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const Insets& bg = mBackgroundInsets;
    const Insets& ct = mContentInsets;
    const int w = mWidth;
    const int h = mHeight;
    if (mComponentImage != nullptr)
    {
        g->DrawImageBox(TRect<int>(bg.mLeft, bg.mTop, w - bg.mLeft - bg.mRight, h - bg.mTop - bg.mBottom),
                        mComponentImage);
    }
    else
    {
        g->SetColor(GetColor(6));
        g->DrawRect(12, 12, w - 25, h - 25);
        g->SetColor(GetColor(5));
        g->FillRect(13, 13, w - 26, h - 26);
        // The translucent shadow is an L of two strips that meet at y = h - 12 without
        // overlapping; an overlap would show as a darker patch.
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(w - 12, 24, 12, h - 36);
        g->FillRect(24, h - 12, w - 24, 12);
    }
    int ty = ct.mTop + bg.mTop;
    if (!mDialogHeader.empty() && mHeaderFont != nullptr)
    {
        // Moves from the top of the header to its baseline, then past its descent. With ascent 20,
        // padding 4 and height 26 that is 16 and then 6, the same 22 that GetPreferredHeight
        // counts. mHeaderDropY stays out of ty so the body keeps its place.
        ty += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(0));
        WriteCenteredLine(g, ty + mHeaderDropY, mDialogHeader);
        ty += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
    }
    if (mLinesFont != nullptr)
    {
        g->SetFont(mLinesFont);
        g->SetColor(GetColor(1));
        ty += WriteWordWrapped(
            g,
            TRect<int>(bg.mLeft + ct.mLeft + 2, ty, w - ct.mLeft - ct.mRight - bg.mLeft - bg.mRight - 4, 0),
            mDialogLines, LineSpacing(), mTextAlign);
    }
    if (!mDialogFooter.empty() && mButtonMode != 3 && mHeaderFont != nullptr)
    {
        ty += 8 + mHeaderFont->GetLineSpacing();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(2));
        WriteCenteredLine(g, ty, mDialogFooter);
    }
}

// Buttons are positioned in the manager's coordinates, hence x and y in their rectangles. For a
// 300 by 200 dialog at (100, 50) with content insets of 24, no background insets or side padding,
// spacing 8 and button height 24, each button is (300 - 48 - 8) / 2 = 122 wide. They start at x
// 124 and 254, both at y 202, and the right one ends at 376, just inside the inset.
void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const Insets& bg = mBackgroundInsets;
    const Insets& ct = mContentInsets;
    if (mYesButton != nullptr && mNoButton != nullptr)
    {
        const int bw = (width - ct.mLeft - ct.mRight - bg.mLeft - bg.mRight - 2 * mButtonSidePadding -
                        mButtonHorzSpacing) /
                       2;
        const int bx = x + bg.mLeft + ct.mLeft + mButtonSidePadding;
        const int by = y + height - ct.mBottom - bg.mBottom - mButtonHeight;
        mYesButton->Resize(bx, by, bw, mButtonHeight);
        mNoButton->Resize(bx + bw + mButtonHorzSpacing, by, bw, mButtonHeight);
    }
    else if (mYesButton != nullptr)
    {
        mYesButton->Resize(x + ct.mLeft + bg.mLeft, y + height - ct.mBottom - bg.mBottom - mButtonHeight,
                           width - ct.mLeft - ct.mRight - bg.mLeft - bg.mRight, mButtonHeight);
    }
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    if (mYesButton != nullptr)
        manager->AddWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->AddWidget(mNoButton);
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mYesButton != nullptr)
        manager->RemoveWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->RemoveWidget(mNoButton);
}

// Raising the dialog alone would leave its buttons behind it, so both are put in front again after
// each change of order.
void Dialog::OrderInManagerChanged()
{
    Widget::OrderInManagerChanged();
    if (mWidgetManager == nullptr)
        return;
    if (mYesButton != nullptr)
        mWidgetManager->PutInfront(mYesButton, this);
    if (mNoButton != nullptr)
        mWidgetManager->PutInfront(mNoButton, this);
}

void Dialog::ButtonPress(int id)
{
    if ((id == ID_YES || id == ID_NO) && mDialogListener != nullptr)
        mDialogListener->DialogButtonPress(mId, id);
}

int Dialog::BackButtonId()
{
    if (mButtonMode == 1 || mButtonMode == 2)
        return ID_NO;
    return mButtonMode == 3 ? ID_YES : NO_RESULT;
}

// Goes straight to ButtonDepress, so the listener gets a release without a preceding press.
bool Dialog::Back()
{
    const int id = BackButtonId();
    if (id == NO_RESULT)
        return false;
    ButtonDepress(id);
    return true;
}

void Dialog::ButtonDepress(int id)
{
    if (id != ID_YES && id != ID_NO)
        return;
    // Stored before the listener is called, so the listener can already read it, and stored even
    // when there is no listener.
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->DialogButtonDepress(mId, id);
}

// Remembers where inside the dialog the pointer went down; MouseDrag keeps that point under the
// pointer. Only a single click starts a drag.
void Dialog::MouseDown(int x, int y, int button, int clickCount)
{
    if (clickCount == 1)
    {
        mDragging = true;
        mDragMouseX = x;
        mDragMouseY = y;
    }
    Widget::MouseDown(x, y, button, clickCount);
}

void Dialog::MouseUp(int x, int y, int button, int clickCount)
{
    mDragging = false;
    Widget::MouseUp(x, y, button, clickCount);
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    // x and y are relative to the dialog, so adding mX gives the pointer's position outside it,
    // and subtracting the grabbed point gives the new left edge. A 200-wide dialog in a 480-wide
    // area may range from -8 to 288.
    int nx = mX + x - mDragMouseX;
    int ny = mY + y - mDragMouseY;
    const int areaWidth = mWidgetManager != nullptr ? mWidgetManager->mWidth : 0;
    const int areaHeight = mWidgetManager != nullptr ? mWidgetManager->mHeight : 0;
    if (nx < -kDragMargin)
        nx = -kDragMargin;
    else if (nx + mWidth > areaWidth + kDragMargin)
        nx = areaWidth - mWidth + kDragMargin;
    if (ny < -kDragMargin)
        ny = -kDragMargin;
    else if (ny + mHeight > areaHeight + kDragMargin)
        ny = areaHeight - mHeight + kDragMargin;
    // When the position was not limited this gives back the old grab point. When it was, the grab
    // point slides to where the pointer now is, so reversing moves the dialog at once: with mX 0,
    // grab 50 and x 20, nx goes from -30 to -8 and the grab point becomes 28. The inner max keeps
    // the upper bound from falling below the lower one on tiny dialogs, which std::clamp does not
    // permit.
    mDragMouseX = std::clamp(mX + x - nx, kDragMargin, std::max(kDragMargin, mWidth - 9));
    mDragMouseY = std::clamp(mY + y - ny, kDragMargin, std::max(kDragMargin, mHeight - 9));
    Move(nx, ny);
}

// mResult is not reset here, so a dialog already answered returns at once. The result is NO_RESULT
// if the wait ends before any release.
int Dialog::WaitForResult(bool kill)
{
    // Nothing in the game waits on a dialog: no touch reaches it while this runs.
    WidgetHost* host = mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr;
    // mWidgetManager is read again on each pass because an update may take the dialog out of its
    // manager; host is kept in a local so it is still at hand after that.
    while (host != nullptr && mWidgetManager != nullptr && mResult == NO_RESULT)
    {
        if (!host->UpdateApp())
            break;
    }
    if (kill && host != nullptr)
        host->KillDialog(mId);
    return mResult;
}

} // namespace Vask
