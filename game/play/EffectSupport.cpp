/*
 * Gives effect routines their shared drawing set-up and their questions to the current board. A
 * routine takes a clipped copy of the field's graphics, sets the colour with Tint, may darken it
 * with Dim, draws through Centred or Square, and puts the context back with Finish. Nothing is
 * stored here between calls: drawing state lives in the Graphics passed in, and the board is
 * fetched anew for each question.
 */
#include "game/play/EffectSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/Field/FieldView.h"
#include "game/play/Board.h"
#include "game/play/BoardRenderer.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/CurrentBoard.h"
#include "game/ui/SoundMgr.h"

namespace Vask
{

float EffectSupport::Scale()
{
    // The cast comes before the division to keep the fraction: a height of 900 gives 1.5, where
    // whole-number division would give 1.
    return float(FieldView::BoardHeight()) / 600.0f;
}

Graphics EffectSupport::FieldWindow(const Graphics& field)
{
    Graphics window(field);
    const float s = Scale();
    window.ClipRect(0, 0, int(float(Board::kFieldWidth) * s), int(float(Board::kFieldHeight) * s));
    return window;
}

Graphics EffectSupport::LettersWindow(const Graphics& field)
{
    const Board* board = CurBoard();
    if (board == nullptr)
        return FieldWindow(field);
    const TRect<int>& camera = board->Renderer().ShownCameraWindow();
    // An empty camera window counts as no camera, because intersecting with it would leave nothing
    // to draw in.
    if (camera.mWidth <= 0 || camera.mHeight <= 0)
        return FieldWindow(field);
    Graphics window(field);
    // Intersecting, rather than assigning, keeps the result inside the clip the caller already
    // had.
    window.mClipRect = window.mClipRect.Intersection(camera);
    return window;
}

void EffectSupport::Tint(Graphics* g, int rgb, int alpha, bool additive)
{
    g->SetDrawMode(additive ? 1 : 0);
    g->SetColorizeImages(true);
    g->SetColor(Color(rgb & 0xFFFFFF, alpha));
}

void EffectSupport::Dim(Graphics* g, float f)
{
    // Starts from the colour already set, so it must follow Tint, and repeated calls multiply: 0.5
    // twice leaves about a quarter.
    Color c = g->GetColor();
    c.mRed = int(float(c.mRed) * f);
    c.mGreen = int(float(c.mGreen) * f);
    c.mBlue = int(float(c.mBlue) * f);
    g->SetColor(c);
}

void EffectSupport::Finish(Graphics* g)
{
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

void EffectSupport::Centred(Graphics* g, Image* image, const Transform& t, float x, float y, bool subPixel)
{
    if (image)
        Centred(g, image, t, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), x, y, subPixel);
}

void EffectSupport::Centred(Graphics* g, Image* image, const Transform& t, const TRect<int>& src, float x,
                            float y, bool subPixel)
{
    if (!image)
        return;
    if (subPixel)
        g->DrawImageTransformF(image, t, src, x, y);
    else
        g->DrawImageTransform(image, t, src, x, y);
}

void EffectSupport::Square(Graphics* g, Image* image, int x, int y, int size)
{
    if (image && size > 0)
        g->DrawImage(image, TRect<int>(x, y, size, size),
                     TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
}

int EffectSupport::Columns(Image* image)
{
    // The result is at least 1, so a caller can divide a width by it.
    return image && image->mNumCols > 0 ? image->mNumCols : 1;
}

Board* EffectSupport::CurBoard()
{
    return GetBoard();
}

void EffectSupport::PlaySound(int soundId, int repeatGap)
{
    if (Board* board = GetBoard(); board && board->Sounds())
        board->Sounds()->AddSound(soundId, repeatGap);
}

std::wstring EffectSupport::Text(int id, const wchar_t* fallback)
{
    Board* board = GetBoard();
    // The fallback must not be null, since without a board or app a string is built from it.
    return board && board->App() ? board->App()->mLoc.GetString(id, fallback) : std::wstring(fallback);
}

bool EffectSupport::Accelerated()
{
    Board* board = GetBoard();
    return !board || !board->App() || board->App()->Is3DAccelerated();
}

bool EffectSupport::AllPegsCleared()
{
    Board* board = GetBoard();
    if (!board || !board->Logic())
        return false;
    // One snapshot serves both counts, so they describe the same moment.
    const RulesSnapshot rules = board->Logic()->Snapshot();
    return rules.mGoalPegsLeft == 0 && rules.mOtherPegsLeft == 0;
}

} // namespace Vask
