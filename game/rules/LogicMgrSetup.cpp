// Level set-up: the level's start state, the colour choices of the pegs (orange goal pegs, the
// purple score peg and the green power pegs), the challenge's modifiers, the duel's first player
// and the introduction in which the pegs pop in before the master dialog and the first turn.

#include "framework/core/MTRand.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/model/GameMode.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Vask
{

namespace
{

constexpr int kDefaultGoalPegs = 25;
// A challenge's defaults when it leaves a value at 0.
constexpr int kDefaultChallengeOranges = 25;
constexpr int kDefaultChallengeBalls = 10;
constexpr int kDefaultChallengeDuelBalls = 6;
constexpr int kShuffleSwaps = 1000;
constexpr float kGreenMaxY = 350.0f;               // green pegs are preferred above this row
constexpr float kGreenMinDistSq = 150.0f * 150.0f; // and this far from one another
constexpr float kLaunchSpeed = 4.0f;               // the launcher's own ball speed
constexpr int kBackgroundWait = 30;                // steps before the pegs pop in over a background
constexpr int kDuelRulesDelay = 15;                // steps after the duel rules before the master dialog
constexpr int kCharDialogTextCut = 200;            // steps of the master dialog before its texts are cut
constexpr int kIntroTextSkipFrame = 1000;          // a cut text jumps to this frame

// The tutorial gate: a new profile's first levels of a pack hold a colour back. firstPackLevels
// and secondPackLevels are the levels of the first stage that stay without it.
bool HeldBack(const RulesProgress& progress, int firstPackLevels, int secondPackLevels)
{
    // Without a profile nothing is held back. Otherwise the limit applies only while the furthest
    // stage is still the pack's first: with limits 3 and 2, pack 1 lacks the colour while
    // mMaxLevel is 0 or 1, other packs while it is 0 to 2.
    if (!progress.mHasProfile)
        return false;
    const int levels = progress.mPack == 1 ? secondPackLevels : firstPackLevels;
    return progress.mMaxStage - progress.mPackFirstStage == 0 && progress.mMaxLevel < levels;
}

bool IsType(const PhysObj* peg, RirType type)
{
    // Objects without peg data answer false instead of being read through a null pointer.
    return peg->mRirInfo.get() != nullptr && peg->mRirInfo->mType == type;
}

} // namespace

// Mixes by 1000 swaps of two random places, which may coincide. Lists of none or one return early,
// which also keeps the modulo from dividing by zero.
void ShufflePegs(std::vector<PhysObj*>& pegs)
{
    const size_t n = pegs.size();
    if (n <= 1)
        return;
    for (int i = 0; i < kShuffleSwaps; ++i)
    {
        const size_t a = static_cast<size_t>(Rand()) % n;
        const size_t b = static_cast<size_t>(Rand()) % n;
        std::swap(pegs[a], pegs[b]);
    }
}

// Clears the old state, restores what must outlive the clear, then colours the pegs, picks the
// player and applies the challenge's modifiers, in that order. With keepPegs the board stays and
// its pegs are only reset. The introduction starts last, from the finished state.
void LogicMgr::InitLevel(bool newGame, bool drawFirstPlayer, bool keepPegs)
{
    // Saved before Clear, and forced into 0 or 1 because it later indexes the arrays kept for each
    // player.
    const int lastPlayer = mCurPlayer == 0 || mCurPlayer == 1 ? mCurPlayer : 0;
    // The board's set-up marks a replay before the level is set up; the clear keeps that mark.
    const bool replay = mReplay;

    if (mAIMgr)
        mAIMgr->Clear();
    Clear(false, keepPegs);
    mReplay = replay;

    if (const RulesProgress progress = mListener.Progress(); progress.mHasProfile)
    {
        mMaxStage = progress.mMaxStage;
        mReplayGrade = progress.mAdventureLevelReplay;
    }
    if (newGame)
        for (int player = 0; player < 2; ++player)
        {
            mNumBalls[player] = mTwoPlayer ? 6 : 10;
            mScore[player] = mStartScore[player] = 0;
        }
    mFreeBallTargetRadius = 0;

    if (!keepPegs)
    {
        // Flippers go after every other object, in their own order.
        PlayField::ObjectList& objects = mField.mObjects;
        // The positions are collected first, since moving a flipper to the end during the walk
        // would make the loop meet it again. Splicing moves list nodes without invalidating their
        // iterators, so the stored ones stay usable and keep the flippers' order.
        std::vector<PlayField::ObjectList::iterator> flippers;
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if ((*it)->mId == "flipper")
                flippers.push_back(it);
        for (const auto& it : flippers)
            objects.splice(objects.end(), objects, it);
    }
    else
    {
        for (const SmartPtr<PhysObj>& peg : mPegs)
            if (peg->mRirInfo.get() != nullptr)
                peg->mRirInfo->Reset();
    }

    CalcGunAngle(true);
    if (!mContext.mEditingLevel && !keepPegs)
    {
        // The order is fixed: MakeGoalPegs fills mOtherPegs, from which the other two draw. The
        // purple peg comes before the green ones, which only replace blue pegs and so cannot take
        // it.
        MakeGoalPegs();
        MakeScoreRir();
        MakePowerupRir();
    }
    // Needs the final number of goal pegs; the usual 25 give a multiplier of 1 and music intensity
    // 1.
    mScoreMult = CalcScoreMult(static_cast<int>(mGoalPegs.size()));
    mMusicIntensity = CalcMusicIntensity(static_cast<int>(mGoalPegs.size()));
    mPowerupPegsToMake = mTwoPlayer ? 1 : 0;
    mFever = mKillBalls = false;

    if (!mTwoPlayer)
        mCurPlayer = 0;
    else if (!drawFirstPlayer)
        mCurPlayer = lastPlayer;
    else
    {
        // The first drawn start is random; every later one goes to the other player.
        int player = Rand() % 2;
        if (player == mLastCurPlayer)
        {
            // If the last start was player 0 with a count of 1, drawing 0 raises the count to 2
            // and switches to 1, while drawing 1 takes the other branch. Both draws end at player
            // 1.
            if (++mLastCurPlayerCount > 1)
            {
                player = 1 - player;
                mLastCurPlayerCount = 1;
                mLastCurPlayer = player;
            }
        }
        else
        {
            mLastCurPlayerCount = 1;
            mLastCurPlayer = player;
        }
        mCurPlayer = player;
    }

    const TrophyInfo* trophy = CurTrophy();
    ActivateFreeBallCover(trophy != nullptr && trophy->mFreeballCovered);

    Raise(RulesEvents::ScoresSettled{});
    Raise(RulesEvents::MasterOnTurn{mCharacter[mCurPlayer], false});
    if (!mPegs.empty())
        Raise(RulesEvents::BallsShown{mNumBalls[mCurPlayer], newGame || mContext.mLevelAttempt == 1});

    // Only a duel that draws its first player halves the fever holes. The id alone does not prove
    // the type, hence the checked cast before mScore is touched.
    if (mTwoPlayer && drawFirstPlayer)
        for (PhysObj* obj : mField.mObjects)
            if (obj->mId == "fever")
                if (auto* hole = dynamic_cast<Hole*>(obj); hole != nullptr)
                    hole->mScore /= 2;

    // A replay gets none of the modifiers below.
    if (trophy != nullptr && !mReplay)
    {
        for (int type = 0; type < NUM_POWERUP_TYPES; ++type)
        {
            // Powers are added for both players, on top of any turns already there.
            mPowerupTurns[type][0] += trophy->mPowerups[type];
            mPowerupTurns[type][1] += trophy->mPowerups[type];
        }
        if (trophy->mGravityMod != 1.0f)
            PhysObj::mGravity *= trophy->mGravityMod;
        // The launcher lives as long as the board: the factor applies to its own speed, so a
        // challenge of several levels does not compound it.
        if (trophy->mProjSpeedMod != 1.0f)
            if (Gun* gun = GetGun(); gun != nullptr)
                gun->mFireSpeed = kLaunchSpeed * trophy->mProjSpeedMod;
        // Hats and triplers go to the starting player alone, so this has to come after mCurPlayer
        // is settled.
        mMagicHatTurns[mCurPlayer] += trophy->mMagicHats;
        mScoreTriplerTurns[mCurPlayer] += trophy->mTripleScores;
        // Runs after MakePowerupRir, so it removes placed and drawn green pegs alike. They stay in
        // mOtherPegs, where blue pegs belong too, and the sets need no update.
        if (trophy->mNoGreens)
            for (const SmartPtr<PhysObj>& peg : mPegs)
                if (IsType(peg.get(), RirType_Green))
                    peg->mRirInfo->mType = RirType_Blue;
    }

    BeginInitLevel();
}

// Starts the same board again with fresh balls and scores: the pegs are kept and the current
// player is not drawn anew.
void LogicMgr::ReInitLevel()
{
    InitLevel(true, false, true);
}

// Puts every peg into mPegs and into exactly one of mGoalPegs and mOtherPegs. Pegs marked variable
// take part in the draw, while fixed ones keep the side their type gives them.
void LogicMgr::MakeGoalPegs()
{
    std::vector<PhysObj*> candidates;
    for (PhysObj* obj : mField.mObjects)
    {
        RirInfo* info = obj->mRirInfo.get();
        if (info == nullptr)
            continue;
        info->SetHit(false);
        obj->SetActive(true);
        mPegs.emplace_back(obj);
        if (info->mVariable)
        {
            obj->SetRirType(RirType_Blue);
            candidates.push_back(obj);
        }
        else if (info->mType == RirType_Orange)
            mGoalPegs.emplace(obj);
        else
            mOtherPegs.emplace(obj);
    }

    ShufflePegs(candidates);
    const size_t target = mNumGoalPegs != 0 ? static_cast<size_t>(mNumGoalPegs) : kDefaultGoalPegs;
    // Fixed orange pegs count towards the target: with 25 wanted and 4 fixed, 21 are drawn. If the
    // candidates run out the level has fewer goal pegs, and if the fixed ones exceed the target
    // they all stay.
    while (mGoalPegs.size() < target && !candidates.empty())
    {
        mGoalPegs.emplace(candidates.back());
        candidates.pop_back();
    }
    // Whatever the draw did not pop from the list is left over and becomes an ordinary peg.
    for (PhysObj* peg : candidates)
        mOtherPegs.emplace(peg);

    // Purple and green pegs the level placed show their colour only at the player's frontier.
    const bool onMaxLevel = mListener.Progress().OnFurthestLevel();
    // Only the colour is dropped; the pegs stay in mOtherPegs, so the purple and green draws that
    // follow can pick any of them as blue.
    if (!onMaxLevel)
        for (const SmartPtr<PhysObj>& peg : mOtherPegs)
            if (!IsType(peg.get(), RirType_Blue))
                peg->SetRirType(RirType_Blue);
    // Drawn pegs were set to blue above and get their orange only here.
    for (const SmartPtr<PhysObj>& peg : mGoalPegs)
        peg->SetRirType(RirType_Orange);
}

// Gives the level its purple peg, or moves it when called again. A purple peg other than the
// current one is adopted as it stands; otherwise one of the blue pegs is drawn at random.
void LogicMgr::MakeScoreRir()
{
    if (HeldBack(mListener.Progress(), 3, 2))
        return;

    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& peg : mOtherPegs)
    {
        if (IsType(peg.get(), RirType_Purple) && peg.get() != mScoreRir.get())
        {
            mScoreRir = peg;
            return;
        }
        if (IsType(peg.get(), RirType_Blue))
            candidates.push_back(peg.get());
    }
    // Gathered before the old purple peg turns blue, so the purple peg always moves.
    if (candidates.empty())
        return;
    if (mScoreRir.get() != nullptr)
    {
        const RirInfo* old = mScoreRir->mRirInfo.get();
        // A peg that has been hit keeps its type, as does one that has become orange; only an
        // unhit old score peg goes back to blue.
        if (old != nullptr && old->mType != RirType_Orange && !old->mHit)
            mScoreRir->SetRirType(RirType_Blue);
        mScoreRir = nullptr;
    }
    mScoreRir = candidates[static_cast<size_t>(Rand()) % candidates.size()];
    mScoreRir->SetRirType(RirType_Purple);
    if (mState != LOGIC_NONE)
        mScoreRir->mRirInfo->DoFlash(2);
}

