#pragma once

#include "framework/core/CCondition.h"
#include "framework/core/CMutex.h"

namespace Vask
{

// A mutex and condition pair; the second flag is handed on to both.
class CSignal
{
  public:
    CSignal(bool first, bool second) : mMutex(second), mCondition(second), mFirst(first), mSecond(second) {}

    CMutex mMutex;
    CCondition mCondition;
    bool mFirst;
    bool mSecond;
};

} // namespace Vask
