#include "game/screens/TrophyRoom.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/resources/ResourceManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

// The stage badges stand in two columns of niches on each wall, each mirrored on the opposite
// wall; the three trophies stand in the alcove in the middle, the adventure's raised between the
// others, and the aced trophy on its own shelf under the alcove. The title plaque tops the room
// and the link stands under the aced trophy.
const std::array<TrophyRoom::BadgeLocation, 14> TrophyRoom::BadgeLocations = {{
    {26, 46, 428},
    {80, 46, 374},
    {26, 94, 428},
    {80, 94, 374},
    {26, 142, 428},
    {80, 142, 374},
    {26, 190, 428},
    {80, 190, 374},
    {26, 238, 428},
    {80, 238, 374},
    {216, 100, -1},
    {156, 124, -1},
    {276, 124, -1},
    {218, 200, -1},
}};

namespace
{

constexpr double kTwoPi = 6.28318530717958647692;
constexpr int kLinkFontId = 8;
// What a badge or trophy not yet earned leaves on its shelf: a dark silhouette that reads as a
// shape on the niche's lit back.
constexpr int kSilhouetteColor = 0x2a1408;
constexpr int kSilhouetteAlpha = 205;
constexpr int kSilhouetteLipColor = 0xffe0b0; // the lit lower edge of the pressed-in shape
constexpr int kSilhouetteLipAlpha = 110;
constexpr int kGhostAlpha = 46;     // the picture's faint ghost over a silhouette
constexpr int kAcedGhostAlpha = 80; // ... the bowl's a little plainer, so "ACE" reads
// What an earned badge or trophy has that one still to earn lacks: a warm light in its niche
// behind it and a glint on its metal, light falling from the upper left.
constexpr int kEarnedGlowColor = 0xffd890;
constexpr int kEarnedGlowAlpha = 150;
constexpr float kEarnedGlowSize = 1.6f;          // the light's width over the picture's larger side
constexpr float kGlintX = 0.3f, kGlintY = 0.36f; // the glint's centre on the picture
constexpr float kGlintSize = 0.5f;               // its width over the picture's width
constexpr int kFurthestStage = 11;
constexpr int kBadgeFadeStart = 134;
constexpr int kBurstFrame = 175;
constexpr int kTrophySparkles = 150;
constexpr int kBadgeSparkles = 300;
constexpr int kRays = 15;
constexpr int kStagesTrophyColor = 0x404080;
constexpr int kOtherTrophyColor = 0x808040;
// A badge's sparkles in a warm white: piled up over the wood and the niches' lit backs they turn
// to a pale gold glow, never to a lilac or pink one.
constexpr int kBadgeSparkleColor = 0x5a4c38;

// Alpha of sparkle i: full until the burst, then fading at its own rate. The rates are spread
// over the frames left after the burst, so the slowest sparkle is gone by the effect's last frame
// instead of being cut off while still lit.
int SparkleAlpha(int frame, int i)
{
    if (frame <= kBurstFrame)
        return 255;
    constexpr int kSlowestRate = 99; // the largest of (13 i mod 98) + 2
    const int rate = (13 * i) % 98 + 2;
    return 255 -
           ((frame - kBurstFrame) * 255 * kSlowestRate) / (rate * (TrophyRoom::kEffectSteps - kBurstFrame));
}

// The burst's sideways and vertical displacement of sparkle i.
double BurstX(int frame, int i)
{
    return 0.1 * (frame - kBurstFrame) * ((37 * i) % 51) * (i % 2 == 1 ? -1 : 1);
}
double BurstY(int frame, int i)
{
    return 0.1 * (frame - kBurstFrame) * ((51 * i) % 37) * (i % 4 >= 2 ? -1 : 1);
}

// Forgets the images of a group that was just unloaded, atlas sub-images included.
void ClearGroupImages(const char* name)
{
    const ResourceGroupInfo* group = FindResourceGroup(name);
    if (group == nullptr)
        return;
    for (int id : group->memberIds)
        if (GetResourceKindById(id) == ResourceKind::Image || GetResourceKindById(id) == ResourceKind::Atlas)
            SetImageById(id, nullptr);
    const auto unpackers = GetAtlasUnpackers();
    for (int index : group->unpackerIndices)
        for (int id : unpackers[size_t(index)].subImageIds)
            SetImageById(id, nullptr);
}

} // namespace

