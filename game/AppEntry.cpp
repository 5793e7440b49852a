#include "framework/app/AppEntry.h"

#include "framework/app/AppServices.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

namespace
{

SkelvanderApp* app = nullptr;

} // namespace

void AppMain()
{
    app = new SkelvanderApp();
    AppServices::Options services;
    services.audioDevice = true;
    AppServices::Install(app, services);
    app->Init();
    // Without its bundle the game did not initialise: no loading thread either.
    if (app->mInitialized)
        app->Start();
}

void AppExit()
{
    if (app == nullptr)
        return;
    app->Shutdown();
    delete app;
    app = nullptr;
}

} // namespace Vask
