/*
 * Runs the board's zoom and moves the replay dialog along with it. UpdateZoom picks the centre,
 * then grows, holds or shrinks mZoom between 0 and 1, and from that counts mZoomFade up or down.
 * PositionReplayDialog takes the zoom's progress from mZoomFade alone, so the fade has to change
 * before the dialog is placed.
 */
#include "framework/graphics/Image.h"
#include "game/Board.h"
#include "game/LayoutConstants.h"
#include "game/LogicMgr.h"
#include "game/ReplayDialog.h"
#include "game/Resources.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

namespace
{

// The zoom: its centre's lowest y before it is pushed further down, and its lowest y at all.
constexpr float kZoomPushY = 400.0f;
constexpr float kZoomMaxY = 610.0f;
// Growth per step of the fever zoom and of the tap zoom, and the shrink rates.
constexpr float kFeverZoomGrow = 0.02f;
constexpr float kTapZoomGrow = 0.06f;
constexpr float kZoomShrinkFever = 0.003f;
constexpr float kZoomShrinkGentle = 0.01f;
constexpr float kZoomShrinkFast = 0.06f;
constexpr int kZoomHoldSteps = 10;
constexpr int kZoomFadeSteps = 20;

} // namespace

void Board::UpdateZoom()
{
    // Doubles the centre's distance below kZoomPushY, up to kZoomMaxY: 450 becomes 500, while 520
    // would become 640 and stops at 610.
    const auto pushDown = [this]
    {
        if (mZoomCenterY > kZoomPushY)
        {
            mZoomCenterY += (mZoomCenterY - kZoomPushY) * 1.0f;
            if (mZoomCenterY > kZoomMaxY)
                mZoomCenterY = kZoomMaxY;
        }
    };
    if (mTapZoom)
        pushDown();
    else if (!mBalls.empty())
    {
        const Ball* ball = mBalls.front().get();
        mZoomCenterX = ball->mDrawX + static_cast<float>(mFieldRect.mX);
        mZoomCenterY = ball->mDrawY + static_cast<float>(mFieldRect.mY);
        pushDown();
    }

    if (mSlowMo && mZoomIn)
    {
        // With two or more balls the growth ends where it stands. Otherwise it reaches 1 in about
        // 50 steps at the fever rate or 17 at the tap rate.
        if (mBalls.size() < 2)
        {
            mZoom += mFeverZoom ? kFeverZoomGrow : kTapZoomGrow;
            if (mZoom >= 1.0f)
            {
                mZoom = 1.0f;
                mZoomHoldTimer = kZoomHoldSteps;
                mZoomIn = false;
            }
        }
        else
            mZoomIn = false;
    }
    else if (mZoom > 0.0f)
    {
        // The end of slow motion cancels the hold. While it lasts, the timer must fall below zero
        // before the shrink starts, so a hold of 10 takes eleven steps.
        if (!mSlowMo)
        {
            mZoomHoldTimer = 0;
            mZoom -= kZoomShrinkGentle;
        }
        else if (mZoomHoldTimer < 0)
        {
            if (mLogicMgr->mFever)
                mZoom -= kZoomShrinkFever;
            else
                mZoom -= mFeverZoom ? kZoomShrinkGentle : kZoomShrinkFast;
        }
        else
            --mZoomHoldTimer;
        if (mZoom < 0.0f)
            mZoom = 0.0f;
    }

    // A growing zoom counts from its first step, but a shrinking one starts the fade back as soon
    // as it is down to 0.1.
    if (mZoomEnabled && (mZoom > 0.1f || (mZoom > 0.0f && mZoomIn)))
    {
        if (mZoomFade < kZoomFadeSteps)
        {
            ++mZoomFade;
            if (mReplayDialog->mVisible && mReplayDialog->mWidgetManager)
                PositionReplayDialog();
        }
    }
    else if (mZoomFade > 0)
    {
        --mZoomFade;
        if (mReplayDialog->mVisible && mReplayDialog->mWidgetManager)
            PositionReplayDialog();
    }
}

void Board::ClearZoom()
{
    mZoom = 0.0f;
    mZoomHoldTimer = 0;
    mZoomFade = 0;
    PositionReplayDialog();
}

void Board::PositionReplayDialog()
{
    const int w = IMAGE_IP_REPLAYFRAME ? IMAGE_IP_REPLAYFRAME->GetWidth() : 0;
    const int h = mReplayDialog->GetPreferredHeight(w);
    int x = mWidth - w + REPLAY_CONTROLS_OFFSET_X;
    int y = SCREEN_HEIGHT - h;
    // Only the second half of the fade moves the dialog: 15 gives d = 8 and 20 gives d = 16, which
    // on a display 1200 high is a shift of 32 left and up.
    if (mZoomFade > 10 && mApp->Is3DAccelerated())
    {
        const int d = (mZoomFade - 10) * 16 / 10;
        const double shift = static_cast<double>(gPhysicalDisplayHeight) * d / 600.0;
        x = static_cast<int>(x - shift);
        y = static_cast<int>(y - shift);
    }
    mReplayDialog->Resize(mX + x, y, w, h);
}

} // namespace Vask
