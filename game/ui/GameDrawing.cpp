// The toolbox's drawing helpers.

#include "game/ui/GameDrawing.h"
#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/NineSlice.h"
#include "framework/widgets/Widget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

void MyDrawImageBox(Graphics* g, const TRect<int>& dest, Image* image)
{
    if (image == nullptr)
        return;
    const TRect<int> src(0, 0, image->GetWidth(), image->GetHeight());
    DrawNineSlice(g, dest, src, image, NineSliceThirds(src));
}

void DrawDialogFill(Graphics* g, const TRect<int>& rect, int bodyColor, int stripeColor)
{
    const int x = rect.mX + DIALOG_FILL_MARGIN_LEFT;
    const int y = rect.mY + DIALOG_FILL_MARGIN_TOP;
    const int w = rect.mWidth - DIALOG_FILL_MARGIN_LEFT - DIALOG_FILL_MARGIN_RIGHT;
    const int h = rect.mHeight - DIALOG_FILL_MARGIN_BOTTOM - DIALOG_FILL_MARGIN_TOP;
    g->SetColor(Color(bodyColor));
    g->FillRect(x, y, w, h);
    g->SetColor(Color(stripeColor));
    // A spacing of 0 or less would never end.
    const int spacing = DIALOG_FILL_STRIPES_SPACING_Y > 0 ? DIALOG_FILL_STRIPES_SPACING_Y : 1;
    for (int row = y + DIALOG_FILL_STRIPES_OFFSET_Y; row < y + h; row += spacing)
        g->FillRect(x, row, w, DIALOG_FILL_STRIPES_THICKNESS);
}

int EvenWrapWidth(Widget* widget, Graphics* g, const std::wstring& text, int widest, int lineSpacing)
{
    const int height = widget->GetWordWrappedHeight(g, widest, text, lineSpacing);
    int low = widest / 2, high = widest;
    while (low < high)
    {
        const int mid = (low + high) / 2;
        if (widget->GetWordWrappedHeight(g, mid, text, lineSpacing) > height)
            low = mid + 1;
        else
            high = mid;
    }
    return high;
}

void DrawFramedRoomFill(Graphics* g, const TRect<int>& box, int bodyColor, int stripeColor)
{
    // The box's corners outside the frame's rounded ones take the frame's outline colour (with the
    // body's alpha), so the screen behind never shows there.
    g->SetColor(Color(int(unsigned(bodyColor) & 0xFF000000u) | kDialogFrameOutline));
    g->FillRect(box);
    // The body colour under the frame's rim: a cross whose notched corners stay under the
    // frame's band, never out past its rounded edge. Insets in layout pixels.
    const int rim = 3 * SCREEN_WIDTH / 480;
    const int corner = 8 * SCREEN_WIDTH / 480;
    g->SetColor(Color(bodyColor));
    g->FillRect(box.mX + corner, box.mY + rim, box.mWidth - 2 * corner, box.mHeight - 2 * rim);
    g->FillRect(box.mX + rim, box.mY + corner, box.mWidth - 2 * rim, box.mHeight - 2 * corner);
    const int band = DIALOG_FILL_MARGIN_TOP - DIALOG_FILL_MARGIN_LEFT;
    DrawDialogFill(g, TRect<int>(box.mX, box.mY - band, box.mWidth, box.mHeight + band), bodyColor,
                   stripeColor);
}

