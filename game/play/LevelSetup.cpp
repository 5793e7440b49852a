/*
 * Takes a board from one game to the next: picks the level for the game mode, reads its objects,
 * sets up rules and interface, and chooses characters and music. Reset is the main path. It copies
 * the app's game mode to the board, lets SyncModeOptions choose mLevelName and
 * SyncCharacterOptions fill in the players, and then LoadLevel clears the board, fills mField and
 * ends in SetupLevel and CheckForBackground. The methods share their state through mBoard, so the
 * order counts: level name, trophy and character flags must be in place before SetupLevel reads
 * them.
 */
#include "game/play/LevelSetup.h"

#include "TarnLib/DataReaderException.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/MTRand.h"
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
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/records/TrophyMgr.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/ImageMgr.h"

#include <algorithm>
#include <set>
#include <strings.h>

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

// The file name of a path, the part after its last "/".
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool LevelSetup::LoadLevel(const std::string& path)
{
    return LoadLevel2(path);
}

bool LevelSetup::LoadLevel2(const std::string& pathIn)
{
    const std::string path = pathIn; // Reset passes mBoard.mLevelName, which Clear empties
    mBoard.Clear(false);
    mBoard.mLevelName.clear();

    ObjectList levelObjects;
    if (!LoadLevelBase(path, levelObjects, false))
    {
        mBoard.Clear(true);
        return false;
    }
    ObjectList baseObjects;
    // A file whose name begins with an underscore counts as a base level itself, so "_base.dat" is
    // not loaded along with it and no background picture is added. rfind with position 0 tests the
    // first character alone.
    if (FileNameOf(path).rfind('_', 0) == 0)
        mBoard.mBaseLevelLoaded = true;
    else if (!LoadLevelBase(GetResourceDir() + "levels/_base.dat", baseObjects, true))
    {
        // The level's holes may exit at each other and would keep each other alive.
        Hole::UnlinkExits({levelObjects.begin(), levelObjects.end()});
        mBoard.Clear(true);
        return false;
    }

    // The field receives the base objects first, the background picture next and the level's own
    // objects last; mBaseObj records which side an object came from.
    for (const SmartPtr<PhysObj>& obj : baseObjects)
    {
        obj->mBaseObj = true;
        mBoard.mField.AddObj(obj.get());
    }
    if (!mBoard.mBaseLevelLoaded)
        AddBackgroundObj(path);
    for (const SmartPtr<PhysObj>& obj : levelObjects)
    {
        obj->mBaseObj = false;
        mBoard.mField.AddObj(obj.get());
    }

    // The name was emptied above, and SetupLevel looks up cleared and aced levels by it, so it is
    // put back first.
    mBoard.mLevelName = path;
    SetupLevel();
    CheckForBackground();
    return true;
}

void LevelSetup::AddBackgroundObj(const std::string& levelPath)
{
    std::string name = GetFileName(levelPath, true);
    if (mBoard.mTrophyInfo && !mBoard.mTrophyInfo->mBackgroundOverride.empty())
        name = mBoard.mTrophyInfo->mBackgroundOverride;
    const std::string picture = "levels/" + VaskAppBase::mResPathPrefix + name;

    bool wasCached = false;
    // Fetching the picture before a Poly exists lets a missing one be reported and skipped, and
    // the level goes on without a background.
    if (mBoard.mApp->mImageMgr->GetImage(GetResourceDir() + picture, &wasCached, true) == nullptr)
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
        // Subtracting the field's corner turns the board centre into field coordinates: a field at
        // (75, 16) would give (325, 284).
        if (w == BACKGROUND_IMAGE_WIDTH && h == BACKGROUND_IMAGE_HEIGHT)
            background->SetPos(kBackgroundX, kBackgroundY);
        else
            background->SetPos(static_cast<float>(kBoardCentreX - mBoard.mFieldRect.mX),
                               static_cast<float>(kBoardCentreY - mBoard.mFieldRect.mY));
    }
    background->mBaseObj = true;
    mBoard.mField.AddObj(background.get());
}