// Tops the green pegs up to one in a duel or two otherwise. Those already present count, so a
// level that placed enough of them gets no more.
void LogicMgr::MakePowerupRir()
{
    if (HeldBack(mListener.Progress(), 2, 1))
        return;

    int wanted = mTwoPlayer ? 1 : 2;
    // A start far off the board lets the first peg pass the distance test when no green peg exists
    // yet.
    float lastX = -1000.0f, lastY = -1000.0f;
    int present = 0;
    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& peg : mOtherPegs)
    {
        if (IsType(peg.get(), RirType_Green))
        {
            ++present;
            lastX = peg->GetXPos();
            lastY = peg->GetYPos();
        }
        else if (IsType(peg.get(), RirType_Blue) && peg->GetYPos() < kGreenMaxY)
            candidates.push_back(peg.get());
    }
    wanted -= present;
    if (wanted <= 0)
        return;
    // With no blue peg in the upper part, the height rule is dropped, but only variable pegs may
    // then be used.
    if (candidates.empty())
        for (const SmartPtr<PhysObj>& peg : mOtherPegs)
            if (IsType(peg.get(), RirType_Blue) && peg->mRirInfo->mVariable)
                candidates.push_back(peg.get());
    if (candidates.empty())
        return;

    ShufflePegs(candidates);
    // The first pass keeps the spacing and the second ignores it, so a tight cluster can still
    // supply the wanted number.
    for (int pass = 0; pass < 2 && wanted > 0; ++pass)
        for (PhysObj* peg : candidates)
        {
            // Pegs chosen in the first pass are still in the list and must not be counted again in
            // the second.
            if (IsType(peg, RirType_Green))
                continue;
            const float dx = peg->GetXPos() - lastX;
            const float dy = peg->GetYPos() - lastY;
            // A peg 90 across and 120 down gives 8100 + 14400 = 22500, exactly the limit, and is
            // accepted. The distance is taken from the last green peg only, not from all of them.
            if (pass == 0 && dx * dx + dy * dy < kGreenMinDistSq)
                continue;
            lastX = peg->GetXPos();
            lastY = peg->GetYPos();
            peg->SetRirType(RirType_Green);
            if (mState != LOGIC_NONE)
                peg->mRirInfo->DoFlash(2);
            if (--wanted == 0)
                return;
        }
}

