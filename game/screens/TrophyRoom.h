#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <array>

namespace Vask
{

class Image;
class PlayerInfo;
class AppRoles;
class SkelvButton;

// The first level pack's trophy room (DialogId::TrophyRoom): a room with shelves holding a badge for each
// adventure stage beaten and trophies for the adventure, every challenge and every level, plus
// the aced trophy. Each opening reveals what was earned since the last visit, one badge or
// trophy after the other under its title; badges still to earn show as silhouettes on their
// shelves. The button to the destination given by the opener shows throughout.
class TrophyRoom : public SkelvDialog
{
  public:
    enum DESTINATION
    {
        DEST_ADVENTURE_SCREEN = 0,
        DEST_MAIN_MENU = 1,
        DEST_NEXT_LEVEL = 2,
    };

    static constexpr DialogId kDialogId = DialogId::TrophyRoom;
    static constexpr int kContinueButtonId = 3000;
    static constexpr int kMaxBadges = 13;
    static constexpr int kStageBadges = 10; // badges below this fade in; the trophies rise
    static constexpr int kRevealPause = 100;
    static constexpr int kEffectSteps = 250;
    static constexpr int kFirstBadgeImageId = 524;
    static constexpr int kAcedRow = 13;

    struct BadgeLocation
    {
        int x, y, mirrorX; // unscaled; mirrorX -1: no mirrored copy
    };
    static const std::array<BadgeLocation, 14> BadgeLocations;

    // Loads the "TrophyRoom" group, counts the earned badges and stores the count in the profile
    // at once, so interrupted reveals are not shown again.
    TrophyRoom(AppRoles* app, DESTINATION destination);
    // Unloads the group and clears its image globals.
    ~TrophyRoom() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    // Keeps the button centred on the room picture, which stands centred on a wider screen.
    void Resize(int x, int y, int width, int height) override;
    // How far right of and below the screen's layout area the room's layout area stands inside
    // the centred picture (0 unless the screen is wider or taller than the layout and its
    // gutters); badges, cover, effects and the button follow it.
    int RoomOffsetX() const;
    int RoomOffsetY() const;
    void ButtonDepress(int id) override;

    void LeaveRoom();
    void StartTrophyEffect();
    void StartBadgeEffect();
    void DrawTrophyEffect(Graphics* g);
    void DrawBadgeEffect(Graphics* g);
    // An earned badge or trophy at (x, y), and mirrored at mirrorX (-1: none), at alpha: lit from
    // behind, with a glint on it.
    static void DrawEarned(Graphics* g, Image* image, int x, int y, int mirrorX, int alpha = 255);

    // Badges and trophies earned by a profile in the first pack: the furthest stage (0..11),
    // one more with every challenge won, one more again when every level is cleared as well.
    static int CountEarnedBadges(const PlayerInfo* profile, int challenges, int levels);
    // The image of badge i (0..12); null outside or when not loaded.
    static Image* GetBadgeImage(int index);

    AppRoles* mApp;               // not owned
    bool mRevealsDone = true;     // every earned badge and trophy has been revealed
    SkelvButton* mContinueButton; // child widget, owned
    int mTrophyEffectFrame;
    int mTrophyEffectDuration;
    int mBadgeEffectFrame;
    int mBadgeEffectDuration;
    bool mAcedEffectPlaying;
    bool mAllLevelsAced;
    int mRevealIndex; // -1: no badge reveal pending or running
    int mEarnedBadgeCount;
    bool mFirstReveal;
    int mRevealDelay;
    DESTINATION mDestination;

  private:
    // Cover, badges, trophies and the running reveal, in the room picture's coordinates.
    void DrawRoomContent(Graphics* g);
    PlayerInfo* Profile() const;
    bool AcedTrophyDue() const;
    // Image, position and mirror x of the reveal running now (scaled).
    Image* RevealImage(int* x, int* y, int* mirrorX) const;
};

} // namespace Vask
