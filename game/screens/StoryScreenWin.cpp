// The story screen's win mode: the credits scrolling in their box, the rockets and their
// fireworks.
#include "game/screens/StoryScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskCommon.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StoryData.h"
#include "game/records/TrophyMgr.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vask
{

namespace
{

constexpr double kTurn = 6.283;
constexpr float kHalfTurn = 3.1415f;
constexpr int kBurstColors[] = {0x55FF22, 0x3355FF, 0xFF5511};
constexpr int kSmokePerStep = 3;
constexpr int kSmokeLife = 30;
constexpr int kSmokeCels = 30;
constexpr int kBigSparkleCels = 14;
constexpr int kLastRocketWait = 250;
constexpr float kRocketSpeed = -4.0f;
constexpr float kCreditsStep = 0.25f;
constexpr int kCreditsBoxColor = 0x121A6C;
constexpr int kCreditsGlowColor = 0x3C5CD0; // the light falling on the panel's upper part
constexpr int kCreditsGlowAlpha = 70;
constexpr int kCreditsBoxAlpha = 255;       // opaque: the hills and stars stay behind the panel
constexpr int kCreditsSeamColor = 0x243757; // under the panel's softened rim, inside the frame
constexpr int kCreditsGap = 20;
constexpr int kCreditsFadeBand = 8; // in pixels of the 480x320 layout
constexpr int kCreditsPictureFadeBand = 3 * kCreditsFadeBand;
constexpr int kCreditsPassGap = 25; // between the list's last line and the next pass, % of the box
constexpr int kRoomTrophies = 4;

// Credit line numbers.
constexpr int kCreditPlain = 0;
constexpr int kCreditHeading = 1;
constexpr int kCreditGap = 2;

int R(int n)
{
    return int(random() % n);
}

// One group of a burst's particles. Each takes, in this order: an x and a y jitter of
// r mod jitter - jitter / 2, an angle of angleBase + angleSpan * (r mod 100) / 100, a speed of
// speedScale * (speedBase + r mod speedMod), then its life.
struct BurstGroup
{
    int count;
    int jitter;
    double angleBase, angleSpan;
    double speedScale;
    int speedBase, speedMod;
    int kind;
};

constexpr BurstGroup kBurst[] = {
    {45, 10, 0, kTurn, 0.2, 2, 8, Particle::KIND_BIG_SPARKLE},
    {90, 10, 0, kTurn, 0.2, 2, 8, Particle::KIND_DOT},
    {45, 8, 0, kTurn, 0.1, 10, 10, Particle::KIND_STREAK},
};

// The first figure: two fans to the sides and one downwards.
constexpr BurstGroup kFans[] = {
    {22, 8, 2.2, 0.4, 0.2, 4, 2, Particle::KIND_FIGURE_DOT},
    {45, 8, -2.2, -0.4, 0.2, 4, 2, Particle::KIND_FIGURE_DOT},
    {67, 10, -1.0, 2.0, 0.2, 5, 1, Particle::KIND_FIGURE_DOT},
};

// The second figure: a heart of 142 dots.
constexpr int kHeartDots = 142;
constexpr int kHeartJitter = 6;

Particle Spark(float x, float y, int jitter)
{
    Particle p;
    p.mX = x + float(R(jitter) - jitter / 2);
    p.mY = y + float(R(jitter) - jitter / 2);
    return p;
}

void AddGroup(std::vector<Particle>& out, const BurstGroup& group, float x, float y, int color)
{
    for (int i = 0; i < group.count; ++i)
    {
        Particle p = Spark(x, y, group.jitter);
        const double angle = group.angleBase + group.angleSpan * R(100) / 100.0;
        const double speed = group.speedScale * (group.speedBase + R(group.speedMod));
        p.mVX = float(speed * std::sin(angle));
        p.mVY = float(speed * std::cos(angle));
        p.mKind = group.kind;
        p.mColor = color;
        p.mLife = GetParticleDuration();
        out.push_back(p);
    }
}

void AddHeart(std::vector<Particle>& out, float x, float y, int color)
{
    for (int i = 0; i < kHeartDots; ++i)
    {
        Particle p = Spark(x, y, kHeartJitter);
        const double angle = kTurn * R(100) / 100.0;
        const double speed = 0.95 * (1 + std::cos(angle));
        double vx = speed * std::sin(angle);
        const double vy = speed * std::cos(angle);
        if (vy > 0)
            vx *= 1 - std::cos(angle);
        p.mVX = float(vx);
        p.mVY = float(vy - 0.75);
        p.mKind = Particle::KIND_FIGURE_DOT;
        p.mColor = color;
        p.mLife = GetParticleDuration();
        out.push_back(p);
    }
}

// A transform that squeezes an image and turns it along a flight (vx, vy).
Transform AlongFlight(float scaleX, float scaleY, float vx, float vy)
{
    Transform t;
    t.Scale(scaleX, scaleY);
    t.RotateRad(std::atan2(vx, vy) + kHalfTurn);
    return t;
}

// The opacity of a credits line from top to bottom inside the box: it fades out over a band by
// the box's top and foot (of the 480x320 layout's pixels), so no line shows cut by either edge.
int CreditsFade(const TRect<int>& box, int top, int bottom, int layoutBand = kCreditsFadeBand)
{
    const float band = float(layoutBand * SCREEN_HEIGHT / 320);
    const float above = float(top - box.mY) / band;
    const float below = float(box.mY + box.mHeight - bottom) / band;
    return int(255.0f * std::clamp(std::min(above, below), 0.0f, 1.0f));
}

// A picture scrolling through the credits' box fades row by row as it crosses the bands by the
// box's top and foot, wider bands than the lines' as it is taller: it rises whole through the
// box's middle and leaves softened, never cut flat by an edge.
void DrawFadingCel(Graphics* credits, const TRect<int>& box, Image* strip, int x, int y, int cel)
{
    const int band = std::max(1, kCreditsPictureFadeBand * SCREEN_HEIGHT / 320);
    const int boxFoot = box.mY + box.mHeight;
    const int innerTop = box.mY + band;
    const int innerFoot = boxFoot - band;
    const int from = std::max(y, box.mY);
    const int to = std::min(y + strip->GetCelHeight(), boxFoot);
    for (int row = from; row < to;)
    {
        int end = row + 1;
        int alpha = 255;
        if (row >= innerTop && row < innerFoot)
            end = std::min(to, innerFoot);
        else
            alpha = CreditsFade(box, row, row + 1, kCreditsPictureFadeBand);
        if (alpha > 0)
        {
            Graphics rows(*credits);
            rows.ClipRect(box.mX, row, box.mWidth, end - row);
            rows.SetColorizeImages(true);
            rows.SetColor(Color(255, 255, 255, alpha));
            rows.DrawImageCel(strip, x, y, cel);
            rows.SetColorizeImages(false);
        }
        row = end;
    }
}

} // namespace

void StoryScreen::UpdateWin()
{
    if (mRocketDelay >= 1)
    {
        if (--mRocketDelay == 0)
        {
            const bool rightHalf = R(2) == 1;
            const int halfWidth = mApp->mWidth / 2;
            mRocketY = float(mApp->mHeight);
            mRocketX =
                float(halfWidth / 4 + Rand() % std::max(1, 3 * halfWidth / 4) + (rightHalf ? halfWidth : 0));
            // The flight scales with the layout, so the rockets climb into the sky above the hills
            // on every display instead of bursting low, around the panel's foot.
            const float scale = float(LayoutUnit());
            mRocketVX = scale * 0.12f * float(10 - R(20));
            mRocketVY = scale * kRocketSpeed;
            mRocketSteps = 25 + R(40);
            // A rocket bursts no lower than the credits panel's middle: its burst stands in the sky
            // around the panel, not down by the hills and Continue.
            const TRect<int> box = GetCreditsBox();
            const float highest = float(box.mY + box.mHeight / 2);
            while (mRocketY + mRocketVY * float(mRocketSteps) > highest)
                ++mRocketSteps;
        }
    }
    else if (mRocketSteps > 0)
    {
        --mRocketSteps;
        mRocketX += mRocketVX;
        mRocketY += mRocketVY;
        if (mRocketSteps == 0)
        {
            SpawnFireworks();
            mRocketDelay = 1 + R(kLastRocketWait);
        }
    }
    UpdateParticles();
    mCreditsPos += kCreditsStep;
    // Each pass of the list follows the one before (see DrawWin): the roll starts over once it
    // has risen by a pass, or by the credits' length when the list is longer than that.
    float length = float(STORY_CREDITS_LENGTH);
    if (mCreditsPeriod > 0)
        length = std::min(length, mCreditsPeriod);
    if (mCreditsPos > length)
    {
        mCreditsPos = 0;
        mCreditsWrapped = true;
    }
    MarkDirty();
}

void StoryScreen::UpdateParticles()
{
    if (mRocketSteps > 0)
    {
        for (int i = 0; i < kSmokePerStep; ++i)
        {
            Particle p;
            p.mX = mRocketX + float(R(3));
            p.mY = mRocketY + float(R(3) - 1);
            const double angle = kTurn * R(100) / 100.0;
            const double speed = 0.03 * R(10);
            p.mVX = float(speed * std::sin(angle));
            p.mVY = float(speed * std::cos(angle));
            p.mLife = kSmokeLife;
            p.mKind = Particle::KIND_SMOKE;
            mParticles.push_back(p);
        }
    }
    // A dead particle's place goes to the last one, which is looked at next.
    for (size_t i = 0; i < mParticles.size();)
    {
        Particle& p = mParticles[i];
        if (p.mFrame < p.mLife)
        {
            p.Update();
            ++i;
            continue;
        }
        p = mParticles.back();
        mParticles.pop_back();
    }
}

void StoryScreen::SpawnFireworks()
{
    const int color = kBurstColors[R(3)];
    for (const BurstGroup& group : kBurst)
        AddGroup(mParticles, group, mRocketX, mRocketY, color);
    if (R(2) == 0)
    {
        for (const BurstGroup& group : kFans)
            AddGroup(mParticles, group, mRocketX, mRocketY, color);
    }
    else
        AddHeart(mParticles, mRocketX, mRocketY, color);
}

int StoryScreen::GetCreditsList() const
{
    PlayerInfo* profile = mApp->mPlayerInfo;
    int list = 0;
    if (profile != nullptr && SecondPack())
        list = std::max(profile->GetNumTrophiesWon(false) - 1, 0);
    else if (profile != nullptr)
    {
        const size_t trophies =
            mApp->mTrophyMgr != nullptr ? size_t(mApp->mTrophyMgr->GetNumTrophiesCurGame()) : 0;
        const size_t levels = mApp->mStageMgr != nullptr ? size_t(mApp->mStageMgr->GetNumLevelsCurGame()) : 0;
        if (profile->GetmTrophySet().size() >= trophies)
        {
            list = 1;
            if (profile->GetmClearedLevelSet().size() >= levels)
                list = 2;
        }
        if (profile->GetmAcedLevelSet().size() >= levels && mApp->mShowAcedStory)
            list = 3;
    }
    if (mStageInfo == nullptr || list >= StageInfo::NUM_TEXT_LISTS || mStageInfo->mTextLists[list].empty())
        list = 0;
    return list;
}

TRect<int> StoryScreen::GetCreditsBox()
{
    if (!mCreditsBoxSet)
    {
        const TPoint<int> layout = WinLayoutOrigin();
        mCreditsBox = TRect<int>(layout.mX + STORY_CONTENTS_X, layout.mY + STORY_CONTENTS_Y, STORY_CONTENTS_W,
                                 STORY_CONTENTS_H);
        mCreditsBoxSet = true;
    }
    return mCreditsBox;
}

Image* StoryScreen::WinSky()
{
    return SecondPack() ? IMAGE_STORY_WIN_DUSKLEN : IMAGE_STORY_WIN;
}

TPoint<int> StoryScreen::WinLayoutOrigin()
{
    const Image* sky = WinSky();
    if (sky == nullptr)
        return TPoint<int>(mApp->mDisplay.gutterWidth, 0);
    return TPoint<int>(mApp->mDisplay.gutterWidth +
                           CentredLayoutX(mApp->mWidth, sky->mWidth, mApp->mDisplay.gutterWidth),
                       CentredLayoutY(mApp->mHeight, sky->mHeight));
}

void StoryScreen::DrawWin(Graphics* g)
{
    if (Image* sky = WinSky())
    {
        g->SetColor(Color::White);
        DrawSkyFillingScreen(g, sky, (mApp->mWidth - sky->mWidth) / 2,
                             CentredPictureY(mApp->mHeight, sky->mHeight),
                             TRect<int>(0, 0, mApp->mWidth, mApp->mHeight));
    }
    // The rockets burst in the sky behind the panel.
    mFireworks = Graphics::Is3D();
    if (mFireworks)
        DrawFireworks(g);
    if (mStageInfo == nullptr)
        return;

    const TRect<int> box = GetCreditsBox();
    DrawCreditsPanel(g, box);
    Graphics credits(*g);
    credits.SetColor(Color::White);
    credits.ClipRect(box);
    // The lines scroll up through the box and fade out by its top and foot: none is drawn cut.
    // They rise from the box's foot; the next pass of the list follows the last line up from the
    // foot a short gap behind, so the box never empties between passes.
    if (!mCreditsPeriodSet)
    {
        int first = 0;
        const int last = LayOutCredits(nullptr, box, 0, &first);
        mCreditsPeriod = float(last - first + box.mHeight * kCreditsPassGap / 100);
        mCreditsPeriodSet = true;
    }
    const int y = WinLayoutOrigin().mY + int(SCREEN_HEIGHT * 455.0 / 600.0 - mCreditsPos);
    LayOutCredits(&credits, box, y);
    // The passes before and after this one, where they reach into the box (a list longer than the
    // credits' length starts over without them).
    if (mCreditsPeriod > 0 && mCreditsPeriod <= float(STORY_CREDITS_LENGTH))
    {
        const int period = int(mCreditsPeriod);
        LayOutCredits(&credits, box, y + period);
        if (mCreditsWrapped)
            LayOutCredits(&credits, box, y - period);
    }
}

int StoryScreen::LayOutCredits(Graphics* credits, const TRect<int>& box, int y, int* top)
{
    // The ink's top and foot: the first line's letters (or the cup's), the last line's descent.
    bool first = true;
    int foot = y;
    const auto ink = [&](int from, int to)
    {
        if (first && top != nullptr)
            *top = from;
        first = false;
        foot = to;
    };
    const int list = GetCreditsList();
    PlayerInfo* profile = mApp->mPlayerInfo;
    const int centreX = box.mX + box.mWidth / 2;
    const std::vector<StoryData>& lines = mStageInfo->mTextLists[list];
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const StoryData& line = lines[i];
        if (line.mParam == kCreditGap)
        {
            y += kCreditsGap;
            continue;
        }
        // Headings wear the titles' look: a gold gradient in a dark outline, drawn untinted.
        const bool heading = line.mParam == kCreditHeading;
        const int fontId = heading                       ? ResId::FONT_BONK
                           : line.mParam == kCreditPlain ? ResId::FONT_OVERLOAD16OUTLINE
                                                         : ResId::FONT_PLAIN2OUTLINE;
        Font* font = GetFontById(fontId);
        const int rgb = heading ? kTitleTint : line.mParam == kCreditPlain ? 0xFFFF88 : 0xFFFFAA;
        if (!line.mText.empty() && line.mText[0] == L'$')
        {
            const int pad = STORY_TROPHY_PAD_TOP;
            Image* strip = SecondPack() ? IMAGE_STORY_TROPHIES_DUSKLEN : IMAGE_STORY_TROPHIES;
            if (strip == nullptr)
                continue;
            // The cup stands in the cel's middle four fifths; the glow around it fades out by itself.
            const int rim = strip->GetCelHeight() / 10;
            ink(y + pad + rim, y + pad + strip->GetCelHeight() - rim);
            if (credits == nullptr)
            {
                y += strip->GetCelHeight() - rim + pad;
                continue;
            }
            int cel = list;
            if (SecondPack())
            {
                cel = 0;
                if (profile != nullptr)
                    cel = profile->GetNumTrophiesWon(true) == kRoomTrophies ? R(kRoomTrophies)
                                                                            : profile->mLastRoomTrophy;
            }
            cel = std::clamp(cel, 0, strip->mNumRows * strip->mNumCols - 1);
            DrawFadingCel(credits, box, strip, centreX - strip->GetCelWidth() / 2, y + pad, cel);
            // The next line follows the cup's base, not the glow's fading foot under it.
            y += strip->GetCelHeight() - rim + pad;
            continue;
        }
        if (font == nullptr)
            continue;
        const std::wstring name = profile != nullptr ? StringToWString(profile->mName) : std::wstring();
        const auto isName = [](const StoryData& l) { return !l.mText.empty() && l.mText[0] == L'@'; };
        std::wstring text = isName(line) ? name : line.mText;
        // A greeting followed by the player's name reads as one line when it fits the box.
        if (!isName(line) && i + 1 < lines.size() && isName(lines[i + 1]) &&
            lines[i + 1].mParam == line.mParam && font->StringWidth(text + L" " + name) <= box.mWidth)
        {
            text += L" " + name;
            ++i;
        }
        y += font->GetHeight();
        ink(y - font->GetAscent(), y + font->GetDescent());
        if (credits == nullptr)
            continue;
        if (y > box.mY + box.mHeight + font->GetHeight())
            break;
        const int alpha = CreditsFade(box, y - font->GetAscent(), y + font->GetDescent());
        if (y >= box.mY && alpha > 0)
        {
            credits->SetFont(font);
            credits->SetColor(Color(rgb, alpha));
            credits->DrawString(text, centreX - font->StringWidth(text) / 2, y);
        }
    }
    return foot;
}

