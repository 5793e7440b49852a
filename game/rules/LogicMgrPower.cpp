// The masters' powers: the per-player turn counters and their count-down at each turn start, the
// switchboard that puts the field and the launcher into a power's mode, the grant with its
// announcement, sound and music duck, and the powers that act on the spot (multiball, space
// blast, flower power, time bomb, shot extender), the master cameo and the magic hat.

#include "framework/core/VaskCommon.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Gun.h"
#include "game/Field/PlayField.h"
#include "game/Field/Poly.h"
#include "game/Field/RirInfo.h"
#include "game/model/TrophyInfo.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Vask
{

namespace
{

// Stands in for an endless supply: ActivatePowerups writes it back before the count-down at the
// player's turn start, so the counter reads 999 during the turn and does not run out.
constexpr int kPermanentTurns = 1000;
constexpr int kFlipperBlinkSteps = 180;
constexpr int kLiftSteps = 100;
// ActivatePowerup picks one of these three radii; flippers win over the pyramid when both have
// turns left.
constexpr int kTargetRadiusFlippers = 130;
constexpr int kTargetRadiusPyramid = 200;
constexpr int kTargetRadiusNormal = 260;

// The announcement of a granted power.
constexpr int kPowerTextColor = 0x88FF88;
constexpr int kPowerTextDelay = 35;
constexpr float kPowerTextSpeed = 0.5f;
constexpr int kPowerTextLife = 150;
constexpr int kPowerTextFade = 10;
constexpr float kDoublePowerLift = 40;

constexpr float kMultiballSpeedX = 0.5f;
constexpr float kMultiballSpeedY = -3.0f;

// Already squared, to be compared with DistSq: a blast reaches 100 units. kBombRadius is a plain
// radius and is squared where it is compared.
constexpr float kBlastRadiusSq = 10000;
constexpr int kBlastShake = 20;
constexpr int kNestedBlastShake = 50;
constexpr float kNestedBlastPitch = -24.0f;

constexpr float kBombRadius = 80;

constexpr int kDavorDelay = 30;

// The depth of space blasts inside space blasts; 0 outside any.
int gBlastDepth = 0;

// Fills the first %S of pattern with name and the first %d with count.
std::wstring FillPattern(std::wstring pattern, const std::wstring& name, int count)
{
    // A pattern without a marker passes unchanged. For example "%S\n%d Turns" with the name
    // Pyramid and a count of 5 becomes "Pyramid", a line break and "5 Turns".
    if (size_t at = pattern.find(L"%S"); at != std::wstring::npos)
        pattern.replace(at, 2, name);
    if (size_t at = pattern.find(L"%d"); at != std::wstring::npos)
        pattern.replace(at, 2, std::to_wstring(count));
    return pattern;
}

// Guards array access: a type taken from a player's settings must pass this before it picks a row
// of mPowerupTurns.
bool IsPower(int type)
{
    return type > POWERUP_NONE && type < NUM_POWERUP_TYPES;
}

// Leaves out the square root, so the limit it is compared with has to be squared too.
float DistSq(PhysObj* obj, float x, float y)
{
    const float dx = obj->GetXPos() - x, dy = obj->GetYPos() - y;
    return dx * dx + dy * dy;
}

// An unhit peg still on the field.
bool IsLivePeg(PhysObj* peg)
{
    // The null test also lets DoFeverTron read mRirInfo->mType directly after this check has
    // passed.
    const RirInfo* info = peg->mRirInfo.get();
    return info != nullptr && !info->mHit && peg->IsVisible();
}

// The powers that add turns and announce them with their count.
struct TurnGrant
{
    PowerupType mType;
    int mFirstTurns; // with no turns left
    int mMoreTurns;  // with turns left
    int mNameId;
    const wchar_t* mName;
    bool mNext;        // counts the turns after this one ("Next N Turns")
    // Held by address, so the sound id is read at the moment of the grant and not when the table
    // is built.
    const int* mSound; // the sound global
    int mDuck;         // music duck, update steps; 0 none
};

// The turn in progress is part of every count here. Super Guide adds 4: the current shot uses the
// first, and the next turn starts leave 3, 2 and 1 before 0 switches it off, so the player is told
// "Next 3 Turns". Flippers work at once, so their 3 is announced in full.
const TurnGrant kTurnGrants[] = {
    {POWERUP_GUIDE, 4, 3, 714, L"Super Guide", true, &SOUND_POWERUP_00_GUIDE, 0},
    {POWERUP_FLIPPERS, 3, 3, 715, L"Flippers", false, &SOUND_POWERUP_04_FLIPPERS, 0},
    {POWERUP_PYRAMID, 5, 5, 716, L"Pyramid", false, &SOUND_POWERUP_02_PYRAMID, 70},
    {POWERUP_ZENBALL, 2, 1, 711, L"ZenBall", true, &SOUND_POWERUP_09_ZEN, 100},
    {POWERUP_FIREBALL, 2, 1, 712, L"Fireball", true, &SOUND_POWERUP_08_FIREBALL, 200},
    {POWERUP_CHAINLIGHTNING, 2, 1, 713, L"Ruvavozavir", true, &SOUND_POWERUP_10_LIGHTNING, 0},
};

// Returns null for a power that keeps no announced turn count; DoPowerup then leaves it to its own
// switch.
const TurnGrant* FindTurnGrant(PowerupType type)
{
    for (const TurnGrant& grant : kTurnGrants)
        if (grant.mType == type)
            return &grant;
    return nullptr;
}

// The announcement of a power the lucky spin grants that announces nothing itself.
std::wstring SpinText(const RulesContext& context, PowerupType type)
{
    // Powers that fall to the default get an empty string. DoPowerup fills the text itself for the
    // turn-counted powers and for SpookyBall, and shows nothing if it stays empty.
    switch (type)
    {
    case POWERUP_MULTIBALL:
        return context.GetString(768, L"Multiball!");
    case POWERUP_SPACEBLAST:
        return context.GetString(769, L"SpaceBlast!");
    case POWERUP_FLOWERPOWER:
        return context.GetString(770, L"FlowerPower!");
    case POWERUP_SHOTEXTENDER:
        return L"ShotExtender!";
    case POWERUP_NUDGE:
        return L"Nudge!";
    case POWERUP_TIMEBOMB:
        return L"TimeBomb!";
    default:
        return std::wstring();
    }
}

} // namespace

// Builds the announcement for a number of turns. Below 1 it is empty, which DoPowerup takes as
// nothing to show; exactly 1 reads "Next Turn" whatever next says; from 2 up, next chooses between
// "Next N Turns" and "N Turns".
std::wstring MakeNextTurnString(const RulesContext& context, const std::wstring& name, int turns, bool next)
{
    if (turns < 1)
        return std::wstring();
    if (turns == 1)
        return FillPattern(context.GetString(513, L"%S\nNext Turn"), name, turns);
    if (next)
        return FillPattern(context.GetString(514, L"%S\nNext %d Turns"), name, turns);
    return FillPattern(context.GetString(515, L"%S\n%d Turns"), name, turns);
}

// Runs the count-down for the player on turn and passes every power through ActivatePowerup,
// including those with no turns, because that call is also what switches an expired power off.
void LogicMgr::ActivatePowerups()
{
    const int p = mCurPlayer;
    // Must come before the loop, so that the refilled counter is the one counted down.
    if (IsPower(mPermanentPowerup[p]))
        mPowerupTurns[mPermanentPowerup[p]][p] = kPermanentTurns;
    for (int type = 0; type < NUM_POWERUP_TYPES; ++type)
    {
        // Counting down comes before the test, so a counter of 1 becomes 0 and the power is off
        // this turn. A grant of 1, as for Nudge, therefore covers only the turn in which it was
        // won.
        int& turns = mPowerupTurns[type][p];
        if (turns > 0)
            --turns;
        ActivatePowerup(static_cast<PowerupType>(type), turns != 0);
    }
    // Unlike the powers above, these two are tested before they are counted down: a stored 1 still
    // gives one full active turn.
    if (mScoreTriplerTurns[p] != 0)
    {
        mScoreTriplerActive = true;
        --mScoreTriplerTurns[p];
    }
    if (mMagicHatTurns[p] != 0)
    {
        mMagicHatActive = true;
        --mMagicHatTurns[p];
    }
}

// Puts field and launcher into or out of a power's mode. It is called from ActivatePowerups at
// turn start and from DoPowerup right after a grant; several cases look at mState to tell a
// running shot from the time before it. The turn counters must be up to date first, since the
// target radius is worked out from them.
void LogicMgr::ActivatePowerup(PowerupType type, bool active)
{
    const int p = mCurPlayer;
    switch (type)
    {
    case POWERUP_GUIDE:
        // During a shot the launcher is left alone; a guide won then takes effect through
        // ActivatePowerups at the next turn start.
        if (mState != LOGIC_SHOT)
            if (Gun* gun = GetGun())
                gun->SetDoBouncyGuide(active);
        break;
    case POWERUP_FLIPPERS:
    {
        if (active)
        {
            ClearFlipperSpace();
            const RulesProgress progress = mListener.Progress();
            // The tip is for a human player outside a replay who has a profile and has seen fewer
            // than two flipper tips.
            mShowTapToFlip = !mIsComputer[p] && !mReplay && progress.mHasProfile && progress.mFlipperTips < 2;
        }
        else
            FlipperClick(false);
        for (PhysObj* obj : mField.mObjects)
        {
            if (obj->mId != "flipper")
                continue;
            obj->SetActiveWithGrowAnim(active);
            // Only flippers won in the middle of a shot blink; at a turn start they just grow in.
            if (active && mState == LOGIC_SHOT && obj->mShapeType == PhysObj::SHAPE_POLY)
                static_cast<Poly*>(obj)->mFlashTimer = kFlipperBlinkSteps;
            // A flipper without a path is decoration: the paddles move and collide.
            if (!obj->mMover.get())
                obj->mCollidable = false;
        }
        break;
    }
    case POWERUP_PYRAMID:
        // A pyramid that is still active at a turn start takes neither branch, so nothing is
        // raised or switched for it.
        if (active && mState == LOGIC_SHOT)
            ActivateFreeBall(true);
        else if (!active)
            Raise(RulesEvents::PyramidEnded{});
        break;
    case POWERUP_ZENBALL:
        if (active && mState != LOGIC_SHOT)
            Raise(RulesEvents::YinYangEye{true, true});
        break;
    case POWERUP_NUDGE:
        // Switching off clears whatever is left of the lift, so it cannot run on into the next
        // turn.
        mLiftFrames = active ? kLiftSteps : 0;
        break;
    case POWERUP_FIREBALL:
        if (mState != LOGIC_SHOT)
        {
            const TrophyInfo* trophy = CurTrophy();
            // A trophy that covers the free ball by itself keeps the cover on when Fireball ends.
            ActivateFreeBallCover((trophy != nullptr && trophy->mFreeballCovered) || active);
        }
        break;
    default:
        break;
    }
    // Read from both counters and not from active, because one power may end while the other goes
    // on. At turn start both types pass through here, so the second pass sees both counters
    // already counted down and settles the radius.
    if (type == POWERUP_FLIPPERS || type == POWERUP_PYRAMID)
    {
        if (mPowerupTurns[POWERUP_FLIPPERS][p] != 0)
            mFreeBallTargetRadius = kTargetRadiusFlippers;
        else if (mPowerupTurns[POWERUP_PYRAMID][p] != 0)
            mFreeBallTargetRadius = kTargetRadiusPyramid;
        else
            mFreeBallTargetRadius = kTargetRadiusNormal;
    }
}

// Grants a power won at the peg rir. POWERUP_NONE means the current player's own power. Powers
// that act on the spot clear grant and do their work in a helper; the rest set added, and the
// turns are booked and the mode switched on at the very end, after the announcement and the sound.
void LogicMgr::DoPowerup(Ball* ball, PhysObj* rir, PowerupType type, bool fromSpin)
{
    const int p = mCurPlayer;
    if (type == POWERUP_NONE)
        type = mPowerupType[p];

    std::wstring text;
    if (fromSpin)
        text = SpinText(mContext, type);

    const float x = rir->GetXPos();
    float y = rir->GetYPos();
    // The type can still be outside the powers when the player has none, so the counter is read
    // only after the range check.
    const int t = IsPower(type) ? mPowerupTurns[type][p] : 0;
    bool grant = true;
    int added = 0;
    int sound = 0;
    int duck = 0;

    Raise(RulesEvents::PowerWon{type == POWERUP_MULTIBALL || type == POWERUP_SPOOKYBALL ? 4 : 2});

    if (const TurnGrant* g = FindTurnGrant(type))
    {
        // With Fireball and no turns left, 2 are added and 2 - 1 = 1 is announced as "Next Turn";
        // with 1 turn left, 1 is added and the total is again 2.
        added = t == 0 ? g->mFirstTurns : g->mMoreTurns;
        text = MakeNextTurnString(mContext, mContext.GetString(g->mNameId, g->mName),
                                  g->mNext ? t + added - 1 : t + added, g->mNext);
        sound = *g->mSound;
        duck = g->mDuck;
        if (type == POWERUP_PYRAMID && !mFever)
            Raise(RulesEvents::PyramidShown{x, y, t < 1});
    }
    switch (type)
    {
    case POWERUP_MULTIBALL:
        grant = false;
        DoMultiball(ball, rir);
        break;
    case POWERUP_SPACEBLAST:
        grant = false;
        DoExploder(ball, rir);
        break;
    case POWERUP_SPOOKYBALL:
        added = 1;
        text = mContext.GetString(710, L"SpookyBall!");
        if (t >= 1)
            sound = SOUND_SPOOKYBALL2;
        else
            sound = ball->mWrapped ? SOUND_SPOOKYBALL3 : SOUND_POWERUP_05_SPOOKYBALL;
        duck = 100;
        // Raised before mWrapAround is set, since the event reports whether the ball was still
        // free of both wrap flags.
        Raise(RulesEvents::SpookyBallShown{x, y, !ball->mWrapAround && !ball->mWrapped});
        ball->mWrapAround = true;
        ActivateFreeBallCover(true);
        if (RirInfo* info = rir->mRirInfo.get())
            info->mFlashCnt = 0;
        break;
    case POWERUP_SHOTEXTENDER:
        grant = false;
        Raise(SoundCue{.mId = SOUND_POWERUP, .mRepeatGap = 1});
        // Leaves the turn counters alone: this flag alone records that the shot is to be extended.
        mShotExtenderPending = true;
        break;
    case POWERUP_FLOWERPOWER:
        grant = false;
        DoFeverTron(ball, rir);
        break;
    case POWERUP_NUDGE:
    case POWERUP_TIMEBOMB:
        added = 1;
        break;
    case POWERUP_LUCKYSPIN:
        grant = false;
        DoSlotMachine(ball, rir);
        break;
    default:
        break;
    }

    // A second power peg in the same shot earns the style shot. Only the text moves up by 40; the
    // events above have already used the peg's own position.
    if (mShotPowerupPegsHit == 2 && !fromSpin)
    {
        DoStyleShot(ball, STYLESHOT_DOUBLEPOWERUP);
        y -= kDoublePowerLift;
    }

    // Fever suppresses the announcement, except for a power that came from the lucky spin.
    if (!text.empty() && (!mFever || fromSpin))
    {
        FloatingText* shown = AddStandardText(VaskCommon::WStringToUTF8String(text), x, y, -1);
        AvoidSides(shown);
        shown->mColor = kPowerTextColor;
        shown->mFrame = -kPowerTextDelay;
        shown->mVelY = -kPowerTextSpeed;
        shown->mDuration = kPowerTextLife;
        shown->mFadeOutFrames = kPowerTextFade;
    }
    if (sound != 0)
    {
        Raise(SoundCue{.mId = sound, .mRepeatGap = 1});
        if (duck != 0)
            Raise(RulesEvents::MusicDucked{duck});
    }
    // A type outside the powers (a master without one) is never written past the counters.
    if (grant && IsPower(type))
    {
        // The turns go in before the switch, because ActivatePowerup reads the counters to choose
        // the target radius.
        mPowerupTurns[type][p] += added;
        ActivatePowerup(type, true);
    }
}

// Adds a second ball at the peg and sends it away from the side the first ball came from. With the
// ball at x 300 and the peg at 320, d is 20 and the new ball drifts right at 0.5; from the other
// side it drifts left.
void LogicMgr::DoMultiball(Ball* ball, PhysObj* rir)
{
    const float x = rir->GetXPos(), y = rir->GetYPos();
    const float d = x - ball->mX;
    float vx = kMultiballSpeedX;
    // A ball exactly above or below the peg has no side, so the parity of the shot's stored random
    // number decides. SyncState keeps that number, so a restored shot sends the ball the same way.
    if (d < 0 || (d == 0 && mShotRand1 % 2 == 0))
        vx = -kMultiballSpeedX;

    auto* extra = new Ball(false);
    extra->SetPos(x, y);
    extra->SetVelocity(vx, kMultiballSpeedY);
    mField.AddObj(extra);
    // The new ball gets a hat if the first one wears one or is itself a hat.
    if (ball->mHatBall.get() != nullptr || ball->mIsHat)
        extra->SetHat(true, true);
    rir->SetActive(false);

    if (mFever && mField.mBalls.size() == 2)
        DoStyleShot(ball, STYLESHOT_MULTIBALLMADNESS);
    else
        Raise(SoundCue{.mId = SOUND_POWERUP_01_MULTIBALL, .mRepeatGap = 1});
}

// Hits each live peg within 100 units of rir. A peg hit this way may hold a power and bring the
// code back here, so gBlastDepth is raised on entry and lowered on exit, and sound and shake
// depend on it.
void LogicMgr::DoExploder(Ball* ball, PhysObj* rir)
{
    ++gBlastDepth;
    const int depth = gBlastDepth;
    const float x = rir->GetXPos(), y = rir->GetYPos();
    if (RirInfo* info = rir->mRirInfo.get())
        info->mFlashCnt = 0;
    // The last value grows with the nesting: 0 for the outer blast, 30 for one inside it, and 50
    // from the third level on, where 60 or more is cut.
    Raise(RulesEvents::SpaceBlast{x, y, std::clamp((depth - 1) * 30, 0, 50)});

    // The peg list may change under nested powers: walk a copy, keeping each peg alive.
    const std::vector<SmartPtr<PhysObj>> pegs(mPegs.begin(), mPegs.end());
    // Whether a peg is live is asked when its turn comes and not when the copy is made, so one
    // that a nested blast has marked as hit is passed over.
    for (const SmartPtr<PhysObj>& peg : pegs)
        if (IsLivePeg(peg.get()) && DistSq(peg.get(), x, y) <= kBlastRadiusSq)
            RirHit(ball, peg.get(), true);

    Raise(RulesEvents::Shake{depth > 1 ? kNestedBlastShake : kBlastShake});
    if (depth == 1)
        Raise(SoundCue{.mId = SOUND_POWERUP_03_SPACEBLAST, .mRepeatGap = 1});
    else
        Raise(SoundCue{.mId = SOUND_EXPLODE, .mPitch = kNestedBlastPitch, .mRepeatGap = 1});
    --gBlastDepth;
}

// Blows up the first ball in the field's list: live pegs within 80 units are hit, then the ball is
// removed. Does nothing without a ball.
void LogicMgr::DoTimeBomb()
{
    if (mField.mBalls.empty())
        return;
    // Holds a reference through the hits and the removal, and the position is copied at once so
    // that the blast centre stays fixed.
    const SmartPtr<Ball> ball = mField.mBalls.front();
    const float x = ball->mX, y = ball->mY;
    Raise(RulesEvents::BombExploded{x, y, static_cast<int>(kBombRadius)});

    const std::vector<SmartPtr<PhysObj>> pegs(mPegs.begin(), mPegs.end());
    for (const SmartPtr<PhysObj>& peg : pegs)
    {
        if (!IsLivePeg(peg.get()) || DistSq(peg.get(), x, y) > kBombRadius * kBombRadius)
            continue;
        // The pitch is worked out anew for each peg from the shot's hit count; at 5 hits it is -7.
        Raise(SoundCue{.mId = SOUND_PEGHIT,
                       .mPitch = static_cast<float>(mShotPegsHit - 12),
                       .mDelay = 2,
                       .mRepeatGap = 1});
        RirHit(ball.get(), peg.get(), true);
    }
    mField.RemoveObj(ball.get());
    Raise(SoundCue{.mId = SOUND_EXPLODE, .mRepeatGap = 1});
}

// Hits the unhit orange pegs nearest to rir, about a fifth of the goal pegs. The choice is
// complete before the first hit, so changes to mPegs during the hits do not disturb it.
void LogicMgr::DoFeverTron(Ball* ball, PhysObj* rir)
{
    const float x = rir->GetXPos(), y = rir->GetYPos();
    std::vector<SmartPtr<PhysObj>> candidates;
    for (const SmartPtr<PhysObj>& peg : mPegs)
        if (IsLivePeg(peg.get()) && peg->mRirInfo->mType == RirType_Orange)
            candidates.push_back(peg);
    // A stable sort keeps pegs at equal distance in list order, so the same list gives the same
    // choice.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [x, y](const SmartPtr<PhysObj>& a, const SmartPtr<PhysObj>& b)
                     { return DistSq(a.get(), x, y) < DistSq(b.get(), x, y); });

    const size_t goals = mGoalPegs.size();
    // Rounds up, with at least 2 when there is more than one goal peg: 12 goals give 2.4 and so 3,
    // 4 goals give 0.8, then 1, raised to 2. The number of candidates is the upper limit.
    size_t n = static_cast<size_t>(std::ceil(0.2 * static_cast<double>(goals)));
    if (n < 2 && goals > 1)
        n = 2;
    n = std::min(n, candidates.size());

    int delay = 0;
    for (size_t i = 0; i < n; ++i)
    {
        PhysObj* peg = candidates[i].get();
        // Spaces the hit sounds out: delays of 2, 4, 6 and so on.
        delay += 2;
        Raise(SoundCue{.mId = SOUND_PEGHIT,
                       .mPitch = static_cast<float>(mShotPegsHit - 12),
                       .mDelay = delay,
                       .mRepeatGap = 1});
        RirHit(ball, peg, true);
        peg->mRirInfo->mFlower = true;
        Raise(RulesEvents::FlowerSparkles{peg->GetXPos(), peg->GetYPos()});
    }
    Raise(SoundCue{.mId = SOUND_POWERUP_06_FLOWERPOWER, .mRepeatGap = 1});
}

