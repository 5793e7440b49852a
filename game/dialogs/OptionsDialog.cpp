/*
 * Builds and runs the options form, which also serves as the menu inside a game when mInGame is
 * set. The constructor makes the controls and picks labels and visibility from the game mode,
 * board and profile; Resize places them, with LayOutInGame arranging the rows during a game.
 * Slider moves act on the application at once, while the check boxes just hold a state that
 * ColorblindChecked and LeftHandedChecked report. Button releases open a screen, ask for
 * confirmation or close the form. Input is ignored while the dialog scrolls.
 */
#include "game/dialogs/OptionsDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvCheckbox.h"
#include "game/ui/SkelvSlider.h"

#include <algorithm>

namespace Vask
{

namespace
{

// The gap between a row's button and its check box, in plain pixels on every display.
constexpr int kMenuGap = 5;
// In layout units of the 480x320 class: the clear columns beside a form button's face, and right
// of a check box's plate (the art's margins).
constexpr int kButtonClearSide = 10;
constexpr int kCheckboxClearRight = 6;

bool IsAdventure(GameMode mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_DUSKLEN;
}

bool IsReplayOrDemo(GameMode mode)
{
    return mode == GAMEMODE_REPLAY || mode == GAMEMODE_SCREENSAVER;
}

bool EndLevelShowing(const Board* board)
{
    // The dialog may exist without being on screen; having a widget manager is what counts as
    // showing.
    return board != nullptr && board->EndLevel() != nullptr && board->EndLevel()->mWidgetManager != nullptr;
}

// The end-of-level dialog exists and was filled for a won adventure level.
bool EndLevelWon(const Board* board)
{
    return board != nullptr && board->EndLevel() != nullptr &&
           board->EndLevel()->mMode == ENDLEVEL_ADVENTURE_WON;
}

// A two-look button over one of the dialog button images (normal above pressed).
SkelvButton* MakeFooterButton(int id, ButtonListener* listener, Image* image, const std::wstring& label)
{
    return MakeTwoLookButton(id, listener, image, label, 3);
}

// Accepts null, so callers can pass a control without checking it first.
void Show(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->SetVisible(visible);
}

// Below the anchor by gap, with the anchor's size.
void Below(Widget* widget, Widget* anchor, int gap)
{
    // The anchor's place is copied once and not followed, so the anchor must be laid out first and
    // this call repeated when it moves.
    if (widget != nullptr && anchor != nullptr)
        widget->Resize(anchor->mX, anchor->mY + anchor->mHeight + gap, anchor->mWidth, anchor->mHeight);
}

// Right of the anchor by gap, with the anchor's size.
void RightOf(Widget* widget, Widget* anchor, int gap)
{
    if (widget != nullptr && anchor != nullptr)
        widget->Resize(anchor->mX + anchor->mWidth + gap, anchor->mY, anchor->mWidth, anchor->mHeight);
}

// Centred on the form's row at centreY, at x, w wide (its own width when w is 0), keeping its
// own height.
void OnRow(Widget* widget, int x, int centreY, int w = 0)
{
    // A centre of 100 and a height of 30 put the top at 85.
    if (widget != nullptr)
        widget->Resize(x, centreY - widget->mHeight / 2, w > 0 ? w : widget->mWidth, widget->mHeight);
}

} // namespace

OptionsDialog::OptionsDialog(AppRoles* app, bool inGame)
    : SkelvDialog(kDialogId, true,
                  inGame ? app->mLoc.GetString(327, L"MENU") : app->mLoc.GetString(328, L"OPTIONS"), L"",
                  app->mLoc.GetString(329, L""), 0),
      mMusicSlider(nullptr), mSfxSlider(nullptr), mColorblindCheckbox(nullptr), mLeftHandedCheckbox(nullptr),
      mHelpButton(nullptr), mMainMenuButton(nullptr), mLevelButton(nullptr), mNewChallengeButton(nullptr),
      mDemoButton(nullptr), mDoneButton(nullptr), mCreditsButton(nullptr), mInGame(inGame), mMusicOn(false),
      mApp(app)
{
    const QuelLoc& loc = app->mLoc;
    mMusicLabel = loc.GetString(567, L"Music Volume");
    mMusicOffLabel = loc.GetString(568, L"Music Volume (off)");
    mSfxLabel = loc.GetString(330, L"Sound Effects");
    mSfxOffLabel = loc.GetString(722, L"Sound Effects (off)");
    mMusicOn = app->mMusicAllowed;

    // The sliders clamp stored volumes outside 0 to 1.
    mMusicSlider = new SkelvSlider(mMusicOn ? mMusicLabel : mMusicOffLabel, ID_MUSIC, this);
    // While music is off the slider shows 0, whatever volume is stored.
    mMusicSlider->SetValue(mMusicOn ? app->GetMusicVolume() : 0.0);
    // The sound label follows the volume itself, while the music label follows whether music is
    // allowed.
    mSfxSlider = new SkelvSlider(app->GetSfxVolume() > 0.0 ? mSfxLabel : mSfxOffLabel, ID_SFX, this);
    mSfxSlider->SetValue(app->GetSfxVolume());

    mColorblindCheckbox = MakeCheckbox2(ID_COLORBLIND, this, loc.GetString(331, L"Colorblind Mode"), 0);
    mHelpButton = MakeButton(ID_HELP, this, loc.GetString(332, L"Help"));
    mDemoButton = MakeButton(ID_DEMO, this, loc.GetString(333, L"Demo"));
    mLeftHandedCheckbox = MakeCheckbox2(ID_LEFTHANDED, this, loc.GetString(334, L"Left Handed"), 0);
    const PlayerInfo* profile = app->mPlayerInfo;
    if (mLeftHandedCheckbox != nullptr)
        mLeftHandedCheckbox->SetChecked(profile != nullptr && profile->mLeftHanded, false);

    mMainMenuButton =
        MakeFooterButton(ID_MAINMENU, this, IMAGE_DLG_BUTTON_BLUE, loc.GetString(1005, L"MAIN MENU"));
    mLevelButton = MakeButton(ID_LEVEL, this, loc.GetString(335, L"New Level"));
    mNewChallengeButton = MakeButton(ID_NEWCHALLENGE, this, loc.GetString(336, L"New Challenge"));
    mDoneButton = MakeFooterButton(ID_YES, this, IMAGE_DLG_BUTTON_BLUE, loc.GetString(1006, L"DONE"));

    const GameMode mode = app->mGameMode;
    const Board* board = app->mBoard;
    if (mLevelButton != nullptr)
    {
        // Modes not named here, such as quick play, keep the "New Level" label given above. In an
        // adventure the label depends on whether the board has already moved on to the next level.
        if (inGame && mode == GAMEMODE_CHALLENGE)
            mLevelButton->mLabel = loc.GetString(337, L"Restart Challenge");
        else if (IsAdventure(mode))
            mLevelButton->mLabel = board != nullptr && board->Bookings().mLevelAdvanced
                                       ? loc.GetString(338, L"Next Level")
                                       : loc.GetString(339, L"Restart Level");
    }
    if (profile != nullptr && mColorblindCheckbox != nullptr)
        mColorblindCheckbox->SetChecked(profile->mColorblind, false);

    Show(mDemoButton, !inGame && profile != nullptr);
    Show(mMainMenuButton, inGame);
    Show(mLevelButton, inGame);
    Show(mNewChallengeButton, inGame && mode == GAMEMODE_CHALLENGE);
    Show(mHelpButton, true);
    Show(mLeftHandedCheckbox, true);
    // Comes after the general rules because it overrides them: a replay or demo offers neither the
    // level button nor help.
    if (inGame && IsReplayOrDemo(mode))
    {
        Show(mLevelButton, false);
        Show(mHelpButton, false);
    }

    mCreditsButton =
        MakeFooterButton(ID_CREDITS, this, IMAGE_DLG_BUTTON_BLUE, loc.GetString(340, L"Credits"));
    Show(mCreditsButton, !inGame);

    // Hidden controls are added too, so visibility alone decides which of them appear.
    for (Widget* child : std::initializer_list<Widget*>{
             mCreditsButton, mMusicSlider, mSfxSlider, mColorblindCheckbox, mLeftHandedCheckbox,
             mMainMenuButton, mLevelButton, mNewChallengeButton, mHelpButton, mDemoButton, mDoneButton})
    {
        if (child != nullptr)
            AddWidget(child);
    }

    // Version 1.2 with bundle number 34 reads "1.2(34)".
    mVersionText = GetBundleShortVersionString() + L"(" + std::to_wstring(GetBundleVersionInteger()) + L")";
}

OptionsDialog::~OptionsDialog()
{
    RemoveAllWidgets(true, true);
}

bool OptionsDialog::ColorblindChecked()
{
    // The check box comes before the profile, as it may show a choice the profile does not hold
    // yet. With neither of them the answer is false.
    if (mColorblindCheckbox != nullptr)
        return mColorblindCheckbox->IsChecked();
    return mApp->mPlayerInfo != nullptr && mApp->mPlayerInfo->mColorblind;
}

bool OptionsDialog::LeftHandedChecked()
{
    if (mLeftHandedCheckbox != nullptr)
        return mLeftHandedCheckbox->IsChecked();
    return mApp->mPlayerInfo != nullptr && mApp->mPlayerInfo->mLeftHanded;
}

int OptionsDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void OptionsDialog::Resize(int x, int y, int w, int h)
{
    // The base goes first, since the positions below build on the dialog's own geometry.
    SkelvDialog::Resize(x, y, w, h);
    // The form's groups stand centred on the dialog: on a wider display they move right with the
    // layout, by its gutter or its letterbox margin.
    const int shiftX = mApp->mDisplay.gutterWidth + mApp->mDisplay.letterboxX;
    const int left = GetLeft() + shiftX + OPTIONS_CHECKBOX_LEFT_OFFSET;
    const int colW = OPTIONS_CHECKBOX_W;

    // The highlight's width is added to the slider's length and counts as 0 when the picture is
    // not loaded.
    const int highlight = IMAGE_DLG_SLIDERHILIGHT != nullptr ? IMAGE_DLG_SLIDERHILIGHT->GetWidth() : 0;
    // The bars start in the right column, where the check boxes' plates start (and are as long);
    // their labels stand centred on the buttons' column.
    mSfxSlider->Resize(left + colW + kMenuGap - SKELV_BUTTON_SLIDER_X,
                       mInGame ? OPTIONS_TOP_INGAME : OPTIONS_TOP, OPTIONS_SFX_SLIDER_OFFSET_W + highlight,
                       OPTIONS_SFX_SLIDER_H);
    // The music slider copies the sound slider's column and size, so it has to come second.
    // RowCentre measures the distance between the two, so both must be placed before any row
    // below.
    Below(mMusicSlider, mSfxSlider, OPTIONS_MUSIC_SLIDER_PAD_H);
    // The label's centre is relative to the slider and usually negative, as the label stands to
    // its left: column start 40, width 180 and slider at 200 give 40 + 90 - 200 = -70.
    for (SkelvSlider* slider : {mSfxSlider, mMusicSlider})
        slider->mLabelCentreX = left + colW / 2 - slider->mX;
    // The rows under the sliders keep the sliders' pitch; the check boxes' labels start in one
    // column just past their squares.
    for (SkelvCheckbox* box : {mColorblindCheckbox, mLeftHandedCheckbox})
        if (box != nullptr)
            box->mLabelLeft = box->mHeight + box->mHeight / 4;

    if (!mInGame)
    {
        OnRow(mHelpButton, left, RowCentre(2), colW);
        OnRow(mDemoButton, left, RowCentre(3), colW);
        // The check boxes take place and size from the buttons, so the buttons are placed first.
        RightOf(mColorblindCheckbox, mHelpButton, kMenuGap);
        RightOf(mLeftHandedCheckbox, mDemoButton, kMenuGap);
        LayOutFooter(mCreditsButton, mDoneButton, left, colW, OPTIONS_DONE_BT_Y);
        return;
    }
    LayOutInGame(left, colW);
}

int OptionsDialog::RowCentre(int row) const
{
    // With the sound slider at 60, 40 high, and the music slider at 110, the pitch is 50: row 0 is
    // centred on 80, row 2 on 60 + 20 + 100 = 180. Rows 0 and 1 are the sliders themselves.
    const int pitch = mMusicSlider->mY - mSfxSlider->mY;
    return mSfxSlider->mY + mSfxSlider->mHeight / 2 + row * pitch;
}

void OptionsDialog::LayOutInGame(int left, int colW)
{
    // The footer is the same in every game mode; the rows above it depend on the mode.
    LayOutFooter(mMainMenuButton, mDoneButton, left, colW, OPTIONS_NAV_BUTTONS_Y);
    const GameMode mode = mApp->mGameMode;
    if (IsAdventure(mode) || mode == GAMEMODE_QUICKPLAY || mode == GAMEMODE_DUEL)
    {
        OnRow(mHelpButton, left, RowCentre(2), colW);
        OnRow(mLevelButton, left, RowCentre(3), colW);
        RightOf(mColorblindCheckbox, mHelpButton, kMenuGap);
        RightOf(mLeftHandedCheckbox, mLevelButton, kMenuGap);
    }
    else if (IsReplayOrDemo(mode))
    {
        // With no buttons beside them, the check boxes move to the middle: a dialog 480 wide and a
        // column of 180 put them at 150.
        OnRow(mColorblindCheckbox, mWidth / 2 - colW / 2, RowCentre(2), colW);
        OnRow(mLeftHandedCheckbox, mWidth / 2 - colW / 2, RowCentre(3), colW);
    }
    if (mode == GAMEMODE_CHALLENGE)
    {
        OnRow(mLevelButton, left, RowCentre(2), colW);
        OnRow(mNewChallengeButton, left, RowCentre(3), colW);
        // The constructor leaves help visible in a challenge. It is hidden here because the
        // restart button takes its row.
        Show(mHelpButton, false);
        RightOf(mColorblindCheckbox, mLevelButton, kMenuGap);
        RightOf(mLeftHandedCheckbox, mNewChallengeButton, kMenuGap);
    }
}

void OptionsDialog::LayOutFooter(SkelvButton* first, SkelvButton* second, int left, int colW, int y)
{
    const int scale = LayoutUnit();
    // At a layout unit of 2 and a column of 180, the first button is inset by 20 on both sides and
    // 140 wide, and the second is 180 - 12 = 168 wide.
    const int clear = kButtonClearSide * scale;
    if (first != nullptr)
        first->Resize(left + clear, y, colW - 2 * clear, first->mHeight);
    if (second != nullptr)
        second->Resize(left + colW + kMenuGap, y, colW - kCheckboxClearRight * scale, second->mHeight);
}

void OptionsDialog::Update()
{
    SkelvDialog::Update();
    // Just the change from on to off is acted on. Clearing the flag makes the reset happen once,
    // not on every update; music switched on elsewhere does not move the slider.
    if (mMusicOn && !mApp->mMusicAllowed)
    {
        // Music was switched off elsewhere: the slider drops to 0, its label stays.
        mMusicOn = false;
        mMusicSlider->SetValue(0.0);
    }
}

void OptionsDialog::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    Font* font = FONT_PLAIN;
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Color(kSecondaryTextColor));
    g->DrawString(mVersionText, mWidth / 2 - font->StringWidth(mVersionText) / 2, OPTIONS_VERSION_Y);
}

