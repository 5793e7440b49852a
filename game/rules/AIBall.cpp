/*
 * Flies one simulated ball and turns what it touches into a rating for its launch angle. Update
 * moves the ball and keeps its collision pairs with its own logic copies. Contacts found by the
 * world's sweep come back through NotifyCollision into HandleContact, which judges bucket parts
 * and holes and passes a rir not hit before the shot on to ScoreRir. Scored pegs are remembered in
 * the ball's own mHitPegs, so two balls can hit the same rir independently. The static members
 * describe the running search and must be current before a ball updates.
 */
#include "game/rules/AIBall.h"

#include "game/Field/CollisionMgr.h"
#include "game/Field/Hole.h"
#include "game/Field/RirInfo.h"
#include "game/rules/AIMgr.h"
#include "game/rules/AIRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Vask
{

bool AIBall::mShowPath = false;
int AIBall::mThinkCount = 0;
AIMgr* AIBall::mAIMgr = nullptr;
PowerupType AIBall::mPowerup = POWERUP_NONE;
bool AIBall::mHadPowerup = false;

// Callers do their sums in int64_t and narrow here, because an overflowing int sum would be
// undefined and could turn the best rating into the worst.
int AIBall::Saturate(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

AIBall::AIBall() : Ball(false)
{
    mRealBall = false;
}

AIBall::~AIBall() = default;

void AIBall::Update()
{
    if (mDoneState != DONE_RUNNING)
        return;
    // An armed bomb is rated at frames 20, 40, 60 and so on, at the position reached before this
    // frame's move.
    if (mBombFrame >= 0 && mThinkCount % 20 == 0)
        DoTimeBomb();
    // The stuck-ball handling never acts on a simulated ball.
    mStuckCount = 0;
    Ball::Update();
    if (mShowPath)
        mPath.emplace_back(mX, mY);
    // Without a bomb the ball ends at frame 501. An armed one runs on until a contact finishes it
    // or the search stops.
    if (mThinkCount > kRunFrames && mBombFrame < 0)
        mDoneState = DONE_FINISHED;
    // A spawned ball shares its partner's copies, which the partner updates.
    if (!mIsSpawned)
        for (const SmartPtr<PhysObj>& copy : mLogicObjects)
            copy->Update();

    // The copies are not in the world's sweep: their pairs are kept here.
    CollisionMgr* world = mAIMgr ? mAIMgr->GetCollisionMgr() : nullptr;
    if (!world)
        return;
    // Flags already present keep their value; this only makes the vector as long as the list,
    // since the two are walked in step below.
    mLogicContacts.resize(mLogicObjects.size(), false);
    size_t i = 0;
    for (const SmartPtr<PhysObj>& copy : mLogicObjects)
    {
        const bool possible = CheckRectCollision(copy.get()) && IsCollidableWith(copy.get());
        // Acts on changes alone: a pair enters the set when the overlap becomes possible and
        // leaves it when it ends, so mLogicContacts must mirror what this ball has inserted.
        if (possible != mLogicContacts[i])
        {
            if (possible)
                world->mPairs.insert(CollisionPair(this, copy.get()));
            else
                world->mPairs.erase(CollisionPair(this, copy.get()));
            mLogicContacts[i] = possible;
        }
        ++i;
    }
}

// Decides whether a peg is still solid for this ball, from its own hit map. A rir it has not
// touched yet stays solid.
bool AIBall::IsCollidableWith(PhysObj* other)
{
    if (mPartner && other->mShapeType == SHAPE_BALL)
        return other == mPartner;
    if (!Ball::IsCollidableWith(other))
        return false;
    RirInfo* rir = other->mRirInfo.get();
    if (!rir)
        return true;
    auto hit = mHitPegs.find(rir);
    if (hit == mHitPegs.end())
        return true;
    // The second ball starts at the green rir's position with a copy of this hit map, so the rir
    // must let both balls through or they would collide with it at once.
    if (rir->mType == RirType_Green && mPowerup == POWERUP_MULTIBALL)
        return false;
    if (mFireball)
        return false;
    // Counters of -1 and -2 mean the rir still stands. With a third hit at frame 40 it stops
    // colliding from frame 137.
    if (rir->mCrumble && hit->second >= 0 && mThinkCount - hit->second >= kCrumbleGoneFrames)
        return false;
    return true;
}

void AIBall::NotifyCollision(PhysObj* obj)
{
    HandleContact(obj, true);
}

// Judges one contact, whether from the sweep or from a power. With react false the object is not
// told about the hit, which keeps the rules' own pegs unchanged by a simulation.
void AIBall::HandleContact(PhysObj* obj, bool react)
{
    AIRules* rules = mAIMgr ? mAIMgr->GetRules() : nullptr;
    if (!rules)
        return;
    const int skill = AIMgr::mSkillLevel;
    const bool duel = rules->IsDuel();
    const bool computer = rules->IsComputer(rules->GetCurPlayer());

    if (mContactCount < 2)
    {
        if (mContactCount == 0)
            mMovingFirst = obj->mMover.get() && obj->mMoving;
        mContactFrames[mContactCount++] = mThinkCount;
    }
    if (react && !obj->mLogic.empty())
        obj->NotifyCollision(this);

    if (obj->mShapeType == SHAPE_POLY)
    {
        const std::string& id = obj->mId;
        if (id == "freeball")
        {
            // Below skill 10 the bucket ends an ordinary ball and rewards a fireball. From skill
            // 10 on it ends nothing by itself, but costs 15000 when one orange is left.
            if (skill < 10)
            {
                if (mFireball)
                    mRating = Saturate(int64_t{mRating} + 5000);
                else
                    mDoneState = DONE_FINISHED;
            }
            else if (mOrangeLeft == 1)
                mRating = Saturate(int64_t{mRating} - 15000);
            if (mBucketChanged)
                mDoneState = DONE_FINISHED;
        }
        else if (id == "flipper")
            mDoneState = DONE_FINISHED;
        else if (id == "freeballcover")
        {
            // The first touch of the cover is tolerated; a second one ends the run.
            if (!mTouchedCover)
            {
                mTouchedCover = true;
                if (mFireball)
                    mRating = Saturate(int64_t{mRating} + 5000);
            }
            else
                mDoneState = DONE_FINISHED;
        }
        else if (id == "bumperhole")
        {
            // From skill 10 on, a computer player in a duel with one or two oranges left keeps a
            // tenth of the rating: 20000 becomes 2000.
            if (skill < 0)
                mDoneState = DONE_FINISHED;
            else if (skill >= 10 && mOrangeLeft < 3 && duel && computer)
                mRating = static_cast<int>(mRating * 0.1);
        }
    }

    if (obj->mShapeType == SHAPE_HOLE)
    {
        auto* hole = static_cast<Hole*>(obj);
        // A hole without an exit swallows the ball. Otherwise the ball is sent to the exit after
        // the hole's delay, and mHoleFrame keeps the first such frame.
        if (!hole->mExitHole.get())
            mDoneState = DONE_FINISHED;
        else
        {
            if (mHoleFrame < 0)
                mHoleFrame = mThinkCount;
            SetHoleOut(hole->mExitHole.get(), hole->mOutDelay);
        }
        if (hole->mId == "freeball" && skill >= 10 && !duel && mRating > 0 && !mBucketChanged)
            mRating = Saturate(int64_t{mRating} + 2500);
        return;
    }

    RirInfo* rir = obj->mRirInfo.get();
    if (rir && !rir->mHit)
        ScoreRir(obj, rir);
}

// Scores a rir once per ball, fires the green power and adds the result to the rating. It uses
// mAIMgr and the rules unchecked, so it must be reached through HandleContact.
void AIBall::ScoreRir(PhysObj* obj, RirInfo* rir)
{
    AIRules& rules = *mAIMgr->GetRules();
    const int skill = AIMgr::mSkillLevel;
    const bool duel = rules.IsDuel();
    const bool computer = rules.IsComputer(rules.GetCurPlayer());

    // Counted before the repeat test below, so bouncing twice on one rir fills two of the three
    // slots.
    if (mRirHitCount < 3)
        mRirHitFrames[mRirHitCount++] = mThinkCount;

    bool scored = false;
    if (!rir->mCrumble)
        scored = mHitPegs.emplace(rir, mThinkCount).second;
    else
    {
        // A crumble rir goes 0, -1, -2 and then to the frame of its third hit. It scores at -1,
        // the first hit; a stored frame is at least 1, so later hits leave it alone.
        int& counter = mHitPegs.emplace(rir, 0).first->second;
        if (counter < 1)
        {
            --counter;
            if (counter == -3)
                counter = mThinkCount;
        }
        scored = counter == -1;
    }
    if (!scored)
        return;

    const RirType type = rir->mType;
    if (type == RirType_Orange && mOrangeFrameCount < 2)
        mOrangeFrames[mOrangeFrameCount++] = mThinkCount;
    if (type == RirType_Green && mGreenFrame < 0)
        mGreenFrame = mThinkCount;

    int64_t v = 10;
    bool multiply = true;
    switch (type)
    {
    case RirType_Orange:
        v = 100;
        break;
    case RirType_Purple:
        v = 500;
        break;
    case RirType_Green:
        if (!computer)
        {
            v = 50;
            break;
        }
        switch (mPowerup)
        {
        case POWERUP_GUIDE:
        case POWERUP_SPOOKYBALL:
        case POWERUP_SHOTEXTENDER:
        case POWERUP_FIREBALL:
            v = 300;
            break;
        case POWERUP_FLIPPERS:
        case POWERUP_PYRAMID:
            v = 300;
            if (!mHadPowerup)
                mBucketChanged = true;
            break;
        case POWERUP_ZENBALL:
            v = skill < 11 ? 300 : 10;
            break;
        // Skips the score multiplier further down, but a computer player's scaling still applies.
        case POWERUP_LUCKYSPIN:
            v = 5000;
            multiply = false;
            break;
        default:
            v = 100;
            break;
        }
        break;
    default:
        break;
    }

    // Orange count before this hit is taken off, so the last orange is seen as 1.
    const int64_t k = mOrangeLeft;
    if (computer)
    {
        const int64_t n = static_cast<int64_t>(mHitPegs.size());
        const bool orange = type == RirType_Orange;
        if (n == 1 && k == 1 && orange)
            v = static_cast<int64_t>(static_cast<double>(v) * 1.5);
        // Favours pegs hit early: a value of 100 becomes 333 for the first peg, 100 for the eighth
        // and 50 for the eighteenth. With a last orange hit first in a duel, 100 goes to 150, 500,
        // 1250 and finally 5000.
        v = v * 10 / (n + 2);
        if (k < 3 && k + n + 2 > 0)
            v = v * 10 / (k + n + 2);
        if (n == 1 && orange && duel)
            v *= 4;
    }
    if (multiply)
        v *= rules.CalcScoreMult(mOrangeLeft);
    if (type == RirType_Purple && v > 10000)
        v = 10000;

    // Powers run before this rir's own value is added. Pegs they take are therefore already in
    // mHitPegs and raise the peg count used for the rating below.
    if (type == RirType_Green)
    {
        switch (mPowerup)
        {
        case POWERUP_MULTIBALL:
            DoMultiball(obj);
            break;
        case POWERUP_SPACEBLAST:
            DoExploder(obj);
            break;
        case POWERUP_FLOWERPOWER:
            DoFeverTron(obj);
            break;
        case POWERUP_TIMEBOMB:
            mBombFrame = 0;
            break;
        default:
            break;
        }
    }
    else if (type == RirType_Purple)
        mPurpleScore = Saturate(v);

    mShotScore = Saturate(mShotScore + v);
    // Keeps the rating equal to shot score times pegs hit, as long as no bonus or power
    // interferes. Values 100 then 50 give a score of 150 and a rating of 100 + (50 * 1 + 150) =
    // 300, which is 2 * 150.
    const int64_t t = v * (static_cast<int64_t>(mHitPegs.size()) - 1) + mShotScore;
    mRating = Saturate(mRating + t);

    // Credit flows one way: the spawned ball's hits also count for the ball that released it,
    // while that ball's later hits are not passed on.
    AIBall* partner = mIsSpawned ? mPartner : nullptr;
    if (type == RirType_Orange)
    {
        ++mOrangeHits;
        --mOrangeLeft;
        if (partner)
        {
            ++partner->mOrangeHits;
            --partner->mOrangeLeft;
        }
    }
    if (partner)
    {
        partner->mShotScore = Saturate(partner->mShotScore + v);
        partner->mRating = Saturate(partner->mRating + t);
    }
}

} // namespace Vask
