/*
 * Builds the text of the two marquees and hands it to their widgets. One pass reads the rules
 * snapshot, the trophy, the game mode and the interface's cached scores, then picks one of four
 * layouts: two players, adventure, challenge, or quick play and demo. Two players are tested
 * first, so a challenge against an opponent gets the two-player layout. InitLevel fills the stage,
 * level and score fields shown here and has to run first.
 */
#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "game/model/LevelResults.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/MarqueeWidget.h"

namespace Vask
{

namespace
{

// A null widget is skipped, so the layouts below can write both sides without testing first.
void SetMarquee(MarqueeWidget* marquee, const std::wstring& text)
{
    if (marquee)
        marquee->SetText(text, 0);
}

} // namespace

void InterfaceMgr::UpdateMarquees()
{
    const LogicMgr& rules = *mBoard->Logic();
    const RulesSnapshot now = rules.Snapshot();
    const TrophyInfo* trophy = mBoard->Challenge();
    const GameMode mode = mBoard->Mode();
    auto label = [this](int id, const wchar_t* fallback) { return mApp->mLoc.GetString(id, fallback); };
    // A localized text must take the same int placeholders in the same order as its fallback,
    // since a and b are passed on as they are. b stays 0 for texts with one placeholder.
    auto filled = [&](int id, const wchar_t* fallback, int a, int b = 0)
    { return StrFormat(label(id, fallback).c_str(), a, b); };
    const std::wstring score0 = CommaSeparate(mDispScore[0]);
    const std::string key = GetLevelKey();
    const LevelInfo* level =
        key.empty() || mApp->mStageMgr == nullptr ? nullptr : mApp->mStageMgr->GetLevelInfoByName(key);
    const int levels = trophy ? static_cast<int>(trophy->mLevels.size()) : 0;
    const int livesLeft = mBoard->Bookings().mTriesLeft;
    // The index counts from 0 and the display from 1: index 1 in a trophy of 5 levels reads "Chal.
    // 2/5".
    const int trophyLevel = mBoard->TrophyLevelIndex() + 1;

    std::wstring left, right;
    if (now.mTwoPlayer)
    {
        if (trophy == nullptr)
            left =
                StringToWString(rules.PlayerNameOf(0)) + L"\n" + filled(245, L"Balls %d", now.mNumBalls[0]);
        else
        {
            left = levels == 1 ? label(240, L"Challenge") : filled(241, L"Chal. %d/%d", trophyLevel, levels);
            left += L"\n";
            if (trophy->mLives < 2)
                left += filled(244, L"Balls %d", now.mNumBalls[0]);
            else if (livesLeft == 1)
                left += label(242, L"Last Life");
            else
                left += filled(243, L"Lives: %d", livesLeft);
        }
        right = StringToWString(rules.PlayerNameOf(1)) + L"\n" + filled(246, L"Balls %d", now.mNumBalls[1]);
        SetMarquee(mBoard->Marquees().mLeft, left + L"\n" + score0);
        SetMarquee(mBoard->Marquees().mRight, right + L"\n" + CommaSeparate(mDispScore[1]));
    }
    else if (mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_DUSKLEN)
    {
        const int first = mApp->mPlayerInfo ? mApp->mPlayerInfo->mPackFirstStage : 0;
        // mStageNum counts from 1, so taking off the pack's first stage numbers the stages within
        // the pack: mCurStage 12 with mPackFirstStage 11 gives 13 - 11, shown as stage 2.
        SetMarquee(mBoard->Marquees().mLeft,
                   filled(247, L"Stage: %d-%d", mStageNum - first, mLevelNum) + L"\n" + score0);
        if (key.empty())
            return;
        if (level)
            right = label(586, L"Ace Score\n") + CommaSeparate(level->mAceScore) + L"\n" +
                    label(587, L"Total Score") + L"\n" + CommaSeparate(mAdventureScore);
        else
            right = label(248, L"Total Score") + L"\n" + CommaSeparate(mAdventureScore);
        SetMarquee(mBoard->Marquees().mRight, right);
    }
    else if (mode == GAMEMODE_CHALLENGE && trophy)
    {
        left = label(249, L"Challenge Score\n") + score0;
        if (trophy->mLives < 2)
        {
            // The style score requirement wins over the unique-shot one. The first is on for any
            // value but 0, the second from 0 upward, so only a negative number switches the second
            // off.
            if (trophy->mStyleScoreReq != 0)
                left += label(698, L"\nStyle Shot Points\n") + CommaSeparate(now.mLevelStylePoints);
            else if (trophy->mUniqueStyleShotsReq >= 0)
                left +=
                    filled(699, L"\nUnique Style Shots\n%d",
                           mBoard->GetLevelResults() ? mBoard->GetLevelResults()->GetUniqueStyleShots() : 0);
        }
        else
            left +=
                L"\n" + (livesLeft == 1 ? label(250, L"Last Life") : filled(251, L"Lives: %d", livesLeft));
        SetMarquee(mBoard->Marquees().mLeft, left);
        right = levels == 1 ? label(700, L"Challenge") : filled(252, L"Chal. %d/%d", trophyLevel, levels);
        if (!trophy->mSmallDesc.empty())
            right += L"\n" + trophy->mSmallDesc;
        SetMarquee(mBoard->Marquees().mRight, right);
    }
    else
    {
        left = mode == GAMEMODE_SCREENSAVER ? label(253, L"Demo\n") : label(254, L"Quick Play\n");
        SetMarquee(mBoard->Marquees().mLeft, left + score0);
        if (mHighScore > 0)
        {
            if (key.empty())
                return;
            right = label(588, L"Top Score\n") + StringToWString(mHighScoreName) + L"\n" +
                    CommaSeparate(mHighScore);
            if (level)
                right += L"\n" + label(589, L"Ace Score\n") + CommaSeparate(level->mAceScore);
            SetMarquee(mBoard->Marquees().mRight, right);
        }
    }
    // The early returns above skip this, so a board without a level key keeps its flag set in
    // those layouts.
    mMarqueeDirty = false;
}

} // namespace Vask
