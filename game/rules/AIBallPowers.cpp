/*
 * Imitates the powers a ball can release during a simulated shot, and gives a ball its logic
 * copies. Exploder and fever tron pick pegs from the rules' list and feed them back through
 * HandleContact, so they score like touched pegs. Multiball adds a second, linked ball to the
 * search, while the time bomb only estimates what a blast would bring and leaves the ball's score
 * as it is. Each power returns without effect when there is no manager or no rules.
 */
#include "game/rules/AIBall.h"

#include "TarnLib/DataSync.h"
#include "game/Field/LevelFile.h"
#include "game/Field/RirInfo.h"
#include "game/rules/AIMgr.h"
#include "game/rules/AIRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vask
{

namespace
{

// Compared with squared limits, which spares the root: 10000 is a distance of 100, 6400 a distance
// of 80.
float DistanceSquared(PhysObj* a, float x, float y)
{
    const float dx = a->GetXPos() - x;
    const float dy = a->GetYPos() - y;
    return dx * dx + dy * dy;
}

// A live rir a power may still take: not hit before the shot and visible.
bool IsLiveRir(PhysObj* obj)
{
    return obj->mRirInfo.get() && !obj->mRirInfo->mHit && obj->IsVisible();
}

} // namespace

void AIBall::CopyAttributes(AIBall* src)
{
    mAngle = src->mAngle;
    mRating = src->mRating;
    mShotScore = src->mShotScore;
    mHitPegs = src->mHitPegs;
    // Copies the pointers, not the objects: both balls then refer to the same copies, which is why
    // a spawned ball does not update them.
    mLogicObjects = src->mLogicObjects;
    mOrangeHits = src->mOrangeHits;
    mOrangeLeft = src->mOrangeLeft;
    mLogicContacts.assign(mLogicObjects.size(), false);
}

void AIBall::SyncObjects(DataSync& stream, std::vector<RefCount*>& shared)
{
    DataWriter* written = stream.GetWriter();
    if (!written)
        return;
    // A new reader starts at the beginning of the same written bytes on each call, so one stream
    // gives every ball a separate set of copies.
    DataSync reader;
    reader.StartReadMemory(written->GetDataPtr(), written->GetDataLen(), false);
    reader.SetVersion(LevelFile::kVersion);
    for (RefCount* object : shared)
        reader.AddRefCount(object);
    DataSync_SyncSTLListImplSimple(reader, mLogicObjects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
    reader.SyncPointers();
    mLogicContacts.assign(mLogicObjects.size(), false);
}

void AIBall::DoMultiball(PhysObj* rir)
{
    AIRules* rules = mAIMgr ? mAIMgr->GetRules() : nullptr;
    if (!rules)
        return;
    const float dx = rir->GetXPos() - mX;
    // The new ball leaves towards the side the rir lies on. The random number is drawn only when
    // both share the same x, so other hits do not advance the sequence.
    const bool left = dx < 0 || (dx == 0 && rules->GetShotRand() % 2 == 0);
    auto* spawned = new AIBall();
    spawned->CopyAttributes(this);
    spawned->SetAbsPos(rir->GetXPos(), rir->GetYPos());
    spawned->SetVelocity(left ? -0.5f : 0.5f, -3.0f);
    mAIMgr->AddBall(spawned);
    mRealBall = spawned->mRealBall = true;
    // The link must be set on both balls, because IsCollidableWith compares against the ball's own
    // partner.
    mPartner = spawned;
    spawned->mPartner = this;
    spawned->mIsSpawned = true;
}

// Treats live pegs within 100 units of the rir as touched. Pegs already scored are not filtered
// here: ScoreRir drops them, though a blast still counts as a hit on a crumble rir. A green one in
// range can fire again, but just once, so the recursion ends.
void AIBall::DoExploder(PhysObj* rir)
{
    AIRules* rules = mAIMgr ? mAIMgr->GetRules() : nullptr;
    if (!rules)
        return;
    const float x = rir->GetXPos();
    const float y = rir->GetYPos();
    // The list is the rules' own; a contact never changes it.
    for (const SmartPtr<PhysObj>& peg : rules->GetPegs())
        if (IsLiveRir(peg.get()) && DistanceSquared(peg.get(), x, y) <= 10000.0f)
            HandleContact(peg.get(), false);
}

// Takes the oranges nearest to the rir that this ball has not scored. They are collected first
// because the contacts below change mHitPegs.
void AIBall::DoFeverTron(PhysObj* rir)
{
    AIRules* rules = mAIMgr ? mAIMgr->GetRules() : nullptr;
    if (!rules)
        return;
    const float x = rir->GetXPos();
    const float y = rir->GetYPos();
    std::vector<std::pair<float, PhysObj*>> oranges;
    for (const SmartPtr<PhysObj>& peg : rules->GetPegs())
        if (IsLiveRir(peg.get()) && peg->mRirInfo->mType == RirType_Orange &&
            mHitPegs.find(peg->mRirInfo.get()) == mHitPegs.end())
            oranges.emplace_back(DistanceSquared(peg.get(), x, y), peg.get());
    // Stable, so oranges at equal distance keep the order of the rules' list and the choice is
    // repeatable.
    std::stable_sort(oranges.begin(), oranges.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A fifth of the goal pegs, rounded up: 11 pegs give 3. The loop also stops when fewer oranges
    // are available.
    const size_t count =
        static_cast<size_t>(std::ceil(0.2 * static_cast<double>(rules->GetGoalPegs().size())));
    for (size_t i = 0; i < std::min(count, oranges.size()); ++i)
        HandleContact(oranges[i].second, false);
}

void AIBall::DoTimeBomb()
{
    AIRules* rules = mAIMgr ? mAIMgr->GetRules() : nullptr;
    if (!rules)
        return;
    // Works on local values throughout; the ball flies on after the estimate as if nothing had
    // exploded.
    int k = mOrangeLeft;
    int64_t n = static_cast<int64_t>(mHitPegs.size());
    int64_t r = mRating;
    int64_t s = mShotScore;
    bool orange = mOrangeHits > 0;
    for (const SmartPtr<PhysObj>& peg : rules->GetPegs())
    {
        if (!IsLiveRir(peg.get()) || mHitPegs.count(peg->mRirInfo.get()) != 0 ||
            DistanceSquared(peg.get(), mX, mY) > 6400.0f)
            continue;
        // The multiplier is read before an orange is taken off, as in ScoreRir.
        const int64_t m = rules->CalcScoreMult(k);
        int64_t value = 10;
        if (peg->mRirInfo->mType == RirType_Purple)
            value = 500;
        else if (peg->mRirInfo->mType == RirType_Orange)
        {
            value = 100;
            --k;
            orange = true;
        }
        s += value * m;
        // Same sum as in ScoreRir, with n still excluding this peg. From 2 pegs, score 150 and
        // rating 300, a value of 100 at multiplier 1 gives score 250 and rating 300 + 200 + 250 =
        // 750, which is 3 * 250.
        r += value * m * n + s;
        ++n;
    }
    // A blast counts only if an orange was hit before or lies in range. On a tie the later frame
    // wins.
    if (orange && mBombRating <= r)
    {
        mBombRating = Saturate(r);
        mBombFrame = mThinkCount;
        mBombOrangeLeft = k;
    }
}

} // namespace Vask