int TrophyRoom::CountEarnedBadges(const PlayerInfo* profile, int challenges, int levels)
{
    if (profile == nullptr)
        return 0;
    int count = std::clamp(profile->mMaxStage[0], 0, kFurthestStage);
    if (int(profile->mTrophySet[GetGameLevelPack()].size()) >= challenges)
    {
        ++count;
        if (int(profile->mClearedLevelSet[GetGameLevelPack()].size()) >= levels)
            ++count;
    }
    return std::clamp(count, 0, kMaxBadges);
}

Image* TrophyRoom::GetBadgeImage(int index)
{
    if (index < 0 || index >= kMaxBadges)
        return nullptr;
    return GetImageById(kFirstBadgeImageId + index);
}

TrophyRoom::TrophyRoom(AppRoles* app, DESTINATION destination)
    : SkelvDialog(kDialogId, true, L"", L"", L"", 0), mApp(app), mContinueButton(nullptr),
      mTrophyEffectFrame(0), mTrophyEffectDuration(0), mBadgeEffectFrame(0), mBadgeEffectDuration(0),
      mAcedEffectPlaying(false), mAllLevelsAced(false), mRevealIndex(-1), mEarnedBadgeCount(0),
      mFirstReveal(true), mRevealDelay(0), mDestination(destination)
{
    if (mApp->mResourceManager != nullptr)
    {
        if (!mApp->mResourceManager->LoadResources("TrophyRoom"))
            mApp->ShowResourceError(true);
        if (!ExtractTrophyRoomResources(mApp->mResourceManager, true))
            mApp->ShowResourceError(true);
    }

    // The way out is a button like the stats screen's, centred under the aced trophy's shelf.
    const std::wstring label =
        destination == DEST_ADVENTURE_SCREEN ? PickerText(762, L"Back") : PickerText(483, L"Continue");
    mContinueButton = MakeButtonOrLabel(kContinueButtonId, this, label, GetFontById(kLinkFontId),
                                        TROPHY_ROOM_CONT_BUTTON_H);
    mContinueButton->Resize((SCREEN_WIDTH - mContinueButton->mWidth) / 2, TROPHY_ROOM_CONT_BUTTON_Y,
                            mContinueButton->mWidth, mContinueButton->mHeight);
    AddWidget(mContinueButton);

    PlayerInfo* profile = Profile();
    const int challenges = mApp->mTrophyMgr != nullptr ? mApp->mTrophyMgr->GetNumTrophiesCurGame() : 0;
    const int levels = mApp->mStageMgr != nullptr ? mApp->mStageMgr->GetNumLevelsCurGame() : 0;
    mEarnedBadgeCount = CountEarnedBadges(profile, challenges, levels);
    const int stored =
        profile != nullptr ? std::clamp(profile->mBadgeCount, 0, kMaxBadges) : mEarnedBadgeCount;
    if (stored == mEarnedBadgeCount)
    {
        mRevealsDone = true;
        mRevealIndex = -1;
    }
    else
    {
        mRevealIndex = stored;
        profile->SetBadgeCount(mEarnedBadgeCount);
        mRevealsDone = false;
    }
    mFirstReveal = true;
    mRevealDelay = 0;
    mAllLevelsAced = profile != nullptr && int(profile->GetmAcedLevelSet().size()) >= levels;
    mAcedEffectPlaying = false;
    if (AcedTrophyDue())
        mRevealsDone = false;
}

TrophyRoom::~TrophyRoom()
{
    if (mApp->mResourceManager != nullptr)
    {
        mApp->mResourceManager->DeleteResources("TrophyRoom");
        ClearGroupImages("TrophyRoom");
        mApp->CleanSharedImages();
    }
    RemoveWidget(mContinueButton);
    delete mContinueButton;
}

