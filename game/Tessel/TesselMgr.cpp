/*
 * Turns a finished board's figures into analytics events and hands them to the tracking component.
 * BoardEndLogStats writes each figure as text through MakeParam, and LogEvent numbers the pairs
 * into one dictionary and sends it. The events share the game id as their first parameter, which
 * ties them together. Without the core or the component, LogEvent prints a line and returns, so
 * the caller notices no difference.
 */
#include "game/Tessel/TesselMgr.h"

#include "services/Base/TesselBase.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselOmbrantEnvironment.h"
#include "services/Base/TesselValue.h"
#include "services/Tracking/TesselTracking.h"
#include "services/Tracking/TesselTrackingConstants.h"

#include <cstdio>
#include <optional>

namespace Vask
{

TesselMgr::Param TesselMgr::MakeParam(std::string keyType, std::string value)
{
    return {std::move(keyType), std::move(value)};
}

TesselMgr::Param TesselMgr::MakeParam(std::string keyType, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return {std::move(keyType), text};
}

TesselMgr::Param TesselMgr::MakeParam(std::string keyType, unsigned long long value)
{
    // A 64-bit value has at most 20 digits, so the buffer holds it with room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%llu", value);
    return {std::move(keyType), text};
}

void TesselMgr::LogEvent(EEvents event, const std::vector<Param>& params)
{
    // A program without the SDK's registrars has no core; the bridge does not make one.
    auto* tracking = TesselBaseCore::exists()
                         ? dynamic_cast<TesselTracking*>(TesselBase::getComponent("com.qv.tessel.tracking"))
                         : nullptr;
    if (!tracking)
    {
        std::printf("Could not get a TesselTracking module to log custom event.\n");
        return;
    }
    TesselValue::Dictionary parameters;
    parameters["eventType"] = int(event);
    // Numbering starts at 1, and the 0 in the key is plain text, not padding: three parameters
    // give keyType01 to keyType03, each beside a keyValue of the same number.
    int counter = 1;
    for (const Param& param : params)
    {
        char key[32];
        std::snprintf(key, sizeof key, "keyType0%d", counter);
        parameters[key] = param.first;
        std::snprintf(key, sizeof key, "keyValue0%d", counter);
        parameters[key] = param.second;
        ++counter;
    }
    TesselValue value(std::move(parameters));
    tracking->logEvent(OMBRANTTRACKING_CUSTOM, &value);
}

void TesselMgr::EnableTracking(bool enable)
{
    std::optional<std::string> deviceId;
    std::optional<std::string> ombrantId;
    if (!TesselBaseCore::exists())
        return;
    // The two components are looked up separately, so a missing one does not keep the other from
    // being used.
    if (TesselTracking* tracking = TesselTracking::getComponent())
        tracking->setEnable(enable);
    if (TesselOmbrantEnvironment* environment = TesselOmbrantEnvironment::getComponent())
    {
        deviceId = environment->getQVDeviceId();
        ombrantId = environment->getOmbrantId();
    }
    // An absent id prints as empty text.
    char text[512];
    std::snprintf(text, sizeof text, "Your QVDeviceId is %s\nYour OmbrantID is %s",
                  deviceId.value_or("").c_str(), ombrantId.value_or("").c_str());
    displayAlertViewWithMessage(text);
}

void TesselMgr::displayAlertViewWithMessage(const std::string&) {}

unsigned long long TesselMgr::LevelKey(const BoardStats& stats)
{
    if (!stats.hasLevel)
        return 0;
    // The added ones keep the first level, 1 * 256 + 1 = 257, apart from the 0 that stands for no
    // level. Stage 2, level 4 gives 3 * 256 + 5 = 773. Keys stay distinct while a stage has no
    // level index above 254.
    return (unsigned long long)(stats.stage + 1) * 256 + (unsigned long long)(stats.level + 1);
}

std::string TesselMgr::ModeLabel(int gameMode)
{
    switch (gameMode)
    {
    case 0:
        return "none";
    case 1:
        return "Adventure";
    case 2:
        return "Quick Play";
    case 3:
        return "Duel";
    case 4:
        return "Trophy";
    case 5:
        return "Replay";
    case 6:
        return "Screensaver";
    case 8:
        return "Dusklen Adventure";
    // Mode 7 has no label either and ends up here with the unknown numbers.
    default:
        return "";
    }
}

bool TesselMgr::BoardEndLogStats(const BoardStats& stats, int result)
{
    const unsigned long long game = stats.gameId;
    LogEvent(EVENT_BOARD_RESULT,
             {MakeParam("15", game), MakeParam("15", LevelKey(stats)), MakeParam("15", result)});
    LogEvent(EVENT_BOARD_MODE, {MakeParam("15", game), MakeParam("15", stats.selectedMaster),
                                MakeParam("15", ModeLabel(stats.gameMode))});
    LogEvent(EVENT_BOARD_SCORE,
             {MakeParam("15", game), MakeParam("14", stats.score), MakeParam("15", stats.shots)});
    // One play is taken off the level record's count, so 4 wins and losses are reported as 3.
    LogEvent(EVENT_BOARD_REPLAYS, {MakeParam("15", game), MakeParam("15", stats.levelPlays - 1),
                                   MakeParam("15", stats.replaysOpened)});
    LogEvent(EVENT_BOARD_DEVICE, {MakeParam("15", game), MakeParam("15", stats.muted ? 1 : 0),
                                  MakeParam("15", stats.connected ? 1 : 0)});
    // Zooms are reduced to yes or no. The last figure is the score gained since the clear: 12000
    // now and 9500 then gives 2500.
    LogEvent(EVENT_BOARD_ZOOM, {MakeParam("15", game), MakeParam("15", stats.zooms > 0 ? 1 : 0),
                                MakeParam("15", stats.score - stats.scoreAtClear)});
    return true;
}

} // namespace Vask
