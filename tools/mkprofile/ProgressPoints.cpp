#include "ProgressPoints.h"

#include "game/PlayerInfo.h"

namespace Vask
{

namespace
{

constexpr int kSecondPackFirstStage = 11;
constexpr int kFirstPackStages = 11;
constexpr int kSecondPackEnd = 23;

// Reached the start of a stage of the first pack, the story seen.
void AtFirstPackStage(PlayerInfo& p, int stage)
{
    p.mMaxStage[0] = stage;
    p.mMaxLevel[0] = 0;
    p.mLastStageStage[0] = stage;
    p.mLastStageLevel[0] = 0;
    p.mNeedShowStory[0] = false;
}

void WonFirstPack(PlayerInfo& p)
{
    AtFirstPackStage(p, kFirstPackStages);
    p.mAdventureWinCount[0] = 1;
}

void WonSecondPack(PlayerInfo& p)
{
    p.mMaxStage[1] = kSecondPackEnd;
    p.mMaxLevel[1] = 0;
    p.mLastStageStage[1] = kSecondPackEnd;
    p.mLastStageLevel[1] = 0;
    p.mNeedShowStory[1] = false;
    p.mAdventureWinCount[1] = 1;
}

} // namespace

const std::vector<ProgressPoint>& ProgressPoints()
{
    static const std::vector<ProgressPoint> points = {
        {"new", "a new profile", [](PlayerInfo&) {}},
        {"stage-1", "the first pack's stage 1 reached (duel open)",
         [](PlayerInfo& p) { AtFirstPackStage(p, 1); }},
        {"stage-3", "the first pack's stage 3 reached", [](PlayerInfo& p) { AtFirstPackStage(p, 3); }},
        {"first-won", "the first pack's adventure won once", WonFirstPack},
        {"second-won", "the second pack's adventure won once", WonSecondPack},
        {"both-won", "both adventures won once",
         [](PlayerInfo& p)
         {
             WonFirstPack(p);
             WonSecondPack(p);
         }},
        {"update", "a new profile with an update to announce",
         [](PlayerInfo& p) { p.mUpdateNoticeCount = 3; }},
    };
    return points;
}

const ProgressPoint* FindProgressPoint(const std::string& name)
{
    for (const ProgressPoint& point : ProgressPoints())
        if (name == point.name)
            return &point;
    return nullptr;
}

} // namespace Vask
