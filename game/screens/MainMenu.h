#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Vask
{

class Graphics;
class HyperlinkWidget;
class SimpleButton;
class SkelvButton;
class AppRoles;

// The main menu: four mode buttons in a column, a row of small buttons, the more-games button,
// the greeting with a "Not You?" link, the update notice and the rate prompt, over the day or
// evening art. A mode the profile has not earned is refused with the "Locked" dialog; entering
// the buttons in one fixed order of fifteen opens the story screen.
class MainMenu : public Widget, public ButtonListener
{
  public:
    enum ButtonId
    {
        ID_ADVENTURE = 0,
        ID_QUICK_PLAY = 1,
        ID_DUEL = 2,
        ID_CHALLENGE = 3,
        ID_REPLAYS = 4,
        ID_OPTIONS = 5,
        ID_STATS = 6,
        ID_NOT_YOU = 8,
        ID_MORE_GAMES = 9,
        ID_UPDATE_TEXT = 10,
    };
    static constexpr int kNoteCount = 15;
    static const int kNotes[kNoteCount];
    static constexpr int kMaxUpdateCount = 2147483647;

    explicit MainMenu(AppRoles* app);
    ~MainMenu() override;

    // Menus alive, one sliding off under the next screen included: it still draws the menu art.
    static int LiveCount() { return sLiveCount; }

    // Takes the profile's last adventure positions and raises its trophy level.
    void SyncPlayerInfo();
    // Starts the application's current game mode, or refuses a locked one with DialogId::Locked.
    void StartGame();
    // Shows the "Locked" dialog with the text; a width of 0 or more widens and centres it.
    void DoNotYet(const std::wstring& text, int width);

    void Update() override;
    void Draw(Graphics* g) override;
    // The menu's sky, sun or moon, hills and the evening's vines: the art that stays where it is
    // while the menu's master, greeting and buttons slide; every picture at the alpha, the sun
    // (its glow too) or the moon at bodyAlpha.
    void DrawScenery(Graphics* g, int alpha, int bodyAlpha);
    void DrawScenery(Graphics* g, int alpha) { DrawScenery(g, alpha, alpha); }
    void KeyChar(wchar_t) override {}
    void MouseMove(int, int) override {}
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;

    // The greeting bubble; only the alpha is used.
    void DrawSpeechBubble(Graphics* g, int, int alpha, bool);
    // The notice character and its bubble.
    void DrawDavor(Graphics* g);
    // Slides the notice character in and shows the update text while the profile has news.
    void UpdateDavor();
    // Where the update call (or the rate invitation in its place) stands in the master's bubble.
    TRect<int> UpdateCallRect() const;
    // The notice character's left edge: a margin inside the layout once he has slid in.
    int CameoLeft() const;
    // The margin that centres the layout's width on the display: the wide display's gutter, or
    // half the extra width of the taller one, whose whole screen the menu fills.
    int SideMargin() const;
    // That margin, in layout units: the evening frame's vine stays clear of the cameo's rim.
    static constexpr int kCameoInset = 24;
    // The greeting's two lines; empty without a profile or with an empty name.
    std::wstring GreetingLine() const;
    std::wstring NameLine() const;
    // The greeting's extra x from the property files; a missing or non-numeric one is 0.
    int GreetingShiftX() const;
    // The sun glow's turn in degrees.
    double SunGlowDegrees() const { return mSunGlowFrame * 0.05; }

    AppRoles* mApp; // not owned
    int mDavorX;
    int mDavorY;
    int mUpdateCount; // update steps, stops at kMaxUpdateCount
    TRect<int> mRateRect;
    SimpleButton* mUpdateTextButton; // child; null without its image
    bool mShowRateBubble;
    HyperlinkWidget* mNotYouLink;
    SkelvButton* mAdventureButton;
    SkelvButton* mQuickPlayButton;
    SkelvButton* mDuelButton;
    SkelvButton* mChallengeButton;
    SkelvButton* mStatsButton;
    SkelvButton* mReplaysButton;
    SkelvButton* mOptionsButton;
    SkelvButton* mMoreGamesButton;
    // First-pack stage and level, second-pack stage and level.
    int mLastAdventurePos[4];
    int mNoteIndex;
    int mSunGlowFrame;
    // While the menu slides in over the loading screen, that screen draws the menu's scenery in
    // place, faded in over its own, and the menu brings only what stands in front of it.
    bool mSceneryFromBelow = false;

  private:
    static int sLiveCount;

    SkelvButton* MakeModeButton(int id, int textId, const wchar_t* fallback);
    // Stats, Options and Replays: the day's blue, or the evening's purple.
    SkelvButton* MakeSideButton(int id, int textId, const wchar_t* fallback);
    void LayOut();
    // Loads a missing menu group; whether it had to.
    bool EnsureGroup(const char* group);
};

// A canvas value of the menu art (600 units high) in pixels of a display whose short side is
// displayHeight pixels.
int MenuCanvasToPixels(int value, int displayHeight);

} // namespace Vask
