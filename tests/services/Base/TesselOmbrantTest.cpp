/*
 * Runs the environment, the Ombrant network and the SDK launch against the scripted loopback back
 * end, and checks what the server was asked, what the environment then holds and which errors come
 * out. The usual path is to script the server, launch, wait for the finished notification and then
 * look at requests and state. Scripting comes before the launch because a due update starts by
 * itself once the first probe has its verdict. Tests that loop over cases reset the core and clear
 * the recorded results each round, since Finished counts from the start of that list.
 */
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Base/TesselEnvironmentDataContainer.h"
#include "services/Base/TesselError.h"
#include "services/Base/TesselHttpRequest.h"
#include "services/Base/TesselNetworkConnection.h"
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

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class TesselOmbrantTest : public VaskTest::TesselOmbrantServerTest
{
};

// The order is forced by the data: the direction answer supplies the sellId 77 for the switches
// request and the hwId for the device request, and the device answer supplies dev-1 for the
// anonymous id request.
TEST_F(TesselOmbrantTest, FirstUpdateAsksDirectorSwitchesDeviceAndAnonymousIdInOrder)
{
    TesselOmbrantEnvironmentImpl& environment = Launch();
    TesselResultInfo result = Finished();
    ASSERT_TRUE(result.succeeded()) << (result.error ? result.error->description() : "");
    EXPECT_FALSE(environment.isUpdateInProgress());
    EXPECT_TRUE(environment.isDataAvailable());

    std::vector<VaskTest::RecordedRequest> requests = BackEndRequests();
    // The probe on "/" is filtered out by BackEndRequests, so exactly the four update steps
    // remain.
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
    // Numbers travel as text in a query: the answer's 77 comes back as "77".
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
        // Only the form can be checked: 32 lower-case hexadecimal digits.
        EXPECT_EQ(Header(request, "QVM-SESSION").size(), 32u);
        EXPECT_EQ(Header(request, "QVM-SESSION").find_first_not_of("0123456789abcdef"), std::string::npos);
    }

    EXPECT_EQ(environment.getQVDeviceId(), "dev-1");
    EXPECT_EQ(environment.getOmbrantId(), "4242");
    EXPECT_EQ(environment.getSellId(), "77");
    // The direction answer points each service at the loopback server, so this is the address the
    // later requests went to as well.
    EXPECT_EQ(environment.getServerUrlWithKey("ombrant.tracking"), Server().Url(""));
    // The switch answer names only sendUDID, with "0", which turns it off. sendMacAddress is not
    // mentioned and still reads true, so an unlisted switch counts as on.
    EXPECT_FALSE(environment.getOmbrantServerFlags("sendUDID"));
    EXPECT_TRUE(environment.getOmbrantServerFlags("sendMacAddress"));
    EXPECT_EQ(environment.getTrackingPostInterval(), 30);
    EXPECT_EQ(environment.getCorvelClientSecret(), "cs-secret");
    // With data in hand the call starts nothing and returns an error saying why; null would mean
    // that an update had started.
    EXPECT_EQ(environment.checkAndInitiateOmbrantEnvironmentUpdate()->reason(),
              "Environment data already cached.");
}

TEST_F(TesselOmbrantTest, SecretsAreKeptInTheKeychainStoreOnly)
{
    Launch();
    ASSERT_TRUE(Finished().succeeded());
    // The stores are read after the suspend, by which time the environment must have saved its
    // data.
    TesselBaseCore::getInstance()->componentManager()->suspend();
    auto cache = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselOmbrantEnvironmentImpl::kCachePersistenceId, TesselPersistence::kCache);
    std::optional<TesselValue> stored = cache->getValue(TesselOmbrantEnvironmentImpl::kDataKey);
    // Without this check the two searches below would also pass on an empty cache.
    ASSERT_TRUE(stored && stored->object());
    // Searching the whole encoded text finds a secret under whatever key it might be stored.
    std::string archived = stored->object()->encodeWithCoder().description();
    EXPECT_EQ(archived.find("cs-secret"), std::string::npos);
    EXPECT_EQ(archived.find("ak-secret"), std::string::npos);
    auto keychain = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselOmbrantEnvironmentImpl::kKeychainPersistenceId, TesselPersistence::kKeychain);
    // The secrets must be kept here, not merely left out of the cache.
    EXPECT_EQ(keychain->getStringValue("clientSecret"), "cs-secret");
    EXPECT_EQ(keychain->getStringValue("tlqAppKey"), "ak-secret");
}

