#pragma once

#include <string>

namespace Vask
{

class Color;
class EditManagerDelegate;

// Keyboard options with the platform's own values, passed to the field unchanged.
enum KEYBOARD_TYPE
{
    KEYBOARD_TYPE_DEFAULT = 0,
    KEYBOARD_TYPE_ASCII_CAPABLE = 1,
    KEYBOARD_TYPE_NUMBERS_AND_PUNCTUATION = 2,
    KEYBOARD_TYPE_URL = 3,
    KEYBOARD_TYPE_NUMBER_PAD = 4,
    KEYBOARD_TYPE_PHONE_PAD = 5,
    KEYBOARD_TYPE_NAME_PHONE_PAD = 6,
    KEYBOARD_TYPE_EMAIL_ADDRESS = 7,
};

enum AUTO_CAPITALIZATION_TYPE
{
    AUTO_CAPITALIZATION_NONE = 0,
    AUTO_CAPITALIZATION_WORDS = 1,
    AUTO_CAPITALIZATION_SENTENCES = 2,
    AUTO_CAPITALIZATION_ALL_CHARACTERS = 3,
};

enum EDIT_BORDER_STYLE
{
    EDIT_BORDER_NONE = 0,
    EDIT_BORDER_LINE = 1,
    EDIT_BORDER_BEZEL = 2,
    EDIT_BORDER_ROUNDED_RECT = 3,
};

enum RETURN_KEY_TYPE
{
    RETURN_KEY_DEFAULT = 0,
    RETURN_KEY_GO = 1,
    RETURN_KEY_JOIN = 3,
    RETURN_KEY_NEXT = 4,
    RETURN_KEY_ROUTE = 5,
    RETURN_KEY_SEARCH = 6,
    RETURN_KEY_SEND = 7,
    RETURN_KEY_DONE = 9,
    RETURN_KEY_EMERGENCY_CALL = 10,
};

// The one shared system text field as the edit widget drives it: placed over a rectangle of the
// game screen, given text, colours and keyboard options, shown and hidden, reporting its editing
// events to one delegate. The application provides it (WidgetHost::GetTextEntryField).
class TextEntryField
{
  public:
    virtual void SetDelegate(EditManagerDelegate* delegate) = 0;
    // Places the field over the game rectangle; with setFrame it also takes that size.
    virtual void SetBounds(int x, int y, int width, int height, bool setFrame) = 0;
    // The field was last placed for the application's current orientation.
    virtual bool RightUIOrientation() const = 0;
    virtual void BeginEditing() = 0;
    // Forgets the delegate, hides the field and its keyboard.
    virtual void EndEditing() = 0;
    virtual void SetText(const std::wstring& text) = 0;
    // The whole text of the field.
    virtual std::wstring GetFieldText() = 0;
    virtual int GetTextLength() = 0;
    virtual void SetTextColor(const Color& color) = 0;
    virtual void SetBackgroundColor(const Color& color) = 0;
    virtual void SetEnablesReturnKeyAutomatically(bool enable) = 0;
    virtual void SetKeyboardType(KEYBOARD_TYPE type) = 0;
    virtual void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type) = 0;
    virtual void SetBorderStyle(EDIT_BORDER_STYLE style) = 0;
    virtual void SetReturnKeyType(RETURN_KEY_TYPE type) = 0;
    // The field's font at this share of its own size (1: as the platform sets it).
    virtual void SetFontScale(float scale) = 0;
    // The text centred across the field instead of starting at its left.
    virtual void SetTextCentred(bool) {}
    // The size (the em) in screen pixels of the letters the field shows where it was last placed;
    // 0 when unknown.
    virtual float GetLetterSize() { return 0.0f; }

  protected:
    ~TextEntryField() = default;
};

} // namespace Vask