void DrawLedgeFloor(Graphics* g, const TRect<int>& area, int alpha, std::initializer_list<FloorLedge> ledges)
{
    if (area.mWidth <= 0 || area.mHeight <= 0 || alpha <= 0)
        return;
    const int unit = LayoutUnit();
    const Color saved = g->GetColor();
    g->SetColor(Color(0, 0, 0, alpha));
    g->FillRect(area);
    // The floor's back edge catches the light: a bright line fading into a softer one under it.
    constexpr int kLipColor = 0x8c9cf0;
    const int lip = std::min(area.mHeight, unit);
    g->SetColor(Color(kLipColor, alpha * 3 / 2 > 255 ? 255 : alpha * 3 / 2));
    g->FillRect(area.mX, area.mY, area.mWidth, lip);
    g->SetColor(Color(kLipColor, alpha / 3));
    g->FillRect(area.mX, area.mY + lip, area.mWidth, std::min(area.mHeight - lip, 2 * unit));
    // Each ledge's shadow falls on the floor in front of its foot: the lower half of a soft
    // blot centred on the floor's back edge.
    if (Image* soft = IMAGE_STORY_TROPHYREVEAL)
    {
        Graphics floor(*g);
        floor.ClipRect(area);
        floor.SetColorizeImages(true);
        floor.SetColor(Color(0, 0, 0, std::min(255, alpha * 2)));
        for (const FloorLedge& ledge : ledges)
            if (ledge.width > 0)
            {
                const int w = ledge.width * 6 / 5, h = 16 * unit;
                floor.DrawImage(soft, ledge.x + (ledge.width - w) / 2, area.mY - h / 2, w, h);
            }
    }
    g->SetColor(saved);
}

void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest)
{
    Image* sheet = stage < 11 ? IMAGE_LS_THUMBNAILS_BORRIN : IMAGE_LS_THUMBNAILS_DUSKLEN;
    if (sheet == nullptr || sheet->mNumCols <= 0)
        return;
    const int index = (stage < 11 ? stage : stage - 11) * 5 + level;
    g->DrawImageCel(sheet, dest, index % sheet->mNumCols, index / sheet->mNumCols);
}

void DrawCircle(Graphics* g, float cx, float cy, float radius, Image* image, TRect<int>* srcRect, int grow)
{
    if (image == nullptr)
        return;
    const TRect<int> src =
        srcRect != nullptr ? *srcRect : TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
    const float r = radius + float(grow);
    if (float(src.mWidth) == 2 * r && float(src.mHeight) == 2 * r)
    {
        // Drawing always goes through the 3D path: the fractional placement.
        g->DrawImageF(image, cx - float(src.mWidth) / 2, cy - float(src.mHeight) / 2, src);
        return;
    }
    g->DrawImage(image, TRect<int>(int(cx - r), int(cy - r), int(2 * r), int(2 * r)), src);
}

int PaletteCodeColor(int rgb)
{
    struct Soft
    {
        int mRaw;
        int mDrawn;
    };
    static constexpr Soft kSoft[] = {{0xFFFF00, kEmphasisGold},
                                     {0x00FF00, kEmphasisGreen},
                                     {0xFF0000, kEmphasisRed},
                                     {0xFF0101, kEmphasisRed},
                                     {0xFF4444, kEmphasisRed}};
    for (const Soft& soft : kSoft)
        if (soft.mRaw == rgb)
            return soft.mDrawn;
    return rgb;
}

int LayoutUnit()
{
    return std::max(VaskAppBase::mLayoutScaleFactor, 1);
}

int SpeechBubbleTailRoom(const Image* bubble)
{
    return bubble->GetCelHeight() / 14;
}

void UsePaletteCodeColors(bool on)
{
    Graphics::mColorCodeMap = on ? PaletteCodeColor : nullptr;
}

int CentredPictureX(int screenWidth, int pictureWidth, int gutterWidth)
{
    return (screenWidth - pictureWidth) / 2 - gutterWidth;
}

int CentredPictureY(int screenHeight, int pictureHeight)
{
    return (screenHeight - pictureHeight) / 2;
}

int CentredLayoutX(int screenWidth, int pictureWidth, int gutterWidth)
{
    return std::max(0, CentredPictureX(screenWidth, pictureWidth, gutterWidth) +
                           (pictureWidth - SCREEN_WIDTH) / 2);
}

int CentredLayoutY(int screenHeight, int pictureHeight)
{
    return std::max(0, CentredPictureY(screenHeight, pictureHeight) + (pictureHeight - SCREEN_HEIGHT) / 2);
}

