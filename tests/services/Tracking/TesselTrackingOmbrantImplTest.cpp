#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselOmbrantIdManager.h"
#include "services/Base/TesselUtility.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include "TesselTrackingServerTest.h"
#include "services/Base/LegacyArchive.h"

using namespace Vask;

namespace
{

class TesselTrackingOmbrantImplTest : public VaskTest::TesselTrackingServerTest
{
  protected:
    static void Log(TesselTrackingOmbrantImpl& tracking, const char* type,
                    TesselValue::Dictionary parameters = {})
    {
        TesselValue value(std::move(parameters));
        tracking.logEvent(type, &value);
    }

    static const TesselValue& Field(const TesselValue& record, const char* key)
    {
        static const TesselValue kMissing("<missing>");
        const TesselValue* value = record.find(key);
        return value ? *value : kMissing;
    }
};

TEST_F(TesselTrackingOmbrantImplTest, HeldEventsOpenTheNextSessionAheadOfItsStart)
{
    TesselTrackingOmbrantImpl& tracking = LaunchTracking();
    tracking.setPostInterval(60.0);
    Log(tracking, OMBRANTTRACKING_CUSTOM, {{"eventType", "2410"}, {"keyType01", "15"}, {"keyValue01", "x"}});
    EXPECT_EQ(tracking.pendingEventCount(), 1u);
    EXPECT_EQ(tracking.currentSessionObject()->countOfEvents(), 0u);

    std::string before = TesselUtility::getUTCDateStringFormat(TesselUtility::currentTime());
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL);
    std::string after = TesselUtility::getUTCDateStringFormat(TesselUtility::currentTime());
    TesselValue::Array records = tracking.currentSessionObject()->events();
    ASSERT_EQ(EventTypes(records), (std::vector<std::string>{"2410", "10000"}));
    EXPECT_EQ(Field(records[0], "step"), TesselValue("1"));
    EXPECT_EQ(Field(records[1], "step"), TesselValue("2"));
    EXPECT_EQ(Field(records[0], "eventKeyType01"), TesselValue("15"));
    std::string session = Field(records[0], "session").description();
    EXPECT_EQ(Field(records[1], "session"), TesselValue(session));
    ASSERT_EQ(session.size(), 24u);
    EXPECT_EQ(session.find_first_not_of("0123456789"), std::string::npos);
    before.erase(8, 1);
    after.erase(8, 1);
    EXPECT_TRUE(session.substr(0, 14) >= before && session.substr(0, 14) <= after) << session;

    // The session end takes the next step; what follows before a new start is held back.
    Log(tracking, TESSELSTANDARD_SESSION_END);
    EXPECT_EQ(tracking.pendingEventCount(), 0u);
    EXPECT_FALSE(tracking.sessionId());
    Log(tracking, TESSELSTANDARD_PN_DISPLAY_OPT_IN);
    EXPECT_EQ(tracking.pendingEventCount(), 1u);
}

TEST_F(TesselTrackingOmbrantImplTest, CustomPairsFillGapsAndRefuseNumbersOutOfRange)
{
    TesselTrackingOmbrantImpl& tracking = LaunchTracking();
    tracking.setPostInterval(60.0);
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL);
    ClearLines();
    TesselTrackingEventBase event{
        OMBRANTTRACKING_CUSTOM,
        TesselValue::Dictionary{{"eventType", 2411}, {"keyType03", "t"}, {"keyValue01", "v"}}, 0.0};
    std::optional<TesselValue::Array> records = tracking.convertEvent(event);
    ASSERT_TRUE(records && records->size() == 1u);
    const TesselValue& record = records->front();
    EXPECT_EQ(Field(record, "eventType"), TesselValue("2411"));
    EXPECT_EQ(Field(record, "timestamp"), TesselValue("19700101_000000"));
    std::vector<std::pair<const char*, const char*>> pairs = {
        {"eventKeyType01", "0"}, {"eventKeyType02", "0"}, {"eventKeyType03", "t"},
        {"eventValue01", "v"},   {"eventValue02", ""},    {"eventValue03", ""}};
    for (const auto& [key, value] : pairs)
        EXPECT_EQ(Field(record, key), TesselValue(value)) << key;
    EXPECT_EQ(CountLines("Error: No corresponding"), 4);

    event.parameters = TesselValue::Dictionary{{"keyType11", "1"}};
    records = tracking.convertEvent(event);
    ASSERT_TRUE(records && records->size() == 1u);
    EXPECT_EQ(Field(records->front(), "eventType"), TesselValue("0"));
    EXPECT_EQ(records->front().find("eventKeyType11"), nullptr);
    EXPECT_EQ(CountLines("Error: Custom parameter number 11 is out of range of 1-10"), 1);
}

