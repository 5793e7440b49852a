#pragma once

#include "services/Base/TesselNetworkConnection.h"

namespace Vask
{

// A connection that keeps running while the application is in the background; this port has
// no background tasks to begin, so only its suspension differs.
class TesselBackgroundNetworkConnection : public TesselNetworkConnection
{
  public:
    using TesselNetworkConnection::TesselNetworkConnection;
    void suspend() override {}
};

} // namespace Vask
