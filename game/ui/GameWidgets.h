#pragma once

#include "framework/core/Color.h"

#include <string>

namespace Vask
{

class ButtonListener;
class CheckboxListener;
class Dialog;
class DialogButton;
class EditListener;
class EditWidget;
class Font;
class Graphics;
class Image;
class ListListener;
class SimpleButton;
class SkelvButton;
class SkelvCheckbox;
class SkelvListWidget;

// One of the 17 colour schemes (0 to 16) of the layered button font; 17 leaves the font alone.
using ButtonFontColor = int;

// The game's widget factories and styling. The factories return new widgets owned by the caller, or null
// when an image they need is not loaded.

// The layer colours of one button font scheme: red, green, blue, alpha per layer 0, 1, 2.
struct ButtonFontScheme
{
    Color mLayers[3];
};
// Scheme 0 to 16; null outside.
const ButtonFontScheme* GetButtonFontScheme(ButtonFontColor scheme);
// Recolours the first three layers of FONT_BUTTON's font data: layers 0 and 1 multiply by the
// scheme's colour, layer 2 adds it (alpha 90) over a multiply alpha of 0. An alpha other than 1
// scales those alphas. A scheme outside 0 to 16 or a missing font changes nothing.
void SetButtonFontColor(ButtonFontColor scheme, float alpha);
// Three state rectangles cut from the component image (stacked, or side by side when
// horizontal) and FONT_BUTTON with white labels. Nothing for a null button.
void SetupButton(DialogButton* button, bool horizontal);
// The standard text button, sized to a third of the image's height; null image: IMAGE_DLG_BUTTON3.
SkelvButton* MakeButton(int id, ButtonListener* listener, const std::wstring& label, Image* image = nullptr);
// MakeButton's button; without the button art a bare label in font, as wide as its text and
// extraHeight taller than the font.
SkelvButton* MakeButtonOrLabel(int id, ButtonListener* listener, const std::wstring& label, Font* font,
                               int extraHeight);
// An image-only button over two cels (stacked with fewer than two columns, else side by side);
// flashPress draws the normal cel again additively while held.
SkelvButton* MakeEmbeddedButton(int id, ButtonListener* listener, Image* image, bool flashPress);
// A labelled button over an image of two looks stacked (normal above pressed), as wide as the
// image and half as high, its label in FONT_BUTTON in the colour scheme.
SkelvButton* MakeTwoLookButton(int id, ButtonListener* listener, Image* image, const std::wstring& label,
                               ButtonFontColor scheme);
SimpleButton* MakeSimpleButton(int id, ButtonListener* listener, Image* image, int extraWidth = 0,
                               int extraHeight = 0);
// Style 0 the check-box look (IMAGE_DLG_BUTTON1), 1 the button look (IMAGE_DLG_BUTTON2); null
// for another style.
SkelvCheckbox* MakeCheckbox(int id, CheckboxListener* listener, int style);
// With a label; as wide as the label plus 60 (style 0) or 30.
SkelvCheckbox* MakeCheckbox2(int id, CheckboxListener* listener, const std::wstring& label, int style);
// A check box that ignores touches while checked.
SkelvCheckbox* MakeRadioButton(int id, CheckboxListener* listener, const std::wstring& label, int style);
// The game's list: FONT_OVERLOAD12OUTLINE, its colours, no outline, DIALOG_LIST_ITEM_HEIGHT rows.
SkelvListWidget* MakeListWidget(int id, ListListener* listener);
// Sizes the dialog to its header (at least minWidth wide) and centres it on the application.
void PositionDialog(Dialog* dialog, int minWidth, bool = false, int = 0);
void SetupEditWidget(EditWidget* edit, bool compact);
EditWidget* CreateEditWidget(int id, EditListener* listener, bool compact);
// The text box frame behind an edit widget, drawn by its dialog (which draws translated).
void DrawEditBox(Graphics* g, EditWidget* edit);

} // namespace Vask
