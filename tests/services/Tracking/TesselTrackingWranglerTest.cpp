/*
 * Checks that the tracking wrangler passes calls on to each registered implementation, that
 * switching reports the ones that refuse, and that cross promotion tags are kept in the
 * preferences. Two recording implementations are registered after the module's own components. The
 * launch notification makes the wrangler list them, and calls made through it then show up as text
 * in each recorder. Log lines are counted as well, so the log threshold is lowered to debug.
 */
#include "services/Tracking/TesselTrackingWrangler.h"
#include "platform/Preferences.h"
#include "platform/services/ApplicationNotifications.h"
#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Tracking/TesselTargetedCrossPromotionImpl.h"
#include "services/Tracking/TesselTrackingRegistration.h"

#include "services/Base/TesselTestEnvironment.h"

using namespace Vask;

namespace
{

// A tracking implementation that records what reaches it; `refuses` keeps its switch on.
struct RecordingTracking : TesselTracking
{
    explicit RecordingTracking(std::string id, bool refuses = false) : mId(std::move(id)), mRefuses(refuses)
    {
    }
    std::string getComponentId() const override { return mId; }
    void logEvent(const std::string& type, const TesselValue* parameters) override
    {
        // Null parameters add nothing after the type, not even a space.
        calls.push_back("log " + type + (parameters ? " " + parameters->description() : ""));
    }
    void addCustomSessionValue(const TesselValue& value, const std::string& key) override
    {
        calls.push_back("custom " + key + "=" + value.description());
    }
    void clearCustomSessionData() override { calls.push_back("clear"); }
    bool enable() const override { return mEnabled; }
    void setEnable(bool enable) override
    {
        // Notes what was asked before the refusal applies, so a refusing implementation lists
        // "off" too.
        calls.push_back(enable ? "on" : "off");
        // With mRefuses set, setEnable(false) leaves this true.
        mEnabled = mRefuses || enable;
    }

    std::string mId;
    bool mRefuses;
    bool mEnabled = true;
    // Kept in order of arrival, so a test can compare the whole sequence at once.
    std::vector<std::string> calls;
};

class TesselTrackingWranglerTest : public VaskTest::TesselTestEnvironment
{
  protected:
    void SetUp() override
    {
        TesselTestEnvironment::SetUp();
        // The core is created before anything registers, so that the components below belong to
        // it.
        TesselBaseCore::getInstance();
        Log().setThresholdLevel(TESSEL_LOG_DEBUG);
        TesselTrackingRegistration::registerComponents();
        // Registered out of alphabetical order: the list follows registration.
        TesselBase::registerComponent(mSecond, "com.qv.tessel.trackingimpl.zeta");
        TesselBase::registerComponent(mFirst, "com.qv.tessel.trackingimpl.alpha");
        mWrangler = dynamic_cast<TesselTrackingWrangler*>(
            TesselBaseCore::getInstance()->componentManager()->getComponent(
                TesselTrackingWrangler::kComponentId));
        // A fatal failure in SetUp keeps the test body from running, so tests can use the pointer
        // unchecked.
        ASSERT_NE(mWrangler, nullptr);
    }

    static void Launch()
    {
        // Implementations are listed only from this point on; calls made earlier reach none of
        // them.
        NotificationCenter::Default().Post(ApplicationNotifications::kDidFinishLaunching);
        Log().setThresholdLevel(TESSEL_LOG_DEBUG); // the launch reads the log's own settings
    }