void LevelSetup::TellMissingBackground(const std::string& picture)
{
    // The set is static and lasts for the whole run, so replaying a level does not raise the
    // dialog again for a picture already reported; insert gives false in second for a repeat.
    static std::set<std::string> told;
    if (!told.insert(GetResourceDir() + picture).second)
        return;
    OutputDebugStringA(("Missing background picture: " + picture + "\n").c_str());
    mBoard.mApp->DoDialogScroll(kLoadErrorDialog, true, mBoard.mApp->mLoc.GetString(25, L"Load Error"),
                                L"The level's background picture " +
                                    VaskCommon::UTF8StringToWString(picture) +
                                    L" is missing or damaged; the level is played without it.",
                                mBoard.mApp->mLoc.GetString(26, L"Ok"), 3);
}

// A DataReaderException fails the load even for the base file, unlike a plain false from ReadFile.
// It is handled here by dropping the objects read so far, clearing the board and showing the
// message in a dialog, so the caller just sees false.
bool LevelSetup::LoadLevelBase(const std::string& path, ObjectList& objects, bool isBase)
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
        objects.clear();
        mBoard.Clear(true);
        std::wstring message = e.GetMessage();
        if (message.empty())
            message = isBase ? mBoard.mApp->mLoc.GetString(23, L"Invalid _base Level")
                             : mBoard.mApp->mLoc.GetString(24, L"Invalid Save Game");
        mBoard.mApp->DoDialogScroll(kLoadErrorDialog, true, mBoard.mApp->mLoc.GetString(25, L"Load Error"),
                                    message, mBoard.mApp->mLoc.GetString(26, L"Ok"), 3);
        mBoard.Clear(true);
        return false;
    }
}

void LevelSetup::SetupLevel()
{
    mBoard.mField.mLevelUpdateCount = 0;
    // SyncCharacterOptions sets mCharactersFixed for challenges. The copy has to be made before
    // SyncStageNum below, which asks the board whether to colour the shooter by character.
    mBoard.mUseCharacterColors = mBoard.mCharactersFixed;

    LogicMgr& rules = *mBoard.mLogicMgr;
    if (const TrophyInfo* trophy = mBoard.mTrophyInfo)
    {
        const bool firstGame = mBoard.mGameNum == 1;
        // Lives are dealt in the first game alone. Reset raises mGameNum before it loads, so later
        // games keep what is left. A trophy with 0 lives still gives one try.
        if (firstGame)
            mBoard.mBookings.mTriesLeft = trophy->mLives < 1 ? 1 : trophy->mLives;
        rules.StartChallengeLevel(*trophy, firstGame);
    }

    rules.InitLevel(mBoard.mTrophyInfo == nullptr, true, false);
    mBoard.mInterfaceMgr->InitLevel();
    if (mBoard.mField.mGun->mTargetAngle != mBoard.mField.mGun->mAngle)
        mBoard.mField.mGun->SetAngle(mBoard.mField.mGun->mTargetAngle, true);
    // Resync comes before SyncStageNum, which asks the character manager for the current character
    // to pick the skin group and colours.
    mBoard.mCharacterMgr->Resync();
    mBoard.mInterfaceMgr->SyncStageNum();

    if (PlayerInfo* player = mBoard.mApp->mPlayerInfo; player && !rules.Snapshot().mTwoPlayer)
    {
        const std::string name = GetFileName(mBoard.mLevelName, true);
        if (player->GetmClearedLevelSet().count(name))
            mBoard.mLevelCleared = true;
        if (player->GetmAcedLevelSet().count(name))
            mBoard.mLevelAced = true;
    }
    mBoard.MakeThumbnail();
}

