#pragma once

#include "framework/core/VaskString.h"

#include <string>

namespace Vask
{

// Orders narrow strings without regard to letter case (keys of maps and sets of group names).
struct StringLessNoCase
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

} // namespace Vask
