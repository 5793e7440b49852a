// The fever finale: its start with the slow motion and the bucket change, the short slow motion
// before a predicted last hit, the extreme-fever letters, the rainbow and zen trails behind a
// ball, and the tally that counts a fever shot's score up in the big panel.

#include "framework/core/Color.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/VaskString.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/Mover.h"
#include "game/Field/PlayField.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"

#include <cmath>
#include <string>

namespace Vask
{

namespace
{

constexpr int kFeverRate = 100;         // the world's speed in thousandths when slow motion starts
constexpr int kFeverTargetRate = 500;   // the fever's slow motion speeds up to this
constexpr int kFeverHold = 10000;       // the fever's slow motion holds this long at most
constexpr int kShortHold = 100;         // the short slow motion's hold
constexpr int kShortMusicDuck = 75;     // steps the music stays ducked for the short slow motion
constexpr int kSlowMoSoundGap = 30;     // the slow-motion sound is not started again within this
constexpr int kExtremeFeverX = 325;     // centre of the extreme-fever letters, board units
constexpr float kTrailStep = 10.0f;     // distance between two trail pieces
constexpr float kTrailTopLayerY = 150;  // trail pieces above this draw in the top layer
constexpr int kBucketSlideRadius = 100; // the bucket parts slide half of this
constexpr int kBucketSlideTime = 20;    // over half of this many steps
constexpr int kPanelFont = 12;
constexpr int kTallyFont = 0;
constexpr int kTallyTextDuration = 100000;
constexpr int kBallBonusPause = 20; // steps the tally waits before the balls left are cashed in

// The tally's next shown value: large steps while much is left, small ones at the end.
int NextTallyValue(int shown, int target)
{
    const int left = target - shown;
    int step = 10;
    if (left > 100000)
        step = 5000;
    else if (left > 10000)
        step = 1000;
    else if (left > 1000)
        step = 200;
    else if (left > 100)
        step = 100;
    return std::min(shown + step, target);
}

} // namespace

void LogicMgr::DoFeverSlow()
{
    mField.SetSlowMo(true, kFeverRate);
    mField.mSlowMoTimer = kShortHold;
    Raise(RulesEvents::FeverZoom{});
    Raise(RulesEvents::MusicDucked{kShortMusicDuck});
    KillSighSound();
    Raise(SoundCue{.mId = SOUND_SLOWMO, .mRepeatGap = kSlowMoSoundGap});
    if (mField.mBalls.size() == 1 && !mSlowMo)
    {
        const Ball* ball = mField.mBalls.front().get();
        if (ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY >= 1.0f)
            mSlowMo = true;
    }
}

void LogicMgr::DoFever()
{
    if (mFever)
        return;
    if (mSlowMoSound != nullptr)
    {
        Raise(RulesEvents::VoiceEnded{mSlowMoSound});
        mSlowMoSound = nullptr;
    }
    KillSighSound();
    mFeverTallyShown = 0;
    mFeverTallyPause = 0;
    mFeverStartFrame = mStateFrame;
    Raise(RulesEvents::FeverStarted{mCurPlayer, mTwoPlayer && !mReplay});
    mFever = true;
    AddExtremeFeverEffect(10);

    if (mFeverSlowMoArmed)
    {
        mField.SetSlowMo(true, kFeverRate);
        mField.mSlowMoTargetSpeed = kFeverTargetRate;
        mField.mSlowMoSpeedStep = 1;
        mField.mSlowMoTimer = kFeverHold;
        Raise(RulesEvents::FeverZoom{});
    }

    Raise(RulesEvents::FeverMusic{});

    for (PhysObj* obj : mField.mObjects)
    {
        if (obj->mId == "fever")
        {
            obj->SetActive(true);
            obj->SetMovingPercent(0.5f, false);
        }
        else if (obj->mId == "freeball" || obj->mId == "bumperhole" || obj->mId == "freeballcover")
        {
            obj->mCollidable = false;
            Mover* mover = obj->mMover.get();
            if (mover == nullptr || obj->mForeground2)
            {
                obj->SetActive(false);
                continue;
            }
            // A reversed vertical saw-tooth from where the part stands: half a cycle takes it down.
            mover->mType = -11;
            mover->mRadius = kBucketSlideRadius;
            mover->mTime = kBucketSlideTime;
            mover->mPhase = 0;
            mover->SetPos(mover->mCurX, mover->mCurY);
            obj->mMoveUpdateCnt = 1;
            obj->SetMovingPercent(0.5f, false);
        }
    }
}

void LogicMgr::AddExtremeFeverEffect(int delay)
{
    Raise(RulesEvents::ExtremeFeverShown{static_cast<float>(kExtremeFeverX),
                                         mGoalPegs.empty() && mOtherPegs.empty(), delay});
}

void LogicMgr::AddFeverSparks(Ball* ball, bool zen)
{
    const float vx = ball->mVelX, vy = ball->mVelY;
    const float speed = std::sqrt(vx * vx + vy * vy);
    if (!(speed > 0.0f))
        return;
    ball->mTrailDist += speed;
    const float ux = vx / speed, uy = vy / speed;
    float px = ball->mX - ux * ball->mTrailDist;
    float py = ball->mY - uy * ball->mTrailDist;
    const float back = std::atan2(vy, vx) + static_cast<float>(M_PI);
    const bool accelerated = mListener.Accelerated();

    while (ball->mTrailDist >= kTrailStep)
    {
        ball->mTrailDist -= kTrailStep;
        ParticleCue piece{.mKind = ParticleCue::Kind::FeverTrail,
                          .mX = px,
                          .mY = py,
                          .mLayer = py < kTrailTopLayerY ? 2 : 0};
        piece.mDuration = accelerated ? 150 : 75;
        piece.mFrame = -1;
        if (zen)
            piece.mColor = 0;
        else
        {
            piece.mParam2 = 1;
            piece.mColor = HSLToRGB(mStateFrame % 255, 255, 128);
        }
        Raise(piece);
        const float x = piece.mX, y = piece.mY;
        const int life = piece.mDuration;

        int rest = static_cast<int>(1.0f + 2.0f * static_cast<float>(Rand() % 1000) / 1000.0f);
        int drift = static_cast<int>(10.0f * static_cast<float>(Rand() % 1000) / 1000.0f);
        if (zen)
        {
            rest = 0;
            drift /= 8;
        }
        for (int i = 0; i < rest + drift; ++i)
        {
            ParticleCue spark{.mKind = ParticleCue::Kind::FeverSpark, .mX = x, .mY = y, .mLayer = 3};
            spark.mGravity = 0;
            spark.mDuration = life + 25;
            if (zen)
            {
                spark.mParam3 = 1 + static_cast<int>(Rand() % 2);
                spark.mColor = 0xFFFF88;
            }
            else
            {
                spark.mParam2 = 1;
                spark.mColor = static_cast<int>(Rand() % 0xFFFFFF);
            }
            spark.mX += static_cast<float>(static_cast<int>(Rand() % 9) - 4);
            spark.mY += static_cast<float>(static_cast<int>(Rand() % 9) - 4);
            // The spin's draw is kept so the sequence of random numbers stays; it spins not.
            spark.mAngleSpeed = (static_cast<float>(Rand() % 1000) / 500.0f - 1.0f) * 0.0f;
            spark.mAngle = static_cast<float>(Rand() % 360) * static_cast<float>(M_PI) / 180.0f;
            spark.mFrame = -1;
            spark.mParam1 = 1;
            if (i >= rest)
            {
                const float f = static_cast<float>(Rand() % 1000) / 1000.0f;
                const float dir = Rand() % 2 != 0 ? back - 0.3f : back + 0.3f;
                spark.mVelX = f * std::cos(dir);
                spark.mVelY = f * std::sin(dir);
                spark.mDuration = 80 + static_cast<int>(Rand() % 80);
            }
            Raise(spark);
        }
        px += ux * kTrailStep;
        py += uy * kTrailStep;
    }
}

bool LogicMgr::UpdateFeverScoreText()
{
    const bool accelerated = mListener.Accelerated();
    const int panelStep = accelerated ? 70 : 50;
    const int countStep = accelerated ? 120 : 100;

    if (mStateFrame < 2)
    {
        if (!mHitPegs.empty())
        {
            mStateFrame = 0;
            return true;
        }
        if (!mListener.FeverStarShining())
        {
            mStateFrame = 2;
            if (accelerated)
            {
                Raise(RulesEvents::FeverRainbow{});
                Raise(SoundCue{.mId = SOUND_RAINBOW, .mRepeatGap = 1});
            }
        }
        else
            mStateFrame = 0;
        return true;
    }
    if (mStateFrame <= countStep)
    {
        if (mStateFrame == panelStep)
            AddFeverScoreText();
        return true;
    }
    if (mFeverTallyPause > 0)
    {
        --mFeverTallyPause;
        return true;
    }
    if (mFeverTallyShown < mShotScore)
    {
        mFeverTallyShown = NextTallyValue(mFeverTallyShown, mShotScore);
        Raise(SoundCue{.mId = SOUND_SCORECOUNTER, .mRepeatGap = 10});
        FloatingText* text = mShotScoreTextId != 0 ? mTexts.GetTextById(mShotScoreTextId) : nullptr;
        if (text == nullptr)
            return false;
        text->mFontId = kTallyFont;
        text->SetText(VaskCommon::WStringToUTF8String(CommaSeparate(mFeverTallyShown)));
        if (mFeverTallyShown == mShotScore && UpdateBallBonus(true))
            mFeverTallyPause = kBallBonusPause;
        return true;
    }
    // Busy while the balls left are cashed in.
    return UpdateBallBonus(false);
}

void LogicMgr::AddFeverScoreText()
{
    Raise(RulesEvents::FeverTallyPanel{});

    FloatingText* shotText = AddStandardText("", static_cast<float>(kExtremeFeverX), 175.0f, kPanelFont);
    shotText->mVelY = 0;
    shotText->mVJustify = -1;
    shotText->mDuration = kTallyTextDuration;
    shotText->AddScale(5.0f, 0);
    shotText->AddScale(1.0f, 30);
    mShotTextId = shotText->mId;

    const float height = static_cast<float>(mContext.mDisplayHeight);
    // The figure shows from the start, the count's first value, in the count's font: the panel's
    // title never stands without it.
    FloatingText* scoreText =
        AddStandardText(VaskCommon::WStringToUTF8String(CommaSeparate(mFeverTallyShown)),
                        static_cast<float>(kExtremeFeverX), 205.0f + 30000.0f / height, kTallyFont);
    scoreText->mFrame = 0;
    scoreText->mVJustify = -1;
    scoreText->mVelY = 0;
    scoreText->mDuration = kTallyTextDuration;
    mShotScoreTextId = scoreText->mId;

    AddStyleScoreText(kExtremeFeverX,
                      static_cast<int>(205.0f + static_cast<float>(LOGICMGR_STYLESHOT_FEVER_SCORE_OFFSET_Y) *
                                                    600.0f / height));
}

} // namespace Vask