TEST_F(TesselOmbrantTest, UnavailableDirectorRateLimitsForOneMinute)
{
    // The refusal is in the body's resultCode. With "times" at 1 the later update gets the good
    // answer file again.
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
    // The full 60.00 seconds are left because the fake clock has not moved since the failure. The
    // line is counted before the clock advances, as a later refusal has less time left.
    EXPECT_EQ(CountLines("60.00 seconds of rate limiting left"), 1);
    // The limit runs on the fake clock. At 59.0 seconds the call is still refused; another 1.5
    // makes 60.5, past the 60, and the next call starts an update.
    mClock->Advance(59.0);
    EXPECT_EQ(environment.checkAndInitiateOmbrantEnvironmentUpdate()->reason(),
              "Ombrant environment update rate limit in effect.");
    mClock->Advance(1.5);
    EXPECT_EQ(environment.checkAndInitiateOmbrantEnvironmentUpdate(), nullptr) << "a new update starts";
    // The failed first update counts as 1, so the new one is 2.
    EXPECT_TRUE(Finished(2).succeeded());
}

// A time-out has its own code, 2002, where the director's refusal gives 2001, but both start the
// same rate limit. The short time-out is a global default, which TearDown sets back for the tests
// that follow.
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
    // 301 seconds is just past the 300 for which restored data counts as fresh, so the launch
    // starts an update even though everything is cached.
    cached->setMostRecentDirectorResponseTimestamp(FixWallClock() - 301);
    TesselBaseCore::getInstance();
    // The stores must be filled before Launch, which restores from them.
    StoreEnvironment(cached);
    StoreAnonymousId("4242");
    Server().Control(R"({"path": "/user/api/iphone/validateDeviceID",
                         "body": "{\"resultCode\": -20094}"})");
    TesselOmbrantEnvironmentImpl& environment = Launch();
    ASSERT_TRUE(Finished().succeeded());
    std::vector<VaskTest::RecordedRequest> requests = BackEndRequests();
    // One more than a first update: the cached device id is validated, the server rejects it, and
    // a new one is fetched before the anonymous id is asked for.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[2].path, "/user/api/iphone/validateDeviceID");
    EXPECT_EQ(Query(requests[2])["qvdeviceid"], TesselValue("old-device"));
    EXPECT_EQ(requests[3].path, "/user/api/iphone/getDeviceID");
    // The validation route's answer file would have given dev-2, so dev-1 shows that the id came
    // from getDeviceID.
    EXPECT_EQ(environment.getQVDeviceId(), "dev-1");
}

TEST_F(TesselOmbrantTest, FailingDeviceIdRequestGives2003AfterTwoTries)
{
    // Without "times" the fault stays for every try. Limited to one, the second try would succeed
    // and hide the error.
    Server().Control(R"({"path": "/user/api/iphone/getDeviceID", "status": 500})");
    Launch();
    TesselResultInfo result = Finished();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), 2003);
    // Other routes are among the requests too, so the tries are counted by path. Two means one
    // retry and then giving up.
    int tries = 0;
    for (const auto& request : BackEndRequests())
        tries += request.path == "/user/api/iphone/getDeviceID" ? 1 : 0;
    EXPECT_EQ(tries, 2);
}

TEST_F(TesselOmbrantTest, RestoredDataUpdatesOnlyWhenStale)
{
    // The ages sit on either side of the limit, so the wall clock must stand still: a single
    // second passing would turn the age of 300 into a stale one.
    const double now = FixWallClock();
    for (const auto& [age, updates] : std::vector<std::pair<double, bool>>{{300, false}, {301, true}})
    {
        TesselBaseCore::resetForTesting();
        Server().Clear();
        // Clear drops the scripted answers along with the requests. The probe needs a good answer
        // again, since a bad verdict would keep even a due update waiting.
        Server().Control(R"({"path": "/", "body": "ok"})");
        auto cached = std::make_shared<TesselEnvironmentDataContainer>();
        cached->setQvDeviceId("dev-1");
        cached->setDirectionResponseDictionary(TesselValue::Dictionary{{"sellId", 77}});
        cached->setMostRecentDirectorResponseTimestamp(now - age);
        TesselBaseCore::getInstance();
        StoreEnvironment(cached);
        StoreAnonymousId("4242");
        // Started keeps counting through the loop, so only the difference belongs to this round.
        const int startedBefore = Started();
        TesselOmbrantEnvironmentImpl& environment = Launch();
        // A due update starts on the first probe's verdict: counted before Launch returns.
        EXPECT_EQ(Started() - startedBefore, updates ? 1 : 0) << age;
        // Fresh data starts no update and sends no finished notification, so waiting for one would
        // only run into the time limit.
        if (updates)
        {
            EXPECT_TRUE(Finished().succeeded()) << age;
        }
        EXPECT_EQ(BackEndRequests().empty(), !updates) << age;
        // 77 in both rounds: from the restored dictionary when the data is fresh, from the
        // server's answer when it is stale.
        EXPECT_EQ(environment.getSellId(), "77");
        std::lock_guard<std::mutex> guard(mResultsLock);
        // With the old result left in the list, Finished in the next round would return it at
        // once.
        mResults.clear();
    }
}