void LogicMgr::BeginInitLevel()
{
    // A board without pegs has no introduction, and the state is left as it was.
    if (mPegs.empty())
        return;
    SetState(LOGIC_INITLEVEL);
    // Hidden here so that UpdateInitLevel can bring them back one by one.
    for (const SmartPtr<PhysObj>& peg : mPegs)
        peg->mVisible = false;
    mTurnTextId = mShotScoreTextId = mStyleScoreTextId = mFreeBallTextId = 0;
    Raise(RulesEvents::EmittersRestarted{});
}

// Shows one peg per step, since the loop returns after the first hidden one it finds: 80 pegs take
// 80 steps. Once none is left, the same method moves on to the duel rules and then to the master
// dialog.
void LogicMgr::UpdateInitLevel()
{
    if (mContext.mHasBackdrop && mStateFrame < kBackgroundWait)
        return;

    for (const SmartPtr<PhysObj>& peg : mPegs)
    {
        // Pegs that are not collidable are passed over, so they stay hidden and do not hold up the
        // introduction.
        if (peg->IsVisible() || !peg->IsCollidable())
            continue;
        peg->mVisible = true;
        if (!IsType(peg.get(), RirType_Blue) && peg->mRirInfo.get() != nullptr)
            peg->mRirInfo->DoFlash(1);
        return;
    }

    const RulesProgress progress = mListener.Progress();
    if (mTwoPlayer && !mDuelRulesShown && progress.mHasProfile && progress.mShowDuelRules)
    {
        // Set before the dialog is requested, so later steps pass this block and the rules are
        // asked for once.
        mDuelRulesShown = true;
        DoDuelRulesDialog();
        mCharDialogDelay = kDuelRulesDelay;
        return;
    }
    // The delay counts down only while no dialog is open, so the 15 steps begin after the duel
    // rules are closed.
    if (mListener.DialogCount() != 0)
        return;
    if (mCharDialogDelay > 0)
        --mCharDialogDelay;
    else
        CheckDoCharacterDialog();
}

