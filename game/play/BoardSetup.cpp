/*
 * Prepares a board for its game mode: which level file to load, who plays, and which music starts.
 * SyncModeOptions picks the level path and resets the rules' player flags, then calls
 * SyncCharacterOptions, which may turn some of those flags on again for an opponent or the
 * screensaver. That order matters, since resetting afterwards would undo the opponent's setup. The
 * characters chosen last are shared by all boards, so a random draw can avoid an immediate repeat
 * from one level to the next.
 */
#include "framework/app/VaskPlatform.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskString.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/records/TrophyMgr.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <strings.h>

namespace Vask
{

// One entry per player slot; -1 stands for no character chosen yet.
int Board::mLastRandomCharacter[2] = {-1, -1};

namespace
{

// A character number of 11 is a request to draw one at random, and SyncCharacterOptions replaces
// it before the rules see it.
constexpr int kRandomMaster = 11;
constexpr int kRandomAttempts = 50;
constexpr int kMinLevelAge = 10;
constexpr int kScreensaverSkill = 10;

std::string LevelPath(const std::string& name)
{
    return GetResourceDir() + "levels/" + name + ".dat";
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::char_traits<char>::length(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

} // namespace

// Turns a stored difficulty code into the skill the AI plays at, so code 2 becomes 10. Code 0 and
// codes not listed give 0.
int Board::OpponentSkill(int code)
{
    switch (code)
    {
    case -1:
        return -1;
    case 1:
        return 1;
    case 2:
        return 10;
    default:
        return 0;
    }
}

void Board::SyncModeOptions()
{
    LogicMgr& rules = *mLogicMgr;
    PlayerInfo* player = mApp->mPlayerInfo;
    switch (mGameMode)
    {
    case GAMEMODE_NONE:
        return;
    case GAMEMODE_REPLAY:
        mReplay.mMode = true;
        rules.mShowingReplay = rules.mReplay = true;
        mReplayDialog->SetMode(true, false, true);
        return;
    case GAMEMODE_SCREENSAVER:
    {
        // Without a player the application's own limits bound the draw, and the second pair stays
        // at -1.
        int maxStage = mApp->mMaxStage, maxLevel = mApp->mMaxLevel, maxStage2 = -1, maxLevel2 = -1;
        if (player)
        {
            maxStage = player->mMaxStage[0];
            maxLevel = player->mMaxLevel[0];
            maxStage2 = player->mMaxStage[1];
            maxLevel2 = player->mMaxLevel[1];
        }
        int stage = -1, level = -1;
        mApp->mStageMgr->GetRandomLevel(maxStage, maxLevel, maxStage2, maxLevel2, stage, level, false,
                                        kMinLevelAge, true, false);
        const StageInfo* stageInfo = mApp->mStageMgr->GetStageInfo(stage);
        const LevelInfo* levelInfo = stageInfo ? stageInfo->GetLevelInfo(level) : nullptr;
        if (levelInfo)
        {
            mLevelName = LevelPath(levelInfo->mName);
            SyncCharacterOptions();
        }
        return;
    }
    case GAMEMODE_CHALLENGE:
    {
        mTrophyInfo = mApp->mTrophyMgr->GetTrophyInfoById(mApp->mCurTrophyId);
        // The index is checked before mLevels is read. On failure the board and the application
        // both drop to no mode, so they stay in agreement and a later call returns at once.
        if (!mTrophyInfo || mTrophyLevelIndex < 0 ||
            mTrophyLevelIndex >= static_cast<int>(mTrophyInfo->mLevels.size()))
        {
            mGameMode = GAMEMODE_NONE;
            mApp->mGameMode = GAMEMODE_NONE;
            return;
        }
        // Clears what an earlier mode may have left, such as the screensaver's computer player in
        // slot 0, which SyncCharacterOptions does not reset itself.
        rules.mTwoPlayer = false;
        rules.mIsComputer[0] = rules.mIsComputer[1] = false;
        rules.mScreensaver = false;
        std::string name = mTrophyInfo->mLevels[mTrophyLevelIndex];
        // Matches both "rand" and "rand2"; the exact comparison below tells them apart. Use times
        // are reset only at the challenge's first level, so its later draws still see which levels
        // were used recently.
        if (StartsWithNoCase(name, "rand"))
        {
            if (mTrophyLevelIndex == 0)
                mApp->mStageMgr->ResetLastUseTimes();
            const bool skipExcluded = strcasecmp(name.c_str(), "rand2") == 0;
            if (const LevelInfo* drawn =
                    mApp->mStageMgr->GetRandomLevel(player, skipExcluded, kMinLevelAge, true))
                name = drawn->mName;
        }
        else if (strcasecmp(name.c_str(), "pick") == 0)
        {
            const LevelInfo* picked = mApp->GetCurLevelInfo();
            if (!picked)
                return;
            name = picked->mName;
        }
        mLevelName = LevelPath(name);
        SyncCharacterOptions();
        return;
    }
    default:
    {
        const LevelInfo* level = mApp->GetCurLevelInfo();
        if (!level)
            return;
        // An easter egg level keeps the path it already has, while the flags and characters are
        // still set below.
        if (!mEasterEggLevel)
            mLevelName = LevelPath(level->mName);
        rules.mTwoPlayer = false;
        rules.mIsComputer[0] = rules.mIsComputer[1] = false;
        rules.mScreensaver = false;
        if (mGameMode == GAMEMODE_DUEL)
            rules.mTwoPlayer = true;
        SyncCharacterOptions();
        return;
    }
    }
}

// Settles a character for each slot, starting from the player's selection, letting the mode
// override it, and finally resolving a random request. The rules receive the result only after
// both slots are known. Without a player nothing is changed, and the bool argument is ignored.
void Board::SyncCharacterOptions(bool)
{
    PlayerInfo* player = mApp->mPlayerInfo;
    if (!player)
        return;
    LogicMgr& rules = *mLogicMgr;

    std::string secondName = player->mPlayer2Name;
    if (secondName.empty())
        secondName = WStringToString(mApp->mLoc.GetString(493, L"Player2"));

    // The random draw uses whichever pack the player has got further in. With highest stages 4 and
    // 18, a is 4 and b is 7, so the range is 7 in pack 1; a tie goes to pack 0.
    const int a = std::min(player->mMaxStage[0], 10);
    const int b = std::min(player->mMaxStage[1] - 11, 11);
    const int drawRange = std::max(a, b);
    const int drawPack = a < b ? 1 : 0;

    int masters[2];
    for (int slot = 0; slot < 2; ++slot)
    {
        int master = player->mSelCharacters[slot];
        if (mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_DUSKLEN)
        {
            // The stage dictates the character until the player reaches the pack's last stage;
            // from then on the player's own selection stands.
            if (player->GetmMaxStage() < player->mPackLastStage)
                master = GetCharacterForStage(mApp->mCurStage - player->mPackFirstStage, GetGameLevelPack());
        }
        else if (mGameMode == GAMEMODE_CHALLENGE && mTrophyInfo)
        {
            if (slot == 0)
            {
                const int challengeMaster = mTrophyInfo->GetCharacterId(mTrophyLevelIndex);
                // An id of 0 or less keeps the player's selection here, whereas 0 is accepted as
                // an opponent's character below.
                if (challengeMaster > 0)
                    master = challengeMaster;
                mCharactersFixed = true;
            }
            else
            {
                const OpponentInfo* opponent = mTrophyInfo->GetOpponentInfo(mTrophyLevelIndex);
                if (!opponent || opponent->mCharacterId < 0)
                    rules.mTwoPlayer = false;
                else
                {
                    rules.mTwoPlayer = true;
                    rules.mIsComputer[1] = true;
                    secondName = WStringToString(mApp->mLoc.GetString(494, L"Computer"));
                    master = opponent->mCharacterId;
                    rules.mAISkill[1] = OpponentSkill(opponent->mDifficulty);
                }
            }
        }
        else if (mGameMode == GAMEMODE_SCREENSAVER)
        {
            master = kRandomMaster;
            rules.mTwoPlayer = false;
            rules.mScreensaver = true;
            rules.mScreensaverSkill = kScreensaverSkill;
            // The demo's only player is the computer opponent, playing at the screensaver's skill.
            rules.mIsComputer[0] = true;
            rules.mAISkill[0] = kScreensaverSkill;
        }

        // Reached by a selected character as well as by one the mode has set, so either may ask
        // for a draw.
        if (master == kRandomMaster)
        {
            // The range is an inclusive index, hence the + 1. A range of 7 with highest unlocked
            // character 4 gives min(8, 5) = 5, drawing 0 to 4. The clamp also keeps the divisor
            // from being zero.
            int n = drawRange + 1;
            n = std::min(n, mApp->GetMaxUnlockedCharacter() + 1);
            n = std::clamp(n, 1, 11);
            // With a single candidate a redraw cannot differ. Otherwise the last draw is kept even
            // if all attempts repeat the previous character.
            const int attempts = n < 2 ? 1 : kRandomAttempts;
            for (int i = 0; i < attempts; ++i)
            {
                master = GetCharacterForStage(Rand() % n, drawPack);
                if (master != mLastRandomCharacter[slot])
                    break;
            }
        }
        mLastRandomCharacter[slot] = master;
        masters[slot] = master;
    }

    rules.SetCharacters(masters[0], masters[1]);
    rules.mPlayerName[0] = player->mName;
    rules.mPlayerName[1] = secondName;
    if (mGameMode == GAMEMODE_DUEL)
    {
        rules.mIsComputer[1] = player->mComputerPlayer;
        if (player->mComputerPlayer)
            rules.mAISkill[1] = OpponentSkill(player->mComputerSkill);
    }
    // A character without info leaves that slot's power-up as it was.
    for (int slot = 0; slot < 2; ++slot)
        if (const CharacterInfo* info = mCharacterMgr->GetCharacterInfoSafe(masters[slot]))
            rules.mPowerupType[slot] = info->mPowerup;
    mInterfaceMgr->mRefreshCharacter = true;
}

// Replay, screensaver and no mode start no track here.
void Board::PlayMusic()
{
    switch (mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_QUICKPLAY:
    case GAMEMODE_DUEL:
    case GAMEMODE_ADVENTURE_DUSKLEN:
        mApp->PlayLevelMusicTrack();
        break;
    case GAMEMODE_CHALLENGE:
        mApp->PlayChallengeTrack();
        break;
    default:
        break;
    }
}

} // namespace Vask
