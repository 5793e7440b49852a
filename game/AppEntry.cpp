#include "game/AppEntry.h"

#include "framework/app/AppServices.h"
#include "game/SkelvanderApp.h"
#include "game/screens/LoadingScreen.h"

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

bool AppReadyToStart()
{
    return app != nullptr && app->mLoadingScreen != nullptr && app->mLoadingScreen->mStartButtonShown;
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
