// The end-of-level tally: its values and the counting that runs the shown values up to them.

#include "game/Catalogue/Resources.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SoundMgr.h"

#include <algorithm>

namespace Vask
{

namespace
{

// DrawTwoPlayerResult counts the duel scores up over its own constant of the same name, so the two
// must stay equal for the sound to stop when the figures do.
constexpr int kDuelCountTicks = 200;
constexpr int kDuelSoundGap = 10;
constexpr int kAdventureViewWait = 30;
constexpr int kLevelScorePause = 50;
constexpr int kBonusPause = 100;
constexpr int kCompleteDelayEnd = 50;
constexpr int kPitchEvery = 10;

} // namespace

// The step is cut short at final: shown 950, final 1000 and step 100 give 50. A shown value above
// final gives a negative result, landing on final in one call.
int EndLevelDialog::GetScoreInc(int shown, int final, int step)
{
    // In 64 bits: a shown value near the top of int plus a step must not wrap.
    return static_cast<int>(std::min<int64_t>(int64_t(shown) + step, final) - shown);
}

void EndLevelDialog::ComputeStats()
{
    LogicMgr& rules = *mBoard->Logic();
    PlayerInfo* profile = mApp->mPlayerInfo;
    const GameStats& stats = rules.ShotStats()[0];

    mCompleteDelay = 0;
    mAceScore = 0;
    if (mApp->mStageMgr != nullptr)
        if (const StageInfo* stage = mApp->mStageMgr->GetStageInfo(mStage))
            if (const LevelInfo* level = stage->GetLevelInfo(mLevel))
                mAceScore = level->mAceScore;

    // Shown values start at 0 and UpdateStats raises them to their finals.
    mAdventureTotalShown = mLevelScoreShown = mTryBonusShown = mFeverPointsShown = 0;
    mStylePointsShown = mShotPointsShown = mEfficiencyBonusShown = 0;

    const int adventure = profile != nullptr ? profile->GetmAdventureScore() : 0;
    mEfficiencyBonus = 0;
    mRetries = 0;
    if (mJustBeatAdventure && profile != nullptr)
    {
        mEfficiencyBonus = profile->GetAdventureEfficiencyBonus();
        mRetries = profile->GetmAdventureNumRetries();
    }

    // With an adventure score of 50000, a level score of 12000, a try bonus of 3000 and no
    // efficiency bonus, the shown total starts at 35000 and the count adds the 15000 back.
    mLevelScore = rules.Snapshot().mScore[0];
    mTryBonus = rules.GetAdventureLevelReplayBonus();
    mAdventureTotal = adventure;
    // The board has added the level, its try bonus and the efficiency bonus already.
    mAdventureTotalShown = adventure - mLevelScore - mTryBonus - mEfficiencyBonus;

    mFeverPoints = stats.mBestFever;
    mShots = stats.mNumShots;
    mPercentCleared = 0;
    // An empty peg list would divide by zero. The result truncates: 2 of 3 pegs gives 66.
    if (!rules.Pegs().empty())
        mPercentCleared = static_cast<int>(int64_t(rules.Snapshot().mLevelPegsHit) * 100 /
                                           static_cast<int64_t>(rules.Pegs().size()));
    mFreeBalls = stats.GetTotalFreeBalls();
    mStylePoints = stats.GetTotalStylePoints();
    // Taken as the remainder, so the three parts add up to the level score exactly; UpdateStats
    // relies on that to end on mLevelScore.
    mShotPoints = mLevelScore - mFeverPoints - mStylePoints;

    const GameMode mode = mBoard->Mode();
    const bool adventureMode = mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_DUSKLEN;
    // With the shown values already at their finals, UpdateStats finds no difference in them to
    // count.
    if (!rules.BeatLevel() || !adventureMode)
    {
        mAdventureTotalShown = mAdventureTotal;
        mLevelScoreShown = mLevelScore;
        mTryBonusShown = mTryBonus;
        mFeverPointsShown = mFeverPoints;
        mStylePointsShown = mStylePoints;
        mShotPointsShown = mShotPoints;
    }
}

void EndLevelDialog::Update()
{
    SkelvDialog::Update();
    // Ticks stand still while the dialog scrolls, so the tally starts only once it has settled.
    if (mVisible && !IsScrolling() && mWidgetManager != nullptr)
    {
        UpdateStats();
        ++mTallyTicks;
    }
    // Fresh entries take their colour from mTallyTicks, so the table needs repainting as it
    // advances.
    if (mHighScores != nullptr)
        MarkDirty();
}

void EndLevelDialog::UpdateStats()
{
    if (mAdventureWinView && mTallyTicks < kAdventureViewWait)
        return;
    // Zero means not started. Advancing before the block below lets the first tick be seen as 1.
    if (mCompleteTicks != 0)
        ++mCompleteTicks;
    // Stands above the pause check so that this delay keeps running during the bonus pause.
    if (mJustBeatAdventure && mCompleteDelay >= 1 && mCompleteDelay < kCompleteDelayEnd)
    {
        ++mCompleteDelay;
        if (mCompleteDelay == kCompleteDelayEnd)
            mCompleteTicks = 1;
    }
    SoundMgr* sounds = mBoard->Sounds();
    if (mShowTwoPlayerResult && mTallyTicks < kDuelCountTicks && sounds != nullptr)
        sounds->AddSound(SOUND_SCORECOUNTER, kDuelSoundGap);
    if (mTallyPause >= 1)
    {
        --mTallyPause;
        return;
    }

    struct Pair
    {
        int* shown;
        int final;
        int step;
        bool levelScore; // also raises the level score
    } const pairs[] = {
        {&mShotPointsShown, mShotPoints, kScoreStep, true},
        {&mFeverPointsShown, mFeverPoints, kScoreStep, true},
        {&mStylePointsShown, mStylePoints, kScoreStep, true},
        {&mTryBonusShown, mTryBonus, kScoreStep, false},
        {&mEfficiencyBonusShown, mEfficiencyBonus, kEfficiencyStep, false},
    };
    // Only the first unfinished value moves in a tick, so the array's order is the order of
    // counting.
    const auto* pair =
        std::find_if(std::begin(pairs), std::end(pairs), [](const Pair& p) { return *p.shown != p.final; });
    if (pair == std::end(pairs))
        return;
    const int inc = GetScoreInc(*pair->shown, pair->final, pair->step);
    *pair->shown += inc;
    // The total takes the same increment as its part, which keeps both in step to the end.
    mAdventureTotalShown += inc;
    if (pair->levelScore)
    {
        mLevelScoreShown += inc;
        if (mLevelScoreShown == mLevelScore)
            mTallyPause = kLevelScorePause;
    }
    else if (mCompleteDelay == 0 && mTryBonusShown == mTryBonus)
    {
        // Leaving 0 makes this branch run once per tally, and starts the delay that leads to
        // mCompleteTicks.
        mCompleteDelay = 1;
        mTallyPause = kBonusPause;
        mCounterPitch = 0.0f;
    }

    if (mTallyTicks % kPitchEvery == 0 && sounds != nullptr)
    {
        mCounterPitch += 1.0f;
        sounds->AddSoundPitch(SOUND_SCORECOUNTER, mCounterPitch, 1);
    }
    if (InterfaceMgr* frame = mBoard->Interface())
    {
        frame->mAdventureScore = mAdventureTotalShown;
        frame->mMarqueeDirty = true;
    }
    mBoard->MarkDirty();
}

} // namespace Vask