void LogicMgr::DoDuelRulesDialog()
{
    // The skip mark is used up only if the listener takes the dialog. Otherwise it stays for
    // CheckDoCharacterDialog, which reads it for its own slide-in.
    if (mListener.DuelRulesWanted(!mInitLevelSkipped))
        mInitLevelSkipped = false;
}

void LogicMgr::CheckDoCharacterDialog()
{
    const bool slideIn = !mInitLevelSkipped;
    mInitLevelSkipped = false;
    // With fixed masters there is nothing to pick, so the first turn begins at once.
    if (mContext.mMastersFixed)
    {
        FinishInitLevel();
        return;
    }
    if (const RulesProgress progress = mListener.Progress(); progress.mHasProfile)
    {
        switch (mContext.mGameMode)
        {
        case GAMEMODE_ADVENTURE:
        case GAMEMODE_ADVENTURE_DUSKLEN:
            Raise(RulesEvents::MasterPickerWanted{mMaxStage < progress.mPackLastStage, slideIn});
            break;
        case GAMEMODE_QUICKPLAY:
        case GAMEMODE_DUEL:
        case GAMEMODE_CHALLENGE:
            Raise(RulesEvents::MasterPickerWanted{false, slideIn});
            break;
        default:
            break;
        }
    }
    // Entered even when no picker was requested, for instance without a profile;
    // UpdateCharacterDialog then finds no dialog and starts the turn.
    SetState(LOGIC_CHARACTERDIALOG);
}

