// The rules side of the collision pass: the queued contacts in report order, holes and the
// free-ball bucket with its streak and texts, switching the bucket, its cover and the pyramid
// parts, the bucket's travel radius, and the removal of the shot's hit pegs with the tally.

#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionInfo.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Hole.h"
#include "game/Field/Mover.h"
#include "game/Field/PlayField.h"
#include "game/Field/Poly.h"
#include "game/Field/RirInfo.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vask
{

namespace
{

// The margin is measured from both sides of the field: with a width of 650, a rim contact counts
// for x above 15 and below 635.
constexpr float kRimSideMargin = 15.0f; // rim contacts this near a side wall do not count
constexpr int kRimRepeatGap = 9;        // steps after the first rim contact that do not count
constexpr int kSoftContactQuiet = 4;    // steps after a soft contact that stay silent
constexpr int kContactSoundKind = 4;
constexpr int kFreeBallFont = 6;
constexpr float kFeverReleaseY = 400.0f;
// Squared, so the check needs no root: a ball passes at a speed of 3 or less.
constexpr float kFeverReleaseSpeedSq = 9.0f;

std::string Comma(int value)
{
    return VaskCommon::WStringToUTF8String(CommaSeparate(value));
}

} // namespace

// Works through the queued contacts in two stages. The first chain applies side effects by the
// object's id, the second hands the contact to one handler, with hole shapes first. An object can
// take part in both.
void LogicMgr::CheckCollisions()
{
    // Releases a fever slow motion whose target speed is 0 once the balls are low and slow. With
    // no balls on the board all_of is true, so the release happens then too.
    if (mFever && mField.mSlowMo && mField.mSlowMoTargetSpeed == 0 && !mField.mSlowMoEnding)
    {
        const bool settled =
            std::all_of(mField.mBalls.begin(), mField.mBalls.end(),
                        [](const SmartPtr<Ball>& ball)
                        {
                            const float speedSq = ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY;
                            return ball->mY >= kFeverReleaseY && speedSq <= kFeverReleaseSpeedSq;
                        });
        if (settled)
        {
            mField.mSlowMoTargetSpeed = 1000;
            mField.mSlowMoSpeedStep = 1;
        }
    }

    // Taken whole: handling a contact may remove balls and objects from the board.
    std::vector<CollisionInfo> contacts;
    // The swap leaves the field's queue empty, so contacts are not handled twice, and a contact
    // queued meanwhile cannot disturb the loop below.
    contacts.swap(mField.mCollisionMgr->mCollisions);
    // Balls a hole caught in this pass; their later contacts of the pass are stale.
    std::set<Ball*> caught;
    const TrophyInfo* trophy = CurTrophy();
    for (const CollisionInfo& contact : contacts)
    {
        Ball* ball = contact.mBall.get();
        PhysObj* obj = contact.mObj.get();
        if (caught.count(ball) != 0)
            continue;
        if (!obj->mLogic.empty())
            obj->NotifyCollision(ball);

        const std::string& id = obj->mId;
        if (id == "flipper")
        {
            ball->mHitFlipper = true;
            // The minimum can only lower the value; a shot already below KILLBALL_TIME3 is not
            // prolonged.
            mShotFrames = std::min(mShotFrames, KILLBALL_TIME3);
        }
        else if (id == "wall")
        {
            // A value below 1 stands for "not yet hit", so later wall contacts leave the first
            // frame as it is.
            if (ball->mWallFirstUpdate < 1)
                ball->mWallFirstUpdate = mStateFrame;
        }
        else if (id == "freeballcover")
        {
            if (ball->mFireball)
            {
                // Remembered on the ball for GetBucketStyleShot, which can turn it into the hot
                // stuff shot when the ball drops into the bucket.
                ball->mFireballHitCover = true;
                if (trophy == nullptr || !trophy->mFreeballCovered)
                    obj->SetActiveWithGrowAnim(false);
                Raise(SoundCue{.mId = SOUND_FIREBALLBOUNCE, .mRepeatGap = 1});
            }
        }
        else if (id == "lbump")
            Raise(RulesEvents::BumperHit{obj});

        // The shape decides, not the id: a "freeball" object that is a hole goes to HoleHit, while
        // one of another shape is the rim handled further down.
        const bool hole = obj->mShapeType == PhysObj::SHAPE_HOLE;
        if (hole)
        {
            caught.insert(ball);
            HoleHit(static_cast<Hole*>(obj), ball);
        }
        else if (obj->mRirInfo.get())
            RirHit(ball, obj, false);
        else if (id == "bumperhole")
            ball->mInBumperHole = true;
        else if (id == "freeball")
        {
            if (ball->mFireball)
                Raise(SoundCue{.mId = SOUND_FIREBALLBOUNCE, .mRepeatGap = 1});
            const float width = static_cast<float>(mContext.mFieldRect.mWidth);
            if (ball->mX > kRimSideMargin && ball->mX < width - kRimSideMargin)
            {
                // The first contact only stores its frame, and the gap runs from there, not from
                // the previous contact. With a first contact at frame 100, one at 109 is ignored
                // and one at 110 raises mFreeBallCount to 1.
                if (ball->mFreeBallFirstUpdate < 1)
                    ball->mFreeBallFirstUpdate = mStateFrame;
                else if (mStateFrame - ball->mFreeBallFirstUpdate > kRimRepeatGap)
                    ++ball->mFreeBallCount;
            }
        }

        // Holes are exempt from the quiet period after a soft contact; other objects need a roll
        // age of at least 5.
        if (obj->mSound != 0 && (ball->mRollAge > kSoftContactQuiet || hole) &&
            obj->mSound == kContactSoundKind)
            Raise(SoundCue{.mId = ball->mFireball ? SOUND_FIREBALLBOUNCE : SOUND_RICHOCHET, .mRepeatGap = 1});
        mShotHadContact = true;
    }
}

// Books the hole's score first, whatever its kind, then decides the ball's fate. The ball stays in
// play only through an exit hole or, in a fever hole, by wrapping around.
void LogicMgr::HoleHit(Hole* hole, Ball* ball)
{
    IncShotScore(hole->mScore);
    if (hole->mExitHole.get())
    {
        Raise(RulesEvents::BallIntoHole{ball, hole});
        ball->SetHoleOut(hole->mExitHole.get(), hole->mOutDelay);
        return;
    }
    if (hole->mId == "freeball")
    {
        // Must run before the removal, since it reads the ball's rim, hat and fireball records.
        FreeBallHit(hole, ball);
        mField.RemoveObj(ball);
        return;
    }
    if (hole->mId == "fever")
    {
        // The doubled score only picks the effects; IncShotScore above got the plain one. In a
        // duel a hole of 25000 counts as 50000 and gets rank 1, one of 30000 gets rank 2.
        const int score = hole->mScore * (mTwoPlayer ? 2 : 1);
        const int rank = score <= 10000 ? 0 : score <= 50000 ? 1 : 2;
        Raise(SoundCue{.mId = rank == 2 ? SOUND_FIREWORKS2 : SOUND_FIREWORKS1, .mRepeatGap = 1});
        Raise(RulesEvents::FeverHoleReached{hole->GetXPos(), hole->GetYPos(), rank});
        // A spooky ball goes back to the top and stays in play.
        if (ball->mWrapAround)
            DoWrapAround(ball);
        else
            mField.RemoveObj(ball);
        return;
    }
    mField.RemoveObj(ball);
}

// Picks at most one style shot: the first match in this order wins, and NUM_STYLESHOTS means none.
// FreeBallHit raises the streak before the call, so the streak tests include the present catch.
StyleShot LogicMgr::GetBucketStyleShot(Ball* ball, bool counted, bool skill, int window)
{
    const bool pegHit = mShotPegsHit > 0;
    // Streaks of 10, 20 and so on. Without the counted test a streak of 0 would match as well.
    if (counted && mFreeBallStreak % 10 == 0)
        return STYLESHOT_CRAZYMADSKILLS;
    if (ball->mHatBall.get() && pegHit)
        return STYLESHOT_HATTRICK;
    if (ball->mFireballHitCover && mPowerupTurns[POWERUP_FIREBALL][mCurPlayer] > 0)
        return STYLESHOT_HOTSTUFF;
    // FreeBallHit sets this flag only after this call, so the present catch does not count itself.
    if (mGotFreeBall)
        return STYLESHOT_FREEBALLFRENZY;
    if (ball->mFreeBallFirstUpdate > 0 && pegHit && mStateFrame - ball->mFreeBallFirstUpdate > window)
        return STYLESHOT_LUCKYBOUNCE;
    if (counted && mFreeBallStreak == 5)
        return STYLESHOT_MADSKILLS;
    if (skill)
        return STYLESHOT_SKILLSHOT;
    return NUM_STYLESHOTS;
}

// Handles a ball in the bucket. A duel shot without a peg hit gets only the miss text; otherwise
// the streak, style shots and free ball follow. HoleHit removes the ball afterwards.
void LogicMgr::FreeBallHit(Hole* hole, Ball* ball)
{
    const float x = hole->GetXPos(), y = hole->GetYPos();
    float textY = y - 10;
    PhysObj* follow = hole;
    const TrophyInfo* trophy = CurTrophy();
    const bool noFreeBalls = trophy != nullptr && trophy->mNoFreeballs;

    // The steps that must pass since the first rim contact for a lucky bounce: 150, or 50 after
    // repeated rim contacts. If mFreeBallTopY lies more than 125 above the field's bottom, these
    // shrink to 60 and 20.
    int window = ball->mFreeBallCount < 1 ? 150 : 50;
    if (static_cast<float>(mContext.mFieldRect.mHeight) - static_cast<float>(ball->mFreeBallTopY) > 125.0f)
        window = static_cast<int>(static_cast<float>(window) * 0.4f);

    FloatingText* text = nullptr;
    if (!noFreeBalls && mShotPegsHit == 0 && mTwoPlayer)
    {
        textY -= 20;
        follow = nullptr;
        text = AddStandardText("Total Miss\nNo Free Ball", x, textY, -1);
    }
    else
    {
        const bool glowShowing = mListener.BucketGlow(ball->mInBumperHole);
        if (glowShowing)
            follow = nullptr;
        if (mFreeBallTextId != 0)
            mTexts.EraseText(mFreeBallTextId);
        mFreeBallTextId = 0;

        bool skill = false;
        // Only the ball with id 0 can earn a skill shot or extend the streak; other balls still
        // get the free ball.
        if (ball->mBallId == 0)
        {
            if (mShotPegsHit == 1)
                skill = true;
            else if (mRirHitInfos.size() == 2)
            {
                const int first = mRirHitInfos[0].mFrame, second = mRirHitInfos[1].mFrame;
                // Two hits at frames 200 and 215 and a catch at 260 pass, with gaps of 15 and 45;
                // a catch at 265 fails, its gap being 50.
                skill = second - first < 20 && mStateFrame - second < 50;
            }
        }
        const bool counted = skill || (ball->mBallId == 0 && mShotPegsHit > 0);
        // A negative streak continues by its size: -3 becomes 4.
        if (counted)
            mFreeBallStreak = std::abs(mFreeBallStreak) + 1;

        const StyleShot shot = GetBucketStyleShot(ball, counted, skill, window);
        const float styleY = y - 100;
        if (shot != NUM_STYLESHOTS)
            DoStyleShot(x, styleY, shot, hole);
        if (mTwoPlayer)
            DoStyleShot(x, styleY, STYLESHOT_DUELSHOT, hole);
        if (ball->mInBumperHole)
            DoStyleShot(x, styleY, STYLESHOT_PYRAMIDSHOT, hole);
        else if (mPowerupTurns[POWERUP_PYRAMID][mCurPlayer] > 0 && mShotPegsHit > 0)
            DoStyleShot(x, styleY, STYLESHOT_PYRAMIDEYESHOT, hole);
        // A style shot, or any duel catch, takes the place of the plain "Free Ball!" text and its
        // sound.
        const bool quiet = shot != NUM_STYLESHOTS || mTwoPlayer;

        // Levels without free balls still get the streak and style shots above, but no ball,
        // statistic or new mLastBallPos.
        if (noFreeBalls)
            return;
        if (!quiet)
        {
            Raise(SoundCue{.mId = SOUND_FREEBALL, .mRepeatGap = 1});
            text = AddStandardText("Free Ball!", x, textY, kFreeBallFont);
            mFreeBallTextId = text->mId;
        }
        mGotFreeBall = true;
        ++mShotStats[mCurPlayer].mFreeBalls[0];
        // A duel catch sets the flag and the statistic but adds no ball here.
        if (!mTwoPlayer)
            IncNumBalls(1, 0, false);
    }

    if (text != nullptr)
    {
        text->mLayer = -1;
        text->mVelY = -1.0f;
        text->mFadeOutFrames = 10;
        text->AddScale(0.2f, 0);
        text->AddScale(1.0f, 10);
        text->mDuration = 100;
        text->SetRefObj(follow);
    }
    mLastBallPos = VaskVector2(x, textY - 40);
}

// During the fever the cover can be switched off but not on; ActivateFreeBall keeps the same rule.
void LogicMgr::ActivateFreeBallCover(bool on)
{
    if (mFever && on)
        return;
    for (PhysObj* obj : mField.mObjects)
        if (obj->mId == "freeballcover")
            obj->SetActiveWithGrowAnim(on);
}

void LogicMgr::ActivateFreeBall(bool on)
{
    if (mFever && on)
        return;
    // The pyramid parts come up only with the bucket and while the current player has pyramid
    // turns left; in the other cases this call retracts them.
    const bool grow = on && mPowerupTurns[POWERUP_PYRAMID][mCurPlayer] > 0;
    for (PhysObj* obj : mField.mObjects)
    {
        if (obj->mId == "bumperhole")
        {
            obj->SetActiveWithGrowAnim(grow);
            // Sight and contact are split between parts: those with sub-id 1 lose their collision,
            // the others their visibility. The bucket below splits likewise by mForeground, its
            // hole keeping both flags.
            if (obj->mSubId == 1)
            {
                if (grow && obj->mShapeType == PhysObj::SHAPE_POLY && mState == LOGIC_SHOT)
                    static_cast<Poly*>(obj)->mFlashTimer = 300;
                obj->mCollidable = false;
            }
            else
                obj->mVisible = false;
        }
        else if (obj->mId == "freeball")
        {
            obj->SetActive(on);
            if (obj->mShapeType == PhysObj::SHAPE_HOLE)
                continue;
            if (obj->mForeground)
                obj->mCollidable = false;
            else
                obj->mVisible = false;
        }
    }
}

// Moves the travel radius of the bucket, its cover and the pyramid parts towards the target by one
// unit on odd update counts, so the change runs at half the update rate.
void LogicMgr::UpdateFreeBallRadius()
{
    if (mListener.UpdateCount() % 2 == 0)
        return;
    bool changed = false;
    // The parts may share one mover; each mover steps once.
    std::set<Mover*> stepped;
    for (PhysObj* obj : mField.mObjects)
    {
        if (obj->mId != "freeballcover" && obj->mId != "freeball" && obj->mId != "bumperhole")
            continue;
        Mover* mover = obj->mMover.get();
        // The insert stands last, so only a mover that is due gets recorded. Without it, three
        // parts sharing a mover would shift the radius by 3.
        if (mover == nullptr || mover->mTime <= 0 || mover->mRadius == mFreeBallTargetRadius ||
            !stepped.insert(mover).second)
            continue;
        mover->mRadius += mover->mRadius < mFreeBallTargetRadius ? 1 : -1;
        changed = true;
    }
    // The target is dropped only on a pass that stepped nothing: going from 100 to 97 takes three
    // passes, and the fourth clears it.
    if (!changed)
        mFreeBallTargetRadius = 0;
}

// Takes one entry off the tally per call: first the pending count, which has no pegs behind it,
// then the queued pegs from the front.
void LogicMgr::RemoveHitPegs()
{
    if (mHitPegs.empty() && mTallyPending <= 0)
        return;
    int remaining = 0;
    if (mTallyPending <= 0)
    {
        const SmartPtr<PhysObj> peg = mHitPegs.front();
        mLastPopPos = VaskVector2(peg->GetXPos(), peg->GetYPos());
        if (peg->IsVisible())
        {
            if (peg->mRirInfo.get())
                peg->mRirInfo->DoFlash(1);
            peg->mDeactivateTimer = 4;
        }
        mHitPegs.pop_front();
        remaining = static_cast<int>(mHitPegs.size());
    }
    else
    {
        remaining = mTallyPending + static_cast<int>(mHitPegs.size());
        --mTallyPending;
    }
    // Long tallies run faster: 5 left give 5 steps, 45 left give 4, and 70 or more give 1. With
    // nothing left the timer stays untouched.
    if (remaining > 0)
        mRemovePegsTimer = std::clamp(8 - remaining / 10, 1, 5);
    Raise(SoundCue{.mId = SOUND_PEGPOP, .mRepeatGap = 3});
    ++mTallyCount;

    FloatingText* scoreText = mShotScoreTextId != 0 ? mTexts.GetTextById(mShotScoreTextId) : nullptr;
    if (scoreText != nullptr)
    {
        FloatingText* subtotalText = mShotTextId != 0 ? mTexts.GetTextById(mShotTextId) : nullptr;
        // The pegs already tallied: 12 hit with 4 queued and 3 pending give 5. After a goal hit,
        // the running mTallyCount is used instead, capped at the pegs hit.
        int counted = mShotPegsHit - static_cast<int>(mHitPegs.size()) - mTallyPending;
        if (mHitGoalRir)
            counted = std::min(mTallyCount, mShotPegsHit);
        counted = std::max(1, counted);
        if (!mHitGoalRir && mTwoPlayer)
        {
            FloatingText* styleText =
                mStyleScoreTextId != 0 ? mTexts.GetTextById(mStyleScoreTextId) : nullptr;
            for (FloatingText* text : {scoreText, subtotalText, styleText})
                if (text != nullptr)
                    text->mFrame = -1000;
        }
        else if (!mFever)
        {
            // The part of the score that does not come from pegs is shown from the start. A score
            // of 12500 with 12 pegs at 1000 has a base of 500, so 5 pegs show 5,500 and the
            // twelfth reaches 12,500.
            const int base = std::max(0, mShotScore - mShotSubtotal * mShotPegsHit);
            scoreText->SetText(Comma(mShotSubtotal * counted + base));
            if (subtotalText != nullptr)
            {
                char line[64];
                std::snprintf(line, sizeof line, counted == 1 ? "%s x %d Peg" : "%s x %d Pegs",
                              Comma(mShotSubtotal).c_str(), counted);
                subtotalText->SetText(line);
            }
        }
    }

    mShotFrames = std::min(mShotFrames, KILLBALL_TIME3);
    // Restarts the stuck count of the balls on the board with each tally step, so counts from
    // before it do not carry over.
    for (Ball* ball : mField.mBalls)
        ball->mStuckCount = 0;
}

} // namespace Vask
