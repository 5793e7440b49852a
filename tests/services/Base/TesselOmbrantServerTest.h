#pragma once

#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselEnvironmentDataContainer.h"
#include "services/Base/TesselNetwork.h"
#include "services/Base/TesselOmbrantEnvironmentImpl.h"
#include "services/Base/TesselOmbrantEnvironmentUpdater.h"
#include "services/Base/TesselOmbrantRequest.h"
#include "services/Base/TesselPersistence.h"
#include "services/Base/TesselPersistenceService.h"
#include "services/Base/TesselResultInfo.h"
#include "services/Base/TesselUtility.h"

#include "TesselServerTest.h"

#include <atomic>
#include <mutex>
#include <strings.h>
#include <vector>

namespace VaskTest
{

using namespace Vask;

// The back end on the loopback server: the direction answer points every service at the server
// itself; each route answers from a file, with faults scripted per test.
class TesselOmbrantServerTest : public TesselServerTest
{
  protected:
    void SetUp() override
    {
        TesselServerTest::SetUp();
        TesselOmbrantEnvironmentUpdater::setDirectorEndpoint(3, Server().Url(""));
        Log().setThresholdLevel(TESSEL_LOG_DEBUG);
        std::string self = Server().Url("");
        Server().WriteFile("director/api/iphone/getDirectionByBundle",
                           R"({"resultCode": 0, "sellId": 77, "productId": "p5", "hwId": "hw-1",
                               "telemetryFreq": 30, "clientSecret": "cs-secret", "tlqAppKey": "ak-secret",
                               "serverData": [{"key": "ombrant.director", "value": ")" +
                               self + R"("}, {"key": "ombrant.user", "value": ")" + self +
                               R"("}, {"key": "ombrant.tracking", "value": ")" + self +
                               R"("}, {"key": "ombrant.s2s", "value": ")" + self + R"("}]})");
        Server().WriteFile(
            "director/api/core/getSwitchesBasedOnSellId",
            R"({"resultCode": 0, "switchPair": [{"switchName": "sendUDID", "switchOn": "0"}]})");
        Server().WriteFile("user/api/iphone/getDeviceID", R"({"resultCode": 0, "deviceId": "dev-1"})");
        Server().WriteFile("user/api/iphone/validateDeviceID", R"({"resultCode": 0, "deviceId": "dev-2"})");
        Server().WriteFile("user/api/iphone/getAnonUid", R"({"resultCode": 0, "uid": 4242})");
        mStartedToken = NotificationCenter::Default().AddObserver(
            TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_STARTED, nullptr,
            [this](const Notification&) { ++mStarted; });
        mFinishedToken = NotificationCenter::Default().AddObserver(
            TESSEL_OMBRANT_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, nullptr,
            [this](const Notification& notification)
            {
                std::lock_guard<std::mutex> guard(mResultsLock);
                const auto* info = std::any_cast<TesselResultInfo>(&notification.userInfo);
                mResults.push_back(info ? *info : TesselResultInfo{"?", nullptr});
            });
    }
    void TearDown() override
    {
        NotificationCenter::Default().RemoveObserver(mFinishedToken);
        NotificationCenter::Default().RemoveObserver(mStartedToken);
        TesselServerTest::TearDown();
        TesselOmbrantEnvironmentUpdater::setDirectorEndpoint(3, "");
        TesselOmbrantRequest::setDefaultTimeout(0);
    }

    // Launches the SDK with the route up and returns once the first probe's verdict has been
    // announced: a first update that is due has started by then.
    TesselOmbrantEnvironmentImpl& Launch()
    {
        LaunchCore(true);
        Log().setThresholdLevel(TESSEL_LOG_DEBUG);
        RunLoop::Main().RunPending();
        auto* network = dynamic_cast<TesselNetworkImpl*>(TesselNetwork::getComponent());
        EXPECT_TRUE(network && Eventually([&] { return !network->isDetecting(); }));
        auto* environment =
            dynamic_cast<TesselOmbrantEnvironmentImpl*>(TesselOmbrantEnvironment::getComponent());
        EXPECT_NE(environment, nullptr);
        return *environment;
    }

    // Waits for the `count`-th finished notification and gives its result.
    TesselResultInfo Finished(size_t count = 1)
    {
        EXPECT_TRUE(Eventually(
            [&]
            {
                std::lock_guard<std::mutex> guard(mResultsLock);
                return mResults.size() >= count;
            }));
        // The environment posts while its update still counts as in progress.
        EXPECT_TRUE(Eventually(
            []
            {
                TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent();
                return !environment || !environment->isUpdateInProgress();
            }));
        std::lock_guard<std::mutex> guard(mResultsLock);
        return mResults.size() >= count ? mResults[count - 1] : TesselResultInfo{"?", nullptr};
    }

    // The back-end requests the server saw (probes left out).
    static std::vector<RecordedRequest> BackEndRequests()
    {
        std::vector<RecordedRequest> out;
        for (const auto& request : Server().Requests())
            if (request.path != "/")
                out.push_back(request);
        return out;
    }

    static std::string Header(const RecordedRequest& request, const std::string& name)
    {
        for (const auto& [key, value] : request.headers)
            if (strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        return "<none>";
    }

    static TesselValue::Dictionary Query(const RecordedRequest& request)
    {
        return TesselNetwork::parseParameterString(request.query);
    }

    static void StoreEnvironment(const std::shared_ptr<TesselEnvironmentDataContainer>& data)
    {
        TesselValue value{TesselValue::ObjectPtr(data)};
        auto cache = TesselPersistenceService::getPersistenceForTesselComponent(
            TesselOmbrantEnvironmentImpl::kCachePersistenceId, TesselPersistence::kCache);
        ASSERT_TRUE(cache);
        cache->setValue(&value, TesselOmbrantEnvironmentImpl::kDataKey);
        cache->synchronize();
    }

    // The id manager's saved anonymous id, as a launch after the first has it; without one the
    // id manager asks the environment for its id before the environment has restored its data.
    static void StoreAnonymousId(const std::string& id)
    {
        auto store = TesselPersistenceService::getPersistenceForTesselComponent(
            "com.qv.tessel.ombrantidmanager.anonymousId", TesselPersistence::kDocument);
        ASSERT_TRUE(store);
        const TesselValue value(id);
        store->setValue(&value, "anonymousId");
        store->synchronize();
    }

    // Fixes the SDK's wall clock (given back at tear-down) and gives the time.
    static double FixWallClock()
    {
        constexpr double kFixed = 1.8e9;
        TesselUtility::setCurrentTimeForTesting(kFixed);
        return kFixed;
    }

    // Updates started so far (announced on the thread that starts them).
    int Started() const { return mStarted.load(); }

    uint64_t mFinishedToken = 0;
    uint64_t mStartedToken = 0;
    std::atomic<int> mStarted{0};
    std::mutex mResultsLock;
    std::vector<TesselResultInfo> mResults;
};

} // namespace VaskTest