void OptionsDialog::SliderVal(int id, double value)
{
    if (IsScrolling())
        return;
    if (id == ID_SFX)
    {
        mApp->SetSfxVolume(value);
        // The label goes by the volume read back from the application, not by the value passed in.
        mSfxSlider->mLabel = mApp->GetSfxVolume() > 0.0 ? mSfxLabel : mSfxOffLabel;
        // Heard once, when the finger is lifted.
        if (!mSfxSlider->mDragging)
            mApp->PlaySample(SOUND_BUTTON1);
        return;
    }
    if (id != ID_MUSIC)
        return;
    // A value exactly at kMusicThreshold meets neither condition, so music stays on or off as it
    // was.
    if (value > kMusicThreshold && !mApp->mMusicAllowed)
    {
        mApp->EnableMusic(true);
        mApp->ResumeAudioSFX();
    }
    else if (value < kMusicThreshold && mApp->mMusicAllowed)
    {
        mApp->EnableMusic(false);
    }
    // Brought up to date here so that Update does not take a switch-off made with this slider for
    // one made elsewhere and force the slider to 0.
    mMusicOn = mApp->mMusicAllowed;
    mMusicSlider->mLabel = mMusicOn ? mMusicLabel : mMusicOffLabel;
    // Stored even when the music has just been switched off.
    mApp->SetMusicVolume(value);
}

