// Peg hits and the scoring they drive: the multiplier and music tables, the shot score with its
// extra-ball thresholds, the players' scores and balls, and whether the level is cleared.

#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vask
{

namespace
{

constexpr int kPurpleTextColor = 0xFF88FF;
constexpr int kPointsFont = 6;
constexpr float kMissedAimDistance = 60.0f;
constexpr int kSlideWindow = 20;      // steps between soft polygon contacts that make a slide
constexpr float kSlideSpeedSq = 2.5f; // squared speed a sliding ball keeps

// Points of a peg of a type before the multiplier.
int BasePoints(RirType type)
{
    switch (type)
    {
    case RirType_Orange:
        return 100;
    case RirType_Purple:
        return 500;
    default:
        return 10;
    }
}

} // namespace

// Returns null outside challenge mode, and mChallenge itself may be null, so each caller tests the
// result before reading a modifier.
const TrophyInfo* LogicMgr::CurTrophy() const
{
    return mContext.mGameMode == GAMEMODE_CHALLENGE ? mContext.mChallenge : nullptr;
}

// The tests run from few pegs to many and the first match wins: 25 left gives 1, 12 gives 2, 10
// gives 3, 5 gives 5 and 3 gives 10.
int LogicMgr::CalcScoreMult(int goalPegsLeft)
{
    // When every peg must go, the last goal peg does not end the level, so zero goal pegs falls
    // through to the next test and gives 10 instead of 100.
    if (goalPegsLeft < 1 && !mClearAllPegs)
        return 100;
    if (goalPegsLeft <= 3)
        return 10;
    if (goalPegsLeft <= 6)
        return 5;
    if (goalPegsLeft <= 10)
        return 3;
    if (goalPegsLeft <= 15)
        return 2;
    return 1;
}

int LogicMgr::CalcMusicIntensity(int orangePegsLeft)
{
    if (orangePegsLeft <= 3)
        return 6;
    if (orangePegsLeft <= 6)
        return 5;
    if (orangePegsLeft <= 10)
        return 4;
    if (orangePegsLeft <= 15)
        return 3;
    if (orangePegsLeft <= 20)
        return 2;
    return 1;
}

// The argument is the number of oranges at the start of the shot. From 7 to 10 oranges the shot
// may leave two, at 5 or 6 only one. Below 5 the result is -1, which no hit count equals, so the
// award cannot come.
int LogicMgr::GetOrangeAttackThreshold(int oranges)
{
    if (oranges >= 31)
        return 15;
    if (oranges >= 21)
        return 10;
    if (oranges >= 16)
        return 9;
    if (oranges >= 11)
        return 8;
    if (oranges >= 7)
        return oranges - 2;
    if (oranges >= 5)
        return oranges - 1;
    return -1;
}

// A beaten challenge counts as cleared even with pegs left. The strict form leaves that to the
// pegs when the challenge sets mNoForceWin; RirHit uses it before starting the fever, while the
// shot's end asks the loose form.
bool LogicMgr::ClearedLevel(bool strict)
{
    if (mContext.mGameMode == GAMEMODE_CHALLENGE && !mTwoPlayer && mListener.ChallengeBeaten())
    {
        const TrophyInfo* trophy = CurTrophy();
        if (!strict || trophy == nullptr || !trophy->mNoForceWin)
            return true;
    }
    return mGoalPegs.empty() && (!mClearAllPegs || mOtherPegs.empty());
}

void LogicMgr::IncScore(int amount, bool settle)
{
    int& score = mScore[mCurPlayer];
    // The loss is cut to what the player has, and the event carries the cut amount: a score of 300
    // with -500 raises -300 and ends at 0.
    if (amount < 0 && score + amount < 0)
        amount = -score;
    score += amount;
    Raise(RulesEvents::ScoreChanged{mCurPlayer, amount, settle});
}

void LogicMgr::IncShotScore(int amount)
{
    const int old = mShotScore;
    mShotScore += amount;
    // The points are already added here, so a cleared level still scores but hands out no more
    // extra balls.
    if (ClearedLevel(false))
        return;
    static const int* const kExtraBallSounds[3] = {&SOUND_EXTRABALL, &SOUND_EXTRABALL2, &SOUND_EXTRABALL3};
    const TrophyInfo* trophy = CurTrophy();
    const bool allowed = trophy == nullptr || !trophy->mNoFreeballs;
    for (int i = 0; i < 3; ++i)
    {
        // A mark counts only in the call that carries the score across it, from below to at or
        // above. One large amount can cross several marks, and each of them is then rewarded in
        // the same call.
        if (old >= kExtraBallScores[i] || mShotScore < kExtraBallScores[i])
            continue;
        Raise(RulesEvents::ExtraBallMark{mShotScore});
        if (mTwoPlayer)
            DoStyleShot(100, 88, STYLESHOT_MEGASHOT, nullptr);
        else if (allowed)
            IncNumBalls(1, 0, false);
        if (allowed)
        {
            Raise(SoundCue{.mId = *kExtraBallSounds[i], .mRepeatGap = 1});
            // Slots 1 to 3 count the balls from the three score marks; slot 0 is not touched here.
            ++mShotStats[mCurPlayer].mFreeBalls[1 + i];
            mGotScoreBall = true;
        }
    }
}

// A negative count takes balls away and stops at 0. Only a gain raises the event.
void LogicMgr::IncNumBalls(int count, int delay, bool fromBottom)
{
    int& balls = mNumBalls[mCurPlayer];
    balls = std::max(0, balls + count);
    if (count <= 0)
        return;
    Raise(RulesEvents::BallsEarned{count, delay, fromBottom});
}

// Every touch updates the slide and crumble state, but only a peg's first hit goes on to score.
// From there the order matters: the multiplier is read before the peg leaves its set, the peg sets
// are updated before the clear tests, and the points are added before the hit count rises.
void LogicMgr::RirHit(Ball* ball, PhysObj* rir, bool byPower)
{
    RirInfo& info = *rir->mRirInfo.get();
    // False for hits by a power or without a ball. It gates the slide, aim and flipper checks and
    // the hit sounds, while the scoring itself runs for both kinds.
    const bool contact = !byPower && ball != nullptr;

    // A weak contact with a polygon shortly after another one: the ball slides along a row.
    if (contact && ball->mRollAge == 0 && info.mHitCnt < kSlideWindow &&
        rir->mShapeType == PhysObj::SHAPE_POLY)
    {
        // Squared speeds are compared to spare a square root; 2.5 corresponds to a speed of about
        // 1.58.
        const float speedSq = ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY;
        if (mStateFrame - ball->mLastSlowBrickUpdate < kSlideWindow && speedSq > kSlideSpeedSq)
            ball->mRollStreakTimer = kSlideWindow;
        ball->mLastSlowBrickUpdate = mStateFrame;
    }
    info.IncCrumble();
    // A peg already hit stops here, so it never scores twice in one life, although its crumble
    // count has still advanced.
    if (info.mHit)
        return;

    if (ball != nullptr && ball->mFireball && !ball->mIsHat)
        rir->SetActive(false);
    ++mLevelPegsHit;

    if (contact)
    {
        if (ball->mBallId == 0)
        {
            if (!mShotHadContact && mAimPointShown)
            {
                // The aim point is brought into field coordinates by taking off the field's
                // origin, since the peg's position is relative to the field. A miss means more
                // than 60 units away, compared as 3600 squared.
                const float dx = static_cast<float>(mFireX - mContext.mFieldRect.mX) - rir->GetXPos();
                const float dy = static_cast<float>(mFireY - mContext.mFieldRect.mY) - rir->GetYPos();
                if (dx * dx + dy * dy > kMissedAimDistance * kMissedAimDistance)
                    mMissedAimPoint = true;
            }
            CheckRirHitSkillShot(ball, rir);
        }
        if (ball->mHitFlipper)
        {
            ball->mHitFlipper = false;
            // Testing for exactly 4 gives the award once as the count climbs, not on every later
            // hit.
            if (++mFlipperRirHits == 4)
                DoStyleShot(ball, STYLESHOT_FLIPPERMANIAC);
        }
        if (ball->mRollStreakTimer > 0)
        {
            if (++ball->mRollStreakCount == 12)
                DoStyleShot(ball, STYLESHOT_EXTREMESLIDE);
            // At a streak of 16 it depends on the shot's stored random number, about one chance in
            // five; at 20 it happens regardless.
            if ((ball->mRollStreakCount == 16 && mShotRand1 % 100 < 20) || ball->mRollStreakCount == 20)
                DoDavor();
        }
    }

    mShotFrames = std::min(mShotFrames, KILLBALL_TIME2);
    // Read while this peg is still in mGoalPegs, so a peg pays at the multiplier in force before
    // its own hit. With 11 oranges left the hit pays 2 x 100 = 200, and only the next peg gets the
    // 3.
    mScoreMult = CalcScoreMult(static_cast<int>(mGoalPegs.size()));
    info.SetHit(true);
    info.DoFlash(0);
    if (!rir->mId.empty())
        Raise(RulesEvents::EmittersTriggered{rir->mId});

    const SmartPtr<PhysObj> held(rir);
    const bool orange = info.mType == RirType_Orange;
    if (orange)
    {
        mHitGoalRir = true;
        mGoalPegs.erase(held);
        const int left = static_cast<int>(mGoalPegs.size());
        // The jump to 100 on the last goal peg is kept out of the event; only the steps up to 10
        // are announced.
        const int newMult = CalcScoreMult(left);
        if (newMult != mScoreMult && newMult < 100)
            Raise(RulesEvents::MultiplierRose{});
        ++mShotGoalHits;
        // Pegs left plus pegs hit gives back the count at the start of the shot. From 25 oranges
        // the threshold is 10, and the tenth hit sees 15 + 10 = 25 and matches once.
        if (mShotGoalHits == GetOrangeAttackThreshold(left + mShotGoalHits))
            DoStyleShot(ball, STYLESHOT_ORANGEATTACK);
        const int intensity = CalcMusicIntensity(left);
        if (intensity > mMusicIntensity)
            Raise(RulesEvents::MusicIntensityRose{intensity});
        mMusicIntensity = intensity;
    }
    else
        mOtherPegs.erase(held);

    // False throughout a duel, so neither the clear awards nor the 100000 holes below apply there.
    // The value is kept in a local because both blocks need it.
    const bool everyPegGone = mGoalPegs.empty() && mOtherPegs.empty() && !mTwoPlayer;
    if (everyPegGone)
    {
        mAllPegsCleared = true;
        if (mFever || mRirHitInfos.size() >= 2)
        {
            int delay = 10;
            const bool orangeRecord =
                std::any_of(mRirHitInfos.begin(), mRirHitInfos.end(),
                            [](const RirHitInfo& hit) { return hit.mRirType == RirType_Orange; });
            // The extreme fever's letters wait for the cool-clear award.
            if (mRirHitInfos.size() >= 2 && orangeRecord)
            {
                DoStyleShot(ball, STYLESHOT_COOLCLEAR);
                delay = 30;
            }
            if (mFever)
                AddExtremeFeverEffect(delay);
        }
    }

    int base = BasePoints(info.mType);
    // At the multiplier of 100 a purple peg drops to an orange peg's base, paying 100 x 100 =
    // 10000 instead of 50000.
    if (mScoreMult >= 100 && base >= 500)
        base = 100;
    const int points = mScoreMult * base;
    mShotSubtotal += points;
    // Keeps the shot score equal to subtotal x pegs hit by adding only the difference. Two blue
    // pegs at multiplier 1: the first adds 10 + 10 x 0 = 10, the second adds 20 + 10 x 1 = 30,
    // giving 40 = 20 x 2. mShotPegsHit must still be the old count here, so it is raised
    // afterwards.
    IncShotScore(mShotSubtotal + points * mShotPegsHit);
    mHitPegs.push_back(held);
    ++mShotPegsHit;

    if (orange)
    {
        const int left = GetGoalPegsLeft();
        // Only the counts 0 to 3 have a slot, each holding the balls left when that many oranges
        // remained.
        if (left >= 0 && left <= 3)
            mLevelStats.mBallsLeft[left] = mNumBalls[0];
    }

    // The points.
    const bool round = rir->mShapeType == PhysObj::SHAPE_RIR_BALL;
    // Y grows downwards, so adding the radius puts a round peg's text at its lower edge.
    const float textY = rir->GetYPos() + (round ? static_cast<Ball*>(rir)->GetRadius() : 0.0f);
    FloatingText* text = AddStandardText(std::to_string(points), rir->GetXPos(), textY, kPointsFont);
    if (mFever)
    {
        text->AddScale(0.2f, 0);
        text->AddScale(1.6f, 10);
        text->AddScale(1.3f, 12);
        Raise(RulesEvents::FeverPointsBlast{text->mX, text->mY});
    }
    else
        text->mPixelLineOffset = true;
    text->mDuration = 50;
    text->mVJustify = -1;
    text->mVelY = 0;
    text->mFadeOutFrames = 10;
    mShotTextId = text->mId;

    if (info.mType == RirType_Purple)
    {
        // The offset is given in display pixels and is scaled to a board 600 units high.
        const float y = rir->GetYPos() + static_cast<float>(LOGICMGR_RIR_HIT_TEXT_OFFSET_Y) * 600.0f /
                                             static_cast<float>(mContext.mDisplayHeight);
        FloatingText* boost = AddStandardText("Point Boost!", rir->GetXPos(), y, -1);
        AvoidSides(boost);
        boost->mColor = kPurpleTextColor;
        boost->mVelY = -0.5f;
        boost->mFrame = -35;
        boost->mFadeOutFrames = 10;
        Raise(SoundCue{.mId = SOUND_POINTBOOST, .mRepeatGap = 1});
    }

    if (contact)
    {
        // The count already includes this hit, so the pitch starts at -11 and rises by one a hit
        // up to -1. The twelfth hit changes to the high sound and starts again at -12. Past the
        // second extra-ball mark one sound is used without a pitch.
        if (mShotScore >= kExtraBallScores[1])
            Raise(SoundCue{.mId = SOUND_PEGHIT3, .mRepeatGap = 1});
        else if (mShotPegsHit >= 12)
            Raise(SoundCue{
                .mId = SOUND_PEGHIT_HIGH, .mPitch = static_cast<float>(mShotPegsHit - 24), .mRepeatGap = 1});
        else
            Raise(SoundCue{.mId = mShotScore >= kExtraBallScores[0] ? SOUND_PEGHIT2 : SOUND_PEGHIT,
                           .mPitch = static_cast<float>(mShotPegsHit - 12),
                           .mRepeatGap = 1});
    }

    // The mFever test keeps later hits from starting the finale again once the fever runs.
    if (ClearedLevel(true) && !mFever)
    {
        const float x = rir->GetXPos(), y = rir->GetYPos();
        Raise(RulesEvents::LastPegBlast{x, y});
        Raise(SoundCue{.mId = SOUND_CYMBAL, .mRepeatGap = 1});
        for (int i = 0; i < 8; ++i)
        {
            // Eight sparks leave 45 degrees apart, each starting 4 units from the peg. The factor
            // on each axis lies between 0.75 and 1.2 and is drawn separately, so the ring comes
            // out slightly uneven.
            const double angle = i * 45.0 * M_PI / 180.0;
            const float cx = static_cast<float>(std::cos(angle)), cy = static_cast<float>(std::sin(angle));
            ParticleCue spark{
                .mKind = ParticleCue::Kind::ClearSparkle, .mX = x + 4 * cx, .mY = y + 4 * cy, .mLayer = 2};
            spark.mDuration = 1000;
            spark.mVelX = 4 * cx * (0.75f + static_cast<float>(Rand() % 10) / 20.0f);
            spark.mVelY = 4 * cy * (0.75f + static_cast<float>(Rand() % 10) / 20.0f);
            spark.mGravity = PhysObj::mGravity;
            spark.mParam2 = i;
            Raise(spark);
        }
        if (mField.mBalls.size() == 2)
            DoStyleShot(ball, STYLESHOT_MULTIBALLMADNESS);
        else if (ball != nullptr && ball->mFreeBallFirstUpdate > 0)
            DoStyleShot(ball, STYLESHOT_BUCKETFEVER);
        DoFever();
    }

    // Placed after the fever's start, so the holes in the field at that point are the ones
    // revalued.
    if (everyPegGone)
        for (PhysObj* obj : mField.mObjects)
            if (obj->mShapeType == PhysObj::SHAPE_HOLE && obj->mId == "fever")
                static_cast<Hole*>(obj)->mScore = 100000;

    if (info.mType == RirType_Green)
    {
        mPowerupRirHitInLevel = mPowerupRirHit = true;
        ++mShotPowerupPegsHit;
        DoPowerup(ball, rir, POWERUP_NONE, false);
    }

    if (ball != nullptr && ball->mElectrified)
    {
        // The charge is taken off before the lightning starts, so the ball no longer carries it
        // while the chain runs.
        ball->SetElectrified(false, 0);
        DoChainLightning(ball, rir);
    }
}

} // namespace Vask
