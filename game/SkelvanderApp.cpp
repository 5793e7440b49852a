#include "game/SkelvanderApp.h"

#include "game/CharacterMgr.h"
#include "game/FloatingText.h"
#include "game/HighScoreMgr.h"
#include "game/ImageMgr.h"
#include "game/ProfileMgr.h"
#include "game/SkelvDialog.h"
#include "game/StageInfo.h"
#include "game/StageMgr.h"
#include "game/StatsMgr.h"
#include "game/Tessel/TesselMgr.h"
#include "game/TrophyMgr.h"

namespace Vask
{

SkelvanderApp::SkelvanderApp()
    : mCharacterMgr(new CharacterMgr()), mImageMgr(new ImageMgr()), mProfileMgr(new ProfileMgr()),
      mStageMgr(new StageMgr(this)), mTrophyMgr(new TrophyMgr(this)), mHighScoreMgr(new HighScoreMgr()),
      mStatsMgr(new StatsMgr())
{
    FloatingText::SetPatternMgr(&mFloatingTextPatMgr);
    TesselMgr::EnableTracking(true);
}

SkelvanderApp::~SkelvanderApp()
{
    if (FloatingText::GetPatternMgr() == &mFloatingTextPatMgr)
        FloatingText::SetPatternMgr(nullptr);
    delete mStatsMgr;
    delete mHighScoreMgr;
    delete mTrophyMgr;
    delete mStageMgr;
    delete mProfileMgr;
    delete mImageMgr;
    delete mCharacterMgr;
}

SkelvDialog* SkelvanderApp::DoDialogScroll(int id, bool isModal, const std::wstring& header,
                                           const std::wstring& lines, const std::wstring& footer,
                                           int buttonMode)
{
    auto* dialog = dynamic_cast<SkelvDialog*>(DoDialog(id, isModal, header, lines, footer, buttonMode));
    if (dialog)
        dialog->DoScroll(1);
    return dialog;
}

LevelInfo* SkelvanderApp::GetCurLevelInfo()
{
    const StageInfo* stage = mStageMgr->GetStageInfo(mCurStage);
    return stage ? stage->GetLevelInfo(mCurLevel) : nullptr;
}

} // namespace Vask
