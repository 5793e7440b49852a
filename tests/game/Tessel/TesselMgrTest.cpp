/*
 * Checks what the bridge reports when a board ends and how it behaves with and without a tracking
 * component. Launch brings up the core, registers the recorder if wanted and posts the launch
 * notice; BoardEndLogStats then turns a BoardStats into events, which reach the recorder through
 * logEvent. The tests read them back from its two parallel lists, with Pairs flattening each event
 * into short texts. Without a recorder, the lines printed to standard output are counted instead.
 */
#include "game/Tessel/TesselMgr.h"

#include "platform/services/ApplicationNotifications.h"
#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselBase.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Tracking/TesselTracking.h"

#include "services/Base/TesselTestEnvironment.h"

using namespace Vask;

namespace
{

// Stands in for the tracking component and keeps what the bridge sends.
struct RecordingTracking : TesselTracking
{
    std::string getComponentId() const override { return "com.qv.tessel.tracking"; }
    // Missing parameters, or a value that is no dictionary, are stored as an empty dictionary, so
    // types and events stay equally long and share their indexes.
    void logEvent(const std::string& type, const TesselValue* parameters) override
    {
        types.push_back(type);
        events.push_back(parameters && parameters->dictionary() ? *parameters->dictionary()
                                                                : TesselValue::Dictionary());
    }
    void addCustomSessionValue(const TesselValue&, const std::string&) override {}
    void clearCustomSessionData() override {}
    bool enable() const override { return enabled; }
    void setEnable(bool enable) override { enabled = enable; }

    bool enabled = false;
    std::vector<std::string> types;
    std::vector<TesselValue::Dictionary> events;
};

class TesselMgrTest : public VaskTest::TesselTestEnvironment
{
  protected:
    // A core whose tracking component is the recorder (or none).
    void Launch(bool withTracking)
    {
        // The result is dropped: the call makes sure that a core exists before the component is
        // registered and the launch is posted.
        TesselBaseCore::getInstance();
        if (withTracking)
            TesselBase::registerComponent(mTracking, "com.qv.tessel.tracking");
        NotificationCenter::Default().Post(ApplicationNotifications::kDidFinishLaunching);
    }

    static TesselMgr::BoardStats Cleared()
    {
        TesselMgr::BoardStats stats;
        // The id comes to 30064836611, which needs more than 32 bits; cut to 32 bits it would read
        // 65539, and the pairs that carry it would not match.
        stats.gameId = (7ull << 32) + (1ull << 16) + 3;
        stats.hasLevel = true;
        stats.selectedMaster = 4;
        stats.gameMode = 1;
        stats.score = 52000;
        stats.scoreAtClear = 2000;
        stats.shots = 9;
        stats.levelPlays = 3;
        stats.replaysOpened = 2;
        stats.zooms = 5;
        stats.muted = true;
        return stats;
    }

    // The pairs of one sent event as "keyType:value" texts.
    static std::vector<std::string> Pairs(const TesselValue::Dictionary& event)
    {
        std::vector<std::string> pairs;
        // Pairs are numbered from 1 without gaps, and the first missing number ends the list.
        for (int i = 1; event.count("keyType0" + std::to_string(i)); ++i)
            pairs.push_back(event.at("keyType0" + std::to_string(i)).description() + ":" +
                            event.at("keyValue0" + std::to_string(i)).description());
        return pairs;
    }

    std::shared_ptr<RecordingTracking> mTracking = std::make_shared<RecordingTracking>();
};

TEST_F(TesselMgrTest, FinishedBoardSendsSixCustomEvents)
{
    Launch(true);
    TesselMgr::BoardStats stats = Cleared();
    EXPECT_TRUE(TesselMgr::BoardEndLogStats(stats, 1));
    // A fatal check, because the loop below indexes the recorded events by the expected ones.
    ASSERT_EQ(mTracking->events.size(), 6u);
    for (const std::string& type : mTracking->types)
        EXPECT_EQ(type, "OMBRANTTRACKING::CUSTOM");
    const std::string game = std::to_string(stats.gameId);
    struct Expected
    {
        int eventType;
        std::vector<std::string> pairs;
    };
    std::vector<Expected> expected = {
        {2412, {"15:" + game, "15:257", "15:1"}},   {2413, {"15:" + game, "15:4", "15:Adventure"}},
        {2414, {"15:" + game, "14:52000", "15:9"}}, {2410, {"15:" + game, "15:2", "15:2"}},
        {2411, {"15:" + game, "15:1", "15:0"}},     {2437, {"15:" + game, "15:1", "15:50000"}},
    };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(mTracking->events[i].at("eventType"), TesselValue(expected[i].eventType)) << i;
        EXPECT_EQ(Pairs(mTracking->events[i]), expected[i].pairs) << i;
    }
}

TEST_F(TesselMgrTest, LevelKeysAndModeLabels)
{
    TesselMgr::BoardStats stats;
    // The key is (stage + 1) * 256 + (level + 1). Stage 0, level 0 gives 257, and stage 2, level 4
    // gives 3 * 256 + 5 = 773. Counting from 1 keeps 0 free to mean that there is no level.
    EXPECT_EQ(TesselMgr::LevelKey(stats), 0u) << "no level record";
    stats.hasLevel = true;
    EXPECT_EQ(TesselMgr::LevelKey(stats), 257u);
    stats.stage = 2;
    stats.level = 4;
    EXPECT_EQ(TesselMgr::LevelKey(stats), 773u);
    EXPECT_EQ(TesselMgr::ModeLabel(2), "Quick Play");
    EXPECT_EQ(TesselMgr::ModeLabel(8), "Dusklen Adventure");
    EXPECT_EQ(TesselMgr::ModeLabel(7), "");
    // The largest 64-bit value must come out in full, neither negative nor rounded.
    EXPECT_EQ(TesselMgr::MakeParam("15", 18446744073709551615ull).second, "18446744073709551615");
}

TEST_F(TesselMgrTest, WithoutTrackingEachEventSaysSoAndSwitchingStillWorks)
{
    Launch(false);
    testing::internal::CaptureStdout();
    TesselMgr::BoardEndLogStats(Cleared(), 2);
    std::string out = testing::internal::GetCapturedStdout();
    size_t lines = 0;
    // Each search starts one character past the last hit, so the same line is not counted twice.
    for (size_t at = out.find("Could not get a TesselTracking module to log custom event.\n");
         at != std::string::npos; at = out.find("Could not get a TesselTracking module", at + 1))
        ++lines;
    EXPECT_EQ(lines, 6u);
    TesselMgr::EnableTracking(true); // no component, no ids: nothing to crash on

    // Launch would otherwise meet the core that has already started without tracking.
    TesselBaseCore::resetForTesting();
    Launch(true);
    TesselMgr::EnableTracking(true);
    EXPECT_TRUE(mTracking->enabled);
}

} // namespace
