/*
 * Builds the menu's buttons and link, places them, and turns their presses into dialogs, screens
 * and game modes. The constructor loads the menu's resources, creates the widgets, lays them out
 * and then takes over the profile's progress. A press handled by ButtonDepress opens its dialog or
 * screen directly, or sets the application's mode and goes on to StartGame, which applies the duel
 * and challenge locks. Refusals from both end in DoNotYet. Update drives the notice character, the
 * sun glow and the achievement sync, and holds back the last two while a dialog or the help screen
 * is up.
 */
#include "game/screens/MainMenu.h"

#include "framework/app/VaskPlatform.h"
#include "framework/app/VaskTracker.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SimpleButton.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

namespace
{

constexpr DialogId kLockedDialogId = DialogId::Locked;
// The second pack's stages are numbered from 11: its first stage is finished at 12.
constexpr int kSecondPackDuelStage = 12;
constexpr int kSecondPackFirstStage = 11;
// Trophy levels: the adventure won, every challenge won, every level cleared.
constexpr size_t kAllChallenges = 40;
constexpr size_t kAllLevels = 55;
// Counted in Update calls, not in time.
constexpr int kAchievementSyncSteps = 100;
const Color kLinkColor(0x86065D);
const Color kLinkOverColor(0x0000FF);
// Scheme of the mode buttons' labels: blue by day, purple in the evening.
constexpr ButtonFontColor kDaySchemeColor = 13;
constexpr ButtonFontColor kEveningSchemeColor = 8;

} // namespace

// Button ids in the order they must be entered: the duel button (2) twice, then challenge (3),
// then replays (4) twice, and so on. ButtonMouseEnter compares against these raw numbers, so
// renumbering ButtonId changes the sequence.
const int MainMenu::kNotes[kNoteCount] = {2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 2, 1, 1};

int MainMenu::sLiveCount = 0;

// mDavorX starts below zero so that UpdateDavor, once the profile has news, enters the branch that
// places and shows the update text button; at 0 that branch is finished.
MainMenu::MainMenu(AppRoles* app)
    : mApp(app), mDavorX(-1), mDavorY(MAINMENU_UPDATE_DAVOR_Y), mUpdateCount(0),
      mRateRect(app->mDisplay.gutterWidth + app->mDisplay.letterboxX, 0, MAINMENU_UPDATE_DAVOR_RECT_W,
                MAINMENU_UPDATE_DAVOR_RECT_H),
      mUpdateTextButton(nullptr), mShowRateBubble(false), mNotYouLink(nullptr), mAdventureButton(nullptr),
      mQuickPlayButton(nullptr), mDuelButton(nullptr), mChallengeButton(nullptr), mStatsButton(nullptr),
      mReplaysButton(nullptr), mOptionsButton(nullptr),
      mMoreGamesButton(nullptr), mLastAdventurePos{0, 0, kSecondPackFirstStage, 0}, mNoteIndex(0),
      mSunGlowFrame(0)
{
    ++sLiveCount;
    mApp->UnloadGameResources();
    mApp->UnloadQuickplayResources();
    // Has to come before the widgets are made: the button faces and the speech bubble's width are
    // read from the menu images below.
    mApp->LoadMainMenuResources();
    const bool evening = mApp->mEveningStart;

    mUpdateTextButton =
        MakeSimpleButton(ID_UPDATE_TEXT, this, IMAGE_UPDATE_TEXT, MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X,
                         MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y);
    // Null without its image. The button starts hidden, and UpdateDavor decides when it shows.
    if (mUpdateTextButton != nullptr)
    {
        mUpdateTextButton->SetVisible(false);
        mUpdateTextButton->mTint = 0xFFFFFF;
        mUpdateTextButton->mOverTint = 0xFFFFFF;
        mUpdateTextButton->mDownTint = 0xEAB776;
        AddWidget(mUpdateTextButton);
    }

    mAdventureButton = MakeModeButton(ID_ADVENTURE, 0x3E8, L"ADVENTURE");
    mQuickPlayButton = MakeModeButton(ID_QUICK_PLAY, 0x3E9, L"QUICK PLAY");
    mChallengeButton = MakeModeButton(ID_CHALLENGE, 0x3EA, L"CHALLENGE");
    mDuelButton = MakeModeButton(ID_DUEL, 0x3EB, L"DUEL");
    mMoreGamesButton = MakeEmbeddedButton(
        ID_MORE_GAMES, this, evening ? IMAGE_MM_DUSKLEN_MOREGAMES_BUTTON : IMAGE_MM_MOREGAMES_BUTTON, false);
    mReplaysButton = MakeSideButton(ID_REPLAYS, 0x136, L"Replays");
    mOptionsButton = MakeSideButton(ID_OPTIONS, 0x137, L"Options");
    mStatsButton = MakeSideButton(ID_STATS, 0x138, L"Stats");

    mNotYouLink = new HyperlinkWidget(ID_NOT_YOU, this);
    mNotYouLink->SetFont(FONT_OVERLOAD10);
    mNotYouLink->mColor = kLinkColor;
    mNotYouLink->mOverColor = kLinkOverColor;
    mNotYouLink->mLabel = PickerText(0x139, L"Not You? Tap Here");
    mNotYouLink->mUnderlineSize = 1;
    mNotYouLink->mUnderlineOffset = 1;
    const int labelWidth = FONT_OVERLOAD10 != nullptr ? FONT_OVERLOAD10->StringWidth(mNotYouLink->mLabel) : 0;
    const int labelHeight = (FONT_OVERLOAD10 != nullptr ? FONT_OVERLOAD10->GetHeight() : 0) + 8;
    const int bubbleWidth = IMAGE_SPEECHBUBBLE != nullptr ? IMAGE_SPEECHBUBBLE->GetWidth() : 0;
    // Centres the link under the greeting: a label 120 wide in a bubble 300 wide starts 90 to the
    // right of the bubble's edge. A missing font or bubble image counts as size 0.
    int linkX = SideMargin() + MAINMENU_SPEECH_BUBBLE_POS_X + (bubbleWidth - labelWidth) / 2;
    int linkY = MAINMENU_LINK_MENU_Y;
    // The same evening offsets are added in DrawSpeechBubble; the two must change together or the
    // link leaves its bubble.
    if (evening)
    {
        linkX += MAINMENU_DUSKLEN_SPEECH_BUBBLE_OFFSET_X;
        linkY += MAINMENU_DUSKLEN_SPEECH_BUBBLE_OFFSET_Y;
    }
    mNotYouLink->Resize(linkX, linkY, labelWidth, labelHeight);
    mNotYouLink->SetVisible(true);

    // The casts give the list a single element type, as the link and the buttons are different
    // classes. Widgets that could not be made are skipped.
    for (Widget* child : {static_cast<Widget*>(mAdventureButton), static_cast<Widget*>(mQuickPlayButton),
                          static_cast<Widget*>(mDuelButton), static_cast<Widget*>(mChallengeButton),
                          static_cast<Widget*>(mReplaysButton), static_cast<Widget*>(mOptionsButton),
                          static_cast<Widget*>(mStatsButton), static_cast<Widget*>(mMoreGamesButton),
                          static_cast<Widget*>(mNotYouLink)})
        if (child != nullptr)
            AddWidget(child);

    mApp->PlayMenuMusic();
    // Runs after all buttons exist, because the column spacing is worked out from their heights.
    LayOut();
    SyncPlayerInfo();
    HideStatusBar();
}

