// The second half of a turn: the shot's end and its texts, the tally wait with the no-orange
// penalty and the score tripler, the total-miss coin flip, the wait before the next turn, and
// the level's end with its dialog, the screensaver's restart and the end of a replay.

#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Vask
{

namespace
{

constexpr int kPenaltyPercent = -25;       // of the player's score, without a challenge's own
constexpr int kTriplerShowStep = 75;       // the tripled score shows at this step of the sequence
constexpr int kTriplerLastStep = 124;      // the sequence ends after this step
constexpr int kDuelTurnWait = 149;         // a duel's post-shot wait lasts longer than this
constexpr int kLevelEndWait = 100;         // steps before the dialog, the restart or the browser
constexpr int kInstantReplayEndStep = 140; // the instant replay's closing text
constexpr int kShotTextDuration = 100000;
constexpr int kShotTextHidden = -1000; // a frame that keeps a text back until it is shown
constexpr int kShotTextFont = 8;
constexpr int kShotScoreFont = 16;

std::string Comma(int value)
{
    return VaskCommon::WStringToUTF8String(CommaSeparate(value));
}

// A pixel row of the layout as board units.
float RowUnits(int pixels, int displayHeight)
{
    // The board is 600 units high at every display size: row 300 on a display 1200 pixels high
    // becomes 150.
    return static_cast<float>(pixels) * 600.0f / static_cast<float>(displayHeight);
}

} // namespace

// An orange hit always clears the penalty. Without one a duel always applies it, while a single
// player has it only if the challenge sets a percentage, which may also be positive and then works
// as a bonus.
bool LogicMgr::IsShotScorePenalty()
{
    if (mHitGoalRir)
        return false;
    if (mTwoPlayer)
        return true;
    const TrophyInfo* trophy = CurTrophy();
    return trophy != nullptr && trophy->mScorePenaltyForNoOrange != 0;
}

// Ends the shot in one of two ways: a pending extender gives the player another go without a
// tally, and otherwise the texts and counters are prepared for UpdatePostShot.
void LogicMgr::FinishShot()
{
    Raise(RulesEvents::YinYangEye{false, false});
    if (mIsComputer[mCurPlayer] && mPowerupTurns[POWERUP_FLIPPERS][mCurPlayer] > 0 && mFlipperAIFrame >= 0)
        FlipperClick(false);
    mField.SetSlowMo(false, 250);
    WriteClickTimes();

    if (mShotExtenderPending && !mFever)
    {
        mTexts.EraseText(mShotTextId);
        mShotTextId = 0;
        const Gun* gun = GetGun();
        FloatingText* text = AddStandardText("Shot Extender!", gun != nullptr ? gun->mCenterX : 0,
                                             (gun != nullptr ? gun->mCenterY : 0) + 60, -1);
        text->mDuration = 200;
        text->mBlinkFrames = 120;
        text->mVelY = 0;
        // Cleared on use, so the next end of the shot reaches the tally below.
        mShotExtenderPending = false;
        // An extra ball comes along if the player has none left or, outside a duel, if the shot
        // has reached the first extra-ball mark.
        if (mNumBalls[mCurPlayer] < 1 || (!mTwoPlayer && mShotScore >= kExtraBallScores[0]))
            IncNumBalls(1, 0, false);
        mCornerText = L"ShotExtender";
        SetState(LOGIC_SHOTEXTENDER);
        return;
    }

    Raise(RulesEvents::TallyStarted{});
    SetState(LOGIC_POSTSHOT);
    mTexts.EraseText(mShotTextId);
    mTexts.EraseText(mTurnTextId);
    mShotTextId = mTurnTextId = 0;

    const bool penalty = IsShotScorePenalty();
    // A duel shows its lines even for a shot worth nothing, because missing the oranges costs
    // points there.
    if ((mShotSubtotal != 0 || mTwoPlayer) && !mFever)
    {
        std::string line1 = "No Orange", line2 = "-25%";
        const TrophyInfo* trophy = CurTrophy();
        if (!penalty)
        {
            line1 = Comma(mShotSubtotal) + " x Pegs\n";
            line2.clear();
        }
        else if (trophy != nullptr && trophy->mScorePenaltyForNoOrange != 0)
        {
            char percent[32];
            std::snprintf(percent, sizeof percent, "%d%%", trophy->mScorePenaltyForNoOrange);
            line2 = percent;
        }
        const float x = static_cast<float>(BOARD_FLOATING_TEXT_POS_X);
        FloatingText* subtotal = AddStandardText(
            line1, x, RowUnits(BOARD_FLOATING_TEXT_POS_Y, mContext.mDisplayHeight), kShotTextFont);
        FloatingText* score = AddStandardText(
            line2, x,
            RowUnits(BOARD_FLOATING_TEXT_POS_Y + BOARD_FLOATING_TEXT_SCORE_OFFSET_Y, mContext.mDisplayHeight),
            kShotScoreFont);
        for (FloatingText* text : {subtotal, score})
        {
            text->mVelY = 0;
            text->mVJustify = -1;
            text->mDuration = kShotTextDuration;
            text->mFadeInFrames = 20;
            // The penalty's lines wait for UpdatePostShot to reveal them.
            if (penalty)
                text->mFrame = kShotTextHidden;
        }
        // Ids are kept instead of pointers, because a text may be gone by the time the later steps
        // look it up.
        mShotTextId = subtotal->mId;
        mShotScoreTextId = score->mId;
        AddStyleScoreText(
            static_cast<int>(x),
            static_cast<int>(RowUnits(BOARD_FLOATING_TEXT_POS_Y + BOARD_FLOATING_TEXT_SCORE_OFFSET_Y +
                                          BOARD_FLOATING_TEXT_STYLE_SCORE_OFFSET_Y,
                                      mContext.mDisplayHeight)));
    }

    // Replaces the running count from RirHit with one taken from the pegs themselves, so pegs that
    // went away without scoring are included.
    mLevelPegsHit =
        static_cast<int>(std::count_if(mPegs.begin(), mPegs.end(),
                                       [](const SmartPtr<PhysObj>& peg)
                                       {
                                           const RirInfo* info = peg->mRirInfo.get();
                                           return (info != nullptr && info->mHit) || !peg->IsCollidable();
                                       }));

    // On a cleared level the pegs still standing join the hit ones. This precedes the tally below,
    // which uses the size of mHitPegs.
    if (ClearedLevel(false))
    {
        mHitPegs.insert(mHitPegs.end(), mOtherPegs.begin(), mOtherPegs.end());
        mOtherPegs.clear();
    }

    if (mShotPegsHit > 0)
    {
        mTallyCount = 0;
        // Hits whose pegs have already left mHitPegs: 12 hits with 9 pegs still listed leave 3.
        // The standing pegs added above can push this below zero, hence the floor at 0 for the
        // pending tally.
        const int gone = mShotPegsHit - static_cast<int>(mHitPegs.size());
        if (!penalty)
        {
            mTallyPending = std::max(0, gone);
            mRemovePegsTimer = 50;
        }
        else
        {
            mRemovePegsTimer = 25;
            mTallyCount = gone;
        }
    }
}

// Runs every step and passes its waits in turn: the fever's score text, the removal of the pegs,
// then the tripler. Only after these does it settle the score, and it then leaves the state, so
// the points are added once.
void LogicMgr::UpdatePostShot()
{
    if (mFever && UpdateFeverScoreText())
        return;
    if (mRemovePegsTimer != 0)
        return;

    FloatingText* subtotal = mShotTextId != 0 ? mTexts.GetTextById(mShotTextId) : nullptr;
    FloatingText* score = mShotScoreTextId != 0 ? mTexts.GetTextById(mShotScoreTextId) : nullptr;

    if (mScoreTriplerActive && mTriplerTimer == 0 && (!mTwoPlayer || mHitGoalRir))
    {
        mTriplerTimer = 1;
        return;
    }
    // The timer goes from 1 to 125. At 125 it fails both tests, so the sequence neither continues
    // nor restarts, and the settling below can run.
    if (mTriplerTimer >= 1 && mTriplerTimer <= kTriplerLastStep)
    {
        if (++mTriplerTimer == kTriplerShowStep && subtotal != nullptr)
        {
            Raise(SoundCue{.mId = SOUND_AAH, .mRepeatGap = 1});
            // Adding twice the score triples it: 4000 + 8000 = 12000. Going through IncShotScore
            // means the added points can still cross extra-ball marks.
            IncShotScore(2 * mShotScore);
            subtotal->SetText("Score Tripled!");
            mFeverTallyShown = mShotScore;
            if (score != nullptr)
                score->SetText(Comma(mShotScore));
        }
        return;
    }

    const TrophyInfo* trophy = CurTrophy();
    const bool penalty = IsShotScorePenalty();
    if (!penalty)
    {
        // Only a shot that touched no peg, scored nothing and won no free ball gets the coin,
        // never in a duel or in a challenge that forbids free balls.
        const bool totalMiss = mShotScore < 1 && mShotPegsHit == 0 && !mTwoPlayer && !mGotFreeBall &&
                               (trophy == nullptr || !trophy->mNoFreeballs);
        if (totalMiss)
        {
            Raise(SoundCue{.mId = SOUND_COINSPIN, .mRepeatGap = 1});
            Raise(RulesEvents::ShotEnded{});
            Raise(RulesEvents::CoinTossed{GetTotalMissIsFreeBall()});
            mHadTotalMiss = true;
            SetState(LOGIC_TOTALMISS);
            return;
        }
    }
    else
    {
        const int percent = trophy != nullptr && trophy->mScorePenaltyForNoOrange != 0
                                ? trophy->mScorePenaltyForNoOrange
                                : kPenaltyPercent;
        if (subtotal != nullptr)
        {
            const int delay = mShotPegsHit > 0 ? 30 : 0;
            // Brings the hidden lines forward from frame -1000. If pegs were hit they wait 30 more
            // steps, and the sound gets the same delay so that both come together.
            subtotal->mFrame = -delay;
            if (score != nullptr)
                score->mFrame = -delay;
            Raise(SoundCue{
                .mId = percent >= 0 ? SOUND_RAINBOW : SOUND_PENALTY, .mDelay = delay, .mRepeatGap = 1});
        }
        // The shot itself is worth nothing under the penalty, so the common addition further down
        // adds 0 and only the percentage changes the score.
        mShotScore = mShotStyleScore = 0;
        // floor(score x |p| / 5) x 5 in whole numbers: p is a whole percentage.
        const int64_t steps = static_cast<int64_t>(mScore[mCurPlayer]) * std::abs(percent) / 500;
        // A score of 12345 at -25 percent gives 308625 / 500 = 617 steps, so 3085 points are
        // taken. The product is formed in 64 bits because at 25 percent a score above about 85.9
        // million would overflow an int.
        const int amount = static_cast<int>(steps * 5) * (percent < 0 ? -1 : 1);
        if (amount != 0)
            IncScore(amount, false);
    }

    if (!mFever)
        mShotStats[mCurPlayer].CheckBestShot(mShotScore);
    else
        mShotStats[mCurPlayer].mBestFever = mShotScore;
    mLevelStylePoints += mShotStyleScore;
    IncScore(mShotScore + mShotStyleScore, false);
    if (mFever)
        Raise(RulesEvents::FeverRainbowEnded{});

    if (score != nullptr)
    {
        FloatingText* style = mStyleScoreTextId != 0 ? mTexts.GetTextById(mStyleScoreTextId) : nullptr;
        // A style score beside the total lengthens the hold by 30 steps.
        const int hold = style != nullptr ? 130 : 100;
        const int d1 = subtotal != nullptr ? std::max(0, subtotal->mFrame) : 0;
        // Frames already played are added to the hold, so it is measured from now. A text at frame
        // 60 with a hold of 100 ends at 170, and the score display is delayed by 170 - 60 = 110
        // steps.
        const int d2 = std::max(0, score->mFrame);
        const float destX = mCurPlayer == 0 ? 170.0f : 530.0f;
        score->HoldPos(hold);
        score->MoveTo(destX, -60, 10);
        score->AddScale(1.0f, d2 + hold);
        score->AddScale(0.5f, d2 + hold + 10);
        score->mDuration = d2 + hold + 10;
        Raise(RulesEvents::ScoreUpdateDelayed{score->mDuration - score->mFrame});
        if (subtotal != nullptr)
            subtotal->mDuration = d1 + hold;
        if (style != nullptr)
        {
            // The style text starts 20 steps late but holds 20 steps less. With a hold of 130 it
            // ends at frame 120, which is 140 steps from now, together with a score text that is
            // already showing.
            const int hold2 = hold - 20;
            style->mFrame = -20;
            style->HoldPos(hold2);
            style->MoveTo(destX, -60, 10);
            style->AddScale(1.0f, hold2);
            style->AddScale(0.5f, hold2 + 10);
            style->mDuration = hold2 + 10;
        }
    }

    Raise(RulesEvents::ShotEnded{});
    SetState(LOGIC_POSTPOSTSHOT);
}

// Uses a random number stored for the shot, so asking again gives the same answer unless the balls
// or the tip have changed.
bool LogicMgr::GetTotalMissIsFreeBall()
{
    const int limit = mNumBalls[mCurPlayer] < 1 ? 80 : 60;
    const RulesProgress progress = mListener.Progress();
    // A person playing alone whose profile has not yet had tip 2 always gets the ball back.
    if (!mTwoPlayer && !mIsComputer[0] && progress.mHasProfile && !progress.IsTipSet(2))
        return true;
    // The comparison includes the limit, so 61 of 100 values win, or 81 when no balls are left.
    // The unsigned cast keeps a negative number from giving a negative remainder.
    return static_cast<unsigned>(mShotRand2) % 100 <= static_cast<unsigned>(limit);
}

// Waits for the coin to stop. A free ball still passes through the wait between turns, while a
// lost toss begins the next turn directly.
void LogicMgr::UpdateTotalMiss()
{
    const CoinShown coin = mListener.Coin();
    if (coin == CoinShown::Spinning)
        return;
    // The coin shows the face chosen when it was tossed; a tip shown meanwhile changes nothing.
    const bool freeBall = coin != CoinShown::None ? coin == CoinShown::FreeBall : GetTotalMissIsFreeBall();
    if (freeBall)
    {
        Raise(SoundCue{.mId = SOUND_FREEBALL, .mRepeatGap = 1});
        IncNumBalls(1, 0, false);
        SetState(LOGIC_POSTPOSTSHOT);
    }
    else
    {
        Raise(SoundCue{.mId = SOUND_COINSPIN_NO, .mRepeatGap = 1});
        BeginTurn(true);
    }
}

// Leaves the wait only when the listener's balls have settled, and in a duel not before step 150.
// This is where it is decided whether the level ends or another turn begins.
void LogicMgr::UpdatePostPostShot()
{
    if (mTwoPlayer && mStateFrame <= kDuelTurnWait)
        return;
    if (!mListener.BallsSettled())
        return;
    if (ClearedLevel(false))
        DoLevelDone();
    else
        BeginTurn(true);
}

// Unlike ClearedLevel it ignores a beaten challenge and looks only at the pegs. In a duel it means
// that player 0 is ahead; a tie is not a win.
bool LogicMgr::BeatLevel()
{
    if (mTwoPlayer)
        return mScore[0] > mScore[1];
    return mGoalPegs.empty() && (!mClearAllPegs || mOtherPegs.empty());
}

void LogicMgr::DoLevelDone()
{
    const std::string name = GetFileName(mContext.mLevelName, true);
    // Without a level name the state does not change, so UpdatePostPostShot comes back here on its
    // next step.
    if (name.empty())
        return;
    const GameMode mode = mContext.mGameMode;
    const std::optional<int> aceScore = mListener.AceScore(name);
    // Matching the ace score is enough. A duel never counts, nor does a level without an ace
    // score.
    const bool aced = mode != GAMEMODE_DUEL && aceScore.has_value() && BeatLevel() && *aceScore <= mScore[0];
    SetState(LOGIC_LEVELDONE);
    if (!mReplay)
    {
        RecordStats();
        Raise(RulesEvents::LevelDone{});
    }

    // Asked only after LevelDone has been raised, so the listener can take the finished level into
    // account.
    const EndLevelMode result = mListener.EndResult();
    if ((result == ENDLEVEL_ADVENTURE_WON || result == ENDLEVEL_OTHER) && mode != GAMEMODE_SCREENSAVER &&
        mode != GAMEMODE_CHALLENGE)
    {
        // The combined reward is tested first, since either of the simpler tests would also match
        // it.
        if (aced && mAllPegsCleared)
            AddEndReward(END_REWARD_ACED_AND_CLEARED, false);
        else if (aced)
            AddEndReward(END_REWARD_ACED, false);
        else if (mAllPegsCleared)
            AddEndReward(END_REWARD_CLEARED, false);
    }
    else if (result == ENDLEVEL_CHALLENGE_COMPLETE)
        AddEndReward(END_REWARD_BADGE, false);
}

// Handles three endings: the screensaver's restart and the end dialog after real play, the closing
// text of an instant replay, and the file browser after a replay from a file.
void LogicMgr::UpdateLevelDone()
{
    if (!mReplay)
    {
        if (mContext.mGameMode == GAMEMODE_SCREENSAVER)
        {
            // Holding the counter at 0 makes the 100 steps start when the scores are shown, not
            // when the level ends.
            if (!mListener.ScoresShown())
                mStateFrame = 0;
            else if (mStateFrame > kLevelEndWait)
                Raise(RulesEvents::ScreensaverLevelDone{});
            return;
        }
        // While a tap is awaited the counter is put back to 0, so the full wait follows once the
        // flag is cleared.
        if (mTapToContinue && mStateFrame < kLevelEndWait)
        {
            mStateFrame = 0;
            return;
        }
        if (mStateFrame <= kLevelEndWait || mListener.EndLevelDialogShown() || !mListener.ScoresShown())
            return;
        Raise(RulesEvents::EndLevelDialogWanted{});
        int sound = SOUND_LEVELLOST;
        if (mTwoPlayer)
            sound = SOUND_LEVELDONE;
        else if (ClearedLevel(false))
            sound = SOUND_LEVELWON;
        else if (BeatLevel())
            sound = SOUND_LEVELDONE;
        Raise(SoundCue{.mId = sound, .mRepeatGap = 1});
        return;
    }

    if (mContext.mGameMode != GAMEMODE_REPLAY)
    {
        // The state goes on after this step, so an exact match makes the text and the event come
        // once.
        if (mStateFrame != kInstantReplayEndStep)
            return;
        FloatingText* text = AddStandardText("Instant Replay Finished!\n"
                                             "Hit ^FF0101^Stop Button^oldclr^ to Return to Game.\n"
                                             "Hit ^4B69EF^Play Button^oldclr^ to Watch Again.",
                                             325, 160, -1);
        text->mVelY = 0;
        text->mColor = 0xFFFFFF;
        text->mBackShade = true;
        text->mFadeInFrames = 20;
        text->mDuration = 0;
        text->mLayer = 2;
        Raise(RulesEvents::InstantReplayEnded{});
        return;
    }

    if (mStateFrame != kLevelEndWait || mListener.ReplayPointCount() >= 2 || mContext.mReplayViewer)
        return;
    const bool youngRibbon = mListener.RibbonAppearing();
    // If the scores are not up or a ribbon is still appearing, the counter steps back so that the
    // next step lands on 100 again and repeats the test.
    if (mListener.ScoresShown() && !youngRibbon)
        Raise(RulesEvents::ReplayFilesWanted{});
    else
        --mStateFrame;
}

// Counts the kinds of style shot made in the level, not how often each was made.
int LogicMgr::GetUniqueStyleShots()
{
    return static_cast<int>(
        std::count_if(mLevelStyleShots.begin(), mLevelStyleShots.end(), [](int n) { return n > 0; }));
}

// Grade 1 earns the most; the grade comes from the profile when InitLevel runs, and any value
// outside 1 to 3 earns nothing.
int LogicMgr::GetAdventureLevelReplayBonus()
{
    switch (mReplayGrade)
    {
    case 1:
        return 100000;
    case 2:
        return 50000;
    case 3:
        return 25000;
    default:
        return 0;
    }
}

} // namespace Vask
