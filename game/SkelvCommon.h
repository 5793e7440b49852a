#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/TRect.h"
#include "game/CurrentBoard.h"
#include "game/Field/OutlineDrawing.h"

#include <array>
#include <string>

namespace Vask
{

class Board;
class ButtonListener;
class CheckboxListener;
class Dialog;
class DialogButton;
class EditListener;
class EditWidget;
class Graphics;
class Image;
class ImageMgr;
class ListListener;
class SimpleButton;
class SkelvButton;
class SkelvCheckbox;
class SkelvListWidget;

// One of the 17 colour schemes (0 to 16) of the layered button font; 17 leaves the font alone.
using ButtonFontColor = int;

// The game's shared toolbox: board access, small helpers, theme tables and drawing helpers.

// The game application's cache of images loaded by name; null without a game application.
ImageMgr* GetImageMgr();
// A position less the current board's field corner; unchanged without a board.
int ScreenToBoardX(int x);
int ScreenToBoardY(int y);
// The last finger position in field coordinates: the widget manager's screen position, taken
// to the board's own pixels, scaled to board units and less the field corner. Without a board
// only the scaling applies.
int MouseToBoardX();
int MouseToBoardY();
void SetAppTitle(const std::wstring& title);
// -1.0 to 0.998 in steps of 0.002.
float GetRandFloat();
// low below low, high at or above high, else value.
int ClampRange(int value, int low, int high);
float ClampRange(float value, float low, float high);
// Digits, ASCII letters and the codes 192 to 255.
bool isalnum(wchar_t c);
// The display text of an internal player name ("Computer", "Player 1", ...).
std::wstring GetLocalizedPlayerName(const std::string& name);
std::wstring GetLocalizedPlayerName(const std::wstring& name);

// One cell of a nine-slice box: a source rectangle of the image and where it goes.
struct ImageBoxCell
{
    TRect<int> mSrc;
    TRect<int> mDest;
    bool mStretched;
};
// The nine cells of MyDrawImageBox in drawing order: four corners, left, right, top and bottom
// edges, centre. Corner cells are a third of the image; the middle ones take the remainder.
std::array<ImageBoxCell, 9> MyImageBoxCells(int imageWidth, int imageHeight, const TRect<int>& dest);
void MyDrawImageBox(Graphics* g, const TRect<int>& dest, Image* image);
// The striped fill of game dialogs; colours packed 0xRRGGBB.
void DrawDialogFill(Graphics* g, const TRect<int>& rect, int bodyColor, int stripeColor);
// The fill of a room framed by the dialog box: the body colour under the frame's rim (inside its
// rounded corners) and the striped fill reaching up under the title band, so nothing behind shows.
void DrawFramedRoomFill(Graphics* g, const TRect<int>& box, int bodyColor, int stripeColor);
void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest);
// A disc image, unscaled when its source is exactly the disc's size, else stretched.
void DrawCircle(Graphics* g, float cx, float cy, float radius, Image* image, TRect<int>* srcRect, int grow);
void DrawScreenFrame(Graphics* g);

// A full-screen picture is drawn centred on a screen widget of the given size (gutter taken off);
// the layout's area (SCREEN_WIDTH x SCREEN_HEIGHT) lies centred in the picture. These give the
// picture's position and the offset of the layout's area, never negative; a picture the size of a
// taller display fills it while its contents keep their place around the layout.
int CentredPictureX(int screenWidth, int pictureWidth);
int CentredPictureY(int screenHeight, int pictureHeight);
int CentredLayoutX(int screenWidth, int pictureWidth);
int CentredLayoutY(int screenHeight, int pictureHeight);
// Draws the picture with its top-left corner at (x, y) and covers the rest of `screen` (same
// coordinates) with the picture's edge rows and columns stretched outwards, so a picture smaller
// than the display still fills it. Nothing is drawn outside `screen` beyond the picture itself.
void DrawPictureFillingScreen(Graphics* g, Image* picture, int x, int y, const TRect<int>& screen);

// Widget factories and styling. The factories return new widgets owned by the caller, or null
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
