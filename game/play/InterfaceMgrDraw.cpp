#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

constexpr int kDrawNormal = 0;
constexpr int kDrawAdditive = 1;
// The "_B" frame turns by the single-precision value of a quarter turn.
constexpr double kQuarterTurn = 1.5707963705062866;
// The lowest light's top (board units); the lights stack upward from it inside the fever frame.
constexpr int kFeverLightsTopY = 479;
constexpr int kFeverLightSpacing = 14;
constexpr int kFeverGlowPattern[6] = {0, 1, 3, 7, 6, 4};
// An unlit light of the fever meter: its own picture darkened to a plum socket.
const Color kFeverSocketTint(0x5a3a66);
// The shot meter's lights still to fill: its own picture darkened to a navy socket.
const Color kMeterSocketTint(0x5070a0);
// The bands around the letterboxed layout: a deep night blue.
const Color kLetterboxColor(0x0b0733);
// Rows of the top rail (base pixels) above the fever meter's frame, where a cleared level's
// ribbons stand; a left-handed board's ball tube frame leaves them clear too.
constexpr int kColumnRailRows = 15;

int Units(int c, int boardHeight)
{
    return LevelToPixels(static_cast<float>(c), boardHeight);
}

int Width(Image* image)
{
    return image ? image->mWidth : 0;
}

void DrawAt(Graphics* g, Image* image, int x, int y)
{
    if (image)
        g->DrawImage(image, x, y);
}

// Draws a frame button with its own drawing switched on only for this call.
void DrawButtonImage(Graphics* g, SkelvButton* button)
{
    if (button == nullptr)
        return;
    g->Translate(button->mX, button->mY);
    button->SetDraw(true);
    button->Draw(g);
    button->SetDraw(false);
    g->Translate(-button->mX, -button->mY);
}

void NormalMode(Graphics* g)
{
    g->SetDrawMode(kDrawNormal);
    g->SetColorizeImages(false);
}

// A plate cut from a side bar (a vertical pillar of the wide display's gutters) to fill one
// letterbox band: the pillar's outer and inner edges side by side, as thick as the band, its end
// caps at the band's ends and its middle repeated between them. Across a horizontal band the
// pieces are turned a quarter.
void DrawLetterboxPlate(const Graphics& base, Image* pillar, const TRect<int>& dest, bool across)
{
    if (pillar == nullptr || dest.mWidth <= 0 || dest.mHeight <= 0)
        return;
    const int pw = pillar->GetWidth(), ph = pillar->GetHeight();
    const int thickness = across ? dest.mHeight : dest.mWidth;
    const int length = across ? dest.mWidth : dest.mHeight;
    const int outer = std::min(thickness / 2, pw / 2);
    const int inner = std::min(thickness - outer, pw - outer);
    const int cap = std::min(ph / 8, length / 2);
    const int middle = ph - 2 * cap;
    if (outer <= 0 || cap <= 0 || middle <= 0)
        return;
    Graphics g(base);
    g.ClipRect(dest);
    const auto piece = [&](int srcX, int srcY, int w, int h, int along, int offset)
    {
        const TRect<int> src(srcX, srcY, w, h);
        if (!across)
        {
            g.DrawImage(pillar, dest.mX + offset, dest.mY + along, src);
            return;
        }
        // Turned about its centre, the piece covers h x w with its centre at the footprint's.
        const float cx = float(dest.mX + along) + float(h) / 2, cy = float(dest.mY + offset) + float(w) / 2;
        g.DrawImageRotatedF(pillar, cx - float(w) / 2, cy - float(h) / 2, kQuarterTurn, &src);
    };
    const auto segment = [&](int srcY, int h, int along)
    {
        // The quarter turn mirrors the plate across the band: there the inner edge comes first.
        piece(0, srcY, outer, h, along, across ? inner : 0);
        piece(pw - inner, srcY, inner, h, along, across ? 0 : outer);
    };
    segment(0, cap, 0);
    for (int along = cap; along < length - cap; along += middle)
        segment(cap, middle, along);
    segment(ph - cap, cap, length - cap);
    // The plate's marquee: the bar's column of bulbs (one a tenth of its length, a third of its
    // width across, centred) laid evenly down the band's middle, clear of the end caps, where the
    // band is thick enough to show the panel around them.
    const int step = ph / 10, column = pw / 3;
    if (step <= 0 || column <= 0 || thickness < 2 * column)
        return;
    // A bulb's cell holds half a stud at each end: the run's ends leave theirs out.
    const int count = (length - cap) / step, trim = step / 8;
    const int start = (length - count * step) / 2;
    for (int i = 0; i < count; ++i)
    {
        const int head = i == 0 ? trim : 0, tail = i == count - 1 ? trim : 0;
        piece((pw - column) / 2, (ph - step) / 2 + head, column, step - head - tail, start + i * step + head,
              (thickness - column) / 2);
    }
}

} // namespace

