#pragma once

#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/SliderListener.h"
#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class SkelvButton;
class SkelvCheckbox;
class SkelvSlider;
class AppRoles;

// The options dialog (DialogId::Options) over the whole screen. The menu form (from the main menu)
// holds the volume sliders, the colour-blind and left-handed boxes, Help, Demo, and CREDITS and
// DONE at its foot; the in-game form (over a board) swaps Demo and Credits for MAIN MENU, the level
// navigation button and, in a challenge, New Challenge. The sliders act at once; the boxes are
// taken over by the application when the dialog is applied. Every control is a child and may be
// null when its art is not loaded.
class OptionsDialog : public SkelvDialog, public SliderListener, public CheckboxListener
{
  public:
    static constexpr DialogId kDialogId = DialogId::Options;
    // Control ids.
    static constexpr int ID_MUSIC = 0;
    static constexpr int ID_SFX = 1;
    static constexpr int ID_COLORBLIND = 5;
    static constexpr int ID_HELP = 6;
    static constexpr int ID_LEFTHANDED = 7;
    static constexpr int ID_MAINMENU = 8;
    static constexpr int ID_LEVEL = 9;
    static constexpr int ID_NEWCHALLENGE = 10;
    static constexpr int ID_DEMO = 11;
    static constexpr int ID_CREDITS = 12;
    // Below this music volume the music is switched off, above it on.
    static constexpr double kMusicThreshold = 0.01;

    OptionsDialog(AppRoles* app, bool inGame);
    ~OptionsDialog() override;

    // The check boxes' states; without a box (its art not loaded) the profile's setting, or off.
    bool ColorblindChecked();
    bool LeftHandedChecked();

    // Whether the player may go to the next game on the board now (true), or has been sent to
    // the story screen, the trophy room or the progress screen first (false).
    static bool NextLevelSafteyCheck(AppRoles* app);

    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override {}
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    int GetPreferredHeight(int width) override;
    // The back key is DONE.
    int BackButtonId() override { return ID_YES; }
    using SkelvDialog::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void SliderVal(int id, double value) override;
    void CheckboxChecked(int, bool) override {}

    SkelvSlider* mMusicSlider;
    SkelvSlider* mSfxSlider;
    SkelvCheckbox* mColorblindCheckbox;
    SkelvCheckbox* mLeftHandedCheckbox;
    SkelvButton* mHelpButton;
    SkelvButton* mMainMenuButton;
    SkelvButton* mLevelButton;
    SkelvButton* mNewChallengeButton;
    SkelvButton* mDemoButton;
    SkelvButton* mDoneButton;
    SkelvButton* mCreditsButton;
    bool mInGame;
    bool mMusicOn; // the application's music switch as this dialog last saw it
    std::wstring mMusicLabel;
    std::wstring mMusicOffLabel;
    std::wstring mSfxLabel;
    std::wstring mSfxOffLabel;
    AppRoles* mApp; // not owned
    std::wstring mVersionText;

  private:
    // The level button: the next game at once when the level is over, else the question.
    void LevelButtonDepress();
    void DemoButtonDepress();
    void LayOutInGame(int left, int colW);
    // The foot's pair of buttons: the first button's face over the left column's button faces,
    // the second's over the check boxes' plates in the right column.
    void LayOutFooter(SkelvButton* first, SkelvButton* second, int left, int colW, int y);
    // The vertical centre of the form's row: 0 and 1 are the sliders, the others follow at
    // their pitch.
    int RowCentre(int row) const;
};

} // namespace Vask
