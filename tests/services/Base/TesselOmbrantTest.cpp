#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Base/TesselEnvironmentDataContainer.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselNetworkImpl.h"
#include "services/Base/TesselOmbrantEnvironmentImpl.h"
#include "services/Base/TesselOmbrantEnvironmentUpdater.h"
#include "services/Base/TesselOmbrantNetworkImpl.h"
#include "services/Base/TesselOmbrantRequest.h"
#include "services/Base/TesselOmbrantResponse.h"
#include "services/Base/TesselPersistence.h"
#include "services/Base/TesselPersistenceService.h"
#include "services/Base/TesselResultInfo.h"
#include "services/Base/TesselUtility.h"

#include "TesselOmbrantServerTest.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

using namespace Vask;

namespace
{

class TesselOmbrantTest : public VaskTest::TesselOmbrantServerTest
{
};

TEST_F(TesselOmbrantTest, FirstUpdateAsksDirectorSwitchesDeviceAndAnonymousIdInOrder)
{
    TesselOmbrantEnvironmentImpl& environment = Launch();
    TesselResultInfo result = Finished();
    ASSERT_TRUE(result.succeeded()) << (result.error ? result.error->description() : "");
    EXPECT_FALSE(environment.isUpdateInProgress());
    EXPECT_TRUE(environment.isDataAvailable());

    std::vector<VaskTest::RecordedRequest> requests = BackEndRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].path, "/director/api/iphone/getDirectionByBundle");
    EXPECT_EQ(requests[1].path, "/director/api/core/getSwitchesBasedOnSellId");
    EXPECT_EQ(requests[2].path, "/user/api/iphone/getDeviceID");
    EXPECT_EQ(requests[3].path, "/user/api/iphone/getAnonUid");
    TesselValue::Dictionary direction = Query(requests[0]);
    EXPECT_EQ(direction["bundleId"], TesselValue("local.test.app"));
    EXPECT_TRUE(direction["deviceString"].string() && !direction["deviceString"].string()->empty());
    EXPECT_EQ(direction["serverEnvironment"], TesselValue("live"));
    EXPECT_EQ(direction["sdkVer"], TesselValue("1.9.5.0620"));
    EXPECT_EQ(direction["apiVer"], TesselValue("1.0.0"));
    EXPECT_EQ(Query(requests[1])["sellId"], TesselValue("77"));
    TesselValue::Dictionary device = Query(requests[2]);
    EXPECT_EQ(device["apiVer"], TesselValue("1.0.0"));
    EXPECT_EQ(device["hwId"], TesselValue("hw-1"));
    EXPECT_EQ(device["macHash"], TesselValue(TesselUtility::SHA256HashString("")));
    TesselValue::Dictionary anonymous = Query(requests[3]);
    EXPECT_EQ(anonymous["updatePriority"], TesselValue("false"));
    EXPECT_EQ(anonymous["qvdeviceid"], TesselValue("dev-1"));
    std::string session = Header(requests[0], "QVM-SESSION");
    for (const auto& request : requests)
    {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(Header(request, "Content-Type"), "application/json");
        EXPECT_EQ(Header(request, "SDK-VERSION"), "1.9.5.0620");
        EXPECT_EQ(Header(request, "SDK-TYPE"), "Tessel");
        EXPECT_EQ(Header(request, "QVM-SESSION").size(), 32u);
        EXPECT_EQ(Header(request, "QVM-SESSION").find_first_not_of("0123456789abcdef"), std::string::npos);
    }

    EXPECT_EQ(environment.getQVDeviceId(), "dev-1");
    EXPECT_EQ(environment.getOmbrantId(), "4242");
    EXPECT_EQ(environment.getSellId(), "77");
    EXPECT_EQ(environment.getServerUrlWithKey("ombrant.tracking"), Server().Url(""));
    EXPECT_FALSE(environment.getOmbrantServerFlags("sendUDID"));
    EXPECT_TRUE(environment.getOmbrantServerFlags("sendMacAddress"));
    EXPECT_EQ(environment.getTrackingPostInterval(), 30);
    EXPECT_EQ(environment.getCorvelClientSecret(), "cs-secret");
    EXPECT_EQ(environment.checkAndInitiateOmbrantEnvironmentUpdate()->reason(),
              "Environment data already cached.");
}

