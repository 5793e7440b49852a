/*
 * Moves and paints the fever kinds of Effect. The update routines steer velocity, set colours and
 * spawn trail puffs through the current board's effect manager, and the draw routines turn mFrame
 * and mDuration into fades, sizes and angles. Both sides share the general fields mParam1 to
 * mParam3, whose meaning changes with the kind, so a value set by a spawner must match what the
 * drawing routine reads. The panel and rainbow helpers hold no state: they work out placement from
 * the frame and board height alone. Routines that paint scale field positions to pixels, set tint
 * and draw mode, then end with ES::Finish.
 */
#include "framework/core/MTRand.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/resources/AppProperties.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/FieldView.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/EffectSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Vask
{

namespace
{

using ES = EffectSupport;

// Where the fever score panel's picture has its title painted, in parts of its width and height:
// at most two thirds of the width, centred, in the rows 9 to 35 of 92.
constexpr float kFeverTitleLeft = 0.17f;
constexpr float kFeverTitleTop = 9.0f / 92.0f;
constexpr float kFeverTitleBottom = 35.0f / 92.0f;

// n must not be zero, since the remainder would be undefined. The ball picker below checks for an
// empty list before it calls this.
int R(int n)
{
    return Rand() % n;
}

// 1 - r(200) / 100: a jitter of -1 to 1.
float Jitter()
{
    return 1.0f - float(R(200)) / 100.0f;
}

// The part of a convex polygon between the columns left and right, its texture coordinates
// carried along the cut edges.
std::vector<TriVertex> ClipToColumns(const std::vector<TriVertex>& polygon, float left, float right)
{
    // Cuts in two passes, first against the left edge and then the right, each pass reading the
    // polygon the last one left. The input must be convex and its points listed in order round the
    // outline.
    std::vector<TriVertex> out = polygon;
    for (const float side : {-1.0f, 1.0f})
    {
        const float edge = side < 0.0f ? left : right;
        // Positive inside: x >= left, or x <= right.
        const auto inside = [&](const TriVertex& p) { return side < 0.0f ? p.x - edge : edge - p.x; };
        std::vector<TriVertex> in;
        // Swapping with the new empty vector hands over the current polygon and leaves out empty
        // for this pass to fill.
        in.swap(out);
        for (size_t i = 0; i < in.size(); ++i)
        {
            const TriVertex& a = in[i];
            // The remainder joins the last point back to the first, so the closing edge is cut as
            // well.
            const TriVertex& b = in[(i + 1) % in.size()];
            const float da = inside(a), db = inside(b);
            if (da >= 0.0f)
                out.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f))
            {
                // The ends lie on different sides, so da - db cannot be zero. With left = 0, a.x =
                // -10 and b.x = 30, da is -10 and db 30, t is 0.25 and the new point lands on x =
                // 0.
                const float t = da / (da - db);
                out.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                                 a.v + (b.v - a.v) * t, a.color);
            }
        }
    }
    return out;
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// n must lie between 0 and the ball count less one, as the iterator is dereferenced unchecked. The
// pointer is borrowed: the board's list keeps ownership.
Ball* NthBall(Board* board, int n)
{
    auto it = board->Field().mBalls.begin();
    std::advance(it, n);
    return it->get();
}

// A filled square of side 2 half around (x, y) pixels, in the context's colour.
void Dot(Graphics* g, float x, float y, int half)
{
    g->FillRect(int(x - float(half)), int(y - float(half)), 2 * half, 2 * half);
}

// A trail puff behind a spawner or crackle: layer 2 near the top of the field, else 0.
Effect* AddTrail(float x, float y)
{
    // Callers check beforehand that there is a board. The puff goes to the back of its list, so an
    // EffectMgr walk still on that layer or an earlier one reaches it in the same pass, and
    // std::list keeps the walk's iterator valid.
    Board* board = ES::CurBoard();
    return board->Effects()->AddEffect(EffectType::FeverTrail, x, y, y < 150.0f ? 2 : 0, false);
}

} // namespace

