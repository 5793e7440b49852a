#pragma once

#include "framework/widgets/FlagsMod.h"

namespace Vask
{

class Widget;

// One saved modal state of the widget manager: the widget made base modal and what it replaced.
struct PreModalInfo
{
    Widget* mBaseModalWidget = nullptr;
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagsMod mPrevBelowModalFlagsMod;
};

} // namespace Vask
