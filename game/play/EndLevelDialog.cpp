/*
 * Sets up the results dialog for each outcome of a level, lays it out and carries out its buttons.
 * Init chooses the content blocks, the tip, the message and the button labels, then measures the
 * content. Resize works from that height and from the buttons Init left visible, placing the
 * buttons first and giving the scrolling pane the room between the title and the highest button
 * row. ButtonDepress then picks the way on from the outcome kept in mMode, the board's game mode
 * and the trophy flags.
 */
#include "game/play/EndLevelDialog.h"

#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/EndLevelWidget.h"
#include "game/records/GameLevelPack.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>

namespace Vask
{

namespace
{

constexpr int kPaneShadowColor = 0x0B0E56;
constexpr int kSecondButtonBlinkPeriod = 120;
constexpr int kAdventureBlinks = 1000;
constexpr int kExtraButtonGap = 8;
constexpr int kButtonSidePadding = 8; // in pixels of the 480x320 layout
constexpr int kTipEvery = 5;
constexpr int kTipMasters = 10;
// The adventure's last stage without a profile: stage 10 of the first pack.
constexpr int kFinalStage = 10;
// Levels count from 0 to 4 within a stage, so this is a stage's last level.
constexpr int kFinalLevel = 4;

// text with its first "%d" replaced by the number.
std::wstring WithNumber(std::wstring text, int value)
{
    // Only the first "%d" is replaced, and a translation without one comes back unchanged.
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(value));
    return text;
}

void ShowButton(DialogButton* button, bool show)
{
    if (button != nullptr)
        button->SetVisible(show);
}

bool Shown(const Widget* button)
{
    return button != nullptr && button->mVisible;
}

// The challenge's reason for a lost level, with the retry question after it.
std::wstring ChallengeLostMessage(const TrophyInfo& challenge, const LogicMgr& rules)
{
    // The tests run in order and the first that holds gives the only reason: with 50000 points
    // required and 42000 scored, the score is named even if orange pegs are left too. When none
    // holds, the retry question stands alone.
    const int score = rules.Snapshot().mScore[0];
    std::wstring reason;
    // A requirement below 1 means that the challenge sets none; the ceiling and the style score
    // follow the same rule.
    if (challenge.mScoreReq >= 1 && challenge.mScoreReq > score)
        reason = PickerText(121, L"You didn't get ") + CommaSeparate(challenge.mScoreReq) +
                 PickerText(122, L" points.\n\n");
    else if (challenge.mScoreCeil >= 1 && score > challenge.mScoreCeil)
        reason = PickerText(603, L"You didn't stay under ") + CommaSeparate(challenge.mScoreCeil) +
                 PickerText(604, L" points.\n\n");
    else if (rules.Snapshot().mTwoPlayer)
        reason = PickerText(1021, L"You failed to beat the computer's score");
    else if (challenge.mClearLevel)
        reason = PickerText(123, L"You didn't clear all of the pegs on the level.\n\n");
    else if (challenge.mLives >= 2)
        reason = PickerText(124, L"You ran out of lives.\n\n");
    else if (challenge.mStyleScoreReq >= 1 && challenge.mStyleScoreReq > rules.Snapshot().mLevelStylePoints)
        reason = PickerText(605, L"You didn't get ") + CommaSeparate(challenge.mStyleScoreReq) +
                 PickerText(606, L" style points.\n\n");
    else if (!challenge.mNoForceWin && !rules.GoalPegs().empty())
        reason = PickerText(607, L"You didn't clear all of the orange pegs on the level.\n\n");
    return reason + PickerText(125, L"Would you like to retry the challenge?");
}

} // namespace

EndLevelDialog::EndLevelDialog(Board* board)
    : SkelvDialog(kDialogId, false, L"", L"", L"", 2), mApp(board != nullptr ? board->App() : nullptr),
      mContentWidget(nullptr), mScrollWidget(nullptr), mBoard(board), mExtraButton(nullptr)
{
    mContentInsets = Insets(0, 0, 0, END_LEVEL_CONTENT_INSET_H);

    mContentWidget = new EndLevelWidget(this);
    mScrollWidget = new SkelvScrollWidget();
    mScrollWidget->mShowTopShadow = false;
    mScrollWidget->mShadowColor = kPaneShadowColor;
    // A table longer than the pane shows the way to the rows still below.
    mScrollWidget->mShowScrollCues = true;
    // The content is a child of the pane, not of the dialog, so the pane can scroll it and owns
    // it.
    mScrollWidget->AddWidget(mContentWidget);
    AddWidget(mScrollWidget);

    mExtraButton = MakeButton(kExtraButtonId, this, L"");
    // Without the button art the button keeps the plain frame, so the outcome's choice stays.
    if (mExtraButton == nullptr)
        mExtraButton = new SkelvButton(nullptr, kExtraButtonId, this);
    AddWidget(mExtraButton);
}

