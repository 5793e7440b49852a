/*
 * Decides where the master looks and which turning frame he shows. CalcLookPos stores a point in
 * mLookPos, taken from the mouse, a ball, the barrel or the computer's target. On each Update,
 * CalcEyePos turns that point into pupil targets through FindEyePos, eases the drawn pupils
 * towards them with ConvergeVectors, and may turn the figure by one frame. mTurnDelay paces the
 * turning and must reach 0 before the next frame. mLookPos is in 600-high units, the eye positions
 * in pixels.
 */
#include "game/play/BoardCoords.h"
#include "game/play/CharacterMgr.h"

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/Field/FieldView.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/rules/AIMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/CurrentBoard.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// Set while CalcEyePos recomputes after a turn.
bool recursive = false;

// The end-frame wait after a turn or a snap, update steps.
constexpr int kEndFrameDelay = 20;

} // namespace

void CharacterMgr::CalcLookPos(Board* board, bool force)
{
    if (!board || !board->Logic())
        return;
    const RulesSnapshot logic = board->Logic()->Snapshot();
    const LogicState state = logic.mState;
    // The gaze keeps its last point through this state.
    if (state == LOGIC_ZENSHOT)
        return;

    VaskVector2 look(static_cast<float>(MouseToBoardX()), static_cast<float>(MouseToBoardY()));
    const Gun* gun = board->Field().mGun.get();
    // While balls are in flight the first in the list is followed; once the list is empty, the
    // last known ball position serves.
    if (state == LOGIC_SHOT && !board->Field().mBalls.empty())
    {
        const Ball* ball = board->Field().mBalls.front().get();
        look = VaskVector2(ball->GetX(), ball->GetY());
        mCrossEyeFix = false;
    }
    else if (state == LOGIC_SHOT || state == LOGIC_POSTSHOT || state == LOGIC_TOTALMISS)
    {
        look = logic.mLastBallPos;
        mCrossEyeFix = false;
    }
    else if (state == LOGIC_PRESHOT && gun && gun->mBall.get())
    {
        // Four times as far along the barrel as the loaded ball.
        const VaskVector2 pivot(gun->mCenterX, gun->mCenterY);
        // With the pivot at (400, 100) and the muzzle at (400, 150), he looks at (400, 300).
        look = pivot + (VaskVector2(gun->mMuzzleX, gun->mMuzzleY) - pivot) * 4;
        mCrossEyeFix = false;
    }
    else
    {
        if (logic.mReplay && !force)
            return;
        bool opponentTarget = false;
        // On the computer's turn its target replaces the mouse. If it has none, the old gaze
        // stays, unless force asks for the mouse point anyway.
        if (logic.mIsComputer[logic.mCurPlayer == 1 ? 1 : 0])
        {
            VaskVector2 target;
            if (AIMgr* opponent = board->Opponent(); opponent != nullptr && opponent->GetEyePos(target))
            {
                look = target;
                opponentTarget = true;
            }
            else if (!force)
                return;
        }
        // Cleared beforehand because CheckCrossEyeFix leaves the flag untouched when there is no
        // frame.
        mCrossEyeFix = false;
        if (board->Mode() == GAMEMODE_SCREENSAVER && !opponentTarget)
            mCrossEyeFix = true;
        else
            CheckCrossEyeFix();
    }
    // The points above are in field coordinates; the field's offset makes them board coordinates.
    mLookPos = look + VaskVector2(static_cast<float>(board->FieldRect().mX),
                                  static_cast<float>(board->FieldRect().mY));
}

void CharacterMgr::CheckCrossEyeFix()
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info ? info->GetCurImage() : nullptr;
    if (!frame)
        return;
    const float fx =
        info->mPos.x - static_cast<float>(frame->mRect.mWidth / 2) + static_cast<float>(frame->mCharOffX);
    const float fy =
        info->mPos.y - static_cast<float>(frame->mRect.mHeight / 2) + static_cast<float>(frame->mCharOffY);
    // The second zone is a box around the eyes. With eyes at x 40 and 70, y 50, and the picture at
    // (360, 10), it spans 388 to 442 across and 48 to 70 down. A look point in it sets the flag
    // that makes FindEyePos keep the pupils centred.
    const int left = static_cast<int>(frame->mEye1.x - 12 + fx);
    const int right = static_cast<int>(frame->mEye2.x + 12 + fx);
    const int top = static_cast<int>(frame->mEye1.y - 12 + fy);
    const int bottom = top + 22;
    const float x = mLookPos.x;
    const float y = mLookPos.y;
    mCrossEyeFix = (y <= fy && fx - 37 <= x && x <= fx + 37) ||
                   (static_cast<float>(left) <= x && x <= static_cast<float>(right) &&
                    static_cast<float>(top) <= y && y <= static_cast<float>(bottom));
}

