/*
 * Forwards the QA revive request to the core's static revive.
 */
#include "services/Base/QaBase.h"

#include "services/Base/TesselBaseCore.h"

namespace Vask
{

void QaBase::reviveApp()
{
    TesselBaseCore::revive();
}

} // namespace Vask