PlayerInfo* TrophyRoom::Profile() const
{
    return mApp->mPlayerInfo;
}

bool TrophyRoom::AcedTrophyDue() const
{
    const PlayerInfo* profile = Profile();
    return mAllLevelsAced && profile != nullptr && !profile->mShowedAcedTrophy;
}

void TrophyRoom::StartTrophyEffect()
{
    mTrophyEffectFrame = 0;
    mTrophyEffectDuration = kEffectSteps;
}

void TrophyRoom::StartBadgeEffect()
{
    mBadgeEffectFrame = 0;
    mBadgeEffectDuration = kEffectSteps;
}

void TrophyRoom::Update()
{
    // A slide of the dialog itself runs to its end before anything is revealed.
    if (IsScrolling())
    {
        SkelvDialog::Update();
        return;
    }
    Dialog::Update(); // NOLINT(bugprone-parent-virtual-call): not sliding, so no slide step
    if (mRevealDelay != 0)
    {
        --mRevealDelay;
        return;
    }
    if (mTrophyEffectFrame < mTrophyEffectDuration)
    {
        ++mTrophyEffectFrame;
        return;
    }
    if (mBadgeEffectFrame < mBadgeEffectDuration)
    {
        ++mBadgeEffectFrame;
        return;
    }
    if (mRevealIndex < 0)
    {
        if (!AcedTrophyDue())
            return;
        if (!mAcedEffectPlaying)
        {
            mRevealDelay = kRevealPause;
            mAcedEffectPlaying = true;
            StartBadgeEffect();
        }
        else
        {
            // Set directly: the flag goes out with the profile's next save.
            mAcedEffectPlaying = false;
            Profile()->mShowedAcedTrophy = true;
            mRevealsDone = true;
        }
        return;
    }
    mRevealDelay = kRevealPause;
    if (mFirstReveal)
        mFirstReveal = false;
    else
        ++mRevealIndex;
    if (mRevealIndex < mEarnedBadgeCount)
    {
        if (mRevealIndex < kStageBadges)
            StartBadgeEffect();
        else
            StartTrophyEffect();
        return;
    }
    mRevealIndex = -1;
    if (!AcedTrophyDue())
        mRevealsDone = true;
}

Image* TrophyRoom::RevealImage(int* x, int* y, int* mirrorX) const
{
    const int s = VaskAppBase::mLayoutScaleFactor;
    const BadgeLocation& at =
        BadgeLocations[size_t(mAcedEffectPlaying ? kAcedRow : std::clamp(mRevealIndex, 0, 12))];
    *x = at.x * s;
    *y = at.y * s;
    *mirrorX = mAcedEffectPlaying ? -s : at.mirrorX * s;
    return mAcedEffectPlaying ? IMAGE_DLG_TROPHY_ACED : GetBadgeImage(mRevealIndex);
}

void TrophyRoom::Resize(int x, int y, int width, int height)
{
    // Only the frame: the room places its own button, none of the dialog's.
    Widget::Resize(x, y, width, height); // NOLINT(bugprone-parent-virtual-call)
    mContinueButton->Resize((SCREEN_WIDTH - mContinueButton->mWidth) / 2 + RoomOffsetX(),
                            TROPHY_ROOM_CONT_BUTTON_Y + RoomOffsetY(), mContinueButton->mWidth,
                            mContinueButton->mHeight);
}

int TrophyRoom::RoomOffsetX() const
{
    const Image* room = IMAGE_TROPHYROOM;
    return room != nullptr ? CentredLayoutX(mWidth, room->GetWidth(), mApp->mDisplay.gutterWidth) : 0;
}

int TrophyRoom::RoomOffsetY() const
{
    const Image* room = IMAGE_TROPHYROOM;
    return room != nullptr ? CentredLayoutY(mHeight, room->GetHeight()) : 0;
}

