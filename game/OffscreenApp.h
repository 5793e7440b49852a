#pragma once

#include "game/SkelvanderApp.h"

namespace Vask
{

// The application as a board needs it off screen: it loads no screen art, so a board runs over
// the bundle's levels and records without a GL context.
struct OffscreenApp : SkelvanderApp
{
    void UnloadLoadingBarResources() override {}
    void UnloadMainMenuResources() override {}
    void UnloadQuickplayResources() override {}
    void LoadGameResources() override {}
    void UnloadGameResources() override {}
};

} // namespace Vask
