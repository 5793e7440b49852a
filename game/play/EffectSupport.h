#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/TRect.h"

#include <string>

namespace Vask
{

class Board;
class Graphics;
class Image;
class Transform;

// What the effect routines share: the pixel scale, the draw-mode and colour set-up each routine
// makes and undoes, centred image drawing, and the few things they ask of the current board
// (its sounds, texts and rules). Without a board the board questions answer "none".
class EffectSupport
{
  public:
    static constexpr float kPi = 3.1415927f;

    // Board units to screen pixels: the board's picture height (FieldView::BoardHeight) / 600.
    static float Scale();
    // A copy of the field's graphics that draws only inside the field's window: the frame's
    // columns, with their labels, meter and buttons, stay in front of what passes them.
    static Graphics FieldWindow(const Graphics& field);
    // The window the extreme fever's letters show through: the field's, or while the fever
    // camera shows the zoomed field, the camera's.
    static Graphics LettersWindow(const Graphics& field);
    static float DegToRad(float degrees) { return degrees * kPi / 180.0f; }

    // Colourised drawing in rgb (0xRRGGBB) at alpha, additive or normal.
    static void Tint(Graphics* g, int rgb, int alpha, bool additive);
    // The colour's red, green and blue times f, truncated; alpha unchanged.
    static void Dim(Graphics* g, float f);
    // Normal drawing, colourising off, white: how every routine leaves the context.
    static void Finish(Graphics* g);
    // The image (all of it, or src) with its centre at (x, y) pixels through DrawImageTransform;
    // subPixel uses the float variant. Nothing for a null image.
    static void Centred(Graphics* g, Image* image, const Transform& t, float x, float y,
                        bool subPixel = false);
    static void Centred(Graphics* g, Image* image, const Transform& t, const TRect<int>& src, float x,
                        float y, bool subPixel = false);
    // An image stretched over the square of side size with its top-left at (x, y).
    static void Square(Graphics* g, Image* image, int x, int y, int size);
    // Cel columns of an image; 1 for a null image.
    static int Columns(Image* image);

    // The current board, or null.
    static Board* CurBoard();
    // Queues a sound with the board's sound scheduler; nothing without a board.
    static void PlaySound(int soundId, int repeatGap);
    // A localised text, the fallback without a board.
    static std::wstring Text(int id, const wchar_t* fallback);
    // The application reports a hardware renderer (true without a board).
    static bool Accelerated();
    // No orange and no other peg is left on the board; false without a board.
    static bool AllPegsCleared();
};

} // namespace Vask