// Without 3D the stars come from ready-made sizes, three per colour; with 3D there is one picture
// per colour and DrawFeverStar scales it. Colours outside 0 to 3 fall through to the glow star in
// both cases.
Image* Effect::FeverStarImage(int colour, int size, bool is3D)
{
    if (!is3D && colour >= 0 && colour <= 3)
    {
        Image* const presized[12] = {IMAGE_FEVERSTAR00, IMAGE_FEVERSTAR01, IMAGE_FEVERSTAR02,
                                     IMAGE_FEVERSTAR03, IMAGE_FEVERSTAR04, IMAGE_FEVERSTAR05,
                                     IMAGE_FEVERSTAR06, IMAGE_FEVERSTAR07, IMAGE_FEVERSTAR08,
                                     IMAGE_FEVERSTAR09, IMAGE_FEVERSTAR10, IMAGE_FEVERSTAR11};
        // Colour 2 at size 30 gives class 1 and so entry 2 * 3 + 1 = 7. The table's order, colour
        // first and then rising size, must be kept.
        const int sizeClass = size >= 40 ? 2 : (size >= 30 ? 1 : 0);
        return presized[colour * 3 + sizeClass];
    }
    switch (colour)
    {
    case 1:
        return IMAGE_FEVERSTAR_RED;
    case 2:
        return IMAGE_FEVERSTAR_GREEN;
    case 3:
        return IMAGE_FEVERSTAR_BLUE;
    default:
        return IMAGE_FEVERGLOWSTAR;
    }
}

// The scaled part is cut to a whole number before the fixed 28 is added: a height of 640 gives 140
// + 28 = 168, and 480 gives 105 + 28 = 133.
int Effect::FeverPanelTop(int boardHeight)
{
    // Below the launcher's reach (y 157 of 600 on a 640 high board). The tally's line stands a
    // little lower on short boards (its place carries a term in 1 / height): the panel follows it.
    return int(float(boardHeight) * 131.25f / 600.0f) + 28;
}

// Runs from a quarter turn at frame 0 to upright after kFeverPanelSwing frames, holds there, and
// returns to the quarter turn at duration. The entry test comes first, so it wins where a short
// duration makes the two swings overlap.
float Effect::FeverPanelAngle(int frame, int duration)
{
    constexpr float kSwing = float(kFeverPanelSwing);
    if (frame < kFeverPanelSwing)
        return (1.0f - float(frame) / kSwing) * (-ES::kPi / 2.0f);
    // It leaves the way it came: swinging on across the field it would pass under the balls'
    // bonus texts rising beside the tube.
    if (frame > duration - kFeverPanelSwing)
        return (1.0f - float(duration - frame) / kSwing) * (-ES::kPi / 2.0f);
    return 0.0f;
}

// Gives the point DrawFeverScoreText turns the panel about, so both must round alike: half the
// width is taken off, the result cut to a whole number, and the half added back. Height 600 and
// width 200 give (325, 159 + 420 = 579).
VaskVector2 Effect::FeverPanelPivot(int boardHeight, int panelWidth)
{
    const float h = float(boardHeight);
    const int x = int(h * 325.0f / 600.0f - float(panelWidth / 2));
    return VaskVector2(float(x + panelWidth / 2),
                       float(FeverPanelTop(boardHeight) + int(h * 420.0f / 600.0f)));
}

void Effect::RainbowSpan(int frame, int duration, int points, int& start, int& end)
{
    // The arc grows by one and a half points a frame: with 126 points it reaches the last, 125, at
    // frame 84. points must be at least 1, or the clamp's bounds would cross.
    end = std::clamp(int(float(frame) * 1.5f), 0, points - 1);
    start = 0;
    if (duration > 0 && frame > duration - 40)
    {
        // In the last 40 frames the far end is held and the near end chases it. With 20 frames
        // left and 126 points, start is 20 * 125 / 40 = 62; at duration it meets end and nothing
        // remains to draw.
        end = points - 1;
        start = std::max(0, (40 - (duration - frame)) * (points - 1) / 40);
    }
}

// --- Update routines ---