EndLevelDialog::~EndLevelDialog()
{
    // The pane deletes the content widget.
    RemoveAllWidgets(true, false);
    // The widgets are gone by now, so these pointers would dangle.
    mScrollWidget = nullptr;
    mContentWidget = nullptr;
    mExtraButton = nullptr;
}

// The board, its app and its LogicMgr must exist, as they are dereferenced without a test; a
// profile may be missing. The same dialog serves level after level, so what an earlier outcome
// left behind has to be set again here.
void EndLevelDialog::Init(EndLevelMode mode, std::list<HighScoreEntry>* highScores)
{
    LogicMgr& rules = *mBoard->Logic();
    AppRoles& app = *mApp;
    PlayerInfo* profile = app.mPlayerInfo;
    const GameMode boardMode = mBoard->Mode();

    mHighScores = highScores;
    mWidth = END_LEVEL_W;
    // The buttons of a row stand clear of the panel's frame.
    mButtonSidePadding = kButtonSidePadding * LayoutUnit();
    mCounterPitch = 0.0f;
    mTallyPause = 15;
    mTallyTicks = 0;

    mAdventureWinView = mode == ENDLEVEL_ADVENTURE_WON && IsAdventureMode(boardMode);
    mJustBeatAdventure = false;
    mMessage.clear();
    if (mAdventureWinView && profile != nullptr)
    {
        mJustBeatAdventure = profile->JustBeatAdventure();
        // The win count already includes a completion made just now, so that one is taken off. On
        // the first completion 1 - 1 gives 0 and the progress view stays; on a later win with a
        // count of 1 it is 1 and the view is dropped.
        const int wins = profile->GetmAdventureWinCount() - (mJustBeatAdventure ? 1 : 0);
        // The progress view belongs to the first run through the adventure.
        if (wins > 0)
            mAdventureWinView = false;
    }
    mCompleteTicks = 0;

    // A challenge that carries its score from level to level shows no duel result. The duel
    // tallies are narrower still: they appear in no challenge at all.
    const bool scoreCarries = boardMode == GAMEMODE_CHALLENGE && mBoard->Challenge() != nullptr &&
                              !mBoard->Challenge()->mScoreReset;
    mShowTwoPlayerResult = rules.Snapshot().mTwoPlayer && !scoreCarries;
    mShowDuelTallies = mShowTwoPlayerResult && boardMode != GAMEMODE_CHALLENGE;
    mShowStats = IsAdventureMode(boardMode) || boardMode == GAMEMODE_QUICKPLAY;
    mShowHighScores = boardMode == GAMEMODE_QUICKPLAY && highScores != nullptr;

    InitTip();

    mStage = app.mCurStage;
    mLevel = app.mCurLevel;
    // After a won level the application has already moved on to the next one.
    if (app.mGameMode != GAMEMODE_QUICKPLAY && app.mGameMode != GAMEMODE_DUEL)
    {
        // Steps back one level, with level 0 borrowing from the stage before: stage 3 level 2
        // becomes stage 3 level 1, and stage 3 level 0 becomes stage 2 level 4.
        if (mLevel < 1)
        {
            --mStage;
            mLevel = 4;
        }
        else
            --mLevel;
    }
    // Stage -1 comes from stepping back from stage 0 level 0. The progress view then shows the
    // last stage and level of the adventure instead.
    if (mAdventureWinView && mStage == -1)
    {
        mStage = kFinalStage;
        mLevel = kFinalLevel;
    }

    mShowExtraButton = false;
    mNoButtonShown = mYesButtonShown = true;
    mMode = mode;

    // Both buttons come back first, because the cases below only hide the ones their outcome does
    // without.
    ShowButton(mYesButton, true);
    ShowButton(mNoButton, true);
    // The cast gives null for a missing button or one of another class, and the blinking is then
    // skipped. StopBlink ends a blink left from an earlier level before the new settings go in.
    if (auto* second = dynamic_cast<SkelvButton*>(mNoButton))
    {
        second->StopBlink();
        second->mSmoothBlink = true;
        second->mBlinkPeriod = kSecondButtonBlinkPeriod;
        if (IsAdventureMode(boardMode))
            second->Blink(kAdventureBlinks, true);
    }

    std::wstring title = PickerText(94, L"Level Complete!");
    if (rules.Snapshot().mAllPegsCleared)
        title = PickerText(95, L"Level Cleared!");
    auto label = [](DialogButton* button, const std::wstring& text)
    {
        if (button != nullptr)
            button->mLabel = text;
    };
    label(mYesButton, PickerText(96, L"Main Menu"));

    ComputeStats();

    // Must come before the switch, whose labels test mTrophyPending. mNewTrophies speaks for this
    // level alone, while mTrophyPending stays set through later calls once a trophy has been
    // granted.
    mNewTrophies = profile != nullptr && profile->RefreshTrophyWins() > 0;
    mTrophyPending = mTrophyPending || mNewTrophies;

    const int pack = GetGameLevelPack();
    const TrophyInfo* challenge = boardMode == GAMEMODE_CHALLENGE ? mBoard->Challenge() : nullptr;
    switch (mode)
    {
    case ENDLEVEL_ADVENTURE_WON:
        mDialogHeader = title;
        ShowButton(mYesButton, false);
        // A waiting trophy takes the label before any stage or level wording. The tests after it
        // read the app's position, which is already the next level: level 0 there means that a
        // stage has just been finished, so stage 3 level 0 gives "Next Stage" and stage 3 level 1
        // gives "Next Level".
        if (pack == 1 && mTrophyPending)
            label(mNoButton, PickerText(600, L"Grab Trophy!"));
        else if (app.mCurStage == 0 && app.mCurLevel == 0)
        {
            mDialogHeader = PickerText(114, L"Stage Complete!");
            label(mNoButton, PickerText(115, L"Continue"));
        }
        else if (app.mCurLevel == 0)
        {
            mDialogHeader = PickerText(116, L"Stage Complete!");
            label(mNoButton,
                  mJustBeatAdventure ? PickerText(117, L"Continue") : PickerText(601, L"Next Stage"));
            SetPlayLook();
            mNoButtonPlayLook = true;
        }
        else
        {
            label(mNoButton, PickerText(119, L"Next Level"));
            SetPlayLook();
            mNoButtonPlayLook = true;
        }
        break;
    // The one outcome with three buttons: main menu, replay, and a new level on the extra button.
    case ENDLEVEL_OTHER:
        mShowExtraButton = true;
        label(mExtraButton, PickerText(129, L"Play New Level"));
        mDialogHeader = rules.BeatLevel() ? title : PickerText(130, L"Try Again!");
        label(mNoButton, PickerText(131, L"Replay Level"));
        break;
    case ENDLEVEL_LOST:
        // A lost challenge keeps the main menu button beside the retry. Other lost levels offer
        // the retry alone and show no message.
        if (challenge != nullptr)
        {
            mDialogHeader = PickerText(120, L"Try Again!");
            mMessage = ChallengeLostMessage(*challenge, rules);
            label(mNoButton, PickerText(126, L"Retry Challenge"));
        }
        else
        {
            ShowButton(mYesButton, false);
            mDialogHeader = PickerText(127, L"Try Again!");
            mMessage.clear();
            label(mNoButton, PickerText(128, L"Retry Level"));
        }
        break;
    case ENDLEVEL_CHALLENGE_RETRY:
    {
        mDialogHeader = PickerText(108, L"Continue Challenge?");
        mMessage = PickerText(109, L"Don't let this level stop you.  You can do it!");
        const TrophyInfo* record = mBoard->Challenge();
        // Lives are mentioned only when the challenge grants more than one.
        if (record != nullptr && record->mLives > 1)
        {
            const int lives = mBoard->Bookings().mTriesLeft;
            mMessage += lives == 1 ? PickerText(110, L"\n\nThis is your last life.")
                                   : WithNumber(PickerText(111, L"\n\nYou have %d lives left."), lives);
        }
        label(mYesButton, PickerText(112, L"Restart"));
        label(mNoButton, PickerText(113, L"Continue"));
        break;
    }
    case ENDLEVEL_CHALLENGE_CONTINUES:
    {
        mDialogHeader = PickerText(103, L"Level Done");
        const TrophyInfo* record = mBoard->Challenge();
        int left = 0;
        if (record != nullptr)
            left = static_cast<int>(record->mLevels.size()) - mBoard->TrophyLevelIndex() - 1;
        // An index past the challenge's end leaves nothing to play, never a negative count.
        left = std::max(left, 0);
        mMessage = left == 1
                       ? PickerText(105, L"There is 1 level left in this challenge.")
                       : WithNumber(PickerText(104, L"There are %d levels left in this challenge."), left);
        label(mYesButton, PickerText(106, L"Restart"));
        label(mNoButton, PickerText(107, L"Continue"));
        break;
    }
    case ENDLEVEL_CHALLENGE_LEVEL_WON:
    case ENDLEVEL_CHALLENGE_COMPLETE:
        if (mode == ENDLEVEL_CHALLENGE_LEVEL_WON)
        {
            mDialogHeader = PickerText(100, L"Level Passed!");
            mMessage = PickerText(101, L"You're doing great.  Keep up the excellent work on the next level!");
            label(mYesButton, PickerText(102, L"Continue"));
        }
        else
        {
            mDialogHeader = PickerText(97, L"Way to Go!");
            mMessage = PickerText(98, L"Yay!  You beat the challenge!");
            label(mYesButton, PickerText(99, L"Trophy Menu"));
        }
        // The first button already leads on after a won challenge, so the second is shown only
        // when there is a trophy to collect.
        if (pack == 1 && mTrophyPending)
            label(mNoButton, PickerText(599, L"Grab Trophy!"));
        else
            ShowButton(mNoButton, false);
        break;
    default:
        break;
    }
    // Comes after the switch so that it replaces whatever title the outcome chose.
    if (mShowTwoPlayerResult)
        mDialogHeader = PickerText(132, L"Results");

    // Remembered for SetVisible: hiding the dialog hides its buttons, and showing it again must
    // bring back only the ones this outcome uses.
    mNoButtonShown = Shown(mNoButton);
    mYesButtonShown = Shown(mYesButton);
    if (mExtraButton != nullptr)
        mExtraButton->SetVisible(mShowExtraButton);

    // Measured last, because the height depends on the flags, message, tip and tally settled
    // above.
    mContentHeight = GetContentHeight();
    mScrollWidget->ScrollToMin(false);
}