void TrophyRoom::Draw(Graphics* g)
{
    if (Image* room = IMAGE_TROPHYROOM)
        DrawPictureFillingScreen(g, room,
                                 CentredPictureX(mWidth, room->GetWidth(), mApp->mDisplay.gutterWidth),
                                 CentredPictureY(mHeight, room->GetHeight()),
                                 TRect<int>(-mApp->mDisplay.gutterWidth, 0, mWidth, mHeight));
    const int roomX = RoomOffsetX(), roomY = RoomOffsetY();
    g->Translate(roomX, roomY);
    DrawRoomContent(g);
    g->Translate(-roomX, -roomY);
}

void TrophyRoom::DrawRoomContent(Graphics* g)
{
    const int s = VaskAppBase::mLayoutScaleFactor;
    const int shown = mRevealIndex < 0 ? mEarnedBadgeCount : std::min(mRevealIndex, mEarnedBadgeCount);
    DrawTitle(g, PickerText(0x11, L"Trophies"), SCREEN_WIDTH, TROPHY_ROOM_TITLE_Y);
    // Silhouettes of the badges still to earn, and of the trophies once the cover is off. Each
    // keeps a ghost of its own picture over it, so one still to earn tells itself from the next
    // (its ribbon's colour, its pips; the bowl's engraving).
    g->SetColorizeImages(true);
    // Each is pressed into the wood: a lit edge a pixel below and right, the dark shape, then
    // the ghost in its colours.
    const auto silhouette = [&](Image* image, int x, int y, int mirrorX, int ghostAlpha)
    {
        const int lip = std::max(1, s / 2);
        for (const auto& [tint, dx] : {std::pair{Color(kSilhouetteLipColor, kSilhouetteLipAlpha), lip},
                                       std::pair{Color(kSilhouetteColor, kSilhouetteAlpha), 0},
                                       std::pair{Color(255, 255, 255, ghostAlpha), 0}})
        {
            g->SetColor(tint);
            g->DrawImage(image, x + dx, y + dx);
            if (mirrorX >= 0)
                g->DrawImageMirror(image, mirrorX - dx, y + dx, true);
        }
    };
    const int lastShelf = mEarnedBadgeCount < kFurthestStage ? kStageBadges : kMaxBadges;
    for (int i = shown; i < lastShelf; ++i)
    {
        if (i == mRevealIndex &&
            (mBadgeEffectFrame < mBadgeEffectDuration || mTrophyEffectFrame < mTrophyEffectDuration))
            continue;
        const BadgeLocation& at = BadgeLocations[size_t(i)];
        if (Image* badge = GetBadgeImage(i))
            silhouette(badge, at.x * s, at.y * s, at.mirrorX >= 0 ? at.mirrorX * s : -1, kGhostAlpha);
    }
    const PlayerInfo* owner = Profile();
    if ((owner == nullptr || !owner->mShowedAcedTrophy) && !mAcedEffectPlaying &&
        IMAGE_DLG_TROPHY_ACED != nullptr)
        silhouette(IMAGE_DLG_TROPHY_ACED, BadgeLocations[kAcedRow].x * s, BadgeLocations[kAcedRow].y * s, -1,
                   kAcedGhostAlpha);
    g->SetColorizeImages(false);
    if (mEarnedBadgeCount < kFurthestStage && IMAGE_DLG_TROPHY_COVER != nullptr)
        g->DrawImage(IMAGE_DLG_TROPHY_COVER, TROPHY_ROOM_TROPHY_COVER_X, TROPHY_ROOM_TROPHY_COVER_Y);
    for (int i = 0; i < shown; ++i)
    {
        Image* badge = GetBadgeImage(i);
        if (badge == nullptr)
            continue;
        const BadgeLocation& at = BadgeLocations[size_t(i)];
        DrawEarned(g, badge, at.x * s, at.y * s, at.mirrorX >= 0 ? at.mirrorX * s : -1);
    }
    const PlayerInfo* profile = Profile();
    if (profile != nullptr && profile->mShowedAcedTrophy && IMAGE_DLG_TROPHY_ACED != nullptr)
        DrawEarned(g, IMAGE_DLG_TROPHY_ACED, BadgeLocations[kAcedRow].x * s, BadgeLocations[kAcedRow].y * s,
                   -1);

    if (mRevealDelay != 0 || (mRevealIndex < 0 && !mAcedEffectPlaying))
        return;
    int x = 0, y = 0, mirrorX = -1;
    Image* image = RevealImage(&x, &y, &mirrorX);
    if (mTrophyEffectFrame < mTrophyEffectDuration)
    {
        if (image != nullptr)
        {
            const int cut = int(image->GetHeight() - 0.75 * s * mTrophyEffectFrame);
            Graphics clipped(*g);
            clipped.ClipRect(x, y + cut, image->GetWidth(), image->GetHeight() - cut);
            clipped.DrawImage(image, x, y);
        }
        DrawTrophyEffect(g);
    }
    else if (mBadgeEffectFrame <= mBadgeEffectDuration)
    {
        if (image != nullptr)
            DrawEarned(g, image, x, y, mirrorX,
                       ClampRange(int((mBadgeEffectFrame - kBadgeFadeStart) * 2.5), 0, 255));
        DrawBadgeEffect(g);
    }
}