void OptionsDialog::ButtonPress(int id)
{
    if (IsScrolling())
        return;
    SkelvDialog::ButtonPress(id);
}

void OptionsDialog::ButtonDepress(int id)
{
    if (IsScrolling())
        return;
    // DONE (1000) reaches the application here, which applies and closes the dialog.
    Dialog::ButtonDepress(id);
    AppRoles* app = mApp;
    // Read before any of the calls below, so the later tests go by the board that was there when
    // the button was released.
    Board* board = app->mBoard;
    switch (id)
    {
    case ID_HELP:
        app->ShowHelpScreen(false, mInGame && board != nullptr && board->Mode() == GAMEMODE_DUEL);
        // From the menu the options close behind the help screen; in a game they stay under it.
        if (board == nullptr)
            app->FinishOptionsDialog(true, true);
        return;
    case ID_MAINMENU:
        app->DoConfirmMainMenuDialog();
        return;
    case ID_LEVEL:
        LevelButtonDepress();
        return;
    case ID_NEWCHALLENGE:
        app->DoConfirmNewChallengeDialog();
        // With no board, or with the level already ended, there is no running game to lose, so the
        // question just opened is answered with yes at once.
        if (board == nullptr || EndLevelShowing(board))
            app->FinishConfirmNewChallengeDialog(true);
        return;
    case ID_DEMO:
        DemoButtonDepress();
        return;
    case ID_CREDITS:
        app->ShowCreditsScreen();
        if (board == nullptr)
            app->FinishOptionsDialog(true, true);
        return;
    // DONE ends here too, as the base call above has already passed it on.
    default:
        return;
    }
}

