/*
 * Chooses the display class from the physical display size, stores its screen size in the given
 * app and hands the rest to ApplyDisplayClass.
 */
#include "game/ui/DisplayClassSetup.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"

namespace Vask
{

void ApplyDisplayClass(const DisplayClass& displayClass)
{
    // These members are static, so the values hold for the whole process, not one app object.
    VaskAppBase::mResoultionType = displayClass.resolutionType;
    VaskAppBase::mLayoutScaleFactor = displayClass.layoutScaleFactor;
    VaskAppBase::mResPathPrefix = displayClass.resPathPrefix;
}

DisplayClass SetUpDisplayClass(VaskAppBase* app)
{
    const DisplayClass displayClass =
        SelectDisplayClass(GetPhysicalDisplayWidth(), GetPhysicalDisplayHeight());
    app->mWidth = displayClass.screenWidth;
    app->mHeight = displayClass.screenHeight;
    ApplyDisplayClass(displayClass);
    return displayClass;
}

} // namespace Vask
