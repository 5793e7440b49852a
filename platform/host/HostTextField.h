#pragma once

#include <string>

namespace Vask
{

// A rectangle of the text field's geometry, in view points.
struct HostFieldRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// What the text field asks and tells its owner (the application delegate). Ranges are in UTF-16
// units, as the platform counts them.
class HostTextFieldDelegate
{
  public:
    virtual ~HostTextFieldDelegate() = default;
    // May the range [start, start + length) be replaced by text?
    virtual bool TextFieldShouldChangeCharacters(int start, int length, const std::u32string& text) = 0;
    virtual void TextFieldDidEndEditing() = 0;
    // Return was pressed; true accepts it.
    virtual bool TextFieldShouldReturn() = 0;
    virtual bool TextFieldShouldClear() = 0;
    // The keyboard notices, with the keyboard's bounds.
    virtual void KeyboardWillShow(const HostFieldRect& bounds) = 0;
    virtual void KeyboardDidShow(const HostFieldRect& bounds) = 0;
    virtual void KeyboardWillHide(const HostFieldRect& bounds) = 0;
    virtual void KeyboardDidHide(const HostFieldRect& bounds) = 0;
};

// The host's single-line text field, fed by typed text (SDL text input or a script). It keeps the
// text as UTF-32, the colours, keyboard options and geometry it is given, and reports edits to its
// delegate, which decides whether each one happens. There is no on-screen keyboard: the keyboard
// notices carry a fixed rectangle.
class HostTextField
{
  public:
    HostTextField() = default;
    HostTextField(const HostTextField&) = delete;
    HostTextField& operator=(const HostTextField&) = delete;

    void SetDelegate(HostTextFieldDelegate* delegate) { mDelegate = delegate; }
    HostTextFieldDelegate* Delegate() const { return mDelegate; }

    // Text.
    void SetText(const std::u32string& text) { mText = text; }
    const std::u32string& Text() const { return mText; }
    // The text's length in UTF-16 units as the converter writes them (characters above U+FFFF
    // count two, a value that is no character one U+FFFD).
    int Utf16Length() const;
    static int Utf16Length(const std::u32string& text);

    // Appearance and keyboard options, kept as given (colours 0..1).
    void SetTextColor(float r, float g, float b, float a);
    void SetBackgroundColor(float r, float g, float b, float a);
    const float* TextColor() const { return mTextColor; }
    const float* BackgroundColor() const { return mBackgroundColor; }
    void SetFont(const std::string& name, float size)
    {
        mFontName = name;
        mFontSize = size;
    }
    const std::string& FontName() const { return mFontName; }
    float FontSize() const { return mFontSize; }
    float mFontScale = 1.0f; // the drawn text's share of the font size
    int mKeyboardType = 0;
    int mAutocapitalizationType = 0;
    int mAutocorrectionType = 0;
    int mBorderStyle = 0;
    int mReturnKeyType = 0;
    int mClearButtonMode = 0;
    bool mEnablesReturnKeyAutomatically = false;
    // The text's alignment, the platform's values: left or centred across the field.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 1;
    int mTextAlignment = kAlignLeft;

    // Geometry: the frame (its size is the field's size in its own units), the centre in the view's
    // points and a transform of a uniform scale followed by a rotation (radians).
    void SetFrame(const HostFieldRect& frame) { mFrame = frame; }
    const HostFieldRect& Frame() const { return mFrame; }
    void SetCenter(float x, float y)
    {
        mCenterX = x;
        mCenterY = y;
    }
    float CenterX() const { return mCenterX; }
    float CenterY() const { return mCenterY; }
    void SetTransform(float scale, float rotation)
    {
        mScale = scale;
        mRotation = rotation;
    }
    void ResetTransform() { SetTransform(1.0f, 0.0f); }
    float Scale() const { return mScale; }
    float Rotation() const { return mRotation; }

    // In the view: shown over the game.
    void SetInView(bool inView) { mInView = inView; }
    bool InView() const { return mInView; }

    // Focus. Becoming first responder brings the keyboard (will-show, did-show); resigning takes it
    // away (will-hide, did-hide) and ends the editing (TextFieldDidEndEditing). Each is false when
    // nothing changed.
    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const { return mFirstResponder; }

    // The keyboard's bounds for the notices; (0, 0, 480, 162) unless set.
    void SetKeyboardBounds(const HostFieldRect& bounds) { mKeyboardBounds = bounds; }
    const HostFieldRect& KeyboardBounds() const { return mKeyboardBounds; }

    // Typed input, taken only while first responder. Typed text (UTF-8; invalid bytes become
    // U+FFFD) is appended when the delegate allows inserting it at the end. Backspace asks to
    // delete the last character and removes it when allowed. Return asks the delegate (it is
    // ignored while the return key is disabled: automatic enabling and no text). Clear asks to
    // empty the field. Each is true when the input was taken by the field.
    bool TypeText(const std::string& utf8);
    bool Backspace();
    bool Return();
    bool Clear();

    // The UTF-32 form of UTF-8 bytes; invalid or overlong sequences become U+FFFD.
    static std::u32string DecodeUtf8(const std::string& utf8);

  private:
    HostTextFieldDelegate* mDelegate = nullptr;
    std::u32string mText;
    float mTextColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float mBackgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string mFontName;
    float mFontSize = 17.0f;
    HostFieldRect mFrame;
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    float mScale = 1.0f;
    float mRotation = 0.0f;
    bool mInView = false;
    bool mFirstResponder = false;
    HostFieldRect mKeyboardBounds{0.0f, 0.0f, 480.0f, 162.0f};
};

} // namespace Vask