void InterfaceMgr::DrawTubeFrame(Graphics* g)
{
    Image* frame = GetSkinImage(mBallFrameImageId);
    const int x = INTERFACE_BALLOTRON_OFFSET_X - 1;
    const PlayerInfo* profile = mApp->mPlayerInfo;
    if (frame == nullptr || !(profile && profile->mLeftHanded))
    {
        DrawAt(g, frame, x, 0);
        return;
    }
    // Left-handed, a cleared level's ribbons stand on the rail above this column (the
    // fast-forward button has gone to the fever meter's side): the frame's top comes down below
    // them, level with the fever meter's frame, and gives up as many rows of its plain middle.
    const int drop = kColumnRailRows * LayoutUnit();
    const int w = frame->GetWidth(), h = frame->GetHeight(), half = h / 2;
    g->DrawImage(frame, x, drop, TRect<int>(0, 0, w, half));
    g->DrawImage(frame, x, half + drop, TRect<int>(0, half + drop, w, h - half - drop));
}

int InterfaceMgr::BottomRailRows() const
{
    // Drawn a quarter turn round, the rail's width is the rows it covers.
    Image* frameB = GetSkinImage(mFrameBImageId);
    return frameB ? frameB->mWidth : 0;
}

void InterfaceMgr::DrawBack(Graphics* g)
{
    const int x0 = INTERFACE_BALLOTRON_OFFSET_X - 1;
    Image* tubeFrame = GetSkinImage(mBallFrameImageId);
    DrawTubeFrame(g);
    DrawAt(g, IMAGE_IP_BALLOTRON_BADGE, x0 + INTERFACE_BALLOTRON_BADGE_OFFSET_X,
           INTERFACE_BALLOTRON_BADGE_OFFSET_Y);
    DrawAt(g, GetSkinImage(mLeftWindowImageId), x0 + Width(tubeFrame), 0);
    Image* feverFrame = GetSkinImage(mFeverFrameImageId);
    DrawAt(g, feverFrame, BOARD_W - Width(feverFrame), 0);
    DrawAt(g, IMAGE_IP_FEVERMETER_BADGE, BOARD_W - Width(IMAGE_IP_FEVERMETER_BADGE),
           INTERFACE_FEVERMETER_BADGE_OFFSET_Y);
    if (Image* rightWindow = GetSkinImage(mRightWindowImageId))
        g->DrawImage(rightWindow, BOARD_W - Width(feverFrame) - rightWindow->mWidth, 0);
    // The bottom rail runs under the field only, edge to edge, between the two columns' frames.
    if (Image* frameB = GetSkinImage(mFrameBImageId))
        g->DrawImageRotated(frameB, mBoard->ScaledFieldRect().mX, SCREEN_HEIGHT, kQuarterTurn, 0, 0);

    DrawBalls(g);

    if (mBoard->Zoom().mAmount > 0)
        for (SkelvButton* button : {mBoard->MenuButton(), mBoard->ReplayButton()})
            if (button)
                button->mIsDown = false;
    DrawButtonImage(g, mBoard->MenuButton());
    DrawButtonImage(g, mBoard->ReplayButton());

    if (mReplayCover > 0 && IMAGE_INT_BUTTONCOVER)
    {
        Image* cover = IMAGE_INT_BUTTONCOVER;
        const int cx = INTERFACE_MGR_BTN_COVER_X + 1, cy = INTERFACE_MGR_BTN_COVER_Y + 1;
        const int w = cover->mWidth, h = cover->mHeight;
        if (mReplayCover >= 10)
            g->DrawImage(cover, cx, cy);
        else
        {
            const double f = mReplayCover / 10.0;
            const int leftWidth = static_cast<int>((w / 2) * f);
            const int rightWidth = static_cast<int>((w - w / 2) * f);
            if (leftWidth > 0)
                g->DrawImage(cover, cx, cy, TRect<int>(0, 0, leftWidth, h));
            if (rightWidth > 0)
                g->DrawImage(cover, cx + w - rightWidth, cy, TRect<int>(w - rightWidth, 0, rightWidth, h));
        }
    }

    DrawFeverLights(g);

    if (mBoard->Logic()->Snapshot().mTwoPlayer)
        DrawTwoPlayer(g);
    else if (mBoard->Mode() == GAMEMODE_ADVENTURE || mBoard->Mode() == GAMEMODE_ADVENTURE_DUSKLEN)
        DrawStageMode(g);
    else if (mBoard->Mode() == GAMEMODE_CHALLENGE)
        DrawTrophyMode(g);
    else
        DrawOnePlayer(g);
}

