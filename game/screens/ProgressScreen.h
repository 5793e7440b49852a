#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/screens/RoomTrophies.h"
#include "game/ui/AreaParticleEffect.h"
#include "game/ui/HelixEffect.h"
#include "game/ui/SpeechBubble.h"
#include "game/ui/SpotlightEffect.h"

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Vask
{

class Font;
class HyperlinkWidget;
class PlayerInfo;
class AppRoles;

// The second level pack's trophy room: the masters' portraits of the stages reached and the room
// trophies won. Each opening first reveals what is new, one portrait or trophy after the other
// under a seeking spotlight, and then rests: the masters chatter in speech bubbles, trophies glow
// under the finger and sparkle, and an underlined link leaves for the opener's destination. What
// was revealed lives in the profile only.
class ProgressScreen : public Widget, public ButtonListener
{
  public:
    enum EState
    {
        STATE_NONE = 0,
        STATE_RESTING_AFTER_REVEALS = 1, // the link shows after 20 updates
        STATE_RESTING = 2,               // the link shows at once
        STATE_SEEKING_PORTRAIT = 3,
        STATE_REVEALING_PORTRAIT = 4,
        STATE_SEEKING_TROPHY = 5,
        STATE_REVEALING_TROPHY = 6,
    };

    // Where the link leads.
    enum ECloseTo
    {
        CLOSE_TO_ADVENTURE_SCREEN = 0,
        CLOSE_TO_STORY = 1,
        CLOSE_TO_MAIN_MENU = 2,
        CLOSE_TO_MAIN_MENU_AFTER_TROPHY = 4,
    };

    static constexpr int kOkButtonId = 0;
    static constexpr int kStages = 11; // portraits and speech slots, one per second-pack stage
    // Every portrait's size at the 480 x 320 layout, as the room picture's frames hold them.
    static constexpr int kPortraitWidth = 32;
    static constexpr int kPortraitHeight = 44;
    // The brass nameplate the room picture hangs under every frame, at the 480 x 320 layout:
    // centred under the picture, its top this far below the picture's foot.
    static constexpr int kNamePlateWidth = 48;
    static constexpr int kWideNamePlateWidth = 68; // the longest name's, beside the wall clock
    static constexpr int kNamePlateHeight = 10;
    static constexpr int kNamePlateGap = 5;
    // The way back's button face reaches this far beyond its label on either side (480 x 320).
    static constexpr int kLinkFacePadding = 16;
    static constexpr int kPortraitDuration = 200;
    static constexpr int kTrophyDuration = 400;
    static constexpr int kStartTimer = -150;
    static constexpr int kTrophyCommentTime = 375;

    ProgressScreen(AppRoles* app, ECloseTo closeTo);
    ~ProgressScreen() override;
    ProgressScreen(const ProgressScreen&) = delete;
    ProgressScreen& operator=(const ProgressScreen&) = delete;

    void SetState(EState state);
    void Update() override;
    using Widget::Resize;
    // Keeps the OK button centred on the room picture, which stands centred on a wider screen.
    void Resize(int x, int y, int width, int height) override;
    void DoSingleUpdate();
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics*) override {}
    void KeyChar(wchar_t) override {}
    void MouseDown(int x, int y, int clickCount) override;
    using Widget::MouseDown;
    void ButtonDepress(int id) override;

    // The state timer: updates since the state began.
    int GetStateTimer() const { return mUpdateCount; }
    // Where the room's layout area falls in the screen (never left of or above it): the picture
    // stands centred, on a wider or taller screen too. Portraits, trophies, spotlight, particles,
    // bubbles and the link are placed from there, so they stay in the room's frames.
    int RoomOffsetX() const;
    int RoomOffsetY() const;
    // P: portraits revealed so far, from the profile (0 without one).
    int RevealedPortraits() const;
    // R: second-pack stages reached (0 without a profile).
    int ReachedStages() const;

    // Portraits and speech; stages 0 to 10, geometry by the stage's master: the centre, the
    // burst over the picture and the speech point on its frame all follow its draw position.
    static void GetPortraitCenterLoc(int stage, int& x, int& y, int* burstX, int* burstY, int* burstW,
                                     int* burstH, bool* elliptical);
    static float GetPortraitExtraScaling(int stage);
    static void GetPortraitSpeechInfo(int stage, int& x, int& y, SpeechBubble::EArrowPlacement& arrow);
    // The portrait's top-left corner, from the layout constants (scaled).
    static void GetPortraitDrawLoc(int stage, int& x, int& y);
    // The rectangle a stage's portrait fills in the room (empty without its image).
    static TRect<int> PortraitRect(int stage);
    void DrawPortraitPost(Graphics* g, int stage, float alpha);
    // The nameplate under a stage's frame (scaled layout pixels).
    static TRect<int> NamePlateRect(int stage);
    // The wall clock on the right wall's lower row, in the room's pixels.
    static TRect<int> ClockRect();
    // Engraves the plate under the stage's frame at `alpha`: the master's name when the portrait
    // hangs, "???" while the curtain still hides the master.
    void DrawNamePlate(Graphics* g, int stage, bool hangs, float alpha);
    // The way back's button face behind its label, while the link shows.
    void DrawLinkFace(Graphics* g);
    // A new bubble in the stage's slot; null when the bubble there is not fully shown.
    SpeechBubble* ShowSpeech(int stage, const std::wstring& text, int expireTime, int delay, bool);
    bool TryAddIdleSpeech();
    // The stage's master says its "TrophyWin" line until tapped away or replaced.
    void Greet(int stage);
    void getTrophyWinDialogue(int trophy, std::vector<std::pair<int, std::wstring>>& out);
    // The masters' comments when the trophy's reveal is well under way.
    void StartTrophyRevealComments(int trophy);
    void SetUpPortraitReveal(int stage);
    void UpdateBubbles();
    // Hides the topmost bubble under the point; true when one went.
    bool TapBubble(int x, int y);
    void DrawBubbles(Graphics* g);
    // Every slot's bubble asked to hide and moved to the hiding list.
    void HideAllBubbles();

    AppRoles* mApp;             // not owned
    HyperlinkWidget* mOkButton; // child widget, owned
    EState mState;
    ECloseTo mCloseTo;
    int mStateDuration;
    AreaParticleEffect mParticles;
    SpotlightEffect mSpotlight;
    HelixEffect mHelix;
    RoomTrophies mTrophies;
    bool mSpawnHelix; // this update's helix spawn flag

    std::array<SpeechBubble*, kStages> mBubbles; // owned; null: nobody speaks there
    // A bubble's picture as laid out at a text width and from a side, its arrow's tip at (0, 0):
    // placing tries each often, and laying one out takes its text's layout.
    struct BubbleShape
    {
        TRect<int> covered, body, arrow;
        int attachX = 0;
    };
    std::map<std::tuple<const SpeechBubble*, int, int>, BubbleShape> mBubbleShapes;
    std::vector<SpeechBubble*> mHidingBubbles; // owned
    int mIdleTimer;
    std::vector<int> mStageOrder;
    std::array<std::vector<int>, kStages> mLineOrder;
    std::vector<std::pair<int, std::wstring>> mTrophyComments; // (master id, line)
    int mLastHoveredTrophy;
    // The plates' engraving: FONT_OVERLOAD10 with its face cut for the plates (owned; null
    // without it).
    Font* mPlateFont = nullptr;

  private:
    PlayerInfo* Profile() const;
    void AimSpotlightAtPortrait(int stage);
    // The portrait reveal's end: greeting, the next reveal or rest.
    void FinishPortraitReveal();
    void FinishTrophyReveal(int trophy);
    static void DeleteBubble(SpeechBubble*& bubble);
    // What a stage's bubble keeps clear of: the mantel, the table, the candles and the other
    // frames.
    std::vector<TRect<int>> BubbleObstacles(int stage) const;
    // What it keeps clear of first: the nameplates, the trophies on show and the way back.
    std::vector<TRect<int>> KeptClear() const;
    // Then the other bubbles, their pictures and the gaps around them: those in the other slots
    // and those going.
    std::vector<SpeechBubble*> OtherBubbles(int stage) const;
    // What a bubble's place costs, most weighty first: words off the room or over what is kept
    // clear, cover of other bubbles, the clock left partly in view, cover of the gaps around other
    // bubbles' pictures, and of the furniture and frames (those of masters speaking most).
    using BubbleCost = std::array<int, 5>;
    // Where a bubble stands: its text width and where its arrow's tip lands, from which side.
    struct BubblePlace
    {
        int width = 0;
        int tipX = 0;
        int tipY = 0;
        SpeechBubble::EArrowPlacement side = 0;
        int shift = 0;
    };
    // Moves the bubble beside the stage's frame, on the side and at the width (the side towards
    // the room's middle and the full width first) where it covers least; answers what it still
    // covers, and where it stands in `place`.
    BubbleCost PlaceBubble(SpeechBubble& bubble, int stage, SpeechBubble::EArrowPlacement preferred,
                           BubblePlace* place = nullptr);
    static void MoveBubble(SpeechBubble& bubble, const BubblePlace& place);
    const BubbleShape& ShapeOf(SpeechBubble& bubble, int width, SpeechBubble::EArrowPlacement side);
    // Places the first `lifted` of the comments' bubbles (stages, all on show) one after the other
    // in that order, among the rest standing at their `places`, then each of all again among the
    // others until none moves; answers the places and their whole cost.
    BubbleCost ArrangeBubbles(const std::vector<int>& stages, size_t lifted,
                              std::vector<BubblePlace>& places);
};

} // namespace Vask
