#include "framework/app/AppEntry.h"

#include "game/HostDemoApp.h"

namespace Vask
{

// Until the game's application class exists, the host runs the demo application.
void AppMain()
{
    gHostDemoApp = new HostDemoApp();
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
