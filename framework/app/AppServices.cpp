#include "framework/app/AppServices.h"

#include "framework/app/RendererGraphics.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/ImageService.h"
#include "framework/graphics/SharedFontImageLoader.h"

#include <memory>

namespace Vask
{

namespace
{

RendererGraphics gRenderer;
ImageService gImageService;
// The installed font image loader and the application whose cache it loads through.
std::unique_ptr<SharedFontImageLoader> gFontLoader;
VaskAppBase* gFontLoaderApp = nullptr;

} // namespace

void AppServices::Install(VaskAppBase* app, const Options& options)
{
    if (app == nullptr)
        return;
    if (options.renderer)
        app->SetGraphics(&gRenderer);
    app->SetImageService(&gImageService);
    gFontLoader = std::make_unique<SharedFontImageLoader>(&app->mImageCache);
    gFontLoaderApp = app;
    SetFontImageLoader(gFontLoader.get());
    if (app->mSoundManager == nullptr)
        app->mSoundManager = new NullSoundManager();
}

void AppServices::Uninstall(VaskAppBase* app)
{
    if (app == nullptr || app != gFontLoaderApp)
        return;
    if (GetFontImageLoader() == gFontLoader.get())
        SetFontImageLoader(nullptr);
    gFontLoader.reset();
    gFontLoaderApp = nullptr;
}

} // namespace Vask