VaskVector2 CharacterMgr::FindEyePos(ImageLib::Image* eyeMask, MemoryImage* eyeImage,
                                     const VaskVector2& eyeCentre, const VaskVector2& eyesMid,
                                     const VaskVector2& base, const VaskVector2& look,
                                     const VaskVector2& previous, bool centred, const TRect<int>& maskRect,
                                     const TPoint<int>& maskOffset)
{
    const VaskVector2 centre = base + eyeCentre;
    // The direction is taken from the midpoint between the eyes, not from each eye, so both pupils
    // move in parallel.
    const VaskVector2 d = ((look - base) - eyesMid).Normalize();
    // A unit vector has at least one part above 0.1, so this catches a look point with no usable
    // direction. It also guarantees that the walk below leaves the mask and ends.
    if (std::fabs(d.x) <= 0.1f && std::fabs(d.y) <= 0.1f)
        return previous;

    // Converts the eye from picture to mask sheet coordinates: eye (50, 40), offset (30, 30) and a
    // piece at (100, 0) start at (120, 10).
    const VaskVector2 start =
        eyeCentre - VaskVector2(static_cast<float>(maskOffset.mX), static_cast<float>(maskOffset.mY)) +
        VaskVector2(static_cast<float>(maskRect.mX), static_cast<float>(maskRect.mY));
    int k = 0;
    // Without an eye-region piece the pupil stays centred.
    if (!centred && eyeMask && eyeMask->mBits)
        for (;; ++k)
        {
            const VaskVector2 q = start + d * static_cast<float>(k);
            const int qx = static_cast<int>(q.x);
            const int qy = static_cast<int>(q.y);
            if (qx < maskRect.mX || qy < maskRect.mY || qx >= maskRect.mX + maskRect.mWidth ||
                qy >= maskRect.mY + maskRect.mHeight || qx < 0 || qy < 0 || qx >= eyeMask->mWidth ||
                qy >= eyeMask->mHeight)
                break;
            const uint32_t pixel =
                eyeMask->mBits[static_cast<size_t>(qy) * static_cast<size_t>(eyeMask->mWidth) +
                               static_cast<size_t>(qx)];
            // The top byte is alpha; a pixel of 100 or more counts as the eye's rim.
            if ((pixel >> 24) >= 100)
                break;
        }
    const int halfWidth = eyeImage ? eyeImage->GetWidth() / 2 : 0;
    // Pulls the pupil back by half its width and one pixel, so that it stays inside the rim. A rim
    // at 9 and a pupil 8 wide give 4; a rim at 3 gives 0.
    k = std::max(k - halfWidth - 1, 0);
    return centre + d * static_cast<float>(k);
}

void CharacterMgr::ConvergeVectors(VaskVector2& current, const VaskVector2& target)
{
    const VaskVector2 delta = target - current;
    const float distance2 = delta.MagnitudeSquared();
    if (distance2 < 1)
    {
        current = target;
        return;
    }
    const float distance = std::sqrt(distance2);
    // Moves half the remaining way, at most 3 pixels: 10 away moves 3, 4 away moves 2. Distances
    // under 1 have already snapped, so the step never overshoots.
    current += delta * (std::clamp(distance / 2, 0.5f, 3.0f) / distance);
}