void OptionsDialog::DemoButtonDepress()
{
    AppRoles* app = mApp;
    const PlayerInfo* profile = app->mPlayerInfo;
    // Either pack's progress is enough, and without a profile the demo is open. A first entry of 1
    // with a second of 12 stays locked; raising one of them by 1 unlocks it.
    const bool unlocked = profile == nullptr || profile->mMaxStage[0] >= 2 || profile->mMaxStage[1] >= 13;
    if (unlocked)
    {
        // The mode is set before ShowBoard, so that it is in place when the board is shown.
        app->mGameMode = GAMEMODE_SCREENSAVER;
        app->FinishOptionsDialog(true, true);
        app->ShowBoard(true, true, false);
        return;
    }
    auto* locked = dynamic_cast<SkelvDialog*>(app->DoDialog(
        DialogId::Locked, true, app->mLoc.GetString(345, L"Locked"),
        app->mLoc.GetString(344, L"^FFFF00^DEMO MODE LOCKED!^oldclr^\nThis mode shows how the "
                                 L"Masters play.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 2 of "
                                 L"Adventure Mode!"),
        app->mLoc.GetString(346, L"Ok"), 3));
    // The cast gives null when no dialog was made or it is of another type; the adjustments below
    // are then skipped.
    if (locked == nullptr)
        return;
    locked->mFitFooterButton = true;
    // Resized to its present bounds just to run the layout again, now with the footer flag set.
    locked->Resize(locked->mX, locked->mY, locked->mWidth, locked->mHeight);
    locked->DoScroll(1, app->mDisplay);
}