// With the route up the status is OK before any probe has answered; the first update waits
// for the first probe's verdict. While the probe is out nothing goes to the director. A good
// verdict starts the update; a bad one (as with the built-in, unreachable addresses) leaves it
// waiting without an error line until a ping reaches the network.
TEST_F(TesselOmbrantTest, FirstUpdateWaitsForTheFirstProbesVerdict)
{
    // "hold" keeps the first probe unanswered until the test releases it, which leaves time to
    // look at the state before the verdict. "times" at 1 limits the script to that probe.
    const struct
    {
        const char* what;
        const char* firstProbe;
        bool builtInDirector;
    } cases[] = {
        {"probe_answers", R"({"path": "/", "body": "ok", "hold": "probe", "times": 1})", false},
        {"probes_fail", R"({"path": "/", "status": 500, "hold": "probe", "times": 1})", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TesselBaseCore::resetForTesting();
        // A first start each time: nothing saved by the case before.
        PlatformEnvironment::SetDocumentsDir(mHome / (c.what + std::string("/documents")));
        PlatformEnvironment::SetCachesDir(mHome / (c.what + std::string("/caches")));
        Server().Clear(); // later probes find nothing and fail
        Server().Control(c.firstProbe);
        // The second case uses the built-in director, which cannot be reached from the test, so an
        // update that does start is bound to fail.
        TesselOmbrantEnvironmentUpdater::setDirectorEndpoint(3, c.builtInDirector ? "" : Server().Url(""));
        ClearLines();
        const int startedBefore = Started();
        // Launch cannot be used here: it waits for the detection to end, and the held probe keeps
        // it going.
        LaunchCore(true);
        Log().setThresholdLevel(TESSEL_LOG_DEBUG);
        RunLoop::Main().RunPending();
        auto* network = dynamic_cast<TesselNetworkImpl*>(TesselNetwork::getComponent());
        auto* environment =
            dynamic_cast<TesselOmbrantEnvironmentImpl*>(TesselOmbrantEnvironment::getComponent());
        ASSERT_TRUE(network && environment);
        // Once the probe has arrived and is held, the checks below are sure to fall before its
        // verdict.
        ASSERT_TRUE(Eventually([] { return !Server().Requests().empty(); })) << "the probe is held";
        // OK alone is not a verdict. Whoever wants to send must also ask whether the status is
        // provisional, as the environment does when it holds back its update.
        EXPECT_EQ(network->getNetworkStatus(), TESSEL_NETWORK_OK);
        EXPECT_TRUE(network->isNetworkStatusProvisional());
        EXPECT_EQ(Started(), startedBefore);
        EXPECT_FALSE(environment->isUpdateInProgress());
        EXPECT_TRUE(BackEndRequests().empty());

        Server().Control(R"({"release": "probe"})");
        ASSERT_TRUE(Eventually([&] { return !network->isDetecting(); }));
        EXPECT_FALSE(network->isNetworkStatusProvisional());
        if (!c.builtInDirector)
        {
            // The start is announced on the thread that starts the update, before the detection
            // counts as ended, so the counter can be read without waiting.
            EXPECT_EQ(Started() - startedBefore, 1);
            EXPECT_TRUE(Finished().succeeded());
        }
        else
        {
            // The clock may be advanced only once the network is pinging; before that there is no
            // ping for it to make due.
            ASSERT_TRUE(Eventually([&] { return network->isPinging(); }));
            EXPECT_EQ(network->getNetworkStatus(), TESSEL_NETWORK_DEAD);
            EXPECT_EQ(Started(), startedBefore);
            // An update that merely waits for the network has not failed and must not be logged as
            // an error.
            EXPECT_EQ(CountLines("StartupError"), 0);
            // A ping that answers starts the update; the director's failure is then an error.
            Server().Control(R"({"path": "/", "body": "ok"})");
            // Advancing by exactly one interval makes the next ping due, and RunPending then runs
            // it on the main loop.
            mClock->Advance(TesselNetworkImpl::kPingInterval);
            RunLoop::Main().RunPending();
            EXPECT_EQ(Finished().result, "0");
            EXPECT_EQ(Started() - startedBefore, 1);
            // Code 6 is curl's failure to resolve a host name, here the director's. One line is
            // expected, for the one update that started.
            EXPECT_EQ(CountLines("StartupError(CurlError(6)"), 1);
        }
        std::lock_guard<std::mutex> guard(mResultsLock);
        mResults.clear();
    }
}

// The network turns OK, and announces it, just as the environment reads its status: the
// announcement falls between the read and the start of the observation and is not lost.
TEST_F(TesselOmbrantTest, AnOkAnnouncedWhileTheStatusIsReadStartsTheUpdate)
{
    // A substitute for the built-in network whose status changes in the middle of being read, a
    // moment that real threads would hit only by chance.
    class TurningNetwork : public TesselNetwork
    {
      public:
        // The built-in network's id, under which the components look up the network.
        std::string getComponentId() const override { return "com.qv.tessel.network"; }
        // Get, post and delete requests all end in sendRequest. Address, body and method do not
        // matter, as each request fails there at once.
        TesselConnectionPtr sendGetRequest(const std::string& url,
                                           TesselNetworkConnectionHandle::Callback completion) override
        {
            return sendRequest(TesselHttpRequest::requestWithURL(url), std::move(completion));
        }
        TesselConnectionPtr sendPostRequest(const std::string& url, std::vector<uint8_t>,
                                            TesselNetworkConnectionHandle::Callback completion) override
        {
            return sendGetRequest(url, std::move(completion));
        }
        TesselConnectionPtr sendDeleteRequest(const std::string& url,
                                              TesselNetworkConnectionHandle::Callback completion) override
        {
            return sendGetRequest(url, std::move(completion));
        }
        // Every request fails at once: this network reaches nothing.
        TesselConnectionPtr sendRequest(std::shared_ptr<TesselHttpRequest> request,
                                        TesselNetworkConnectionHandle::Callback completion) override
        {
            // The callback is set before the failure is reported, so that the connection has
            // somebody to tell.
            auto connection = std::make_shared<TesselNetworkConnection>(nullptr, request);
            connection->setCompletionCallback(std::move(completion));
            connection->connectionDidFailWithError(TesselError::errorWithErrorCode(1002, "unplugged"));
            return connection;
        }
        void forceRedetectNetworkStatus() override {}
        // The first read answers NONE, but the status is OK and announced by the time it returns.
        TesselNetworkStatus getNetworkStatus() const override
        {
            if (mStatus == TESSEL_NETWORK_OK)
                return TESSEL_NETWORK_OK;
            // The status is stored before the post, so an observer that reads it from inside the
            // notification gets OK and does not post again.
            mStatus = TESSEL_NETWORK_OK;
            NotificationCenter::Default().Post(TESSEL_NOTIFICATION_NETWORK_STATUS_CHANGE, this);
            return TESSEL_NETWORK_NONE;
        }
        // The status counts as a verdict, so the environment need not wait for a probe that this
        // network does not send.
        bool isNetworkStatusProvisional() const override { return false; }
        bool isNetworkWifi() const override { return false; }

      private:
        // Mutable because the const getter itself makes the change.
        mutable TesselNetworkStatus mStatus = TESSEL_NETWORK_NONE;
    };

    TesselComponentManager* components = TesselBaseCore::getInstance()->componentManager();
    StoreAnonymousId("4242"); // the id manager asks nothing: the restore is the only reader
    auto* builtIn = dynamic_cast<TesselNetworkImpl*>(components->getComponent("com.qv.tessel.network"));
    ASSERT_NE(builtIn, nullptr);
    builtIn->retire(); // it stays quiet: no detection of its own announces anything
    // Registered before the launch, so the environment already finds this network when it restores
    // its data and reads the status.
    components->registerComponent(std::make_shared<TurningNetwork>(), "com.qv.tessel.network");
    // Launch expects the built-in network class and its detection, neither of which is there now.
    LaunchCore(true);
    // Exactly one: the announcement is not lost, and a status seen both by reading and by
    // notification does not start a second update.
    EXPECT_EQ(Started(), 1);
    EXPECT_EQ(Finished().result, "0") << "the unplugged network fails the update";
}

TEST_F(TesselOmbrantTest, SuspendAbandonsTheUpdateWhichThenReportsFailure)
{
    // Holds the last of the four requests, so the suspend comes when the update is nearly
    // complete.
    Server().Control(R"({"path": "/user/api/iphone/getAnonUid", "hold": "anon", "times": 1})");
    TesselOmbrantEnvironmentImpl& environment = Launch();
    // Each step waits for the answer before it, so four requests mean that only the anonymous id
    // is still open.
    ASSERT_TRUE(Eventually([&] { return BackEndRequests().size() == 4u; }));
    TesselBaseCore::getInstance()->componentManager()->suspend();
    // The update stops counting as in progress at once, while its request is still held at the
    // server.
    EXPECT_FALSE(environment.isUpdateInProgress());
    Server().Control(R"({"release": "anon"})");
    // The released answer is a good one, yet the abandoned update still reports "0", so anyone
    // waiting for the finished notification gets an end.
    TesselResultInfo late = Finished();
    EXPECT_EQ(late.result, "0");
    EXPECT_FALSE(environment.isDataAvailable()) << "nothing adopted from the abandoned update";
    EXPECT_EQ(CountLines("More than one update was being performed."), 1);
}

TEST_F(TesselOmbrantTest, RepliesBecomeJsonDataOrErrors)
{
    Launch();
    // Requests are held back until the environment has its data, so the replies can only be tested
    // after a finished update.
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
    // A resultCode other than 0 becomes an error with the server's own code and message, and the
    // JSON stays readable. Text that does not parse gives 1006, and so does [1, 2], which is valid
    // JSON but not a dictionary.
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
        // The checks below rest on a completed response, so that is awaited as well as the handle.
        ASSERT_TRUE(Eventually([&] { return handle->response().isCompleted(); }));
        TesselErrorPtr error = handle->response().error();
        // A null error is mapped to an empty domain and code 0, so successes and failures share
        // the same comparisons.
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
    // The last recorded request belongs to the last case. The caller passed only appVer; hwId was
    // added from the environment's data.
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
    // The JSON content type is sent even though the caller passes an empty dictionary.
    EXPECT_EQ(Header(requests.back(), "Content-Type"), "application/json");
}

TEST_F(TesselOmbrantTest, HeldRequestsStartWhenTheEnvironmentHasItsDataAndEndAtCleanup)
{
    // While the director's answer is held the environment has no data, which is what makes the
    // network queue a request.
    Server().Control(
        R"({"path": "/director/api/iphone/getDirectionByBundle", "hold": "director", "times": 1})");
    Launch();
    auto* network = dynamic_cast<TesselOmbrantNetworkImpl*>(TesselOmbrantNetwork::getComponent());
    ASSERT_NE(network, nullptr);
    Server().WriteFile("held", R"({"resultCode": 0})");
    // 0 means not ended yet, 1 a good reply and -1 an error. It is atomic because the callback may
    // run on another thread than the test.
    std::atomic<int> ended{0};
    auto request = TesselOmbrantRequest::initWithAPI("/held", TESSEL_HTTP_GET);
    request->setBaseUrl(Server().Url(""));
    network->sendRequest(request, [&](TesselOmbrantNetworkConnectionHandle& handle)
                         { ended = handle.response().error() ? -1 : 1; });
    // Queued and not sent; it goes out only when the released director answer lets the update
    // finish.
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
    // Stays 0 if the callback does not run and becomes -1 if the request ends without an error, so
    // neither can be taken for 1005.
    int code = 0;
    auto request = TesselOmbrantRequest::initWithAPI("/held", TESSEL_HTTP_GET);
    request->setBaseUrl(Server().Url(""));
    network->sendRequest(request, [&](TesselOmbrantNetworkConnectionHandle& handle)
                         { code = handle.response().error() ? handle.response().error()->code() : -1; });
    EXPECT_EQ(network->pendingCount(), 1u);
    // Comes before the director is released. The other way round, the finished update could start
    // the request and leave nothing to end.
    network->cleanup();
    Server().Control(R"({"release": "director"})");
    // Read without waiting: cleanup has to run the callbacks of the held requests before it
    // returns.
    EXPECT_EQ(code, 1005);
    EXPECT_EQ(network->pendingCount(), 0u);
}

} // namespace
