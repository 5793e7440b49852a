#include "services/Tracking/TesselTrackingBase.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include "services/Base/TesselTestEnvironment.h"

using namespace Vask;

namespace
{

// The engine with an implementation that keeps one record per event and builds no request.
class BareTracking : public TesselTrackingBase
{
  public:
    BareTracking() : TesselTrackingBase("TesselTrackingBare") {}
    std::string getComponentId() const override { return "com.qv.tessel.trackingimpl.bare"; }
    std::optional<TesselValue::Array> convertEvent(const TesselTrackingEventBase& event) override
    {
        if (event.type == TESSELSTANDARD_SESSION_END)
            return std::nullopt;
        return TesselValue::Array{TesselValue::Dictionary{{"type", event.type}}};
    }
    std::shared_ptr<TesselOmbrantRequest> createPostRequest(const TesselTrackingSessionPtr&) override
    {
        return nullptr;
    }
    void prepareForPost() override
    {
        ++prepared;
        if (currentSessionObject()->countOfEvents() > 0)
            queueCurrentEventsForPost();
    }
    void Complete(bool failed) { onPostCompleted(sessionsToPost().front(), failed); }
    void StopTimer() { invalidatePostTimer(); }

    int prepared = 0;
};

class TesselTrackingBaseTest : public VaskTest::TesselTestEnvironment
{
  protected:
    void SetUp() override
    {
        TesselTestEnvironment::SetUp();
        TesselBaseCore::getInstance();
    }
};

TEST_F(TesselTrackingBaseTest, FailuresDoubleTheRetryDelayUpToFiveMinutes)
{
    BareTracking tracking;
    tracking.setup();
    tracking.setPostInterval(60.0);
    for (const char* type : {"TESSELSTANDARD::APPSTART_NORMAL", "TESSELSTANDARD::SESSION_START"})
    {
        TesselValue none;
        tracking.logEvent(type, &none);
        tracking.queueCurrentEventsForPost();
    }
    ASSERT_EQ(tracking.sessionsToPost().size(), 2u);
    std::vector<double> rearmed;
    for (int failure = 0; failure < 12; ++failure)
    {
        tracking.StopTimer();
        tracking.Complete(true);
        rearmed.push_back(tracking.armedPostTimerInterval().value_or(-1));
        if (failure == 2)
        {
            EXPECT_EQ(tracking.postRetryDelay(), 8.0);
        }
    }
    EXPECT_EQ(rearmed, (std::vector<double>{1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300, 300}));
    EXPECT_EQ(tracking.sessionsToPost().size(), 2u) << "a failed batch stays queued";

    tracking.StopTimer();
    tracking.Complete(false);
    EXPECT_EQ(tracking.armedPostTimerInterval(), 0.0) << "the next batch goes out at once";
    EXPECT_EQ(tracking.postRetryDelay(), 1.0);
    EXPECT_EQ(tracking.sessionsToPost().size(), 1u);
}

TEST_F(TesselTrackingBaseTest, SessionEndPostsAtOnceAndIntervalZeroPostsWithoutATimer)
{
    BareTracking tracking;
    tracking.setPostInterval(60.0);
    TesselValue none;
    tracking.logEvent(TESSELSTANDARD_SESSION_END, &none);
    EXPECT_EQ(tracking.prepared, 1) << "posted though nothing was converted";

    tracking.setPostInterval(0.0);
    tracking.logEvent(TESSELSTANDARD_APPSTART_NORMAL, &none);
    EXPECT_EQ(tracking.prepared, 2);
    EXPECT_EQ(tracking.sessionsToPost().size(), 1u);
}

TEST_F(TesselTrackingBaseTest, CustomValuesNeedAKeyAndAValue)
{
    BareTracking tracking;
    tracking.addCustomSessionValue(TesselValue(), "k");
    tracking.addCustomSessionValue(TesselValue("v"), "k");
    EXPECT_EQ(tracking.customSessionData(), (TesselValue::Dictionary{{"k", "v"}}));
    tracking.clearCustomSessionData();
    EXPECT_TRUE(tracking.customSessionData().empty());
}

} // namespace