void LogicMgr::UpdateCharacterDialog()
{
    // The first two steps pass without asking about the dialog, so a picker that is not yet open
    // on the first step is not mistaken for a closed one.
    if (mStateFrame < 2 || !mListener.BallsSettled())
        return;
    if (!mListener.InDialog())
        FinishInitLevel();
    else if (mStateFrame >= kCharDialogTextCut && mTurnTextId != 0)
        FinishInitLevelText();
}

void LogicMgr::FinishInitLevelText()
{
    // A text still waiting at a negative frame is erased unseen, one already showing jumps ahead,
    // and one past frame 1000 is left alone. The ids are zeroed in each case, so a second call
    // does nothing.
    for (int* id : {&mTurnTextId, &mShotScoreTextId})
    {
        if (*id == 0)
            continue;
        if (FloatingText* text = mTexts.GetTextById(*id); text != nullptr)
        {
            if (text->mFrame < 0)
                mTexts.EraseText(*id);
            else if (text->mFrame < kIntroTextSkipFrame)
                text->mFrame = kIntroTextSkipFrame;
        }
        *id = 0;
    }
}

void LogicMgr::FinishInitLevel()
{
    FinishInitLevelText();
    BeginTurn(false);
}

// Cuts the introduction short by showing all collidable pegs at once. UpdateInitLevel then finds
// none to pop in and goes straight to the dialogs, which read mInitLevelSkipped to drop their
// slide-in.
void LogicMgr::SpeedTransition()
{
    if (mState != LOGIC_INITLEVEL)
        return;
    mInitLevelSkipped = true;
    for (const SmartPtr<PhysObj>& peg : mPegs)
    {
        if (!peg->IsCollidable())
            continue;
        peg->mVisible = true;
        if (peg->mRirInfo.get() != nullptr)
            peg->mRirInfo->mFlashCnt = 0;
    }
    for (int* id : {&mTurnTextId, &mShotScoreTextId, &mStyleScoreTextId, &mShotTextId})
    {
        if (*id != 0 && mTexts.GetTextById(*id) != nullptr)
            mTexts.EraseText(*id);
        *id = 0;
    }
    Raise(RulesEvents::ScoresSettled{});
    Raise(RulesEvents::BallsShown{mNumBalls[mCurPlayer], false});
}

// Carries balls, score and rules from one level of a challenge to the next. The orange count and
// the clear-all rule set here are read when InitLevel draws the pegs and when the level is judged.
void LogicMgr::StartChallengeLevel(const TrophyInfo& challenge, bool firstGame)
{
    if (firstGame)
        mNumGoalPegs = challenge.mNumOrange < 1 ? kDefaultChallengeOranges : challenge.mNumOrange;
    // A challenge that names no balls gives both players the default at every level. With its own
    // number, the first level sets player 0's balls, and later ones keep what is left but grant at
    // least one.
    if (challenge.mBalls == 0)
        mNumBalls[0] = mNumBalls[1] = mTwoPlayer ? kDefaultChallengeDuelBalls : kDefaultChallengeBalls;
    else if (firstGame)
        mNumBalls[0] = challenge.mBalls;
    else if (mNumBalls[0] < 1)
        mNumBalls[0] = 1;
    if (firstGame || challenge.mScoreReset)
        mScore[0] = mScore[1] = 0;
    mClearAllPegs = challenge.mClearLevel;
    // Copies the whole source array, so mStyleShotCounts must hold at least as many entries as
    // mStyleShots.
    std::copy(std::begin(challenge.mStyleShots), std::end(challenge.mStyleShots), mStyleShotCounts);
}

} // namespace Vask