void EndLevelDialog::SetPlayLook()
{
    Image* image = IMAGE_DLG_PLAYBUTTON3;
    DialogButton* button = mNoButton;
    if (image == nullptr || button == nullptr)
        return;
    const int w = image->GetWidth();
    // The image holds two looks one above the other, so the button is half as tall: an 80 pixel
    // image gives a 40 pixel button whose pressed look starts at row 40.
    const int h = image->GetHeight() / 2;
    button->mComponentImage = image;
    button->Resize(button->mX, button->mY, w, h);
    button->mNormalRect = TRect<int>(0, 0, w, h);
    button->mOverRect = button->mNormalRect;
    button->mDownRect = TRect<int>(0, h, w, h);
}

void EndLevelDialog::InitTip()
{
    mTip.clear();
    mTipCharacter = -1;
    const GameMode boardMode = mBoard->Mode();
    PlayerInfo* profile = mApp->mPlayerInfo;
    const bool tallyMode = IsAdventureMode(boardMode) || boardMode == GAMEMODE_QUICKPLAY;
    // The first run's progress view at an adventure win has no room for a tip.
    const bool progressView = mMode == ENDLEVEL_ADVENTURE_WON && (mAdventureWinView || mJustBeatAdventure);
    // Leaving here keeps the tip empty and the character at -1. A profile is needed because its
    // counters take part in choosing the tip.
    if (!tallyMode || mShowHighScores || progressView || profile == nullptr)
        return;

    const uint32_t shown = profile->mNumTipsShown;
    // With 5, 10 or 15 tips shown a master's tip is due. Zero also divides evenly by 5, so it is
    // excluded by name.
    if (shown % kTipEvery == 0 && shown != 0 && profile->GetMaxLevel() > 1 && mApp->mCharacterMgr != nullptr)
    {
        // The remainder brings the character into 0 to 9, the range used to index mTipCounts:
        // character 13 takes the tips of master 3.
        mTipCharacter = mBoard->Logic()->Snapshot().mCharacter[0] % kTipMasters;
        // A negative master id keeps its sign under %; it names no master's tips.
        if (mTipCharacter >= 0)
            mTip = mApp->mCharacterMgr->GetCharacterTip(mTipCharacter, profile->mTipCounts[mTipCharacter]);
    }
    // Reached when no master's tip was due and also when the master had none to give. The
    // character goes back to -1 so that a general tip is not credited to a master.
    if (mTip.empty())
    {
        mTipCharacter = -1;
        if (mApp->mStageMgr != nullptr)
            mTip = mApp->mStageMgr->GetTip(profile->mOtherTipCount);
    }
}

