/*
 * Keeps the trophies' geometry in tables at the base layout and turns it into screen pixels on
 * demand, so drawing, touches, sparkles, the spotlight and the burst all work from the same rows.
 * The profile's two flag lists steer it: won trophies sparkle, shown ones glow under the finger.
 * Glow and sparkles advance one step per call of their update methods, and the draw methods leave
 * those steps alone. The reveal counter is only read here, so a reveal moves on only when the
 * owner raises it. The draw methods put the colour and colorize state back to plain white before
 * they return.
 */
#include "game/screens/RoomTrophies.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/ui/AreaParticleEffect.h"
#include "game/ui/SpotlightEffect.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

// A master trophy still to earn: its picture in the wall's dusky lilac, half seen.
constexpr int kPlaceToEarnColor = 0x6a5a8a;
constexpr int kPlaceToEarnAlpha = 150;

// Texts for CurvedVal::SetCurve. The first turns RiseInput's 0 to 1 into the share of the climb
// done, the next two turn a sparkle's age into its size and alpha, and the last two set the
// burst's particle rate.
const char* const kRiseCurve = "b+0,1,0.01,1,####   o;]d* tV3HE    <~P##";
const char* const kSparkleSizeCurve = "b+0,1,0.01,1,####    iz###     8####";
const char* const kSparkleAlphaCurve = "b+0,1,0.01,1,####y~###        %~### &####";
const char* const kAdventureBurstCurve = "b+0,0.5,0,1,#### xSdx9 =~### (~###   -PmD-  Z#M:'";
const char* const kMasterBurstCurve = "b+0,0.5,0,1,#### `Z5GC H~Ws|B~###  5]l#s z1rED  I#GAY";

// The tables fill this by position, so the order of the fields matters. Values are unscaled.
struct TrophyPlace
{
    int drawX, drawY;
    // Kept apart from the draw position because the touch area need not start at the picture's
    // corner: the last trophy is drawn at (175, 15) but touched from (181, 19).
    int rectX, rectY, rectW, rectH;
    // Not derived from the rectangle: the first trophy's rectangle has its middle near (242, 181),
    // while its centre is (240, 186).
    int centreX, centreY;
    int burstW, burstH;
};

// At the 480 x 320 layout; the last row is every other value. The mantel's trophies stand on
// their plinths: the cleared trophy in the middle of the shelf (its plinth's top at y 74, a
// margin above its star), the other two on the side ones (tops at 82).
constexpr TrophyPlace kPlaces[RoomTrophies::kTrophies + 1] = {
    {197, 133, 199, 133, 87, 97, 240, 186, 87, 97},
    {223, 9, 223, 9, 36, 66, 241, 42, 36, 66},
    {266, 44, 266, 44, 52, 38, 292, 63, 52, 38},
    {175, 15, 181, 19, 33, 64, 195, 42, 33, 64},
    {0, 0, 0, 0, 50, 50, 0, 0, 50, 50},
};

// Sparkle points in a frame 600 pixels high, offsets from the trophy's draw position.
constexpr int kSparkleFrame[RoomTrophies::kTrophies][RoomTrophies::kSparklePoints][2] = {
    {{4, 28},
     {13, 2},
     {140, 29},
     {134, 10},
     {107, 23},
     {90, 66},
     {59, 68},
     {93, 100},
     {99, 41},
     {57, 60},
     {45, 41},
     {86, 24},
     {45, 103}},
    {{21, 2},
     {63, 22},
     {2, 28},
     {51, 58},
     {8, 105},
     {10, 60},
     {28, 34},
     {51, 27},
     {21, 14},
     {22, 82},
     {40, 54},
     {21, 2},
     {63, 22}},
    {{1, 3},
     {31, 7},
     {52, 32},
     {22, 48},
     {81, 13},
     {55, 16},
     {48, 49},
     {24, 29},
     {51, 32},
     {1, 3},
     {31, 7},
     {52, 32},
     {22, 48}},
    {{4, 17},
     {54, 27},
     {31, 7},
     {21, 0},
     {52, 42},
     {18, 87},
     {33, 37},
     {35, 61},
     {15, 14},
     {48, 27},
     {4, 17},
     {54, 27},
     {31, 7}},
};

