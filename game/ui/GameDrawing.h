#pragma once

#include "framework/graphics/TRect.h"
#include "game/Field/OutlineDrawing.h"

#include <initializer_list>
#include <string>

namespace Vask
{

class Graphics;
class Image;
class Widget;

// The image's nine slices over dest: corners kept, edges and centre stretched.
void MyDrawImageBox(Graphics* g, const TRect<int>& dest, Image* image);
// The striped fill of game dialogs; colours packed 0xRRGGBB. The dialogs' own body and stripe:
constexpr int kDialogFillBody = 0x120952;
constexpr int kDialogFillStripe = 0x170B64;
void DrawDialogFill(Graphics* g, const TRect<int>& rect, int bodyColor, int stripeColor);
// The dialog box frame's dark outer outline.
constexpr int kDialogFrameOutline = 0x16284C;
// The fill of a room framed by the dialog box: the frame's outline colour in the box's corners
// beyond the frame's rounded ones, the body colour under the frame's rim and the striped fill
// reaching up under the title band, so nothing behind shows.
void DrawFramedRoomFill(Graphics* g, const TRect<int>& box, int bodyColor, int stripeColor);
// The floor a room's figures stand on: area darkened by black at alpha, its back edge along the
// area's top lit, and on it a soft shadow under each ledge (x and width, in the same pixels).
struct FloorLedge
{
    int x, width;
};
constexpr int kLedgeFloorAlpha = 80; // a room's floor as dark as the master selection's
void DrawLedgeFloor(Graphics* g, const TRect<int>& area, int alpha, std::initializer_list<FloorLedge> ledges);
void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest);
// A disc image, unscaled when its source is exactly the disc's size, else stretched.
void DrawCircle(Graphics* g, float cx, float cy, float radius, Image* image, TRect<int>* srcRect, int grow);
// The camera's frame over a window width wide from the left (the frame's whole width when 0).
void DrawScreenFrame(Graphics* g, int width = 0);
// Every screen and dialog title has one look: FONT_OVERLOAD24GRAD1 in its own gold gradient and
// dark outline, untinted (kTitleTint), centred across frameWidth on the baseline. False without
// the font.
constexpr int kTitleTint = 0xFFFFFF;
bool DrawTitle(Graphics* g, const std::wstring& text, int frameWidth, int baseline);
// Secondary captions and marks (a version line, the unlit page bullets): a soft periwinkle that
// reads clearly on the dialogs' navy fill while staying below the body text.
constexpr int kSecondaryTextColor = 0x9AA4E4;
// Text emphasis in the game's palette, legible on the navy fill: warm gold, soft leaf green and
// soft coral red, with a pale blue-grey for quiet labels.
constexpr int kEmphasisGold = 0xFFD060;
constexpr int kEmphasisGreen = 0x7CE08A;
constexpr int kEmphasisRed = 0xFF7A6A;
constexpr int kQuietLabelColor = 0xB8C6E0;
// The colour drawn for a text's "^RRGGBB^" code: the raw primaries the texts name (pure yellow,
// green and red) become the emphasis colours above; any other colour is kept.
int PaletteCodeColor(int rgb);
// The display's pixels per pixel of the 480x320 layout (at least 1).
int LayoutUnit();

// The speech bubble of the rate prompt and the update notice is two cels, the first's tail
// pointing down, the second's sideways; each holds a clear band left of its bubble where the
// sideways tail runs. The band's width.
int SpeechBubbleTailRoom(const Image* bubble);
// Whether every text's colour codes are drawn through PaletteCodeColor (the game turns it on for
// its life).
void UsePaletteCodeColors(bool on);
// The narrowest width, at least half of widest, that wraps text (in g's font) into as many lines
// as widest does: its lines come out even, with no word left alone on the last one.
int EvenWrapWidth(Widget* widget, Graphics* g, const std::wstring& text, int widest, int lineSpacing);

// A full-screen picture is drawn centred on a screen widget of the given size (the display's
// gutter taken off); the layout's area (SCREEN_WIDTH x SCREEN_HEIGHT) lies centred in the picture.
// These give the picture's position and the offset of the layout's area, never negative; a
// picture the size of a taller display fills it while its contents keep their place around the
// layout.
int CentredPictureX(int screenWidth, int pictureWidth, int gutterWidth);
int CentredPictureY(int screenHeight, int pictureHeight);
int CentredLayoutX(int screenWidth, int pictureWidth, int gutterWidth);
int CentredLayoutY(int screenHeight, int pictureHeight);
// Draws the picture with its top-left corner at (x, y) and covers the rest of `screen` (same
// coordinates) with the picture's edge rows and columns stretched outwards, so a picture smaller
// than the display still fills it. Nothing is drawn outside `screen` beyond the picture itself.
void DrawPictureFillingScreen(Graphics* g, Image* picture, int x, int y, const TRect<int>& screen);
// The same for a sky: the band above it takes the sky's plain colour from its top-left corner, its
// edge row fading into that colour upwards, so a glow reaching the picture's top edge is not drawn
// up the band as a stripe.
void DrawSkyFillingScreen(Graphics* g, Image* sky, int x, int y, const TRect<int>& screen);

} // namespace Vask
