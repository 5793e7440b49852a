// The saved-game check before a mode starts anew, its continue question and the answer; the
// player's word of damaged and unsaved player files.
#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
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
#include "platform/AtomicFile.h"
#include "platform/Preferences.h"

#include <sstream>

namespace Vask
{

namespace
{

// The newest saved-game version this check understands.
constexpr int kMaxSavedGameVersion = 87;

constexpr DialogId kPlayerFileErrorDialog = DialogId::PlayerFileError;

// The settings key keeping the reports of files moved aside that the player has not answered.
constexpr char kFileReportsKey[] = "UnreportedFileProblems";

// A path as the player is shown it: relative to the documents folder when inside it, else (the
// settings) the file's name, which stands beside the file it was.
std::string ShownPath(const std::string& path)
{
    // The prefix must match at position 0. With "/d/" as the documents folder, "/d/users/a.dat" is
    // shown as "users/a.dat" and "/etc/b.cfg" as "b.cfg".
    const std::string documents = GetDocumentsDir();
    if (path.rfind(documents, 0) == 0)
        return path.substr(documents.size());
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A saved game of a later version: moved aside for that version and noted for the player; false.
bool KeepLaterSavedGameAside(const std::string& path)
{
    // The move comes before the note because the note carries the new name. When that name is
    // empty, ReportPlayerFileProblems shows the original path instead.
    const std::string keptAs = MoveDamagedFileAside(path);
    NotePlayerFileProblem({PlayerFileProblem::NEWER_SAVED_GAME, path, keptAs});
    return false;
}

std::string SettingsFolder()
{
    // A path without a slash comes back whole, since rfind then gives npos and substr takes
    // everything.
    const std::string& path = Preferences::Shared().GetPath();
    return path.substr(0, path.rfind('/'));
}

std::string StoredFileReports()
{
    // A value of another type than string counts as no reports. The text is returned as a copy
    // because the pointer leads into this local value.
    const std::optional<Preferences::Value> value = Preferences::Shared().Get(kFileReportsKey);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text != nullptr ? *text : std::string();
}

} // namespace

// Uses four consecutive string ids starting at firstId: 402 takes 402 to 405 and 409 takes 409 to
// 412. The callers' next strings, 406 and 413, follow directly, so a fifth string here would
// collide with them.
std::wstring SkelvanderApp::SavedGameScores(const SavedGameHeader& header, int firstId)
{
    return header.mPlayerNames[0] + mLoc.GetString(firstId, L" - ") + CommaSeparate(header.mScore[0]) +
           mLoc.GetString(firstId + 1, L" points\n") + header.mPlayerNames[1] +
           mLoc.GetString(firstId + 2, L" - ") + CommaSeparate(header.mScore[1]) +
           mLoc.GetString(firstId + 3, L" points\n");
}

// True means the saved game has been dealt with, either resumed or put to the player as a
// question; false means there is nothing to continue. The ask flag matters only in the adventure
// modes, while resumeAtOnce skips the question in every mode that reaches it.
bool SkelvanderApp::CheckSaveGame(bool ask, bool resumeAtOnce)
{
    if (mPlayerInfo == nullptr)
        return false;
    const std::string path = mPlayerInfo->GetSavedGameName(mGameMode, mGameLevelPack);
    if (path.empty())
        return false;
    // Emptied before the first early return that follows, so that no bytes of an earlier saved
    // game stay behind for FinishContinueDialog to load.
    mSaveGameBuffer.Clear();
    std::string bytes;
    const FileRead read = ReadPlayerFile(path, kMaxSavedGameFileSize, bytes);
    if (read == FileRead::Failed)
        NotePlayerFileProblem({PlayerFileProblem::UNREADABLE, path, std::string()});
    if (read == FileRead::TooLarge)
        return SetSavedGameAside(path); // larger than any saved game: damaged
    // A failed read ends here too, after its note: the file stays where it is, unlike one that is
    // too large or damaged.
    if (read != FileRead::Done)
        return false;
    // The buffer is a member because the game is loaded from it later, in FinishContinueDialog,
    // possibly long after this method has returned with the question open.
    mSaveGameBuffer.SetData(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    SavedGameHeader header;
    // A version a little above ours is a later game's, kept for it; a negative one or one far
    // above is damage. Either way the file is never left to be saved over.
    if (!ReadSavedGameHeader(mSaveGameBuffer, header) || !header.mValid || header.mVersion < 0 ||
        header.mVersion > kMaxSavedGameVersion + kNewerVersionMargin)
        return SetSavedGameAside(path);
    // Version 87 goes on to the question. Versions from 88 up to 87 plus kNewerVersionMargin are
    // kept as a later game's, and those above were already set aside as damaged.
    if (header.mVersion > kMaxSavedGameVersion)
        return KeepLaterSavedGameAside(path);

    const std::wstring question = mLoc.GetString(398, L"Do you want to ^00FF00^continue^oldclr^ the game in "
                                                      L"progress or start a ^00FF00^new game^oldclr^?\n\n");
    std::wstring text;
    if (mGameMode == GAMEMODE_CHALLENGE)
    {
        // A trophy id that is no longer known leaves nothing to continue into, so the file is
        // treated like a damaged one.
        const TrophyInfo* trophy = mTrophyMgr->GetTrophyInfoById(header.mTrophyId);
        if (trophy == nullptr)
            return SetSavedGameAside(path);
        text = question + L"^44DAFB^" + mLoc.GetString(399, L"Challenge: ") + trophy->mName + L"\n";
        // The saved index counts from 0, so index 0 of 5 levels reads "Level: 1/5". A trophy with
        // a single level gets no such line.
        if (trophy->mLevels.size() > 1)
            text += StrFormat(mLoc.GetString(400, L"Level: %d/%d\n").c_str(), header.mLevelIndex + 1,
                              int(trophy->mLevels.size()));
        if (trophy->mBalls > 10)
            text += StrFormat(mLoc.GetString(401, L"Balls Left: %d\n").c_str(), header.mBallsLeft);
        if (header.mTwoPlayer)
            text += SavedGameScores(header, 402);
        else
            text += mLoc.GetString(406, L"Score: ") + CommaSeparate(header.mScore[0]) + L"\n";
        // Set before the player has answered, and only once the trophy is known to exist; an early
        // return above leaves the old id in place.
        mCurTrophyId = header.mTrophyId;
    }
    else if (mGameMode == GAMEMODE_QUICKPLAY || (mGameMode == GAMEMODE_DUEL && header.mTwoPlayer))
    {
        // The file names its level by text. Stage and level numbers are taken from the level
        // found, not from the header.
        const LevelInfo* level = mStageMgr->GetLevelInfoByName(header.mLevelName);
        if (level == nullptr)
            return SetSavedGameAside(path);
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
        // Adventure play has its own position, so the saved game counts only if it belongs to the
        // current level. On a mismatch the file is neither moved nor reported, and the level
        // starts without it.
        const LevelInfo* level = GetCurLevelInfo();
        if (level == nullptr || level->mName != header.mLevelName)
            return false;
        if (header.mShots <= 0 || !ask)
        {
            FinishContinueDialog(true);
            return true;
        }
        // Stages count from 0 and the second group starts again at 1: stage 10 is shown as 11,
        // stage 11 as 1 and stage 12 as 2. Stage 12 with level 3 therefore reads "Stage 2-4".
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
    // True is returned while this question is still open; the answer is carried out by
    // FinishContinueDialog.
    auto* dialog = new ContinueDialog(this, text + L"\n");
    PositionDialog(dialog, DIALOG_CONTINUE_W);
    dialog->DoScroll(1, mDisplay);
    AddDialog(dialog->mId, dialog);
    return true;
}

// The path is worked out anew from the mode and level pack, so neither may change between
// CheckSaveGame and the answer, or another file would be erased or moved.
void SkelvanderApp::FinishContinueDialog(bool continueGame)
{
    const std::string path =
        mPlayerInfo != nullptr ? mPlayerInfo->GetSavedGameName(mGameMode, mGameLevelPack) : std::string();
    if (!continueGame)
    {
        // Erased before StartGame, so that the new game does not begin with the refused one still
        // on disk.
        EraseFile(path);
        if (mMainMenu != nullptr)
            mMainMenu->StartGame();
        return;
    }
    // Has to come before LoadGame, which fills the board and is reached through mBoard without a
    // null test.
    ShowBoard(true, false, false);
    if (!mBoard->Record().LoadGame(mSaveGameBuffer))
    {
        // The file the game could not continue from is kept aside, not erased.
        const std::string keptAs = path.empty() ? std::string() : MoveDamagedFileAside(path);
        // Follows the move because the clean-up inside saves the board when NeedSaveGame says so,
        // which could otherwise write over the file. It also takes the board away, and RestoreGame
        // recognises the failed load by that.
        ShowMainMenu();
        std::wstring text = mLoc.GetString(420, L"The save game file was corrupt.");
        if (!keptAs.empty())
            text += L"\n\nIt is kept as:\n" + StringToWString(ShownPath(keptAs));
        DoDialogScroll(DialogId::SaveGameError, true, mLoc.GetString(419, L"Save Game Error"), text,
                       mLoc.GetString(421, L"OK"), 3);
        return;
    }
    // Erased only after a successful load; until then the file is the copy to fall back on.
    EraseFile(path);
    mBoard->Levels().PlayMusic();
}

// Collects new problems, stores those that must outlast this run and shows all waiting ones in a
// single dialog. It can be called again and again: what cannot be shown yet stays in the members
// for a later call.
void SkelvanderApp::ReportPlayerFileProblems()
{
    if (!mFileReportsRestored)
    {
        mFileReportsRestored = true;
        std::istringstream stored(StoredFileReports());
        // Each stored line is a kind letter followed directly by the path, so "dusers/a.dat" is
        // kind 'd' with path "users/a.dat". Lines without a path or with another letter are
        // dropped; 'u' is among those because it is never stored.
        for (std::string line; std::getline(stored, line);)
            if (line.size() > 1 && std::string("dsnf").find(line[0]) != std::string::npos)
                mFileReports.push_back({line[0], line.substr(1)});
    }
    // Kinds: 'd' a damaged file kept aside, 's' a saved game that cannot be continued, kept aside,
    // 'n' a saved game of a later version, kept aside, 'u' a file that could not be read, 'f' a
    // profile found again when the roster did not read, under the name it is listed as.
    bool moved = false;
    for (const PlayerFileProblem& problem : TakePlayerFileProblems())
    {
        const bool keptAside = !problem.mKeptAs.empty();
        switch (problem.mKind)
        {
        case PlayerFileProblem::DAMAGED:
        case PlayerFileProblem::SAVED_GAME:
        case PlayerFileProblem::NEWER_SAVED_GAME:
            mFileReports.push_back({problem.mKind == PlayerFileProblem::DAMAGED      ? 'd'
                                    : problem.mKind == PlayerFileProblem::SAVED_GAME ? 's'
                                                                                     : 'n',
                                    ShownPath(keptAside ? problem.mKeptAs : problem.mPath)});
            // Only a file that was really moved makes the reports worth storing at once, so that
            // the player still learns its new name if the game ends before the dialog is answered.
            moved = moved || keptAside;
            break;
        case PlayerFileProblem::UNREADABLE:
            mFileReports.push_back({'u', ShownPath(problem.mPath)});
            break;
        case PlayerFileProblem::FOUND_PROFILE:
            mFileReports.push_back({'f', problem.mKeptAs});
            break;
        case PlayerFileProblem::SAVE_FAILED:
            // Becomes true only while no save failure has been shown in this run; later failures
            // set it back to false.
            mSaveFailureToReport = !mSaveFailureReported;
            break;
        }
    }
    // Stored before the write failure is taken below, so a failure to write these very reports is
    // told in the same dialog.
    if (moved)
        StoreFileReports();
    // Every setting that cannot be written fails alike: the player hears of it once a run.
    if (Preferences::Shared().TakeWriteFailure())
        mSettingsFailureToReport = !mSettingsFailureReported;
    // Returning here loses nothing, as the lists and flags are cleared only further down, once the
    // text is built.
    if (mLoadingScreen != nullptr || GetDialog(kPlayerFileErrorDialog) != nullptr ||
        (mFileReports.empty() && !mSaveFailureToReport && !mSettingsFailureToReport))
        return;
    const std::pair<char, const wchar_t*> sections[] = {
        {'d', L"A player file was damaged and could not be read, so a new one was made. The damaged "
              L"file is kept as:"},
        {'s', L"A saved game was damaged and cannot be continued. It is kept as:"},
        {'n', L"A saved game was made by a newer version of the game and cannot be continued here. It is "
              L"kept as:"},
        {'u', L"A player file could not be read. It is left as it is, and nothing is saved over it "
              L"until the game is started again:"},
        {'f', L"The players were found again in their own files and are listed under these names, which "
              L"can be changed in the player list:"},
    };
    std::wstring text;
    // The table's order is the order in the message. Two 'd' reports share one heading with a path
    // on each line, and a kind without reports is left out.
    for (const auto& [kind, heading] : sections)
    {
        std::wstring paths;
        for (const FileReport& report : mFileReports)
            if (report.mKind == kind)
                paths += L"\n" + StringToWString(report.mPath);
        if (!paths.empty())
            text += (text.empty() ? L"" : L"\n\n") + std::wstring(heading) + paths;
    }
    // Reports on screen move to the shown list, which StoreFileReports still writes, so they stay
    // stored until answered. Problems found meanwhile gather in mFileReports for the next dialog.
    mFileReportsShown.insert(mFileReportsShown.end(), mFileReports.begin(), mFileReports.end());
    mFileReports.clear();
    if (mSaveFailureToReport)
    {
        if (!text.empty())
            text += L"\n\n";
        text += L"Unable to save your progress: the disk may be full or read-only. Your earlier saved "
                L"files are kept as they were.";
        mSaveFailureToReport = false;
        mSaveFailureReported = true;
    }
    if (mSettingsFailureToReport)
    {
        if (!text.empty())
            text += L"\n\n";
        text += L"Unable to save your settings: the disk may be full or the settings folder read-only. "
                L"Changes last until the game is closed. The folder is:\n" +
                StringToWString(SettingsFolder());
        mSettingsFailureToReport = false;
        mSettingsFailureReported = true;
    }
    DoDialogScroll(kPlayerFileErrorDialog, true, mLoc.GetString(0x167, L"File Error"), text,
                   mLoc.GetString(0x169, L"Ok"), 3);
}

void SkelvanderApp::FinishPlayerFileProblems()
{
    DoScrollOff(kPlayerFileErrorDialog);
    // Cleared before storing, so the answered reports drop out of the settings while those that
    // arrived behind the open dialog remain.
    mFileReportsShown.clear();
    StoreFileReports();
}

void SkelvanderApp::StoreFileReports()
{
    std::string stored;
    // Shown reports go first, which keeps the older ones ahead when the lines are read back at the
    // next start.
    for (const std::vector<FileReport>* reports : {&mFileReportsShown, &mFileReports})
        for (const FileReport& report : *reports)
            if (report.mKind != 'u')
                stored += report.mKind + report.mPath + "\n";
    Preferences& settings = Preferences::Shared();
    if (stored.empty())
        settings.Remove(kFileReportsKey);
    else
        settings.Set(kFileReportsKey, stored);
    settings.Synchronize(); // a failure is logged by the store and told by the File Error
}

// Returns false so that CheckSaveGame can report the file and give up in one statement. Moving it
// frees the name, so the next save does not overwrite it.
bool SkelvanderApp::SetSavedGameAside(const std::string& path)
{
    const std::string keptAs = MoveDamagedFileAside(path);
    NotePlayerFileProblem({PlayerFileProblem::SAVED_GAME, path, keptAs});
    return false;
}

} // namespace Vask
