#include "platform/services/ApplicationNotifications.h"
#include "platform/services/NotificationCenter.h"
#include "platform/services/RunLoop.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Tracking/TesselTrackingS2SImpl.h"

#include "TesselTrackingServerTest.h"

using namespace Vask;

namespace
{

// The whole road: the host's life-cycle notifications, the event wrangler, both tracking
// implementations and the loopback back end.
class TesselTrackingLifeCycleTest : public VaskTest::TesselTrackingServerTest
{
  protected:
    void SetUp() override
    {
        TesselTrackingServerTest::SetUp();
        Server().WriteFile("s2s/api/core/postEvents", R"({"resultCode": 0})");
    }

    // Runs the main loop's timers for `seconds` of the fake clock, a tenth at a time.
    void Pump(double seconds)
    {
        for (double done = 0.0; done < seconds; done += 0.1)
        {
            mClock->Advance(0.1);
            RunLoop::Main().RunPending();
        }
    }

    // The event types of every record the server got on `path` ("events" or "adEvents").
    static std::vector<std::string> Posted(const char* path, const char* key)
    {
        std::vector<std::string> types;
        for (const VaskTest::RecordedRequest& request : Server().Requests())
            if (request.path == path)
                if (std::optional<TesselValue> body = TesselJson::parse(request.body))
                    if (const TesselValue* records = body->find(key); records && records->array())
                        for (const std::string& type : EventTypes(*records->array()))
                            types.push_back(type);
        return types;
    }

    // True once neither tracker has a post in flight: the server records a post before the
    // tracker has its answer, and a post cut off by the suspend is sent again at the next launch.
    static bool PostsAnswered()
    {
        auto* s2s = dynamic_cast<TesselTrackingS2SImpl*>(
            TesselBase::getComponent(TesselTrackingS2SImpl::kComponentId));
        return !Ombrant().isRequestInProgress() && (!s2s || !s2s->isRequestInProgress());
    }

    static std::vector<std::string> Tracked() { return Posted("/tracking/api/core/logEvent", "events"); }
    static std::vector<std::string> Attributed() { return Posted("/s2s/api/core/postEvents", "adEvents"); }
};

TEST_F(TesselTrackingLifeCycleTest, LaunchesAndBackgroundReachTheBackEnd)
{
    LaunchTracking();
    Pump(0.5); // the held start goes out, then both posts
    ASSERT_TRUE(Eventually([&] { return !Tracked().empty() && !Attributed().empty() && PostsAnswered(); }));
    EXPECT_EQ(Tracked(), std::vector<std::string>{"10002"}) << "after install";
    EXPECT_EQ(Attributed(), std::vector<std::string>{"101"});

    // The next launch of the same version.
    TesselBaseCore::getInstance()->componentManager()->suspend();
    EndComponents();
    TesselBaseCore::resetForTesting();
    Server().Clear();
    Server().Control(R"({"path": "/", "body": "ok"})");
    LaunchTracking();
    Pump(0.5);
    ASSERT_TRUE(Eventually([&] { return !Tracked().empty() && PostsAnswered(); }));
    EXPECT_EQ(Tracked(), std::vector<std::string>{"10000"});

    // Going to the background reports the session time and end at once.
    Server().Clear();
    Server().Control(R"({"path": "/", "body": "ok"})");
    NotificationCenter::Default().Post(ApplicationNotifications::kDidEnterBackground);
    ASSERT_TRUE(Eventually([&] { return !Tracked().empty() && PostsAnswered(); }));
    EXPECT_EQ(Tracked(), (std::vector<std::string>{"10005", "20003"}));
}

} // namespace