void TrophyRoom::DrawEarned(Graphics* g, Image* image, int x, int y, int mirrorX, int alpha)
{
    if (alpha <= 0)
        return;
    const int w = image->GetWidth(), h = image->GetHeight();
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    if (Image* glow = IMAGE_STORY_TROPHYREVEAL)
    {
        const int side = int(float(std::max(w, h)) * kEarnedGlowSize);
        g->SetColor(Color(kEarnedGlowColor, kEarnedGlowAlpha * alpha / 255));
        for (int at : {x, mirrorX})
            if (at >= 0)
                g->DrawImage(glow, at + (w - side) / 2, y + (h - side) / 2, side, side);
    }
    g->SetDrawMode(0);
    g->SetColor(Color(255, 255, 255, alpha));
    g->DrawImage(image, x, y);
    if (mirrorX >= 0)
        g->DrawImageMirror(image, mirrorX, y, true);
    if (Image* glint = IMAGE_SPACESTAR)
    {
        const int side = std::max(2, int(float(w) * kGlintSize));
        g->SetDrawMode(1);
        for (int at : {x, mirrorX})
            if (at >= 0)
                g->DrawImage(glint, at + int(float(w) * kGlintX) - side / 2,
                             y + int(float(h) * kGlintY) - side / 2, side, side);
        g->SetDrawMode(0);
    }
    g->SetColorizeImages(false);
}

