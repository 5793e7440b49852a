#pragma once

#include "framework/core/TouchTypes.h"

#include <string>

namespace Vask
{

class Color;
class EditManagerDelegate;
class HostTextField;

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

// Drives the host's one text field (AppController::SharedUITextField): places it over a rectangle
// of the game screen, sets its text, colours and keyboard options, shows and hides it, and passes
// its editing events to one delegate. Main thread only. Without a host the field operations do
// nothing and the getters answer empty.
class EditManager
{
  public:
    static EditManager* GetManager();

    void SetDelegate(EditManagerDelegate* delegate) { mDelegate = delegate; }
    EditManagerDelegate* GetDelegate() const { return mDelegate; }

    // Places the field over the game rectangle (x, y, width, height) for the current orientation
    // and resolution; with setFrame the field's frame becomes (0, 0, width, height). Ignored while
    // the interface is turning (the platform's orientation differs from the application's).
    void SetBounds(int x, int y, int width, int height, bool setFrame);
    bool RightUIOrientation() const;
    void BeginEditing();
    // Drops the delegate first, so the end of editing that hiding causes reaches nobody.
    void EndEditing();
    bool IsEditing() const { return mEditing; }

    void SetText(const std::wstring& text);
    // The field's text in a static buffer of 256 characters: at most 255 characters and the zero,
    // longer texts cut there. Overwritten by every call.
    const wchar_t* GetText();
    // The text's length in UTF-16 units.
    int GetTextLength();
    void SetTextColor(const Color& color);
    void SetBackgroundColor(const Color& color);
    void SetEnablesReturnKeyAutomatically(bool enable);
    void SetKeyboardType(KEYBOARD_TYPE type);
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type);
    void SetBorderStyle(EDIT_BORDER_STYLE style);
    void SetReturnKeyType(RETURN_KEY_TYPE type);

    // The field's events, from the bridge.
    void EditingEnded();
    // False when there is no delegate.
    bool ShouldChangeCharacters(int start, int length, const wchar_t* characters);
    bool ShouldClear();

    UI_ORIENTATION GetOrientation() const { return mOrientation; }

    static constexpr int kTextBufferBytes = 1024;

  private:
    EditManager() = default;
    static HostTextField* Field();

    EditManagerDelegate* mDelegate = nullptr;
    bool mEditing = false;
    UI_ORIENTATION mOrientation = 4;
};

} // namespace Vask
