/*
 * Makes the launch angles a search tries and, once the simulated balls have run, picks the shot
 * from what they hit. BuildCandidates derives the angles from mode, skill and pegs; Decide weighs
 * each ball's rating by when it hit orange and leaves the winner in mTargetAngle, falling back on
 * CalcDefAngle when no ball rates above zero. Decide rewrites the ratings in place, so a second
 * run over the same balls would weigh them twice.
 */
#include "game/rules/AIMgr.h"

#include "TarnLib/TarnCommon.h"
#include "framework/core/MTRand.h"
#include "game/Field/Gun.h"
#include "game/model/RulesContext.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Vask
{

namespace
{

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

} // namespace

// The right half comes back as -pi/2 up to mRightLimit, the left half as mLeftLimit up to 3pi/2.
// Straight down belongs to the right half, so 3pi/2 becomes -pi/2.
float AIMgr::KeepAngleInRange(float angle)
{
    float c = GetCanonicalAngleRad(angle);
    if (c <= kHalfPi || c >= 3 * kHalfPi)
    {
        if (c > kHalfPi)
            c -= kTwoPi;
        return std::min(c, mRightLimit);
    }
    return std::max(c, mLeftLimit);
}

// Raises the straight line to the object to allow for the ball's fall. At an offset of (300, 400)
// the lift is 0.64 * 250000 * 0.0000013, about 0.21 radians; straight below it is 0. On the left a
// higher shot has the smaller angle, hence the sign change.
float AIMgr::GetAngleForRir(PhysObj* rir)
{
    const Gun* gun = &GetGun();
    const float gx = gun->mCenterX;
    const float gy = gun->mCenterY;
    const float px = rir->GetXPos();
    const float py = rir->GetYPos();
    const float base = std::atan2(gy - py, px - gx);
    const VaskVector2 v(px - gx, py - gy);
    float lift = std::fabs(std::atan2(v.x, v.y)) * v.MagnitudeSquared() * 0.0000013f;
    lift = std::min(lift, 1.0f);
    if (v.x < 0)
        lift = -lift;
    return KeepAngleInRange(base + lift);
}

// The opponent takes the orange peg with the most orange pegs within 100 pixels. Each peg counts
// itself, so a lone one still wins with 1; a tie keeps the first, and an empty set leaves
// mTargetAngle unchanged.
float AIMgr::CalcDefAngle()
{
    if (mMode != MODE_OPPONENT)
    {
        mTargetAngle = mRules->GetGunAngle();
        return mTargetAngle;
    }
    const AIRules::PegSet& goal = mRules->GetGoalPegs();
    PhysObj* best = nullptr;
    int bestCount = 0;
    for (const SmartPtr<PhysObj>& rir : goal)
    {
        const float x = rir->GetXPos();
        const float y = rir->GetYPos();
        int count = 0;
        for (const SmartPtr<PhysObj>& other : goal)
        {
            const float dx = other->GetXPos() - x;
            const float dy = other->GetYPos() - y;
            if (dx * dx + dy * dy < 10000.0f)
                ++count;
        }
        if (count > bestCount)
        {
            best = rir.get();
            bestCount = count;
        }
    }
    if (best)
        mTargetAngle = GetAngleForRir(best);
    return mTargetAngle;
}

std::vector<float> AIMgr::BuildCandidates(float angle)
{
    std::vector<float> angles;
    if (mMode != MODE_OPPONENT)
    {
        // Zen tries 241 angles, up to 0.12 radians either side of the aim; stealth tries 5 or 7,
        // so its shot stays close to where the player pointed.
        const int h = mMode == MODE_ZEN ? 120 : (mContext.IsFirstPackBeginner() ? 3 : 2);
        for (int k = -h; k <= h; ++k)
            angles.push_back(KeepAngleInRange(angle + static_cast<float>(k) * 0.001f));
        return angles;
    }

    const int skill = mSkillLevel;
    if (mHasLightning)
    {
        std::vector<PhysObj*> pegs;
        for (const SmartPtr<PhysObj>& rir : mRules->GetPegs())
            if (rir->mShapeType == PhysObj::SHAPE_RIR_BALL && rir->mRirInfo.get() && !rir->mRirInfo->mHit)
                pegs.push_back(rir.get());
        // Nearest the launcher first; equal heights keep the list's order.
        std::stable_sort(pegs.begin(), pegs.end(),
                         [](PhysObj* a, PhysObj* b) { return a->GetYPos() < b->GetYPos(); });
        const size_t n = std::min<size_t>(15, pegs.size());
        int spread = 0;
        // Few pegs get extra tries around each: 5 pegs give a spread of 2, so up to 5 * (1 + 4) =
        // 25 angles.
        if (n < 10 || skill < 0)
            spread = n <= 3 ? 3 : n <= 6 ? 2 : 1;
        for (size_t i = 0; i < n; ++i)
        {
            const float a = GetAngleForRir(pegs[i]);
            if (KeepAngleInRange(a) != a)
                continue;
            angles.push_back(a);
            for (int j = 1; j <= spread; ++j)
            {
                angles.push_back(KeepAngleInRange(a - 0.02f * static_cast<float>(j)));
                angles.push_back(KeepAngleInRange(a + 0.02f * static_cast<float>(j)));
            }
        }
        return angles;
    }

    const AIRules::PegSet& goal = mRules->GetGoalPegs();
    const int orange = static_cast<int>(goal.size());
    int randomCount = 30;
    if (orange < 10 || skill < 0)
    {
        const int spread = orange == 1 ? 5 : orange == 2 ? 2 : orange == 3 ? 1 : 0;
        for (const SmartPtr<PhysObj>& rir : goal)
        {
            const float a = GetAngleForRir(rir.get());
            angles.push_back(a);
            for (int j = 0; j < spread; ++j)
            {
                angles.push_back(KeepAngleInRange(a - 0.01f * static_cast<float>(j)));
                angles.push_back(KeepAngleInRange(a + 0.01f * static_cast<float>(j)));
            }
        }
        // Without a spread each aimed shot takes the place of a random one: 7 orange pegs leave 23
        // of the 30.
        if (spread == 0)
            randomCount -= orange;
    }
    for (const SmartPtr<PhysObj>& rir : mRules->GetOtherPegs())
        if (rir->mRirInfo.get() && rir->mRirInfo->mType == RirType_Green)
            angles.push_back(GetAngleForRir(rir.get()));

    if (skill >= 0 && randomCount > 0)
    {
        // A clockwise sweep from just above the right horizontal to just above the left one.
        const float width = (360.0f - (mLeftLimitDeg - mRightLimitDeg)) / static_cast<float>(randomCount);
        // With limits of 10 and 170 degrees and 30 shots, width is 200 / 30 = 6.67, so jitter is 7
        // and whole runs from 0 to 6.
        const int jitter = std::max(1, static_cast<int>(std::ceil(width)));
        for (int i = 0; i < randomCount; ++i)
        {
            const int whole = Rand() % jitter;
            const int thousandths = Rand() % 1000;
            const float degrees = mRightLimitDeg - static_cast<float>(i) * width - static_cast<float>(whole) +
                                  static_cast<float>(thousandths) / 1000.0f;
            angles.push_back(KeepAngleInRange(degrees * kPi / 180.0f));
        }
    }
    return angles;
}

void AIMgr::Decide()
{
    AIRules& rules = *mRules;
    const int skill = mSkillLevel;
    const bool duel = rules.IsDuel();
    const bool turnOrange = rules.TurnHitGoalRir();
    const int player = rules.GetCurPlayer();
    const Gun* gun = &GetGun();

    AIBall* best = nullptr;
    int bestRating = 0;
    bool bestOrangeFirst = false, bestOrangeEarly = false, bestOrangeSoon = false;
    std::vector<AIBall*> clean;

    for (const SmartPtr<AIBall>& held : mBalls)
    {
        AIBall* b = held.get();
        if (b->mIsSpawned)
            continue;
        const int contact = b->mContactFrames[0];
        const int rir0 = b->mRirHitFrames[0];
        const int rir1 = b->mRirHitFrames[1];
        const int rir2 = b->mRirHitFrames[2];
        const int orange0 = b->mOrangeFrames[0];
        const int green = b->mGreenFrame;

        bool notRirFirst = rir0 != contact;
        bool orangeFirst = rir0 == orange0;
        bool orangeEarly = orange0 <= rir1 && orange0 < rir0 + 25;
        const bool greenEarly = green >= 0 && green <= rir1 && green < rir0 + 20;
        const bool orangeSoon = (rir2 == -1 || orange0 <= rir2 + 25) && orange0 - rir0 < 150;

        if ((mHasFireball && orange0 >= 0 && orange0 < contact + 200) || turnOrange ||
            (AIBall::mPowerup == POWERUP_SHOTEXTENDER && greenEarly))
        {
            // Counting one orange hit lets the shot earn the finishing bonus and keeps a duel from
            // zeroing it below.
            orangeEarly = orangeFirst = true;
            b->mOrangeHits = 1;
        }
        if (mHasGuide)
        {
            notRirFirst = false;
            if (!orangeFirst)
                orangeFirst = orange0 <= rir1 && orange0 < rir0 + 50;
        }

        // The rating with a time-bomb tap replaces the plain one only when it is higher; otherwise
        // the frame is cleared so that no tap is requested for this ball.
        if (b->mBombRating > b->mRating)
        {
            b->mRating = b->mBombRating;
            b->mOrangeLeft = b->mBombOrangeLeft;
            b->mOrangeHits = std::max(b->mOrangeHits, 1);
        }
        else
            b->mBombFrame = -1;

        // Held in 64 bits, because the factors below can multiply a rating by up to 20 * 2 * 10 =
        // 400 before Saturate.
        int64_t rating = b->mRating;
        if (b->mOrangeLeft <= 0 && b->mOrangeHits > 0 && !rules.IsClearAllPegs())
        {
            int bonus = 25000;
            if (duel && rules.GetScore(1 - player) < rules.GetScore(player) + 10000)
                bonus = 100000;
            // Below skill 10 a finish that reaches orange late earns a twentieth, 1250 or 5000; at
            // skill 0 orangeSoon counts as late too.
            if (skill < 10 && !(orangeFirst || orangeEarly || (skill != 0 && orangeSoon)))
                bonus /= 20;
            rating += bonus;
        }
        else if (!duel && skill >= 10 && best && best->mOrangeHits > b->mOrangeHits)
        {
            // A ball with fewer orange hits than the best so far must clearly outscore it: against
            // a best of 6000, 9000 passes and 8500 is dropped.
            if (!(rating >= 25000 || (rating >= 8000 && static_cast<double>(rating) >= 1.5 * bestRating)))
                rating = 0;
        }

        if (skill < 10)
        {
            bool applied = true;
            if (orangeFirst)
                rating *= 20;
            else if (orangeEarly)
                rating *= 10;
            else if (orangeSoon)
                rating *= 3;
            else
                applied = false;
            // At skill -1 a rating of 100 that hits orange first becomes 100 * 20 * 2 * 10 =
            // 40000, but only 100 * 20 / 5 * 10 = 4000 if the first contact was not a rir.
            if (applied && !notRirFirst)
                rating *= 2;
            else if (skill < 0)
                rating /= 5;
            if (skill < 0 && orangeFirst)
                rating *= 10;
        }
        if (duel && b->mOrangeHits == 0)
            rating = 0;

        if (mMode == MODE_STEALTH && rating > 0)
        {
            // The shot has to match what the guide showed. Without a guide hit, guide is length +
            // 1, and a ball with a contact inside the length is dropped unless mMovingFirst is
            // set. With a guide hit at step 60, a contact at 64 passes this check outright.
            const int length = gun->GetMaxGuideLength();
            const int guide = gun->mGuideHitStep < 0 ? length + 1 : gun->mGuideHitStep;
            const int first = contact;
            const bool moving = b->mMovingFirst;
            if (guide > length && first <= length)
            {
                if (!moving)
                    rating = 0;
            }
            else if (guide <= length && std::abs(first - guide) > 5)
            {
                if (gun->mGuideHitMoving ? !moving && first < guide : !(moving && first <= guide))
                    rating = 0;
            }
            // Entering a hole more than 5 frames away from the guide's teleport, at or before its
            // hit, also rules the ball out.
            if (std::abs(b->mHoleFrame - gun->mGuideTeleportStep) > 5 && b->mHoleFrame <= guide)
                rating = 0;
        }
        b->mRating = AIBall::Saturate(rating);

        if (skill < 0 && orangeFirst && !notRirFirst && b->mRating > 500)
            clean.push_back(b);
        if (b->mRating > bestRating)
        {
            best = b;
            bestRating = b->mRating;
            bestOrangeFirst = orangeFirst;
            bestOrangeEarly = orangeEarly;
            bestOrangeSoon = orangeSoon;
        }
    }

    // The lowest skill picks at random among the clean shots instead of taking the best; the empty
    // check also keeps the modulo from dividing by zero.
    if (skill < 0 && !clean.empty())
        best = clean[static_cast<size_t>(Rand()) % clean.size()];
    if (!best)
    {
        mBestBall = nullptr;
        mShownBall = nullptr;
        CalcDefAngle();
    }
    else
    {
        mTargetAngle = best->mAngle;
        mBestBall = best;
        mShownBall = best->mPartner;
        if (best->mBombFrame > 0)
            mBombFrame = best->mBombFrame;
    }

    // Skills -1 and 0 are slightly off unless a bomb tap is planned. Skill 1, or a lower one with
    // a tap, is off when no orange comes soon, and otherwise one time in four if there is no
    // guide. Skill 10 never is.
    bool sloppy = skill < 1 && mBombFrame < 0;
    if (!sloppy && skill < 10 && !(bestOrangeFirst || bestOrangeEarly || bestOrangeSoon))
        sloppy = true;
    else if (!sloppy && !mHasGuide && skill < 10)
        sloppy = Rand() % 100 < 25;
    if (sloppy)
    {
        float error = skill < 0 ? 0.001f : 0.0001f;
        if (Rand() % 2 != 0)
            error = -error;
        if (mHasGuide && Rand() % 100 < 70)
            error = 0;
        mTargetAngle += error;
    }

    mEyePos = GetLookPos();
    // Screen y grows downward, so the sine is subtracted.
    mEyeTarget = VaskVector2(gun->mCenterX + 200 * std::cos(mTargetAngle),
                             gun->mCenterY - 200 * std::sin(mTargetAngle));
    if (mBombFrame >= 0)
        mRules->SetAITapFrame(mBombFrame);
}

} // namespace Vask