void TrophyRoom::DrawTrophyEffect(Graphics* g)
{
    int x0 = 0, y0 = 0, mirrorX = -1;
    Image* image = RevealImage(&x0, &y0, &mirrorX);
    if (image == nullptr)
        return;
    const int s = VaskAppBase::mLayoutScaleFactor;
    const int f = mTrophyEffectFrame;
    const int line = int((y0 + image->GetHeight() - TROPHY_ROOM_HALO_OFFSET_Y) - 0.75 * s * f);
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    const int w = image->GetWidth() + TROPHY_ROOM_TROPHY_OFFSET_W;
    const int cx = w / 2 + x0 - TROPHY_ROOM_TROPHY_OFFSET_W;
    const float hw = float(w) / 2.0f;
    const int fade = f <= kBurstFrame ? 255 : 255 - 15 * (f - kBurstFrame);
    if (fade > 0)
    {
        if (IMAGE_STORY_TROPHYREVEAL != nullptr)
        {
            g->SetColor(Color(255, 255, 255, fade));
            Transform halo;
            halo.RotateRad(float(f) / -12.0f);
            halo.Scale(1.0f, 0.12f);
            g->DrawImageTransform(IMAGE_STORY_TROPHYREVEAL, halo, float(cx),
                                  float(TROPHY_ROOM_TROPHYREVEAL_OFFSET_Y + line));
        }
        if (IMAGE_FEVERRAY != nullptr)
        {
            g->SetColor(Color(0x101010, fade));
            for (int i = 0; i < kRays; ++i)
            {
                const int xi = int(cx + hw * std::sin(f / 120.0 + kTwoPi * i / kRays));
                g->DrawImageRotated(
                    IMAGE_FEVERRAY, TROPHY_ROOM_FEVERRAY_X + xi - IMAGE_FEVERRAY->GetWidth() / 2,
                    line - IMAGE_FEVERRAY->GetHeight() + TROPHY_ROOM_FEVERRAY_Y, (cx - xi) * 0.005);
            }
        }
    }
    if (IMAGE_SPACESTAR != nullptr)
    {
        const int colour = image == IMAGE_TR_BADGE10_TROPHY_STAGES ? kStagesTrophyColor : kOtherTrophyColor;
        for (int i = 0; i < kTrophySparkles; ++i)
        {
            const int alpha = SparkleAlpha(f, i);
            if (alpha <= 0)
                continue;
            g->SetColor(Color(colour, alpha));
            const double theta = f / 12.0 + kTwoPi * i / kTrophySparkles;
            int sx = int(cx + hw * std::sin(theta));
            int sy = int(line - 8 * std::cos(theta));
            sy = int(sy + ((1371 * i) % 63 + (313 * i) % 37) / 3.0 - 5);
            if (f > kBurstFrame)
            {
                sx = int(sx + BurstX(f, i));
                sy = int(sy + BurstY(f, i));
            }
            g->DrawImage(IMAGE_SPACESTAR, sx, sy, TROPHY_ROOM_SPACE_STAR_W, TROPHY_ROOM_SPACE_STAR_W);
        }
    }
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

void TrophyRoom::DrawBadgeEffect(Graphics* g)
{
    int x = 0, y = 0, mirrorX = -1;
    Image* image = RevealImage(&x, &y, &mirrorX);
    if (image == nullptr || IMAGE_SPACESTAR == nullptr)
        return;
    const int f = mBadgeEffectFrame;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    const float radius = float(std::max(image->GetWidth(), image->GetHeight()) / 5);
    for (int bx : {x, mirrorX})
    {
        if (bx < 0)
            continue;
        const int cx = bx + image->GetWidth() / 2;
        const int cy = y + image->GetHeight() / 2;
        for (int i = 0; i < kBadgeSparkles; ++i)
        {
            const int alpha = SparkleAlpha(f, i);
            if (alpha <= 0)
                continue;
            g->SetColor(Color(kBadgeSparkleColor, alpha));
            const double theta = f / 12.0 + kTwoPi * i / kBadgeSparkles;
            const int px = int(radius * std::cos(theta));
            const int py = int(radius * std::sin(theta));
            const int dx = int(px + BurstX(f, i));
            const int dy = int(py + BurstY(f, i));
            g->DrawImage(IMAGE_SPACESTAR, cx + dx - 5, cy + dy - 5, TROPHY_ROOM_SPACE_STAR_W,
                         TROPHY_ROOM_SPACE_STAR_W);
        }
    }
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

void TrophyRoom::ButtonDepress(int id)
{
    if (id == kContinueButtonId)
        LeaveRoom();
    else
        SkelvDialog::ButtonDepress(id);
}

void TrophyRoom::LeaveRoom()
{
    switch (mDestination)
    {
    case DEST_MAIN_MENU:
        mApp->DoToMenu();
        break;
    case DEST_NEXT_LEVEL:
        if (Profile() != nullptr && Profile()->GetmNeedShowStory())
            mApp->ShowStoryScreen(false, false);
        else
            mApp->ShowBoard(false, true, false);
        break;
    case DEST_ADVENTURE_SCREEN:
    default:
        mApp->ShowAdventureScreen(false);
        break;
    }
}

} // namespace Vask