// Accepts any value, including the -1 that stands for no current trophy, by sending everything out
// of range to the extra last row, so callers can look up geometry without a check of their own.
const TrophyPlace& PlaceOf(int trophy)
{
    return kPlaces[trophy >= 0 && trophy < RoomTrophies::kTrophies ? trophy : RoomTrophies::kTrophies];
}

int Scale()
{
    // 0 until a display class is chosen: the base layout.
    return VaskAppBase::mLayoutScaleFactor > 0 ? VaskAppBase::mLayoutScaleFactor : 1;
}

// A flag list shorter than the trophy count is allowed: a missing entry reads as not set. The sign
// is tested first because a negative index would turn huge in the cast to size_t.
bool HasFlag(const std::vector<int>& flags, int trophy)
{
    return trophy >= 0 && size_t(trophy) < flags.size() && flags[trophy] != 0;
}

// The range check comes before the cast to ETrophy, and its null is what makes the draw methods
// skip values out of range.
Image* TrophyImage(int trophy)
{
    if (trophy < 0 || trophy >= RoomTrophies::kTrophies)
        return nullptr;
    return PlayerInfo::TrophyToImage(static_cast<ETrophy>(trophy), false);
}

} // namespace

// The sparkle table is computed from mDisplay's default height, which works only because mDisplay
// is declared before mSparkleCoords in the class; members initialise in declaration order.
RoomTrophies::RoomTrophies() : mSparkleCoords(ComputeSparkleCoords(mDisplay.physicalHeight))
{
    mRiseCurve.SetCurve(kRiseCurve);
    mSparkleSizeCurve.SetCurve(kSparkleSizeCurve);
    mSparkleAlphaCurve.SetCurve(kSparkleAlphaCurve);
}

// Scales the table row by the whole layout factor: at factor 2 the second trophy's (223, 9)
// becomes (446, 18). x and y are always written, even for a value out of range.
void RoomTrophies::GetTrophyDrawLoc(int trophy, int& x, int& y, int* rectX, int* rectY, int* rectW,
                                    int* rectH)
{
    const TrophyPlace& p = PlaceOf(trophy);
    const int s = Scale();
    x = p.drawX * s;
    y = p.drawY * s;
    if (rectX != nullptr)
        *rectX = p.rectX * s;
    if (rectY != nullptr)
        *rectY = p.rectY * s;
    if (rectW != nullptr)
        *rectW = p.rectW * s;
    if (rectH != nullptr)
        *rectH = p.rectH * s;
}

void RoomTrophies::GetTrophyCenterParticleData(int trophy, int& x, int& y, int* cx, int* cy, int* w, int* h)
{
    const TrophyPlace& p = PlaceOf(trophy);
    const int s = Scale();
    x = p.centreX * s;
    y = p.centreY * s;
    if (cx != nullptr)
        *cx = x;
    if (cy != nullptr)
        *cy = y;
    if (w != nullptr)
        *w = p.burstW * s;
    if (h != nullptr)
        *h = p.burstH * s;
}

// Scales by the display's real height rather than the layout factor, dropping the fraction: at
// height 320 an offset of 140 gives 44800 / 600, so 74.
RoomTrophies::SparkleTable RoomTrophies::ComputeSparkleCoords(int displayHeight)
{
    SparkleTable table{};
    for (int t = 0; t < kTrophies; ++t)
        for (int p = 0; p < kSparklePoints; ++p)
            for (int i = 0; i < 2; ++i)
                table[t][p][i] = int(double(displayHeight * kSparkleFrame[t][p][i]) / 600.0);
    return table;
}

// Both members must change together, or the sparkle points would belong to another height than the
// gutter. Sparkles already alive keep their old positions until they age out.
void RoomTrophies::SetDisplay(const DisplayLayout& display)
{
    mDisplay = display;
    mSparkleCoords = ComputeSparkleCoords(display.physicalHeight);
}

bool RoomTrophies::IsWon(const PlayerInfo* profile, int trophy)
{
    return profile != nullptr && HasFlag(profile->mRoomTrophiesWon, trophy);
}