TEST_F(TesselTrackingOmbrantImplTest, UserIdChangeEndsTheSessionAndStartsAnother)
{
    TesselTrackingOmbrantImpl& tracking = LaunchTracking();
    tracking.setPostInterval(60.0);
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL);
    std::string oldSession = *tracking.sessionId();
    NotificationCenter::Default().Post(TESSEL_OMBRANT_ID_MANAGER_NOTIFICATION_OMBRANT_ID_CHANGED, nullptr,
                                       TesselOmbrantIdChange{std::string("100"), std::string("200")});
    std::vector<TesselTrackingSessionPtr> queued = tracking.sessionsToPost();
    ASSERT_EQ(queued.size(), 1u);
    TesselValue::Array closed = queued[0]->events();
    ASSERT_EQ(EventTypes(closed), (std::vector<std::string>{"10000", "20007"}));
    EXPECT_EQ(Field(closed[1], "session"), TesselValue(oldSession));
    EXPECT_EQ(Field(closed[1], "eventValue01"), TesselValue("100"));
    EXPECT_EQ(Field(closed[1], "eventValue02"), TesselValue("200"));
    EXPECT_EQ(queued[0]->sessionData()["uid"], TesselValue("100")) << "stamped with the previous id";

    TesselValue::Array opened = tracking.currentSessionObject()->events();
    ASSERT_EQ(EventTypes(opened), std::vector<std::string>{"10012"});
    EXPECT_EQ(Field(opened[0], "step"), TesselValue("1"));
    EXPECT_NE(Field(opened[0], "session"), TesselValue(oldSession));
}

TEST_F(TesselTrackingOmbrantImplTest, PostedBodyCarriesSessionDataAndRecords)
{
    TesselTrackingOmbrantImpl& tracking = LaunchTracking();
    Server().Clear();
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL); // a start arms the post timer with 0.1 s
    mClock->Advance(0.2);
    RunLoop::Main().RunPending();
    ASSERT_TRUE(Eventually([&] { return PostedBodies().size() == 1u && !tracking.isRequestInProgress(); }));
    TesselValue body = PostedBodies().front();
    EXPECT_EQ(Field(body, "schemaVer"), TesselValue("2"));
    EXPECT_EQ(Field(body, "sdkVer"), TesselValue("1.9.5.0620"));
    EXPECT_EQ(Field(body, "sellId"), TesselValue("77"));
    EXPECT_EQ(Field(body, "platform"), TesselValue("ios"));
    EXPECT_EQ(Field(body, "sundaleUser"), TesselValue("N"));
    EXPECT_EQ(Field(body, "now_timestamp").description().size(), 15u);
    const TesselValue::Array* events = Field(body, "events").array();
    ASSERT_TRUE(events && events->size() == 1u);
    EXPECT_EQ(Field(events->front(), "eventType"), TesselValue("10000"));
    EXPECT_EQ(Field(events->front(), "repostCount"), TesselValue("0"));
    EXPECT_TRUE(tracking.sessionsToPost().empty()) << "a posted batch leaves the queue";
}

TEST_F(TesselTrackingOmbrantImplTest, QueueSurvivesARestartAndAnOldQueueBecomesTheOpenBatch)
{
    Server().Control(R"({"path": "/tracking/api/core/logEvent", "status": 500})");
    TesselTrackingOmbrantImpl& tracking = LaunchTracking();
    tracking.setPostInterval(60.0);
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL);
    tracking.postPendingEvents(false);
    ASSERT_TRUE(Eventually([&] { return !PostedBodies().empty() && !tracking.isRequestInProgress(); }));
    tracking.suspend();
    ASSERT_EQ(tracking.sessionsToPost().size(), 1u);
    int attempts = tracking.sessionsToPost()[0]->repostCount();
    EXPECT_GE(attempts, 1);

    // Next launch: the queue is back, and an older layout's queue becomes the open batch.
    EndComponents();
    TesselBaseCore::resetForTesting();
    TesselBaseCore::getInstance();
    auto cache = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselTrackingOmbrantImpl::kComponentId, TesselPersistence::kCache);
    TesselValue old(TesselValue::Array{TesselValue::Dictionary{{"eventType", "10000"}},
                                       TesselValue::Dictionary{{"eventType", "2410"}}});
    cache->setValue(&old, "eventQueueOmbrantImpl");
    cache->setValue(nullptr, "currentSessionObjectOmbrantImpl");
    cache->synchronize();
    TesselTrackingOmbrantImpl& again = LaunchTracking(false);
    ASSERT_EQ(again.sessionsToPost().size(), 1u);
    EXPECT_EQ(again.sessionsToPost()[0]->repostCount(), attempts);
    EXPECT_EQ(EventTypes(again.sessionsToPost()[0]->events()), std::vector<std::string>{"10000"});
    EXPECT_EQ(EventTypes(again.currentSessionObject()->events()),
              (std::vector<std::string>{"10000", "2410"}));
    auto reread = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselTrackingOmbrantImpl::kComponentId, TesselPersistence::kCache);
    EXPECT_FALSE(reread->getValue("eventQueueOmbrantImpl")) << "the old layout leaves the cache";
    EXPECT_TRUE(again.armedPostTimerInterval());
}