void CharacterMgr::CalcEyePos(bool immediate)
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info ? info->GetCurImage() : nullptr;
    if (!frame)
        return;
    const double height = FieldView::BoardHeight();
    const int halfWidth = frame->mRect.mWidth / 2;
    const auto ox = static_cast<float>(info->mPos.x * height / 600 - halfWidth + frame->mCharOffX);
    const auto oy = static_cast<float>(info->mPos.y * height / 600 - frame->mRect.mHeight / 2 +
                                       frame->mCharOffY + CHAR_MGR_CHAR_POS_OFFSET_Y);
    const VaskVector2 base(ox, oy);
    const VaskVector2 mid((frame->mEye1.x + frame->mEye2.x) / 2, (frame->mEye1.y + frame->mEye2.y) / 2);
    const VaskVector2 look(static_cast<float>(mLookPos.x * height / 600),
                           static_cast<float>(mLookPos.y * height / 600));
    if (frame->mEye1.x >= 0)
        mEyePos1 = FindEyePos(frame->mEyeMask, info->mEyeImage1, frame->mEye1, mid, base, look, mEyePos1,
                              mCrossEyeFix, frame->mEyeMaskRect, frame->mEyeMaskOffset);
    if (frame->mEye2.x >= 0)
        mEyePos2 = FindEyePos(frame->mEyeMask, info->mEyeImage2, frame->mEye2, mid, base, look, mEyePos2,
                              mCrossEyeFix, frame->mEyeMaskRect, frame->mEyeMaskOffset);

    const int frames = static_cast<int>(info->mImages.size());
    const int last = frames - 1;
    if (!immediate)
    {
        ConvergeVectors(mDrawEyePos1, mEyePos1);
        ConvergeVectors(mDrawEyePos2, mEyePos2);
    }
    else
    {
        // End frames, and sets of fewer than three, rest for the full delay. Frames in between use
        // the master's own tween speed, so a turn runs through them without stopping for long.
        mTurnDelay = frames < 3 || info->mCurImage == 0 || info->mCurImage == last ? kEndFrameDelay
                                                                                   : info->mTweenSpeed;
        mDrawEyePos1 = mEyePos1;
        mDrawEyePos2 = mEyePos2;
    }

    // The recursive flag limits a pass to one frame, since the nested call below would otherwise
    // be free to turn again.
    if (frames < 2 || mTurnDelay != 0 || recursive)
        return;
    int line = static_cast<int>((ox + static_cast<float>(halfWidth)) * 600 / height);
    if (!immediate)
        line += info->mTurnedLow ? info->mTurnLine : -info->mTurnLine;
    const bool low = mLookPos.x < static_cast<float>(line);
    int index = info->mCurImage;
    if (low && index > 0)
        --index;
    else if (!low && index < last)
        ++index;
    if (index == info->mCurImage)
        return;
    info->mCurImage = index;
    info->mTurnedLow = low;
    recursive = true;
    // The new frame has its eyes elsewhere, so the pupils are recomputed and snapped, not eased.
    // This also sets the delay before the next turn.
    CalcEyePos(true);
    recursive = false;
}

void CharacterMgr::Update()
{
    // Run before CalcEyePos, so a delay that expires now allows a turn in this same step.
    for (int* counter : {&mTurnDelay, &mCountBlink, &mPowerupBlink})
        if (*counter != 0)
            --*counter;
    // The fade takes about ten steps each way; the clamp absorbs rounding at the ends.
    if (mYinYangEye && mYinYangFade < 1)
        mYinYangFade = std::clamp(mYinYangFade + 0.1f, 0.0f, 1.0f);
    else if (!mYinYangEye && mYinYangFade > 0)
        mYinYangFade = std::clamp(mYinYangFade - 0.1f, 0.0f, 1.0f);
    CalcEyePos(false);
}

void CharacterMgr::UpdatePaused()
{
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    if (!info || info->mImages.empty())
        return;
    const int last = static_cast<int>(info->mImages.size()) - 1;
    if (info->mCurImage == 0 || info->mCurImage == last)
        return;
    // Finishes a half-made turn at once: on frame 2 of 0 to 4, turned low, he goes to 0, otherwise
    // to 4.
    info->mCurImage = info->mTurnedLow ? 0 : last;
    CalcEyePos(true);
    // CalcEyePos(true) has just set the end-frame delay; clearing it afterwards lets him turn
    // without waiting on the next update.
    mTurnDelay = 0;
    if (Board* board = GetBoard())
        board->MarkDirty();
}

void CharacterMgr::UpdateSlowMo()
{
    // Only the turn delay runs here. The eyes are recalculated once, on the step that brings it to
    // 0, and a delay already at 0 does nothing.
    if (mTurnDelay != 0 && --mTurnDelay == 0)
        CalcEyePos(false);
}

} // namespace Vask
