#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/TRect.h"
#include "game/Field/FieldView.h"
#include "game/Field/PlayField.h"
#include "game/model/GameMode.h"
#include "game/model/RulesContext.h"
#include "game/play/FastForwardState.h"
#include "game/play/MarqueeState.h"
#include "game/play/PauseState.h"
#include "game/play/ReplayState.h"
#include "game/play/ShakeState.h"
#include "game/play/ZoomState.h"
#include "game/records/LevelBooking.h"
#include "game/records/TypingCheck.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class AppRoles;
class BoardRulesListener;
class CharacterMgr;
class DialWidget;
class EffectMgr;
class Emitter;
class EndLevelDialog;
class FloatingTextMgr;
class FontTextMetrics;
class InterfaceMgr;
class LevelResults;
class LogicMgr;
class ReplayDialog;
class SkelvButton;
class SlotMachineDialog;
class SoundMgr;
class TrophyInfo;

// The state of one game on the board: its managers, dialogs, field and the play screen's named
// state. BoardParts holds it as a private base, so the board reads and writes these as its own
// members, its dialogs, views and screens through BoardParts' accessors and the tests through
// BoardTestAccess.
struct BoardFields
{
    BoardFields(AppRoles* app, CharacterMgr* characterMgr);
    ~BoardFields();
    BoardFields(const BoardFields&) = delete;
    BoardFields& operator=(const BoardFields&) = delete;

    static constexpr int kFieldWidth = 650; // the field's size, board units
    static constexpr int kFieldHeight = 560;
    RulesContext mRulesContext;            // what the rules read of the game around them
    LevelResults* mLevelResults = nullptr; // stands in for the rules' end-of-level answers; not owned
    std::vector<TypingCheck> mTypingChecks;
    AppRoles* mApp; // not owned
    GameMode& mGameMode = mRulesContext.mGameMode;
    GameBookings mBookings; // what the level ends keep for the whole game
    bool mSavingInBackground = false;
    bool mUseCharacterColors = false;
    int mFreezeSteps = 0; // update steps swallowed whole
    bool mShowBackground = true;
    bool mBaseLevelLoaded = false;
    bool& mReplayViewer = mRulesContext.mReplayViewer;
    bool mLevelCleared = false;
    bool mLevelAced = false;
    bool mEndOfRibbon[2] = {false, false}; // raised by the end-of-level ribbons as they leave
    bool& mHasBackgroundObj = mRulesContext.mHasBackdrop;
    int mFirstPlayerScore = 0; // every score change of the first player on this board, saved with the game
    bool mInDialog = false;
    int mGameNum = 0;
    int mTrophyLevelIndex = 0;
    int& mLevelAttempt = mRulesContext.mLevelAttempt;
    bool mAllowSaveGame = true;
    bool mTipPending = false;
    bool mEasterEggLevel = false;
    int mEasterEggIndex = 0;
    TrophyInfo*& mTrophyInfo = mRulesContext.mChallenge; // not owned
    bool mInputEnabled = false;
    int& mAutoPlay =
        mRulesContext.mAutoPlay; // while above 0 the board plays by itself: the lucky spin shows no wheel
    bool& mCharactersFixed = mRulesContext.mMastersFixed;
    std::unique_ptr<BoardRulesListener> mRulesListener; // what the rules report; outlives them
    CharacterMgr* mCharacterMgr;                        // the application's
    std::unique_ptr<EffectMgr> mEffectMgr;
    std::unique_ptr<FontTextMetrics> mTextMetrics; // the texts' fonts and language; outlives them
    std::unique_ptr<FloatingTextMgr> mFloatingTextMgr;
    std::unique_ptr<InterfaceMgr> mInterfaceMgr;
    std::unique_ptr<LogicMgr> mLogicMgr;
    std::unique_ptr<SoundMgr> mSoundMgr;
    std::unique_ptr<ReplayDialog> mReplayDialog;
    std::unique_ptr<EndLevelDialog> mEndLevelDialog;
    std::unique_ptr<SlotMachineDialog> mSlotMachineDialog;
    SkelvButton* mMenuButton = nullptr;   // child, id 0
    SkelvButton* mReplayButton = nullptr; // child, id 1
    std::unique_ptr<DialWidget> mDialWidget;
    // The board's place at rest, set by SetPadLayout.
    TPoint<int> mLayoutPos;
    PlayField mField; // the world the rules act on
    const TRect<int> mFieldRect{75, FieldView::kFieldTop, kFieldWidth,
                                kFieldHeight}; // the field within the board, board units
    PauseState mPause;
    ReplayState mReplay;
    ZoomState mZoom;
    ShakeState mShake;
    FastForwardState mFastForward;
    MarqueeState mMarquees;
    std::string& mLevelName = mRulesContext.mLevelName;
    std::vector<SmartPtr<Emitter>> mEmitters; // the level's particle emitters

    // The last master drawn at random for each player slot, for the whole process; -1 none.
    static int mLastRandomCharacter[2];
};

} // namespace Vask
