/*
 * Keeps the interface's look and its cached level data in step with the board. InitLevel caches
 * the stage, level and score values that the marquees print, while SyncStageNum derives the skin
 * stage and lets UpdateInterfaceColor swap the resource group for the current character. One such
 * group is held at a time, named in mSkinGroup, and the destructor gives it back.
 */
#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "framework/resources/ResourceManager.h"
#include "game/Catalogue/Resources.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameHelpers.h"

namespace Vask
{

InterfaceMgr::~InterfaceMgr()
{
    if (mApp->mResourceManager)
    {
        mApp->mResourceManager->DeleteResources(mSkinGroup);
        mApp->CleanSharedImages();
    }
}

// An id of any other resource kind gives nullptr instead of reaching GetImageById.
Image* InterfaceMgr::GetSkinImage(int id)
{
    const ResourceKind kind = GetResourceKindById(id);
    return kind == ResourceKind::Image || kind == ResourceKind::Atlas ? GetImageById(id) : nullptr;
}

std::string InterfaceMgr::GetLevelKey() const
{
    return GetFileName(mBoard->LevelName(), true);
}

// The fields are emptied before the key is tested, so a level without a key or scores ends with 0
// and no name. The first list entry is taken as the best, which relies on the order GetScores
// returns.
void InterfaceMgr::UpdateHighScore(bool)
{
    mAdventureScore = mApp->mPlayerInfo ? mApp->mPlayerInfo->GetmAdventureScore() : 0;
    mHighScore = 0;
    mHighScoreName.clear();
    const std::string key = GetLevelKey();
    if (key.empty() || mApp->mHighScoreMgr == nullptr)
        return;
    const HighScoreMgr::ScoreList* scores = mApp->mHighScoreMgr->GetScores(key, false, -1);
    if (scores && !scores->empty())
    {
        mHighScore = scores->front().mScore;
        mHighScoreName = scores->front().mName;
    }
}

void InterfaceMgr::InitLevel()
{
    UpdateHighScore(false);
    mStageNum = mApp->mCurStage + 1;
    mLevelNum = mApp->mCurLevel + 1;
    // A new level on the same board: its stage, settled score and totals replace the last one's
    // in the pods at once rather than waiting for the first score to roll up.
    mMarqueeDirty = true;
}

void InterfaceMgr::SyncStageNum()
{
    const PlayerInfo* profile = mApp->mPlayerInfo;
    const int first = profile ? profile->mPackFirstStage : 0;
    const int final = profile ? profile->mPackLastStage : 10;
    const LevelInfo* level = mApp->mStageMgr ? mApp->mStageMgr->GetLevelInfoByName(GetLevelKey()) : nullptr;
    int stage = level ? level->mStageNum : first;
    // The skin stage is held between first and final - 1. Without a profile that is 0 to 9: stage
    // 10 becomes 9, and a level unknown to the stage manager starts from 0.
    stage = stage == final ? final - 1 : ClampRange(stage, first, final - 1);
    if (stage == mSkinStage)
    {
        // The character may have changed though the stage did not, so the skin group is still
        // checked.
        UpdateInterfaceColor();
        return;
    }
    mSkinStage = stage;
    UpdateInterfaceColor();
    CharacterMgr* masters = mBoard->Characters();
    if (masters == nullptr)
        return;
    const int master = masters->GetCurCharacter();
    const int pack = AppRoles::mGameLevelPack;
    // Character colours need a character from 0 to 10; otherwise the colour follows the stage's
    // place within its pack.
    masters->CreateShooterImage(mBoard->UseCharacterColors() && master >= 0 && master <= 10
                                    ? GetColorForCharacter(master, pack, false)
                                    : GetColorForStage(mSkinStage - first, pack, false));
}

void InterfaceMgr::UpdateInterfaceColor()
{
    const int master = mBoard->Characters() ? mBoard->Characters()->GetCurCharacter() : -1;
    // Characters below 1, including the -1 for no manager, share the group "IP"; character 3 gets
    // "IP_3".
    const std::string group = master < 1 ? std::string("IP") : StrFormat("IP_%d", master);
    ResourceManager* resources = mApp->mResourceManager;
    if (resources->IsGroupLoaded(group))
        return;
    if (!mSkinGroup.empty())
    {
        resources->DeleteResources(mSkinGroup);
        mApp->CleanSharedImages();
    }
    if (!resources->LoadResources(group))
        mApp->ShowResourceError(true);
    if (!ExtractResourcesByName(resources, group.c_str(), true))
        mApp->ShowResourceError(true);
    mSkinGroup = group;
    // ids and suffixes are parallel arrays, so an entry added to one needs its partner at the same
    // place in the other. For group "IP_3" the sixth pair looks up "IMAGE_IP_3_SHOOTERBACK".
    int* ids[] = {&mFrameBImageId,      &mBallFrameImageId,    &mFeverFrameImageId, &mLeftWindowImageId,
                  &mRightWindowImageId, &mShooterBackImageId,  &mWheelFrameImageId, &mLeftBarImageId,
                  &mRightBarImageId,    &mLeftHandedBarImageId};
    const char* suffixes[] = {
        "_B",           "_BALLOFRAME",  "_FEVERMETER_FRAME", "_LEFT_WINDOW_FRAME", "_RIGHT_WINDOW_FRAME",
        "_SHOOTERBACK", "_WHEEL_FRAME", "_LEFT_BAR",         "_RIGHT_BAR",         "_LEFT_HANDED_BAR"};
    for (size_t i = 0; i < std::size(ids); ++i)
        *ids[i] = GetIdByStringId(("IMAGE_" + group + suffixes[i]).c_str());
}

} // namespace Vask