TEST_F(TesselOmbrantTest, SecretsAreKeptInTheKeychainStoreOnly)
{
    Launch();
    ASSERT_TRUE(Finished().succeeded());
    TesselBaseCore::getInstance()->componentManager()->suspend();
    auto cache = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselOmbrantEnvironmentImpl::kCachePersistenceId, TesselPersistence::kCache);
    std::optional<TesselValue> stored = cache->getValue(TesselOmbrantEnvironmentImpl::kDataKey);
    ASSERT_TRUE(stored && stored->object());
    std::string archived = stored->object()->encodeWithCoder().description();
    EXPECT_EQ(archived.find("cs-secret"), std::string::npos);
    EXPECT_EQ(archived.find("ak-secret"), std::string::npos);
    auto keychain = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselOmbrantEnvironmentImpl::kKeychainPersistenceId, TesselPersistence::kKeychain);
    EXPECT_EQ(keychain->getStringValue("clientSecret"), "cs-secret");
    EXPECT_EQ(keychain->getStringValue("tlqAppKey"), "ak-secret");
}

TEST_F(TesselOmbrantTest, UnavailableDirectorRateLimitsForOneMinute)
{
    Server().Control(R"({"path": "/director/api/iphone/getDirectionByBundle", "times": 1,
                         "body": "{\"resultCode\": -70002}"})");
    TesselOmbrantEnvironmentImpl& environment = Launch();
    TesselResultInfo result = Finished();
    EXPECT_EQ(result.result, "0");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), 2001);
    EXPECT_FALSE(environment.isDataAvailable());

    TesselErrorPtr refused = environment.checkAndInitiateOmbrantEnvironmentUpdate();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason(), "Ombrant environment update rate limit in effect.");
    EXPECT_EQ(CountLines("60.00 seconds of rate limiting left"), 1);
    mClock->Advance(59.0);
    EXPECT_EQ(environment.checkAndInitiateOmbrantEnvironmentUpdate()->reason(),
              "Ombrant environment update rate limit in effect.");
    mClock->Advance(1.5);
    EXPECT_EQ(environment.checkAndInitiateOmbrantEnvironmentUpdate(), nullptr) << "a new update starts";
    EXPECT_TRUE(Finished(2).succeeded());
}

TEST_F(TesselOmbrantTest, DirectorTimeOutGives2002AndRateLimits)
{
    // The server holds the answer far beyond the requests' short time-out.
    TesselOmbrantRequest::setDefaultTimeout(0.3);
    Server().Control(R"({"path": "/director/api/iphone/getDirectionByBundle", "delay": 30, "times": 1})");
    TesselOmbrantEnvironmentImpl& environment = Launch();
    TesselResultInfo result = Finished();
    EXPECT_EQ(result.result, "0");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), 2002);
    EXPECT_EQ(result.error->reason(), "Ombrant /getDirectionByBundleId request timed out.");
    EXPECT_FALSE(environment.isDataAvailable());
    EXPECT_EQ(environment.checkAndInitiateOmbrantEnvironmentUpdate()->reason(),
              "Ombrant environment update rate limit in effect.");
}