// Starts the next game on this board, be it a retry or a new level. Returns false only when a
// named level fails to load; a board with no level name is set up empty and counts as success.
bool LevelSetup::Reset()
{
    mBoard.SubmitTotalStats();
    mBoard.CheckIncTip();
    mBoard.mGameMode = mBoard.mApp->mGameMode;
    UpdateRulesContext();

    mBoard.mReplay.mButtonPresses = 0;
    mBoard.mZoom.mTaps = 0;
    mBoard.mZoom.mAmount = 0.0f;
    mBoard.mZoom.mHoldTimer = 0;
    mBoard.mZoom.mFade = 0;
    mBoard.mShake.mTimer = 0;
    mBoard.mZoom.mIn = false;
    mBoard.mInputEnabled = false;
    mBoard.mZoom.mFever = true;
    mBoard.mAllowSaveGame = true;
    ++mBoard.mGameNum;
    ++mBoard.mLevelAttempt;

    if (PlayerInfo* player = mBoard.mApp->mPlayerInfo;
        player && (mBoard.mApp->mGameMode == GAMEMODE_ADVENTURE ||
                   mBoard.mApp->mGameMode == GAMEMODE_ADVENTURE_DUSKLEN))
    {
        player->SetmAdventureLevelReplay(player->GetmAdventureLevelReplay() + 1);
        // The first start of a level is no retry: a counter at 0 goes to 1 and nothing more
        // happens, while the second start makes it 2 and adds one retry.
        if (player->GetmAdventureLevelReplay() > 1)
            player->SetmAdventureNumRetries(player->GetmAdventureNumRetries() + 1);
        player->mDirty = true;
    }

    mBoard.mInDialog = false;
    mBoard.mLevelCleared = false;
    mBoard.mLevelAced = false;
    mBoard.mBookings.mTotalStatsSubmitted = false;

    mBoard.mApp->KillDialog(kMasterDialogId);
    if (mBoard.mReplayDialog->mParent)
        mBoard.mReplayDialog->mParent->RemoveWidget(mBoard.mReplayDialog.get());
    mBoard.RemoveSlotMachineDialog();
    mBoard.HideEndLevelDialog();

    // This may replace mLevelName, so it comes before the name is tested and loaded.
    SyncModeOptions();

    if (!mBoard.mLevelName.empty())
    {
        // A level that does not load leaves an empty board: nothing is set up and no music
        // starts, and the caller returns to the menu with the load error shown.
        if (!LoadLevel(mBoard.mLevelName))
            return false;
        if (!mBoard.mLogicMgr->Snapshot().mShowingReplay)
            PlayMusic();
        return true;
    }
    if (!mBoard.mLogicMgr->Snapshot().mShowingReplay)
        PlayMusic();
    mBoard.Clear(false);
    SetupLevel();
    mBoard.mZoom.mShowHint = false;
    mBoard.EndBorrinZoom();
    mBoard.mMarquees.mRestart = true;
    return true;
}

// Without a profile the first pack stage is -1 and the level 0. mStrings points into the app
// instead of holding a copy, so it is valid only as long as the app lives.
void LevelSetup::UpdateRulesContext()
{
    const PlayerInfo* profile = mBoard.mApp->mPlayerInfo;
    mBoard.mRulesContext.mHasProfile = profile != nullptr;
    mBoard.mRulesContext.mFirstPackStage = profile != nullptr ? profile->mLastStageStage[0] : -1;
    mBoard.mRulesContext.mFirstPackLevel = profile != nullptr ? profile->mLastStageLevel[0] : 0;
    mBoard.mRulesContext.mDisplayHeight = mBoard.Display().boardHeight;
    mBoard.mRulesContext.mStrings = &mBoard.mApp->mLoc;
}

// Reset runs SyncModeOptions, which would put the current level's path into mLevelName.
// mEasterEggLevel holds it back from that, so both the path and the flag are set before the call.
bool LevelSetup::LoadEasterEggLevel(const std::string& name, int index)
{
    if (mBoard.mApp->mGameMode != GAMEMODE_QUICKPLAY && mBoard.mApp->mGameMode != GAMEMODE_DUEL)
        return false;
    const std::string path = GetResourceDir() + "levels/" + name + ".dat";
    // A hidden level missing from the bundle leaves the game as it was.
    if (!mBoard.mApp->FileExists(path))
        return false;
    mBoard.mLevelName = path;
    mBoard.mEasterEggLevel = true;
    mBoard.mEasterEggIndex = index;
    return Reset();
}

