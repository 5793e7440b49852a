#pragma once

#include "platform/PlatformEnvironment.h"

#include <ctime>

namespace VaskTest
{

// Pins the local calendar day the platform answers (midnight of it) while it lives.
class FixedLocalDay
{
  public:
    FixedLocalDay(int year, int month, int day)
    {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        Vask::PlatformEnvironment::SetLocalTime(local);
    }
    ~FixedLocalDay() { Vask::PlatformEnvironment::SetLocalTime(std::nullopt); }
    FixedLocalDay(const FixedLocalDay&) = delete;
    FixedLocalDay& operator=(const FixedLocalDay&) = delete;
};

} // namespace VaskTest