void StoryScreen::DrawCreditsPanel(Graphics* g, const TRect<int>& box)
{
    // A rounded opaque panel a little larger than the credits' box, in the stats pane's frame.
    const int grow = ADVERNTURE_TEXTRECT_INFLATE_OFFSET;
    const TRect<int> panel(box.mX - grow, box.mY - grow, box.mWidth + 2 * grow, box.mHeight + 2 * grow);
    if (IMAGE_DLG_TEXTRECT != nullptr)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(kCreditsBoxColor, kCreditsBoxAlpha));
        MyDrawImageBox(g, panel, IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }
    else
    {
        g->SetColor(Color(kCreditsBoxColor, kCreditsBoxAlpha));
        g->FillRect(panel);
    }
    // Lit from above: a soft band of light across the panel's upper part, clear of its rounded
    // corners and its rim, fading in and out.
    const int inset = grow * 3 / 4;
    const int glowTop = panel.mY + 2 * grow;
    const int glowH = panel.mHeight / 2 - 2 * grow;
    for (int i = 0; i < glowH; ++i)
    {
        const float t = float(i) / float(glowH);
        const float rise = std::min(1.0f, t * 4.0f);
        g->SetColor(Color(kCreditsGlowColor, int(kCreditsGlowAlpha * rise * (1.0f - t))));
        g->FillRect(panel.mX + inset, glowTop + i, panel.mWidth - 2 * inset, 1);
    }
    const int frame = ADVERNTURE_BLUEFRAME_INFLATE_OFFSET;
    // The frame's art keeps a clear margin inside its band; a dark line along the panel's
    // straight edges fills it, so bursts behind the panel do not shine through that seam.
    const int corner = 2 * grow;
    g->SetColor(Color(kCreditsSeamColor));
    g->FillRect(panel.mX + corner, panel.mY - frame, panel.mWidth - 2 * corner, frame);
    g->FillRect(panel.mX + corner, panel.mY + panel.mHeight, panel.mWidth - 2 * corner, frame);
    g->FillRect(panel.mX - frame, panel.mY + corner, frame, panel.mHeight - 2 * corner);
    g->FillRect(panel.mX + panel.mWidth, panel.mY + corner, frame, panel.mHeight - 2 * corner);
    g->SetColor(Color::White);
    if (IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(TRect<int>(panel.mX - frame, panel.mY - frame, panel.mWidth + 2 * frame,
                                   panel.mHeight + 2 * frame),
                        IMAGE_DLG_BLUEFRAME);
}

