// Chain lightning: the beam from a struck rir toward the lightning orb, the pegs it picks up with
// a widening search, the bolts and sparks that follow one another, and the same beam as a hint
// while an electrified ball is aimed.

#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Brick.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vask
{

namespace
{

constexpr float kEdgeSpread = 7;     // the beam's edges aim this far either side of the orb
constexpr float kSlabLength = 10;    // the beam reaches this many times the orb's distance
constexpr float kChainReach = 50;    // the widest beam radius of the chain
constexpr float kHintReach = 15;     // the beam radius of the aiming hint
constexpr float kBrickEdgeReach = 5; // a brick edge centre this near the beam keeps the brick
constexpr int kNoLimit = 100000;     // the limit before the beam widens
constexpr int kChainSteps = 30;      // the bolts spread over this many steps
constexpr int kMinShake = 40;        // the field shakes at least this long
constexpr int kShockItToMeHits = 12; // a chain this long is a style shot

// The beam from the rir's centre P toward the orb O, with its two edges a and b.
struct Beam
{
    Beam(float px, float py, float ox, float oy) : mPx(px), mPy(py), mDx(ox - px), mDy(oy - py)
    {
        mLenSq = mDx * mDx + mDy * mDy;
        mAx = mDx - kEdgeSpread;
        mBx = mDx + kEdgeSpread;
        mALenSq = mAx * mAx + mDy * mDy;
        mBLenSq = mBx * mBx + mDy * mDy;
    }

    // Signed side of the point on edge a and b, and its distance from each.
    void Side(float x, float y, float& sa, float& sb, float& distA, float& distB) const
    {
        const float vx = mPx - x, vy = mPy - y;
        sa = (vy * mAx - vx * mDy) / mALenSq;
        sb = (vy * mBx - vx * mDy) / mBLenSq;
        distA = std::fabs(sa) * std::sqrt(mALenSq);
        distB = std::fabs(sb) * std::sqrt(mBLenSq);
    }

    // Between the line through P across the beam and the parallel one ten lengths on.
    bool InSlab(float x, float y) const
    {
        const float along = (x - mPx) * mDx + (y - mPy) * mDy;
        return along >= 0 && along <= kSlabLength * mLenSq;
    }

    // The point lies inside the beam or within reach of one of its edges.
    bool Near(float x, float y, float reach) const
    {
        float sa = 0, sb = 0, distA = 0, distB = 0;
        Side(x, y, sa, sb, distA, distB);
        return (sa > 0 && sb < 0) || distA <= reach || distB <= reach;
    }

    float mPx, mPy;
    float mDx, mDy; // toward the orb
    float mLenSq;
    float mAx, mBx; // the edges' x; both share mDy
    float mALenSq, mBLenSq;
};

// A rir near the beam.
struct RirDistInfo
{
    PhysObj* mRir;
    float mSize;
    float mSideA, mSideB;
    float mDistA, mDistB;
};

Brick* AsBrick(PhysObj* obj)
{
    return obj->GetClass() == 6 ? static_cast<Brick*>(obj) : nullptr;
}

void EdgeCentre(const Line& line, float& x, float& y)
{
    x = (line.mX1 + line.mX2) / 2;
    y = (line.mY1 + line.mY2) / 2;
}

// The pegs of the list that are unhit, visible, of a rir type and in the beam's slab, each with
// its size and its sides and distances from the edges.
std::vector<RirDistInfo> Candidates(const Beam& beam, const LogicMgr::PegList& pegs)
{
    std::vector<RirDistInfo> found;
    found.reserve(pegs.size());
    for (const SmartPtr<PhysObj>& peg : pegs)
    {
        PhysObj* rir = peg.get();
        const RirInfo* info = rir->mRirInfo.get();
        if (info == nullptr || info->mHit || !rir->IsVisible() || info->mType < RirType_Blue ||
            info->mType > RirType_Green)
            continue;
        const bool blue = info->mType == RirType_Blue;
        Brick* brick = AsBrick(rir);
        float size = blue ? 10.0f : 12.0f;
        if (brick == nullptr)
        {
            if (!beam.InSlab(rir->GetXPos(), rir->GetYPos()))
                continue;
        }
        else
        {
            brick->EnsureLines();
            bool inSlab = false;
            for (auto line = brick->mLines.rbegin(); line != brick->mLines.rend() && !inSlab; ++line)
            {
                float x = 0, y = 0;
                EdgeCentre(*line->get(), x, y);
                inSlab = beam.InSlab(x, brick->GetYPos());
            }
            if (!inSlab)
                continue;
            VaskVector2 corners[4];
            float c = 0;
            if (brick->GetCorners(corners))
                c = std::hypot(corners[0].x - brick->GetXPos(), corners[0].y - brick->GetYPos());
            size =
                static_cast<float>(blue ? static_cast<int>(0.55f * c) : static_cast<int>(0.55f * c + 3.0f));
        }
        RirDistInfo dist{rir, size, 0, 0, 0, 0};
        beam.Side(rir->GetXPos(), rir->GetYPos(), dist.mSideA, dist.mSideB, dist.mDistA, dist.mDistB);
        found.push_back(dist);
    }
    return found;
}

// A brick taken by the widening search stays taken when one of its edge centres is in reach.
bool BrickEdgeNear(Brick* brick, const Beam& beam, float radius)
{
    for (const SmartPtr<Line>& line : brick->mLines)
    {
        float x = 0, y = 0;
        EdgeCentre(*line.get(), x, y);
        if (beam.Near(x, y, radius + kBrickEdgeReach))
            return true;
    }
    return false;
}

} // namespace

void LogicMgr::DoChainLightning(Ball* ball, PhysObj* rir)
{
    Raise(SoundCue{.mId = SOUND_POWERUP_LIGHTNING_HIT, .mRepeatGap = 1});
    const Beam beam(rir->GetXPos(), rir->GetYPos(), static_cast<float>(mLightningOrb->mX), mLightningOrb->mY);

    std::vector<RirDistInfo> candidates = Candidates(beam, mPegs);
    std::erase_if(candidates, [](const RirDistInfo& c)
                  { return c.mDistA > kChainReach + c.mSize && c.mDistB > kChainReach + c.mSize; });

    // Widening search: the beam grows while the number of pegs it may take shrinks.
    std::vector<HitRirInfo> hits;
    int prevLimit = kNoLimit;
    for (float radius = 0; radius <= kChainReach;)
    {
        int limit = kNoLimit;
        if (radius > 0)
        {
            limit = static_cast<int>(std::ceil(2.0 + 15.0 * std::pow(1.0 - radius / kChainReach, 2.5)));
            if (prevLimit <= static_cast<int>(hits.size()))
                break;
        }
        prevLimit = limit;
        for (auto it = candidates.begin(); it != candidates.end();)
        {
            const bool inside = it->mSideA > 0 && it->mSideB < 0;
            bool taken = inside || it->mDistA <= radius + it->mSize || it->mDistB <= radius + it->mSize;
            if (taken)
                if (Brick* brick = AsBrick(it->mRir))
                    taken = BrickEdgeNear(brick, beam, radius);
            if (!taken)
            {
                ++it;
                continue;
            }
            const float dx = it->mRir->GetXPos() - beam.mPx, dy = it->mRir->GetYPos() - beam.mPy;
            hits.push_back({it->mRir, dx * dx + dy * dy});
            it = candidates.erase(it);
        }
        if (static_cast<int>(hits.size()) > limit)
            break;
        const float reached = radius / kChainReach;
        radius += reached < 0.25f ? 0.25f : reached < 0.5f ? 0.5f : 1.0f;
    }

    Raise(RulesEvents::Shake{kMinShake});
    if (hits.empty())
        return;

    std::stable_sort(hits.begin(), hits.end());
    const int n = static_cast<int>(hits.size());
    PhysObj* prev = rir;
    for (int i = 0; i < n; ++i)
    {
        PhysObj* hit = hits[static_cast<size_t>(i)].mRir;
        const int delay = kChainSteps * i / n;
        Raise(SoundCue{.mId = SOUND_PEGSPARK,
                       .mPitch = static_cast<float>(mShotPegsHit - 12),
                       .mDelay = delay,
                       .mRepeatGap = 1});
        RirHit(ball, hit, true);
        Raise(RulesEvents::LightningBolt{ball, prev, hit, delay, ball != nullptr && ball->mFireball});
        prev = hit;
    }
    Raise(RulesEvents::LightningBolt{ball, prev, nullptr, kChainSteps, false});

    if (n >= kShockItToMeHits)
        DoStyleShot(ball, STYLESHOT_SHOCKITTOME);

    if (Hole* bucket = mField.GetBucket())
    {
        mLightningOrb->mX = static_cast<int>(bucket->GetXPos());
        mLightningOrb->mStateTimer = 0;
        mLightningOrb->mState = LightningOrb::kStruck;
    }
}

void LogicMgr::getLightningHintPegs(PhysObj& rir, std::vector<PhysObj*>& pegs,
                                    std::vector<float>& weights) const
{
    const Beam beam(rir.GetXPos(), rir.GetYPos(), static_cast<float>(mLightningOrb->mX), mLightningOrb->mY);
    for (const RirDistInfo& c : Candidates(beam, mPegs))
    {
        const float reach = kHintReach + c.mSize;
        if (c.mDistA > reach && c.mDistB > reach)
            continue;
        const float nearest = c.mDistA < c.mDistB ? c.mDistA : c.mDistB;
        pegs.push_back(c.mRir);
        weights.push_back(1.0f - nearest / reach);
    }
}

} // namespace Vask
