// The saved-game check before a mode starts anew, its continue question and the answer; the
// player's word of damaged and unsaved player files.
#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskString.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/model/DialogId.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"
#include "game/records/SavedGameHeader.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/screens/MainMenu.h"
#include "game/ui/GameWidgets.h"

namespace Vask
{

namespace
{

// The newest saved-game version this check understands.
constexpr int kMaxSavedGameVersion = 87;

constexpr DialogId kPlayerFileErrorDialog = DialogId::PlayerFileError;

} // namespace

std::wstring SkelvanderApp::SavedGameScores(const SavedGameHeader& header, int firstId)
{
    return header.mPlayerNames[0] + mLoc.GetString(firstId, L" - ") + CommaSeparate(header.mScore[0]) +
           mLoc.GetString(firstId + 1, L" points\n") + header.mPlayerNames[1] +
           mLoc.GetString(firstId + 2, L" - ") + CommaSeparate(header.mScore[1]) +
           mLoc.GetString(firstId + 3, L" points\n");
}

bool SkelvanderApp::CheckSaveGame(bool ask, bool resumeAtOnce)
{
    if (mPlayerInfo == nullptr)
        return false;
    const std::string path = mPlayerInfo->GetSavedGameName(mGameMode, mGameLevelPack);
    if (path.empty())
        return false;
    mSaveGameBuffer.Clear();
    if (!ReadBufferFromFile(path, &mSaveGameBuffer))
        return false;
    SavedGameHeader header;
    if (!ReadSavedGameHeader(mSaveGameBuffer, header) || !header.mValid ||
        header.mVersion > kMaxSavedGameVersion)
        return false;

    const std::wstring question = mLoc.GetString(398, L"Do you want to ^00FF00^continue^oldclr^ the game in "
                                                      L"progress or start a ^00FF00^new game^oldclr^?\n\n");
    std::wstring text;
    if (mGameMode == GAMEMODE_CHALLENGE)
    {
        const TrophyInfo* trophy = mTrophyMgr->GetTrophyInfoById(header.mTrophyId);
        if (trophy == nullptr)
            return false;
        text = question + L"^44DAFB^" + mLoc.GetString(399, L"Challenge: ") + trophy->mName + L"\n";
        if (trophy->mLevels.size() > 1)
            text += StrFormat(mLoc.GetString(400, L"Level: %d/%d\n").c_str(), header.mLevelIndex + 1,
                              int(trophy->mLevels.size()));
        if (trophy->mBalls > 10)
            text += StrFormat(mLoc.GetString(401, L"Balls Left: %d\n").c_str(), header.mBallsLeft);
        if (header.mTwoPlayer)
            text += SavedGameScores(header, 402);
        else
            text += mLoc.GetString(406, L"Score: ") + CommaSeparate(header.mScore[0]) + L"\n";
        mCurTrophyId = header.mTrophyId;
    }
    else if (mGameMode == GAMEMODE_QUICKPLAY || (mGameMode == GAMEMODE_DUEL && header.mTwoPlayer))
    {
        const LevelInfo* level = mStageMgr->GetLevelInfoByName(header.mLevelName);
        if (level == nullptr)
            return false;
        mCurStage = level->mStageNum;
        mCurLevel = level->mLevelNum;
        text = mLoc.GetString(407, question) + mLoc.GetString(408, L"^44DAFB^");
        if (header.mTwoPlayer)
            text += SavedGameScores(header, 409);
        else
            text += mLoc.GetString(413, L"Level: ") + level->mDisplayName + L"\n" +
                    mLoc.GetString(414, L"Score: ") + CommaSeparate(header.mScore[0]) + L"\n";
    }
    else if (mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_DUSKLEN)
    {
        const LevelInfo* level = GetCurLevelInfo();
        if (level == nullptr || level->mName != header.mLevelName)
            return false;
        if (header.mShots <= 0 || !ask)
        {
            FinishContinueDialog(true);
            return true;
        }
        const int stageNumber = mCurStage <= 10 ? mCurStage + 1 : mCurStage - 10;
        text = mLoc.GetString(415, L"Do you want to ^00FF00^continue^oldclr^ the level in progress or "
                                   L"^00FF00^restart^oldclr^ the level?\n\n") +
               mLoc.GetString(416, L"^44DAFB^") +
               StrFormat(mLoc.GetString(352, L"Stage %d-%d: %S").c_str(), stageNumber, mCurLevel + 1,
                         level->mDisplayName.c_str()) +
               L"\n" + mLoc.GetString(417, L"Score: ") + CommaSeparate(header.mScore[0]) + L"\n" +
               StrFormat(mLoc.GetString(418, L"Balls Left: %d\n").c_str(), header.mBallsLeft);
    }
    else
        return false;

    if (resumeAtOnce)
    {
        FinishContinueDialog(true);
        return true;
    }
    auto* dialog = new ContinueDialog(this, text + L"\n");
    PositionDialog(dialog, DIALOG_CONTINUE_W);
    dialog->DoScroll(1, mDisplay);
    AddDialog(dialog->mId, dialog);
    return true;
}

void SkelvanderApp::FinishContinueDialog(bool continueGame)
{
    if (mPlayerInfo != nullptr)
        EraseFile(mPlayerInfo->GetSavedGameName(mGameMode, mGameLevelPack));
    if (!continueGame)
    {
        if (mMainMenu != nullptr)
            mMainMenu->StartGame();
        return;
    }
    ShowBoard(true, false, false);
    if (!mBoard->LoadGame(mSaveGameBuffer))
    {
        ShowMainMenu();
        DoDialogScroll(DialogId::SaveGameError, true, mLoc.GetString(419, L"Save Game Error"),
                       mLoc.GetString(420, L"The save game file was corrupt."), mLoc.GetString(421, L"OK"),
                       3);
        return;
    }
    mBoard->PlayMusic();
}

void SkelvanderApp::ReportPlayerFileProblems()
{
    for (const PlayerFileProblem& problem : TakePlayerFileProblems())
    {
        if (problem.mKind == PlayerFileProblem::DAMAGED)
            mDamagedFilesToReport.push_back(problem.mKeptAs.empty() ? problem.mPath : problem.mKeptAs);
        else
            mSaveFailureToReport = !mSaveFailureReported;
    }
    if (mLoadingScreen != nullptr || GetDialog(kPlayerFileErrorDialog) != nullptr ||
        (mDamagedFilesToReport.empty() && !mSaveFailureToReport))
        return;
    std::wstring text;
    if (!mDamagedFilesToReport.empty())
    {
        text = L"A player file was damaged and could not be read, so a new one was made. The damaged "
               L"file is kept as:";
        const std::string documents = GetDocumentsDir();
        for (const std::string& path : mDamagedFilesToReport)
            text +=
                L"\n" + StringToWString(path.rfind(documents, 0) == 0 ? path.substr(documents.size()) : path);
        mDamagedFilesToReport.clear();
    }
    if (mSaveFailureToReport)
    {
        if (!text.empty())
            text += L"\n\n";
        text += L"Unable to save your progress: the disk may be full or read-only. Your earlier saved "
                L"files are kept as they were.";
        mSaveFailureToReport = false;
        mSaveFailureReported = true;
    }
    DoDialogScroll(kPlayerFileErrorDialog, true, mLoc.GetString(0x167, L"File Error"), text,
                   mLoc.GetString(0x169, L"Ok"), 3);
}

} // namespace Vask
