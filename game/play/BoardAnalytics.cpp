/*
 * Gathers figures from the board, the application and the rules into one value struct for the
 * bridge; each source that can be null is tested separately, so a missing one leaves just its own
 * fields as constructed.
 */
#include "game/play/BoardAnalytics.h"

#include "framework/app/VaskPlatform.h"
#include "game/play/Board.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"

namespace Vask
{

TesselMgr::BoardStats BoardAnalytics::Snapshot(Board& board)
{
    TesselMgr::BoardStats stats;
    // The cast keeps the packed bits: player 1, mode 2, game 3 gives 4294967296 + 131072 + 3 =
    // 4295098371.
    stats.gameId = static_cast<unsigned long long>(board.GameID());
    stats.gameMode = int(board.Mode());
    stats.replaysOpened = board.ReplayInfo().mButtonPresses;
    stats.zooms = board.Zoom().mTaps;
    if (AppRoles* app = board.App())
    {
        if (LevelInfo* level = app->GetCurLevelInfo())
        {
            stats.hasLevel = true;
            stats.stage = level->mStageNum;
            stats.level = level->mLevelNum;
        }
        if (app->mPlayerInfo)
            stats.selectedMaster = app->mPlayerInfo->mSelCharacters[0];
        stats.muted = app->IsMuted();
    }
    if (const LogicMgr* rules = board.Logic())
    {
        // Index 0 limits score and shots to the first player.
        stats.score = rules->Snapshot().mScore[0];
        stats.scoreAtClear = rules->Snapshot().mStartScore[0];
        stats.shots = rules->ShotStats()[0].mNumShots;
        // Derived, not stored: 3 wins and 2 losses report 5 plays.
        stats.levelPlays = rules->LevelStatistics().mNumWins + rules->LevelStatistics().mNumLosses;
    }
    stats.connected = IsConnectedToNetwork();
    return stats;
}

bool BoardAnalytics::BoardEndLogStats(Board* board, int result)
{
    if (board)
        TesselMgr::BoardEndLogStats(Snapshot(*board), result);
    return true;
}

} // namespace Vask
