// The Flippers power: raising and lowering the flipper paddles along their paths, clearing the
// pegs out of the two flipper zones the first time the power shows in a level (with the lost
// oranges given to other pegs), and the computer opponent's flipper play.

#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/PlayField.h"
#include "game/Field/Poly.h"
#include "game/Field/RirInfo.h"
#include "game/rules/LogicMgr.h"

#include <vector>

namespace Vask
{

namespace
{

// The flipper zones, corner by corner, board units.
constexpr float kLeftZone[4][2] = {{0, 380}, {110, 470}, {110, 600}, {0, 600}};
constexpr float kRightZone[4][2] = {{650, 380}, {540, 470}, {540, 600}, {650, 600}};

// Centres above this line never count by position, although both zone outlines begin at 380.
constexpr float kZoneTop = 400;
constexpr float kLeftColumn = 150, kLeftAlways = 80;
constexpr float kRightColumn = 500, kRightAlways = 570;

// The computer's flipper play.
constexpr int kAIPause = 50;
constexpr int kAIPressSteps = 5;
constexpr float kAIBandTop = 400, kAIBandBottom = 540;
constexpr float kAILeft = 160, kAIRight = 640;
constexpr float kAILongReach = 40;

// The corners are added as listed before the outline is closed, so a zone table must go round its
// edge in order.
SmartPtr<Poly> MakeZone(const float (&corners)[4][2])
{
    SmartPtr<Poly> zone = new Poly();
    for (const auto& corner : corners)
        zone->AddPoint(corner[0], corner[1]);
    zone->Close();
    return zone;
}

} // namespace

// The object's own flag decides first: 1 always overlaps, 2 never does, and other values leave it
// to the centre's position.
bool CheckFlipperOverlap(PhysObj* obj, Poly* left, Poly* right)
{
    if (obj->mFlipperFlags == 1)
        return true;
    if (obj->mFlipperFlags == 2)
        return false;
    const VaskVector2 c = obj->GetCenter();
    if (c.y < kZoneTop)
        return false;
    // Left of 80 the outline is not asked: a centre at (40, 405) counts although the zone's
    // sloping edge lies near 413 there. From 80 up to 150 the outline decides.
    if (c.x < kLeftColumn)
        return c.x < kLeftAlways || left->PointInside(c.x, c.y);
    if (c.x > kRightColumn)
        return c.x > kRightAlways || right->PointInside(c.x, c.y);
    return false;
}

// Sends each flipper that has a running path toward the middle of its cycle for up, or toward the
// end for down.
void LogicMgr::FlipperClick(bool up)
{
    bool moving = false;
    for (PhysObj* obj : mField.mObjects)
    {
        Mover* mover = obj->mMover.get();
        if (obj->mId != "flipper" || mover == nullptr || mover->mTime <= 0)
            continue;
        const int period = mover->mTime;
        // The second remainder keeps q from 0 to period - 1 even for a negative count: with period
        // 100, -30 gives 70, which a raise then mirrors to 30.
        const int q = (obj->mMoveUpdateCnt % period + period) % period;
        if (up)
        {
            // Falling from the top: jump to the same height on the rising half.
            if (q > period / 2)
                obj->SetMoveUpdateCnt(period - q);
            if (mover->GetTimeTillPhase(obj->mMoveUpdateCnt, 0.5f) > 0)
            {
                obj->SetMovingPercent(0.5f, false);
                moving = true;
            }
        }
        else if (q > 0 && mover->GetTimeTillPhase(obj->mMoveUpdateCnt, 1.0f) > 0)
        {
            obj->SetMovingPercent(1.0f, false);
            moving = true;
        }
    }
    // One cue serves all the paddles, and none sounds when no paddle had any way left to go.
    if (moving)
        Raise(SoundCue{.mId = up ? SOUND_FLIPPERUP : SOUND_FLIPPERDOWN, .mRepeatGap = 1});
}

void LogicMgr::ClearFlipperSpace()
{
    if (mFlipperSpaceCleared)
        return;
    // During the level's introduction the clearing runs again at the next activation.
    if (mState != LOGIC_INITLEVEL)
        mFlipperSpaceCleared = true;

    const SmartPtr<Poly> left = MakeZone(kLeftZone);
    const SmartPtr<Poly> right = MakeZone(kRightZone);

    // Counts the oranges taken away, so that as many can be handed out again below.
    size_t lostOranges = 0;
    for (const SmartPtr<PhysObj>& peg : mPegs)
    {
        if (!peg->mRirInfo.get() || !peg->IsVisible() ||
            !CheckFlipperOverlap(peg.get(), left.get(), right.get()))
            continue;
        peg->SetActive(false);
        mOtherPegs.erase(peg);
        if (mGoalPegs.erase(peg) != 0)
            ++lostOranges;
    }

    // Too few pegs to turn orange: hidden pegs outside the zones come back blue.
    for (const SmartPtr<PhysObj>& peg : mPegs)
    {
        // Each lost orange needs a peg here to replace it: with 3 lost and 1 other peg left, up to
        // two hidden ones return.
        if (mOtherPegs.size() >= lostOranges)
            break;
        RirInfo* info = peg->mRirInfo.get();
        // The overlap test also keeps the pegs removed above from coming straight back.
        if (info == nullptr || peg->IsVisible() || !info->mVariable ||
            CheckFlipperOverlap(peg.get(), left.get(), right.get()))
            continue;
        peg->SetRirType(RirType_Blue);
        info->SetHit(false);
        peg->SetActive(true);
        mOtherPegs.insert(peg);
    }

    // A separate list gives the shuffle a sequence to work on and lets the loop below erase from
    // mOtherPegs without disturbing its own iteration.
    std::vector<PhysObj*> pool;
    for (const SmartPtr<PhysObj>& peg : mOtherPegs)
        pool.push_back(peg.get());
    ShufflePegs(pool);
    // With fewer pegs than lost oranges all of them turn orange, and the level has that many fewer
    // goals.
    for (size_t i = 0; i < lostOranges && i < pool.size(); ++i)
    {
        const SmartPtr<PhysObj> peg = pool[i];
        peg->SetRirType(RirType_Orange);
        mOtherPegs.erase(peg);
        mGoalPegs.insert(peg);
    }
}

// While mFlipperAIFrame is 0 or more it is the step at which to release, and no new press is
// considered. Otherwise mFlipperAIState holds the step of the last release, from which the pause
// is counted.
void LogicMgr::CheckDoFlippers()
{
    const int t = mStateFrame;
    if (mFlipperAIFrame >= 0)
    {
        if (t >= mFlipperAIFrame)
        {
            MouseUp(0, 0, 1, true);
            mFlipperAIFrame = -1;
            mFlipperAIState = t;
        }
        return;
    }
    if (t - mFlipperAIState < kAIPause)
        return;

    // The band and edge constants include the field's offset, so it is subtracted to compare them
    // with ball positions.
    const float fx = static_cast<float>(mContext.mFieldRect.mX),
                fy = static_cast<float>(mContext.mFieldRect.mY);
    const float top = kAIBandTop - fy, bottom = kAIBandBottom - fy;
    const float leftEdge = kAILeft - fx, rightEdge = kAIRight - fx;
    bool press = false, longPress = false;
    for (Ball* ball : mField.mBalls)
    {
        const float x = ball->mX, y = ball->mY;
        const bool onLeft = x<leftEdge, onRight = x> rightEdge;
        if (y <= top || y >= bottom || (!onLeft && !onRight))
            continue;
        // Squared speed, cut to a whole number: a velocity of (3, 2) gives 13, so the chance is 40
        // before the first press and 10 after it.
        const int s = static_cast<int>(ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY);
        const bool acted = mFlipperAIState >= 0;
        int chance = s >= 11 ? 40 : s >= 6 ? 20 : 10;
        if (acted)
            chance = s >= 11 ? 10 : s >= 6 ? 5 : 2;
        // Drawn anew for each ball in the band at each step until one triggers a press, so a slow
        // ball that lingers gets many chances.
        if (Rand() % 100 <= chance)
        {
            press = true;
            if (onLeft)
                longPress = x < leftEdge - kAILongReach || ball->mVelX <= 0.2f;
            else
                longPress = x > rightEdge + kAILongReach || ball->mVelX < -0.2f;
            break;
        }
    }
    if (!press)
        return;
    mFlipperAIState = t;
    MouseDown(0, 0, 1, false, true);
    mFlipperAIFrame = t + kAIPressSteps;
    if (longPress)
    {
        // A long press holds for 105 steps in 10 of 100 draws, 55 in 30, and the plain 5 in the
        // rest.
        const int r = Rand() % 100;
        if (r < 10)
            mFlipperAIFrame += 100;
        else if (r < 40)
            mFlipperAIFrame += 50;
    }
}

} // namespace Vask
