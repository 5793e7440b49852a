/*
 * Builds the controls of the master selection and carries the choices from touch to profile. The
 * constructor creates the controls of all its pages at once and hides those that the first page
 * does not use. No page number is kept: ButtonDepress works out the current page from whether the
 * grid is visible and from mCurPlayer. Touches change only mSelCharacter and the radios' check
 * marks, which the drawing code also reads, and the profile stays untouched until Finish calls
 * SaveDetails. While the dialog is open its own art is loaded, and Finish brings the in-game group
 * back.
 */
#include "game/play/CharacterDialog.h"

#include "framework/audio/SoundManager.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/OpponentInfo.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvCheckbox.h"

#include <algorithm>
#include <vector>

namespace Vask
{

// Indexed by master id. DrawCharacterInfo reads entries 0 to 10 only, since it writes no power
// line for the random master.
std::array<std::wstring, 12> g_powerup_names;

namespace
{

constexpr float kFadeStep = 0.05f;
constexpr float kMinAlpha = 0.25f;
// Far smaller than a fade step, so it catches only rounding error at the two ends and never cuts a
// real step short.
constexpr float kFadeSnap = 0.001f;
constexpr int kFirstRowCells = 7;
constexpr int kBlinkCount = 1000;

// Pairs a string-table id with the text passed to GetString as its fallback. The constructor uses
// it for the skill labels too.
struct PowerName
{
    int textId;
    const wchar_t* fallback;
};

// The position in the table is the master id. The text ids are not one run: master 10 uses 598
// while 11 uses 50, so an id cannot be computed from the position.
constexpr PowerName kPowerNames[12] = {
    {40, L"Super Guide"}, {41, L"Multiball"},   {42, L"Pyramid"},      {43, L"Space Blast"},
    {44, L"Flippers"},    {45, L"Spooky Ball"}, {46, L"Flower Power"}, {47, L"Lucky Spin"},
    {48, L"Fireball"},    {49, L"Zen Ball"},    {598, L"Ruvavozavir"}, {50, L"Random"},
};

// Stored computer skill (-1 Easy, 0 Normal, 1 Hard, 2 Master) to the radio index 0..3.
int ProfileSkillIndex(int skill)
{
    switch (skill)
    {
    case -1:
        return 0;
    case 1:
        return 2;
    case 2:
        return 3;
    // Takes 0 and also every value outside the known range, so an odd stored skill opens the
    // dialog on Normal.
    default:
        return 1;
    }
}

// A challenge opponent's skill (-1 Easy, 0 Normal, 1 Hard, else Master) to the radio index.
int OpponentSkillIndex(int skill)
{
    switch (skill)
    {
    case -1:
        return 0;
    case 0:
        return 1;
    case 1:
        return 2;
    // Unlike the profile's mapping, unknown values land on Master here, not on Normal.
    default:
        return 3;
    }
}

// NEXT and DONE: a two-look button on the blue dialog button.
SkelvButton* MakePageButton(int id, ButtonListener* listener, const std::wstring& label)
{
    SkelvButton* button = MakeTwoLookButton(id, listener, IMAGE_DLG_BUTTON_BLUE, label, 3);
    // Falls back to a plain button when the two-look one cannot be made. The result is still
    // tested for null wherever it is used.
    if (button == nullptr)
        button = MakeButton(id, listener, label);
    return button;
}

void SetShown(Widget* widget, bool visible)
{
    if (widget != nullptr)
        widget->SetVisible(visible);
}

} // namespace

// Lays out each page in advance, then fills in the starting choices. The grid has to be placed
// before NEXT, whose spot depends on the cell size, and NEXT's grid spot has to be saved before
// the opponent page stretches the button.
CharacterDialog::CharacterDialog(Board* board)
    : SkelvDialog(kDialogId, false, L"", L"", board->App()->mLoc.GetString(39, L""), 0), mApp(board->App()),
      mBoard(board), mCharacterMgr(nullptr), mPlayerInfo(nullptr), mPlayFriendCheckbox(nullptr),
      mPlayComputerCheckbox(nullptr), mDifficultyCheckboxes{}, mAlpha(1.0f),
      mCurPlayer(0), mSelCharacter{-1, -1}, mCharButtons{}, mNextButton(nullptr), mDoneButton(nullptr),
      mTwoPlayer(false), mChallengeDuel(false)
{
    const QuelLoc& loc = mApp->mLoc;
    for (int id = 0; id < kNumCharacters; ++id)
        g_powerup_names[size_t(id)] = loc.GetString(kPowerNames[id].textId, kPowerNames[id].fallback);

    // The in-game master art makes room for the selection's own while the dialog is open.
    if (mApp->mStoryScreen == nullptr && mApp->mResourceManager != nullptr)
        mApp->mResourceManager->DeleteResources("CharInGame");
    // Matched by the unload in Finish and by the one in the destructor. When the dialog ends
    // through Finish both run, so the unload has to bear a second call.
    mApp->LoadCharSelectResources();

    mCharacterMgr = mApp->mCharacterMgr;
    mPlayerInfo = mApp->mPlayerInfo;
    // Without game logic the dialog falls back to the single-player page.
    mTwoPlayer = board->Logic() != nullptr && board->Logic()->Snapshot().mTwoPlayer;
    // Implies mTwoPlayer. The tests below therefore split three ways: single player, challenge
    // duel, and plain duel (mTwoPlayer && !mChallengeDuel), the one kind with more than one page.
    mChallengeDuel = mTwoPlayer && board->Mode() == GAMEMODE_CHALLENGE;
    mDialogHeader = !mTwoPlayer || mChallengeDuel ? loc.GetString(52, L"Choose Character")
                                                  : loc.GetString(51, L"Select Opponent");

    mNextButton = MakePageButton(ID_NEXT, this, loc.GetString(1012, L"NEXT"));
    mDoneButton = MakePageButton(ID_DONE, this, loc.GetString(1013, L"DONE"));
    SetShown(mNextButton, mTwoPlayer);
    SetShown(mDoneButton, !mTwoPlayer);
    for (SkelvButton* button : {mNextButton, mDoneButton})
        if (button != nullptr)
            AddWidget(button);

    // Set early because the centring below needs a width before the dialog itself has been sized.
    mWidth = SCREEN_WIDTH;

    // The grid: seven cells in the first row, five in the second, ids from left to right.
    const int celW = IMAGE_CHR_CHARACTERS != nullptr ? IMAGE_CHR_CHARACTERS->GetCelWidth() : 0;
    const int celH = IMAGE_CHR_CHARACTERS != nullptr ? IMAGE_CHR_CHARACTERS->GetCelHeight() : 0;
    const int stepX = celW + CHAR_DIALOG_CHAR_BUTTON_SPACE_X;
    // The first row centred in the dialog; the second starts under it.
    const int gridLeft = board->Display().gutterWidth +
                         (mWidth - (kFirstRowCells * stepX - CHAR_DIALOG_CHAR_BUTTON_SPACE_X)) / 2;
    for (int id = 0; id < kNumCharacters; ++id)
    {
        // The button id is the master id, which ButtonPress and DrawGrid use directly. The radio
        // ids 0 to 5 overlap these, which works because radios report through CheckboxChecked
        // instead.
        SkelvButton* button = MakeButton(id, this, L"");
        mCharButtons[size_t(id)] = button;
        if (button == nullptr)
            continue;
        // Id 9, for example, is in the second row at column 9 - 7 = 2.
        const int column = id < kFirstRowCells ? id : id - kFirstRowCells;
        const int y =
            CHAR_DIALOG_CHAR_BUTTON_Y + (id < kFirstRowCells ? 0 : celH + CHAR_DIALOG_CHAR_BUTTON_SPACE_Y);
        button->Resize(gridLeft + column * stepX, y, celW, celH);
        // The button only takes touches; DrawGrid paints the cell at the button's position, with
        // the selection frame around it.
        button->SetDraw(false);
        // Without a profile, masters 0 to 10 are all disabled and only the random one can be
        // touched. DrawGrid shows a disabled cell from the shadow strip.
        if (id < kRandomCharacter && (mPlayerInfo == nullptr || !mPlayerInfo->CheckCharacterUnlocked(id)))
            button->SetDisabled(true);
        // A plain duel opens on the opponent page. The hidden cells also serve as the page marker:
        // ButtonDepress looks at cell 0 to tell whether that page is still up.
        if (mTwoPlayer && !mChallengeDuel)
            button->SetVisible(false);
        AddWidget(button);
    }

    // NEXT centred in the room of the two cells the second row lacks; DONE on the same spot.
    if (mNextButton != nullptr)
    {
        const int afterRow = gridLeft + 5 * stepX;
        // The two absent cells leave a room of two cell widths and one space. With cells 40 wide,
        // a space of 4 and a button 60 wide, the room is 84 and the button starts 12 into it,
        // before the extra offset.
        const int x = afterRow + ((CHAR_DIALOG_CHAR_BUTTON_SPACE_X + 2 * celW) - mNextButton->mWidth) / 2 +
                      CHAR_DIALOG_DUEL_NEXT_BUTTON_EXTRA_OFFSET_X;
        mNextButton->Resize(x, CHAR_DIALOG_NEXT_BUTTON_Y, mNextButton->mWidth, mNextButton->mHeight);
        if (mDoneButton != nullptr)
            mDoneButton->Resize(mNextButton->mX, mNextButton->mY, mNextButton->mWidth, mNextButton->mHeight);
    }
    for (SkelvButton* button : {mNextButton, mDoneButton})
        if (button != nullptr)
            button->Blink(kBlinkCount, true);

    // The opponent radios (check boxes) and the skill radios (buttons).
    mPlayFriendCheckbox = MakeRadioButton(ID_PLAY_FRIEND, this, loc.GetString(53, L"Play a Friend"), 0);
    mPlayComputerCheckbox = MakeRadioButton(ID_PLAY_COMPUTER, this, loc.GetString(54, L"Play Computer"), 0);
    static constexpr PowerName kSkills[4] = {{55, L"Easy"}, {56, L"Normal"}, {57, L"Hard"}, {58, L"Master"}};
    for (int k = 0; k < 4; ++k)
        mDifficultyCheckboxes[size_t(k)] =
            MakeRadioButton(ID_EASY + k, this, loc.GetString(kSkills[k].textId, kSkills[k].fallback), 1);
    // The opponent page is one grid of two rows: the opponent pair in the first column, the four
    // skills two by two beside it, NEXT one tall button spanning both rows in the last column, as
    // wide as a skill. Every row takes NEXT's height; the gaps across equal those down; the grid
    // keeps one margin each side and is centred on the band under the masters.
    const int gutter = board->Display().gutterWidth;
    const int gap = CHAR_DIALOG_DIFF_CHECK_GAP_Y;
    // With neither NEXT nor the first skill radio to measure, the rows collapse to height 0.
    const int rowH = mNextButton != nullptr                ? mNextButton->mHeight
                     : mDifficultyCheckboxes[0] != nullptr ? mDifficultyCheckboxes[0]->mHeight
                                                           : 0;
    const int rowY[2] = {CHAR_DIALOG_DIFF_CHECK_Y, CHAR_DIALOG_DIFF_CHECK_Y + rowH + gap};
    const int modeX = gutter + CHAR_DIALOG_OPP_CHECK_X;
    const int skillX[2] = {modeX + CHAR_DIALOG_OPP_CHECK_W + gap,
                           modeX + CHAR_DIALOG_OPP_CHECK_W + CHAR_DIALOG_DIFF_CHECK_W + 2 * gap};
    const int nextX = skillX[1] + CHAR_DIALOG_DIFF_CHECK_W + gap;
    // mWidth is still the layout's width without the gutters, so the layout's right edge is gutter
    // + mWidth. Taking off the opponent column's offset leaves the same margin on the right as on
    // the left.
    const int nextW = gutter + mWidth - CHAR_DIALOG_OPP_CHECK_X - nextX;
    // k % 2 picks the column and k / 2 the row: Easy and Normal on top, Hard (k = 2) at column 0
    // of row 1, Master beside it.
    for (int k = 0; k < 4; ++k)
        if (SkelvCheckbox* radio = mDifficultyCheckboxes[size_t(k)])
            radio->Resize(skillX[k % 2], rowY[k / 2], CHAR_DIALOG_DIFF_CHECK_W, rowH);
    for (int k = 0; k < 2; ++k)
        if (SkelvCheckbox* radio = k == 0 ? mPlayFriendCheckbox : mPlayComputerCheckbox)
        {
            radio->Resize(modeX, rowY[k], CHAR_DIALOG_OPP_CHECK_W, rowH);
            // The label starts just right of the box's square, which is as wide as the row is high.
            radio->mLabelLeft = rowH + rowH / 8;
        }
    const bool radiosShown = mTwoPlayer && !mChallengeDuel;
    if (mNextButton != nullptr)
    {
        // Saved before the resize below overwrites it, because ShowPlayerOnePage puts NEXT back
        // here. DONE has already copied this place and keeps it.
        mGridNext = TRect<int>(mNextButton->mX, mNextButton->mY, mNextButton->mWidth, mNextButton->mHeight);
        mNextButton->mStretchFace = true;
        if (radiosShown)
            mNextButton->Resize(nextX, rowY[0], nextW, 2 * rowH + gap);
    }
    for (SkelvCheckbox* radio :
         {mPlayFriendCheckbox, mPlayComputerCheckbox, mDifficultyCheckboxes[0], mDifficultyCheckboxes[1],
          mDifficultyCheckboxes[2], mDifficultyCheckboxes[3]})
    {
        if (radio == nullptr)
            continue;
        AddWidget(radio);
        if (!radiosShown)
            radio->SetVisible(false);
    }

    // -1 stays when there is no profile, and SaveDetails then stores nothing.
    mSelCharacter[0] = mSelCharacter[1] = -1;
    // Also taken for a single player, whose radios are set although they stay hidden.
    if (!mChallengeDuel && mPlayerInfo != nullptr)
    {
        const bool computer = mPlayerInfo->mComputerPlayer;
        if (mPlayComputerCheckbox != nullptr)
            mPlayComputerCheckbox->SetChecked(computer, false);
        if (mPlayFriendCheckbox != nullptr)
            mPlayFriendCheckbox->SetChecked(!computer, false);
        CheckDifficulty(ProfileSkillIndex(mPlayerInfo->mComputerSkill));
        SyncDifficultyVisibility();
        for (int player = 0; player < 2; ++player)
        {
            // A stored master that is out of range or locked is replaced by master 0, so the page
            // always opens with a choice once a profile exists.
            const int stored = mPlayerInfo->mSelCharacters[player];
            mSelCharacter[player] =
                stored >= 0 && stored < kNumCharacters && CanSelectCharacter(stored) ? stored : 0;
        }
    }
    else if (mChallengeDuel)
    {
        // With no challenge or no opponent entry the duel is set up against master 0 at skill 0,
        // which OpponentSkillIndex turns into Normal.
        const OpponentInfo* opponent = board->Challenge() != nullptr
                                           ? board->Challenge()->GetOpponentInfo(board->TrophyLevelIndex())
                                           : nullptr;
        const int opponentMaster = opponent != nullptr ? opponent->mCharacterId : 0;
        const int opponentSkill = opponent != nullptr ? opponent->mDifficulty : 0;
        if (mPlayComputerCheckbox != nullptr)
            mPlayComputerCheckbox->SetChecked(true, false);
        if (mPlayFriendCheckbox != nullptr)
            mPlayFriendCheckbox->SetChecked(false, false);
        CheckDifficulty(OpponentSkillIndex(opponentSkill));
        for (SkelvCheckbox* radio : {mPlayFriendCheckbox, mPlayComputerCheckbox})
            if (radio != nullptr)
                radio->mDisabled = true;
        for (SkelvCheckbox* radio : mDifficultyCheckboxes)
            if (radio != nullptr)
                radio->SetDisabled(true);
        if (mPlayerInfo != nullptr)
        {
            const int stored = mPlayerInfo->mSelCharacters[0];
            mSelCharacter[0] =
                stored >= 0 && stored < kNumCharacters && CanSelectCharacter(stored) ? stored : 0;
        }
        // Taken as the challenge gives it, without the unlock test that the player's own choice
        // goes through.
        mSelCharacter[1] = opponentMaster;
        // Undoes the NEXT and DONE visibility set earlier for two players: a challenge duel has a
        // single page, so its first button press finishes.
        SetShown(mNextButton, false);
        SetShown(mDoneButton, true);
    }
}

CharacterDialog::~CharacterDialog()
{
    mApp->UnloadCharSelectResources();
    // A page slide may still run when the dialog goes: the mover must not touch its controls.
    if (WidgetMover* mover = mApp->mWidgetMover)
        for (Widget* child : mWidgets)
            mover->RemoveWidget(child);
    RemoveAllWidgets(true, false);
}

int CharacterDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

bool CharacterDialog::CanSelectCharacter(int id) const
{
    // Tested before the profile, so the random master can be chosen even when there is none.
    if (id == kRandomCharacter)
        return true;
    const PlayerInfo* profile = mApp->mPlayerInfo;
    // The range test comes first, so CheckCharacterUnlocked is asked only about ids 0 to 10.
    return profile != nullptr && id >= 0 && id < kRandomCharacter && profile->CheckCharacterUnlocked(id);
}

// An index outside 0 to 3 would leave all four unchecked, which SaveDetails reads as Master. Both
// mapping functions above return only 0 to 3.
void CharacterDialog::CheckDifficulty(int index)
{
    for (int k = 0; k < 4; ++k)
        if (SkelvCheckbox* radio = mDifficultyCheckboxes[size_t(k)])
            radio->mChecked = k == index;
}

void CharacterDialog::SyncDifficultyVisibility()
{
    // The constructor calls this for a single player too. Without the return, a profile last set
    // to play the computer would bring the skill radios up over the grid.
    if (!mTwoPlayer)
        return;
    const bool computer = mPlayComputerCheckbox != nullptr && mPlayComputerCheckbox->mChecked;
    for (SkelvCheckbox* radio : mDifficultyCheckboxes)
        if (radio != nullptr)
            radio->mVisible = computer;
}

void CharacterDialog::PlayCharacterSound(int)
{
    if (mApp->mSoundManager != nullptr)
        mApp->mSoundManager->StopAllSounds();
}

void CharacterDialog::ButtonPress(int id, int clickCount)
{
    SkelvDialog::ButtonPress(id, clickCount);
    // Choices are frozen while the pages slide, but the base class has already had the press by
    // then.
    if (IsScrolling())
        return;
    // A master is chosen on touch-down; a locked one leaves the choice as it was.
    if (id >= 0 && id < kNumCharacters && CanSelectCharacter(id))
        mSelCharacter[mCurPlayer] = id;
    // Also reached for NEXT, DONE and a refused master, so pressing those silences the sounds as
    // well.
    PlayCharacterSound(id);
}

// Steps through the pages. In a plain duel the first NEXT brings in the grid, the second hands it
// to player two and swaps in DONE, and DONE finishes. In the other modes the first press goes
// straight to Finish. Grid cells do nothing on release, as they already acted on touch-down.
void CharacterDialog::ButtonDepress(int id)
{
    if (IsScrolling() || (id != ID_NEXT && id != ID_DONE))
        return;
    const QuelLoc& loc = mApp->mLoc;
    if (mTwoPlayer && !mChallengeDuel && mCharButtons[0] != nullptr && !mCharButtons[0]->mVisible)
    {
        ShowPlayerOnePage();
        return;
    }
    if (mTwoPlayer && !mChallengeDuel && mCurPlayer == 0)
    {
        mDialogHeader = loc.GetString(62, L"Select Player Two");
        SetShown(mNextButton, false);
        SetShown(mDoneButton, true);
        // The grid itself stays; from here touches, the selection frame and the second badge
        // follow player two's choice. Nothing keeps both players from taking the same master.
        mCurPlayer = 1;
        return;
    }
    Finish();
}

void CharacterDialog::ShowPlayerOnePage()
{
    // The radios leave to the left and the grid, NEXT beside its second row, comes in from the
    // right, each as one piece so that no control passes over another on the way.
    std::vector<Widget*> radios;
    for (SkelvCheckbox* radio :
         {mPlayFriendCheckbox, mPlayComputerCheckbox, mDifficultyCheckboxes[0], mDifficultyCheckboxes[1],
          mDifficultyCheckboxes[2], mDifficultyCheckboxes[3]})
        if (radio != nullptr)
            radios.push_back(radio);
    std::vector<Widget*> grid;
    for (SkelvButton* button : mCharButtons)
    {
        if (button == nullptr)
            continue;
        // Has to happen here, as it also moves ButtonDepress on: with cell 0 visible, the next
        // NEXT leads to player two.
        button->SetVisible(true);
        grid.push_back(button);
    }
    // NEXT goes back beside the grid's second row, at its own size.
    if (mNextButton != nullptr)
    {
        mNextButton->Resize(mGridNext);
        grid.push_back(mNextButton);
    }
    if (WidgetMover* mover = mApp->mWidgetMover)
    {
        mover->ScrollOffTogether(radios, 1, false);
        mover->ScrollOnTogether(grid, 1);
    }
    mDialogHeader = mApp->mLoc.GetString(61, L"Select Player One");
}

// Saves first, while the radios still hold the answers, then closes the dialog and swaps its art
// for the in-game group.
void CharacterDialog::Finish()
{
    SaveDetails();
    mBoard->SetInDialog(false);
    // The dialog leaves the tree now; its deletion waits, so the rest still runs.
    mApp->KillDialog(this);
    mApp->UnloadCharSelectResources();
    ResourceManager* resources = mApp->mResourceManager;
    // The group may still be there, because the constructor drops it only when no story screen
    // exists.
    if (resources != nullptr && !resources->IsGroupLoaded("CharInGame"))
    {
        // A failed load reports the error but does not stop the rest, so the board still gets its
        // focus and colours back.
        if (!resources->LoadResources("CharInGame"))
            mApp->ShowResourceError(true);
        if (!ExtractCharInGameResources(resources, true))
            mApp->ShowResourceError(true);
    }
    if (mApp->mWidgetManager != nullptr)
        mApp->mWidgetManager->SetFocus(mBoard);
    mBoard->SetUseCharacterColors(true);
    if (mBoard->Interface() != nullptr)
        mBoard->Interface()->UpdateInterfaceColor();
}

// The radio that was touched keeps its own state; only the others are cleared here, which makes
// each set exclusive.
void CharacterDialog::CheckboxChecked(int id, bool)
{
    if (id == ID_PLAY_FRIEND || id == ID_PLAY_COMPUTER)
    {
        SkelvCheckbox* other = id == ID_PLAY_FRIEND ? mPlayComputerCheckbox : mPlayFriendCheckbox;
        // Writing the field directly calls nobody back, so clearing one radio cannot set off
        // another round of this method.
        if (other != nullptr)
            other->mChecked = false;
        // Must follow the clearing above: after "Play a Friend" is touched, the computer radio has
        // to read as unchecked for the skills to hide.
        SyncDifficultyVisibility();
        return;
    }
    if (id >= ID_EASY && id < ID_EASY + 4)
        for (int k = 0; k < 4; ++k)
            if (SkelvCheckbox* radio = mDifficultyCheckboxes[size_t(k)];
                radio != nullptr && ID_EASY + k != id)
                radio->mChecked = false;
}

void CharacterDialog::SaveDetails()
{
    PlayerInfo* profile = mPlayerInfo;
    // All or nothing: if a needed choice or the profile is absent, neither the profile nor the
    // board is told anything.
    if (mSelCharacter[0] == -1 || profile == nullptr || (mTwoPlayer && mSelCharacter[1] == -1))
        return;
    if (!mTwoPlayer || mChallengeDuel)
    {
        // A challenge duel stores only the player's master; the opponent's belongs to the
        // challenge and never reaches the profile.
        profile->SetSelCharacter(mSelCharacter[0]);
    }
    else
    {
        profile->SetComputerPlayer(mPlayComputerCheckbox != nullptr && mPlayComputerCheckbox->mChecked);
        // Starts at Master, so the loop needs to look only at the first three radios. Having none
        // checked also gives Master.
        int skill = 2;
        for (int k = 0; k < 3; ++k)
        {
            if (mDifficultyCheckboxes[size_t(k)] != nullptr && mDifficultyCheckboxes[size_t(k)]->mChecked)
            {
                // The inverse of ProfileSkillIndex: Easy at k = 0 becomes -1, Hard at k = 2
                // becomes 1.
                skill = k - 1;
                break;
            }
        }
        profile->SetComputerSkill(skill);
        // Reads mComputerPlayer back from the profile, so it has to come after SetComputerPlayer.
        profile->SetPlayer2Name(WStringToString(profile->mComputerPlayer
                                                    ? mApp->mLoc.GetString(569, L"Computer")
                                                    : mApp->mLoc.GetString(570, L"Player 2")));
        profile->SetSelCharacters(mSelCharacter[0], mSelCharacter[1]);
    }
    // Comes last, once the profile holds the new choices.
    mBoard->Levels().SyncCharacterOptions(true);
}

void CharacterDialog::Update()
{
    const float before = mAlpha;
    // Fifteen steps each way; the ends snap so rounding never adds a step.
    if (mIsDown)
        mAlpha = mAlpha - kFadeStep < kMinAlpha + kFadeSnap ? kMinAlpha : mAlpha - kFadeStep;
    else
        mAlpha = mAlpha + kFadeStep > 1.0f - kFadeSnap ? 1.0f : mAlpha + kFadeStep;
    // Once the fade rests at either end, nothing is pushed to the controls any more.
    if (mAlpha != before)
    {
        // The controls take the square of the fade, so they dim faster than the frame: at 0.5 they
        // are at 0.25, and at the lowest fade of 0.25 at 0.0625. The grid cells are not in these
        // lists, since DrawGrid applies mAlpha itself.
        const float faded = float(double(mAlpha) * double(mAlpha));
        for (SkelvButton* button : {mNextButton, mDoneButton})
            if (button != nullptr)
                button->SetFadeAlpha(faded);
        for (SkelvCheckbox* radio :
             {mPlayFriendCheckbox, mPlayComputerCheckbox, mDifficultyCheckboxes[0], mDifficultyCheckboxes[1],
              mDifficultyCheckboxes[2], mDifficultyCheckboxes[3]})
            if (radio != nullptr)
                radio->SetFadeAlpha(faded);
        // Truncated to a whole byte value: the lowest fade gives 0.25 * 255 = 63.
        const int alpha = int(mAlpha * 255.0f);
        for (Widget* widget : std::initializer_list<Widget*>{
                 this, mNextButton, mDoneButton, mPlayFriendCheckbox, mPlayComputerCheckbox,
                 mDifficultyCheckboxes[0], mDifficultyCheckboxes[1], mDifficultyCheckboxes[2],
                 mDifficultyCheckboxes[3]})
            if (widget != nullptr)
                for (Color& color : widget->mColors)
                    color.mAlpha = alpha;
    }
    // Runs whether or not the fade changed.
    SkelvDialog::Update();
}

} // namespace Vask