TEST_F(TesselOmbrantTest, CachedDeviceIdIsValidatedAndReplacedOnTheServersSignal)
{
    auto cached = std::make_shared<TesselEnvironmentDataContainer>();
    cached->setQvDeviceId("old-device");
    cached->setDirectionResponseDictionary(TesselValue::Dictionary{{"sellId", 77}});
    cached->setMostRecentDirectorResponseTimestamp(FixWallClock() - 301);
    TesselBaseCore::getInstance();
    StoreEnvironment(cached);
    StoreAnonymousId("4242");
    Server().Control(R"({"path": "/user/api/iphone/validateDeviceID",
                         "body": "{\"resultCode\": -20094}"})");
    TesselOmbrantEnvironmentImpl& environment = Launch();
    ASSERT_TRUE(Finished().succeeded());
    std::vector<VaskTest::RecordedRequest> requests = BackEndRequests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[2].path, "/user/api/iphone/validateDeviceID");
    EXPECT_EQ(Query(requests[2])["qvdeviceid"], TesselValue("old-device"));
    EXPECT_EQ(requests[3].path, "/user/api/iphone/getDeviceID");
    EXPECT_EQ(environment.getQVDeviceId(), "dev-1");
}

TEST_F(TesselOmbrantTest, FailingDeviceIdRequestGives2003AfterTwoTries)
{
    Server().Control(R"({"path": "/user/api/iphone/getDeviceID", "status": 500})");
    Launch();
    TesselResultInfo result = Finished();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), 2003);
    int tries = 0;
    for (const auto& request : BackEndRequests())
        tries += request.path == "/user/api/iphone/getDeviceID" ? 1 : 0;
    EXPECT_EQ(tries, 2);
}

TEST_F(TesselOmbrantTest, RestoredDataUpdatesOnlyWhenStale)
{
    const double now = FixWallClock();
    for (const auto& [age, updates] : std::vector<std::pair<double, bool>>{{300, false}, {301, true}})
    {
        TesselBaseCore::resetForTesting();
        Server().Clear();
        Server().Control(R"({"path": "/", "body": "ok"})");
        auto cached = std::make_shared<TesselEnvironmentDataContainer>();
        cached->setQvDeviceId("dev-1");
        cached->setDirectionResponseDictionary(TesselValue::Dictionary{{"sellId", 77}});
        cached->setMostRecentDirectorResponseTimestamp(now - age);
        TesselBaseCore::getInstance();
        StoreEnvironment(cached);
        StoreAnonymousId("4242");
        const int startedBefore = Started();
        TesselOmbrantEnvironmentImpl& environment = Launch();
        // The update starts at restore, on this thread: counted before Launch returns.
        EXPECT_EQ(Started() - startedBefore, updates ? 1 : 0) << age;
        if (updates)
        {
            EXPECT_TRUE(Finished().succeeded()) << age;
        }
        EXPECT_EQ(BackEndRequests().empty(), !updates) << age;
        EXPECT_EQ(environment.getSellId(), "77");
        std::lock_guard<std::mutex> guard(mResultsLock);
        mResults.clear();
    }
}

TEST_F(TesselOmbrantTest, SuspendAbandonsTheUpdateWhichThenReportsFailure)
{
    Server().Control(R"({"path": "/user/api/iphone/getAnonUid", "hold": "anon", "times": 1})");
    TesselOmbrantEnvironmentImpl& environment = Launch();
    ASSERT_TRUE(Eventually([&] { return BackEndRequests().size() == 4u; }));
    TesselBaseCore::getInstance()->componentManager()->suspend();
    EXPECT_FALSE(environment.isUpdateInProgress());
    Server().Control(R"({"release": "anon"})");
    TesselResultInfo late = Finished();
    EXPECT_EQ(late.result, "0");
    EXPECT_FALSE(environment.isDataAvailable()) << "nothing adopted from the abandoned update";
    EXPECT_EQ(CountLines("More than one update was being performed."), 1);
}