TEST_F(TesselTrackingOmbrantImplTest, SwitchingOffPostsWhatItCanAndDropsTheRest)
{
    TesselTrackingOmbrantImpl& tracking = LaunchTracking();
    tracking.setPostInterval(60.0);
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL);
    Server().Clear();
    tracking.setEnable(false);
    ASSERT_TRUE(Eventually([&] { return PostedBodies().size() == 1u && !tracking.isRequestInProgress(); }));
    const std::vector<TesselValue> bodies = PostedBodies();
    const TesselValue::Array* events = Field(bodies[0], "events").array();
    ASSERT_TRUE(events);
    EXPECT_EQ(EventTypes(*events), (std::vector<std::string>{"10000", "30024"}));
    EXPECT_TRUE(tracking.sessionsToPost().empty());
    EXPECT_EQ(tracking.currentSessionObject()->countOfEvents(), 0u);
    EXPECT_FALSE(tracking.armedPostTimerInterval());
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL);
    EXPECT_EQ(tracking.currentSessionObject()->countOfEvents(), 0u) << "switched off: nothing is logged";

    ClearLines();
    tracking.setEnable(true);
    tracking.setEnable(true);
    EXPECT_EQ(CountLines("Tracking ENABLED"), 2);
}

TEST_F(TesselTrackingOmbrantImplTest, SwitchingOffWithQueuedBatchesPostsOnlyTheOldest)
{
    Server().Control(R"({"path": "/tracking/api/core/logEvent", "delay": 30, "times": 1})");
    TesselTrackingOmbrantImpl& tracking = LaunchTracking();
    tracking.setPostInterval(60.0);
    Log(tracking, TESSELSTANDARD_APPSTART_NORMAL);
    tracking.prepareForPost();
    Log(tracking, TESSELSTANDARD_SESSION_START);
    tracking.prepareForPost();
    ASSERT_EQ(tracking.sessionsToPost().size(), 2u);
    Server().Clear();
    Server().Control(R"({"path": "/tracking/api/core/logEvent", "delay": 30, "times": 1})");
    tracking.setEnable(false);
    EXPECT_TRUE(tracking.isRequestInProgress());
    EXPECT_TRUE(tracking.sessionsToPost().empty()) << "the rest is dropped";
    EXPECT_EQ(tracking.currentSessionObject()->countOfEvents(), 0u);
}

TEST_F(TesselTrackingOmbrantImplTest, FirstStartTakesTheSwitchFromBundleOrLegacyData)
{
    WriteInfo(R"({"CFBundleIdentifier": "local.test.app", "CFBundleVersion": "7",
                  "TesselConfiguration": "live", "DefaultTrackingEnableFlag": "Disable"})");
    TesselTrackingOmbrantImpl& disabled = LaunchTracking(false);
    EXPECT_FALSE(disabled.enable());
    EXPECT_EQ(disabled.pendingEventCount(), 1u) << "the opt-out record, held for want of a session";

    EndComponents();
    TesselBaseCore::resetForTesting();
    std::filesystem::remove_all(mHome / "documents");
    std::filesystem::remove_all(mHome / "caches");
    WriteInfo(
        R"({"CFBundleIdentifier": "local.test.app", "CFBundleVersion": "7", "TesselConfiguration": "live"})");
    ASSERT_TRUE(VaskTest::WriteLegacyArchive(
        mHome / "documents/mtxprods",
        R"({"root": [{"$record": "CoreUserInfo", "fields": {"userLoggingDisabled": true,
            "ageGateDateOfBirthYearMonth": "199001"}}]})"));
    TesselTrackingOmbrantImpl& legacy = LaunchTracking(false);
    EXPECT_FALSE(legacy.enable());
    EXPECT_EQ(legacy.pendingEventCount(), 0u) << "no opt-out record";
    EXPECT_EQ(legacy.customSessionData()["ageGateDob"], TesselValue("199001"));
}

} // namespace
