#pragma once

#include "framework/graphics/TRect.h"

#include <array>
#include <string>

namespace Vask
{

class Board;
class Graphics;
class Image;

// The game's shared toolbox: board access, small helpers, theme tables and drawing helpers.

// The current board, null outside a game; the game's application sets it.
Board* GetBoard();
void SetBoard(Board* board);
// Degrees either side of straight up that the launcher may not aim into.
float GetAngleConstraint();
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

// Theme colours, packed 0xRRGGBB; white outside the tables.
int GetColorForCharacter(int masterId, int = 0, bool = false);
// The second pack's order when levelPack is not 0 and firstPackOrder is false.
int GetColorForStage(int stage, int levelPack, bool firstPackOrder);
// The master of a stage of a level pack; 0 outside the tables.
int GetCharacterForStage(int stage, int levelPack);
// The stage of a master; 0 outside masters 0 to 11.
int GetStageForCharacter(int masterId);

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
void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest);
// Outlines of line segments, one ring per unit of thickness.
void DrawCircle(Graphics* g, int cx, int cy, int radius, int thickness, int segments);
void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments);
// A disc image, unscaled when its source is exactly the disc's size, else stretched.
void DrawCircle(Graphics* g, float cx, float cy, float radius, Image* image, TRect<int>* srcRect, int grow);
// The image stretched over the ellipse's box, tinted by the current colour; leaves fast stretching on.
void DrawEllipse(Graphics* g, float cx, float cy, float rx, float ry, Image* image);
void DrawScreenFrame(Graphics* g);

} // namespace Vask
