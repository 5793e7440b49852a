/*
 * Fills the field from a level file and prepares the board for play. Reset settles the level being
 * left, clears the state of the last attempt and loads mLevelName again through LoadLevel2. That
 * method reads the level's objects and the shared base objects into lists, and moves them into the
 * field once both reads have succeeded. SetupLevel then gives the rules their ball counts, scores
 * and pegs and starts them. A failed load clears the board and returns false.
 */
#include "TarnLib/DataReaderException.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/Emitter.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/LevelFile.h"
#include "game/Field/Poly.h"
#include "game/model/DialogId.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/ImageMgr.h"

#include <algorithm>
#include <set>

namespace Vask
{

namespace
{

constexpr DialogId kLoadErrorDialog = DialogId::LoadError;
constexpr DialogId kMasterDialogId = DialogId::MasterSelection;
// Where the background picture stands: the standard picture at its own point, any other
// centred on (400, 300) of the board.
constexpr float kBackgroundX = 325.0f;
constexpr float kBackgroundY = 284.0f;
constexpr int kBoardCentreX = 400;
constexpr int kBoardCentreY = 300;
// A challenge's defaults when it leaves a value at 0.
constexpr int kDefaultOrangePegs = 25;
constexpr int kDefaultBalls = 10;
constexpr int kDefaultDuelBalls = 6;

// The file name of a path, the part after its last "/".
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool Board::LoadLevel(const std::string& path)
{
    return LoadLevel2(path);
}

bool Board::LoadLevel2(const std::string& pathIn)
{
    const std::string path = pathIn; // Reset passes mLevelName, which Clear empties
    Clear(false);
    mLevelName.clear();

    ObjectList levelObjects;
    if (!LoadLevelBase(path, levelObjects, false))
    {
        Clear(true);
        return false;
    }
    ObjectList baseObjects;
    // A file whose name starts with "_" is a base level itself: "_base.dat" takes this branch and
    // gets neither a second set of base objects nor a background, while "harbour.dat" goes on to
    // the next one.
    if (FileNameOf(path).rfind('_', 0) == 0)
        mBaseLevelLoaded = true;
    else if (!LoadLevelBase(GetResourceDir() + "levels/_base.dat", baseObjects, true))
    {
        // The level's holes may exit at each other and would keep each other alive.
        Hole::UnlinkExits({levelObjects.begin(), levelObjects.end()});
        Clear(true);
        return false;
    }

    // The field's order is base objects, then the background, then the level's own objects.
    // mBaseObj records which file an object came from.
    for (const SmartPtr<PhysObj>& obj : baseObjects)
    {
        obj->mBaseObj = true;
        mField.AddObj(obj.get());
    }
    if (!mBaseLevelLoaded)
        AddBackgroundObj(path);
    for (const SmartPtr<PhysObj>& obj : levelObjects)
    {
        obj->mBaseObj = false;
        mField.AddObj(obj.get());
    }

    // Set again only now that the load has succeeded; after a failure the name stays empty.
    // SetupLevel needs it to look up the cleared and aced marks.
    mLevelName = path;
    SetupLevel();
    CheckForBackground();
    return true;
}

void Board::AddBackgroundObj(const std::string& levelPath)
{
    // A level "levels/harbour.dat" asks for the picture "harbour" in the folder of the present
    // resolution, unless the challenge names another picture.
    std::string name = GetFileName(levelPath, true);
    if (mTrophyInfo && !mTrophyInfo->mBackgroundOverride.empty())
        name = mTrophyInfo->mBackgroundOverride;
    const std::string picture = "levels/" + VaskAppBase::mResPathPrefix + name;

    bool wasCached = false;
    // This first request shows whether the picture can be loaded at all and whether it was in the
    // cache before. Without a picture no object is added, and the level goes on without a
    // background.
    if (mApp->mImageMgr->GetImage(GetResourceDir() + picture, &wasCached, true) == nullptr)
    {
        TellMissingBackground(picture);
        return;
    }

    SmartPtr<Poly> background(new Poly());
    background->mImageName = picture;
    background->mBackground = true;
    background->LoadImage();
    background->mCollidable = false;
    background->mImageCached = wasCached;
    if (Image* image = background->mImage)
    {
        const int w = image->GetWidth();
        const int h = image->GetHeight();
        background->InitFromRect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
        background->mNormalDir = -1; // keeps the outline's corner order
        // Places are in field coordinates. A picture of another size is centred by taking the
        // field's corner off the board's centre: with the field at x 100 it stands at 400 - 100 =
        // 300.
        if (w == BACKGROUND_IMAGE_WIDTH && h == BACKGROUND_IMAGE_HEIGHT)
            background->SetPos(kBackgroundX, kBackgroundY);
        else
            background->SetPos(static_cast<float>(kBoardCentreX - mFieldRect.mX),
                               static_cast<float>(kBoardCentreY - mFieldRect.mY));
    }
    background->mBaseObj = true;
    mField.AddObj(background.get());
}

void Board::TellMissingBackground(const std::string& picture)
{
    static std::set<std::string> told;
    // The set lasts as long as the program, so each picture is reported once, however often a
    // level is restarted or a replay restored.
    if (!told.insert(GetResourceDir() + picture).second)
        return;
    OutputDebugStringA(("Missing background picture: " + picture + "\n").c_str());
    mApp->DoDialogScroll(kLoadErrorDialog, true, mApp->mLoc.GetString(25, L"Load Error"),
                         L"The level's background picture " + VaskCommon::UTF8StringToWString(picture) +
                             L" is missing or damaged; the level is played without it.",
                         mApp->mLoc.GetString(26, L"Ok"), 3);
}

bool Board::LoadLevelBase(const std::string& path, ObjectList& objects, bool isBase)
{
    try
    {
        std::string error;
        if (!LevelFile::ReadFile(path, objects, &error))
            return isBase; // a missing base file is no error, a missing level file is
        return true;
    }
    catch (const DataReaderException& e)
    {
        // Objects read before the fault are dropped, so the caller gets either a whole level or
        // none.
        objects.clear();
        Clear(true);
        std::wstring message = e.GetMessage();
        if (message.empty())
            message = isBase ? mApp->mLoc.GetString(23, L"Invalid _base Level")
                             : mApp->mLoc.GetString(24, L"Invalid Save Game");
        mApp->DoDialogScroll(kLoadErrorDialog, true, mApp->mLoc.GetString(25, L"Load Error"), message,
                             mApp->mLoc.GetString(26, L"Ok"), 3);
        Clear(true);
        return false;
    }
}

void Board::SetupLevel()
{
    mField.mLevelUpdateCount = 0;
    mUseCharacterColors = mCharactersFixed;

    LogicMgr& rules = *mLogicMgr;
    if (const TrophyInfo* trophy = mTrophyInfo)
    {
        const bool firstGame = mGameNum == 1;
        // A challenge's peg count and tries are taken at its first game; later games carry on with
        // what is left.
        if (firstGame)
        {
            rules.mNumGoalPegs = trophy->mNumOrange < 1 ? kDefaultOrangePegs : trophy->mNumOrange;
            mBookings.mTriesLeft = trophy->mLives < 1 ? 1 : trophy->mLives;
        }
        // With mBalls at 0 a single player gets 10 balls and each duel player 6, in every game.
        // With mBalls at 7 the first game starts with 7, and later games keep the remaining count,
        // raised to 1 if none is left.
        if (trophy->mBalls == 0)
            rules.mNumBalls[0] = rules.mNumBalls[1] = rules.mTwoPlayer ? kDefaultDuelBalls : kDefaultBalls;
        else if (firstGame)
            rules.mNumBalls[0] = trophy->mBalls;
        else if (rules.mNumBalls[0] < 1)
            rules.mNumBalls[0] = 1;
        if (firstGame || trophy->mScoreReset)
            rules.mScore[0] = rules.mScore[1] = 0;
        rules.mClearAllPegs = trophy->mClearLevel;
        // The rules' array must be at least as long as the challenge's, since the copy runs to the
        // end of the latter.
        std::copy(std::begin(trophy->mStyleShots), std::end(trophy->mStyleShots), rules.mStyleShotCounts);
    }

    // The counts and scores above must be in place before the rules start the level.
    rules.InitLevel(mTrophyInfo == nullptr, true, false);
    mInterfaceMgr->InitLevel();
    // The launcher goes straight to its target angle, so no turn left over from before runs on
    // into the new level.
    if (mField.mGun->mTargetAngle != mField.mGun->mAngle)
        mField.mGun->SetAngle(mField.mGun->mTargetAngle, true);
    mCharacterMgr->Resync();
    mInterfaceMgr->SyncStageNum();

    // These marks are only ever raised here; Reset lowers them before it loads. Duels do not look
    // them up.
    if (PlayerInfo* player = mApp->mPlayerInfo; player && !rules.mTwoPlayer)
    {
        const std::string name = GetFileName(mLevelName, true);
        if (player->GetmClearedLevelSet().count(name))
            mLevelCleared = true;
        if (player->GetmAcedLevelSet().count(name))
            mLevelAced = true;
    }
    MakeThumbnail();
}

bool Board::Reset()
{
    // Must stay first: the totals are booked with the old mode and level name, and before
    // mTotalStatsSubmitted is cleared for the next level below.
    SubmitTotalStats();
    CheckIncTip();
    mGameMode = mApp->mGameMode;
    UpdateRulesContext();

    mReplay.mButtonPresses = 0;
    mZoom.mTaps = 0;
    mZoom.mAmount = 0.0f;
    mZoom.mHoldTimer = 0;
    mZoom.mFade = 0;
    mShake.mTimer = 0;
    mZoom.mIn = false;
    mInputEnabled = false;
    mZoom.mFever = true;
    mAllowSaveGame = true;
    // Raised before the level is set up, so a count of 0 becomes the 1 that SetupLevel takes for a
    // challenge's first game.
    ++mGameNum;
    ++mLevelAttempt;

    if (PlayerInfo* player = mApp->mPlayerInfo;
        player && (mApp->mGameMode == GAMEMODE_ADVENTURE || mApp->mGameMode == GAMEMODE_ADVENTURE_DUSKLEN))
    {
        player->SetmAdventureLevelReplay(player->GetmAdventureLevelReplay() + 1);
        // The first start of a level brings the counter from 0 to 1 and is no retry; the second
        // brings it to 2 and adds one.
        if (player->GetmAdventureLevelReplay() > 1)
            player->SetmAdventureNumRetries(player->GetmAdventureNumRetries() + 1);
        player->mDirty = true;
    }

    mInDialog = false;
    mLevelCleared = false;
    mLevelAced = false;
    mBookings.mTotalStatsSubmitted = false;

    mApp->KillDialog(kMasterDialogId);
    if (mReplayDialog->mParent)
        mReplayDialog->mParent->RemoveWidget(mReplayDialog.get());
    RemoveSlotMachineDialog();
    HideEndLevelDialog();

    SyncModeOptions();

    if (!mLevelName.empty())
    {
        // A level that does not load leaves an empty board: nothing is set up and no music
        // starts, and the caller returns to the menu with the load error shown.
        if (!LoadLevel(mLevelName))
            return false;
        if (!mLogicMgr->mShowingReplay)
            PlayMusic();
        return true;
    }
    if (!mLogicMgr->mShowingReplay)
        PlayMusic();
    // Without a level name the board is set up empty, with the rules started all the same.
    Clear(false);
    SetupLevel();
    mZoom.mShowHint = false;
    EndBorrinZoom();
    mMarquees.mRestart = true;
    return true;
}

bool Board::LoadEasterEggLevel(const std::string& name, int index)
{
    if (mApp->mGameMode != GAMEMODE_QUICKPLAY && mApp->mGameMode != GAMEMODE_DUEL)
        return false;
    const std::string path = GetResourceDir() + "levels/" + name + ".dat";
    // A hidden level missing from the bundle leaves the game as it was.
    if (!mApp->FileExists(path))
        return false;
    // Reset loads whatever mLevelName holds, so the name is changed first. Both refusals above
    // come before any change to the board.
    mLevelName = path;
    mEasterEggLevel = true;
    mEasterEggIndex = index;
    return Reset();
}

void Board::RefreshEmitters()
{
    // The list shares ownership of the field's emitters. It has to be rebuilt when the field's
    // objects are replaced, or triggers would go to emitters that have left the field.
    mEmitters.clear();
    for (PhysObj* obj : mField.mObjects)
        if (obj->mShapeType == PhysObj::SHAPE_EMITTER)
            mEmitters.emplace_back(static_cast<Emitter*>(obj));
}

void Board::TriggerEmitters(const std::string& id)
{
    // An empty id would otherwise match every emitter that has no trigger object set.
    if (id.empty())
        return;
    for (const SmartPtr<Emitter>& emitter : mEmitters)
        if (emitter->mTriggerObj == id)
            emitter->Trigger();
}

// A background counts when both its sides exceed BOARD_BACKGROUND_OBJ_SIZE; smaller ones keep
// their visibility. With backgrounds switched off the large picture is hidden and the board
// reports having none.
void Board::CheckForBackground()
{
    mHasBackgroundObj = false;
    mInterfaceMgr->SyncStageNum();
    for (PhysObj* obj : mField.mObjects)
        if (obj->mBackground && obj->mImage && obj->mImage->GetWidth() > BOARD_BACKGROUND_OBJ_SIZE &&
            obj->mImage->GetHeight() > BOARD_BACKGROUND_OBJ_SIZE)
        {
            mHasBackgroundObj = mShowBackground;
            obj->mVisible = mShowBackground;
        }
}

} // namespace Vask
