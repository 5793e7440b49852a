#include "framework/app/AppEntry.h"

#include "framework/app/AppServices.h"
#include "game/HostDemoApp.h"

namespace Vask
{

// Until the game's application class exists, the host runs the demo application.
void AppMain()
{
    gHostDemoApp = new HostDemoApp();
    // The demo draws with raw GL frames of its own; everything else is the shell's wiring.
    AppServices::Options services;
    services.renderer = false;
    services.audioDevice = true;
    AppServices::Install(gHostDemoApp, services);
    gHostDemoApp->Init();
    gHostDemoApp->Start();
}

void AppExit()
{
    if (gHostDemoApp == nullptr)
        return;
    gHostDemoApp->Shutdown();
    delete gHostDemoApp;
    gHostDemoApp = nullptr;
}

} // namespace Vask