    // Named by the alphabetical place of their ids, not by their place in the list: this one is
    // registered first.
    std::shared_ptr<RecordingTracking> mSecond = std::make_shared<RecordingTracking>("zeta");
    // The one that refuses to be switched off.
    std::shared_ptr<RecordingTracking> mFirst = std::make_shared<RecordingTracking>("alpha", true);
    TesselTrackingWrangler* mWrangler = nullptr;
};

TEST_F(TesselTrackingWranglerTest, ImplementationsFollowRegistrationOrderAndGetEveryCall)
{
    EXPECT_EQ(CountLines("Cannot find class with name"), 0) << "all five classes are built";
    mWrangler->addCustomSessionValue(TesselValue("v"), "early");
    EXPECT_TRUE(mSecond->calls.empty()) << "no implementation is listed before restore";

    Launch();
    ASSERT_EQ(TesselTracking::getComponent(), mWrangler);
    std::vector<TesselTracking*> listed = mWrangler->trackingComponents();
    // The module's two implementations and the two recorders; the wrangler does not list itself.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0], TesselBase::getComponent("com.qv.tessel.trackingimpl.ombrant"));
    EXPECT_EQ(listed[1], TesselBase::getComponent("com.qv.tessel.trackingimpl.s2s"));
    EXPECT_EQ(listed[2], mSecond.get());
    EXPECT_EQ(listed[3], mFirst.get());

    TesselValue parameters(TesselValue::Dictionary{{"eventType", 2410}});
    mWrangler->logEvent("OMBRANTTRACKING::CUSTOM", &parameters);
    mWrangler->addCustomSessionValue(TesselValue("v"), "k");
    mWrangler->clearCustomSessionData();
    std::vector<std::string> expected = {"log OMBRANTTRACKING::CUSTOM {eventType = 2410; }", "custom k=v",
                                         "clear"};
    // An exact match also shows that the "early" value, added before the launch, was not held back
    // and delivered later.
    EXPECT_EQ(mSecond->calls, expected);
    EXPECT_EQ(mFirst->calls, expected);
}

TEST_F(TesselTrackingWranglerTest, SwitchingReachesEachImplementationAndReportsRefusals)
{
    Launch();
    ClearLines();
    mWrangler->setEnable(false);
    EXPECT_EQ(CountLines("TRACK: DISABLE tracking"), 1);
    EXPECT_EQ(mSecond->calls, std::vector<std::string>{"off"});
    EXPECT_EQ(mFirst->calls, std::vector<std::string>{"off"});
    EXPECT_FALSE(mSecond->enable());
    // setEnable returns nothing, so a refusal shows only when enable() is read afterwards.
    EXPECT_EQ(CountLines("TRACK: DISABLE failed for tracking component, "), 1) << "the refusing one";
    EXPECT_TRUE(mWrangler->enable()) << "one implementation is still on";
    mFirst->mRefuses = false;
    // Switched off directly, past the wrangler. Its answer changes all the same, so it comes from
    // the implementations and not from a remembered flag.
    mFirst->setEnable(false);
    EXPECT_FALSE(mWrangler->enable());
}

TEST_F(TesselTrackingWranglerTest, CrossPromotionTagsDefaultLoadAndSave)
{
    Launch();
    auto* tags =
        dynamic_cast<TesselTargetedCrossPromotionImpl*>(TesselTargetedCrossPromotion::getComponent());
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->getTargetingFlag(), R"(FB="N"&OM="N"&OMCURRENT="N"&SP="N")");
    tags->updateTag(3, TesselValue("Y"));
    EXPECT_EQ(tags->getTagValue(3), TesselValue("Y"));
    // A tag that was not set reads as empty, not as "N".
    EXPECT_FALSE(tags->getTagValue(4));

    // A second object, set up by hand, has only the stored preferences to learn the changed tag
    // from.
    TesselTargetedCrossPromotionImpl reloaded;
    reloaded.setup();
    EXPECT_EQ(reloaded.getTagValue(3), TesselValue("Y")) << "saved in the user defaults";

    // Text that does not parse leaves no tags at all; the "N" defaults do not come back.
    Preferences::Shared().Set(TesselTargetedCrossPromotionImpl::kUserDefaultsKey, std::string("{not json"));
    TesselTargetedCrossPromotionImpl unreadable;
    unreadable.setup();
    EXPECT_FALSE(unreadable.getTagValue(3));
    EXPECT_EQ(unreadable.getTargetingFlag(), "");
}

} // namespace