// Rebuilds the list that TriggerEmitters walks. It is a snapshot, so emitters added to the field
// later are not in it until this runs again. The static_cast relies on the shape type: an object
// marked SHAPE_EMITTER has to be an Emitter.
void LevelSetup::RefreshEmitters()
{
    mBoard.mEmitters.clear();
    for (PhysObj* obj : mBoard.mField.mObjects)
        if (obj->mShapeType == PhysObj::SHAPE_EMITTER)
            mBoard.mEmitters.emplace_back(static_cast<Emitter*>(obj));
}

// Several emitters may wait for the same id, and all of them fire. An empty id is turned away,
// since it would match the emitters whose mTriggerObj is empty.
void LevelSetup::TriggerEmitters(const std::string& id)
{
    if (id.empty())
        return;
    for (const SmartPtr<Emitter>& emitter : mBoard.mEmitters)
        if (emitter->mTriggerObj == id)
            emitter->Trigger();
}

// A background picture counts only when both its sides exceed BOARD_BACKGROUND_OBJ_SIZE; others
// keep their visibility. With mShowBackground off the large picture is hidden and
// mHasBackgroundObj stays false, as if the board had none.
void LevelSetup::CheckForBackground()
{
    mBoard.mHasBackgroundObj = false;
    mBoard.mInterfaceMgr->SyncStageNum();
    for (PhysObj* obj : mBoard.mField.mObjects)
        if (obj->mBackground && obj->mImage && obj->mImage->GetWidth() > BOARD_BACKGROUND_OBJ_SIZE &&
            obj->mImage->GetHeight() > BOARD_BACKGROUND_OBJ_SIZE)
        {
            mBoard.mHasBackgroundObj = mBoard.mShowBackground;
            obj->mVisible = mBoard.mShowBackground;
        }
}

// Static, so the last character of each slot is remembered across boards; -1 stands for none yet.
int BoardFields::mLastRandomCharacter[2] = {-1, -1};

void LevelSetup::ForgetRandomCharacters()
{
    BoardFields::mLastRandomCharacter[0] = BoardFields::mLastRandomCharacter[1] = -1;
}

