// The progress screen's master portraits and their speech bubbles: geometry, the portrait reveal's
// burst, greetings, idle chatter, trophy comments and the bubbles' upkeep.
#include "game/screens/ProgressScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/CharacterMgr.h"
#include "game/records/CharacterInfo.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageThemes.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>

namespace Vask
{

namespace
{

const char* const kPortraitBurstCurve = "b+0,1,0,1,#### %d6)1 @~###   pGmD-   m#M:'";
constexpr int kSpeechColor = 0x494A8F;
constexpr int kIdleExpire = 400;
constexpr int kFirstCommentDelay = 100;

// Parts of the room picture a bubble keeps clear of, at the 480 x 320 layout: the mantel under
// the master trophies with its plinth and corbels, and the table with its legs.
const TRect<int> kMantel(156, 72, 170, 50);
const TRect<int> kTable(174, 198, 132, 86);
// The wall candles between the rows of frames: a bubble keeps clear of them, so both stay lit.
const TRect<int> kLeftCandle(12, 104, 18, 38);
const TRect<int> kRightCandle(450, 104, 18, 38);
// The wall clock in the place of a frame on the right wall's lower row: a bubble covers all of
// it or none, never leaving a sliver of its rim beside the bubble.
const TRect<int> kClock(378, 218, 28, 28);
// The gilt frame around a portrait's image, and the gap between a frame and a bubble's tip.
constexpr int kFrameBorder = 4;
constexpr int kTipGap = 2;
// How far the nameplate's shadow falls below it.
constexpr int kPlateShadow = 1;
// How far a bubble keeps from the room's edges: nearer counts as leaving it.
constexpr int kEdgeMargin = 8;
// The clear wall a bubble's picture, body and arrow, keeps around the other bubbles' pictures,
// so that each reads as its own master's.
constexpr int kBubbleGap = 10;
// Sides tried for a bubble, after the master's own; narrower bodies are tried after every side.
constexpr SpeechBubble::EArrowPlacement kSides[] = {2, 1, 4, 3, 7, 8, 5, 6};
constexpr int kWidthSteps[] = {12, 11, 10, 9, 8, 6, 5, 4, 3};
// How many times the comments said together are placed again among each other, at most.
constexpr int kArrangeRounds = 4;

// A bubble hidden with nothing pending: done speaking, and not about to start.
bool Gone(const SpeechBubble& bubble)
{
    return bubble.IsHidden() && !bubble.IsStatePending();
}

int OverlapArea(const TRect<int>& a, const TRect<int>& b)
{
    if (!a.Intersects(b))
        return 0;
    const TRect<int> common = a.Intersection(b);
    return common.mWidth * common.mHeight;
}

// Where each master's portrait hangs, by master id: its draw constants (top-left corner).
struct PortraitPlace
{
    int* drawX;
    int* drawY;
    int plateWidth = ProgressScreen::kNamePlateWidth; // the width of the nameplate under it
};

const PortraitPlace kPlaces[ProgressScreen::kStages] = {
    {&PROGRESS_PORTRAIT_OSKEL_X, &PROGRESS_PORTRAIT_OSKEL_Y},
    {&PROGRESS_PORTRAIT_DAVOR_X, &PROGRESS_PORTRAIT_DAVOR_Y},
    {&PROGRESS_PORTRAIT_IRVA_X, &PROGRESS_PORTRAIT_IRVA_Y},
    {&PROGRESS_PORTRAIT_GONDRIX_X, &PROGRESS_PORTRAIT_GONDRIX_Y},
    {&PROGRESS_PORTRAIT_FENNICK_X, &PROGRESS_PORTRAIT_FENNICK_Y},
    {&PROGRESS_PORTRAIT_HALVERN_X, &PROGRESS_PORTRAIT_HALVERN_Y},
    {&PROGRESS_PORTRAIT_WENNA_X, &PROGRESS_PORTRAIT_WENNA_Y},
    {&PROGRESS_PORTRAIT_DRUMMEL_X, &PROGRESS_PORTRAIT_DRUMMEL_Y},
    // The longest name hangs beside the clock, where its plate has room to be wide.
    {&PROGRESS_PORTRAIT_MALLOW_X, &PROGRESS_PORTRAIT_MALLOW_Y, ProgressScreen::kWideNamePlateWidth},
    {&PROGRESS_PORTRAIT_TOVO_X, &PROGRESS_PORTRAIT_TOVO_Y},
    {&PROGRESS_PORTRAIT_QUENNET_X, &PROGRESS_PORTRAIT_QUENNET_Y},
};
// How far the spotlight's hole opens over a portrait; every portrait has the same size.
constexpr float kSpotlightScale = 0.5f;
// Where a stage without a master's portrait puts its spotlight and burst, at the 480 x 320 layout.
constexpr int kNowhere = -100;
constexpr int kNowhereBurst = 10;

// The place of the stage's master as the room draws it; null for a stage without one.
const PortraitPlace* PlaceOfStage(int stage)
{
    const int master = GetCharacterForStage(stage, GetGameLevelPack());
    return master >= 0 && master < ProgressScreen::kStages ? &kPlaces[master] : nullptr;
}

int Scale()
{
    return VaskAppBase::mLayoutScaleFactor > 0 ? VaskAppBase::mLayoutScaleFactor : 1;
}

template <typename T> void Shuffle(std::vector<T>& list)
{
    for (size_t i = list.size(); i > 1; --i)
        std::swap(list[i - 1], list[size_t(random() % long(i))]);
}

const std::wstring& TrophyLine(const CharacterInfo& info, int trophy)
{
    static const std::wstring none;
    switch (trophy)
    {
    case 0:
        return info.mTrophyWinAdventure;
    case 1:
        return info.mTrophyWinAllClear;
    case 2:
        return info.mTrophyWinChallenge;
    case 3:
        return info.mTrophyWinAce;
    default:
        return none;
    }
}

// Where a tip `gap` beyond the frame lands on the side a bubble's arrow points from, a number of
// eighths along that side; under the frame it ends `gap` below `foot`, the nameplate's shadow,
// so that the tail leaves the name whole.
TPoint<int> TipOnFrame(const TRect<int>& frame, int foot, SpeechBubble::EArrowPlacement side, int eighth,
                       int gap)
{
    const int alongX = frame.mX + frame.mWidth * eighth / 8;
    const int alongY = frame.mY + frame.mHeight * eighth / 8;
    switch (side)
    {
    case 1:
    case 2:
        return TPoint<int>(frame.mX + frame.mWidth + gap, alongY);
    case 3:
    case 4:
        return TPoint<int>(frame.mX - gap, alongY);
    case 5:
    case 6:
        return TPoint<int>(alongX, std::max(foot, frame.mY + frame.mHeight) + gap);
    default:
        return TPoint<int>(alongX, frame.mY - gap);
    }
}

// The lowest row of what hangs at a stage: its nameplate with the shadow under it.
int PlateFoot(const TRect<int>& plate)
{
    return plate.mHeight > 0 ? plate.mY + plate.mHeight + kPlateShadow * Scale() : 0;
}

// How far along the bubble's edge a tail on the top or bottom side moves: the bubble places one
// near the right end (6, 8) a tail's width short of where it mirrors one near the left end (5,
// 7), so it is moved over to hang as far in from the right corner as that one from the left.
int TailShift(SpeechBubble::EArrowPlacement side)
{
    const Image* tail = side == 6   ? IMAGE_TR_DUSKLEN_SPEECH_TP
                        : side == 8 ? IMAGE_TR_DUSKLEN_SPEECH_BP
                                    : nullptr;
    return tail != nullptr ? tail->GetWidth() : 0;
}

// The rectangle of a bubble's picture without the band its tail crosses on that side.
TRect<int> WithoutTailBand(TRect<int> r, SpeechBubble::EArrowPlacement side)
{
    const Image* top = IMAGE_TR_DUSKLEN_SPEECH_TP;
    const Image* bottom = IMAGE_TR_DUSKLEN_SPEECH_BP;
    const Image* left = IMAGE_TR_DUSKLEN_SPEECH_LP;
    const Image* right = IMAGE_TR_DUSKLEN_SPEECH_RP;
    switch (side)
    {
    case 5:
    case 6:
        if (top != nullptr)
        {
            r.mY += top->GetHeight();
            r.mHeight -= top->GetHeight();
        }
        break;
    case 7:
    case 8:
        if (bottom != nullptr)
            r.mHeight -= bottom->GetHeight();
        break;
    case 1:
    case 2:
        if (left != nullptr)
        {
            r.mX += left->GetWidth();
            r.mWidth -= left->GetWidth();
        }
        break;
    case 3:
    case 4:
        if (right != nullptr)
            r.mWidth -= right->GetWidth();
        break;
    default:
        break;
    }
    return r;
}

// How far a tail on the top or bottom side slides from its place to stand just clear of the
// rounded corner at its end of the body, whose picture is imageW wide.
int CornerSlide(SpeechBubble::EArrowPlacement side, int attachX, int imageW)
{
    const Image* corner = IMAGE_TR_DUSKLEN_SPEECH_TL;
    const Image* tail = side <= 6 ? IMAGE_TR_DUSKLEN_SPEECH_TP : IMAGE_TR_DUSKLEN_SPEECH_BP;
    if (corner == nullptr || tail == nullptr)
        return 0;
    if (side == 5 || side == 7)
        return std::min(0, corner->GetWidth() - attachX);
    if (side == 6 || side == 8)
        return std::max(0, imageW - corner->GetWidth() - tail->GetWidth() - attachX);
    return 0;
}

} // namespace

void ProgressScreen::GetPortraitCenterLoc(int stage, int& x, int& y, int* burstX, int* burstY, int* burstW,
                                          int* burstH, bool* elliptical)
{
    const int s = Scale();
    const bool hangs = PlaceOfStage(stage) != nullptr;
    int drawX = 0, drawY = 0;
    GetPortraitDrawLoc(stage, drawX, drawY);
    x = hangs ? drawX + kPortraitWidth * s / 2 : kNowhere * s;
    y = hangs ? drawY + kPortraitHeight * s / 2 : kNowhere * s;
    // The burst covers the picture.
    if (burstX != nullptr)
        *burstX = hangs ? x : 0;
    if (burstY != nullptr)
        *burstY = hangs ? y : 0;
    if (burstW != nullptr)
        *burstW = (hangs ? kPortraitWidth : kNowhereBurst) * s;
    if (burstH != nullptr)
        *burstH = (hangs ? kPortraitHeight : kNowhereBurst) * s;
    if (elliptical != nullptr)
        *elliptical = false;
}

float ProgressScreen::GetPortraitExtraScaling(int stage)
{
    return PlaceOfStage(stage) != nullptr ? kSpotlightScale : 0.0f;
}

void ProgressScreen::GetPortraitSpeechInfo(int stage, int& x, int& y, SpeechBubble::EArrowPlacement& arrow)
{
    GetPortraitCenterLoc(stage, x, y, nullptr, nullptr, nullptr, nullptr, nullptr);
    arrow = 0;
    if (PlaceOfStage(stage) == nullptr)
        return;
    // The bubble's first side is towards the room's middle: under a frame in the upper half,
    // above one in the lower, its body reaching inwards from the arrow.
    const int s = Scale();
    const bool upper = y < 160 * s, left = x < 240 * s;
    arrow = upper ? (left ? 5 : 6) : (left ? 7 : 8);
    int drawX = 0, drawY = 0;
    GetPortraitDrawLoc(stage, drawX, drawY);
    TRect<int> frame(drawX, drawY, kPortraitWidth * s, kPortraitHeight * s);
    frame.Inflate(kFrameBorder * s, kFrameBorder * s);
    const TPoint<int> tip = TipOnFrame(frame, PlateFoot(NamePlateRect(stage)), arrow, 4, kTipGap * s);
    x = tip.mX;
    y = tip.mY;
}

void ProgressScreen::GetPortraitDrawLoc(int stage, int& x, int& y)
{
    const PortraitPlace* p = PlaceOfStage(stage);
    x = p != nullptr ? *p->drawX : 0;
    y = p != nullptr ? *p->drawY : 0;
}

TRect<int> ProgressScreen::PortraitRect(int stage)
{
    const int master = GetCharacterForStage(stage, GetGameLevelPack());
    const Image* image = master >= 0 && master < kStages
                             ? GetImageById(ResId::IMAGE_TR_DUSKLEN_PORTRAIT_01 + master)
                             : nullptr;
    if (image == nullptr)
        return TRect<int>();
    int x = 0, y = 0;
    GetPortraitDrawLoc(stage, x, y);
    return TRect<int>(x, y, image->GetWidth(), image->GetHeight());
}

void ProgressScreen::DrawPortraitPost(Graphics* g, int stage, float alpha)
{
    const int master = GetCharacterForStage(stage, GetGameLevelPack());
    if (master < 0 || master >= kStages)
        return;
    Image* image = GetImageById(ResId::IMAGE_TR_DUSKLEN_PORTRAIT_01 + master);
    if (image == nullptr)
        return;
    int x = 0, y = 0;
    GetPortraitDrawLoc(stage, x, y);
    if (alpha >= 1.0f)
    {
        g->DrawImage(image, x, y);
        return;
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(alpha * 255)));
    g->DrawImage(image, x, y);
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

TRect<int> ProgressScreen::NamePlateRect(int stage)
{
    const PortraitPlace* place = PlaceOfStage(stage);
    if (place == nullptr)
        return TRect<int>();
    const int unit = LayoutUnit();
    int x = 0, y = 0;
    GetPortraitDrawLoc(stage, x, y);
    return TRect<int>(x + (kPortraitWidth - place->plateWidth) * unit / 2,
                      y + (kPortraitHeight + kNamePlateGap) * unit, place->plateWidth * unit,
                      kNamePlateHeight * unit);
}

void ProgressScreen::DrawNamePlate(Graphics* g, int stage, bool hangs, float alpha)
{
    Font* font = mPlateFont != nullptr ? mPlateFont : FONT_OVERLOAD10;
    const TRect<int> plate = NamePlateRect(stage);
    if (font == nullptr || plate.mWidth <= 0 || alpha <= 0.0f)
        return;
    const int master = GetCharacterForStage(stage, GetGameLevelPack());
    std::wstring name = L"???";
    if (hangs && mApp->mCharacterMgr != nullptr && !mApp->mCharacterMgr->GetCharacterName(master).empty())
        name = mApp->mCharacterMgr->GetCharacterName(master);
    // The capitals centred in the plate, at the face's own size: every stroke on whole pixels.
    const int unit = LayoutUnit();
    const int capHeight = int(float(font->GetAscent()) * 0.72f);
    const int x = plate.mX + (plate.mWidth - font->StringWidth(name)) / 2;
    const int baseline = plate.mY + (plate.mHeight + capHeight + 1) / 2;
    const int a = int(alpha * 255);
    Graphics text(*g);
    text.SetFont(font);
    // Engraved: a light edge under dark letters.
    text.SetColor(Color(0xFFF4D0, a * 3 / 4));
    text.DrawString(name, x, baseline + std::max(1, unit / 2));
    text.SetColor(Color(0x3A2408, a));
    text.DrawString(name, x, baseline);
}

void ProgressScreen::SetUpPortraitReveal(int stage)
{
    int bx = 0, by = 0, bw = 0, bh = 0, cx = 0, cy = 0;
    bool elliptical = false;
    GetPortraitCenterLoc(stage, cx, cy, &bx, &by, &bw, &bh, &elliptical);
    mParticles.Reset();
    for (int id : {ResId::IMAGE_TR_DUSKLEN_PARTICLE1, ResId::IMAGE_TR_DUSKLEN_PARTICLE2,
                   ResId::IMAGE_TR_DUSKLEN_PARTICLE3, ResId::IMAGE_TR_DUSKLEN_PARTICLE4,
                   ResId::IMAGE_TR_DUSKLEN_PARTICLE5, ResId::IMAGE_TR_DUSKLEN_PARTICLE6})
        mParticles.AddParticleImageId(id);
    mParticles.mRateCurve.SetCurve(kPortraitBurstCurve);
    mParticles.mCenter = VaskVector2(float(bx), float(by));
    mParticles.mWidth = bw;
    mParticles.mHeight = bh;
    mParticles.mCircular = elliptical;
    mParticles.mAdditive = true;
    mParticles.mAlphaScale = 1.0f;
    mParticles.mDuration = kPortraitDuration;
}

TRect<int> ProgressScreen::ClockRect()
{
    const int s = Scale();
    return TRect<int>(kClock.mX * s, kClock.mY * s, kClock.mWidth * s, kClock.mHeight * s);
}

void ProgressScreen::DeleteBubble(SpeechBubble*& bubble)
{
    delete bubble;
    bubble = nullptr;
}

SpeechBubble* ProgressScreen::ShowSpeech(int stage, const std::wstring& text, int expireTime, int delay, bool)
{
    if (stage < 0 || stage >= kStages)
        return nullptr;
    if (SpeechBubble* old = mBubbles[size_t(stage)])
    {
        if (!old->Hide(0))
            return nullptr;
        mHidingBubbles.push_back(old);
        mBubbles[size_t(stage)] = nullptr;
    }
    int x = 0, y = 0;
    SpeechBubble::EArrowPlacement arrow = 0;
    GetPortraitSpeechInfo(stage, x, y, arrow);

    auto* bubble = new SpeechBubble();
    // Shapes are kept for one placing or arrangement at a time; this address may be a deleted
    // bubble's.
    mBubbleShapes.clear();
    bubble->SetFontPadding(DUSKLEN_TROPHY_ROOM_SPEECH_BUBBLE_PAD_X, DUSKLEN_TROPHY_ROOM_SPEECH_BUBBLE_PAD_Y);
    bubble->SetTextMaxWidth(PROGRESS_SPEECH_TEXT_MAX_W);
    bubble->SetFitWidth(true);
    bubble->SetFontJustification(0);
    // A plain bold face reads crisply in the white bubble.
    if (Font* font = FONT_PLAIN2 != nullptr ? FONT_PLAIN2 : FONT_STAGE)
    {
        bubble->mLineSpacing = font->GetLineSpacing();
        bubble->SetText(text, *font, Color(kSpeechColor));
    }
    bubble->SetMinTextHeight(PROGRESS_SPEECH_TEXT_MIN_H);
    // It pops in where it settles: growing and fading in, without the drop from above, which
    // would carry it over the neighbouring frames and plates.
    bubble->mShowOffsetY.SetConstant(0);
    bubble->Move(x, y, arrow, 0, 0);
    if (PortraitRect(stage).mWidth > 0)
        PlaceBubble(*bubble, stage, arrow);
    bubble->SetExpireTime(expireTime);

    for (SpeechBubble* other : mBubbles)
        if (other != nullptr && !other->IsHidden())
            other->Hide(0);
    bubble->Show(delay);
    mBubbles[size_t(stage)] = bubble;
    return bubble;
}

std::vector<TRect<int>> ProgressScreen::BubbleObstacles(int stage) const
{
    const int s = Scale();
    const auto scaled = [s](const TRect<int>& r)
    { return TRect<int>(r.mX * s, r.mY * s, r.mWidth * s, r.mHeight * s); };
    std::vector<TRect<int>> obstacles{scaled(kMantel), scaled(kTable), scaled(kLeftCandle),
                                      scaled(kRightCandle)};
    for (int other = 0; other < kStages; ++other)
    {
        TRect<int> frame = PortraitRect(other);
        // The speaker's own frame is where the tail ends.
        if (other != stage && frame.mWidth > 0)
            obstacles.push_back(frame.Inflate(kFrameBorder * s, kFrameBorder * s));
    }
    return obstacles;
}

std::vector<TRect<int>> ProgressScreen::KeptClear() const
{
    std::vector<TRect<int>> kept;
    // Every nameplate with its shadow, the speaker's own too.
    for (int other = 0; other < kStages; ++other)
    {
        TRect<int> plate = NamePlateRect(other);
        if (plate.mWidth > 0)
        {
            plate.mHeight += kPlateShadow * Scale();
            kept.push_back(plate);
        }
    }
    const PlayerInfo* profile = mApp->mPlayerInfo;
    for (int t = 0; t < RoomTrophies::kTrophies; ++t)
    {
        const bool shown = profile != nullptr && size_t(t) < profile->mRoomTrophiesShown.size() &&
                           profile->mRoomTrophiesShown[size_t(t)] != 0;
        if (!shown && !(mState == STATE_REVEALING_TROPHY && mTrophies.mCurTrophy == t))
            continue;
        TRect<int> r;
        int x = 0, y = 0;
        RoomTrophies::GetTrophyDrawLoc(t, x, y, &r.mX, &r.mY, &r.mWidth, &r.mHeight);
        kept.push_back(r);
    }
    if (mOkButton != nullptr)
        kept.emplace_back(mOkButton->mX - RoomOffsetX(), mOkButton->mY - RoomOffsetY(), mOkButton->mWidth,
                          mOkButton->mHeight);
    return kept;
}

std::vector<SpeechBubble*> ProgressScreen::OtherBubbles(int stage) const
{
    // Every other bubble on show, still to show or still going.
    std::vector<SpeechBubble*> others;
    const auto add = [&](SpeechBubble* bubble)
    {
        if (bubble != nullptr && !Gone(*bubble))
            others.push_back(bubble);
    };
    for (int other = 0; other < kStages; ++other)
        if (other != stage)
            add(mBubbles[size_t(other)]);
    std::for_each(mHidingBubbles.begin(), mHidingBubbles.end(), add);
    return others;
}

ProgressScreen::BubbleCost ProgressScreen::PlaceBubble(SpeechBubble& bubble, int stage,
                                                       SpeechBubble::EArrowPlacement preferred,
                                                       BubblePlace* place)
{
    const int s = Scale();
    TRect<int> frame = PortraitRect(stage);
    frame.Inflate(kFrameBorder * s, kFrameBorder * s);
    const TRect<int> room(kEdgeMargin * s, kEdgeMargin * s, (480 - 2 * kEdgeMargin) * s,
                          (320 - 2 * kEdgeMargin) * s);
    const std::vector<TRect<int>> obstacles = BubbleObstacles(stage);
    // Words stay readable, the trophies on show and the way back free: a bubble keeps inside the
    // room and clear of the nameplates, the trophies and the link wherever it can, then clear of
    // every other bubble (a reveal's comment that cannot is left out, as one over a comment before
    // it), then a gap of wall away from their pictures, before anything else is weighed.
    const std::vector<TRect<int>> kept = KeptClear();
    std::vector<TRect<int>> others, crowded;
    for (SpeechBubble* other : OtherBubbles(stage))
    {
        others.push_back(other->GetCoveredRect());
        crowded.push_back(other->GetBodyRect().Inflate(kBubbleGap * s, kBubbleGap * s));
        if (TRect<int> arrow = other->GetArrowRect(); arrow.mWidth > 0)
            crowded.push_back(arrow.Inflate(kBubbleGap * s, kBubbleGap * s));
    }
    // A bubble over another master's picture hides that master: the frames count four times
    // (once among the obstacles, three times here), and a frame it covers in part more again, most
    // when half covered, so that a silent master shows whole or hides whole rather than peeking
    // out beside a bubble.
    // The frames of the masters speaking now too: a bubble over one hides who says the other words.
    std::vector<TRect<int>> frames, speakers;
    for (int other = 0; other < kStages; ++other)
    {
        TRect<int> picture = PortraitRect(other);
        if (other == stage || picture.mWidth <= 0)
            continue;
        const TRect<int> framed = picture.Inflate(kFrameBorder * s, kFrameBorder * s);
        frames.push_back(framed);
        const SpeechBubble* said = mBubbles[size_t(other)];
        if (said != nullptr && !Gone(*said))
            speakers.push_back(framed);
    }
    const TRect<int> clock = ClockRect();
    // What the bubble covers of those (four times what it comes nearer the room's edges than their
    // margin by); then what it leaves of the clock when it covers some (a sliver of the rim beside
    // a bubble reads as a fault); then what its body and arrow take of the gaps around the other
    // bubbles'; then whatever its body covers of the room's furniture and frames, a speaking
    // master's frame four times more. The band its tail crosses is left out but for the other
    // bubbles, the clock and the speakers: the tail is narrow and leans to the speaker's own
    // frame, while the band runs the body's whole width under the neighbouring frames and plates.
    using Cover = BubbleCost;
    // Weighed tier by tier: a place whose first tiers already weigh more than `bound`'s can never
    // be taken, so the rest is not weighed (it answers the heaviest cover).
    const auto cover = [&](const TRect<int>& r, const TRect<int>& drawnBody, const TRect<int>& arrow,
                           SpeechBubble::EArrowPlacement side, const Cover& bound)
    {
        Cover c{};
        const auto beyond = [&](long tiers)
        {
            return bound[0] >= 0 && std::lexicographical_compare(bound.begin(), bound.begin() + tiers,
                                                                 c.begin(), c.begin() + tiers);
        };
        const Cover heaviest{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        const TRect<int> body = WithoutTailBand(r, side);
        c[0] = 4 * (r.mWidth * r.mHeight - OverlapArea(r, room));
        for (const TRect<int>& clear : kept)
            c[0] += OverlapArea(body, clear);
        if (beyond(1))
            return heaviest;
        for (const TRect<int>& other : others)
            c[1] += OverlapArea(r, other);
        if (beyond(2))
            return heaviest;
        const int onClock = OverlapArea(drawnBody, clock) + OverlapArea(arrow, clock);
        c[2] = onClock > 0 ? std::max(0, clock.mWidth * clock.mHeight - onClock) : 0;
        if (beyond(3))
            return heaviest;
        for (const TRect<int>& other : crowded)
            c[3] += OverlapArea(drawnBody, other) + OverlapArea(arrow, other);
        if (beyond(4))
            return heaviest;
        for (const TRect<int>& obstacle : obstacles)
            c[4] += OverlapArea(body, obstacle);
        for (const TRect<int>& picture : frames)
        {
            c[4] += 3 * OverlapArea(body, picture);
            const int whole = picture.mWidth * picture.mHeight;
            const int hidden = std::min(whole, OverlapArea(drawnBody, picture) + OverlapArea(arrow, picture));
            c[4] += int(16LL * hidden * (whole - hidden) / whole);
        }
        for (const TRect<int>& picture : speakers)
            c[4] += 4 * (OverlapArea(drawnBody, picture) + OverlapArea(arrow, picture));
        c[4] += onClock;
        return c;
    };
    // The tip lands a number of eighths along the frame's side, tried from the middle outwards,
    // never at a corner: a tip there reads as pointing between two frames.
    const int foot = PlateFoot(NamePlateRect(stage));
    const auto tipFor = [&](SpeechBubble::EArrowPlacement side, int eighth)
    { return TipOnFrame(frame, foot, side, eighth, kTipGap * s); };
    std::vector<SpeechBubble::EArrowPlacement> sides{preferred};
    for (SpeechBubble::EArrowPlacement side : kSides)
        if (side != preferred)
            sides.push_back(side);
    // A tail on the top or bottom side may also slide along the body, towards its middle by
    // quarters of its width or out to the corner at its end: the body then moves aside while the
    // tip stays under the speaker.
    const auto slideSign = [](SpeechBubble::EArrowPlacement side) {
        return side == 5 || side == 7 ? 1 : side == 6 || side == 8 ? -1 : 0;
    };
    Cover best{-1, -1, -1, -1, -1};
    int bestSide = preferred, bestWidth = PROGRESS_SPEECH_TEXT_MAX_W, bestEighth = 4, bestSlide = 0;
    const Cover clear{0, 0, 0, 0, 0};
    for (int step : kWidthSteps)
    {
        const int width = PROGRESS_SPEECH_TEXT_MAX_W * step / kWidthSteps[0];
        for (SpeechBubble::EArrowPlacement side : sides)
        {
            // Laid out once per side and width; the other tips only move the rectangles.
            const TPoint<int> middle = tipFor(side, 4);
            const BubbleShape& shape = ShapeOf(bubble, width, side);
            TRect<int> covered = shape.covered, body = shape.body, arrow = shape.arrow;
            covered.Offset(middle.mX, middle.mY);
            body.Offset(middle.mX, middle.mY);
            arrow.Offset(middle.mX, middle.mY);
            const int q = slideSign(side) * covered.mWidth / 4;
            const int corner = CornerSlide(side, shape.attachX, covered.mWidth);
            for (int eighth : {4, 3, 5, 2, 6, 7, 1})
                for (int slide : {0, q, 2 * q, corner})
                {
                    const TPoint<int> tip = tipFor(side, eighth);
                    // The body moves aside with the slide; the arrow stays on the tip.
                    const int dx = tip.mX - middle.mX, dy = tip.mY - middle.mY;
                    TRect<int> moved = covered, movedBody = body, movedArrow = arrow;
                    moved.Offset(dx - slide, dy);
                    movedBody.Offset(dx - slide, dy);
                    movedArrow.Offset(dx, dy);
                    const Cover area = cover(moved, movedBody, movedArrow, side, best);
                    if (best[0] < 0 || area < best)
                    {
                        best = area;
                        bestSide = side;
                        bestWidth = width;
                        bestEighth = eighth;
                        bestSlide = slide;
                    }
                }
            if (best == clear)
                break;
        }
        if (best == clear)
            break;
    }
    const TPoint<int> tip = tipFor(bestSide, bestEighth);
    const BubblePlace chosen{bestWidth, tip.mX, tip.mY, bestSide, TailShift(bestSide) + bestSlide};
    MoveBubble(bubble, chosen);
    if (place != nullptr)
        *place = chosen;
    return best;
}

const ProgressScreen::BubbleShape& ProgressScreen::ShapeOf(SpeechBubble& bubble, int width,
                                                           SpeechBubble::EArrowPlacement side)
{
    const auto key = std::make_tuple(static_cast<const SpeechBubble*>(&bubble), width, int(side));
    auto found = mBubbleShapes.find(key);
    if (found != mBubbleShapes.end())
        return found->second;
    // Measured with the tip well inside the positive quarter, where the bubble rounds its
    // corner's place as it does in the room.
    constexpr int kAt = 10000;
    bubble.SetTextMaxWidth(width);
    bubble.Move(kAt, kAt, side, TailShift(side), 0);
    BubbleShape shape{bubble.GetCoveredRect(), bubble.GetBodyRect(), bubble.GetArrowRect(),
                      int(bubble.GetAttachPoint().x)};
    for (TRect<int>* r : {&shape.covered, &shape.body, &shape.arrow})
        if (r->mWidth > 0)
            r->Offset(-kAt, -kAt);
    return mBubbleShapes.emplace(key, shape).first->second;
}

void ProgressScreen::MoveBubble(SpeechBubble& bubble, const BubblePlace& place)
{
    bubble.SetTextMaxWidth(place.width);
    bubble.Move(place.tipX, place.tipY, place.side, place.shift, 0);
}

ProgressScreen::BubbleCost ProgressScreen::ArrangeBubbles(const std::vector<int>& stages, size_t lifted,
                                                          std::vector<BubblePlace>& places)
{
    // The lifted ones are off the wall until placed: each is placed among those before it and
    // those standing.
    std::vector<SpeechBubble*> held(stages.size());
    for (size_t i = 0; i < lifted; ++i)
        std::swap(held[i], mBubbles[size_t(stages[i])]);
    places.resize(stages.size());
    for (size_t i = lifted; i < stages.size(); ++i)
        MoveBubble(*mBubbles[size_t(stages[i])], places[i]);
    std::vector<BubbleCost> costs(stages.size());
    const auto place = [&](size_t i)
    {
        const int stage = stages[i];
        int x = 0, y = 0;
        SpeechBubble::EArrowPlacement arrow = 0;
        GetPortraitSpeechInfo(stage, x, y, arrow);
        const BubblePlace before = places[i];
        costs[i] = PlaceBubble(*mBubbles[size_t(stage)], stage, arrow, &places[i]);
        const BubblePlace& after = places[i];
        return std::tie(before.width, before.tipX, before.tipY, before.side, before.shift) !=
               std::tie(after.width, after.tipX, after.tipY, after.side, after.shift);
    };
    for (size_t i = 0; i < lifted; ++i)
    {
        std::swap(held[i], mBubbles[size_t(stages[i])]);
        place(i);
    }
    // Each was placed knowing only those before it: placed again among all the others, in turn,
    // until none moves (each move lowers what that bubble covers, so few rounds are needed).
    for (int round = 0; round < kArrangeRounds; ++round)
    {
        bool moved = false;
        for (size_t i = 0; i < stages.size(); ++i)
            moved = place(i) || moved;
        if (!moved)
            break;
    }
    BubbleCost total{};
    for (const BubbleCost& cost : costs)
        for (size_t k = 0; k < total.size(); ++k)
            total[k] += cost[k];
    return total;
}

void ProgressScreen::Greet(int stage)
{
    const int master = GetCharacterForStage(stage, GetGameLevelPack());
    const CharacterInfo* info =
        mApp->mCharacterMgr != nullptr ? mApp->mCharacterMgr->GetCharacterInfo(master) : nullptr;
    if (info != nullptr && !info->mTrophyWin.empty())
        ShowSpeech(stage, info->mTrophyWin, -1, 0, false);
}

void ProgressScreen::getTrophyWinDialogue(int trophy, std::vector<std::pair<int, std::wstring>>& out)
{
    out.clear();
    if (mApp->mCharacterMgr == nullptr)
        return;
    for (int master = 0; master < kStages; ++master)
    {
        const CharacterInfo* info = mApp->mCharacterMgr->GetCharacterInfo(master);
        if (info == nullptr)
            continue;
        const std::wstring& line = TrophyLine(*info, trophy);
        if (!line.empty())
            out.emplace_back(master, line);
    }
}

bool ProgressScreen::TryAddIdleSpeech()
{
    int hovered = -1;
    for (int t = 0; t < RoomTrophies::kTrophies && hovered == -1; ++t)
        if (mTrophies.mGlow[size_t(t)] >= 1.0f)
            hovered = t;
    if (hovered != -1 && hovered != mLastHoveredTrophy)
        mIdleTimer = std::min(mIdleTimer, 10);
    if (hovered == -1)
        mLastHoveredTrophy = -1;

    for (SpeechBubble* bubble : mBubbles)
        if (bubble != nullptr)
            return false;
    if (--mIdleTimer > 0)
        return false;

    bool started = false;
    CharacterMgr* masters = mApp->mCharacterMgr;
    if (hovered == -1)
    {
        if (mStageOrder.empty())
        {
            for (int stage = 0; stage < kStages; ++stage)
                mStageOrder.push_back(stage);
            Shuffle(mStageOrder);
        }
        const CharacterInfo* info = nullptr;
        int stage = -1;
        while (info == nullptr && !mStageOrder.empty())
        {
            stage = mStageOrder.back();
            mStageOrder.pop_back();
            info = masters != nullptr ? masters->GetCharacterInfo(GetCharacterForStage(stage, 1)) : nullptr;
        }
        if (info == nullptr || stage >= ReachedStages())
            return false;
        std::vector<int>& lines = mLineOrder[size_t(stage)];
        if (lines.empty())
        {
            for (int i = 0; i < int(info->mTrophyIdle.size()); ++i)
                lines.push_back(i);
            Shuffle(lines);
        }
        if (lines.empty())
            return false;
        const int index = lines.back();
        lines.pop_back();
        started = ShowSpeech(stage, info->mTrophyIdle[size_t(index)], kIdleExpire, 0, false) != nullptr;
    }
    else
    {
        if (hovered != mLastHoveredTrophy || (mTrophyComments.empty() && hovered != 0))
        {
            mLastHoveredTrophy = hovered;
            getTrophyWinDialogue(hovered, mTrophyComments);
            Shuffle(mTrophyComments);
        }
        if (!mTrophyComments.empty())
        {
            const auto [master, line] = mTrophyComments.back();
            mTrophyComments.pop_back();
            started = ShowSpeech(GetStageForCharacter(master), line, kIdleExpire, 0, false) != nullptr;
        }
    }
    if (started || hovered != -1)
        mIdleTimer = 750 + int(random() % 800);
    return started;
}

void ProgressScreen::StartTrophyRevealComments(int trophy)
{
    std::vector<std::pair<int, std::wstring>> comments;
    getTrophyWinDialogue(trophy, comments);
    Shuffle(comments);
    if (trophy == 0)
        comments.clear();
    std::vector<std::pair<int, std::wstring>> kept;
    std::vector<TRect<int>> taken;
    for (const auto& comment : comments)
    {
        const int stage = GetStageForCharacter(comment.first);
        SpeechBubble* bubble = ShowSpeech(stage, comment.second, -1, 0, false);
        if (bubble == nullptr)
            continue;
        // Measured as drawn, arrow included: a bubble over one kept before it is dropped at once,
        // so that the comments said later are placed exactly as measured here. One that covers a
        // frame or the furniture is said all the same.
        const TRect<int> extents = bubble->GetCoveredRect();
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const TRect<int>& r) { return r.Intersects(extents); }))
        {
            DeleteBubble(mBubbles[size_t(stage)]);
            continue;
        }
        taken.push_back(extents);
        kept.push_back(comment);
    }
    for (SpeechBubble*& bubble : mBubbles)
        DeleteBubble(bubble);
    int delay = kFirstCommentDelay;
    for (size_t i = 0; i < kept.size(); ++i)
    {
        if (i > 0)
            delay += 20 + int(random() % 15);
        ShowSpeech(GetStageForCharacter(kept[i].first), kept[i].second, -1, delay, false);
    }
    // Each bubble was placed knowing only those said before it: all are placed again among each
    // other in a few orders, and the arrangement covering least stays. None moves onto another
    // where the order said leaves it a free place.
    std::vector<int> said;
    for (const auto& comment : kept)
    {
        const int stage = GetStageForCharacter(comment.first);
        if (mBubbles[size_t(stage)] != nullptr && PortraitRect(stage).mWidth > 0)
            said.push_back(stage);
    }
    // Orders tried: as said, the upper row's first, the lower row's first, backwards, and as said
    // from each later bubble on (the first ones placed take the best of the wall).
    std::vector<std::vector<int>> orders{said};
    const auto row = [](int stage) { return PortraitRect(stage).mY; };
    orders.push_back(said);
    std::stable_sort(orders.back().begin(), orders.back().end(),
                     [&](int a, int b) { return row(a) < row(b); });
    orders.push_back(said);
    std::stable_sort(orders.back().begin(), orders.back().end(),
                     [&](int a, int b) { return row(a) > row(b); });
    orders.emplace_back(said.rbegin(), said.rend());
    for (size_t first = 1; first < said.size(); ++first)
    {
        orders.push_back(said);
        std::rotate(orders.back().begin(), orders.back().begin() + long(first), orders.back().end());
    }
    std::vector<BubblePlace> best;
    std::vector<int> bestOrder;
    BubbleCost bestCost{};
    for (const std::vector<int>& order : orders)
    {
        std::vector<BubblePlace> places;
        const BubbleCost cost = ArrangeBubbles(order, order.size(), places);
        if (best.empty() || cost < bestCost)
        {
            best = places;
            bestOrder = order;
            bestCost = cost;
        }
    }
    // Then two at a time lifted and placed again, either first, the others standing: one bubble
    // may take the other's place and leave it a better one, which neither finds alone.
    for (size_t a = 0; a < bestOrder.size(); ++a)
        for (size_t b = 0; b < bestOrder.size(); ++b)
        {
            if (a == b)
                continue;
            std::vector<int> order{bestOrder[a], bestOrder[b]};
            std::vector<BubblePlace> places{best[a], best[b]};
            for (size_t i = 0; i < bestOrder.size(); ++i)
                if (i != a && i != b)
                {
                    order.push_back(bestOrder[i]);
                    places.push_back(best[i]);
                }
            const BubbleCost cost = ArrangeBubbles(order, 2, places);
            if (cost < bestCost)
            {
                best = places;
                bestOrder = order;
                bestCost = cost;
            }
        }
    for (size_t i = 0; i < bestOrder.size(); ++i)
        MoveBubble(*mBubbles[size_t(bestOrder[i])], best[i]);
    mBubbleShapes.clear();
}