// Holds BeginTurn2 back until the listener reports the balls settled; before that a call changes
// nothing.
void LogicMgr::UpdateShotExtender()
{
    if (mListener.BallsSettled())
        BeginTurn2();
}

// Offers the cameo when the balls leave one side of the field free.
void LogicMgr::DoDavor()
{
    if (mFever || mDavorShown || mListener.Zoomed())
        return;
    float lo = 100000, hi = -100000;
    for (Ball* ball : mField.mBalls)
    {
        lo = std::min(lo, ball->mX);
        hi = std::max(hi, ball->mX);
    }
    // Balls at 150 and 450 span the middle and rule it out; 250 and 500 pass on the first test,
    // 100 and 390 on the second.
    if (lo >= 200 || hi <= 400)
    {
        const int halfWidth = mContext.mFieldRect.mWidth / 2;
        // The flag is set only if the listener accepts, so a refused offer can be made again on a
        // later call.
        if (mListener.CameoWanted(lo < static_cast<float>(halfWidth), kDavorDelay, mShotRand2))
            mDavorShown = true;
    }
}

void LogicMgr::SetWearHat(bool wear)
{
    // Remembered even when no ball is loaded; only a ball already in the launcher is changed right
    // away.
    mWearHat = wear;
    Gun* gun = GetGun();
    if (gun == nullptr || !gun->mBall.get())
        return;
    Ball* loaded = gun->mBall.get();
    loaded->SetHat(wear, false);
    if (wear)
        loaded->SetAbsPos(loaded->mX, loaded->mY);
}

} // namespace Vask