MainMenu::~MainMenu()
{
    // Counted out before the resources are unloaded, so LiveCount() no longer includes this menu
    // during that call, only others still alive.
    --sLiveCount;
    mApp->UnloadMainMenuResources();
    RemoveAllWidgets(true);
}

// Time of day picks the face and the label scheme together, so the two always match.
SkelvButton* MainMenu::MakeModeButton(int id, int textId, const wchar_t* fallback)
{
    const bool evening = mApp->mEveningStart;
    return MakeTwoLookButton(id, this, evening ? IMAGE_DLG_BUTTON_PURPLE : IMAGE_DLG_BUTTON_BLUE,
                             PickerText(textId, fallback), evening ? kEveningSchemeColor : kDaySchemeColor);
}

SkelvButton* MainMenu::MakeSideButton(int id, int textId, const wchar_t* fallback)
{
    if (!mApp->mEveningStart)
        return MakeButton(id, this, PickerText(textId, fallback));
    // In the evening in the mode buttons' purple, as large as the day's blue face shows.
    SkelvButton* button = MakeModeButton(id, textId, fallback);
    // Overrides the mode button's size; LayOut later keeps this width in the evening but takes the
    // height from the Stats button. Without the blue image the button keeps the mode size.
    if (button != nullptr && IMAGE_DLG_BUTTON3 != nullptr)
        button->Resize(0, 0, MAINMENU_BUTTON_W * 5 / 6, IMAGE_DLG_BUTTON3->GetHeight() / 3);
    return button;
}

int MainMenu::SideMargin() const
{
    return mApp->mDisplay.gutterWidth + mApp->mDisplay.letterboxX;
}