TEST_F(TesselOmbrantTest, RepliesBecomeJsonDataOrErrors)
{
    Launch();
    ASSERT_TRUE(Finished().succeeded());
    auto* network = dynamic_cast<TesselOmbrantNetworkImpl*>(TesselOmbrantNetwork::getComponent());
    ASSERT_NE(network, nullptr);
    struct Case
    {
        std::string body;
        std::string domain;
        int code;
        bool json;
    };
    for (const Case& c :
         std::vector<Case>{{R"({"resultCode": -5, "message": "m"})", "OmbrantServerError", -5, true},
                           {R"({"resultCode": 0, "a": 1})", "", 0, true},
                           {"[1, 2]", "TesselError", 1006, false},
                           {"not json", "TesselError", 1006, false},
                           {"", "TesselError", 1006, false}})
    {
        Server().WriteFile("reply", c.body);
        TesselOmbrantConnectionPtr handle =
            network->sendGetRequestWithBaseUrl(Server().Url(""), "/reply", {{"appVer", "9.9"}}, nullptr);
        handle->wait();
        ASSERT_TRUE(Eventually([&] { return handle->response().isCompleted(); }));
        TesselErrorPtr error = handle->response().error();
        EXPECT_EQ(error ? error->domain() : "", c.domain) << c.body;
        EXPECT_EQ(error ? error->code() : 0, c.code) << c.body;
        EXPECT_EQ(handle->response().jsonData().has_value(), c.json) << c.body;
        if (c.code == -5)
        {
            EXPECT_EQ(error->reason(), "m");
        }
    }
    std::vector<VaskTest::RecordedRequest> requests = BackEndRequests();
    ASSERT_FALSE(requests.empty());
    TesselValue::Dictionary query = Query(requests.back());
    EXPECT_EQ(query["appVer"], TesselValue("9.9")) << "the caller's parameter wins";
    EXPECT_EQ(query["hwId"], TesselValue("hw-1"));

    Server().WriteFile("post", R"({"resultCode": 0})");
    TesselOmbrantConnectionPtr posted = network->sendPostRequestWithBaseUrl(
        Server().Url(""), "/post", {}, TesselValue::Dictionary(), nullptr);
    posted->wait();
    requests = BackEndRequests();
    EXPECT_EQ(requests.back().method, "POST");
    EXPECT_EQ(requests.back().body, "");
    EXPECT_EQ(Header(requests.back(), "Content-Type"), "application/json");
}

TEST_F(TesselOmbrantTest, HeldRequestsStartWhenTheEnvironmentHasItsDataAndEndAtCleanup)
{
    Server().Control(
        R"({"path": "/director/api/iphone/getDirectionByBundle", "hold": "director", "times": 1})");
    Launch();
    auto* network = dynamic_cast<TesselOmbrantNetworkImpl*>(TesselOmbrantNetwork::getComponent());
    ASSERT_NE(network, nullptr);
    Server().WriteFile("held", R"({"resultCode": 0})");
    std::atomic<int> ended{0};
    auto request = TesselOmbrantRequest::initWithAPI("/held", TESSEL_HTTP_GET);
    request->setBaseUrl(Server().Url(""));
    network->sendRequest(request, [&](TesselOmbrantNetworkConnectionHandle& handle)
                         { ended = handle.response().error() ? -1 : 1; });
    EXPECT_EQ(network->pendingCount(), 1u);
    Server().Control(R"({"release": "director"})");
    ASSERT_TRUE(Finished().succeeded());
    ASSERT_TRUE(Eventually([&] { return ended.load() != 0; }));
    EXPECT_EQ(ended.load(), 1);
}

TEST_F(TesselOmbrantTest, CleanupEndsHeldRequestsWith1005)
{
    Server().Control(
        R"({"path": "/director/api/iphone/getDirectionByBundle", "hold": "director", "times": 1})");
    Launch();
    auto* network = dynamic_cast<TesselOmbrantNetworkImpl*>(TesselOmbrantNetwork::getComponent());
    ASSERT_NE(network, nullptr);
    int code = 0;
    auto request = TesselOmbrantRequest::initWithAPI("/held", TESSEL_HTTP_GET);
    request->setBaseUrl(Server().Url(""));
    network->sendRequest(request, [&](TesselOmbrantNetworkConnectionHandle& handle)
                         { code = handle.response().error() ? handle.response().error()->code() : -1; });
    EXPECT_EQ(network->pendingCount(), 1u);
    network->cleanup();
    Server().Control(R"({"release": "director"})");
    EXPECT_EQ(code, 1005);
    EXPECT_EQ(network->pendingCount(), 0u);
}

} // namespace