bool RoomTrophies::IsShown(const PlayerInfo* profile, int trophy)
{
    return profile != nullptr && HasFlag(profile->mRoomTrophiesShown, trophy);
}

// Each call moves every glow by 0.02, so a full fade in or out takes 50 calls. Calls must go on
// after the finger lifts, or the glow stays where it was.
void RoomTrophies::UpdateGlow(int managerX, int managerY)
{
    // The widget manager's x runs from the display's left edge; the screen's from the gutter.
    const bool touching = managerX >= 0 && managerY >= 0;
    const int x = managerX - mDisplay.gutterWidth;
    const int y = managerY;
    for (int t = 0; t < kTrophies; ++t)
    {
        int drawX = 0, drawY = 0, rx = 0, ry = 0, rw = 0, rh = 0;
        GetTrophyDrawLoc(t, drawX, drawY, &rx, &ry, &rw, &rh);
        // The right and bottom edges are outside: a rectangle from 199, 87 wide, takes x from 199
        // to 285.
        const bool inside = touching && x >= rx && y >= ry && x < rx + rw && y < ry + rh;
        if (IsShown(mProfile, t) && inside)
            mGlow[t] = std::min(mGlow[t] + 0.02f, 1.0f);
        else
            mGlow[t] = std::max(mGlow[t] - 0.02f, 0.0f);
    }
}

// Opens over the first 20 updates, stays full, then closes over the last 20. With d = 400, c = 10
// and c = 390 both give 0.5. The counter must stay within 0 to d, or the scale turns negative.
double RoomTrophies::HoleScale(int c, int d)
{
    if (c < 20)
        return c / 20.0;
    if (c > d - 20)
        return (d - c) / 20.0;
    return 1.0;
}

// The climb waits until c = 120 and is complete at c = d - 10. With d = 400 the input is (c - 120)
// / 270: 0 at 120, 0.5 at 255 and 1 at 390, so it ends while the hole is already closing. Needs d
// above 130.
double RoomTrophies::RiseInput(int c, int d)
{
    const double p = double(c - 20 - 100) / double(d - 20 - 110);
    return std::clamp(p, 0.0, 1.0);
}

void RoomTrophies::DrawTrophy(Graphics* g, int trophy, bool reveal)
{
    Image* image = TrophyImage(trophy);
    if (image == nullptr)
        return;
    int x = 0, y = 0;
    GetTrophyDrawLoc(trophy, x, y, nullptr, nullptr, nullptr, nullptr);
    if (!reveal)
    {
        g->DrawImage(image, x, y);
        // Indexing mGlow is in range here because TrophyImage has already returned null for other
        // values. The glow is a second, tinted pass over the same picture, with alpha 100 of 255
        // at most.
        if (mGlow[trophy] > 0)
        {
            g->SetColorizeImages(true);
            g->SetDrawMode(1);
            g->SetColor(Color(0xFFCC55, int(mGlow[trophy] * 100)));
            g->DrawImage(image, x, y);
            g->SetColor(Color::White);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
        return;
    }
    if (trophy != 0)
    {
        // A duration of zero or less counts as 1 to keep the division valid. Halfway, at 200 of
        // 400, the alpha is 127.
        const int d = mRevealDuration > 0 ? mRevealDuration : 1;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(mRevealCounter * 255.0 / d)));
        g->DrawImage(image, x, y);
        g->SetColorizeImages(false);
        g->SetColor(Color::White);
        return;
    }
    DrawAdventureRise(g);
}