void MainMenu::LayOut()
{
    // Five slots of the adventure button's height are spread with six equal gaps, one above, one
    // below and four between. With a screen height of 600 and buttons 90 high the gap is 25, and
    // the slots start at 25, 140, 255, 370 and 485, ending at 575.
    const int h = mAdventureButton != nullptr ? mAdventureButton->mHeight : 0;
    const int gap = (SCREEN_HEIGHT - 5 * h) / 6;
    const auto slotTop = [&](int k) { return gap + k * (h + gap); };
    const int columnX = MAINMENU_VERTICAL_BUTTONS_X + 2 * SideMargin();
    int slot = 0;
    // MORE GAMES closes the mode column, on its fifth slot.
    for (SkelvButton* button :
         {mAdventureButton, mQuickPlayButton, mChallengeButton, mDuelButton, mMoreGamesButton})
    {
        if (button != nullptr)
            button->Resize(columnX, slotTop(slot), button->mWidth, button->mHeight);
        // Advances for a missing button too, so the others keep their places.
        ++slot;
    }
    // Stats, Options and Replays stand in a column of their own left of the master, on the mode
    // column's last three slots, so none of them covers him.
    const int smallHeight = mStatsButton != nullptr ? mStatsButton->mHeight : 0;
    slot = 2;
    for (SkelvButton* button : {mStatsButton, mOptionsButton, mReplaysButton})
    {
        // The evening's buttons keep their own width, centred on the day's column.
        const int width = mApp->mEveningStart && button != nullptr ? button->mWidth : MAINMENU_BUTTON_W;
        // Bottom edges line up with the mode buttons: in a slot at 255 with height 90, a small
        // button 60 high starts at 285 and both end at 345.
        if (button != nullptr)
            button->Resize(MAINMENU_HORIZONTAL_BUTTONS_X + (MAINMENU_BUTTON_W - width) / 2,
                           slotTop(slot) + h - smallHeight, width, smallHeight);
        ++slot;
    }
}

void MainMenu::SyncPlayerInfo()
{
    // Defaults come first, so without a profile the positions read as the start of each pack
    // rather than those of an earlier profile.
    mLastAdventurePos[0] = 0;
    mLastAdventurePos[1] = 0;
    mLastAdventurePos[2] = kSecondPackFirstStage;
    mLastAdventurePos[3] = 0;
    PlayerInfo* player = mApp->mPlayerInfo;
    if (player == nullptr)
        return;
    // Negative stored values are raised to the pack's first position: 0 for the first pack, 11 for
    // the second pack's stage.
    mLastAdventurePos[0] = std::max(player->mLastStageStage[0], 0);
    mLastAdventurePos[1] = std::max(player->mLastStageLevel[0], 0);
    mLastAdventurePos[2] = std::max(player->mLastStageStage[1], kSecondPackFirstStage);
    mLastAdventurePos[3] = std::max(player->mLastStageLevel[1], 0);

    // The levels build on each other and look at the first pack only. A won adventure with 40
    // challenges and 54 cleared levels gives 2, the 55th level gives 3; with 39 challenges it
    // stays at 1 however many levels are cleared.
    int level = 0;
    if (player->mAdventureWinCount[0] > 0)
    {
        level = 1;
        if (player->mTrophySet[0].size() >= kAllChallenges)
        {
            level = 2;
            if (player->mClearedLevelSet[0].size() >= kAllLevels)
                level = 3;
        }
    }
    // The rank is only ever raised here, and the profile is saved only when it changes.
    if (player->mMenuRank < level)
    {
        player->mMenuRank = level;
        player->SaveDetails();
    }
}

