#pragma once

#include "services/Base/TesselBase.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselComponentManager.h"
#include "services/Base/TesselJson.h"
#include "services/Base/TesselOmbrantServerTest.h"
#include "services/Tracking/TesselTrackingOmbrantImpl.h"
#include "services/Tracking/TesselTrackingRegistration.h"

namespace VaskTest
{

// The tracking module on the loopback back end: its components registered with each new core,
// the tracking service answering success unless a test scripts a fault.
class TesselTrackingServerTest : public TesselOmbrantServerTest
{
  protected:
    static constexpr const char* kLogEventPath = "/tracking/api/core/logEvent";

    void SetUp() override
    {
        TesselOmbrantServerTest::SetUp();
        Server().WriteFile("tracking/api/core/logEvent", R"({"resultCode": 0})");
    }

    void TearDown() override
    {
        EndComponents();
        TesselOmbrantServerTest::TearDown();
    }

    // Cleans up and tears down the core's components: a replaced core's trackers and event
    // wrangler keep no timers or observers that would act on the next core.
    static void EndComponents()
    {
        if (!Vask::TesselBaseCore::exists())
            return;
        Vask::TesselComponentManager* components = Vask::TesselBaseCore::getInstance()->componentManager();
        components->cleanup();
        components->teardown();
    }

    // Registers the tracking module with a fresh core, launches and waits for the environment.
    TesselTrackingOmbrantImpl& LaunchTracking(bool waitForEnvironment = true)
    {
        Vask::TesselBaseCore::getInstance();
        Vask::TesselTrackingRegistration::registerComponents();
        Launch();
        if (waitForEnvironment)
        {
            EXPECT_TRUE(Finished().succeeded());
        }
        return Ombrant();
    }

    static TesselTrackingOmbrantImpl& Ombrant()
    {
        auto* tracking = dynamic_cast<TesselTrackingOmbrantImpl*>(
            Vask::TesselBase::getComponent(TesselTrackingOmbrantImpl::kComponentId));
        EXPECT_NE(tracking, nullptr);
        return *tracking;
    }

    // The bodies of the tracking posts the server saw, parsed.
    static std::vector<TesselValue> PostedBodies()
    {
        std::vector<TesselValue> bodies;
        for (const RecordedRequest& request : Server().Requests())
            if (request.path == kLogEventPath)
                bodies.push_back(Vask::TesselJson::parse(request.body).value_or(TesselValue()));
        return bodies;
    }

    // The "eventType" of each record in a list of records.
    static std::vector<std::string> EventTypes(const TesselValue::Array& records)
    {
        std::vector<std::string> types;
        for (const TesselValue& record : records)
            types.push_back(record.find("eventType") ? record.find("eventType")->description() : "?");
        return types;
    }

    static TesselValue::Dictionary Parameters(TesselValue::Dictionary entries) { return entries; }
};

} // namespace VaskTest
