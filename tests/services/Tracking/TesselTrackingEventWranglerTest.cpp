#include "services/Tracking/TesselTrackingEventWrangler.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselPersistence.h"
#include "services/Base/TesselPersistenceService.h"
#include "services/Tracking/TesselTracking.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include "services/Base/LegacyArchive.h"
#include "services/Base/TesselTestEnvironment.h"

using namespace Vask;

namespace
{

// Stands in for the tracking component: "type" or "type duration" per event.
struct RecordingTracking : TesselTracking
{
    std::string getComponentId() const override { return "com.qv.tessel.tracking"; }
    void logEvent(const std::string& type, const TesselValue* parameters) override
    {
        const TesselValue* duration =
            parameters ? parameters->find(TESSELSTANDARD_KEY_MTX_DURATION) : nullptr;
        logged.push_back(type.substr(16) + (duration ? " " + duration->description() : ""));
    }
    void addCustomSessionValue(const TesselValue&, const std::string&) override {}
    void clearCustomSessionData() override {}
    bool enable() const override { return true; }
    void setEnable(bool) override {}
    std::vector<std::string> logged;
};

class TesselTrackingEventWranglerTest : public VaskTest::TesselTestEnvironment
{
  protected:
    void SetUp() override
    {
        TesselTestEnvironment::SetUp();
        RunLoop::Main().SetClock(mClock);
        Start();
    }
    void TearDown() override
    {
        TesselTestEnvironment::TearDown();
        RunLoop::Main().SetClock(nullptr);
    }

    // A launched core whose tracking component is the recorder.
    void Start()
    {
        TesselBaseCore::getInstance();
        TesselBase::registerComponent(mTracking, "com.qv.tessel.tracking");
        NotificationCenter::Default().Post(ApplicationNotifications::kDidFinishLaunching);
    }

    // Lets the holding window run out.
    void Wait(double seconds = TesselTrackingEventWrangler::kWaitingPeriod)
    {
        mClock->Advance(seconds);
        RunLoop::Main().RunPending();
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> logged;
        logged.swap(mTracking->logged);
        return logged;
    }

    std::shared_ptr<FakeRunLoopClock> mClock = std::make_shared<FakeRunLoopClock>();
    std::shared_ptr<RecordingTracking> mTracking = std::make_shared<RecordingTracking>();
};

TEST_F(TesselTrackingEventWranglerTest, StartKindFollowsTheCachedAndLegacyVersions)
{
    TesselTrackingEventWrangler wrangler;
    wrangler.onApplicationLaunchWithOptions(nullptr);
    Wait();
    wrangler.onApplicationLaunchWithOptions(nullptr);
    Wait();
    auto cache = TesselPersistenceService::getPersistenceForTesselComponent(
        TesselTrackingEventWrangler::kComponentId, TesselPersistence::kCache);
    const TesselValue older("6");
    cache->setValue(&older, "applicationBundleVersion");
    wrangler.onApplicationLaunchWithOptions(nullptr);
    Wait();
    EXPECT_EQ(Take(), (std::vector<std::string>{"APPSTART_AFTERINSTALL", "APPSTART_NORMAL",
                                                "APPSTART_AFTERUPGRADE"}));
    EXPECT_EQ(cache->getStringValue("applicationBundleVersion"), "7");

    // No cached version, but the older SDK ran an earlier version.
    TesselBaseCore::resetForTesting();
    std::filesystem::remove_all(mHome / "caches");
    ASSERT_TRUE(VaskTest::WriteLegacyArchive(
        mHome / "documents/mtxprods",
        R"({"root": [{"$record": "CoreUserInfo", "fields": {"appVersion": "5"}}]})"));
    Start();
    TesselTrackingEventWrangler upgraded;
    upgraded.onApplicationLaunchWithOptions(nullptr);
    Wait();
    EXPECT_EQ(Take(), std::vector<std::string>{"APPSTART_AFTERUPGRADE"});
}

TEST_F(TesselTrackingEventWranglerTest, HoldingWindowKeepsTheMoreTellingEvent)
{
    TesselTrackingEventWrangler wrangler;
    TesselValue fromUrl(
        TesselValue::Dictionary{{TesselTrackingEventWrangler::kLaunchOptionsUrlKey, "skelv://x"}});
    wrangler.onApplicationLaunchWithOptions(&fromUrl);
    wrangler.onApplicationOpenedByUrl("skelv://x", "", TesselValue());
    Wait();
    EXPECT_EQ(Take(), std::vector<std::string>{"APPSTART_FROMURL"});

    // A resume replaced by a URL resume, which starts no session clock.
    wrangler.onApplicationBackground();
    Take();
    ClearLines();
    wrangler.resume();
    wrangler.onApplicationOpenedByUrl("skelv://y", "", TesselValue());
    Wait();
    EXPECT_EQ(Take(), std::vector<std::string>{"APPRESUME_FROMURL"});
    wrangler.onApplicationBackground();
    EXPECT_EQ(Take(), std::vector<std::string>{"SESSION_END"});
    EXPECT_EQ(CountLines("No session start timestamp found while logging new session end!"), 1);

    // A push that arrives while the application is active reports nothing.
    wrangler.onPushNotificationReceivedWithUserInfo(
        TesselValue(TesselValue::Dictionary{{"app.resume.pn", "FALSE"}}));
    Wait();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TesselTrackingEventWranglerTest, SessionTimeIsRoundedToWholeSeconds)
{
    TesselTrackingEventWrangler wrangler;
    wrangler.resume();
    Wait();
    Wait(12.6); // since the session start was reported
    wrangler.onApplicationBackground();
    wrangler.onApplicationBackground();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"SESSION_START", "SESSION_TIME 13", "SESSION_END", "SESSION_END"}));
}

} // namespace
