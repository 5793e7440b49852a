#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/EditManagerDelegate.h"
#include "framework/widgets/TextEntryField.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Vask
{

class EditListener;
class Font;

// The initial colour rows of edit widgets: background, outline, text and two unused rows.
extern int gEditWidgetColors[5][3];

// Single-line text entry. While it has the focus the application's shared text field edits the
// text over it; every change passes the listener's filters, and the finished text is reported when
// editing ends. Otherwise the widget draws its text itself.
class EditWidget : public Widget, public EditManagerDelegate
{
  public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    // Keeps a copy of the font.
    virtual void SetFont(Font* font);
    virtual void SetText(const std::wstring& text);
    // The text, or as many mask characters when one is set.
    const std::wstring& GetDisplayString();

    void EditingEnded() override;
    // Applies the change to the widget's copy when the limit and the listener allow it.
    bool ShouldChangeCharacters(int start, int length, const wchar_t* text) override;
    bool ShouldClear() override;

    bool WantsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void Draw(Graphics* g) override;

    int mId;
    std::wstring mText;
    std::wstring mMaskedText;
    Font* mFont; // owned copy
    EditListener* mListener;
    int mMaxChars;     // 0 or less: no limit
    wchar_t mMaskChar; // 0: the text is shown
    bool mEditing;
    bool mReturnAlwaysEnabled;
    KEYBOARD_TYPE mKeyboardType;
    AUTO_CAPITALIZATION_TYPE mAutoCapitalization;
    EDIT_BORDER_STYLE mBorderStyle;
    RETURN_KEY_TYPE mReturnKeyType;
    float mFieldFontScale = 1.0f; // the system field's font at this share of its own size
    bool mCentred = false;        // the text centred across the widget, in the field and drawn
    TRect<int> mFieldRect;        // where the field was placed, screen coordinates

  private:
    TextEntryField* Field();
};

} // namespace Vask
