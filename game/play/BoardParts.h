#pragma once

#include "game/play/BoardFields.h"

#include <algorithm>

namespace Vask
{

// What the board's dialogs, views and screens may read of its state, and the commands they give
// it. The state itself is a private base: the board (a friend) reads and writes its fields as
// its own members, its record and level set-up (friends) through the board, the tests through
// BoardTestAccess.
class BoardParts : private BoardFields
{
  public:
    using BoardFields::kFieldHeight;
    using BoardFields::kFieldWidth;

    // The board's parts and state.
    AppRoles* App() const { return mApp; }                     // not owned
    CharacterMgr* Characters() const { return mCharacterMgr; } // the application's
    TrophyInfo* Challenge() const { return mTrophyInfo; }      // not owned; null outside a challenge
    LogicMgr* Logic() { return mLogicMgr.get(); }              // the rules
    const LogicMgr* Logic() const { return mLogicMgr.get(); }
    EffectMgr* Effects() { return mEffectMgr.get(); }
    const EffectMgr* Effects() const { return mEffectMgr.get(); }
    InterfaceMgr* Interface() { return mInterfaceMgr.get(); } // the frame round the field
    const InterfaceMgr* Interface() const { return mInterfaceMgr.get(); }
    SoundMgr* Sounds() { return mSoundMgr.get(); }
    FloatingTextMgr* Texts() { return mFloatingTextMgr.get(); }
    const FloatingTextMgr* Texts() const { return mFloatingTextMgr.get(); }
    FontTextMetrics* TextMetrics() { return mTextMetrics.get(); }
    EndLevelDialog* EndLevel() { return mEndLevelDialog.get(); }
    const EndLevelDialog* EndLevel() const { return mEndLevelDialog.get(); }
    ReplayDialog* ReplayControls() { return mReplayDialog.get(); }
    SlotMachineDialog* SlotMachine() { return mSlotMachineDialog.get(); }
    DialWidget* Dial() { return mDialWidget.get(); }
    const DialWidget* Dial() const { return mDialWidget.get(); }
    SkelvButton* MenuButton() const { return mMenuButton; }
    SkelvButton* ReplayButton() const { return mReplayButton; }
    PlayField& Field() { return mField; }
    const PlayField& Field() const { return mField; }
    const TRect<int>& FieldRect() const { return mFieldRect; }
    GameMode Mode() const { return mGameMode; }
    const GameBookings& Bookings() const { return mBookings; }
    const ZoomState& Zoom() const { return mZoom; }
    const ShakeState& Shake() const { return mShake; }
    const PauseState& PauseInfo() const { return mPause; }
    const ReplayState& ReplayInfo() const { return mReplay; }
    const MarqueeState& Marquees() const { return mMarquees; }
    const FastForwardState& FastForward() const { return mFastForward; }
    const std::string& LevelName() const { return mLevelName; }
    int LevelAttempt() const { return mLevelAttempt; }
    int GameNum() const { return mGameNum; }
    int TrophyLevelIndex() const { return mTrophyLevelIndex; }
    int FreezeSteps() const { return mFreezeSteps; }
    bool InDialog() const { return mInDialog; }
    bool InputEnabled() const { return mInputEnabled; }
    bool UseCharacterColors() const { return mUseCharacterColors; }
    bool ReplayViewer() const { return mReplayViewer; }
    bool HasBackgroundObj() const { return mHasBackgroundObj; }
    bool BackgroundShown() const { return mShowBackground; }
    bool LevelCleared() const { return mLevelCleared; }
    bool LevelAced() const { return mLevelAced; }
    bool CharactersFixed() const { return mCharactersFixed; }
    bool SavingInBackground() const { return mSavingInBackground; }
    bool AllowSaveGame() const { return mAllowSaveGame; }

    // Commands of the screens, dialogs and effects on the board's state.
    void SetInDialog(bool inDialog) { mInDialog = inDialog; }
    void SetLevelAttempt(int attempt) { mLevelAttempt = attempt; }
    void SetAllowSaveGame(bool allow) { mAllowSaveGame = allow; }
    void SetGameNum(int gameNum) { mGameNum = gameNum; }
    void SetTrophyLevelIndex(int index) { mTrophyLevelIndex = index; }
    void NextTrophyLevel() { ++mTrophyLevelIndex; }
    void ClearLevelName() { mLevelName.clear(); }
    void SetReplayViewer(bool viewer) { mReplayViewer = viewer; }
    void SetUseCharacterColors(bool use) { mUseCharacterColors = use; }
    void SetCharactersFixed(bool fixed) { mCharactersFixed = fixed; }
    // The first player's score changed by amount: the running total the saved game keeps.
    void AddFirstPlayerScore(int amount) { mFirstPlayerScore += amount; }
    // The end-of-level ribbon of player index has left.
    void RaiseEndOfRibbon(int index) { mEndOfRibbon[index] = true; }
    // The field shakes for steps update steps from now; at least steps for ShakeAtLeast.
    void SetShakeTimer(int steps) { mShake.mTimer = steps; }
    void ShakeAtLeast(int steps) { mShake.mTimer = std::max(mShake.mTimer, steps); }
    void SetPauseFade(int fade) { mPause.mFade = fade; }
    // The fever camera zooms in.
    void StartFeverZoom()
    {
        mZoom.mIn = true;
        mZoom.mFever = true;
    }

  protected:
    BoardParts(AppRoles* app, CharacterMgr* characterMgr) : BoardFields(app, characterMgr) {}

  private:
    friend class Board;
    friend class BoardRecord;
    friend class LevelSetup;
    friend struct BoardTestAccess; // the tests' one way to the fields
};

} // namespace Vask
