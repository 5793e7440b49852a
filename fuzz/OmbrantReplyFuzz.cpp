// libFuzzer target for back-end replies: the request layer's parsing of a reply body, and a
// director or switches answer filled into an environment container, which must answer every
// question, compare with another container and survive its archive.

#include "services/Base/TesselEnvironmentDataContainer.h"
#include "services/Base/TesselHttpResponseImpl.h"
#include "services/Base/TesselOmbrantEnvironmentUpdater.h"
#include "services/Base/TesselOmbrantResponseImpl.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Vask;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto http = std::make_shared<TesselHttpResponseImpl>();
    http->mutableData().assign(data, data + size);
    http->setCompleted(true);
    TesselOmbrantResponseImpl response;
    response.setHttpResponse(http);
    response.parseData();
    std::optional<TesselValue::Dictionary> answer = response.jsonData();
    if (!answer && !response.error())
        abort(); // an unparsed reply always carries an error
    if (!answer)
        return 0;

    auto container = std::make_shared<TesselEnvironmentDataContainer>();
    TesselOmbrantEnvironmentUpdater::applyDirectionAnswer(*container, answer, 1.0);
    TesselOmbrantEnvironmentUpdater::applySwitchesAnswer(*container, answer);
    (void)container->getSellId();
    (void)container->getProductId();
    (void)container->getQVHardwareId();
    (void)container->getCorvelClientId();
    (void)container->getCorvelClientSecret();
    (void)container->getVrxTlqAppKey();
    (void)container->getServerUrlWithKey("ombrant.user");
    (void)container->getOmbrantServerFlags("sendMacAddress");
    int upgrade = container->getLatestAppVersionCheckResult();
    if (upgrade < 0 || upgrade > 2)
        abort();
    (void)container->getTrackingPostInterval();
    (void)container->getKeysOfDifferences(nullptr);

    std::shared_ptr<TesselEnvironmentDataContainer> decoded =
        TesselEnvironmentDataContainer::decode(container->encodeWithCoder());
    if (!decoded)
        abort();
    if (decoded->getServerUrlWithKey("ombrant.user") != container->getServerUrlWithKey("ombrant.user") ||
        decoded->getSellId() != container->getSellId())
        abort();
    return 0;
}