void InterfaceMgr::DrawBalls(Graphics* g)
{
    const int bh = mBoard->Display().boardHeight;
    Graphics clipped(*g);
    clipped.ClipRect(INTERFACE_MGR_BALLS_CLIP_X, INTERFACE_MGR_BALLS_CLIP_Y, INTERFACE_MGR_BALLS_CLIP_W,
                     INTERFACE_MGR_BALLS_CLIP_H);
    const int x = GetBallX();
    const int bottom = GetBallBottom();
    // The balls and their plunger stand on the column's middle line, under the ball count.
    const int ballW = Width(IMAGE_INT_BALL);
    clipped.Translate(INTERFACE_MGR_NUM_BALL_X - (Units(x, bh) + ballW / 2), 0);
    DrawAt(&clipped, IMAGE_INT_PLUNGER, Units(x - 2, bh), Units(bottom + 17, bh));
    // Balls a whole spacing apart stand a whole number of pixels apart: the column's gaps are even.
    const int step = Units(kBallSpacing, bh);
    if (IMAGE_INT_BALL)
        for (int i = 0; i < GetNumVisibleBalls(); ++i)
        {
            const float above = static_cast<float>(bottom) - mTubeBalls[static_cast<size_t>(i)].mY;
            const int y = Units(bottom, bh) - static_cast<int>(std::lround(above * step / kBallSpacing));
            clipped.DrawImage(IMAGE_INT_BALL, Units(x, bh), y);
        }
    // The glass stands behind the ball count, below the badge.
    if (Image* glass = IMAGE_INT_BALLGLASS)
        g->DrawImage(glass, INTERFACE_MGR_NUM_BALL_X - glass->mWidth / 2,
                     INTERFACE_MGR_NUM_BALL_Y - glass->mHeight / 2);
}

void InterfaceMgr::DrawScoreBlink(Graphics* g)
{
    const int bh = mBoard->Display().boardHeight;
    const int podX[2] = {113, 492};
    for (int p = 0; p < 2; ++p)
        if (mPodBlinkTimer[p] > 0 && (mPodBlinkTimer[p] / 15) % 2 == 0)
            DrawAt(g, IMAGE_INT_SCOREHILIGHT, Units(podX[p], bh), Units(2, bh));
}

void InterfaceMgr::DrawOnePlayer(Graphics* g)
{
    DrawScoreBlink(g);
}

void InterfaceMgr::DrawStageMode(Graphics* g)
{
    DrawScoreBlink(g);
}

