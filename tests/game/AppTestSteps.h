#pragma once

#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/SkelvanderApp.h"
#include "game/records/StageMgr.h"
#include "platform/PlatformEnvironment.h"

#include <algorithm>

namespace VaskTest
{

// An application of this size over the generated bundle's stage catalogue.
inline void PrepareApp(Vask::SkelvanderApp& app, int width, int height)
{
    Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
    app.mWidth = width;
    app.mHeight = height;
    app.mWidgetManager->Resize(width, height);
    app.mStageMgr->Load(nullptr);
}

// Runs update steps of the widgets, the widget mover and the deferred deletions.
inline void RunAppSteps(Vask::SkelvanderApp& app, int count)
{
    for (int i = 0; i < count; ++i)
    {
        app.mWidgetManager->UpdateFrame();
        app.mWidgetMover->Update();
        app.ProcessSafeDeleteList();
    }
}

inline bool InWidgetTree(const Vask::SkelvanderApp& app, const Vask::Widget* widget)
{
    const auto& widgets = app.mWidgetManager->mWidgets;
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

} // namespace VaskTest