void EndLevelDialog::Resize(int x, int y, int w, int h)
{
    // The base class has to go first, since the code below reads the dialog's position and adjusts
    // the buttons from where they already stand.
    SkelvDialog::Resize(x, y, w, h);
    DialogButton* first = mYesButton;
    DialogButton* second = mNoButton;
    const int bw = END_LEVEL_BUTTON_W;
    // Centres a button of the standard width on the dialog, in screen coordinates: mX 20, mWidth
    // 400 and a button 100 wide give 20 + 200 - 50 = 170.
    const int centreX = mX + mWidth / 2 - bw / 2;
    if (first != nullptr && second != nullptr)
    {
        // A button left alone moves to the middle. The second takes its row and height from the
        // first, which keeps valid bounds while hidden.
        if (!second->mVisible)
            first->Resize(centreX, first->mY, bw, first->mHeight);
        if (!first->mVisible)
            second->Resize(centreX, first->mY - (mNoButtonPlayLook ? END_LEVEL_GAP_H : 0), bw,
                           first->mHeight);
        if (mShowExtraButton && mExtraButton != nullptr)
        {
            // The dialog buttons move up a row; the extra button takes their row, centred. The
            // dialog buttons are placed on the screen, the extra button inside the dialog.
            const int rowY = first->mY;
            // With the row at 400 and buttons 40 tall, the upper row starts at 400 - 8 - 40 = 352.
            // rowY is saved beforehand because resizing the first button changes its mY.
            const int upperY = rowY - kExtraButtonGap - first->mHeight;
            first->Resize(first->mX, upperY, first->mWidth, first->mHeight);
            second->Resize(second->mX, upperY, second->mWidth, second->mHeight);
            mExtraButton->Resize(mWidth / 2 - END_LEVEL_EXTRA_BUTTON_W / 2, rowY - mY,
                                 END_LEVEL_EXTRA_BUTTON_W, first->mHeight);
        }
    }

    int bottom = SCREEN_HEIGHT;
    bool any = false;
    // Keeps the smallest top, that is, the highest row of visible buttons, where the pane has to
    // end. The first call replaces the screen height, which stands only when no button is shown.
    // All tops are in the dialog's coordinates, so mY is taken off the two screen-placed buttons
    // but not off the extra one.
    auto lowest = [&](int top)
    {
        bottom = any ? std::min(bottom, top) : top;
        any = true;
    };
    if (Shown(first))
        lowest(first->mY - mY);
    if (Shown(second))
        lowest(second->mY - mY);
    if (Shown(mExtraButton))
        lowest(mExtraButton->mY);

    // Content shorter than the pane spreads out: the room left over is shared evenly above, between
    // and below its blocks (the last share goes under the pane's bottom shadow).
    // The scrolling content stays inside the panel, below the title.
    Font* titleFont = FONT_OVERLOAD24GRAD1;
    const int titleDrop = titleFont != nullptr ? titleFont->GetDescent() : 0;
    // The pane starts at its usual place unless the title reaches lower. TitleBaseline is in the
    // board's coordinates, and taking off the dialog's resting position turns it into the dialog's
    // own.
    const int scrollY = std::max(END_LEVEL_SCROLL_Y, TitleBaseline() + titleDrop - BOARD_END_LEVEL_DIALOG_Y);
    int paneHeight = bottom - scrollY - END_LEVEL_SCROLL_GAP_H;
    // A table longer than the pane shows its cues whole in a foot under the pane, over no row.
    const bool cuesInFoot = mRowsPitch > 0 && mContentHeight > paneHeight;
    mScrollWidget->mCuesInFoot = cuesInFoot;
    mScrollWidget->mCueFootGap = 0;
    if (cuesInFoot)
    {
        paneHeight -= SkelvScrollWidget::CueFootHeight(0);
        // The pane ends above the first row it would cut, so that it first shows whole rows (the
        // rest scrolls into view under the finger).
        const int into = paneHeight - mRowsTop;
        // With a pane of 300, rows from 100, a pitch of 30 and rows 24 tall, 200 % 30 = 20 falls
        // inside a row, so the pane shrinks to 280, that row's top. A remainder of 24 or more lies
        // in the gap between rows and cuts nothing. A pane ending above the table is left as it
        // is.
        if (into > 0 && into % mRowsPitch < mRowsHeight)
            paneHeight -= into % mRowsPitch;
    }
    // Its bottom shadow only shades a row the edge cuts: none at rest on whole rows.
    if (mRowsPitch > 0)
        mScrollWidget->SetRows(mRowsTop, mRowsPitch, mRowsPitch - mRowsHeight);
    else
        mScrollWidget->SetRows(0, 0, 0);
    const int blocks = CountSpreadBlocks();
    // The two extra shares are the room above the first block and below the last. Content of 200
    // in a pane of 300 with 3 blocks gets 100 / 5 = 20 a share. Content taller than the pane gets
    // no gaps, and views that report no blocks are not spread.
    mBlockGap = blocks > 0 ? std::max(0, paneHeight - mContentHeight) / (blocks + 2) : 0;
    // Adds back exactly the gaps just shared out, so spread content never outgrows the pane and
    // has nothing to scroll.
    mContentWidget->Resize(0, 0, END_LEVEL_SCROLL_W, mContentHeight + (blocks + 2) * mBlockGap);
    mScrollWidget->Resize(w / 2 - END_LEVEL_SCROLL_W / 2, scrollY, END_LEVEL_SCROLL_W, paneHeight);
    // Called once both the content and the pane have their new sizes.
    mScrollWidget->ClientSizeChanged();
}

int EndLevelDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void EndLevelDialog::SetVisible(bool visible)
{
    // An unchanged state returns early, so the buttons are left as they are.
    if (visible == mVisible)
        return;
    Widget::SetVisible(visible);
    // The yes and no buttons are placed on the screen and have to be switched along with the
    // dialog. Hiding applies to both, while showing respects what Init recorded. The extra button
    // is a child of the dialog and needs no handling here.
    if (mYesButton != nullptr && (!visible || mYesButtonShown))
        mYesButton->SetVisible(visible);
    if (mNoButton != nullptr && (!visible || mNoButtonShown))
        mNoButton->SetVisible(visible);
}

void EndLevelDialog::ButtonDepress(int buttonId)
{
    // Any press ends the fresh marking, even one with an unknown id. FinishHighScoreEntryDialog
    // finds its entries by that mark, so the name has to be entered before a button is pressed.
    if (mHighScores != nullptr)
        for (HighScoreEntry& entry : *mHighScores)
            entry.mIsFresh = false;
    AppRoles& app = *mApp;
    app.StopMusic();
    PlayerInfo* profile = app.mPlayerInfo;
    const GameMode mode = mBoard->Mode();
    auto deleteQuickPlaySave = [&]
    {
        if (mode == GAMEMODE_QUICKPLAY && profile != nullptr)
            profile->DeleteSavedGame(GAMEMODE_QUICKPLAY, -1);
    };
    auto leaveManager = [this]
    {
        if (mWidgetManager != nullptr)
            mWidgetManager->RemoveWidget(this);
    };
    // Hands over to a screen that takes the board away.
    auto handOver = [this](auto show)
    {
        show();
        FinishScroll();
    };

    if (buttonId == kExtraButtonId)
    {
        if (mode == GAMEMODE_CHALLENGE)
            app.ShowTrophyScreen(false);
        else
        {
            deleteQuickPlaySave();
            app.ShowLevelScreen(false, false, false);
        }
        return;
    }

    if (buttonId == ID_YES)
    {
        // Here the first button is "Restart", which asks for confirmation. The dialog must stay in
        // place in case the player declines, so this returns before leaveManager.
        if (mMode == ENDLEVEL_CHALLENGE_RETRY || mMode == ENDLEVEL_CHALLENGE_CONTINUES)
        {
            app.DoConfirmRestartLevelDialog(mY);
            return;
        }
        leaveManager();
        if (mMode == ENDLEVEL_CHALLENGE_LEVEL_WON)
        {
            // The challenge moves on before the reset, so that the reset works from the new level.
            // The second button keeps the same order below.
            mBoard->NextTrophyLevel();
            mBoard->Levels().Reset();
        }
        else if (mMode == ENDLEVEL_CHALLENGE_COMPLETE)
            app.ShowTrophyScreen(false);
        else
        {
            deleteQuickPlaySave();
            app.ShowMainMenu();
        }
        return;
    }

    if (buttonId != ID_NO)
        return;
    // A retry within a challenge changes no counter: it falls through to the plain reset and plays
    // the same level again.
    if (mode == GAMEMODE_CHALLENGE)
    {
        if (mMode == ENDLEVEL_LOST)
        {
            // The challenge starts over from its first level; the restart raises the counter to 1.
            mBoard->SetGameNum(0);
            mBoard->SetTrophyLevelIndex(0);
        }
        else if (mMode == ENDLEVEL_CHALLENGE_CONTINUES)
            mBoard->NextTrophyLevel();
    }
    else if (mode == GAMEMODE_ADVENTURE && mMode == ENDLEVEL_ADVENTURE_WON && profile != nullptr)
    {
        // Holds when the win has brought the player to the start of the furthest stage reached,
        // within the pack's last stage. It is tested before the story, so the trophy room comes
        // first when both are due.
        if (app.mCurLevel == 0 && app.mCurStage <= profile->mPackLastStage &&
            app.mCurStage == profile->GetmMaxStage())
        {
            handOver([&] { app.ShowTrophyRoom(2); });
            return;
        }
        if (profile->GetmNeedShowStory())
        {
            handOver([&] { app.ShowStoryScreen(false, false); });
            return;
        }
    }
    else if (mode == GAMEMODE_ADVENTURE_DUSKLEN)
    {
        if (profile != nullptr && profile->GetmNeedShowStory() && mMode == ENDLEVEL_ADVENTURE_WON)
        {
            // Before the first completed adventure, or with a trophy waiting, the progress screen
            // comes up, with 2 after stage 22 and 1 after the others. Trophies won at this very
            // level go to the story screen with true instead. mStage is the stage just played, not
            // the app's next one.
            if (profile->GetmAdventureWinCount() == 0 || mTrophyPending)
            {
                if (mStage == 22 && !mNewTrophies)
                    handOver([&] { app.ShowProgressScreen(2); });
                else if (mStage != 22 && !mNewTrophies)
                    handOver([&] { app.ShowProgressScreen(1); });
                else
                    handOver([&] { app.ShowStoryScreen(true, false); });
            }
            else
                handOver([&] { app.ShowStoryScreen(false, false); });
            return;
        }
        // No story is due here, but a trophy still waits: one from an earlier level leads to the
        // progress screen, one from this level to the story screen.
        if (mTrophyPending)
        {
            if (!mNewTrophies)
                handOver([&] { app.ShowProgressScreen(1); });
            else
                handOver([&] { app.ShowStoryScreen(true, false); });
            return;
        }
    }

    // The common way on for retry, replay and next level: the quick play save is dropped, the
    // dialog leaves the screen, and the board's level is reset last.
    deleteQuickPlaySave();
    leaveManager();
    mBoard->Levels().Reset();
}

void EndLevelDialog::FinishHighScoreEntryDialog(const std::string& name)
{
    if (mHighScores == nullptr)
        return;
    // Every entry still marked fresh gets the name. The scores are saved even if none was marked,
    // and a failed save is only logged, so the name then lasts in memory alone.
    for (HighScoreEntry& entry : *mHighScores)
        if (entry.mIsFresh)
            entry.mName = name;
    if (mApp->mHighScoreMgr != nullptr && !mApp->mHighScoreMgr->Save())
        OutputDebugStringA("FinishHighScoreEntryDialog: the high scores could not be saved\n");
}

} // namespace Vask