void OptionsDialog::LevelButtonDepress()
{
    AppRoles* app = mApp;
    Board* board = app->mBoard;
    // The level counts as over without a board, with the end dialog showing, after an advance, or
    // when the rules engine is done and the level beaten. A level that is done but lost, with no
    // end dialog yet, still asks for confirmation.
    const bool over = board == nullptr || EndLevelShowing(board) || board->Bookings().mLevelAdvanced ||
                      (board->Logic() != nullptr && board->Logic()->Snapshot().mState == LOGIC_LEVELDONE &&
                       board->Logic()->BeatLevel());
    if (!over)
    {
        app->DoConfirmRestartLevelDialog(-1);
        return;
    }
    if (app->mGameMode == GAMEMODE_CHALLENGE && board != nullptr)
    {
        // The next game begins the challenge from its first level.
        board->SetGameNum(0);
        board->SetTrophyLevelIndex(0);
    }
    // A false result means the check has opened another screen, so the levels are not reset. The
    // board is read from the application again because the check may have changed it. The options
    // close either way.
    if (NextLevelSafteyCheck(app) && app->mBoard != nullptr)
        app->mBoard->Levels().Reset();
    app->FinishOptionsDialog(true, true);
}

// Returns true when play can go straight on, or false after opening a story, trophy or progress
// screen that comes first. After an advance, mCurStage and mCurLevel already name the level to
// come, so level 0 means a new stage begins.
bool OptionsDialog::NextLevelSafteyCheck(AppRoles* app)
{
    const Board* board = app->mBoard;
    const PlayerInfo* profile = app->mPlayerInfo;
    const int stage = app->mCurStage;
    const int level = app->mCurLevel;
    if (app->mGameMode == GAMEMODE_ADVENTURE)
    {
        if (board != nullptr && board->Bookings().mLevelAdvanced && level == 0 && stage > 10)
        {
            // The first pack's adventure has just been completed.
            app->StopMusic();
            app->ShowStoryScreen(false, false);
            return false;
        }
        // The stage must lie within the profile's pack and equal the highest one reached, so
        // replaying an earlier stage does not lead to the trophy room. The win is read from the
        // end dialog, which therefore has to exist still.
        if (board != nullptr && board->EndLevel() != nullptr && level == 0 && profile != nullptr &&
            stage <= profile->mPackLastStage && profile->GetmMaxStage() == stage && EndLevelWon(board))
        {
            // A stage reached for the first time.
            app->ShowTrophyRoom(2);
            return false;
        }
        return true;
    }
    if (app->mGameMode == GAMEMODE_ADVENTURE_DUSKLEN)
    {
        // Unlike in the first pack, nothing is shown here unless the board has advanced, so a
        // plain restart leaves at once.
        if (board == nullptr || !board->Bookings().mLevelAdvanced)
            return true;
        // Level 0 of stage 23 or above lies past this pack's last stage. The first flag is true
        // here, where the first pack passes false.
        if (level == 0 && stage > 22)
        {
            app->ShowStoryScreen(true, false);
            return false;
        }
        // This screen depends on the profile's own flag and a won end dialog, not on the level
        // being 0.
        if (profile != nullptr && profile->GetmNeedShowStory() && EndLevelWon(board))
        {
            app->ShowProgressScreen(1);
            return false;
        }
        return true;
    }
    // Quick play, duels, challenges and the other modes have no screen between levels here.
    return true;
}

} // namespace Vask
