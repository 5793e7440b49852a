/*
 * Stateless helpers for text lookup, widget checks, a dimmed backdrop and a thumbnail image made
 * on demand. The two that rely on loaded art test for it before they use it.
 */
#include "game/PickerCommon.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/SkelvCommon.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

namespace
{
constexpr int kBackdropAlpha = 127;
}

std::wstring PickerText(int id, const wchar_t* fallback)
{
    return gVaskAppBase != nullptr ? gVaskAppBase->mLoc.GetString(id, fallback) : std::wstring(fallback);
}

bool IsShownByApp(SkelvanderApp* app, Widget* widget)
{
    return widget != nullptr && app->mWidgetManager != nullptr && app->mWidgetManager->HasWidget(widget);
}

void DrawPaneBackdrop(Graphics* g, const Widget* pane, int extra)
{
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    // Colorizing tints the box art with the current colour, so black at alpha 127 darkens what
    // lies behind by about half.
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, kBackdropAlpha));
    MyDrawImageBox(
        g,
        TRect<int>(pane->mX - extra, pane->mY - extra, pane->mWidth + 2 * extra, pane->mHeight + 2 * extra),
        IMAGE_DLG_TEXTRECT);
    // Switched off so that later images drawn through g keep their own colours; the colour itself
    // stays set.
    g->SetColorizeImages(false);
}

MemoryImage* EnsureThumbnailImage(MemoryImage*& image)
{
    // The new image is stored in the caller's own pointer, and nothing here deletes it. Later
    // calls return it even if the sheet has gone since.
    if (image == nullptr && IMAGE_LS_THUMBNAILS_BORRIN != nullptr)
    {
        const TRect<int> cel = IMAGE_LS_THUMBNAILS_BORRIN->GetCelRect(0);
        image = new MemoryImage();
        image->Create(cel.mWidth, cel.mHeight, PixelFormat_RGB565);
    }
    return image;
}

} // namespace Vask
