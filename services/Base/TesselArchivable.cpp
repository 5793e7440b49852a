/*
 * Builds the default log text of an archivable object from its class name.
 */
#include "services/Base/TesselArchivable.h"

namespace Vask
{

std::string TesselArchivable::description() const
{
    return "<" + archiveClassName() + ">";
}

} // namespace Vask
