#pragma once

#include "framework/core/CritSect.h"

namespace Vask
{

// Holds a CritSect locked for its own lifetime.
class AutoCrit
{
  public:
    explicit AutoCrit(CritSect& critSect) : mCritSect(critSect) { mCritSect.Lock(); }
    ~AutoCrit() { mCritSect.Unlock(); }
    AutoCrit(const AutoCrit&) = delete;
    AutoCrit& operator=(const AutoCrit&) = delete;

  private:
    CritSect& mCritSect;
};

} // namespace Vask