void InterfaceMgr::DrawTrophyMode(Graphics* g)
{
    DrawScoreBlink(g);
}

void InterfaceMgr::DrawTwoPlayer(Graphics* g)
{
    const RulesSnapshot rules = mBoard->Logic()->Snapshot();
    if (rules.mState == LOGIC_PRESHOT)
    {
        if (rules.mStateFrame < 80 && (rules.mStateFrame / 15) % 2 == 0)
            return;
    }
    else
        DrawScoreBlink(g);
    // The glow lies on the player's marquee, inside its pod's plate (it has the marquee's size).
    DrawAt(g, IMAGE_INT_SCOREHILIGHT,
           rules.mCurPlayer == 0 ? BOARD_LEFT_SCORE_POD_X : BOARD_RIGHT_SCORE_POD_X, BOARD_SCORE_POD_Y);
}

void InterfaceMgr::DrawFeverLights(Graphics* g)
{
    const int bh = mBoard->Display().boardHeight;
    const int earned = 25 - static_cast<int>(mBoard->Logic()->GoalPegs().size());
    const bool fever = mFeverTimer != 0;
    int lit = earned;
    if (mFeverBlinkTimer != 0 && mFeverBlinkBase != -1 && mFeverBlinkBase < earned &&
        (mFeverBlinkTimer / 30) % 2 == 0 && !fever)
        lit = mFeverBlinkBase;
    const int chase = mChaseTimer < 0 || mFeverBlinkTimer > 0 ? -1 : mChaseLight;
    int glowFrom = mShotStartGoalHits != -1 ? mShotStartGoalHits : 1000;
    if (mFeverBlinkTimer > 0)
        glowFrom = mFeverBlinkBase;

    const int lightW = Width(IMAGE_INT_FEVERMETER),
              lightH = IMAGE_INT_FEVERMETER ? IMAGE_INT_FEVERMETER->mHeight : 0;
    // Each light's image and place: the caps are centred on the column; the top cap ends where
    // its light would, the bottom one starts there.
    const auto place = [&](int i, int& x, int& y) -> Image*
    {
        Image* light = i == 0                     ? IMAGE_INT_FEVERMETERBOTTOM
                       : i == kNumFeverLights - 1 ? IMAGE_INT_FEVERMETERTOP
                                                  : IMAGE_INT_FEVERMETER;
        if (light == nullptr)
            return nullptr;
        x = INTERFACE_MGR_FEVER_LIGHTS_X + (lightW - light->mWidth) / 2;
        y = Units(kFeverLightsTopY - kFeverLightSpacing * i, bh);
        if (i == kNumFeverLights - 1)
            y += lightH - light->mHeight;
        return light;
    };
    // The lights still to earn stand as dark sockets, so the column is whole from the start.
    g->SetColorizeImages(true);
    g->SetColor(kFeverSocketTint);
    for (int i = std::max(lit, 0); i < kNumFeverLights; ++i)
    {
        int x = 0, y = 0;
        if (Image* light = place(i, x, y))
            g->DrawImage(light, x, y);
    }
    NormalMode(g);
    for (int i = 0; i < std::min(lit, kNumFeverLights); ++i)
    {
        int x = 0, y = 0;
        Image* light = place(i, x, y);
        if (light == nullptr)
            continue;
        g->DrawImage(light, x, y);
        int level = -1;
        if (fever && mFeverLights[i] != 0)
            level = mFeverLights[i] * 170 / 20;
        else if (i == chase || i >= glowFrom)
            level = 170;
        if (level < 0)
            continue;
        g->SetDrawMode(kDrawAdditive);
        g->SetColorizeImages(true);
        g->SetColor(Color(level, level, level));
        g->DrawImage(light, x, y);
        NormalMode(g);
    }

    const int barY[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
                         INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    const int threshold[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG2_Y,
                              INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y};
    const int x = INTERFACE_MGR_FEVER_LIGHTS_MULT_X;
    for (int k = 0; k < 4; ++k)
    {
        if (IMAGE_INT_FEVERBARS)
            g->DrawImageCel(IMAGE_INT_FEVERBARS, x, barY[k], k);
        if (earned < threshold[k] || IMAGE_INT_FEVERBARLITES == nullptr)
            continue;
        bool shown;
        if (fever)
            shown = ((mFeverTimer / 20) % 2 == 0) == (k == 0 || k == 3);
        else
        {
            const bool highest = k == 3 || earned < threshold[k + 1];
            shown = !highest || (mFeverMultBlink / 15) % 2 == 0;
        }
        if (shown)
            g->DrawImageCel(IMAGE_INT_FEVERBARLITES, INTERFACE_MGR_FEVER_LIGHTS_BAR_X + x,
                            INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + barY[k], k);
    }

    if (!fever)
        return;
    g->SetDrawMode(kDrawAdditive);
    g->SetColorizeImages(true);
    g->SetColor(Color(150, 150, 150));
    const int v = kFeverGlowPattern[((mFeverTimer / 10) + 5) % 6];
    // The glows pulse around the meter's badge.
    Image* badge = IMAGE_IP_FEVERMETER_BADGE;
    const int glowX = BOARD_W - Width(badge) / 2;
    const int glowY = INTERFACE_FEVERMETER_BADGE_OFFSET_Y + (badge ? badge->mHeight / 2 : 0);
    for (const auto& [bit, glow] : {std::pair{4, IMAGE_INT_FEVERGLOW3}, std::pair{2, IMAGE_INT_FEVERGLOW2},
                                    std::pair{1, IMAGE_INT_FEVERGLOW1}})
        if ((v & bit) != 0 && glow != nullptr)
            g->DrawImage(glow, glowX - glow->mWidth / 2, glowY - glow->mHeight / 2);
    const int b = v * 255 / 7;
    g->SetColor(Color(b, b * 128 / 255, b * 80 / 255));
    DrawAt(g, IMAGE_INT_FEVERGLOW, Units(682, bh), Units(49, bh));
    NormalMode(g);
}

void InterfaceMgr::DrawShotMeter(Graphics* g)
{
    if (mShotMeterLeftX < 0)
    {
        mShotMeterLeftX = INTERFACE_MGR_SHOT_MTR_CLIPL_X;
        mShotMeterRightX = INTERFACE_MGR_SHOT_MTR_CLIPR_X;
    }
    Image* meter = IMAGE_INT_FREEBALLMETER;
    if (meter)
    {
        const int v = mShotMeterValue;
        int background = -1, fillCel = 0, part = v, whole = 25000;
        if (v > 125000)
            background = 2, fillCel = -1;
        else if (v > 75000)
            background = 1, fillCel = 2, part = v - 75000, whole = 50000;
        else if (v > 25000)
            background = 0, fillCel = 1, part = v - 25000, whole = 50000;
        const int height = meter->GetCelHeight();
        const bool bannerBlinkOff =
            mShotMeterBlink != 0 && (mShotMeterBlink / 30) % 2 == 1 && mShotMeterBlink < 140;
        const int f = fillCel < 0
                          ? 0
                          : std::min(static_cast<int>(static_cast<long long>(part) * height / whole), height);
        for (int x : {mShotMeterLeftX, mShotMeterRightX})
        {
            Graphics clipped(*g);
            clipped.ClipRect(x, INTERFACE_MGR_SHOT_MTR_CLIP_Y, INTERFACE_MGR_SHOT_MTR_CLIP_W, SCREEN_HEIGHT);
            const int top = INTERFACE_MGR_SHOT_MTR_BAR_Y + height - f;
            if (background >= 0 && !bannerBlinkOff)
                clipped.DrawImageMirror(meter, x, INTERFACE_MGR_FREE_BALL_MTR_Y,
                                        meter->GetCelRect(background), x == mShotMeterRightX);
            else if (background < 0)
            {
                // The lights still to fill stand as dark sockets (the full meter darkened) above
                // the fill: the column is whole from the first shot.
                Graphics track(clipped);
                track.ClipRect(x, INTERFACE_MGR_SHOT_MTR_CLIP_Y, INTERFACE_MGR_SHOT_MTR_CLIP_W,
                               top - INTERFACE_MGR_SHOT_MTR_CLIP_Y);
                track.SetColorizeImages(true);
                track.SetColor(kMeterSocketTint);
                track.DrawImageMirror(meter, x, INTERFACE_MGR_FREE_BALL_MTR_Y, meter->GetCelRect(2),
                                      x == mShotMeterRightX);
                NormalMode(&track);
            }
            if (f <= 0)
                continue;
            TRect<int> src = meter->GetCelRect(fillCel);
            clipped.DrawImage(meter, x, top, TRect<int>(src.mX, src.mY + height - f, src.mWidth, f));
            if (Image* cap = IMAGE_INT_FREEBALLMETERTOP)
            {
                const int capX = std::min(src.mX, cap->mWidth);
                const int capW = std::min(src.mWidth, cap->mWidth - capX);
                if (capW > 0)
                    clipped.DrawImage(cap, x, top - cap->mHeight, TRect<int>(capX, 0, capW, cap->mHeight));
            }
        }
    }
}

void InterfaceMgr::DrawFront(Graphics* g)
{
    const int bh = mBoard->Display().boardHeight;
    DrawShotMeter(g);
    NormalMode(g);
    const RulesSnapshot rules = mBoard->Logic()->Snapshot();
    if (mShotMeterBlink < 1 && FONT_SCORE_DISP)
    {
        const std::wstring count = StrFormat(L"%d", rules.mNumBalls[rules.mCurPlayer]);
        g->SetFont(FONT_SCORE_DISP);
        g->SetColor(Color(255, 255, 0));
        g->DrawString(count, INTERFACE_MGR_NUM_BALL_X - FONT_SCORE_DISP->StringWidth(count) / 2,
                      INTERFACE_MGR_NUM_BALL_Y + FONT_SCORE_DISP->GetCenteredHeight());
    }

    const int t = mShotMeterBlink;
    if (t == 0)
        return;
    const int k = t / 15;
    const TrophyInfo* trophy = mBoard->Mode() == GAMEMODE_CHALLENGE ? mBoard->Challenge() : nullptr;
    const bool freeBallKind = !(trophy && trophy->mNoFreeballs);
    int row = 2;
    Color glow(255, 255, 68);
    if (mShotMeterPeak < 75000)
        row = 0, glow = Color(136, 255, 136);
    else if (mShotMeterPeak < 125000)
        row = 1, glow = Color(255, 68, 255);

    Image* picture = freeBallKind && (k / 4) % 2 == 0 ? IMAGE_INT_FBFREEBALL : IMAGE_INT_FBPOINTS;
    int u = k - 20;
    int column = k % 2;
    if (freeBallKind && u >= 0)
    {
        u = t - 300;
        picture = IMAGE_INT_FBFREEBALL;
        column = 1;
    }
    if (rules.mTwoPlayer)
        picture = IMAGE_INT_FBPOINTS;

    int alpha = 255;
    bool colorize = false;
    if (t < 10)
        alpha = t * 255 / 10, colorize = true;
    else if (u > 60)
    {
        alpha = 255 - (u - 60) * 255 / 20;
        if (alpha < 0)
            return;
        colorize = true;
    }
    g->SetColorizeImages(colorize);
    g->SetColor(Color(255, 255, 255, alpha));
    // The banner is wider than the ball tube's column: it stands at the tube's height just inside
    // the field's left edge, whole, rather than centred on the tube and cut by the screen's edge.
    Image* light = IMAGE_INT_FBLIGHTUP;
    const int halfWidth = std::max(light != nullptr ? light->GetCelWidth() : 0,
                                   picture != nullptr ? picture->GetCelWidth() : 0) /
                          2;
    const float cx = std::max(static_cast<float>(LevelToPixelsF(39, bh)),
                              static_cast<float>(mBoard->ScaledFieldRect().mX + halfWidth + Units(4, bh)));
    const float cy = static_cast<float>(LevelToPixelsF(125, bh));
    const Transform identity;
    if (light)
        g->DrawImageTransformF(light, identity, light->GetCelRect(row), cx, cy);
    if (picture)
        g->DrawImageTransformF(picture, identity, picture->GetCelRect(column, row), cx, cy);

    g->SetDrawMode(kDrawAdditive);
    g->SetColorizeImages(true);
    const int glowAlpha = alpha * alpha / 255 * (column == 0 ? 128 : 255) / 255;
    g->SetColor(Color(glow.mRed, glow.mGreen, glow.mBlue, glowAlpha));
    DrawAt(g, IMAGE_INT_FBGLOW, 0, Units(20, bh));
    NormalMode(g);
}

void InterfaceMgr::DrawSidebars(Graphics* g)
{
    const DisplayLayout& display = mBoard->Display();
    const int gutter = display.gutterWidth, boxX = display.letterboxX, boxY = display.letterboxY;
    Graphics unclipped(*g);
    unclipped.ClearClipRect();
    // The board's screen in this graphics' coordinates: the display, moved along while the board
    // slides (the board's shake leaves it still).
    const TPoint<int> slide = mBoard->SlideOffset();
    const int sx = slide.mX - static_cast<int>(g->mTransX), sy = slide.mY - static_cast<int>(g->mTransY);
    if (boxX > 0 || boxY > 0)
    {
        // The layout's picture in the middle of the board's screen.
        const int sw = SCREEN_WIDTH + 2 * (gutter + boxX), sh = SCREEN_HEIGHT + 2 * boxY;
        const int lx = sx + gutter + boxX, ly = sy + boxY;
        unclipped.SetColor(kLetterboxColor);
        unclipped.FillRect(sx, sy, sw, ly - sy);
        unclipped.FillRect(sx, ly + SCREEN_HEIGHT, sw, sy + sh - ly - SCREEN_HEIGHT);
        unclipped.FillRect(sx, ly, lx - sx, SCREEN_HEIGHT);
        unclipped.FillRect(lx + SCREEN_WIDTH, ly, sx + sw - lx - SCREEN_WIDTH, SCREEN_HEIGHT);
        unclipped.SetColor(Color::White);
        // The letterbox is plated like the wide display's gutters: pillars down both sides, the
        // same plates turned across the top and bottom between them.
        Image* left = GetSkinImage(mLeftBarImageId);
        Image* right = GetSkinImage(mRightBarImageId);
        DrawLetterboxPlate(unclipped, left, TRect<int>(sx, sy, lx - sx, sh), false);
        DrawLetterboxPlate(unclipped, right,
                           TRect<int>(lx + SCREEN_WIDTH, sy, sx + sw - lx - SCREEN_WIDTH, sh), false);
        DrawLetterboxPlate(unclipped, left, TRect<int>(lx, sy, SCREEN_WIDTH, ly - sy), true);
        DrawLetterboxPlate(unclipped, right,
                           TRect<int>(lx, ly + SCREEN_HEIGHT, SCREEN_WIDTH, sy + sh - ly - SCREEN_HEIGHT),
                           true);
    }
    if (gutter <= 0)
        return;
    Image* right = GetSkinImage(mRightBarImageId);
    const PlayerInfo* profile = mApp->mPlayerInfo;
    if (profile && profile->mLeftHanded)
    {
        DrawAt(&unclipped, GetSkinImage(mLeftHandedBarImageId), sx, 0);
        DrawAt(&unclipped, right, SCREEN_WIDTH + sx + gutter, 0);
        return;
    }
    DrawAt(&unclipped, GetSkinImage(mLeftBarImageId), -gutter, 0);
    DrawAt(&unclipped, right, SCREEN_WIDTH, 0);
}

} // namespace Vask