void StoryScreen::DrawFireworks(Graphics* g)
{
    g->SetColorizeImages(true);
    for (const Particle& p : mParticles)
    {
        const float f = float(p.mFrame) / float(p.mLife);
        const int fade = int(255.0f - f * 255.0f);
        switch (p.mKind)
        {
        case Particle::KIND_SMOKE:
            if (Image* puff = IMAGE_STORY_ROCKETFIRE)
            {
                const int k = std::min(int(f * kSmokeCels), kSmokeCels - 1);
                const int cols = std::max(puff->mNumCols, 1);
                g->SetColor(Color(0, 0, 0, 40 - k));
                g->DrawImageCel(puff, int(p.mX - 4), int(p.mY - 4), k % cols, k / cols);
            }
            break;
        case Particle::KIND_BIG_SPARKLE:
            if (Image* sparkle = IMAGE_STORY_BIGSPARKLE)
            {
                g->SetDrawMode(1);
                g->SetColor(Color(p.mColor, 120));
                g->DrawImageCel(sparkle, TRect<int>(int(p.mX - 15), int(p.mY - 15), 30, 30),
                                std::min(int(f * kBigSparkleCels), kBigSparkleCels - 1));
                g->SetDrawMode(0);
            }
            break;
        case Particle::KIND_DOT:
        case Particle::KIND_FIGURE_DOT:
            if (Image* dot = IMAGE_STORY_NUKESTREAK)
            {
                g->SetDrawMode(1);
                g->SetColor(Color(p.mColor, fade));
                g->DrawImage(dot, int(p.mX - 6), int(p.mY - 6), 13, 13);
                g->SetDrawMode(0);
            }
            break;
        case Particle::KIND_STREAK:
            if (Image* streak = IMAGE_STORY_FIRESTREAK)
            {
                g->SetDrawMode(1);
                g->SetColor(Color(p.mColor, fade));
                g->DrawImageTransform(streak, AlongFlight(0.75f, 1.0f, p.mVX, p.mVY), p.mX, p.mY);
                g->SetDrawMode(0);
            }
            break;
        default:
            break;
        }
    }
    if (mRocketSteps >= 0 && mRocketDelay == 0 && IMAGE_STORY_ROCKET != nullptr)
    {
        g->SetColor(Color::White);
        g->DrawImageTransform(IMAGE_STORY_ROCKET, AlongFlight(0.75f, 0.5f, mRocketVX, mRocketVY), mRocketX,
                              mRocketY);
    }
    g->SetColorizeImages(false);
}

} // namespace Vask
