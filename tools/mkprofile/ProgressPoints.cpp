#include "ProgressPoints.h"
#include "SavedBoards.h"

#include "TarnLib/DataWriter.h"
#include "framework/core/PathUtil.h"
#include "game/GameMode.h"
#include "game/PlayerInfo.h"
#include "platform/AtomicFile.h"

#include <initializer_list>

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

// The second pack's stage 2 reached with no master portrait revealed yet and the all-levels-cleared
// room trophy won but not shown: the progress screen has two portraits and a trophy to reveal.
void SecondPackRevealsDue(PlayerInfo& p)
{
    p.mMaxStage[1] = kSecondPackFirstStage + 2;
    p.mMaxLevel[1] = 0;
    p.mLastStageStage[1] = kSecondPackFirstStage + 2;
    p.mLastStageLevel[1] = 0;
    p.mNeedShowStory[1] = false;
    p.mProgressPortrait = 0;
    p.mRoomTrophiesWon[ETROPHY_CLEARED] = 1;
}

// A quick-play game in progress on the first level: the saved game's header, as much as the
// continue question reads (score 12,345, 7 balls left, one shot). Its body is left out, so
// continuing it reports the saved game as unreadable.
void QuickPlaySaved(PlayerInfo& p)
{
    AtFirstPackStage(p, 3);
    DataWriter writer;
    writer.OpenMemory(64);
    writer.WriteLong(87); // the saved-game version
    writer.WriteBool(true);
    for (int value : {0, 1, 12345, 7, 0}) // challenge level, shots, score, balls left, challenge
        writer.WriteLong(unsigned(value));
    writer.WriteString("s01l1");
    writer.WriteBit(false); // one player
    writer.EndBit();
    const std::string path = p.GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
    MakeDirectories(GetFileDir(path));
    WriteFileAtomically(path, writer.GetDataPtr(), writer.GetDataLen(), nullptr);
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
        {"cleared", "levels 1-1 (aced) and 1-2 cleared, 1-3 the furthest",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 0);
             p.mMaxLevel[0] = 2;
             p.mClearedLevelSet[0] = {"s01l1", "s01l2"};
             p.mAcedLevelSet[0] = {"s01l1"};
         }},
        {"challenges", "the first pack's adventure won and its challenges 1 and 2 won",
         [](PlayerInfo& p)
         {
             WonFirstPack(p);
             p.mTrophySet[0] = {1, 2};
         }},
        {"update", "a new profile with an update to announce",
         [](PlayerInfo& p) { p.mUpdateNoticeCount = 3; }},
        {"second-reveals", "the second pack's stage 2 reached, two portraits and one trophy to reveal",
         SecondPackRevealsDue},
        {"quick-saved", "stage 3 reached and a quick-play game saved (its summary only)", QuickPlaySaved},
        {"spin-braking", "stage 3 reached, a quick-play game saved while the lucky-spin wheel brakes",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 3);
             SaveLuckySpinGame(p);
         }},
        {"level-end", "stage 3 reached, a quick-play game saved with its level ended and the results shown",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 3);
             SaveLevelEndGame(p);
         }},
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
