/*
 * Lets the game's edit controls use the single text field that the application controller owns.
 * Calls from the game go down to that field, which is looked up anew each time; without a
 * controller they do nothing or return an empty value. Events from the field come back through
 * EditingEnded, ShouldChangeCharacters and ShouldClear, which ask the current delegate. An editing
 * session runs from BeginEditing to EndEditing, and the latter drops the delegate.
 */
#include "framework/app/EditManager.h"

#include "framework/app/AppController.h"
#include "framework/app/EAGLView.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/Color.h"
#include "framework/widgets/EditManagerDelegate.h"
#include "platform/Unicode.h"
#include "platform/host/HostTextField.h"
#include "platform/host/TextFieldOverlay.h"

#include <algorithm>
#include <numbers>

namespace Vask
{

namespace
{

// The capacity in characters, not bytes; one of them is kept for the terminating zero.
constexpr size_t kTextBufferChars = EditManager::kTextBufferBytes / sizeof(wchar_t);
wchar_t gTextBuffer[kTextBufferChars];

} // namespace

EditManager* EditManager::GetManager()
{
    static EditManager manager;
    return &manager;
}

HostTextField* EditManager::Field()
{
    AppController* controller = AppController::SharedAppController();
    return controller != nullptr ? controller->SharedUITextField() : nullptr;
}

void EditManager::SetBounds(int x, int y, int width, int height, bool setFrame)
{
    AppController* controller = AppController::SharedAppController();
    if (gVaskAppBase == nullptr || controller == nullptr)
        return;
    // While the controller and the application disagree on the orientation, the field is not
    // moved. The caller has to set the bounds again once they match.
    if (controller->StatusBarOrientation() != gVaskAppBase->mOrientation)
        return;
    HostTextField* field = controller->SharedUITextField();
    // The frame carries only the size; the position is set through the centre below.
    if (setFrame)
        field->SetFrame(HostFieldRect{0.0f, 0.0f, float(width), float(height)});
    float screenX = 0.0f;
    float screenY = 0.0f;
    // The centre is mapped because it stays put when the field is turned and scaled. Halves are
    // whole numbers: x 100 with width 51 gives 125.
    gVaskAppBase->MapLogicalPointToScreenPoint(float(x + width / 2), float(y + height / 2), &screenX,
                                               &screenY);
    // A short side of 640 gives scale 2. A mapped point at 300 then lands at 150, and the field,
    // sized in logical units, is drawn at half size.
    const float scale = float(std::min(gVaskAppBase->mWidth, gVaskAppBase->mHeight)) / 320.0f;
    // Remembered for RightUIOrientation, which tells whether the last placement still fits the
    // application's orientation.
    mOrientation = gVaskAppBase->mOrientation;
    float angle = 0.0f;
    // 2 is a half turn, 3 and 4 are quarter turns in opposite directions, and other values leave
    // the field upright.
    switch (mOrientation)
    {
    case 2:
        angle = std::numbers::pi_v<float>;
        break;
    case 3:
        angle = std::numbers::pi_v<float> / 2.0f;
        break;
    case 4:
        angle = -std::numbers::pi_v<float> / 2.0f;
        break;
    default:
        break;
    }
    field->SetCenter(screenX / scale, screenY / scale);
    field->SetTransform(1.0f / scale, angle);
}

bool EditManager::RightUIOrientation() const
{
    return gVaskAppBase != nullptr && mOrientation == gVaskAppBase->mOrientation;
}

void EditManager::BeginEditing()
{
    mEditing = true;
    if (AppController* controller = AppController::SharedAppController())
        controller->ShowTextField();
}

void EditManager::EndEditing()
{
    // Cleared first, so an EditingEnded that arrives while the field is being hidden reaches
    // nobody. The delegate has to be set again for the next session.
    mDelegate = nullptr;
    if (AppController* controller = AppController::SharedAppController())
    {
        controller->SharedUITextField()->ResetTransform();
        controller->HideTextField();
    }
    mEditing = false;
}

void EditManager::SetText(const std::wstring& text)
{
    HostTextField* field = Field();
    if (field == nullptr)
        return;
    std::u32string converted;
    converted.reserve(text.size());
    // Not a character: the platform string would refuse the whole text.
    for (wchar_t c : text)
        converted.push_back(Unicode::ScalarOrReplacement(uint32_t(c)));
    field->SetText(converted);
}

// The pointer leads to one shared buffer that the next call overwrites, so copy the text to keep
// it. Text too long for the buffer is cut off; the result is never null, only empty when there is
// no field.
const wchar_t* EditManager::GetText()
{
    size_t count = 0;
    if (HostTextField* field = Field())
    {
        const std::u32string& text = field->Text();
        count = std::min(text.size(), kTextBufferChars - 1);
        for (size_t i = 0; i < count; ++i)
            gTextBuffer[i] = wchar_t(text[i]);
    }
    gTextBuffer[count] = L'\0';
    return gTextBuffer;
}

// Unlike GetText, this returns the whole text, in a string of the caller's own.
std::wstring EditManager::GetFieldText()
{
    std::wstring text;
    if (HostTextField* field = Field())
        for (char32_t c : field->Text())
            text.push_back(wchar_t(c));
    return text;
}

int EditManager::GetTextLength()
{
    HostTextField* field = Field();
    // Counted in UTF-16 units: a character above U+FFFF counts as two here but takes one element
    // in GetFieldText, so the two lengths can differ.
    return field != nullptr ? field->Utf16Length() : 0;
}

float EditManager::GetLetterSize()
{
    AppController* controller = AppController::SharedAppController();
    HostTextField* field = Field();
    // The letter size depends on the view's content scale, so without a view there is no answer
    // but 0.
    if (controller == nullptr || field == nullptr || controller->EaglView() == nullptr)
        return 0.0f;
    return TextFieldOverlay::LetterSize(*field, controller->EaglView()->ContentScaleFactor());
}

void EditManager::SetFontScale(float scale)
{
    if (HostTextField* field = Field())
        field->mFontScale = scale;
}

void EditManager::SetTextCentred(bool centred)
{
    if (HostTextField* field = Field())
        field->mTextAlignment = centred ? HostTextField::kAlignCentre : HostTextField::kAlignLeft;
}

void EditManager::SetTextColor(const Color& color)
{
    // The field takes components from 0 to 1: 255 becomes 1.0 and 51 becomes 0.2. Dividing by
    // 255.0 avoids integer division.
    if (HostTextField* field = Field())
        field->SetTextColor(float(color.mRed / 255.0), float(color.mGreen / 255.0),
                            float(color.mBlue / 255.0), float(color.mAlpha / 255.0));
}

void EditManager::SetBackgroundColor(const Color& color)
{
    if (HostTextField* field = Field())
        field->SetBackgroundColor(float(color.mRed / 255.0), float(color.mGreen / 255.0),
                                  float(color.mBlue / 255.0), float(color.mAlpha / 255.0));
}

void EditManager::SetEnablesReturnKeyAutomatically(bool enable)
{
    if (HostTextField* field = Field())
        field->mEnablesReturnKeyAutomatically = enable;
}

void EditManager::SetKeyboardType(KEYBOARD_TYPE type)
{
    if (HostTextField* field = Field())
        field->mKeyboardType = type;
}

void EditManager::SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type)
{
    if (HostTextField* field = Field())
        field->mAutocapitalizationType = type;
}

void EditManager::SetBorderStyle(EDIT_BORDER_STYLE style)
{
    if (HostTextField* field = Field())
        field->mBorderStyle = style;
}

void EditManager::SetReturnKeyType(RETURN_KEY_TYPE type)
{
    if (HostTextField* field = Field())
        field->mReturnKeyType = type;
}

void EditManager::EditingEnded()
{
    // The delegate may already be gone, since EndEditing clears it.
    if (mDelegate != nullptr)
        mDelegate->EditingEnded();
}

bool EditManager::ShouldChangeCharacters(int start, int length, const wchar_t* characters)
{
    // Without a delegate the answer is false, the same as a refusal.
    return mDelegate != nullptr && mDelegate->ShouldChangeCharacters(start, length, characters);
}

bool EditManager::ShouldClear()
{
    return mDelegate != nullptr && mDelegate->ShouldClear();
}

} // namespace Vask
