#pragma once

#include "framework/core/SmartPtr.h"
#include "game/model/TrophyInfo.h"

#include <string>
#include <vector>

namespace Vask
{

// A page of five challenges.
struct TrophyPage
{
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mSmallDesc; // also the default short description of its challenges
    std::vector<SmartPtr<TrophyInfo>> mTrophies;
};

} // namespace Vask
