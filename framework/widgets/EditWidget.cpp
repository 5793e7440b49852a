/*
 * Shows a line of text and lends it to the host's text field while the widget is focused. GotFocus
 * sets the field up and starts editing; from then on the field asks ShouldChangeCharacters and
 * ShouldClear before changes, and mText follows what they allow. EditingEnded takes the final text
 * back and reports it. The listener is called without a null check, so a widget that is edited
 * needs one.
 */
#include "framework/widgets/EditWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <memory>

namespace Vask
{

int gEditWidgetColors[5][3] = {
    {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255},
};

EditWidget::EditWidget(int id, EditListener* listener)
    : mId(id), mFont(nullptr), mListener(listener), mMaxChars(-1), mMaskChar(0), mEditing(false),
      mReturnAlwaysEnabled(false), mKeyboardType(KEYBOARD_TYPE_DEFAULT),
      mAutoCapitalization(AUTO_CAPITALIZATION_NONE), mBorderStyle(EDIT_BORDER_NONE),
      mReturnKeyType(RETURN_KEY_DEFAULT)
{
    SetColors(gEditWidgetColors, 5);
}

EditWidget::~EditWidget()
{
    delete mFont;
}

// Looked up on each use, since the widget can enter or leave a manager at any time. Null without a
// manager or host, which callers have to handle.
TextEntryField* EditWidget::Field()
{
    if (mWidgetManager == nullptr || mWidgetManager->mApp == nullptr)
        return nullptr;
    return mWidgetManager->mApp->GetTextEntryField();
}

void EditWidget::SetFont(Font* font)
{
    delete mFont;
    mFont = font != nullptr ? font->Duplicate() : nullptr;
}

void EditWidget::SetText(const std::wstring& text)
{
    mText = text;
    // The field holds its own copy during editing; left alone, its old text would replace this one
    // in EditingEnded.
    if (mHasFocus)
        if (TextEntryField* field = Field())
            field->SetText(mText);
    MarkDirty();
}

// Returns a reference to a member, so it is good only until the text next changes.
const std::wstring& EditWidget::GetDisplayString()
{
    if (mMaskChar == 0)
        return mText;
    if (mMaskedText.size() != mText.size())
        mMaskedText.assign(mText.size(), mMaskChar);
    return mMaskedText;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mEditing = true;
    const TPoint<int> pos = GetAbsPos();
    // The field is placed in absolute coordinates, not the widget's own. The rectangle is kept so
    // that Draw can place the field again.
    mFieldRect = TRect<int>(pos.mX, pos.mY, mWidth, mHeight);
    TextEntryField* field = Field();
    if (field == nullptr)
        return;
    field->SetBounds(mFieldRect.mX, mFieldRect.mY, mFieldRect.mWidth, mFieldRect.mHeight, true);
    field->SetText(mText);
    field->SetTextColor(GetColor(2));
    field->SetBackgroundColor(GetColor(0));
    // Text, look and delegate are all set before BeginEditing, because the field is shared and may
    // still carry another widget's settings.
    field->SetDelegate(this);
    field->SetEnablesReturnKeyAutomatically(!mReturnAlwaysEnabled);
    field->SetKeyboardType(mKeyboardType);
    field->SetAutoCapitalizationType(mAutoCapitalization);
    field->SetBorderStyle(mBorderStyle);
    field->SetReturnKeyType(mReturnKeyType);
    field->SetFontScale(mFieldFontScale);
    field->SetTextCentred(mCentred);
    field->BeginEditing();
}

void EditWidget::LostFocus()
{
    if (TextEntryField* field = Field())
        field->EndEditing();
    mEditing = false;
    Widget::LostFocus();
}

void EditWidget::EditingEnded()
{
    mEditing = false;
    // The field has the last word: its text replaces mText without going through the filters
    // again. Without a field, the widget's own copy is reported.
    if (TextEntryField* field = Field())
        mText = field->GetFieldText();
    mListener->EditWidgetText(mId, mText);
}

bool EditWidget::ShouldChangeCharacters(int start, int length, const wchar_t* text)
{
    const std::wstring inserted = text != nullptr ? std::wstring(text) : std::wstring();
    TextEntryField* field = Field();
    const int held = field != nullptr ? field->GetTextLength() : int(mText.size());
    // A pure insertion into a full field is refused before the listener is asked. The field's own
    // length is used here because it can differ from that of mText.
    if (mMaxChars > 0 && held >= mMaxChars && length == 0)
        return false;
    // The range the field reports is kept inside the widget's copy.
    const size_t from = std::min(size_t(std::max(start, 0)), mText.size());
    const size_t count = std::min(size_t(std::max(length, 0)), mText.size() - from);
    // For example, replacing 3 characters from 1 in "hello" with "ab" gives "habo". With a limit
    // of 5, replacing the last letter by two gives 6 and is refused, while cutting an 8-long text
    // to 7 passes.
    std::wstring proposed = mText.substr(0, from) + inserted + mText.substr(from + count);
    // A change may not take the text past the limit; shortening an overlong text stays allowed.
    if (mMaxChars > 0 && proposed.size() > size_t(mMaxChars) && proposed.size() > mText.size())
        return false;
    // The listener sees the proposed text in mText while it decides.
    std::wstring old = std::move(mText);
    mText = proposed;
    bool allowed = true;
    // Stops asking after the first refusal. A deletion inserts nothing, so it skips AllowChar and
    // is judged by AllowText alone.
    for (wchar_t c : inserted)
        allowed = allowed && mListener->AllowChar(mId, c);
    allowed = allowed && mListener->AllowText(mId, proposed);
    // A refusal puts the old text back; on approval the proposal simply stays in mText.
    if (!allowed)
        mText = std::move(old);
    return allowed;
}

bool EditWidget::ShouldClear()
{
    const bool clear = mListener->ShouldClear();
    // Emptied here so that the widget's copy matches the field once it clears.
    if (clear)
        mText.clear();
    return clear;
}

void EditWidget::Draw(Graphics* g)
{
    TextEntryField* field = Field();
    if (mEditing && field != nullptr && !field->RightUIOrientation())
        field->SetBounds(mFieldRect.mX, mFieldRect.mY, mFieldRect.mWidth, mFieldRect.mHeight, false);
    // The field covers the widget while editing, so nothing is painted beneath it.
    if (mEditing)
        return;
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    if (mFont != nullptr)
    {
        // A separate Graphics keeps the text's font and colour out of g; the unique_ptr frees it.
        std::unique_ptr<Graphics> text(g->Create());
        text->SetFont(mFont);
        text->SetColor(GetColor(2));
        // Centres the font's height and steps down to the baseline: height 30, font height 20 and
        // ascent 15 give 5 + 15 = 20.
        const int y = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent();
        const std::wstring& shown = GetDisplayString();
        text->DrawString(shown, mCentred ? (mWidth - mFont->StringWidth(shown)) / 2 : 4, y);
    }
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

} // namespace Vask
