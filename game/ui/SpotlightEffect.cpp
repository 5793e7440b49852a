#include "game/ui/SpotlightEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vask
{

namespace
{

const char* const kFadeCurve = "b+0,1,0.01,0.5,####         ~g###";
const char* const kWanderXCurve = "b+-1,1,0.01,1.5,P5aD  P~###     #####  PPc?9";
const char* const kWanderYCurve = "b+-1,1,0.01,1.5,P71r :~###  O####  Q~###  O#### :Pe>k";
const char* const kSeekCurve = "b+0,1,0.01,1,####         ~~###";

constexpr int kWanderPeriod = 150;   // updates of phase before the path repeats
constexpr float kSeekDistance = 200; // the wander ends only this far from the target
constexpr int kSlowUpdates = 25;     // the phase coasts to a stop over these
constexpr int kSlowEnd = 30;         // updates of slowing before the seek
constexpr double kSeekUpdates = 100; // a seek's length in updates
constexpr int kMaxDarkness = 100;    // of 255: the darkest the room gets around the hole

} // namespace

SpotlightEffect::SpotlightEffect()
{
    Reset();
}

void SpotlightEffect::Reset()
{
    mFadeCurve.SetCurve(kFadeCurve);
    mWanderXCurve.SetCurve(kWanderXCurve);
    mWanderYCurve.SetCurve(kWanderYCurve);
    mSeekCurve.SetCurve(kSeekCurve);
    mTotalUpdates = 0;
    mFadeUpdates = 0;
    mPhase = 0;
    setState(STATE_OFF);
    mPos = VaskVector2(float(SCREEN_WIDTH / 2), float(SCREEN_HEIGHT / 2));
    mScale = mTargetScale = mStartScale = 0;
}

void SpotlightEffect::Start(const VaskVector2& target, float scale)
{
    // Started again while it shines, it starts afresh from the screen's centre, but the room
    // stays as dark as it is: the darkness does not fade in again from nothing.
    const bool shining = mState != STATE_OFF && mState != STATE_FINISHING;
    const int faded = mFadeUpdates;
    Reset();
    if (shining)
        mFadeUpdates = faded;
    mTarget = target;
    mTargetScale = scale;
    setState(STATE_WANDERING);
}

void SpotlightEffect::Seek(const VaskVector2& target, float scale)
{
    mTarget = target;
    mTargetScale = scale;
    setState(STATE_SEEKING);
}

void SpotlightEffect::Finish()
{
    setState(STATE_FINISHING);
}

double SpotlightEffect::GetSpotlightSeekPct()
{
    if (mState != STATE_SEEKING)
        return 0;
    return (mStateUpdates / kSeekUpdates) / mSeekCurve.mInHigh;
}

void SpotlightEffect::setState(EState state)
{
    mState = state;
    mStateUpdates = 0;
    mMinWander = 0;
    if (state == STATE_SEEKING)
        mSeekStart = mPos;
    if (state == STATE_WANDERING)
    {
        mPhase += float(random() % kWanderPeriod);
        mMinWander = 170 + int(random() % 25);
    }
}

void SpotlightEffect::FollowWanderPath()
{
    const double t = std::fmod(double(mPhase), double(kWanderPeriod));
    mPos.x = float(SCREEN_WIDTH / 2 + mWanderXCurve.GetOutVal(t / 100) * PROGRESS_SPOTLIGHT_SEARCH_W);
    mPos.y = float(SCREEN_HEIGHT / 2 + mWanderYCurve.GetOutVal(t / 100) * PROGRESS_SPOTLIGHT_SEARCH_H +
                   PROGRESS_SPOTLIGHT_OFFSET_Y);
}

void SpotlightEffect::Update()
{
    switch (mState)
    {
    case STATE_WANDERING:
        mPhase += 1;
        FollowWanderPath();
        if (mTotalUpdates >= mMinWander && (mTarget - mPos).Magnitude() > kSeekDistance)
            setState(STATE_SLOWING);
        break;
    case STATE_SLOWING:
        if (mStateUpdates < kSlowUpdates)
            mPhase += 1 - float(mStateUpdates) / kSlowUpdates;
        FollowWanderPath();
        if (mStateUpdates > kSlowEnd)
            setState(STATE_SEEKING);
        break;
    case STATE_SEEKING:
    {
        const VaskVector2 travel = mTarget - mSeekStart;
        const double d = travel.Magnitude();
        const double done = mStateUpdates / kSeekUpdates;
        // A seek of no distance is there at once (the input would be 0 / 0).
        auto seek = [&](double step) { return mSeekCurve.GetOutVal(d > 0 ? done / (d / step) : 1.0); };
        if (mTargetScale != mStartScale)
            mScale = float(mStartScale + (mTargetScale - mStartScale) * seek(SPOTLIGHT_STEP_SIZE));
        // The hole covers at most one step a seek, in layout pixels like the scale step: on the
        // doubled layout a fixed 500 pixels would leave it short of most portraits.
        const double along = seek(SPOTLIGHT_STEP_SIZE);
        mPos = VaskVector2(float(mSeekStart.x + travel.x * along), float(mSeekStart.y + travel.y * along));
        if (GetSpotlightSeekPct() >= 1)
        {
            mStartScale = mScale;
            setState(STATE_PAUSED);
        }
        break;
    }
    default:
        break;
    }
    ++mStateUpdates;
    ++mTotalUpdates;
    ++mFadeUpdates;
}

void SpotlightEffect::GetHoleSize(int imageW, int imageH, bool large, int* w, int* h) const
{
    *w = imageW;
    *h = imageH;
    if (large)
    {
        *w = int(*w * 1.5);
        *h = int(*h * 1.5);
    }
    if (mScale > 0)
    {
        *w = int(*w * (1 + mScale));
        *h = int(*h * (1 + mScale));
    }
}

int SpotlightEffect::GetAlpha()
{
    if (mState == STATE_OFF)
        return -1;
    const double length = mFadeCurve.mInHigh;
    if (mState == STATE_FINISHING)
    {
        // The fade-in curve run backwards.
        const double e = mStateUpdates / 100.0;
        if (e >= length)
            return -1;
        return int(mFadeCurve.GetOutVal(length - e) * 255);
    }
    return int(mFadeCurve.GetOutVal(mFadeUpdates / 100.0) * 255);
}

void SpotlightEffect::Draw(Graphics* g, bool large)
{
    Image* image = IMAGE_TR_DUSKLEN_SPOTLIGHT;
    const int alpha = GetAlpha();
    if (image == nullptr || alpha < 0)
        return;
    int w = 0;
    int h = 0;
    GetHoleSize(image->mWidth, image->mHeight, large, &w, &h);
    g->SetColorizeImages(true);
    // The room stays readable around the hole: dimmed, never blacked out.
    g->SetColor(Color(0, 0, 0, std::min(alpha, kMaxDarkness)));
    const int left = int(mPos.x - float(w / 2));
    const int top = int(mPos.y - float(h / 2));
    const int right = left + w;
    const int bottom = top + h;
    // The dark reaches past the layout's edges by a screen's width, over gutters and the bands
    // around a letterboxed layout.
    const int m = SCREEN_WIDTH;
    g->FillRect(-m, -m, left + m, SCREEN_HEIGHT + 2 * m);
    g->FillRect(right, -m, SCREEN_WIDTH + m - right, SCREEN_HEIGHT + 2 * m);
    g->FillRect(left, -m, w, top + m);
    g->FillRect(left, bottom, w, SCREEN_HEIGHT + m - bottom);
    // The hole is stretched from its inner texels: filtering at its outermost row would blend in
    // the clear padding around it in its atlas and leave a light seam against the fills.
    const int inset = image->mWidth > 2 && image->mHeight > 2 ? 1 : 0;
    g->DrawImage(image, TRect<int>(left, top, w, h),
                 TRect<int>(inset, inset, image->mWidth - 2 * inset, image->mHeight - 2 * inset));
    g->SetColorizeImages(false);
}

} // namespace Vask
