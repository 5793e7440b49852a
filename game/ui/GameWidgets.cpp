// The toolbox's widget factories and styling.

#include "game/ui/GameWidgets.h"
#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/ui/SimpleButton.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvCheckbox.h"
#include "game/ui/SkelvListWidget.h"

namespace Vask
{

namespace
{

constexpr int kSchemeCount = 17;
// One past the last row of kSchemes, so GetButtonFontScheme answers null for it and
// SetButtonFontColor returns before touching the font.
constexpr int kNoScheme = 17;
constexpr int kAddAlpha = 90; // the third layer's added colour

// The row index is the scheme number that callers pass, so a row added in the middle renumbers
// those after it. The third colour's alpha is not used by SetButtonFontColor, which puts kAddAlpha
// in its place.
const ButtonFontScheme kSchemes[kSchemeCount] = {
    {{Color(86, 7, 0, 204), Color(255, 186, 2, 255), Color(252, 94, 0, 255)}},
    {{Color(76, 0, 12, 204), Color(250, 200, 65, 255), Color(175, 175, 0, 255)}},
    {{Color(196, 20, 0, 204), Color(246, 253, 66, 255), Color(244, 178, 20, 255)}},
    {{Color(130, 28, 1, 255), Color(255, 243, 163, 255), Color(255, 204, 0, 255)}},
    {{Color(179, 39, 2, 255), Color(255, 250, 218, 255), Color(255, 228, 0, 255)}},
    {{Color(229, 94, 4, 255), Color(255, 255, 255, 255), Color(255, 254, 172, 255)}},
    {{Color(15, 94, 20, 204), Color(211, 246, 92, 255), Color(10, 221, 40, 255)}},
    {{Color(15, 94, 20, 204), Color(211, 246, 92, 255), Color(10, 221, 40, 255)}},
    {{Color(81, 12, 114, 204), Color(243, 177, 253, 255), Color(221, 84, 255, 255)}},
    {{Color(84, 15, 81, 204), Color(245, 179, 255, 255), Color(209, 81, 234, 255)}},
    {{Color(91, 30, 84, 255), Color(251, 84, 234, 255), Color(204, 43, 183, 255)}},
    {{Color(96, 2, 86, 255), Color(254, 148, 231, 255), Color(224, 140, 239, 255)}},
    {{Color(229, 51, 204, 255), Color(253, 182, 247, 255), Color(153, 153, 255, 255)}},
    {{Color(19, 51, 216, 255), Color(101, 243, 248, 255), Color(76, 196, 247, 255)}},
    {{Color(26, 59, 214, 255), Color(255, 255, 255, 255), Color(210, 247, 255, 255)}},
    {{Color(10, 93, 204, 255), Color(194, 246, 255, 255), Color(127, 250, 255, 255)}},
    {{Color(0, 106, 41, 255), Color(255, 253, 228, 255), Color(246, 255, 0, 255)}},
};

// The product is cut down to a whole number: 204 at 0.5 gives 102, and 255 at 0.5 gives 127. At
// exactly 1 the value passes through without float arithmetic.
int ScaledAlpha(int value, float alpha)
{
    return alpha == 1.0f ? value : int(value * alpha);
}

} // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const ButtonFontScheme* GetButtonFontScheme(ButtonFontColor scheme)
{
    return scheme >= 0 && scheme < kSchemeCount ? &kSchemes[scheme] : nullptr;
}

// The colours are written into the font's own data and are not put back, so they hold for later
// text in FONT_BUTTON until the next call. With scheme 3 and alpha 0.5, layer 0 multiplies by
// (130, 28, 1, 127) and layer 2 adds (255, 204, 0, 45).
void SetButtonFontColor(ButtonFontColor scheme, float alpha)
{
    const ButtonFontScheme* colors = GetButtonFontScheme(scheme);
    // The cast yields null both for a missing font and for one that is not an ImageFont. Only an
    // ImageFont has the layer list changed below.
    auto* font = dynamic_cast<ImageFont*>(FONT_BUTTON);
    if (colors == nullptr || font == nullptr || font->mFontData == nullptr)
        return;
    int k = 0;
    for (FontLayer& layer : font->mFontData->mFontLayerList)
    {
        // A scheme has just three colours, so further layers keep what they have; a font with
        // fewer layers takes only the first colours.
        if (k >= 3)
            break;
        const Color& c = colors->mLayers[k];
        if (k < 2)
        {
            layer.mColorMult = Color(c.mRed, c.mGreen, c.mBlue, ScaledAlpha(c.mAlpha, alpha));
        }
        else
        {
            layer.mColorMult.mAlpha = 0;
            layer.mColorAdd = Color(c.mRed, c.mGreen, c.mBlue, ScaledAlpha(kAddAlpha, alpha));
        }
        ++k;
    }
}

// Thirds are whole pixels, so a remainder at the far edge is never shown: a stacked image 100 high
// gives rows at 0, 33 and 66, each 33 high, and leaves out the last pixel row. Without a component
// image the rectangles are empty, but the font and colours are still set.
void SetupButton(DialogButton* button, bool horizontal)
{
    if (button == nullptr)
        return;
    Image* image = button->mComponentImage;
    const int w = image != nullptr ? image->GetWidth() : 0;
    const int h = image != nullptr ? image->GetHeight() : 0;
    if (horizontal)
    {
        const int q = w / 3;
        button->mNormalRect = TRect<int>(0, 0, q, h);
        button->mOverRect = TRect<int>(q, 0, q, h);
        button->mDownRect = TRect<int>(2 * q, 0, q, h);
    }
    else
    {
        const int q = h / 3;
        button->mNormalRect = TRect<int>(0, 0, w, q);
        button->mOverRect = TRect<int>(0, q, w, q);
        button->mDownRect = TRect<int>(0, 2 * q, w, q);
    }
    button->SetFont(FONT_BUTTON);
    button->SetColor(0, Color::White);
    button->SetColor(1, Color::White);
}

// Returns null only when neither the given image nor IMAGE_DLG_BUTTON3 is there, which is what
// MakeButtonOrLabel tests for.
SkelvButton* MakeButton(int id, ButtonListener* listener, const std::wstring& label, Image* image)
{
    if (image == nullptr)
        image = IMAGE_DLG_BUTTON3;
    if (image == nullptr)
        return nullptr;
    auto* button = new SkelvButton(image, id, listener);
    button->mLabel = label;
    // This height must match the rows SetupButton cuts below: an image 90 high makes a button 30
    // high with three cels of 30.
    button->Resize(0, 0, image->GetWidth(), image->GetHeight() / 3);
    button->mFontColorStyle = 3;
    button->SetClickSound(SOUND_BUTTON1);
    SetupButton(button, false);
    return button;
}

SkelvButton* MakeButtonOrLabel(int id, ButtonListener* listener, const std::wstring& label, Font* font,
                               int extraHeight)
{
    if (SkelvButton* button = MakeButton(id, listener, label))
        return button;
    // Reached only without IMAGE_DLG_BUTTON3, as MakeButton was called with its default image.
    // This button gets no click sound or colour scheme here.
    auto* button = new SkelvButton(nullptr, id, listener);
    button->mLabel = label;
    button->SetFont(font);
    // ShownLabel is measured, so the label has to be set first. Text 92 wide in a font 20 high,
    // with extraHeight 6, makes a button of 100 by 26; without a font it is 8 wide and extraHeight
    // high.
    button->Resize(0, 0, (font != nullptr ? font->StringWidth(button->ShownLabel()) : 0) + 8,
                   extraHeight + (font != nullptr ? font->GetHeight() : 0));
    return button;
}

SkelvButton* MakeEmbeddedButton(int id, ButtonListener* listener, Image* image, bool flashPress)
{
    if (image == nullptr)
        return nullptr;
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // Side by side is assumed first. An 80 by 40 image of two columns gives cels of 40 by 40; with
    // one column the cels become 80 by 20.
    int cw = iw / 2;
    int ch = ih;
    if (image->mNumCols < 2)
    {
        cw = iw;
        ch = ih / 2;
    }
    // A flashing button needs no second cel, so an image of a single cel is used whole instead of
    // being cut in half.
    if (flashPress && image->mNumRows == 1 && image->mNumCols == 1)
    {
        cw = iw;
        ch = ih;
    }
    auto* button = new SkelvButton(image, id, listener);
    button->Resize(0, 0, cw, ch);
    button->mFontColorStyle = kNoScheme;
    button->SetClickSound(SOUND_BUTTON1);
    button->mNormalRect = TRect<int>(0, 0, cw, ch);
    button->mOverRect = button->mNormalRect;
    // A cel of full height means the pressed cel lies to the right, otherwise it lies below. For a
    // single whole cel this rectangle falls outside the image, and the flashPress branch then
    // replaces it.
    button->mDownRect = ch == ih ? TRect<int>(cw, 0, cw, ch) : TRect<int>(0, ch, cw, ch);
    if (flashPress)
    {
        button->mPressFlash = true;
        button->mDownRect = button->mOverRect;
    }
    return button;
}

// Unlike SetupButton's three cels there are two, so the hover state shares the normal one. An
// image 100 by 60 makes a button 100 by 30 whose pressed look starts at row 30. No click sound is
// set here.
SkelvButton* MakeTwoLookButton(int id, ButtonListener* listener, Image* image, const std::wstring& label,
                               ButtonFontColor scheme)
{
    if (image == nullptr)
        return nullptr;
    auto* button = new SkelvButton(image, id, listener);
    button->mNormalImage = image;
    const int w = image->GetWidth();
    const int h = image->GetHeight() / 2;
    button->Resize(0, 0, w, h);
    button->mNormalRect = TRect<int>(0, 0, w, h);
    button->mOverRect = button->mNormalRect;
    button->mDownRect = TRect<int>(0, h, w, h);
    button->mLabel = label;
    button->SetFont(FONT_BUTTON);
    button->SetColor(0, Color::White);
    button->SetColor(1, Color::White);
    button->mFontColorStyle = scheme;
    return button;
}

// The extra sizes enlarge the widget only, not the image: a 40 by 40 image with extraWidth 10
// gives a widget of 50 by 40.
SimpleButton* MakeSimpleButton(int id, ButtonListener* listener, Image* image, int extraWidth,
                               int extraHeight)
{
    if (image == nullptr)
        return nullptr;
    auto* button = new SimpleButton(image, id, listener);
    button->Resize(0, 0, image->GetWidth() + extraWidth, image->GetHeight() + extraHeight);
    return button;
}

SkelvCheckbox* MakeCheckbox(int id, CheckboxListener* listener, int style)
{
    if (style != 0 && style != 1)
        return nullptr;
    Image* image = style == 0 ? IMAGE_DLG_BUTTON1 : IMAGE_DLG_BUTTON2;
    if (image == nullptr)
        return nullptr;
    const int w = image->GetWidth();
    // Style 0 has four stacked rows: unchecked, unchecked hover, checked, checked hover. Style 1
    // lacks the last one. An image 120 high therefore gives rows of 30 or of 40.
    const int q = image->GetHeight() / (style == 0 ? 4 : 3);
    // One image serves both the checked and the unchecked state, so the rectangles alone tell the
    // looks apart.
    auto* box = new SkelvCheckbox(image, image, id, listener);
    box->mStyle = style;
    box->mUncheckedRect = TRect<int>(0, 0, w, q);
    box->mUncheckedOverRect = TRect<int>(0, q, w, q);
    box->mCheckedRect = TRect<int>(0, 2 * q, w, q);
    if (style == 0)
        box->mCheckedOverRect = TRect<int>(0, 3 * q, w, q);
    box->Resize(0, 0, w, q);
    box->SetClickSound(SOUND_BUTTON2);
    return box;
}

SkelvCheckbox* MakeCheckbox2(int id, CheckboxListener* listener, const std::wstring& label, int style)
{
    SkelvCheckbox* box = MakeCheckbox(id, listener, style);
    if (box == nullptr)
        return nullptr;
    box->mLabel = label;
    const int labelWidth = box->mFont != nullptr ? box->mFont->StringWidth(box->ShownLabel()) : 0;
    // Only the width changes; the height stays one image row. A label 100 wide gives 160 for style
    // 0 and 130 for style 1.
    box->Resize(box->mX, box->mY, labelWidth + (style == 0 ? 60 : 30), box->mHeight);
    return box;
}

// Only mRadio sets it apart from MakeCheckbox2's box, so the size rules and the null results are
// the same.
SkelvCheckbox* MakeRadioButton(int id, CheckboxListener* listener, const std::wstring& label, int style)
{
    SkelvCheckbox* box = MakeCheckbox2(id, listener, label, style);
    if (box != nullptr)
        box->mRadio = true;
    return box;
}

// No image is needed, so there is no null result to check for. The list gets no bounds here; the
// caller sets them.
SkelvListWidget* MakeListWidget(int id, ListListener* listener)
{
    auto* list = new SkelvListWidget(id, FONT_OVERLOAD12OUTLINE, listener);
    list->SetColor(0, Color(0, 0, 0, 0));
    list->SetColor(1, Color(128, 0, 0));
    list->SetColor(2, Color(255, 255, 80));
    list->SetColor(3, Color(255, 255, 255));
    list->SetColor(4, Color(0, 67, 244));
    list->mDrawOutline = false;
    list->mItemHeight = DIALOG_LIST_ITEM_HEIGHT;
    return list;
}

// The two unnamed parameters have no effect. A header 200 wide with 40 of insets asks for 260, so
// a minWidth of 300 wins; at a height of 200 on an 800 by 600 application the dialog lands at
// (250, 200).
void PositionDialog(Dialog* dialog, int minWidth, bool, int)
{
    if (dialog == nullptr)
        return;
    const Insets& ct = dialog->mContentInsets;
    const Insets& bg = dialog->mBackgroundInsets;
    int width =
        (dialog->mHeaderFont != nullptr ? dialog->mHeaderFont->StringWidth(dialog->mDialogHeader) : 0) +
        ct.mLeft + ct.mRight + bg.mLeft + bg.mRight + 20;
    if (minWidth > width)
        width = minWidth;
    // The preferred height is asked for with the final width, so this has to follow the minWidth
    // step.
    const int height = dialog->GetPreferredHeight(width);
    const int appWidth = gVaskAppBase != nullptr ? gVaskAppBase->mWidth : 0;
    const int appHeight = gVaskAppBase != nullptr ? gVaskAppBase->mHeight : 0;
    dialog->Resize(appWidth / 2 - width / 2, appHeight / 2 - height / 2, width, height);
}

// Position and width are kept, so it can restyle an edit widget that is already laid out. The
// first two colours are fully transparent; the visible frame comes from DrawEditBox.
void SetupEditWidget(EditWidget* edit, bool compact)
{
    if (edit == nullptr)
        return;
    edit->SetFont(FONT_PLAIN);
    edit->SetColor(0, Color(0, 0, 0, 0));
    edit->SetColor(1, Color(0, 0, 0, 0));
    edit->SetColor(2, Color(0, 0, 0));
    edit->SetColor(3, Color(0, 0, 128));
    edit->SetColor(4, Color(255, 255, 255));
    edit->mReturnKeyType = RETURN_KEY_TYPE(9);
    edit->mAutoCapitalization = AUTO_CAPITALIZATION_TYPE(1);
    int height = DIALOG_EDIT_ITEM_HEIGHT;
    if (!compact)
        height += DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX;
    edit->Resize(edit->mX, edit->mY, edit->mWidth, height);
}

EditWidget* CreateEditWidget(int id, EditListener* listener, bool compact)
{
    auto* edit = new EditWidget(id, listener);
    SetupEditWidget(edit, compact);
    return edit;
}

void DrawEditBox(Graphics* g, EditWidget* edit)
{
    if (edit == nullptr || IMAGE_DLG_TEXTBOX == nullptr)
        return;
    // The translation is taken off here because drawing adds it again. With mX 120 and a
    // translation of 100, the box is drawn at 20 less the padding and appears at 120 less the
    // padding.
    const int x = int(float(edit->mX) - g->mTransX - float(DIALOG_EDIT_BOX_PAD_X));
    const int y = int(float(edit->mY) - g->mTransY - float(DIALOG_EDIT_BOX_PAD_Y) -
                      float(DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX));
    g->DrawImageBox(
        TRect<int>(x, y, edit->mWidth + DIALOG_EDIT_BOX_PAD_W, edit->mHeight + DIALOG_EDIT_BOX_PAD_H),
        IMAGE_DLG_TEXTBOX);
}

} // namespace Vask