void RoomTrophies::DrawPlaceToEarn(Graphics* g, int trophy)
{
    Image* image = trophy > 0 ? TrophyImage(trophy) : nullptr;
    if (image == nullptr)
        return;
    int x = 0, y = 0;
    GetTrophyDrawLoc(trophy, x, y, nullptr, nullptr, nullptr, nullptr);
    g->SetColorizeImages(true);
    g->SetColor(Color(kPlaceToEarnColor, kPlaceToEarnAlpha));
    g->DrawImage(image, x, y);
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

// Paints back to front: hole, glow, trophy, then the table's lower part, which has to come last to
// cover the edge the trophy rises behind.
void RoomTrophies::DrawAdventureRise(Graphics* g)
{
    const int c = mRevealCounter;
    const int d = mRevealDuration;
    mShake = false;
    const double s = HoleScale(c, d);
    // Strictly between the two bounds: with d = 400 the flag is set for counters 61 to 329. It is
    // worked out afresh on each draw, so it goes stale when this stops being called.
    if (c > 60 && c < d - 70)
        mShake = true;

    if (Image* hole = IMAGE_TR_DUSKLEN_HOLE)
    {
        const int hw = int(hole->mWidth * s);
        const int hh = int(hole->mHeight * s);
        g->DrawImage(hole, PROGRESS_TROPHY_HOLE_X - hw / 2, PROGRESS_TROPHY_HOLE_Y - hh / 2, hw, hh);
    }
    if (Image* glow = IMAGE_CATCHERGLOW)
    {
        const int gw = int(int(glow->mWidth * s) * 1.32);
        // The height takes the scale twice, so the glow stays flatter than the hole while it
        // opens: at scale 0.5 a 100 x 100 picture becomes 66 x 37.
        const int gh = int(int(glow->mHeight * s * s) * 1.5);
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFF00, 255));
        g->DrawImage(glow, PROGRESS_TROPHY_HOLE_X + 1 - gw / 2, int(PROGRESS_TROPHY_HOLE_Y - gh * 0.9), gw,
                     gh);
        g->SetColor(Color::White);
        g->SetColorizeImages(false);
    }
    Image* tableBottom = IMAGE_TR_DUSKLEN_TABLE_BOTTOM;
    Image* trophy = TrophyImage(0);
    const double e = mRiseCurve.GetOutVal(RiseInput(c, d));
    const int rim = PROGRESS_TROPHY_HOLE_Y + (tableBottom != nullptr ? tableBottom->mHeight : 0);
    int drawX = 0, drawY = 0;
    GetTrophyDrawLoc(0, drawX, drawY, nullptr, nullptr, nullptr, nullptr);
    // Slides from the rim at e = 0 to the resting place at e = 1. With drawY 100 and the rim at
    // 200, e = 0.25 gives y = 175.
    const int y = int(drawY + (rim - drawY) * (1 - e));
    if (trophy != nullptr && y < rim)
    {
        // Only the rows above the rim are drawn, so the trophy seems to come out of the table: at
        // y = 175 under a rim of 200, its top 25 rows.
        const int rows = std::min(trophy->mHeight, rim - y);
        g->DrawImage(trophy, drawX, y, TRect<int>(0, 0, trophy->mWidth, rows));
    }
    if (tableBottom != nullptr)
        g->DrawImage(tableBottom, PROGRESS_TABLE_BOTTOM_X, PROGRESS_TABLE_BOTTOM_Y);
}

// Ages first and removes afterwards, so a sparkle is drawn at ages 0 to 59 and the curves' input
// stays below 1.
void RoomTrophies::UpdateTrophySparkles()
{
    for (Sparkle& s : mSparkles)
        ++s.mAge;
    std::erase_if(mSparkles, [](const Sparkle& s) { return s.mAge >= kSparkleLife; });
}

void RoomTrophies::CheckAddRandomTrophySparkle()
{
    if (mProfile == nullptr)
        return;
    const SparkleTable& coords = sparkleCoords();
    int won = 0;
    for (int t = 0; t < kTrophies; ++t)
        won += IsWon(mProfile, t) ? 1 : 0;
    // The chance per call is won in 150, so four won trophies give about one sparkle in 38 calls.
    // With none won the test always returns, which is why the search below is sure to meet a won
    // trophy.
    if (int(mSparkles.size()) >= kMaxSparkles || random() % 150 >= won)
        return;
    // Starting at a random trophy and going round spreads the sparkles; when the tried points of
    // one are all taken, the next won trophy gets its turn.
    const int t0 = int(random() % kTrophies);
    for (int i = 0; i < kTrophies; ++i)
    {
        const int t = (t0 + i) % kTrophies;
        if (!IsWon(mProfile, t))
            continue;
        int drawX = 0, drawY = 0;
        GetTrophyDrawLoc(t, drawX, drawY, nullptr, nullptr, nullptr, nullptr);
        const int p0 = int(random() % kSparklePoints);
        for (int p = (p0 + 1) % kSparklePoints; p != p0; p = (p + 1) % kSparklePoints)
        {
            const VaskVector2 at(float(drawX + coords[t][p][0]), float(drawY + coords[t][p][1]));
            // Compares positions, not point numbers, because some trophies' tables repeat their
            // first points to fill all 13 places. Exact float equality works as both sides come
            // from the same whole numbers.
            const bool taken =
                std::any_of(mSparkles.begin(), mSparkles.end(),
                            [&](const Sparkle& s) { return s.mPos.x == at.x && s.mPos.y == at.y; });
            if (!taken)
            {
                mSparkles.push_back({at, 0});
                return;
            }
        }
    }
}

