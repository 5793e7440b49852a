/*
 * Moves and draws the effects of the powers, with each look computed from mFrame and mDuration.
 * Draw routines scale board positions to pixels, set a tint or draw mode, draw, and call
 * ES::Finish when they have changed the state of g; those that need a clip of their own work on a
 * copy of Graphics. They can run any number of times per update, so lasting changes belong in the
 * update routines, which spend shared random numbers. Parameters arrive from the builders in
 * EffectMgr, and missing images, boards or objects mostly end a routine early.
 */
#include "TarnLib/TarnCommon.h"
#include "framework/core/MTRand.h"
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VaskVector2.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/EffectSupport.h"
#include "game/rules/LightningOrb.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vask
{

namespace
{

using ES = EffectSupport;

// Fade factor over the last span frames: from start down to 0.
float FadeOut(int frame, int duration, int span, float start)
{
    // Joins without a jump, as a full span left gives start. With start 0.8, span 30 and duration
    // 40, frame 25 gives 0.8 * 15 / 30 = 0.4.
    return duration - frame < span ? start * float(duration - frame) / float(span) : start;
}

// The cameo's phrases by number: string id and English text.
struct Phrase
{
    int id;
    const wchar_t* text;
};
// DavorPhrase picks the entry by position, so its 12 must equal the length of this table.
constexpr Phrase kDavorPhrases[12] = {
    {75, L"Extreme!"},    {76, L"Tubular!"},   {77, L"Radical!"}, {78, L"Awesome!"},
    {79, L"Insane!"},     {80, L"Freak Out!"}, {81, L"Whoa..."},  {82, L"Wicked!"},
    {83, L"Mad Skills!"}, {84, L"Excellent!"}, {85, L"Rock On!"}, {86, L"Toasty!"},
};

// The board's large background picture, or null.
Image* BackgroundImage(Board* board)
{
    // Both sides must exceed the limit, which passes over small background objects; the first
    // match in field order wins.
    for (PhysObj* obj : board->Field().mObjects)
        if (obj->mBackground && obj->mImage && obj->mImage->GetWidth() > BOARD_BACKGROUND_OBJ_SIZE &&
            obj->mImage->GetHeight() > BOARD_BACKGROUND_OBJ_SIZE)
            return obj->mImage;
    return nullptr;
}

bool IsSpooky(Ball* ball)
{
    return ball->mWrapAround || ball->mWrapped;
}

} // namespace

int Effect::DavorPhrase(int colour)
{
    // The second remainder keeps a negative number in range: -1 % 12 is -1, then 11, the last
    // phrase.
    return ((colour % 12) + 12) % 12;
}

// --- Update routines ---

void Effect::UpdateSpaceStar()
{
    // The sideways push is -0.5 to 0.49 in each update, so stars waver. The damping of 5 percent
    // keeps the pushes from building up.
    mVelX -= float(50 - Rand() % 100) / 100.0f;
    mVelX *= 0.95f;
    mVelY *= 0.95f;
}

void Effect::UpdateFlowerSparkle()
{
    mVelX *= 0.97f;
    mVelY *= 0.97f;
}

void Effect::UpdatePyramid()
{
    // Shows the object on the last frame, when the travelling picture has arrived and is about to
    // vanish. This applies only with mParam2 set.
    if (mParam2 != 0 && mFrame == mDuration && mObj1.get())
        mObj1->mVisible = true;
}

void Effect::UpdateDavor()
{
    Board* board = ES::CurBoard();
    if (!board)
        return;
    // Tested for one exact frame so that the sound is not repeated through the cameo.
    if (mFrame == 1)
        ES::PlaySound(SOUND_POWERUP_01_MULTIBALL, 100);
    // In the last 20 frames the cameo is already sinking, so a ball can no longer change it.
    if (mFrame >= mDuration - 20)
        return;
    const int width = (IMAGE_DAVOR ? IMAGE_DAVOR->GetWidth() : 0) + 100;
    const int height = (IMAGE_DAVOR ? IMAGE_DAVOR->GetHeight() : 0) + 50;
    // The watched corner is larger than the picture, by 100 across and 50 up, so the cameo reacts
    // before a ball reaches it.
    const TRect<int> corner(mParam2 != 0 ? board->FieldRect().mWidth - width : 0,
                            board->FieldRect().mHeight - height, width, height);
    // With duration 150, a ball at frame 5 moves it to 145, where the picture stands equally high
    // but is sinking. At frame 60 it jumps to 90 and stays a shorter time; from 75 on nothing
    // changes.
    for (Ball* ball : board->Field().mBalls)
        if (corner.Contains(int(ball->mX), int(ball->mY)))
        {
            // The master ducks away through the mirror frame of its rise, never back in time.
            mFrame = std::max(mFrame, mDuration - mFrame);
            return;
        }
}

void Effect::UpdateSpookyTrail()
{
    Board* board = ES::CurBoard();
    if (!board)
        return;
    bool any = false;
    for (Ball* ball : board->Field().mBalls)
    {
        if (!IsSpooky(ball))
            continue;
        any = true;
        const float x = ball->mX - 6.0f + float(Rand() % 12);
        const float y = ball->mY - 6.0f + float(Rand() % 12);
        // Goes to the front of layer 0, so the running update walk does not visit it and the trail
        // lies beneath the older effects of that layer.
        Effect* e = board->Effects()->AddEffect(EffectType::SpookySparkle, x, y, 0, true);
        e->mVelX = float(Rand() % 5 - 2) / 10.0f;
        e->mVelY = float(Rand() % 5 - 2) / 10.0f;
        e->mDuration = 50;
        e->mParam2 = Rand() % 2;
    }
    // Ends the effect once no spooky ball is left. The test for 10000 makes this happen once;
    // otherwise the end would move on with every update.
    if (!any && mDuration == 10000)
        mDuration = mFrame + 1;
}

// --- Draw routines ---

void Effect::DrawExplosion(Graphics* g)
{
    // The disc is scaled to pixels like every other effect's position.
    const float s = ES::Scale();
    // Opacity falls from 150 to 0 over 100 frames: frame 50 gives 75. The clamp covers later
    // frames.
    ES::Tint(g, 0xFF0000, std::clamp(150 - mFrame * 150 / 100, 0, 255), false);
    DrawCircle(g, mX * s, mY * s, float(mParam1) * s, IMAGE_CIRCLE, nullptr, 0);
    ES::Finish(g);
}

void Effect::DrawFireballFire(Graphics* g)
{
    Image* image = IMAGE_FIREBALLFIRE;
    if (!image || !Graphics::Is3D())
        return;
    // A cel lasts two frames, and nothing is drawn once the cels run out, even if the effect lives
    // on.
    const int cel = mFrame / 2;
    if (cel >= image->mNumCols * image->mNumRows)
        return;
    const TRect<int> src = image->GetCelRect(cel);
    const float s = ES::Scale();
    // Turns by one degree per frame from the starting angle in mParam1.
    g->DrawImageRotatedF(image, mX * s - float(src.mWidth) / 2.0f, mY * s - float(src.mHeight) / 2.0f,
                         ES::DegToRad(float(mParam1 + mFrame)), &src);
}

void Effect::DrawFireballEmber(Graphics* g)
{
    Image* image = IMAGE_EMBER;
    if (!image)
        return;
    const int cel = int(float(mFrame) * 0.15f);
    if (cel >= ES::Columns(image))
        return;
    Transform t;
    if (mAngle != 0.0f)
        t.RotateRad(mAngle);
    const float s = ES::Scale();
    ES::Tint(g, 0xA08080, 255, true);
    ES::Centred(g, image, t, image->GetCelRect(cel), mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawFlameTrail(Graphics*) {}

void Effect::DrawEmber(Graphics* g)
{
    Image* image = IMAGE_EMBER;
    // An animated ember vanishes at the end of its animation, even when mDuration is longer.
    if (!image || (image->mAnimInfo && mFrame >= image->mAnimInfo->mTotalAnimTime))
        return;
    const float s = ES::Scale();
    ES::Tint(g, 0x806060, 128, true);
    ES::Centred(g, image, Transform(), image->GetCelRect(image->GetAnimCel(mFrame)), mX * s, mY * s,
                Graphics::Is3D());
    ES::Finish(g);
}

void Effect::DrawSpaceCracks(Graphics* g)
{
    Board* board = ES::CurBoard();
    // The duration is a divisor below, and the shards need textured triangles as well as a visible
    // background to take their picture from.
    if (!board || !Graphics::Is3D() || !board->BackgroundShown() || mDuration == 0)
        return;
    const float s = ES::Scale();
    // Stays at 0.85 while more than about 60 percent of the time is left, then falls evenly to 0.
    // With duration 40 the fade starts at frame 17.
    const float f = std::min(float(mDuration - mFrame) / (float(mDuration) * 0.7f), 0.85f);
    const int alpha = std::clamp(int(f * 255.0f), 0, 255);
    ES::Tint(g, 0x8040FF, alpha, true);
    ES::Square(g, IMAGE_SPACEBURST, int((mX - 120.0f) * s), int((mY - 120.0f) * s), int(240.0f * s));

    Image* background = BackgroundImage(board);
    if (background)
    {
        ES::Tint(g, 0xFFFFFF, alpha, false);
        // The texture centre in pixels, like the picture size it is divided by.
        const float tu = (mX - 2.0f) * s / float(BACKGROUND_IMAGE_WIDTH);
        const float tv = (mY - 12.5f) * s / float(BACKGROUND_IMAGE_HEIGHT);
        // Measures how far the shards are thrown. With duration 40 it follows the frame up to 17,
        // then sinks to 10 at the end, so the shards fly out and draw back. It is at least 1
        // because random() is divided by it.
        const int k = std::max(1, std::min(mFrame, mDuration / 4 + (mDuration - mFrame) / 3));
        for (int i = 0; i < 80; ++i)
        {
            VaskVector2 a, b, c;
            // Shard i spans four steps on ring 1, 18 degrees, with its tip on ring 2, so
            // neighbouring shards overlap. Passing mFrame as seed turns the whole figure, and
            // fresh jitter in each call makes it shake.
            EffectMgr::SetCrackPoint(&a, i - 2, 1, mFrame);
            EffectMgr::SetCrackPoint(&b, i + 2, 1, mFrame);
            EffectMgr::SetCrackPoint(&c, i, 2, mFrame);
            const VaskVector2 p0 = a * 543.0f, p1 = b * 543.0f, p3 = c * 543.0f;
            // The centre of the inner triangle, whose third corner is the blast's centre at (0,
            // 0); g2 is that of the outer triangle. The corners are pushed along these two
            // directions.
            const VaskVector2 g1 = (p0 + p1) / 3.0f;
            const VaskVector2 g2 = (p0 + p1 + p3) / 3.0f;
            // With k 17 and duration 40 this is 136 to 152 over 360, about 0.38 to 0.42.
            const float d = float(int(random() % k) + 8 * k) / (float(mDuration) * 9.0f);
            const VaskVector2 centre(mX, mY);
            const VaskVector2 m0 = (centre + p0 + g1 * (d * 2.75f) + g2 * d) * s;
            const VaskVector2 m1 = (centre + p1 + g1 * (d * 2.75f) + g2 * d) * s;
            const VaskVector2 m2 = (centre + g1 * (d * 2.75f) + g2 * (0.5f * d)) * s;
            const VaskVector2 m3 = (centre + p3 + g2 * (d * 2.75f)) * s;
            // Texture coordinates come from the corners before they were pushed, so a shard
            // carries its piece of the picture along.
            const TriVertex v0(m0.x, m0.y, tu + a.x / 1.19f, tv + a.y);
            const TriVertex v1(m1.x, m1.y, tu + b.x / 1.19f, tv + b.y);
            const TriVertex v2(m2.x, m2.y, tu, tv);
            const TriVertex v3(m3.x, m3.y, tu + c.x / 1.19f, tv + c.y);
            g->DrawTriangleTex(background, v0, v1, v2);
            g->DrawTriangleTex(background, v0, v1, v3);
        }
    }
    ES::Finish(g);
}

void Effect::DrawSpaceHalo(Graphics* g)
{
    // Starts white and loses green after frame 10, turning magenta: frame 20 gives 192.
    const int green = mFrame > 10 ? std::max(0, 255 - (mFrame - 10) * 255 / 40) : 255;
    const float scale = float(mFrame) / 15.0f + 0.5f;
    Transform t;
    t.Scale(scale, scale);
    const float s = ES::Scale();
    ES::Tint(g, 0xFF00FF | (green << 8), 255, true);
    ES::Dim(g, FadeOut(mFrame, mDuration, 30, 0.8f));
    ES::Centred(g, IMAGE_SPACEHALO, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawSpaceBurst(Graphics* g)
{
    Image* image = IMAGE_SPACEBURST;
    // The width is a divisor further down.
    if (!image || image->GetWidth() == 0)
        return;
    // Green drops from 255 to 155 in ten frames, yellow to orange. After that green and blue
    // climb: frame 30 gives 215 and 200, a pale red.
    int green = std::max(0, 255 - 10 * std::min(mFrame, 10)), blue = 0;
    if (mFrame > 10)
    {
        green = std::min(255, green + 3 * (mFrame - 10));
        blue = std::min(255, 10 * (mFrame - 10));
    }
    const float f = FadeOut(mFrame, mDuration, 10, 0.8f);
    const float wide = 200.0f / float(image->GetWidth());
    // Grows from natural size to 200 pixels wide in ten frames, then slowly on. For a picture 100
    // pixels wide the target is 2, and frame 5 gives 1.5. Both branches meet at frame 10.
    const float scale =
        mFrame < 10 ? float(mFrame) * (wide - 1.0f) / 10.0f + 1.0f : wide + float(mFrame - 10) * 0.01f;
    Transform t;
    t.Scale(scale, scale);
    const float s = ES::Scale();
    ES::Tint(g, 0xFF0000 | (green << 8) | blue, std::clamp(int(f * 255.0f), 0, 255), false);
    ES::Centred(g, image, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawSpaceBubble(Graphics* g)
{
    // Grows evenly from 0.2 to 1.7, with 0.95 at frame 20, and holds from frame 40.
    const float scale = mFrame < 40 ? float(mFrame) * 1.5f / 40.0f + 0.2f : 1.7f;
    Transform t;
    t.Scale(scale, scale);
    const float s = ES::Scale();
    ES::Tint(g, 0x4400FF, 255, true);
    ES::Dim(g, FadeOut(mFrame, mDuration, 30, 1.0f));
    ES::Centred(g, IMAGE_SPACEBUBBLE, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawSpaceStar(Graphics* g)
{
    // Green fades before red, so the star turns from pink to blue. With duration 60, frame 40 has
    // green 28 and red 255, frame 50 green 0 and red 155.
    const int green = mDuration - mFrame < 30 ? std::max(0, 128 - 10 * (mFrame - (mDuration - 30))) : 128;
    const int red = mDuration - mFrame < 20 ? std::max(0, 255 - 10 * (mFrame - (mDuration - 20))) : 255;
    Transform t;
    t.Scale(0.4f, 0.4f);
    const float s = ES::Scale();
    ES::Tint(g, (red << 16) | (green << 8) | 0xFF, 255, true);
    ES::Dim(g, FadeOut(mFrame, mDuration, 20, 1.0f));
    ES::Centred(g, IMAGE_SPACESTAR, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawFlowerSparkle(Graphics* g)
{
    const int left = mDuration - mFrame;
    const int alpha = left < 20 ? left * 255 / 20 : 255;
    const float s = ES::Scale();
    g->SetDrawMode(1);
    g->SetColor(Color(0x403010, std::clamp(alpha, 0, 255)));
    // Always two pixels square; only the position follows the screen scale.
    g->FillRect(int(mX * s - 1.0f), int(mY * s - 1.0f), 2, 2);
    ES::Finish(g);
}

void Effect::DrawLightningCrackle(Graphics* g)
{
    // Half the side in whole board units: with duration 130 it starts at 6 and loses one about
    // every 20 frames, reaching 0 before the end.
    const float r = float(int(float(mDuration - mFrame) * 0.05f));
    const float s = ES::Scale();
    ES::Tint(g, mColor, 255, true);
    ES::Square(g, IMAGE_SPACESTAR, int((mX - r) * s), int((mY - r) * s), int(2.0f * r * s));
    ES::Finish(g);
}

void Effect::DrawLightningBolt(Graphics* g)
{
    Board* board = ES::CurBoard();
    // A missing target counts as gone unless mParam3 says the bolt was aimed at the orb from the
    // start.
    if (!board || !mObj1.get() || (!mObj2.get() && mParam3 == 0))
        return;
    const float s = ES::Scale();
    // Read anew at each draw, so the bolt follows moving objects. From here on mX and mY hold
    // pixels, not board units.
    mX = mObj1->GetXPos() * s;
    mY = mObj1->GetYPos() * s;
    VaskVector2 end;
    if (mObj2.get())
        end = VaskVector2(mObj2->GetXPos() * s, mObj2->GetYPos() * s);
    else if (board->Logic() && board->Logic()->Orb())
        end = VaskVector2(float(board->Logic()->Orb()->mX) * s, board->Logic()->Orb()->mY * s);
    else
        return;

    const VaskVector2 delta(mX - end.x, mY - end.y);
    const float length = delta.Magnitude();
    Image* small = IMAGE_LIGHTNING_FRONT_SMALL;
    // The small front serves distances up to its own height; longer bolts repeat the large one.
    Image* front = small && length > float(small->GetHeight()) ? IMAGE_LIGHTNING_FRONT : small;
    // A front without height would cut the bolt into endless segments.
    if (!front || front->GetCelHeight() <= 0 || length <= 0.0f)
        return;
    const float frontHeight = float(front->GetCelHeight());
    const TRect<int> cel = front->GetCelRect((mFrame / 4) % ES::Columns(front));
    // Rounds up, so segments are squeezed and never stretched: 250 pixels with a front 100 high
    // make 3 segments of 83.3.
    const int n = int(std::ceil(length / frontHeight));
    const VaskVector2 step = delta / float(n);
    const float segment = length / float(n);
    const float rotation = std::atan2(step.x, step.y) + ES::kPi;
    Image* back = IMAGE_LIGHTNING_BACK;
    g->SetDrawMode(1);
    for (int k = 0; k < n; ++k)
    {
        // step points from the target back to the source, hence the minus signs; the half places
        // the centre in the middle of segment k.
        const float cx = mX + (-0.5f - float(k)) * step.x;
        const float cy = mY + (-0.5f - float(k)) * step.y;
        if (Graphics::Is3D() && back && back->GetHeight() > 0)
        {
            // The glow takes the bolt's colour, while the front drawn over it keeps its own, so
            // colouring is switched for each segment.
            g->SetColorizeImages(true);
            g->SetColor(Color(mColor));
            Transform t;
            t.Scale(0.5f, segment / float(back->GetHeight()));
            t.RotateRad(rotation);
            ES::Centred(g, back, t, cx, cy);
        }
        g->SetColorizeImages(false);
        Transform t;
        // Width shrinks half as much as height: a segment at 0.83 of its height is 0.92 wide.
        t.Scale(segment * 0.5f / frontHeight + 0.5f, segment / frontHeight);
        t.RotateRad(rotation);
        ES::Centred(g, front, t, cel, cx, cy);
    }
    ES::Finish(g);
}

void Effect::DrawPyramid(Graphics* g)
{
    PhysObj* obj = mObj1.get();
    if (!obj)
        return;
    const float ox = obj->GetXPos(), oy = obj->GetYPos();
    // The shift goes from the effect's start towards the object's own place, with the travel timed
    // to end five frames before the effect does.
    const float dx = InterpValF(mFrame, mDuration - 5, mX, ox) - ox;
    const float dy = InterpValF(mFrame, mDuration - 5, mY, oy) - oy;
    const bool visible = obj->mVisible;
    // The real object is moved, drawn and put back. An early return before the last Translate
    // would leave it displaced and visible.
    obj->Translate(dx, dy);
    obj->mVisible = true;
    obj->Draw(g);
    obj->mVisible = visible;
    obj->Translate(-dx, -dy);
}

void Effect::DrawPyramid2(Graphics* g)
{
    Image* image = IMAGE_PYRAMIDRAY;
    if (!mObj1.get() || !image || image->GetHeight() == 0)
        return;
    const float ox = mObj1->GetXPos(), oy = mObj1->GetYPos();
    const float s = ES::Scale();
    // The ray's length in pixels, so that it reaches the bumper on every screen.
    const float length = std::hypot(ox - mX, oy - mY) * InterpValF(mFrame, 5, 0.2f, 1.0f) * s;
    const int red = mFrame > 3000 ? std::clamp(int(136.0f + float(mFrame - 3000) * 6.0f), 0, 255) : 136;
    float f = 1.0f;
    // Fades in over 20 frames and out over the last 80; with duration 120, frame 60 gives 0.75.
    if (mFrame < 20)
        f = float(mFrame) / 20.0f;
    else if (mDuration - mFrame < 80)
        f = float(mDuration - mFrame) / 80.0f;
    ES::Tint(g, (red << 16) | 0xFF88, std::clamp(int(255.0f * f), 0, 255), true);
    Transform t;
    float sy = 1.0f;
    if (Graphics::Is3D())
    {
        sy = length / float(image->GetHeight());
        t.Scale(InterpValF(mFrame, 20, 0.5f, 1.0f), sy);
    }
    // Lifts the picture by half its scaled height so that its foot lies on the origin. This must
    // precede the rotation, which then swings the ray about its starting point.
    t.Translate(0.0f, -float(image->GetHeight()) * sy / 2.0f);
    // The y difference is reversed because screen y grows downward. A bumper straight above gives
    // pi / 2 - pi / 2 = 0, matching the upright picture.
    t.RotateRad(std::atan2(mY - oy, ox - mX) - ES::kPi / 2.0f);
    ES::Centred(g, image, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawDavor(Graphics* g)
{
    Board* board = ES::CurBoard();
    Image* image = IMAGE_DAVOR;
    if (!board || !image)
        return;
    float f = 1.0f;
    if (mFrame < 20)
        f = float(mFrame) / 20.0f;
    else if (mDuration - mFrame < 20)
        f = float(mDuration - mFrame) / 20.0f;
    const float s = ES::Scale();
    const bool right = mParam2 != 0;
    const int w = image->GetWidth(), h = image->GetHeight();
    const TRect<int> field(0, 0, int(float(board->FieldRect().mWidth) * s),
                           int(float(board->FieldRect().mHeight) * s));
    // The same factor moves both axes, so the picture slides in diagonally from the corner and out
    // the same way.
    const int y0 = field.mHeight - int(float(h) * f);
    const int x0 = right ? field.mWidth - int(float(w) * f) : -w + int(float(w) * f);

    TRect<int> clip = field;
    // The copy in the upper layer leaves out a strip along the bottom and the near side, where
    // things drawn between the two layers cover the cameo.
    if (mPriority > 0)
    {
        clip.mHeight -= EFFECT_MGR_DAVOR_OFFSET_Y;
        if (right)
            clip.mWidth -= EFFECT_MGR_DAVOR_OFFSET_X;
        else
        {
            clip.mX += EFFECT_MGR_DAVOR_OFFSET_X;
            clip.mWidth -= EFFECT_MGR_DAVOR_OFFSET_X;
        }
    }
    {
        // Clipping a copy leaves the clip of g untouched for the speech bubble and for later
        // effects.
        Graphics clipped(*g);
        clipped.ClipRect(clip);
        clipped.DrawImageMirror(image, x0, y0, right);
    }

    Image* bubble = IMAGE_DAVORSPEECH;
    // The bubble waits until the picture has fully risen and goes before it sinks: frames 21 to
    // 129 of 150.
    if (mFrame <= 20 || mFrame >= mDuration - 20 || !bubble)
        return;
    const int bw = bubble->GetWidth(), bh = bubble->GetHeight();
    // Placed on the side facing the middle of the field, above the picture.
    const int bx = right ? x0 - bw : x0 + w;
    const int by = y0 - bh;
    ES::Tint(g, 0xFFFFFF, 255, false);
    g->DrawImageMirror(bubble, bx, by, right);
    ES::Finish(g);
    if (Font* font = FONT_OVERLOAD16OUTLINE)
    {
        const Phrase& phrase = kDavorPhrases[DavorPhrase(mColor)];
        const std::wstring text = ES::Text(phrase.id, phrase.text);
        g->SetFont(font);
        g->DrawString(text, bx + (bw - font->StringWidth(text)) / 2,
                      by + (bh - font->GetHeight()) / 2 + font->GetHeight());
    }
}

Image* Effect::SpookyPoofImage(int variant, int& cel)
{
    // Variants 0 and 1 are the two cels of the first picture, 2 and 3 those of the second.
    cel = variant == 0 || variant == 2 ? 0 : 1;
    return variant == 0 || variant == 1 ? IMAGE_SPOOKYPOOF1 : IMAGE_SPOOKYPOOF2;
}

void Effect::DrawSpookyPoof(Graphics* g)
{
    int cel = 0;
    Image* image = SpookyPoofImage(mParam2, cel);
    const int left = mDuration - mFrame;
    const int alpha = left < 40 ? left * 255 / 40 : 255;
    if (!image || alpha <= 0)
        return;
    const float scale = float(mFrame) / 10.0f + 0.2f;
    Transform t;
    t.Scale(scale, scale);
    const float s = ES::Scale();
    ES::Tint(g, 0x44FF44, std::min(alpha, 255), false);
    // The limit keeps to the last cel when the picture has fewer than two.
    ES::Centred(g, image, t, image->GetCelRect(std::min(cel, image->mNumCols * image->mNumRows - 1)), mX * s,
                mY * s);
    ES::Finish(g);
}

void Effect::DrawSpookyGhost(Graphics* g)
{
    // mColor carries the first visible frame here, not a colour.
    const int start = mColor;
    if (mFrame < start)
        return;
    const float w = mParam2 != 0 ? -0.03f : 0.03f;
    const float q = mAngle + float(mFrame) * w;
    // A spiral: the distance grows by 1.5 per frame while the angle turns by w. The point of the
    // frame before, computed next, gives the heading.
    const float px = mX + 1.5f * float(mFrame) * std::cos(q), py = mY + 1.5f * float(mFrame) * std::sin(q);
    const float qx = mX + 1.5f * float(mFrame - 1) * std::cos(q - w);
    const float qy = mY + 1.5f * float(mFrame - 1) * std::sin(q - w);
    int alpha = 255;
    // With start 5 and duration 100 the ghost fades in over frames 5 to 15, is solid until 30,
    // then fades to the end.
    if (mFrame - start < 10)
        alpha = (mFrame - start) * 255 / 10;
    else if (mDuration - mFrame < 70)
        alpha = (mDuration - mFrame) * 255 / 70;
    if (alpha < 1)
        return;
    Transform t;
    t.RotateRad(std::atan2(py - qy, px - qx) - ES::kPi / 2.0f);
    const float s = ES::Scale();
    ES::Tint(g, 0xAAFFAA, std::min(alpha, 255), false);
    ES::Centred(g, IMAGE_SPOOKYGHOST, t, px * s, py * s);
    ES::Finish(g);
}

void Effect::DrawSpookyEyes(Graphics* g)
{
    Board* board = ES::CurBoard();
    if (!board || board->Field().mBalls.empty())
        return;
    const float s = ES::Scale();
    for (Ball* ball : board->Field().mBalls)
    {
        if (!IsSpooky(ball))
            continue;
        Graphics eyes(*g);
        eyes.SetColor(Color::White);
        const TRect<int> clip = eyes.mClipRect;
        const int top = int(float(board->FieldRect().mY) * s);
        // Moves the top edge of the clip to the top of the field and keeps its bottom: a clip from
        // 0 to 600 with top 50 becomes 50 and height 550.
        eyes.SetClipRect(clip.mX, top, clip.mWidth, clip.mY + clip.mHeight - top);
        // The ball is drawn again first, so that the eyes lie on top of it.
        ball->Draw(&eyes);
        eyes.SetDrawMode(1);
        ES::Centred(&eyes, IMAGE_SPOOKYEYES, Transform(), ball->mX * s, ball->mY * s);
    }
}

void Effect::DrawSpookySparkle(Graphics* g)
{
    // Ranges from 0 to 10 and serves directly as opacity out of 255, so a single sparkle is faint
    // and the trail builds up from many. With duration 50 the peak is frame 10, and frame 30 gives
    // 5.
    int strength = 10;
    if (mFrame < 10)
        strength = mFrame;
    else if (mDuration - mFrame < 40)
        strength = (mDuration - mFrame) * 10 / 40;
    if (strength < 1)
        return;
    Image* image = mParam2 == 0 ? IMAGE_SPOOKYTRAIL : IMAGE_SPACESTAR;
    if (!image)
        return;
    if (mParam2 == 0)
        ES::Tint(g, 0x60FF20, strength, false);
    else
        ES::Tint(g, 0x808020, 4 * strength, true);
    const float s = ES::Scale();
    g->DrawImage(image, int(mX * s - float(image->GetWidth()) / 2.0f),
                 int(mY * s - float(image->GetHeight()) / 2.0f));
    ES::Finish(g);
}

} // namespace Vask
