#pragma once

#include "framework/core/TouchTypes.h"
#include "framework/widgets/TextEntryField.h"

#include <string>

namespace Vask
{

class Color;
class EditManagerDelegate;
class HostTextField;

// Drives the host's one text field (AppController::SharedUITextField): places it over a rectangle
// of the game screen, sets its text, colours and keyboard options, shows and hides it, and passes
// its editing events to one delegate. Main thread only. Without a host the field operations do
// nothing and the getters answer empty.
class EditManager : public TextEntryField
{
  public:
    static EditManager* GetManager();

    void SetDelegate(EditManagerDelegate* delegate) override { mDelegate = delegate; }
    EditManagerDelegate* GetDelegate() const { return mDelegate; }

    // Places the field over the game rectangle (x, y, width, height) for the current orientation
    // and resolution; with setFrame the field's frame becomes (0, 0, width, height). Ignored while
    // the interface is turning (the platform's orientation differs from the application's).
    void SetBounds(int x, int y, int width, int height, bool setFrame) override;
    bool RightUIOrientation() const override;
    void BeginEditing() override;
    // Drops the delegate first, so the end of editing that hiding causes reaches nobody.
    void EndEditing() override;
    bool IsEditing() const { return mEditing; }

    void SetText(const std::wstring& text) override;
    // The field's text in a static buffer of 256 characters: at most 255 characters and the zero,
    // longer texts cut there. Overwritten by every call.
    const wchar_t* GetText();
    // The text's length in UTF-16 units.
    int GetTextLength() override;
    std::wstring GetFieldText() override;
    void SetTextColor(const Color& color) override;
    void SetBackgroundColor(const Color& color) override;
    void SetEnablesReturnKeyAutomatically(bool enable) override;
    void SetKeyboardType(KEYBOARD_TYPE type) override;
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type) override;
    void SetBorderStyle(EDIT_BORDER_STYLE style) override;
    void SetFontScale(float scale) override;
    void SetTextCentred(bool centred) override;
    float GetLetterSize() override;
    void SetReturnKeyType(RETURN_KEY_TYPE type) override;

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
