/*
 * Builds the rules engine, returns it to a starting state and hands out views of it. The
 * constructor makes the helper objects and then runs Clear, which can also be called with the pegs
 * or the scores kept. SetState restarts the frame count that AddBallPos stamps on ball positions.
 * Snapshot copies state out for readers, and the two Kill methods let go of held sounds, both in
 * Clear and in the destructor.
 */
#include "game/rules/LogicMgr.h"
#include "game/Field/PlayField.h"

#include "framework/audio/SoundInstance.h"
#include "framework/core/VaskCommon.h"
#include "game/rules/AIMgr.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicAIRules.h"
#include "game/rules/LogicMgrLevelResults.h"
#include "game/rules/TonePlayer.h"
#include "game/rules/ToneStore.h"

#include <cmath>

namespace Vask
{

namespace
{

// The default players' names: string id and English text.
constexpr int kPlayer1StringId = 497;
constexpr int kPlayer2StringId = 498;

std::string PlayerName(const RulesContext& context, int id, const wchar_t* english)
{
    return VaskCommon::WStringToUTF8String(context.GetString(id, english));
}

// What an engine without a board reads: no profile, the English texts.

// The rules engine's rir-hit tone records: made at start-up, never filled or played.
ToneStore gToneStore;
TonePlayer gTonePlayer;

} // namespace

float GetBaseMouseWheelMove()
{
    return 0.1f;
}

LogicMgr::LogicMgr(PlayField& field, const RulesContext& context, RulesListener& listener,
                   FloatingTextMgr& texts)
    : LogicMgrFields(field, context, listener, texts)
{
    // Clear calls Reset through mLightningOrb, so the orb must exist before the call at the end.
    mLightningOrb = std::make_unique<LightningOrb>(this);
    mLevelResults = std::make_unique<LogicMgrLevelResults>(*this);
    mAIView = std::make_unique<LogicAIRules>(*this);
    mAIMgr = std::make_unique<AIMgr>(mField, mContext);
    Clear(true, false);
}

LogicMgr::~LogicMgr()
{
    // KillSighSound may raise an event, so whatever handles VoiceEnded must still be usable when
    // the engine is destroyed.
    KillSlowMoSound();
    KillSighSound();
}

LevelResults* LogicMgr::GetLevelResults() const
{
    return mLevelResults.get();
}

// Shot, turn and level state is reset either way. fullClear also takes scores, players, names and
// the two-player and clear-all flags back to their defaults; without it the scores stay and become
// the start scores. keepPegs spares the three peg lists and mScoreRir, though mHitPegs is emptied
// regardless.
void LogicMgr::Clear(bool fullClear, bool keepPegs)
{
    SetState(LOGIC_NONE);
    mLightningOrb->Reset();
    mAimRir = nullptr;
    mLevelStyleShots.assign(NUM_STYLESHOTS, 0);
    // Gravity is one value shared by the field objects, so a changed value would otherwise carry
    // over past the clear.
    PhysObj::mGravity = PhysObj::mDefaultGravity;

    mRemovePegsTimer = mTallyPending = mTallyCount = mLevelStylePoints = 0;
    mPowerupPegsToMake = mShotPowerupPegsHit = mShotRand1 = mShotRand2 = 0;
    mTurnTextId = mShotFrames = mShotScoreTextId = mFreeBallTextId = mStyleScoreTextId = 0;
    mFlipperRirHits = mShotGoalHits = mLevelPegsHit = mCharDialogDelay = 0;
    mHitGoalRir = mGotFreeBall = mGotScoreBall = mHadTotalMiss = false;
    mPowerupRirHit = mPowerupRirHitInLevel = mMouseHeld = mShowTapToFlip = false;
    mGunAngleDirty = mDuelRulesShown = mScoreTriplerActive = mMagicHatActive = false;
    mInitLevelSkipped = false;

    mCornerText.clear();
    mFireX = mFireY = 0;
    mShotHadContact = mMissedAimPoint = mAimPointShown = false;

    mWheelMove = GetBaseMouseWheelMove();
    mOtherGunAngle = static_cast<float>(270.0 * M_PI / 180.0);
    mMouseX = 400;
    mMouseY = 300;

    mGunAngle = mTargetGunAngle = 0;
    mWheelTimer = mFireDelay = 0;
    mFirePending = mFireRequested = mReplay = mFever = mKillBalls = false;
    mShotExtenderPending = mFeverSlowMoArmed = mSlowMo = mFlipperSpaceCleared = false;
    mAllPegsCleared = mTapToContinue = mDavorShown = false;

    mFeverStartFrame = mShotScore = mShotSubtotal = mShotStyleScore = mScoreMult = 0;
    mMusicIntensity = mShotTextId = mCurPlayer = mShotPegsHit = mFreeBallTargetRadius = 0;
    mPreShotCounter = mFlipperAIState = mFlipperAIFrame = mAITapFrame = mLiftFrames = 0;
    mTriplerTimer = mMaxStage = mFeverTallyShown = mFeverTallyPause = mReplayGrade = 0;
    mFreeBallStreak = mStyleShotSerial = 0;
    mSlotMachineResult1 = mSlotMachineResult2 = -1;

    mLastPopPos = VaskVector2(0, 0);
    mLastBallPos = VaskVector2(0, 0);

    KillSlowMoSound();
    KillSighSound();

    if (!keepPegs)
    {
        mScoreRir = nullptr;
        mPegs.clear();
        mGoalPegs.clear();
        mOtherPegs.clear();
    }

    mHitPegs.clear();
    mLevelStats.Clear();
    mClickInfos.clear();
    mBallPosInfos.clear();
    // AddBallPos stops at the same limit, so its appends need no reallocation.
    mBallPosInfos.reserve(kMaxBallPositions);
    mRirHitInfos.clear();

    for (auto& turns : mPowerupTurns)
        turns[0] = turns[1] = 0;
    for (int player = 0; player < 2; ++player)
    {
        mScoreTriplerTurns[player] = mMagicHatTurns[player] = 0;
        mShotStats[player].Reset();
    }

    if (!fullClear)
    {
        // A player with 5000 points keeps them and starts from 5000, so mScore less mStartScore is
        // what was scored since this clear.
        mStartScore[0] = mScore[0];
        mStartScore[1] = mScore[1];
    }
    else
    {
        for (int& count : mStyleShotCounts)
            count = 0;
        mClearAllPegs = false;
        mTwoPlayer = false;
        for (int player = 0; player < 2; ++player)
        {
            mScore[player] = mStartScore[player] = mNumBalls[player] = mCharacter[player] = 0;
            mPowerupType[player] = POWERUP_GUIDE;
            mIsComputer[player] = false;
            mAISkill[player] = 0;
        }
        mPlayerName[0] = PlayerName(mContext, kPlayer1StringId, L"Player1");
        mPlayerName[1] = PlayerName(mContext, kPlayer2StringId, L"Player2");
        mNumGoalPegs = 0;
    }

    mPendingTurnTip = false;
    mZenShotStep = -1;
    mZenShotFlag = false;
}

void LogicMgr::SetState(LogicState state)
{
    mState = state;
    // Setting the state the engine is already in also restarts the count.
    mStateFrame = 0;
}

void LogicMgr::KillSlowMoSound()
{
    if (mSlowMoSound == nullptr)
        return;
    mSlowMoSound->Release();
    mSlowMoSound = nullptr;
}

void LogicMgr::KillSighSound()
{
    if (mSighSound == nullptr)
        return;
    // Raised while mSighSound is still set, since the event carries the pointer. Unlike the
    // slow-motion sound, this one is not released here.
    Raise(RulesEvents::VoiceEnded{mSighSound});
    mSighSound = nullptr;
}

void LogicMgr::AddBallPos(int ballId, float x, float y)
{
    // Once the list is full, later positions are dropped and the earliest stay.
    if (mBallPosInfos.size() < kMaxBallPositions)
        mBallPosInfos.emplace_back(mStateFrame, ballId, x, y);
}

void LogicMgr::SetCharacters(int first, int second)
{
    mCharacter[0] = first;
    mCharacter[1] = second;
    // The event carries the current player's character, so both entries are written first.
    Raise(RulesEvents::MasterOnTurn{mCharacter[mCurPlayer], false});
}

int LogicMgr::GetGoalPegsLeft() const
{
    // With 3 goal pegs and 10 others this gives 13 when mClearAllPegs is set, otherwise 3.
    int left = static_cast<int>(mGoalPegs.size());
    if (mClearAllPegs)
        left += static_cast<int>(mOtherPegs.size());
    return left;
}

PhysObj* LogicMgr::GetRemainingGoalRir() const
{
    // Goal pegs come first; the other pegs are a fallback even when mClearAllPegs is off. The
    // result is null once both sets are empty.
    if (!mGoalPegs.empty())
        return mGoalPegs.begin()->get();
    if (!mOtherPegs.empty())
        return mOtherPegs.begin()->get();
    return nullptr;
}

RulesSnapshot LogicMgr::Snapshot() const
{
    // Each field is copied by hand, so one added to RulesSnapshot has to be filled in here as
    // well.
    RulesSnapshot view;
    view.mState = mState;
    view.mStateFrame = mStateFrame;
    view.mCurPlayer = mCurPlayer;
    view.mTwoPlayer = mTwoPlayer;
    for (int player = 0; player < 2; ++player)
    {
        view.mScore[player] = mScore[player];
        view.mStartScore[player] = mStartScore[player];
        view.mNumBalls[player] = mNumBalls[player];
        view.mIsComputer[player] = mIsComputer[player];
        view.mCharacter[player] = mCharacter[player];
        view.mPowerupType[player] = mPowerupType[player];
        view.mPermanentPowerup[player] = mPermanentPowerup[player];
        for (int type = 0; type < NUM_POWERUP_TYPES; ++type)
            view.mPowerupTurns[type][player] = mPowerupTurns[type][player];
    }
    view.mFever = mFever;
    view.mReplay = mReplay;
    view.mShowingReplay = mShowingReplay;
    view.mScreensaver = mScreensaver;
    view.mZenShot = mZenShot;
    view.mZenShotFlag = mZenShotFlag;
    view.mYinYang = mYinYang;
    view.mWearHat = mWearHat;
    view.mShowTapToFlip = mShowTapToFlip;
    view.mAllPegsCleared = mAllPegsCleared;
    view.mFireRequested = mFireRequested;
    view.mFirePending = mFirePending;
    view.mPreShotCounter = mPreShotCounter;
    view.mShotScore = mShotScore;
    view.mLevelStylePoints = mLevelStylePoints;
    view.mLevelPegsHit = mLevelPegsHit;
    view.mReplayGrade = mReplayGrade;
    view.mShotTextId = mShotTextId;
    view.mShotScoreTextId = mShotScoreTextId;
    view.mStyleScoreTextId = mStyleScoreTextId;
    // The plain set size, unlike GetGoalPegsLeft: 3 goal pegs and 10 others give 3 here even when
    // mClearAllPegs is set.
    view.mGoalPegsLeft = static_cast<int>(mGoalPegs.size());
    view.mOtherPegsLeft = static_cast<int>(mOtherPegs.size());
    view.mPegCount = static_cast<int>(mPegs.size());
    view.mLastBallPos = mLastBallPos;
    return view;
}

void LogicMgr::DropOpponent()
{
    // Clear does not make the AIMgr again, so code using mAIMgr after this must allow for null.
    mAIMgr.reset();
}

void LogicMgr::SetPermanentFlippers(int player, bool on, int uses)
{
    // player is used as an index unchecked and must be 0 or 1. uses is stored even when on is
    // false. Clear zeroes the turns but leaves mPermanentPowerup, so call this after Clear.
    mPermanentPowerup[player] = on ? POWERUP_FLIPPERS : POWERUP_NONE;
    mPowerupTurns[POWERUP_FLIPPERS][player] = uses;
}

} // namespace Vask
