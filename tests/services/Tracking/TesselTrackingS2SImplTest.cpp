/*
 * Checks how the S2S tracking component turns an event into records and how it posts a batch of
 * them to the loopback server. Both tests launch through the base fixture first, then look the
 * live component up by its id. One calls the conversion directly and inspects the records it
 * returns. The other logs an event, moves the clock and runs the main loop, then reads the request
 * back from the server.
 */
#include "services/Tracking/TesselTrackingS2SImpl.h"
#include "platform/services/RunLoop.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include "TesselTrackingServerTest.h"

using namespace Vask;

namespace
{

class TesselTrackingS2SImplTest : public VaskTest::TesselTrackingServerTest
{
  protected:
    void SetUp() override
    {
        TesselTrackingServerTest::SetUp();
        Server().WriteFile("s2s/api/core/postEvents", R"({"resultCode": 0})");
    }

    static TesselTrackingS2SImpl& S2S()
    {
        // Needs LaunchTracking first, as that registers the tracking module with the core.
        auto* tracking = dynamic_cast<TesselTrackingS2SImpl*>(
            TesselBase::getComponent(TesselTrackingS2SImpl::kComponentId));
        EXPECT_NE(tracking, nullptr);
        return *tracking;
    }

    // Skips the queue and the network. An empty optional means that the event gives no record at
    // all.
    static std::optional<TesselValue::Array> Convert(TesselTrackingS2SImpl& s2s, const char* type,
                                                     TesselValue::Dictionary parameters = {})
    {
        return s2s.convertEvent(TesselTrackingEventBase{type, std::move(parameters), 0.0});
    }

    // Comparing descriptions lets a number and a string match alike, and "<missing>" keeps an
    // absent key apart from one that holds empty text.
    static std::string Text(const TesselValue& record, const char* key)
    {
        const TesselValue* value = record.find(key);
        return value ? value->description() : "<missing>";
    }
};

TEST_F(TesselTrackingS2SImplTest, EventsBecomeOneRecordEachOrNone)
{
    LaunchTracking();
    TesselTrackingS2SImpl& s2s = S2S();
    std::optional<TesselValue::Array> first = Convert(s2s, TESSELSTANDARD_APPSTART_AFTERINSTALL);
    std::optional<TesselValue::Array> second = Convert(s2s, TESSELSTANDARD_APPSTART_AFTERINSTALL);
    ASSERT_TRUE(first && first->size() == 1u && second && second->size() == 1u);
    const TesselValue& launch = first->front();
    EXPECT_EQ(Text(launch, "eventType"), "101");
    EXPECT_EQ(Text(launch, "eventName"), "Launch");
    EXPECT_EQ(Text(launch, "eventKeyType01"), "0");
    EXPECT_EQ(Text(launch, "transactionId").size(), 36u);
    // The same event converted twice must differ here, so the id belongs to the conversion and not
    // to the event type.
    EXPECT_NE(Text(launch, "transactionId"), Text(second->front(), "transactionId"));
    EXPECT_TRUE(s2s.armedPostTimerInterval()) << "a launch posts soon";

    // This custom type gives no record, unlike OMBRANTS2S_CUSTOM further down.
    for (const char* none : {TESSELSTANDARD_SESSION_END, TESSELSTANDARD_SESSION_TIME,
                             TESSELSTANDARD_USER_TRACKING_OPTOUT, OMBRANTTRACKING_CUSTOM})
        EXPECT_FALSE(Convert(s2s, none)) << none;

    // Drops the lines logged so far, so that the count of 1 below covers the purchase alone.
    ClearLines();
    std::optional<TesselValue::Array> purchase =
        Convert(s2s, TESSELSTANDARD_MTX_ITEM_PURCHASED, {{TESSELSTANDARD_KEY_MTX_CURRENCY, "EUR"}});
    ASSERT_TRUE(purchase);
    EXPECT_EQ(Text(purchase->front(), "eventValue01"), "EUR");
    EXPECT_EQ(Text(purchase->front(), "eventKeyType02"), "fvalue");
    // The parameter left out still gets its key pair, with empty text as the value, and costs one
    // log line rather than the whole record.
    EXPECT_EQ(Text(purchase->front(), "eventValue02"), "");
    EXPECT_EQ(CountLines("Error: missing event parameter"), 1);

    // Only pair 01 is given, so pair 02 shows the default key type "0".
    std::optional<TesselValue::Array> custom =
        Convert(s2s, OMBRANTS2S_CUSTOM,
                {{"eventType", "150"}, {"name", "Level"}, {"keyType01", "k"}, {"keyValue01", "v"}});
    ASSERT_TRUE(custom);
    EXPECT_EQ(Text(custom->front(), "eventType"), "150");
    EXPECT_EQ(Text(custom->front(), "eventKeyType01"), "k");
    EXPECT_EQ(Text(custom->front(), "eventKeyType02"), "0");
}

TEST_F(TesselTrackingS2SImplTest, BatchIsPostedWithItsAttributionBody)
{
    LaunchTracking();
    TesselTrackingS2SImpl& s2s = S2S();
    // Uses the very key the records are posted under, to show which of the two wins.
    s2s.addCustomSessionValue(TesselValue("mine"), "adEvents");
    Server().Clear();
    TesselValue none;
    s2s.logEvent(TESSELSTANDARD_APPSTART_AFTERINSTALL, &none);
    // The post waits on a timer, so time is moved on before the pending work runs.
    mClock->Advance(0.2);
    RunLoop::Main().RunPending();
    ASSERT_TRUE(Eventually(
        [&]
        {
            // The server can record a request before the component has handled the answer. Waiting
            // for both keeps the check of the emptied queue at the end from running too early.
            for (const auto& request : Server().Requests())
                if (request.path == "/s2s/api/core/postEvents")
                    return !s2s.isRequestInProgress();
            return false;
        }));
    VaskTest::RecordedRequest posted;
    for (const auto& request : Server().Requests())
        if (request.path == "/s2s/api/core/postEvents")
            posted = request;
    EXPECT_EQ(Query(posted)["apiVer"], TesselValue("1.0.0"));
    std::optional<TesselValue> body = TesselJson::parse(posted.body);
    ASSERT_TRUE(body && body->dictionary());
    EXPECT_EQ(Text(*body, "bundleId"), "local.test.app");
    EXPECT_EQ(Text(*body, "sellId"), "77");
    EXPECT_EQ(Text(*body, "carrierName"), "no carrier");
    EXPECT_EQ(Text(*body, "macAddress"), "");
    EXPECT_EQ(Text(*body, "ombrantId"), "4242");
    const TesselValue* records = body->find("adEvents");
    ASSERT_TRUE(records && records->array() && records->array()->size() == 1u)
        << "the records replace the custom value";
    EXPECT_EQ(Text(records->array()->front(), "eventType"), "101");
    EXPECT_TRUE(s2s.sessionsToPost().empty());
}

} // namespace