void Effect::UpdateSparkleFever()
{
    Board* board = ES::CurBoard();
    if (!board)
        return;
    // The puffs shrink as the sparkle ages: n is 6 at frame 0, 2 at frame 20 and 1 from frame 21
    // on, so mParam1 goes from 10 to 5.
    const int n = std::max(1, 60 / (mFrame + 10));
    Effect* trail = AddTrail(mX, mY);
    trail->mDuration = 25;
    // DrawFeverTrail reads this as flags: 4 picks the star picture and 1 lets the hue run with the
    // frame instead of using mColor.
    trail->mParam2 = 7;
    trail->mVelX = Jitter() * 0.1f + mVelX * 0.25f;
    trail->mVelY = Jitter() * 0.1f + mVelY * 0.25f;
    trail->mParam1 = n + 4;
    trail->mColor = AppProperties::HSLToRGB(mFrame % 255, 255, 128);
    trail->mFrame = -1;

    if (board->Field().mBalls.empty() || mFrame < 20)
        return;
    // The doubled remainder keeps the index in range for a negative mParam2: -1 with three balls
    // gives 2. The index is worked out afresh each time, so the target can change when the number
    // of balls does.
    Ball* ball =
        NthBall(board, ((mParam2 % int(board->Field().mBalls.size())) + int(board->Field().mBalls.size())) %
                           int(board->Field().mBalls.size()));
    const float dx = ball->mX - mX, dy = ball->mY - mY;
    // This is the distance to the power 1.2, so the pull of 1.7 * distance / q weakens only
    // slowly: 1.7 at one pixel, about 0.68 at a hundred. It is zero when sparkle and ball
    // coincide, hence the return before the division.
    const float q = std::pow(dx * dx + dy * dy, 0.6f);
    if (q <= 0.0f)
        return;
    mVelX = mVelX * 0.95f + dx * 1.7f / q;
    mVelY = mVelY * 0.95f + dy * 1.7f / q;
    const float speed2 = mVelX * mVelX + mVelY * mVelY;
    // Dividing by the squared speed turns a speed v into 6 / v, so 2 becomes 3 and 1 becomes 6. A
    // standstill is left out because it has no direction and would divide by zero.
    if (speed2 > 0.0f && speed2 < 6.0f)
    {
        mVelX = mVelX * 6.0f / speed2;
        mVelY = mVelY * 6.0f / speed2;
    }
}

void Effect::UpdateFeverStar()
{
    if (mX < 0.0f || mX > 650.0f)
        mVelX = -mVelX;
    if (mY > 630.0f)
        EndNow();
}

void Effect::UpdateFeverSpark()
{
    // Counted before the early returns, so the twinkle in DrawFeverSpark goes on while the motion
    // below is skipped.
    mParam2 += 1;
    Board* board = ES::CurBoard();
    if (mParam3 == 0 || !board || (board->Field().mSlowMo && board->Field().mSlowMoSkip))
        return;
    if (board->Field().mBalls.empty())
    {
        mVelX *= 0.95f;
        mVelY *= 0.95f;
        return;
    }
    Ball* ball = NthBall(board, R(int(board->Field().mBalls.size())));
    const float dx = mX - ball->mX, dy = mY - ball->mY;
    if (dx == 0.0f && dy == 0.0f)
        return;
    // The floor of 4 limits the push close to a ball: at one pixel it is 2 / 4 = 0.5 instead of 2.
    // From a squared distance of 1000, about 32 pixels, the spark just loses speed.
    const float r2 = std::max(4.0f, dx * dx + dy * dy);
    if (r2 >= 1000.0f)
    {
        mVelX *= 0.95f;
        mVelY *= 0.95f;
        return;
    }
    const float vx = mVelX + dx * 2.0f / r2, vy = mVelY + dy * 2.0f / r2;
    // Turns the velocity by 0.04 radians a step without changing its length, so sparks curl one
    // way or the other by mParam3.
    const float t = mParam3 == 1 ? -0.04f : 0.04f;
    mVelX = vx * std::cos(t) + vy * std::sin(t);
    mVelY = vy * std::cos(t) - vx * std::sin(t);
}

void Effect::UpdateFeverCrackle()
{
    mColor = AppProperties::HSLToRGB(((mParam2 % 255) + 255) % 255, 255, 128);
    if (!ES::Accelerated() || mFrame != mParam3 || !ES::CurBoard() || !ES::AllPegsCleared())
        return;
    const float x = mX + float(R(2));
    const float y = mY + float(R(2));
    Effect* star = AddTrail(x, y);
    star->mDuration = 25;
    // 6 has the star flag but not the hue flag, so DrawFeverTrail paints this one in the mColor
    // copied below.
    star->mParam2 = 6;
    star->mVelX = Jitter() * 3.6f + mVelX;
    star->mVelY = Jitter() * 3.6f + mVelY;
    star->mParam1 = 4;
    star->mGravity = mGravity;
    star->mColor = mColor;
    star->mFrame = -1;
}

