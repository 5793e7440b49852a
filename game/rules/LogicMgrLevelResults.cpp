/*
 * Answers end-of-level questions straight from the live rules: each call reads a field of mRules
 * or forwards to its method, and nothing is cached, so an answer reflects the rules at the time of
 * the call. Player indexes and style shots are brought into range before they reach an array.
 */
#include "game/rules/LogicMgrLevelResults.h"

#include "game/Field/PlayField.h"
#include "game/rules/LogicMgr.h"

namespace Vask
{

namespace
{

// A player index kept to the two players.
int Player(int player)
{
    // Any index but 1 means the first player, so -1 or 2 reads entry 0.
    return player == 1 ? 1 : 0;
}

} // namespace

bool LogicMgrLevelResults::BeatLevel()
{
    return mRules.BeatLevel();
}

bool LogicMgrLevelResults::ClearedLevel(bool strict)
{
    return mRules.ClearedLevel(strict);
}

bool LogicMgrLevelResults::AllPegsCleared()
{
    return mRules.mAllPegsCleared;
}

int LogicMgrLevelResults::GetScore(int player)
{
    return mRules.mScore[Player(player)];
}

std::string LogicMgrLevelResults::GetPlayerName(int player)
{
    return mRules.mPlayerName[Player(player)];
}

bool LogicMgrLevelResults::IsComputer(int player)
{
    return mRules.mIsComputer[Player(player)];
}

bool LogicMgrLevelResults::HasTypedPower(int player)
{
    return mRules.mPermanentPowerup[Player(player)] != POWERUP_NONE;
}

int LogicMgrLevelResults::GetStyleShotsLeft(StyleShot shot)
{
    // The value indexes mStyleShotCounts, so one outside the array reports none left.
    if (shot < 0 || shot >= NUM_STYLESHOTS)
        return 0;
    return mRules.mStyleShotCounts[shot];
}

int LogicMgrLevelResults::GetUniqueStyleShots()
{
    return mRules.GetUniqueStyleShots();
}

int LogicMgrLevelResults::GetStyleScore()
{
    return mRules.mLevelStylePoints;
}

int LogicMgrLevelResults::GetAdventureLevelReplayBonus()
{
    return mRules.GetAdventureLevelReplayBonus();
}

} // namespace Vask