void DrawPictureFillingScreen(Graphics* g, Image* picture, int x, int y, const TRect<int>& screen)
{
    const int w = picture->GetWidth(), h = picture->GetHeight();
    // The edge is sampled a little inside, clear of any neighbour in an atlas.
    const int inset = std::min(2, std::max(0, std::min(w, h) - 1));
    struct Span
    {
        int dest, size, src, srcSize;
    };
    const Span columns[] = {{screen.mX, x - screen.mX, inset, 1},
                            {x, w, 0, w},
                            {x + w, screen.mX + screen.mWidth - (x + w), w - 1 - inset, 1}};
    const Span rows[] = {{screen.mY, y - screen.mY, inset, 1},
                         {y, h, 0, h},
                         {y + h, screen.mY + screen.mHeight - (y + h), h - 1 - inset, 1}};
    for (const Span& row : rows)
        for (const Span& column : columns)
            if (row.size > 0 && column.size > 0)
                g->DrawImage(picture, TRect<int>(column.dest, row.dest, column.size, row.size),
                             TRect<int>(column.src, row.src, column.srcSize, row.srcSize));
}

void DrawSkyFillingScreen(Graphics* g, Image* sky, int x, int y, const TRect<int>& screen)
{
    DrawPictureFillingScreen(g, sky, x, y, screen);
    const int w = sky->GetWidth(), h = sky->GetHeight();
    const int band = y - screen.mY;
    if (band <= 0)
        return;
    const int inset = std::min(2, std::max(0, std::min(w, h) - 1));
    // The plain colour covers the picture's first rows too, which may be drawn darker at its edge.
    const int top = y + inset;
    g->DrawImage(sky, TRect<int>(screen.mX, screen.mY, screen.mWidth, top - screen.mY),
                 TRect<int>(inset, inset, 1, 1));
    // The edge row, one display row at a time, fading out upwards.
    const int fade = std::min(band, 16 * LayoutUnit());
    Graphics faded(*g);
    faded.SetColorizeImages(true);
    for (int i = 0; i < fade + inset; ++i)
    {
        const int alpha = i < inset ? 255 : 255 * (fade + inset - i) / (fade + 1);
        faded.SetColor(Color(255, 255, 255, alpha));
        faded.DrawImage(sky, TRect<int>(x, top - 1 - i, w, 1), TRect<int>(0, inset, w, 1));
    }
}

void DrawScreenFrame(Graphics* g, int width)
{
    Image* left = IMAGE_SCREENFRAMELEFT;
    Image* top = IMAGE_SCREENFRAMETOP;
    Image* bottom = IMAGE_SCREENFRAMEBOTTOM;
    Image* right = IMAGE_SCREENFRAMERIGHT;
    if (left == nullptr || top == nullptr || bottom == nullptr || right == nullptr)
        return;
    if (width <= 0)
        width = top->GetWidth();
    // The top and bottom run the whole width, their shadows under the sides' rails; they are
    // shaded across only, so a shorter window takes their first part.
    const int run = std::min(width, top->GetWidth());
    g->DrawImage(top, TRect<int>(0, 0, width, top->GetHeight()), TRect<int>(0, 0, run, top->GetHeight()));
    g->DrawImage(bottom, TRect<int>(0, left->GetHeight() - bottom->GetHeight(), width, bottom->GetHeight()),
                 TRect<int>(0, 0, run, bottom->GetHeight()));
    g->DrawImage(left, 0, 0);
    g->DrawImage(right, width - right->GetWidth(), 0);
}

bool DrawTitle(Graphics* g, const std::wstring& text, int frameWidth, int baseline)
{
    Font* font = FONT_OVERLOAD24GRAD1;
    if (font == nullptr)
        return false;
    g->SetFont(font);
    g->SetColor(Color(kTitleTint));
    g->DrawString(text, (frameWidth - font->StringWidth(text)) / 2, baseline);
    return true;
}

} // namespace Vask
