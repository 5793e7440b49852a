/*
 * Small helpers that measure and place text, draw a backdrop and make an image on demand.
 * WriteBalancedCentred takes its width from BalancedWrapWidth, and both measure with the font set
 * on g, so that font must be chosen before the call.
 */
#include "game/ui/PickerCommon.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>

namespace Vask
{

std::wstring PickerText(int id, const wchar_t* fallback)
{
    return gVaskAppBase != nullptr ? gVaskAppBase->mLoc.GetString(id, fallback) : std::wstring(fallback);
}

// Searches by halving between the widest word and width for the narrowest width that wraps no
// taller than width does. From 40 to 200 it tries 120, then goes on with 40 to 120 if the text
// still fits, else with 121 to 200. Without a font it returns width unchanged.
int BalancedWrapWidth(Graphics* g, const std::wstring& text, int width, int lineSpacing)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return width;
    // Never narrower than the widest word, which would overflow its line.
    int lo = 1;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find_first_of(L" \n", start);
        if (end == std::wstring::npos)
            end = text.size();
        lo = std::max(lo, font->StringWidth(text.substr(start, end - start)));
        start = end + 1;
    }
    const int height = g->GetWordWrappedHeight(width, text, lineSpacing);
    // A word wider than width makes hi equal lo, so the search is skipped and that word's width is
    // the result.
    int hi = std::max(lo, width);
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (g->GetWordWrappedHeight(mid, text, lineSpacing) <= height)
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi;
}

int WriteBalancedCentred(Graphics* g, const TRect<int>& rect, const std::wstring& text, int lineSpacing)
{
    const int width = BalancedWrapWidth(g, text, rect.mWidth, lineSpacing);
    const int height = g->GetWordWrappedHeight(width, text, lineSpacing);
    // Half the spare room goes on each side: a block 240 wide in a rect 300 wide at x 20 starts at
    // 50.
    const TRect<int> block(rect.mX + (rect.mWidth - width) / 2, rect.mY + (rect.mHeight - height) / 2, width,
                           height);
    g->WriteWordWrapped(block, text, lineSpacing, 0);
    return height;
}

bool IsShownByApp(AppRoles* app, Widget* widget)
{
    return widget != nullptr && app->mWidgetManager != nullptr && app->mWidgetManager->HasWidget(widget);
}

void DrawPaneBackdrop(Graphics* g, const Widget* pane, int extra, int below, int alpha)
{
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, alpha));
    MyDrawImageBox(g,
                   TRect<int>(pane->mX - extra, pane->mY - extra, pane->mWidth + 2 * extra,
                              pane->mHeight + 2 * extra + below),
                   IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

// The new image is stored in the caller's own pointer, so later calls return the same one.
MemoryImage* EnsureThumbnailImage(MemoryImage*& image)
{
    if (image == nullptr && IMAGE_LS_THUMBNAILS_BORRIN != nullptr)
    {
        const TRect<int> cel = IMAGE_LS_THUMBNAILS_BORRIN->GetCelRect(0);
        image = new MemoryImage();
        image->Create(cel.mWidth, cel.mHeight, PixelFormat_RGB565);
    }
    return image;
}

} // namespace Vask