void RoomTrophies::DrawTrophySparkles(Graphics* g)
{
    mSparkleSizeCurve.SetCurve(kSparkleSizeCurve);
    mSparkleAlphaCurve.SetCurve(kSparkleAlphaCurve);
    Image* image = IMAGE_TR_DUSKLEN_SPARKLE;
    if (image == nullptr)
        return;
    g->SetColorizeImages(true);
    for (const Sparkle& s : mSparkles)
    {
        const double t = s.mAge / double(kSparkleLife);
        const double size = mSparkleSizeCurve.GetOutVal(t);
        const double alpha = mSparkleAlphaCurve.GetOutVal(t);
        const double w = image->mWidth;
        const double h = image->mHeight;
        g->SetColor(Color(255, 255, 255, int(alpha * 255)));
        // The stored position is the sparkle's middle, so half the scaled size is taken off and it
        // grows and shrinks in place.
        g->DrawImage(image, int(s.mPos.x - w * size / 2), int(s.mPos.y - h * size / 2), int(w * size),
                     int(h * size));
    }
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

// The current trophy is updated even without a spotlight. With nothing left to display it is -1,
// and the light is aimed at the fallback row's centre, (0, 0).
void RoomTrophies::showNextTrophy(bool seek)
{
    mCurTrophy = mProfile != nullptr ? mProfile->GetNextTrophyToDisplay() : -1;
    if (mSpotlight == nullptr)
        return;
    int x = 0, y = 0;
    GetTrophyCenterParticleData(mCurTrophy, x, y, nullptr, nullptr, nullptr, nullptr);
    const VaskVector2 target{float(x), float(y)};
    const float scale = mCurTrophy == 0 ? 0.75f : 0.5f;
    if (seek)
        mSpotlight->Seek(target, scale);
    else
        mSpotlight->Start(target, scale);
}

// Asks the profile again instead of relying on an earlier showNextTrophy. It does not reset
// mRevealCounter, and mRevealDuration must be set beforehand because the burst copies it to last
// as long as the reveal.
void RoomTrophies::SetUpReveal()
{
    mCurTrophy = mProfile != nullptr ? mProfile->GetNextTrophyToDisplay() : -1;
    if (mBurst == nullptr)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    GetTrophyCenterParticleData(mCurTrophy, x, y, nullptr, nullptr, &w, &h);
    mBurst->Reset();
    for (int id : {ResId::IMAGE_TR_DUSKLEN_PARTICLE1, ResId::IMAGE_TR_DUSKLEN_PARTICLE2,
                   ResId::IMAGE_TR_DUSKLEN_PARTICLE3, ResId::IMAGE_TR_DUSKLEN_PARTICLE4,
                   ResId::IMAGE_TR_DUSKLEN_PARTICLE5, ResId::IMAGE_TR_DUSKLEN_PARTICLE6})
        mBurst->AddParticleImageId(id);
    mBurst->mCenter = VaskVector2(float(x), float(y));
    mBurst->mWidth = w;
    mBurst->mHeight = h;
    mBurst->mCircular = false;
    mBurst->mAdditive = true;
    mBurst->mAlphaScale = 1.0f;
    mBurst->mDuration = mRevealDuration;
    mBurst->mRateCurve.SetCurve(mCurTrophy == 0 ? kAdventureBurstCurve : kMasterBurstCurve);
}

} // namespace Vask
