#include "game/ui/EditDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/TextEntryField.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/GameWidgets.h"

#include <algorithm>

namespace Vask
{

namespace
{
constexpr int kPromptFontId = 21; // FONT_PLAINOUTLINE
// A caption's letters about the dialog's text size, well inside the field's box.
constexpr float kCaptionFontScale = 0.65f;
// The dialog button art's clear margin left and right of its face, in base-layout pixels.
constexpr int kButtonArtMargin = 14;
constexpr int kBaseWidth = 480;
// A caption dialog's width in base-layout pixels: the board shows on both sides of it.
constexpr int kCaptionWidth = 400;
// The caption's field: a deep inset of the dialog's navy inside a gold rim, its letters light.
constexpr int kFieldRim = 0xE8C060;
constexpr int kFieldBody = 0x0C0A3A;
constexpr int kFieldText = 0xFFF0C8;

// The plain font's size at the base layout, and that layout's height.
constexpr int kPlainPoints = 11;
constexpr int kBaseHeight = 320;
constexpr int kFieldInset = 4; // the text's left margin in the field, as the edit widget draws it

void DrawCaptionField(Graphics* g, const EditWidget& edit)
{
    if (IMAGE_DLG_TEXTBOX == nullptr)
        return;
    const TRect<int> box(int(float(edit.mX) - g->mTransX) - DIALOG_EDIT_BOX_PAD_X,
                         int(float(edit.mY) - g->mTransY) - DIALOG_EDIT_BOX_PAD_Y -
                             DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX,
                         edit.mWidth + DIALOG_EDIT_BOX_PAD_W, edit.mHeight + DIALOG_EDIT_BOX_PAD_H);
    const int rim = std::max(1, DIALOG_EDIT_BOX_PAD_X / 2);
    g->SetColorizeImages(true);
    g->SetColor(Color(kFieldRim));
    g->DrawImageBox(box, IMAGE_DLG_TEXTBOX);
    g->SetColor(Color(kFieldBody));
    g->DrawImageBox(TRect<int>(box.mX + rim, box.mY + rim, box.mWidth - 2 * rim, box.mHeight - 2 * rim),
                    IMAGE_DLG_TEXTBOX);
    g->SetColorizeImages(false);
}
} // namespace

EditDialog::EditDialog(DialogId id, const std::wstring& header, const std::wstring& prompt,
                       bool restrictChars)
    : SkelvDialog(id, true, header, L"", L"", 2), mEditWidget(CreateEditWidget(0, this, false)),
      mRestrictChars(restrictChars), mPrompt(prompt), mFocusPending(true), mEditOffsetY(0)
{
    mEditWidget->mMaxChars = restrictChars ? kMaxRestrictedChars : kMaxChars;
    mEditWidget->mFieldFontScale = kCaptionFontScale;
    mEditWidget->SetColor(2, Color(kFieldText));
    mContentInsets.mBottom += EDIT_DIALOG_BOTTOM_PAD_H;
    // Glide to the top from the first update on, leaving the rest of the screen to the keyboard;
    // the frame stays clear of the screen's edge.
    mSlideTargetY = EDIT_DIALOG_MARGIN;
    mSlideDir = -1;
    mSlidingOff = false;
}

EditDialog::~EditDialog()
{
    if (mEditWidget->mWidgetManager != nullptr)
        mEditWidget->mWidgetManager->RemoveWidget(mEditWidget);
    delete mEditWidget;
}

void EditDialog::PlaceForCaption(int screenWidth)
{
    mEditOffsetY = DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y;
    PositionDialog(this,
                   std::min(screenWidth - 2 * EDIT_DIALOG_MARGIN, kCaptionWidth * SCREEN_WIDTH / kBaseWidth),
                   false);
}

void EditDialog::SetString(const std::wstring& text)
{
    mEditWidget->SetText(text);
}

std::wstring EditDialog::GetString() const
{
    return mEditWidget->mText;
}

void EditDialog::AddedToManager(WidgetManager* manager)
{
    SkelvDialog::AddedToManager(manager);
    manager->AddWidget(mEditWidget);
}

void EditDialog::RemovedFromManager(WidgetManager* manager)
{
    SkelvDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mEditWidget);
}