void Effect::UpdateFeverScoreText() {}

void Effect::UpdateCatcherMote()
{
    // DrawCatcherMote subtracts mY from the catcher's height, so a positive speed here means
    // rising, slowing by one percent each update.
    mVelY *= 0.99f;
}

void Effect::UpdateNukeStreak() {}

// --- Draw routines ---

void Effect::DrawFeverRay(Graphics* g)
{
    Image* image = IMAGE_FEVERRAY;
    if (!image || image->GetHeight() == 0)
        return;
    const int rgb = mParam2 == 1 ? 0x052210 : (mParam2 == 0 ? 0x111122 : 0x332210);
    float f = 1.0f;
    if (mFrame < 20)
        f = float(mFrame) / 20.0f;
    else if (mFrame > mDuration - 80)
        f = float(mDuration - mFrame) / 80.0f;
    const float h = float(image->GetHeight());
    // The ray starts mParam1 pixels long and grows by 0.4 percent of the picture's height a frame.
    // A 200 high picture with mParam1 = 300 has scale 1.5 at first and 1.7, or 340 pixels, at
    // frame 50.
    const float sy = float(mParam1) / h + float(mFrame) * 0.004f;
    Transform t;
    t.Scale(1.0f, sy);
    // Shifting by half the scaled height before the turn makes the ray swing about its end. Done
    // after the turn, it would spin about its middle.
    t.Translate(0.0f, -(h / 2.0f) * sy);
    t.RotateRad(mAngle + mAngleSpeed * float(mFrame));
    const float s = ES::Scale();
    ES::Tint(g, rgb, 255, true);
    ES::Dim(g, std::max(0.0f, f));
    ES::Centred(g, image, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawFeverStar(Graphics* g)
{
    const bool is3D = Graphics::Is3D();
    // A colour outside 0..3 (only a damaged record holds one) draws as the glow star.
    const int colour = mParam2 >= 0 && mParam2 <= 3 ? mParam2 : 0;
    Image* image = FeverStarImage(colour, mParam1, is3D);
    if (!image || image->GetWidth() == 0)
        return;
    Transform t;
    if (mAngleSpeed != 0.0f)
        t.RotateRad(mAngle + mAngleSpeed * float(mFrame));
    if (is3D)
    {
        const float scale = float(mParam1) / float(image->GetWidth());
        t.Scale(scale, scale);
    }
    const bool fading = mFrame > mDuration - 50;
    // The glow star takes its colour from mColor, while the other pictures carry their own and are
    // drawn untinted until the last 50 frames. With 25 frames left their alpha is 127.
    if (colour == 0)
    {
        ES::Tint(g, mColor, 255, true);
        if (fading)
            ES::Dim(g, float(mDuration - mFrame) / 50.0f);
    }
    else if (fading)
        ES::Tint(g, 0xFFFFFF, std::clamp((mDuration - mFrame) * 255 / 50, 0, 255), false);
    const float s = ES::Scale();
    ES::Centred(g, image, t, mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawFeverSpark(Graphics* g)
{
    const float s = ES::Scale();
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    if (mParam3 == 0)
    {
        g->SetColor(Color(AppProperties::HSLToRGB(int(float(mFrame) * 2.0f) % 255, 255, 128)));
        // With mParam3 at 0, mColor is not a colour but an offset that sets sparks out of step.
        // The sum is made in 64 bits so it cannot overflow, then folded into a rise and fall: 20
        // becomes 10, a brightness of 50 / 255.
        int p = int(((int64_t(mParam2) + mColor) % 30 + 30) % 30);
        if (p > 15)
            p = 30 - p;
        ES::Dim(g, float(p * 75 / 15) / 255.0f);
        Dot(g, mX * s, mY * s, mParam1);
    }
    else
    {
        const float speed = Length(mVelX, mVelY);
        g->SetColor(Color(mColor & 0xFFFFFF, std::min(255, int(speed * 30.0f + 16.0f))));
        if (Graphics::Is3D())
        {
            Transform t;
            t.Scale(0.35f, speed * 0.3f + 0.05f);
            // The streak is stretched along y, so the angle is measured from the vertical: x goes
            // first into atan2, the reverse of its usual order.
            t.RotateRad(std::atan2(mVelX, mVelY) + ES::kPi);
            ES::Centred(g, IMAGE_STREAK, t, mX * s, mY * s);
        }
        else
            Dot(g, mX * s, mY * s, mParam1);
    }
    ES::Finish(g);
}

void Effect::DrawFeverTrail(Graphics* g)
{
    const bool star = (mParam2 & 4) != 0;
    Image* image = star ? IMAGE_SPACESTAR : IMAGE_FEVERTRAIL;
    if (!image)
        return;
    const int rgb =
        (mParam2 & 1) != 0 ? AppProperties::HSLToRGB(int(float(mFrame) * 2.0f) % 255, 255, 128) : mColor;
    const float s = ES::Scale();
    ES::Tint(g, rgb, star ? 0x60 : 255, true);
    if (mDuration < mFrame + 10)
        ES::Dim(g, float(std::clamp(mDuration - mFrame, 0, 10)) / 10.0f);
    if (star)
        ES::Square(g, image, int(mX * s - float(mParam1)), int(mY * s - float(mParam1)), 2 * mParam1);
    else if (Graphics::Is3D())
    {
        // The scale would reach zero at frame 275, so the test below keeps a longer-lived puff
        // from being drawn mirrored.
        const float scale = 1.1f - float(mFrame) * 0.004f;
        if (scale > 0.0f)
        {
            Transform t;
            t.Scale(scale, scale);
            ES::Centred(g, image, t, mX * s, mY * s, true);
        }
    }
    else
        ES::Centred(g, image, Transform(), mX * s, mY * s);
    ES::Finish(g);
}

void Effect::DrawFeverCrackle(Graphics* g)
{
    // Small until frame mParam3, then sized by the frames left: 20 left gives a half side of 7,
    // shrinking to nothing at the end.
    const int half = mFrame < mParam3 ? 2 : int(float(mDuration - mFrame) * 0.35f);
    const float s = ES::Scale();
    ES::Tint(g, mColor, 255, true);
    ES::Square(g, IMAGE_SPACESTAR, int(mX * s - float(half)), int(mY * s - float(half)), 2 * half);
    ES::Finish(g);
}

void Effect::DrawFeverScoreText(Graphics* g)
{
    // One opaque plate with its title painted in, drawn with alpha.
    Image* image = IMAGE_FEVERSCORE;
    if (!image)
        return;
    const int h = FieldView::BoardHeight();
    const float angle = FeverPanelAngle(mFrame, mDuration);
    const int y = FeverPanelTop(h);
    // It swings in and out about a point far below its middle.
    const int cx = image->GetWidth() / 2, cy = int(float(h) * 420.0f / 600.0f);
    const TRect<int> src(0, 0, image->GetWidth(), image->GetHeight());
    // It swings through the field's window, behind the frame's columns.
    Graphics window = ES::FieldWindow(*g);
    window.SetDrawMode(0);
    const int x = int(float(h) * 325.0f / 600.0f - float(image->GetWidth() / 2));
    window.DrawImageRotated(image, x, y, angle, cx, cy, &src);
    // Swinging in or out it passes the window's edges on its way, as a slide does.
    if (TextDrawObserver* observer = GetTextDrawObserver(); observer != nullptr && angle != 0.0f)
        observer->ScrollingViewDrawn(window.mClipRect, true, true);
    // Its title is painted in: the text checks read that band of the picture as words.
    VaskTransform2D turn;
    // Repeats the picture's rotation for the title's corners: pivot to the origin, turn, then back
    // to its place on screen. Another order would part the reported words from the painted ones.
    turn.Translate(float(-cx), float(-cy));
    turn.RotateRad(angle);
    turn.Translate(float(x + cx), float(y + cy));
    const float w = float(image->GetWidth()), ph = float(image->GetHeight());
    const float left = w * kFeverTitleLeft, right = w * (1.0f - kFeverTitleLeft);
    const float top = ph * kFeverTitleTop, bottom = ph * kFeverTitleBottom;
    window.ReportLabel(L"FEVER SCORE", {turn * VaskVector2(left, top), turn * VaskVector2(right, top),
                                        turn * VaskVector2(right, bottom), turn * VaskVector2(left, bottom)});
    ES::Finish(g);
}

void Effect::DrawFeverRainbow(Graphics* g)
{
    Image* image = IMAGE_FEVERRAINBOW;
    if (!Graphics::Is3D() || !image)
        return;
    const float h = float(FieldView::BoardHeight()), s = ES::Scale();
    const float cx = mX * s, cy = mY * s;
    float rx = 370.0f * h / 600.0f, ry = 350.0f * h / 600.0f, band = 100.0f * h / 600.0f;
    float alpha = 255.0f, fade = 1.0f;
    if (mFrame > mDuration - 40)
    {
        alpha = float((mDuration - mFrame) * 255 / 40);
        fade = alpha / 255.0f;
        band *= fade;
    }
    // Centres the band on its radius: at height 600 the outer ring is 420 wide and the inner 320,
    // around 370. As the band thins in the fade, both rings close in on that middle line.
    rx += band / 2.0f;
    ry += band / 2.0f;
    constexpr int kPoints = 126;
    float arc[2][kPoints][2];
    for (auto& ring : arc)
    {
        for (int i = 0; i < kPoints; ++i)
        {
            const float t = float(i) * 0.025f;
            ring[i][0] = cx + rx * std::cos(t);
            ring[i][1] = cy - ry * std::sin(t);
        }
        // The last angle is 125 * 0.025 = 3.125, just short of half a turn, so its height is set
        // to the first point's to bring both feet level.
        ring[kPoints - 1][1] = ring[0][1];
        rx -= band;
        ry -= band;
    }
    // The arc is seen through the field only: the frame's sides are not its sky.
    const float fieldRight = float(Board::kFieldWidth) * s;
    int start, end;
    RainbowSpan(mFrame, mDuration, kPoints, start, end);
    // Steps through 50 columns of the picture, one every two frames, and the added half samples a
    // column's middle: frame 10 gives 5.5 / 50 = 0.11.
    const float u = (float((mFrame / 2) % 50) + 0.5f) / 50.0f;
    // The share of the band's width kept at point j while fading: full at end, down to fade at
    // start. The test avoids dividing by zero when the span is empty.
    const auto narrow = [&](int j)
    { return end > start ? 1.0f - (1.0f - fade) * float(end - j) / float(end - start) : 1.0f; };
    g->SetDrawMode(0);
    g->SetColorizeImages(true);
    for (int i = start; i < end; ++i)
    {
        float outer0[2] = {arc[0][i][0], arc[0][i][1]}, outer1[2] = {arc[0][i + 1][0], arc[0][i + 1][1]};
        const float* inner0 = arc[1][i];
        const float* inner1 = arc[1][i + 1];
        int a = int(alpha);
        if (fade < 1.0f)
        {
            const float k0 = narrow(i), k1 = narrow(i + 1);
            for (int c = 0; c < 2; ++c)
            {
                outer0[c] = inner0[c] + (outer0[c] - inner0[c]) * k0;
                outer1[c] = inner1[c] + (outer1[c] - inner1[c]) * k1;
            }
            // The fourth power makes the thin tail vanish well before the head: a share of 0.5
            // leaves a sixteenth of the alpha.
            a = int(alpha * k1 * k1 * k1 * k1);
        }
        g->SetColor(Color(0xFFFFFF, std::clamp(a, 0, 255)));
        const TriVertex o0(outer0[0], outer0[1], u, 0.0f), o1(outer1[0], outer1[1], u, 0.0f);
        const TriVertex i0(inner0[0], inner0[1], u, 1.0f), i1(inner1[0], inner1[1], u, 1.0f);
        // The corners go round the quad, as the clipper needs. Its result is drawn as a fan from
        // the first point, and a piece wholly outside comes back empty and draws nothing.
        const std::vector<TriVertex> piece = ClipToColumns({o0, o1, i1, i0}, 0.0f, fieldRight);
        for (size_t k = 2; k < piece.size(); ++k)
            g->DrawTriangleTex(image, piece[0], piece[k - 1], piece[k]);
    }
    ES::Finish(g);
}

void Effect::DrawCatcherGlow(Graphics* g)
{
    if (!mObj1.get())
        return;
    const float bx = mObj1->GetXPos(), by = mObj1->GetYPos() - 57.0f;
    int alpha = 255;
    if (mFrame < 20)
        alpha = mFrame * 255 / 20;
    else if (mFrame > mDuration - 30)
        alpha = (mDuration - mFrame) * 255 / 30;
    alpha = std::clamp(int(float(alpha) * 0.9f), 0, 255);
    const float s = ES::Scale();
    ES::Tint(g, 0xFFFF88, alpha, false);
    ES::Centred(g, IMAGE_CATCHERGLOW, Transform(), bx * s, by * s);
    g->SetDrawMode(1);
    ES::Centred(g, IMAGE_CATCHERGLOW, Transform(), bx * s, by * s);
    if (mParam2 != 0 && mDuration != 0)
    {
        // One full turn over the effect's life. The smaller picture turns the opposite way;
        // without 3D neither turns.
        const float turn = float(mFrame) * 2.0f * ES::kPi / float(mDuration);
        Transform first, second;
        second.Scale(0.66f, 0.66f);
        if (Graphics::Is3D())
        {
            first.RotateRad(turn + ES::kPi);
            second.RotateRad(ES::kPi - turn);
        }
        ES::Centred(g, IMAGE_PYRAMIDBALL, first, bx * s, (by + 45.0f) * s);
        ES::Centred(g, IMAGE_PYRAMIDBALL, second, bx * s, (by + 45.0f) * s);
    }
    ES::Finish(g);
}

void Effect::DrawCatcherMote(Graphics* g)
{
    if (!mObj1.get() || mDuration == 0)
        return;
    float px = mObj1->GetXPos() + mX, py = mObj1->GetYPos() - mY;
    const float t = float(mFrame) / float(mDuration);
    // mParam3 serves as a seed, so each mote keeps its own path without storing more. A value of
    // 20 gives f = 8.33, a start 3/17 of the way round and a radius of 5 / 0.7 = 7.1 pixels.
    const float f = 9.0f - float(mParam3 % 13 + 5) / 18.0f;
    const float h = float(mParam3 % 17) / 17.0f;
    const float r = float((mParam3 + 7) % 11) / 0.7f;
    const float w = t * 0.44f * f + h * 2.0f * ES::kPi;
    px += r * std::sin(w);
    py += r * std::cos(w);
    // Bigger motes are fainter: mParam2 of 1, 2 and 3 start from 255, 155 and 55. From 4 on the
    // value is negative and the clamp below makes it 0.
    int alpha = 255 - (mParam2 - 1) * 100;
    if (mFrame < 20)
        alpha = mFrame * alpha / 20;
    else if (mDuration - mFrame < 30)
        alpha = (mDuration - mFrame) * alpha / 30;
    alpha = std::clamp(int(float(alpha) * 0.9f), 0, 255);
    const float s = ES::Scale();
    ES::Tint(g, 0xFFFF88, alpha, true);
    ES::Square(g, IMAGE_SPACESTAR, int(px * s - float(mParam2)), int(py * s - float(mParam2)), 2 * mParam2);
    ES::Finish(g);
}

void Effect::DrawRainbowSpark(Graphics* g)
{
    if (!Graphics::Is3D())
        return;
    // Folds the frame count into a 30-frame rise and fall, offset by mParam1, which peaks at a
    // faint 25 / 255.
    int p = ((mFrame + mParam1) % 30 + 30) % 30;
    if (p > 15)
        p = 30 - p;
    const float s = ES::Scale();
    g->SetDrawMode(1);
    g->SetColor(Color(mColor & 0xFFFFFF));
    ES::Dim(g, float(p * 25 / 15) / 255.0f);
    g->FillRect(int(mX * s - 1.0f), int(mY * s - 1.0f), 2, 2);
    ES::Finish(g);
}

// Kept only so saved records of these kinds load: they draw nothing and only move.
void Effect::DrawFeverNuke(Graphics*) {}
void Effect::DrawNukeStreak(Graphics*) {}

} // namespace Vask
