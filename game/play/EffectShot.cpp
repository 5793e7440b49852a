/*
 * Updates and draws the short-lived visual effects over the playfield: sparkles, streaks, coin
 * flips, ribbons, smoke and the like. The routines work on the same generic Effect fields: mFrame
 * is measured against mDuration, while mParam1 to mParam3 and mColor change meaning with the kind
 * of effect, so an update routine and its draw routine have to agree on them. Update routines
 * steer position, velocity and parameters. Draw routines derive cel, scale and alpha from the
 * frame, then multiply field coordinates by ES::Scale() to reach the screen; DrawRibbon is the one
 * that also writes the effect's position back.
 */
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/resources/AppProperties.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/EffectSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vask
{

namespace
{

using ES = EffectSupport;

// A cel number kept inside the image's grid.
int CelIn(Image* image, int cel)
{
    // At least 1, so an image with an empty grid cannot cause a modulo by zero. The second modulo
    // lifts negative numbers: with 4 cels, -1 becomes 3.
    const int cels = std::max(1, image->mNumCols * image->mNumRows);
    return ((cel % cels) + cels) % cels;
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// The lean of a falling hat by its sideways speed: up to a quarter turn either way.
float HatLean(float velX)
{
    // The lean grows evenly with speed and stops growing at 3: a speed of 1.5 gives kPi / 8, and 3
    // or more gives kPi / 4.
    return std::clamp(velX / 3.0f, -1.0f, 1.0f) * ES::kPi / 4.0f;
}

} // namespace

// --- Coin helpers ---

int Effect::CoinFace(int angle)
{
    return ((angle + 90) / 180) % 2;
}

// Flashes three times after the coin stops: frames 0-14, 30-44 and 60-74 are lit. A negative count
// means no flash.
bool Effect::CoinHighlightShown(int sinceStop)
{
    return sinceStop >= 0 && sinceStop < 90 && (sinceStop / 15) % 2 == 0;
}

// Fades in over the first 10 frames and out over the last 20, so both frame 5 and 10 frames before
// the end give 127. Past the duration the result is negative, which callers have to handle.
int Effect::CoinAlpha(int frame, int duration)
{
    if (frame < 10)
        return frame * 255 / 10;
    if (duration - frame < 20)
        return (duration - frame) * 255 / 20;
    return 255;
}

int Effect::CoinTextAlpha(int frame, int duration)
{
    // The text leaves ahead of the coin, starting in the same 150-frame window in which UpdateCoin
    // looks for a stop. It drops from 229 at 149 frames left to 0 at 140, then goes negative,
    // which DrawCoinFlip takes as "draw no text".
    if (frame > duration - 150)
        return ((duration - 140) - frame) * 255 / 10;
    return CoinAlpha(frame, duration);
}

void Effect::EndNow()
{
    // A duration of 0 would mean endless: an effect ending at its first frame lasts one more.
    mDuration = std::max(mFrame, 1);
}

// --- Update routines ---

void Effect::UpdateRibbon()
{
    Board* board = ES::CurBoard();
    // Tested before the countdown below, so the board hears about the value mParam2 had on
    // arrival.
    if (mFrame > 0 && mFrame == mDuration && board)
        board->RaiseEndOfRibbon(mParam2 == 1 ? 0 : 1);
    // A ribbon without a duration waits until frame 81; one with a duration steps at once.
    if ((mFrame > 80 || mDuration > 0) && mParam2 > 1)
    {
        mParam2 -= 1;
        Effect* next = nullptr;
        if (board && board->Effects() && board->Effects()->mEndRewardStep)
            next = board->Effects()->mEndRewardStep(2, true);
        // A 20 here makes DrawRibbon slide the ribbon to its parking place over 20 frames, which
        // is why mFrame must restart at 0 with it. The 254 given to the next ribbon makes that one
        // pop in and settle at 0.85 scale.
        mParam3 = 20;
        mFrame = 0;
        if (next)
            next->mParam3 = 254;
    }
}

// mParam1 holds two things: from 0 up it is the spin angle, and below 0 it is the negated frame at
// which the coin stopped. DrawCoinFlip relies on the sign to tell them apart.
void Effect::UpdateCoin()
{
    if (mParam1 < 0)
        return;
    const int old = mParam1;
    int angle = (old + 9) % 360;
    // Jumps past the angles around 90 and 270, where the cosine used for the drawn width is close
    // to 0 and the coin would vanish. From 81 the step gives 90, which becomes 93.
    if (angle >= 88 && angle <= 92)
        angle = 93;
    else if (angle >= 268 && angle <= 272)
        angle = 273;
    mParam1 = angle;
    // A full turn takes at most 40 steps of 9 degrees, so at one step per frame the coin stops
    // early enough in this window for the highlight to finish flashing.
    if (mDuration - mFrame < 150)
    {
        // Stops only as the wanted side comes round flat: with mColor 1 when the angle wraps, as
        // in 354 to 3, otherwise when it crosses 180, as in 174 to 183.
        const bool stop = mColor == 1 ? angle < old : (old <= 180 && angle >= 180);
        if (stop)
            mParam1 = -mFrame;
    }
}

void Effect::UpdateBubble()
{
    // The bubble has risen past the top edge, with room for its own height.
    if (mY < -20.0f)
        EndNow();
}

void Effect::UpdateHat()
{
    if (mY > 630.0f)
        EndNow();
}

// Pulls the ball to the centre of mObj2 like a damped spring: a fifth of the distance is added to
// the velocity, then 30 percent is lost. From rest 10 units away, the first step is 1.4. The
// velocity also sets the hat's lean in DrawBallHole.
void Effect::UpdateBallHole()
{
    if (!mObj1.get() || !mObj2.get())
        return;
    const VaskVector2 centre = mObj2->GetCenter();
    mVelX = (mVelX + (centre.x - mX) * 0.2f) * 0.7f;
    mVelY = (mVelY + (centre.y - mY) * 0.2f) * 0.7f;
    mX += mVelX;
    mY += mVelY;
}

void Effect::UpdateStyleSpin()
{
    if (!ES::CurBoard())
        return;
    // The stored velocity comes off the position first, so the turn below starts from the
    // corrected point.
    mX -= mVelX;
    mY -= mVelY;
    // Turns at a steady rate up to frame 19, then slows quickly: half the rate at frame 20, a
    // tenth at frame 28.
    const float a = mFrame <= 18 ? 0.295f : 0.295f / float(mFrame - 18);
    const float cx = float(mParam2), cy = float(mParam3);
    const float dx = mX - cx, dy = mY - cy;
    const float newX = cx + dx * std::cos(a) + dy * std::sin(a);
    const float newY = cy - dx * std::sin(a) + dy * std::cos(a);
    // Old minus new, so the velocity points back along the step just made. DrawStyleSpin uses it
    // to lay the trail behind the star.
    mVelX = mX - newX;
    mVelY = mY - newY;
    mX = newX;
    mY = newY;
}

// --- Draw routines ---

void Effect::DrawSparkle(Graphics* g)
{
    Image* image = IMAGE_SPARKLE;
    if (mType != EffectType::Sparkle || !image)
        return;
    // With mParam1 at 1 the hue moves 5 per frame and wraps after 51 frames; otherwise the sparkle
    // is white.
    const int rgb =
        mParam1 == 1 ? AppProperties::HSLToRGB(int(float(mFrame) * 5.0f) % 255, 255, 128) : 0xFFFFFF;
    int alpha = 255;
    // A nonzero mParam3 is the peak alpha, scaled down over the last ten frames: 200 with 5 frames
    // left gives 100.
    if (mFrame + 10 > mDuration || mParam3 != 0)
        alpha = mParam3 * std::clamp(mDuration - mFrame, 0, 10) / 10;
    const int columns = ES::Columns(image);
    int cel = ((mFrame / 2 + mParam2) % columns + columns) % columns;
    // Sparkles moving right play their cels backwards, so they turn the other way.
    if (mVelX > 0.0f)
        cel = columns - 1 - cel;
    const float s = ES::Scale();
    ES::Tint(g, rgb, std::clamp(alpha, 0, 255), true);
    g->DrawImageF(image, (mX - float(image->GetCelWidth()) / 2.0f) * s,
                  (mY - float(image->GetCelHeight()) / 2.0f) * s, image->GetCelRect(cel));
    ES::Finish(g);
}

void Effect::DrawStreak(Graphics* g)
{
    Image* image = IMAGE_STREAK;
    if (!image)
        return;
    // mParam2 is a set of flags: 1 uses mColor instead of the default orange, 2 selects the long
    // streak with its 20-frame fade, and 4 selects the blended spark below.
    const bool ownColour = (mParam2 & 1) != 0;
    const bool longStreak = (mParam2 & 2) != 0;
    const int fade = longStreak ? 20 : 10;
    const int left = mDuration - mFrame;
    const int alpha = left < fade ? std::max(0, left * 255 / fade) : 255;
    const float speed = Length(mVelX, mVelY);
    // Builds the streak's transform: length follows speed, so a short streak at speed 4 is
    // stretched by 2.3 and a long one by 1.35 before the length factor. Without 3D only the
    // rotation along the flight direction is set.
    const auto shaped = [&](float width, float length)
    {
        Transform t;
        if (Graphics::Is3D())
            t.Scale(0.65f * width, (longStreak ? speed * 0.3f + 0.15f : speed * 0.5f + 0.3f) * length);
        t.RotateRad(std::atan2(mVelX, mVelY) + ES::kPi);
        return t;
    };
    const float s = ES::Scale();
    if ((mParam2 & 4) != 0)
    {
        // A spark drawn over the field, not added to it: it keeps its colour over a bright sky,
        // a thin tail with a yellow core, and a glowing white-hot head.
        ES::Tint(g, mColor, alpha, false);
        ES::Centred(g, image, shaped(0.55f, 0.6f), mX * s, mY * s);
        ES::Tint(g, 0xFFF0A0, alpha, false);
        ES::Centred(g, image, shaped(0.25f, 0.5f), mX * s, mY * s);
        Transform head;
        head.Scale(0.22f, 0.22f);
        ES::Tint(g, 0xFFE890, alpha, false);
        ES::Centred(g, IMAGE_BONUSGLOW, head, mX * s, mY * s);
        ES::Finish(g);
        return;
    }
    ES::Tint(g, ownColour ? mColor : 0xFF9944, alpha, true);
    ES::Centred(g, image, shaped(1.0f, 1.0f), mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawMuzzleFlash(Graphics* g)
{
    Image* image = IMAGE_BONUSGLOW;
    if (!image)
        return;
    const float s = ES::Scale();
    // The launcher's muzzle flash: a soft round blast, a white-hot core in an orange halo, that
    // swells a little and fades; small enough to leave the ball leaving the mouth in sight.
    const float t = mDuration > 0 ? std::clamp(float(mFrame) / float(mDuration), 0.0f, 1.0f) : 1.0f;
    // Falls slowly at first, then fast: halfway through alpha is still 191. With no duration t is
    // 1 and the flash is fully transparent.
    const int flash = int(255.0f * (1.0f - t * t));
    // Blended, not added, so the flash stays warm over a pale sky instead of burning white.
    const struct
    {
        int rgb;
        float size, grow;
        int alpha;
    } kLayers[] = {{0xFF9A28, 0.7f, 0.3f, flash}, {0xFFF8E0, 0.36f, 0.15f, flash}};
    // Order matters: the orange halo goes first and the smaller pale core is blended over it.
    for (const auto& layer : kLayers)
    {
        Transform glow;
        glow.Scale(layer.size + layer.grow * t, layer.size + layer.grow * t);
        ES::Tint(g, layer.rgb, layer.alpha, false);
        ES::Centred(g, image, glow, mX * s, mY * s);
    }
    ES::Finish(g);
}

// mParam3 selects the motion. With 0, 1, 254 or 255 the ribbon pops in, holds and flies out; any
// other value is the number of frames it takes to slide to the parking place, where it then stays.
void Effect::DrawRibbon(Graphics* g)
{
    const bool aced = mParam2 > 0;
    Image* image = aced ? IMAGE_DLG_ACEDRIBBON : IMAGE_BLUERIBBON;
    if (!image)
        return;
    const float exitX = aced ? -50.0f : 685.0f;
    const float kParkX = 175.0f, kParkY = 280.0f, kParkScale = 0.85f;
    const bool is3D = Graphics::Is3D();
    const float base = mParam3 == 254 ? 0.85f : 1.0f;
    float x = mX, y = mY, scale = base;
    int alpha = -1; // not colourised

    if (mParam3 == 0 || mParam3 == 1 || mParam3 == 254 || mParam3 == 255)
    {
        if (mFrame < 20)
        {
            // Scale overshoots to 1.6 by frame 20 while the ribbon fades in, then settles to base
            // over ten frames. Frame 10 gives 0.85.
            alpha = mFrame * 255 / 20;
            scale = is3D ? 0.1f + 1.5f * float(mFrame) / 20.0f : base;
        }
        else if (mFrame < 30)
            scale = is3D ? 1.6f - (1.6f - base) * float(mFrame - 20) / 10.0f : base;
        else if (!(mDuration < 1 || mFrame <= mDuration - 20))
        {
            // The last 20 frames fly out; a ribbon without a duration does not get here and keeps
            // its place.
            if (mFrame >= mDuration)
                return;
            float start = 1.0f;
            if (aced && mParam3 == 255)
            {
                // This ribbon was parked, so its flight has to start there at the parked scale.
                // The position is written to the effect itself and persists after the draw.
                mX = kParkX;
                mY = kParkY;
                start = kParkScale;
            }
            const float t = float(mDuration - mFrame) / 20.0f;
            x = t * mX + (1.0f - t) * exitX;
            y = t * mY + (1.0f - t) * -16.0f;
            scale = t * start + (1.0f - t) * 0.1f;
        }
    }
    else if (is3D && mFrame <= mParam3)
    {
        // mParam3 cannot be 0 here, since that value took the branch above.
        const float t = float(mParam3 - mFrame) / float(mParam3);
        x = t * mX + (1.0f - t) * kParkX;
        y = t * mY + (1.0f - t) * kParkY;
        scale = t * 1.0f + (1.0f - t) * kParkScale;
    }
    else
    {
        x = kParkX;
        y = kParkY;
        scale = kParkScale;
    }

    if (alpha >= 0)
        ES::Tint(g, 0xFFFFFF, alpha, false);
    Transform t;
    if (scale != 1.0f)
        t.Scale(scale, scale);
    const float s = ES::Scale();
    ES::Centred(g, image, t, x * s, y * s);
    ES::Finish(g);
}

void Effect::DrawCoinFlip(Graphics* g)
{
    if (mFrame > mDuration)
        return;
    const int alpha = CoinAlpha(mFrame, mDuration);
    const float s = ES::Scale();
    const int px = int(mX * s), py = int(mY * s + float(EFFECT_MGR_COIN_OFFSET_Y));
    const bool spinning = mParam1 >= 0;
    // While spinning the face comes from the angle; once stopped, from mColor, matching the side
    // UpdateCoin waited for.
    const int face = spinning ? CoinFace(mParam1) : (mColor == 1 ? 0 : 1);
    Image* image = face == 0 ? IMAGE_COINHEADS : IMAGE_COINTAILS;

    ES::Tint(g, 0xFFFFFF, std::max(0, alpha), false);
    Transform t;
    // Narrowing the image by the cosine fakes the turn: at 60 degrees the coin is half as wide.
    if (spinning)
        t.Scale(std::fabs(std::cos(ES::DegToRad(float(mParam1 % 180)))), 1.0f);
    ES::Centred(g, image, t, float(px), float(py));
    // mParam1 is the negated stop frame by now, so the sum is the number of frames since the stop.
    if (!spinning && IMAGE_COINHILIGHT && IMAGE_COINHEADS && CoinHighlightShown(mFrame + mParam1))
        g->DrawImageCel(IMAGE_COINHILIGHT, px - IMAGE_COINHEADS->GetWidth() / 2 + EFFECT_MGR_COIN_X,
                        py - IMAGE_COINHEADS->GetHeight() / 2 + EFFECT_MGR_COIN_Y,
                        CelIn(IMAGE_COINHILIGHT, face));
    ES::Finish(g);

    const int textAlpha = CoinTextAlpha(mFrame, mDuration);
    if (textAlpha >= 0 && FONT_OVERLOAD24GRAD2)
    {
        const std::wstring text = ES::Text(73, L"Total Miss!");
        g->SetFont(FONT_OVERLOAD24GRAD2);
        g->SetColor(Color(0xFFFF00, std::min(textAlpha, 255)));
        g->DrawString(text, int(mX * s - float(FONT_OVERLOAD24GRAD2->StringWidth(text)) / 2.0f),
                      py - EFFECT_MGR_TOTAL_MISS_OFFSET_Y);
        g->SetColor(Color::White);
    }
}

void Effect::DrawBubble(Graphics* g)
{
    Image* image = IMAGE_BUBBLES;
    if (!image)
        return;
    // Every third frame the bubble may shift one pixel to the right, which makes it wobble.
    const int jitter = mFrame % 3 == 0 ? int(random() % 2) : 0;
    const float s = ES::Scale();
    g->SetDrawMode(1);
    g->DrawImageCel(image, int(mX * s - float(image->GetCelWidth()) / 2.0f + float(jitter)),
                    int(mY * s - float(image->GetCelHeight()) / 2.0f), CelIn(image, mParam1));
    ES::Finish(g);
}

void Effect::DrawHat(Graphics* g)
{
    Image* image = mParam2 != 0 ? IMAGE_MAGICHAT : IMAGE_HAT;
    if (!image)
        return;
    const float s = ES::Scale();
    g->DrawImageRotatedF(image, mX * s - float(image->GetWidth()) / 2.0f,
                         mY * s - float(image->GetHeight()) / 2.0f - 20.0f * s, HatLean(mVelX));
}

// Shrinks the ball from full size to a tenth over the effect's life. A duration of 0 draws
// nothing, as the progress is a division by it.
void Effect::DrawBallHole(Graphics* g)
{
    Ball* ball = dynamic_cast<Ball*>(mObj1.get());
    if (!ball || !mObj2.get() || mDuration == 0)
        return;
    const float t = float(mFrame) / float(mDuration);
    const float scale = (1.0f - t) * 0.9f + 0.1f;
    const float s = ES::Scale();
    Transform shrink;
    shrink.Scale(scale, scale);
    if (ball->mHasHat)
    {
        Image* hat = ball->mHatBall.get() ? IMAGE_MAGICHAT : IMAGE_HAT;
        // The hat's offset from the ball shrinks with the remaining time, so the hat closes in on
        // the ball's position; halfway it is half as far away.
        const float hx = mX + (ball->mHatX - ball->mX) * (1.0f - t);
        const float hy = mY + (ball->mHatY - ball->mY - 20.0f) * (1.0f - t);
        Transform ht;
        ht.Scale(scale, scale);
        if (Graphics::Is3D())
            ht.RotateRad(HatLean(mVelX));
        ES::Centred(g, hat, ht, hx * s, hy * s);
    }
    if (ball->mFireball)
    {
        Transform ft;
        ft.Scale(scale, scale);
        Board* board = ES::CurBoard();
        // Spin follows the board's update count and not mFrame, at about 126 updates per turn.
        if (Graphics::Is3D() && board)
            ft.RotateRad(float(board->Field().mLevelUpdateCount) * 0.05f);
        ES::Centred(g, IMAGE_FIREBALL, ft, mX * s, mY * s);
    }
    else
        ES::Centred(g, IMAGE_BALL, shrink, mX * s, mY * s);
}

void Effect::DrawMasterBadge(Graphics* g)
{
    Image* image = IMAGE_MASTERBADGE;
    if (!image)
        return;
    if (mFrame < 5)
        ES::Tint(g, 0xFFFFFF, mFrame * 255 / 5, false);
    Transform t;
    if (Graphics::Is3D() && mFrame < 30)
    {
        // Grows to 1.6 at frame 20 and shrinks to 1.0 at frame 30, where the scaling stops without
        // a jump.
        const float scale =
            mFrame < 20 ? 0.1f + 1.5f * float(mFrame) / 20.0f : 1.6f - 0.6f * float(mFrame - 20) / 10.0f;
        t.Scale(scale, scale);
    }
    const float s = ES::Scale();
    ES::Centred(g, image, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawSmoke(Graphics* g)
{
    Image* image = IMAGE_SMOKE;
    if (!image)
        return;
    const int cel = mFrame / 3;
    // The puff is over once its cels run out, at three frames each, even if the duration is
    // longer.
    if (cel >= ES::Columns(image))
        return;
    Transform t;
    if (mParam2 != 0)
    {
        t.Scale(0.45f, 0.45f);
        // An endless puff (duration 0) keeps its full alpha instead of dividing by 0.
        const int alpha = mDuration > 0 ? (mDuration - mFrame) * 64 / mDuration : 64;
        ES::Tint(g, mColor, std::clamp(alpha, 0, 255), false);
    }
    else
        ES::Tint(g, 0x303030, 48, false);
    const float s = ES::Scale();
    ES::Centred(g, image, t, image->GetCelRect(cel), mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawFleck(Graphics* g)
{
    Image* image = IMAGE_FLECK;
    if (!image)
        return;
    // Each cel lasts 12 frames; mParam3 shifts the starting point so flecks need not turn in step,
    // and mParam2 reverses the order.
    int cel = ((mFrame + mParam3) / 12) % 4;
    if (mParam2 != 0)
        cel = 3 - cel;
    const int left = mDuration - mFrame;
    const int alpha = left < 10 ? left * 64 / 10 : 64;
    Transform t;
    t.Scale(0.33f, 0.33f);
    const float s = ES::Scale();
    ES::Tint(g, mColor, std::clamp(alpha, 0, 255), false);
    ES::Centred(g, image, t, image->GetCelRect(CelIn(image, cel)), mX * s, mY * s);
    ES::Finish(g);
}

// Draws the image of mObj2 at the centre of mObj1, so it follows mObj1 while fading over the last
// ten frames.
void Effect::DrawLevelBumper(Graphics* g)
{
    if (!mObj1.get())
        return;
    const int left = mDuration - mFrame;
    const int alpha = left < 10 ? left * 200 / 10 : 200;
    if (alpha < 1)
        return;
    ES::Tint(g, 0xFFFFFF, alpha, false);
    if (mObj2.get() && mObj2->mImage)
    {
        const VaskVector2 centre = mObj1->GetCenter();
        const float s = ES::Scale();
        ES::Centred(g, mObj2->mImage, Transform(), centre.x * s, centre.y * s);
    }
    ES::Finish(g);
}

void Effect::DrawStyleSpin(Graphics* g)
{
    if (!ES::CurBoard() || !IMAGE_SPACESTAR)
        return;
    // Frames to the nearer end of the effect's life: it rises to the midpoint and falls again,
    // driving alpha, distance and trail length together.
    const int k = std::min(mFrame, mDuration - mFrame);
    int alpha = 4 * k + 80;
    // After frame 20 the fade is quadratic: k of 10 gives 40, where the earlier formula gives 120.
    if (mFrame > 20)
        alpha = int((float(k) / 20.0f) * 160.0f * (float(k) / 20.0f));
    const float cx = float(mParam2), cy = float(mParam3);
    const float dx = mX - cx, dy = mY - cy;
    // At k of 13 both offsets equal the true distance from the centre. Nearer either end the path
    // is squeezed, vertically far more than sideways, and above 13 it reaches beyond the true
    // position.
    const float ox = (float(k + 1) * dx / 14.0f + 2.0f * dx) / 3.0f;
    const float oy = float(k + 1) * dy / 14.0f;
    const int px = int(cx + ox), py = int(cy + oy);
    const float s = ES::Scale();
    ES::Tint(g, 0x64FF9B, std::clamp(alpha, 0, 255), true);
    for (int i = 0; i < std::min(k, 15); ++i)
    {
        // Squares shrink along the trail: 6 wide for the first four, 4 for the next six, 2 for the
        // rest.
        const int z = (15 - i) / 6 + 1;
        float f = (float(i) / 14.0f) * (float(i) / 14.0f);
        // The factor changes sign at half time, so the trail bends toward the centre before it and
        // away after: with a duration of 60 it is 0.5 at frame 20 and -0.5 at frame 40.
        if (mFrame > mDuration / 4)
            f *= (float(mDuration) * 0.5f - float(mFrame)) * 0.05f;
        ES::Square(g, IMAGE_SPACESTAR,
                   int(float(px) * s - float(z) + float(i) * mVelX * 0.075f - ox * f * 0.3f),
                   int(float(py) * s - float(z) + float(i) * mVelY * 0.075f - oy * f * 0.3f), 2 * z);
    }
    ES::Finish(g);
}

} // namespace Vask