void MainMenu::StartGame()
{
    PlayerInfo* player = mApp->mPlayerInfo;
    switch (mApp->mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_ADVENTURE_DUSKLEN:
        // Asks before restarting an adventure the profile has just beaten; without a profile the
        // game starts at once.
        if (player != nullptr && player->GetmAdventureWinCount() > 0 && player->JustBeatAdventure())
            mApp->DoConfirmRestartAdventureDialog();
        else
            mApp->StartAdventureGame(mApp->mGameMode);
        return;
    case GAMEMODE_DUEL:
        // Locked only while both packs are short of their mark, so finishing the first stage of
        // either one opens duels. Without a profile nothing is locked.
        if (player != nullptr && player->mMaxStage[0] < 1 && player->mMaxStage[1] < kSecondPackDuelStage)
        {
            DoNotYet(PickerText(0x141,
                                L"^FFFF00^DUEL MODE LOCKED!^oldclr^\nThis mode lets you compete against a "
                                L"friend or the computer.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 1 "
                                L"of Adventure Mode!"),
                     -1);
            return;
        }
        // An unlocked duel picks its level on the same screen as quick play.
        [[fallthrough]];
    case GAMEMODE_QUICKPLAY:
        mApp->ShowLevelScreen(false, true, false);
        return;
    case GAMEMODE_CHALLENGE:
        // ButtonDepress lets a win in either pack through; here the win must be in the selected
        // pack. A profile that has won only the first pack is therefore still refused when the
        // second is chosen.
        if (player != nullptr && AppRoles::mGameLevelPack == 1 && player->mAdventureWinCount[1] < 1)
        {
            DoNotYet(PickerText(0x2D0,
                                L"^FFFF00^BORRIN DUSKLEN CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents "
                                L"60 challenges for advanced players.\n\n^FFFF00^To Unlock:^oldclr^\n"
                                L"Complete Borrin Dusklen Adventure Mode!"),
                     MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
            return;
        }
        if (player != nullptr && AppRoles::mGameLevelPack != 1 && player->mAdventureWinCount[0] < 1)
        {
            DoNotYet(PickerText(0x2D1,
                                L"^FFFF00^BORRIN CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents 40 "
                                L"challenges for advanced players.\n\n^FFFF00^To Unlock:^oldclr^\n"
                                L"Complete Borrin Adventure Mode!"),
                     MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
            return;
        }
        mApp->ShowTrophyScreen(true);
        return;
    default:
        return;
    }
}

void MainMenu::DoNotYet(const std::wstring& text, int width)
{
    auto* dialog = dynamic_cast<SkelvDialog*>(mApp->DoDialog(
        kLockedDialogId, true, PickerText(0x13F, L"Locked"), text, PickerText(0x140, L"Ok"), 3));
    if (dialog == nullptr)
        return;
    // A negative width, as the callers pass with -1, leaves the dialog's own size and position
    // alone.
    if (width >= 0)
        PositionDialog(dialog, width, false, -1);
    dialog->mFitFooterButton = true;
    dialog->DoScroll(1, mApp->mDisplay);
}

void MainMenu::Update()
{
    // Stops at the largest int instead of overflowing, which would be undefined for a signed
    // counter.
    if (mUpdateCount != kMaxUpdateCount)
        ++mUpdateCount;
    // Stands before the early return, so the notice character keeps moving behind an open dialog.
    UpdateDavor();
    if (!mApp->mDialogMap.empty() || mApp->mHelpScreen != nullptr)
        return;
    Widget::Update();
    if (mApp->Is3DAccelerated())
    {
        // Each step turns the glow by 0.05 degrees, a full turn in 7200 steps; the redraw is
        // requested to show it.
        ++mSunGlowFrame;
        MarkDirty();
    }
    if (IsGameCenterAchievementsLoaded() && mUpdateCount % kAchievementSyncSteps == 0)
        mApp->SyncGameCenterAchievements();
}

void MainMenu::ButtonDepress(int id)
{
    PlayerInfo* player = mApp->mPlayerInfo;
    switch (id)
    {
    case ID_ADVENTURE:
        mApp->ShowGameSelectDialog(0);
        return;
    case ID_QUICK_PLAY:
    case ID_DUEL:
        // Set before StartGame, which switches on this mode. StartGame is skipped when
        // CheckSaveGame returns true.
        mApp->mGameMode = id == ID_DUEL ? GAMEMODE_DUEL : GAMEMODE_QUICKPLAY;
        if (!mApp->CheckSaveGame(true, false))
            StartGame();
        return;
    case ID_CHALLENGE:
        if (player == nullptr || player->mAdventureWinCount[0] > 0 || player->mAdventureWinCount[1] > 0)
            mApp->ShowGameSelectDialog(1);
        else
            DoNotYet(PickerText(0x2CF,
                                L"^FFFF00^CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents challenges for "
                                L"advanced players.\n\n^FFFF00^To Unlock:^oldclr^\nComplete Borrin or "
                                L"Borrin Dusklen Adventure Mode!"),
                     -1);
        return;
    case ID_REPLAYS:
        mApp->ViewReplaysWithTip();
        return;
    case ID_OPTIONS:
        mApp->DoOptionsDialog();
        return;
    case ID_STATS:
        mApp->ShowGameSelectDialog(2);
        return;
    case ID_NOT_YOU:
        mApp->PlaySample(SOUND_BUTTON1);
        mApp->DoUserDialog();
        return;
    case ID_MORE_GAMES:
        mApp->ShowMoreGamesScreen();
        return;
    case ID_UPDATE_TEXT:
        mApp->ShowUpdateAvailibleScreen();
        return;
    default:
        return;
    }
}

void MainMenu::ButtonMouseEnter(int id)
{
    // A wrong button drops the progress to 0 and is not itself tried as a first note: after 2, 2 a
    // third 2 resets the count, and the sequence must begin again.
    if (mNoteIndex < kNoteCount && id == kNotes[mNoteIndex])
        ++mNoteIndex;
    else
        mNoteIndex = 0;
    // The index stays at 15 here; the bounds test above then keeps the next entry from reading
    // past the table and resets it.
    if (mNoteIndex == kNoteCount)
        mApp->ShowStoryScreen(true, true);
}

} // namespace Vask
