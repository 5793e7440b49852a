#pragma once

#include "framework/widgets/CheckboxListener.h"
#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <array>
#include <string>

namespace Vask
{

class Board;
class CharacterMgr;
class PlayerInfo;
class SkelvButton;
class SkelvCheckbox;
class AppRoles;

// The two packed colours (alpha in the top byte) of the dialog's fill at a fade.
struct CharacterDialogFill
{
    int stripe;
    int body;
};
CharacterDialogFill CharacterDialogFillFor(float alpha);

// The name of each master's power (id 0..11) for the information panel; refilled from the
// string table whenever a master selection is built.
extern std::array<std::wstring, 12> g_powerup_names;

// The master selection before a level (DialogId::MasterSelection, not modal, over the whole screen). One
// player chooses on one page; a duel first chooses the opponent (a friend or the computer at a
// skill), then player one's master, then player two's; a challenge duel chooses the player's
// master only, the opponent coming from the challenge. A master is chosen when a grid cell is
// touched; NEXT moves on a page, DONE stores the choices in the profile and hands them to the
// board. Holding a finger on the dialog fades it so the board shows through.
class CharacterDialog : public SkelvDialog, public CheckboxListener
{
  public:
    static constexpr DialogId kDialogId = DialogId::MasterSelection;
    static constexpr int kNumCharacters = 12; // masters 0..10 and the random master 11
    static constexpr int kRandomCharacter = 11;
    static constexpr int ID_NEXT = 1000;
    static constexpr int ID_DONE = 1100;
    // Radio ids.
    static constexpr int ID_PLAY_FRIEND = 0;
    static constexpr int ID_PLAY_COMPUTER = 1;
    static constexpr int ID_EASY = 2; // then Normal, Hard, Master

    explicit CharacterDialog(Board* board);
    ~CharacterDialog() override;

    // Master 11 always; others only for a current profile that has unlocked them.
    bool CanSelectCharacter(int id) const;
    // In a plain duel the skill radios show exactly while "Play Computer" is checked.
    void SyncDifficultyVisibility();
    // Writes the choices into the profile and lets the board apply them.
    void SaveDetails();
    // Stops every playing sound; starts none.
    void PlayCharacterSound(int id);

    void Update() override;
    // While the pages slide, the grid, NEXT and the radios show only inside the card's frame,
    // which is drawn again over them.
    void DrawAll(ModalFlags* flags, Graphics* g) override;
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override { SkelvDialog::Resize(x, y, w, h); }
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    int GetPreferredHeight(int width) override;
    using SkelvDialog::ButtonPress;
    void ButtonPress(int id, int clickCount) override;
    void ButtonDepress(int id) override;
    void CheckboxChecked(int id, bool checked) override;

    void DrawLeftCharacter(Graphics* g, int id);
    void DrawRightCharacter(Graphics* g, int id);
    void DrawCharacterInfo(Graphics* g, int id);
    // The wide display's gutter, and where the left and the right portrait stand in the page.
    int Gutter() const;
    int LeftPortraitX(int id) const;
    int RightPortraitX(int id, const Image* portrait) const;
    // The card's frame, out to the display's edges around the letterboxed layout; the band the
    // pages stand on inside its rim; both in the dialog's coordinates.
    TRect<int> FrameBox() const;
    TRect<int> PageArea() const;
    // A page control (a radio, a grid cell or NEXT) is sliding.
    bool PagesSliding() const;

    AppRoles* mApp;
    Board* mBoard;
    CharacterMgr* mCharacterMgr;
    PlayerInfo* mPlayerInfo; // may be null
    SkelvCheckbox* mPlayFriendCheckbox;
    SkelvCheckbox* mPlayComputerCheckbox;
    std::array<SkelvCheckbox*, 4> mDifficultyCheckboxes; // Easy, Normal, Hard, Master
    float mAlpha;                                        // fade, 0.25 to 1
    int mCurPlayer;                                      // whose master the grid sets
    int mSelCharacter[2];                                // -1 none, else 0..11
    std::array<SkelvButton*, kNumCharacters> mCharButtons;
    SkelvButton* mNextButton;
    SkelvButton* mDoneButton;
    bool mTwoPlayer;
    bool mChallengeDuel;
    TRect<int> mGridNext;       // NEXT's place beside the grid, where the opponent page's goes back to
    bool mDrawingPages = false; // Draw draws the grid only: DrawAll drew the rest

  private:
    // The face that stays while the pages slide: fill, frame, title, portraits and band.
    void DrawBackdrop(Graphics* g);
    // The grid's cells with the current player's selection frame.
    void DrawGrid(Graphics* g);
    // Images take the dialog's fade.
    void SetImageFade(Graphics* g) const;
    // Checks the skill radio of index 0..3 (Easy..Master) and unchecks the others.
    void CheckDifficulty(int index);
    // The duel's opponent page moves on to player one's grid.
    void ShowPlayerOnePage();
    void Finish();
};

} // namespace Vask
