// Aiming input and the launcher: taps, drags and the wheel become launcher angles, presses and
// releases become shots (with the shot's tap log), and UpdateGun fires eight steps after a
// request.

#include "TarnLib/TarnCommon.h"
#include "framework/core/VaskCommon.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/model/AngleConstraint.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <cmath>
#include <vector>

namespace Vask
{

namespace
{

constexpr float kDegToRad = 0.017453292f;
constexpr int kWheelLock = 30;       // steps taps and drags do not re-aim after a wheel move
constexpr int kFireDelay = 8;        // steps from the fire request to the shot
constexpr float kNoAim = 1000000.0f; // the aim search's error for an unreachable angle
// Any value above 1 marks the guide as not measured, since SensitivityOf returns at most 1;
// MouseWheel tests for exactly that.
constexpr float kUnmeasured = 1000.0f;
// Keeps the sensitivity above zero, because MouseWheel divides by it.
constexpr float kMinSensitivity = 0.0001f;
constexpr int kEndLevelTapFrames = 99;
constexpr int kHintStringId = 554;
constexpr int kHintDuration = 200;

// A touch coordinate in the 600-unit space: truncated toward zero.
int ToBoardUnits(int pixels, int displayHeight)
{
    // Both axes are scaled by the display height, so the aspect ratio is kept. At a height of
    // 1200, pixel 901 gives 450.5 and becomes 450.
    return static_cast<int>(static_cast<double>(pixels) * 600.0 / static_cast<double>(displayHeight));
}

// From the launcher's pivot to the centre of a loaded ball of the default radius.
float BarrelReach(const Gun& gun)
{
    return gun.mBaseOffset + gun.mMuzzleGap + static_cast<float>(GUN_BALL_PADDING) + Ball::mDefRadius;
}

// The launcher's guide sensitivity from how far the guide's bounce direction turned.
float SensitivityOf(float bounceTurn)
{
    float turn = std::fabs(GetCanonicalAngleRad(bounceTurn));
    // Takes the shorter way round the circle: a turn of 270 degrees counts as 90, which gives a
    // sensitivity of 0.5.
    if (turn > static_cast<float>(M_PI))
        turn = 2 * static_cast<float>(M_PI) - turn;
    return std::clamp(turn / static_cast<float>(M_PI), kMinSensitivity, 1.0f);
}

} // namespace

bool LogicMgr::MouseMove(int x, int y)
{
    // A running wheel timer blocks the tap, so a touch cannot undo a fine wheel adjustment that
    // was just made.
    if (mState == LOGIC_NONE || mWheelTimer != 0 || !IsHumanOnTurn())
        return true;
    mMouseX = ToBoardUnits(x, mContext.mDisplayHeight);
    mMouseY = ToBoardUnits(y, mContext.mDisplayHeight);
    AimAtMouse();
    return true;
}

bool LogicMgr::MouseDrag(int x, int y)
{
    const int bx = ToBoardUnits(x, mContext.mDisplayHeight), by = ToBoardUnits(y, mContext.mDisplayHeight);
    // A drag that stays within the same board unit is dropped; passing it on would reset the wheel
    // step and discard a pending guide measurement.
    if (mWheelTimer != 0 || !IsHumanOnTurn() || (bx == mMouseX && by == mMouseY))
        return true;
    mMouseX = bx;
    mMouseY = by;
    AimAtMouse();
    return true;
}

void LogicMgr::AimAtMouse()
{
    mWheelMove = GetBaseMouseWheelMove();
    mGuideSensitivity = kUnmeasured;
    mWheelTurned = false;
    // Only marks the aim as stale. UpdateGun runs the search on its next step, so several touches
    // between two steps cost one calculation.
    mGunAngleDirty = true;
}

bool LogicMgr::MouseWheel(float delta)
{
    if (!IsHumanOnTurn() || mState != LOGIC_PRESHOT)
        return true;
    float step = GetBaseMouseWheelMove();
    Gun* gun = GetGun();
    // Slow wheel movement with a measured bouncy guide adapts the step so that the bounce
    // direction turns by about 0.02 of a half circle per unit. If the last step of 0.1 degrees
    // turned the bounce by 9 degrees, the sensitivity is 0.05, the factor 0.4 and the new step
    // 0.04 degrees. Faster movement or an unmeasured guide falls back to the base step.
    if (gun != nullptr && gun->mDoBouncyGuide && mGuideSensitivity <= 1.0f && std::fabs(delta) <= 1.0f)
        step = std::clamp(mWheelMove * (0.02f / mGuideSensitivity), 0.01f, 0.1f);
    mWheelMove = step;
    SetGunAngle(mGunAngle + delta * step * kDegToRad);
    mWheelTimer = kWheelLock;
    if (gun != nullptr)
    {
        mWheelTurned = true;
        // Remembers the bounce direction from before the launcher follows the new angle;
        // MeasureGuideSensitivity compares against it later.
        mWheelBounceAngle = gun->mGuideBounceAngle;
    }
    return true;
}

void LogicMgr::SetGunAngle(float angle)
{
    mGunAngle = GetCanonicalAngleRad(angle);
    // The forbidden wedge is centred on straight up, as y grows downward on the field. With a
    // constraint of 10 degrees it spans 80 to 100: an angle of 85 snaps to 80, one of 95 to 100,
    // and exactly 90 goes to the lower edge.
    const float lo = (90.0f - GetAngleConstraint()) * kDegToRad;
    const float hi = (90.0f + GetAngleConstraint()) * kDegToRad;
    if (mGunAngle > lo && mGunAngle < hi)
        mGunAngle = mGunAngle <= (lo + hi) / 2 ? lo : hi;
}

void LogicMgr::CalcGunAngle(bool setLauncherNow)
{
    // Once a shot is pending the angle is frozen, so touches during the fire delay cannot change
    // where the ball goes.
    if (mState == LOGIC_ZENSHOT || mFirePending)
        return;
    mGunAngleDirty = false;
    Gun* gun = GetGun();
    if (gun == nullptr)
    {
        mGunAngle = 0;
        return;
    }
    const float px = gun->mCenterX, py = gun->mCenterY;
    const float tx = static_cast<float>(mMouseX - mContext.mFieldRect.mX);
    const float ty = static_cast<float>(mMouseY - mContext.mFieldRect.mY);
    const float direct = std::atan2(py - ty, tx - px);

    // Lift the aim against gravity, more for far and sideways targets.
    const float vx = tx - px, vy = ty - py;
    // The first factor is the angle away from straight down, so a target directly below gets no
    // lift. A target 300 units to the side at launcher height gets pi/2 * 90000 * 0.0000013, about
    // 0.18 radians; the cap is 1 radian.
    float lift = std::min(std::fabs(std::atan2(vx, vy)) * (vx * vx + vy * vy) * 0.0000013f, 1.0f);
    // On the left side a smaller angle points higher, so the lift changes sign.
    if (vx < 0)
        lift = -lift;
    float result = direct + lift;

    const float reach = BarrelReach(*gun);
    // The ball's starting point with the launcher at angle zero; the search rotates it around the
    // pivot for each candidate. A target within reach + 10 of this unrotated point skips the
    // search and keeps the estimate.
    const float sx = px + reach, sy = py + 1.0f;
    if (std::hypot(tx - sx, ty - sy) > reach + 10)
    {
        const float speed = gun->mFireSpeed;
        float best = kNoAim;
        const float guess = result;
        // Tries 20 angles, from 0.10 radians below the estimate to 0.09 above, and keeps the one
        // whose flight passes closest to the target. If none can reach it, no error beats kNoAim
        // and the estimate stands.
        for (int i = -10; i <= 9; ++i)
        {
            const float angle = guess + static_cast<float>(i) * 0.01f;
            float rx = sx, ry = sy;
            RotateXY(rx, ry, px, py, angle);
            const float dx = tx - rx, dy = ty - ry;
            const float k = std::cos(angle);
            float error;
            // Near vertical the horizontal speed almost vanishes and the division below would blow
            // up, so only a target exactly in line counts as reachable.
            if (std::fabs(k) < 0.001f)
                error = dx == 0 ? 0 : kNoAim;
            else
            {
                // The time to cover the horizontal distance, then the vertical miss at that
                // moment. At angle 0 with speed 10 and dx 100, t is 10 and the ball has dropped 50
                // times the gravity; the error is that drop's distance from dy. A negative time
                // means the target lies behind the shot.
                const float t = dx / (speed * k);
                error = t < 0
                            ? kNoAim
                            : std::fabs(-speed * t * std::sin(angle) + 0.5f * PhysObj::mGravity * t * t - dy);
            }
            if (error < best)
            {
                best = error;
                result = angle;
            }
        }
    }
    SetGunAngle(result);
    if (setLauncherNow)
        gun->SetAngle(mGunAngle, false);
}

bool LogicMgr::WantTapsAnywhere()
{
    if (mTapToContinue)
        return true;
    if (mState != LOGIC_SHOT)
        return false;
    // These are the cases in which MouseDown has a use for a tap in mid-shot: working the flippers
    // or cutting slow motion short.
    if (mPowerupTurns[POWERUP_FLIPPERS][mCurPlayer] > 0)
        return true;
    return mField.mSlowMo && !mListener.Zoomed();
}

bool LogicMgr::MouseDown(int x, int y, int button, bool replayed, bool fromUpdate)
{
    mMouseX = ToBoardUnits(x, mContext.mDisplayHeight);
    mMouseY = ToBoardUnits(y, mContext.mDisplayHeight);
    if (button < 0 && mState != LOGIC_INITLEVEL)
    {
        CalcCornerDisplay();
        return false;
    }
    // A replay swallows live presses. Those from its log count as the rules' own, so they pass the
    // turn checks below whoever is on turn.
    if (mReplay)
    {
        if (!replayed)
            return true;
        fromUpdate = true;
    }
    if (mState == LOGIC_LEVELDONE && mTapToContinue && mStateFrame <= kEndLevelTapFrames)
    {
        DoEndLevelTap();
        return true;
    }

    // The press is logged before its effects run. One sent by the rules' update is booked a frame
    // earlier: at mStateFrame 120 it is stored as 119, a direct one as 120.
    const bool logged = !mReplay && mState == LOGIC_SHOT;
    if (logged)
        mClickInfos.emplace_back(mStateFrame - (fromUpdate ? 1 : 0), false, button < 0);
    // Takes back the entry just added when the press turns out to have no effect on the shot, so
    // that a replay does not repeat it. It must run before anything else is appended to the log.
    const auto dropLogged = [&]
    {
        if (logged)
            mClickInfos.pop_back();
    };

    if (button <= 0)
        return true;
    const bool actor = IsHumanOnTurn() || fromUpdate;
    if (mState == LOGIC_PRESHOT && IsHumanOnTurn())
    {
        // Only leaves a request; UpdateGun does the firing. A press while mPreShotCounter is still
        // non-zero is ignored.
        if (mPreShotCounter == 0)
            mFireRequested = true;
        return true;
    }
    if (mState != LOGIC_SHOT)
    {
        dropLogged();
        SpeedTransition();
        return true;
    }
    // During a shot only the player on turn, or the rules' own update, acts.
    if (!actor)
    {
        dropLogged();
        return true;
    }
    if (mField.mSlowMo && !mReplay)
    {
        // The tap disarms the fever slow motion and shortens a running timer to 1; a timer that is
        // not running is left alone.
        mFeverSlowMoArmed = false;
        if (mField.mSlowMoTimer > 0)
            mField.mSlowMoTimer = 1;
    }

    if (mShowTapToFlip)
    {
        mShowTapToFlip = false;
        const RulesProgress progress = mListener.Progress();
        if (!mReplay && progress.mHasProfile && progress.mFlipperTips < 100)
            Raise(RulesEvents::FlipperTipAnswered{});
    }
    mMouseHeld = true;

    // One press does one thing: flippers come before the time bomb, and the hint appears only when
    // neither power is active.
    if (mPowerupTurns[POWERUP_FLIPPERS][mCurPlayer] > 0)
        FlipperClick(true);
    else if (mPowerupTurns[POWERUP_TIMEBOMB][mCurPlayer] > 0)
        DoTimeBomb();
    else if (GetMaxLevel() == 0 && !mFever && !mField.mSlowMo)
        ShowOneBallHint();
    return true;
}

void LogicMgr::ShowOneBallHint()
{
    // Creates the hint only when no text is up under mTurnTextId, so repeated taps do not stack
    // copies. The sound below is raised on each call.
    if (mTurnTextId == 0 || mTexts.GetTextById(mTurnTextId) == nullptr)
    {
        Gun* gun = GetGun();
        const float x = gun != nullptr ? gun->mCenterX : 0;
        const float y = gun != nullptr ? gun->mCenterY : 0;
        const wchar_t* english = L"You can only fire ^00FF00^one ball^oldclr^ at a time!^oldclr^";
        const std::wstring hint = mContext.GetString(kHintStringId, english);
        FloatingText* text = AddStandardText(VaskCommon::WStringToUTF8String(hint), x, y + 130, 6);
        text->mColor = 0xFFFFFF;
        text->mVelY = 0;
        text->mDuration = kHintDuration;
        text->mFadeInFrames = 10;
        text->mFadeOutFrames = 30;
        text->mBackShade = true;
        mTurnTextId = text->mId;
    }
    Raise(SoundCue{.mId = SOUND_COINSPIN_NO, .mRepeatGap = 5});
}

bool LogicMgr::MouseUp(int /*x*/, int /*y*/, int button, bool fromUpdate)
{
    if (mReplay)
        fromUpdate = true;
    const bool logged = !mReplay && mState == LOGIC_SHOT;
    if (logged)
        mClickInfos.emplace_back(mStateFrame - (fromUpdate ? 1 : 0), true, button < 0);

    // Read before it is cleared: a release lowers the flippers only if a press was accepted
    // earlier. The flag is cleared even out of turn, so it cannot linger.
    const bool wasHeld = mMouseHeld;
    if (button > 0)
        mMouseHeld = false;

    if (IsHumanOnTurn() || fromUpdate)
    {
        if (mPowerupTurns[POWERUP_FLIPPERS][mCurPlayer] > 0 && button > 0 && wasHeld)
            FlipperClick(false);
        CalcCornerDisplay();
    }
    else if (logged)
        mClickInfos.pop_back();
    return true;
}

void LogicMgr::DoEndLevelTap()
{
    // Moves past the frame window that MouseDown checks, so a second tap does not dismiss the
    // rewards again.
    mStateFrame = kEndLevelTapFrames + 1;
    if (mTurnTextId != 0)
        mTexts.EraseText(mTurnTextId);
    mTurnTextId = 0;
    Raise(RulesEvents::EndRewardsDismissed{mListener.Progress().mPack == 1});
}

void LogicMgr::UpdateGun()
{
    Gun* gun = GetGun();
    if (gun == nullptr)
        return;
    if (mGunAngleDirty && !mReplay)
    {
        // The flag is cleared even while a dialog is up, so an aim change made then is dropped
        // rather than applied after the dialog closes.
        mGunAngleDirty = false;
        if (!mListener.EndLevelDialogShown() && !mListener.InDialog())
            CalcGunAngle(false);
    }
    // Runs before SetAngle, so a wheel turn that moves the launcher is measured on a later step,
    // after the launcher has taken the new angle.
    MeasureGuideSensitivity();

    const float previous = gun->mAngle;
    const bool changed = gun->SetAngle(mGunAngle, false);

    if (changed && gun->CanFire() && mPowerupTurns[POWERUP_FIREBALL][mCurPlayer] > 0 &&
        mState == LOGIC_PRESHOT)
    {
        // Embers come every 10 frames while the launcher turns less than 3 degrees in a step, and
        // every 5 when it turns faster.
        const int period = std::fabs(previous - mGunAngle) < 3 * kDegToRad ? 10 : 5;
        if (mStateFrame % period == 0)
        {
            Raise(RulesEvents::FireballEmber{gun->mBall->mX, gun->mBall->mY});
        }
    }

    if (gun->CanFire() && gun->mBall->mElectrified)
        mAimRir = gun->TryFindCollisionRir();
    else
        mAimRir = nullptr;

    if (mFireDelay == 0 && mFireRequested)
    {
        mFireRequested = false;
        mFirePending = true;
        if (int x = 0, y = 0; mListener.LastTouch(x, y))
        {
            // Stored in board units, as every other touch.
            mFireX = ToBoardUnits(x, mContext.mDisplayHeight);
            mFireY = ToBoardUnits(y, mContext.mDisplayHeight);
        }
        Raise(SoundCue{.mId = SOUND_CANNONCOCK, .mRepeatGap = 1});
        // An ordinary shot starts the countdown and leaves. A zen ball has no delay and falls
        // through to the zen branch in this same step.
        if (mPowerupTurns[POWERUP_ZENBALL][mCurPlayer] <= 0)
        {
            mFireDelay = kFireDelay;
            mStealthHelperShot = CheckDoStealthHelperShot();
            return;
        }
    }
    else if (mFireDelay > 0)
    {
        // A delay of 8 set on one step reaches zero eight steps later, and that step goes on to
        // fire. Requests made during the countdown are discarded.
        --mFireDelay;
        mFireRequested = false;
    }

    if (mFireDelay != 0 || !mFirePending)
        return;
    // mFirePending stays set here, so a blocked shot is tried again on the next step.
    if (!gun->CanFire() || mField.mSlowMoSkip || mState == LOGIC_ZENSHOT)
        return;
    mAimPointShown = gun->NeedDrawMouseClick();
    if (mPowerupTurns[POWERUP_ZENBALL][mCurPlayer] > 0)
    {
        // The zen search starts instead of the shot. The pending flag is kept, which holds the
        // request while the check above stops UpdateGun in this state.
        SetState(LOGIC_ZENSHOT);
        gun->SetDoBouncyGuide(true);
        gun->mZenGuide = true;
        gun->SetAngle(mGunAngle, true);
        gun->UpdateBouncyGuide();
        return;
    }
    mFirePending = mFireRequested = false;
    mFireDelay = 0;
    // A stealth search that outlasts the fire delay ends here: the ball leaves at the angle it
    // has, and a late choice must not request the next shot during this one.
    if (mStealthHelperShot && mAIMgr->IsThinking())
        mAIMgr->Clear();
    SmartPtr<Ball> ball = gun->Fire(true);
    mField.AddObj(ball.get());
    BeginShot(true);
    if (mStealthHelperShot)
        gun->SetAngle(mGunAngle, true);
    mTargetGunAngle = 0;
    Raise(SoundCue{.mId = ball->mFireball || ball->mElectrified ? SOUND_FIREBALLSHOT : SOUND_CANNONSHOT,
                   .mRepeatGap = 1});
    Raise(RulesEvents::BallLaunched{ball->mX, ball->mY, mGunAngle});
}

void LogicMgr::MeasureGuideSensitivity()
{
    Gun* gun = GetGun();
    // The guide is measured once the launcher stands at the angle the wheel chose.
    if (!mWheelTurned || gun->mAngle != mGunAngle)
        return;
    mWheelTurned = false;
    mGuideSensitivity = gun->mDoBouncyGuide && gun->mGuideHitStep >= 0
                            ? SensitivityOf(gun->mGuideBounceAngle - mWheelBounceAngle)
                            : kUnmeasured;
}

} // namespace Vask
