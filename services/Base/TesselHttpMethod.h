#pragma once

namespace Vask
{

// The methods of a TesselHttpRequest.
enum TesselHttpMethod
{
    TESSEL_HTTP_GET = 0,
    TESSEL_HTTP_HEAD = 1,
    TESSEL_HTTP_POST = 2,
    TESSEL_HTTP_PUT = 3,
    TESSEL_HTTP_DELETE = 4
};

// The status of the network component; only OK lets a request leave the device.
enum TesselNetworkStatus
{
    TESSEL_NETWORK_UNKNOWN = 0,
    TESSEL_NETWORK_NONE = 1,
    TESSEL_NETWORK_DEAD = 2,
    TESSEL_NETWORK_OK = 3
};

} // namespace Vask