namespace
{

constexpr int kRandomMaster = 11;
constexpr int kRandomAttempts = 50;
constexpr int kMinLevelAge = 10;
constexpr int kScreensaverSkill = 10;

std::string LevelPath(const std::string& name)
{
    return GetResourceDir() + "levels/" + name + ".dat";
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::char_traits<char>::length(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

} // namespace

// Maps the difficulty code of a trophy opponent or a profile to the skill given to the rules: -1
// and 1 stay as they are, 2 becomes 10, and everything else, 0 included, becomes 0.
int LevelSetup::OpponentSkill(int code)
{
    switch (code)
    {
    case -1:
        return -1;
    case 1:
        return 1;
    case 2:
        return 10;
    default:
        return 0;
    }
}

// Chooses mLevelName and the player options for the board's mode. Reset then loads whatever name
// is left here: cases that return early, such as a replay or a mode without a current level, keep
// the name from before.
void LevelSetup::SyncModeOptions()
{
    LogicMgr& rules = *mBoard.mLogicMgr;
    PlayerInfo* player = mBoard.mApp->mPlayerInfo;
    switch (mBoard.mGameMode)
    {
    case GAMEMODE_NONE:
        return;
    case GAMEMODE_REPLAY:
        mBoard.mReplay.mMode = true;
        rules.SetShowingReplay(true);
        mBoard.mReplayDialog->SetMode(true, false, true);
        return;
    case GAMEMODE_SCREENSAVER:
    {
        int maxStage = mBoard.mApp->mMaxStage, maxLevel = mBoard.mApp->mMaxLevel, maxStage2 = -1,
            maxLevel2 = -1;
        if (player)
        {
            maxStage = player->mMaxStage[0];
            maxLevel = player->mMaxLevel[0];
            maxStage2 = player->mMaxStage[1];
            maxLevel2 = player->mMaxLevel[1];
        }
        int stage = -1, level = -1;
        mBoard.mApp->mStageMgr->GetRandomLevel(maxStage, maxLevel, maxStage2, maxLevel2, stage, level, false,
                                               kMinLevelAge, true, false);
        const StageInfo* stageInfo = mBoard.mApp->mStageMgr->GetStageInfo(stage);
        const LevelInfo* levelInfo = stageInfo ? stageInfo->GetLevelInfo(level) : nullptr;
        if (levelInfo)
        {
            mBoard.mLevelName = LevelPath(levelInfo->mName);
            SyncCharacterOptions();
        }
        return;
    }
    case GAMEMODE_CHALLENGE:
    {
        mBoard.mTrophyInfo = mBoard.mApp->mTrophyMgr->GetTrophyInfoById(mBoard.mApp->mCurTrophyId);
        // An unknown trophy or an index outside its levels ends the challenge. The mode is dropped
        // in the app as well, because Reset copies it from there and would otherwise bring it
        // back.
        if (!mBoard.mTrophyInfo || mBoard.mTrophyLevelIndex < 0 ||
            mBoard.mTrophyLevelIndex >= static_cast<int>(mBoard.mTrophyInfo->mLevels.size()))
        {
            mBoard.mGameMode = GAMEMODE_NONE;
            mBoard.mApp->mGameMode = GAMEMODE_NONE;
            return;
        }
        rules.SetTwoPlayer(false);
        rules.SetComputer(0, false);
        rules.SetComputer(1, false);
        rules.SetScreensaver(false);
        // An entry is a level's name or a keyword, compared without regard to case. Anything
        // beginning with "rand" draws a level, the exact word "rand2" also turns on skipExcluded,
        // and "pick" takes the current level.
        std::string name = mBoard.mTrophyInfo->mLevels[mBoard.mTrophyLevelIndex];
        if (StartsWithNoCase(name, "rand"))
        {
            if (mBoard.mTrophyLevelIndex == 0)
                mBoard.mApp->mStageMgr->ResetLastUseTimes();
            const bool skipExcluded = strcasecmp(name.c_str(), "rand2") == 0;
            if (const LevelInfo* drawn =
                    mBoard.mApp->mStageMgr->GetRandomLevel(player, skipExcluded, kMinLevelAge, true))
                name = drawn->mName;
        }
        else if (strcasecmp(name.c_str(), "pick") == 0)
        {
            const LevelInfo* picked = mBoard.mApp->GetCurLevelInfo();
            if (!picked)
                return;
            name = picked->mName;
        }
        mBoard.mLevelName = LevelPath(name);
        SyncCharacterOptions();
        return;
    }
    default:
    {
        const LevelInfo* level = mBoard.mApp->GetCurLevelInfo();
        if (!level)
            return;
        if (!mBoard.mEasterEggLevel)
            mBoard.mLevelName = LevelPath(level->mName);
        // Switched off first so that an earlier duel or demo leaves nothing behind. A duel turns
        // the second player on again below, and SyncCharacterOptions decides whether the computer
        // plays it.
        rules.SetTwoPlayer(false);
        rules.SetComputer(0, false);
        rules.SetComputer(1, false);
        rules.SetScreensaver(false);
        if (mBoard.mGameMode == GAMEMODE_DUEL)
            rules.SetTwoPlayer(true);
        SyncCharacterOptions();
        return;
    }
    }
}

void LevelSetup::SyncCharacterOptions(bool)
{
    PlayerInfo* player = mBoard.mApp->mPlayerInfo;
    if (!player)
        return;
    LogicMgr& rules = *mBoard.mLogicMgr;

    std::string secondName = player->mPlayer2Name;
    if (secondName.empty())
        secondName = WStringToString(mBoard.mApp->mLoc.GetString(493, L"Player2"));

    // Progress is measured within each pack, and the larger range decides which pack random
    // characters come from. With mMaxStage 4 and 18, a is 4 and b is min(7, 11) = 7, so drawRange
    // is 7 and drawPack 1. A tie goes to pack 0.
    const int a = std::min(player->mMaxStage[0], 10);
    const int b = std::min(player->mMaxStage[1] - 11, 11);
    const int drawRange = std::max(a, b);
    const int drawPack = a < b ? 1 : 0;

    int masters[2];
    for (int slot = 0; slot < 2; ++slot)
    {
        int master = player->mSelCharacters[slot];
        if (mBoard.mGameMode == GAMEMODE_ADVENTURE || mBoard.mGameMode == GAMEMODE_ADVENTURE_DUSKLEN)
        {
            // Until the pack's last stage has been reached the current stage dictates the
            // character; after that the player's own selection stands.
            if (player->GetmMaxStage() < player->mPackLastStage)
                master = GetCharacterForStage(mBoard.mApp->mCurStage - player->mPackFirstStage,
                                              GetGameLevelPack());
        }
        else if (mBoard.mGameMode == GAMEMODE_CHALLENGE && mBoard.mTrophyInfo)
        {
            if (slot == 0)
            {
                const int challengeMaster = mBoard.mTrophyInfo->GetCharacterId(mBoard.mTrophyLevelIndex);
                if (challengeMaster > 0)
                    master = challengeMaster;
                mBoard.mCharactersFixed = true;
            }
            else
            {
                const OpponentInfo* opponent = mBoard.mTrophyInfo->GetOpponentInfo(mBoard.mTrophyLevelIndex);
                // No opponent, or one with a negative character id, makes this a one-player level.
                // Otherwise the computer takes slot 1, and its name replaces the second player's
                // when the names are set after the loop.
                if (!opponent || opponent->mCharacterId < 0)
                    rules.SetTwoPlayer(false);
                else
                {
                    rules.SetTwoPlayer(true);
                    rules.SetComputer(1, true);
                    secondName = WStringToString(mBoard.mApp->mLoc.GetString(494, L"Computer"));
                    master = opponent->mCharacterId;
                    rules.SetComputerSkill(1, OpponentSkill(opponent->mDifficulty));
                }
            }
        }
        else if (mBoard.mGameMode == GAMEMODE_SCREENSAVER)
        {
            master = kRandomMaster;
            rules.SetTwoPlayer(false);
            rules.SetScreensaver(true);
            rules.SetScreensaverSkill(kScreensaverSkill);
            // The demo's only player is the computer opponent, playing at the screensaver's skill.
            rules.SetComputer(0, true);
            rules.SetComputerSkill(0, kScreensaverSkill);
        }

        if (master == kRandomMaster)
        {
            // n counts the candidates: drawRange 7 gives 8, cut to the unlocked characters and
            // held within 1 to 11, so the modulo never divides by 0. With one candidate a redraw
            // cannot change the result, so a single attempt is enough; otherwise a repeat is
            // accepted after 50.
            int n = drawRange + 1;
            n = std::min(n, mBoard.mApp->GetMaxUnlockedCharacter() + 1);
            n = std::clamp(n, 1, 11);
            const int attempts = n < 2 ? 1 : kRandomAttempts;
            for (int i = 0; i < attempts; ++i)
            {
                master = GetCharacterForStage(Rand() % n, drawPack);
                if (master != BoardFields::mLastRandomCharacter[slot])
                    break;
            }
        }
        // Characters chosen outright are remembered too, so a random draw that follows tries to
        // avoid them as well.
        BoardFields::mLastRandomCharacter[slot] = master;
        masters[slot] = master;
    }

    rules.SetCharacters(masters[0], masters[1]);
    rules.SetPlayerName(0, player->mName);
    rules.SetPlayerName(1, secondName);
    if (mBoard.mGameMode == GAMEMODE_DUEL)
    {
        rules.SetComputer(1, player->mComputerPlayer);
        if (player->mComputerPlayer)
            rules.SetComputerSkill(1, OpponentSkill(player->mComputerSkill));
    }
    for (int slot = 0; slot < 2; ++slot)
        if (const CharacterInfo* info = mBoard.mCharacterMgr->GetCharacterInfoSafe(masters[slot]))
            rules.SetMasterPower(slot, info->mPowerup);
    mBoard.mInterfaceMgr->mRefreshCharacter = true;
}

// Modes not listed, such as replay and screensaver, start no track here.
void LevelSetup::PlayMusic()
{
    switch (mBoard.mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_QUICKPLAY:
    case GAMEMODE_DUEL:
    case GAMEMODE_ADVENTURE_DUSKLEN:
        mBoard.mApp->PlayLevelMusicTrack();
        break;
    case GAMEMODE_CHALLENGE:
        mBoard.mApp->PlayChallengeTrack();
        break;
    default:
        break;
    }
}

} // namespace Vask
