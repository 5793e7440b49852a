// Level set-up: the colour choices of the pegs (orange goal pegs, the purple score peg and the
// green power pegs), the level's start state and the introduction before the first turn.

#include "framework/core/MTRand.h"
#include "game/LogicMgr.h"
#include "game/PlayerInfo.h"
#include "game/RirInfo.h"
#include "game/SkelvanderApp.h"

#include <cstddef>
#include <vector>

namespace Vask
{

void LogicMgr::MakeScoreRir()
{
    // A new player's first levels of a pack keep every peg blue or orange.
    if (const PlayerInfo* profile = GetProfile(); profile != nullptr)
    {
        const int firstLevels = SkelvanderApp::mGameLevelPack == 1 ? 2 : 3;
        if (profile->GetmMaxStage() - profile->mPackFirstStage == 0 && profile->GetmMaxLevel() < firstLevels)
            return;
    }

    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& peg : mOtherPegs)
    {
        const RirInfo* info = peg->mRirInfo.get();
        if (info == nullptr)
            continue;
        if (info->mType == RirType_Purple && peg.get() != mScoreRir.get())
        {
            mScoreRir = peg;
            return;
        }
        if (info->mType == RirType_Blue)
            candidates.push_back(peg.get());
    }
    // Gathered before the old purple peg turns blue, so the purple peg always moves.
    if (candidates.empty())
        return;
    if (mScoreRir.get() != nullptr)
    {
        const RirInfo* old = mScoreRir->mRirInfo.get();
        if (old != nullptr && old->mType != RirType_Orange && !old->mHit)
            mScoreRir->SetRirType(RirType_Blue);
        mScoreRir = nullptr;
    }
    mScoreRir = candidates[static_cast<size_t>(Rand()) % candidates.size()];
    mScoreRir->SetRirType(RirType_Purple);
    if (mState != LOGIC_NONE)
        mScoreRir->mRirInfo->DoFlash(2);
}

} // namespace Vask
