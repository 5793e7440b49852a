// libFuzzer target for the services SDK's URL helpers: taking URLs and query strings apart,
// building query strings back, and reading Last-Modified dates.

#include "services/Base/TesselLogImpl.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselNetworkConnection.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = []
    {
        Vask::TesselLogImpl::setConsoleSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);

    std::optional<Vask::TesselValue> parts = Vask::TesselNetwork::parseURL(text);
    if (!parts || !parts->find("url") || !parts->find("base_url"))
        std::abort();
    Vask::TesselValue::Dictionary query = Vask::TesselNetwork::parseParameterString(text);
    // Values written back and read again come out as they went in.
    Vask::TesselValue::Dictionary plain;
    for (const auto& [name, value] : query)
        if (!name.empty() && name.find_first_of("=&") == std::string::npos)
            plain[name] = value;
    if (Vask::TesselNetwork::parseParameterString(Vask::TesselNetwork::generateParameterString(plain)) !=
        plain)
        std::abort();
    Vask::TesselNetworkConnection::parseLastModified(text);
    Vask::TesselNetworkConnection::beautifyJSONString(text);
    return 0;
}