void ProgressScreen::UpdateBubbles()
{
    for (SpeechBubble*& bubble : mBubbles)
    {
        if (bubble == nullptr)
            continue;
        bubble->Update();
        if (Gone(*bubble))
            DeleteBubble(bubble);
    }
    for (size_t i = 0; i < mHidingBubbles.size();)
    {
        SpeechBubble* bubble = mHidingBubbles[i];
        bubble->Update();
        if (Gone(*bubble))
        {
            delete bubble;
            mHidingBubbles.erase(mHidingBubbles.begin() + long(i));
            continue;
        }
        bubble->Hide(0);
        ++i;
    }
}

bool ProgressScreen::TapBubble(int x, int y)
{
    for (int stage = kStages - 1; stage >= 0; --stage)
    {
        SpeechBubble*& bubble = mBubbles[size_t(stage)];
        if (bubble == nullptr || !bubble->GetExtents().Contains(x, y))
            continue;
        bubble->Hide(0);
        mHidingBubbles.push_back(bubble);
        bubble = nullptr;
        return true;
    }
    return false;
}

void ProgressScreen::HideAllBubbles()
{
    for (SpeechBubble*& bubble : mBubbles)
    {
        if (bubble == nullptr)
            continue;
        bubble->Hide(0);
        mHidingBubbles.push_back(bubble);
        bubble = nullptr;
    }
}

void ProgressScreen::DrawBubbles(Graphics* g)
{
    for (SpeechBubble* bubble : mBubbles)
        if (bubble != nullptr)
            bubble->Draw(g, 0, 0);
    for (SpeechBubble* bubble : mHidingBubbles)
        bubble->Draw(g, 0, 0);
}

} // namespace Vask