void EditDialog::Update()
{
    if (mFocusPending && !IsScrolling() && mWidgetManager != nullptr)
    {
        mWidgetManager->SetFocus(mEditWidget);
        mFocusPending = false;
    }
    SkelvDialog::Update();
}

void EditDialog::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    DrawCaptionField(g, *mEditWidget);
    DrawKeptLetters(g);
    g->SetFont(GetFontById(kPromptFontId));
    g->SetColor(GetColor(1));
    WriteCenteredLine(g, EDIT_DIALOG_PROMT_TEXT_Y - DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX, mPrompt);
}

void EditDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    mEditWidget->Resize(GetLeft() + EDIT_DIALOG_OFFSET_X, GetTop() + EDIT_DIALOG_OFFSET_Y + mEditOffsetY,
                        GetWidth() + EDIT_DIALOG_OFFSET_W, mEditWidget->mHeight);
    // The two buttons share the entry's width, their faces' outer edges on its edges (a face
    // stands inside its button's box by the art's margin).
    if (mYesButton == nullptr || mNoButton == nullptr)
        return;
    const int art = kButtonArtMargin * SCREEN_WIDTH / kBaseWidth;
    const int left = mEditWidget->mX - art, right = mEditWidget->mX + mEditWidget->mWidth + art;
    const int width = (right - left - EDIT_DIALOG_BUTTON_GAP_W) / 2;
    mYesButton->Resize(left, mYesButton->mY, width, mYesButton->mHeight);
    mNoButton->Resize(right - width, mNoButton->mY, width, mNoButton->mHeight);
}

int EditDialog::GetPreferredHeight(int)
{
    return EDIT_DIALOG_H;
}

float FieldLetterScale(WidgetManager* manager)
{
    TextEntryField* field =
        manager != nullptr && manager->mApp != nullptr ? manager->mApp->GetTextEntryField() : nullptr;
    const float letters = field != nullptr ? field->GetLetterSize() : 0.0f;
    if (FONT_PLAIN == nullptr || letters <= 0.0f)
        return 0.0f;
    return letters / (float(kPlainPoints) * float(SCREEN_HEIGHT) / float(kBaseHeight));
}

void DrawFieldLetters(Graphics* g, EditWidget& edit, float scale, bool centred)
{
    Font* font = FONT_PLAIN;
    if (font == nullptr || scale <= 0.0f)
        return;
    const std::wstring& text = edit.GetDisplayString();
    const float left = float(edit.mX) - g->mTransX;
    const int x = centred ? int(left + (float(edit.mWidth) - float(font->StringWidth(text)) * scale) / 2)
                          : int(left) + kFieldInset;
    const int top = int(float(edit.mY) - g->mTransY);
    const int baseline = top + int((float(edit.mHeight) - float(font->GetHeight()) * scale) / 2 +
                                   float(font->GetAscent()) * scale);
    Graphics letters(*g);
    letters.SetFont(font);
    letters.SetColor(edit.GetColor(2));
    letters.SetScale(scale, scale, float(x), float(baseline));
    letters.DrawString(text, x, baseline);
}

void EditDialog::KeepFieldLetters()
{
    // Once the edit ends the widget draws the text itself: in the plain font (the system field's
    // face) scaled to the letters the field showed, so the text keeps its size as the dialog goes.
    const float scale = FieldLetterScale(mWidgetManager);
    if (scale <= 0.0f)
        return;
    mLetterScale = scale;
    mEditWidget->SetFont(nullptr);
}

void EditDialog::DrawKeptLetters(Graphics* g)
{
    if (mLetterScale > 0.0f && !mEditWidget->mEditing)
        DrawFieldLetters(g, *mEditWidget, mLetterScale, false);
}

bool EditDialog::AllowChar(int, wchar_t c)
{
    if (!mRestrictChars)
        return true;
    return c == L' ' || isalnum(c);
}

void EditDialog::EditWidgetText(int, const std::wstring&)
{
    KeepFieldLetters();
    if (mDialogListener != nullptr)
        mDialogListener->DialogButtonDepress(mId, ID_YES);
}

} // namespace Vask
