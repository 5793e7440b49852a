// The master selection: choosing on the grid, the skill radios, the duel's pages, what DONE
// stores and hands to the board, and the fade while a finger holds the dialog.
#include "game/AppDialogsFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "game/model/TrophyInfo.h"
#include "game/play/Board.h"
#include "game/play/CharacterDialog.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvCheckbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using Vask::CharacterDialog;

// Notes the master-selection art instead of loading it.
struct MastersApp : VaskTest::DialogsApp
{
    // Neither override calls its base, so no art is read; the counters only record how often it is
    // asked for and given back. The duel test reads them after DONE and again after the next step.
    void LoadCharSelectResources() override { ++mCharSelectLoads; }
    void UnloadCharSelectResources() override { ++mCharSelectUnloads; }
    int mCharSelectLoads = 0;
    int mCharSelectUnloads = 0;
};

// The tests build their scene in a fixed order: Profile, then StartBoard, then Open. The board has
// to exist before Open, which calls it, and a stored master or skill has to be in the profile
// before Open, because the checks read what the dialog took over while opening. One test leaves
// out Profile to open the dialog with no player at all.
class Masters : public VaskTest::AppDialogsFixtureOf<MastersApp>
{
  protected:
    void SetUp() override
    {
        // The base set-up runs first; the two global button images are then pointed at the
        // fixture's own images before a test can open a dialog.
        AppDialogsFixtureOf::SetUp();
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON2, &mBoxes);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_BLUE, &mButtons);
    }

    // Shows a board through the app, then writes the mode and the two-player flag straight into
    // the board and its rules. Those writes have to follow ShowBoard, since mApp.mBoard is the
    // board it leaves behind, and they make the test's choice hold whatever ShowBoard set up.
    Vask::Board* StartBoard(Vask::GameMode mode, bool twoPlayer)
    {
        mApp.mGameMode = mode;
        mApp.ShowBoard(false, false, false);
        Vask::BoardTestAccess::Of(mApp.mBoard)->mGameMode = mode;
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mApp.mBoard)->mLogicMgr)->mTwoPlayer =
            twoPlayer;
        return mApp.mBoard;
    }

    // Adds a profile and makes it the app's current one in the same statement. The stage goes into
    // the first pack's entry of mMaxStage; with the default of 3 at least one master is still
    // locked, which the grid test asserts before it relies on it.
    Vask::PlayerInfo* Profile(int firstPackStage = 3)
    {
        Vask::PlayerInfo* player = mApp.mPlayerInfo = AddProfile("Ann");
        player->mMaxStage[0] = firstPackStage;
        return player;
    }

    // The dialog as the board opens it.
    CharacterDialog* Open()
    {
        // Looks the dialog up by its id after the board has opened it, so a repeated call, as in
        // the skill loops, returns the dialog registered at that moment.
        mApp.mBoard->DoCharacterDialog(false);
        return Registered<CharacterDialog>(CharacterDialog::kDialogId);
    }

    // A master the profile has not unlocked, or -1.
    int LockedMaster() const
    {
        // The ids 0 to 10 are the real masters. The random master has id 11 and is left out, as it
        // can be taken whatever the profile holds. The current profile is dereferenced, so Profile
        // must have run.
        for (int id = 0; id < 11; ++id)
            if (!mApp.mPlayerInfo->CheckCharacterUnlocked(id))
                return id;
        return -1;
    }

    // Returns the lowest checked radio, 0 to 3, or -1 when none is checked. A second checked radio
    // further on would not be noticed.
    static int CheckedSkill(const CharacterDialog& dialog)
    {
        for (int k = 0; k < 4; ++k)
            if (dialog.mDifficultyCheckboxes[size_t(k)]->mChecked)
                return k;
        return -1;
    }
};

// A one-player game opens straight on the grid, with DONE showing and NEXT hidden. The presses are
// sent as ButtonPress with no ButtonDepress after them, so each selection read here was made by
// the touch alone.
TEST_F(Masters, GridPressChoosesAtOnceAndSkipsLockedMasters)
{
    Vask::PlayerInfo* player = Profile();
    // Master 1 has to be unlocked for this profile; a locked one would open as master 0 and the
    // check on the opening selection would fail.
    player->mSelCharacters[0] = 1;
    StartBoard(Vask::GAMEMODE_QUICKPLAY, false);
    CharacterDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mApp.mBoard)->mInDialog);
    EXPECT_EQ(dialog->mDialogHeader, L"Choose Character");
    EXPECT_EQ(dialog->mSelCharacter[0], 1);
    EXPECT_FALSE(dialog->mNextButton->mVisible);
    EXPECT_TRUE(dialog->mDoneButton->mVisible);
    EXPECT_EQ(dialog->mNextButton->mX, dialog->mDoneButton->mX) << "one rectangle";
    EXPECT_EQ(dialog->mNextButton->mY, dialog->mDoneButton->mY);

    const int locked = LockedMaster();
    // LockedMaster gives -1 when everything is unlocked. Stopping here keeps that -1 from being
    // cast to size_t and used as an enormous index.
    ASSERT_GE(locked, 0);
    EXPECT_TRUE(dialog->mCharButtons[size_t(locked)]->mDisabled);
    dialog->ButtonPress(locked, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], 1) << "a locked master is ignored";
    dialog->ButtonPress(CharacterDialog::kRandomCharacter, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], 11) << "the random master is always taken";
    dialog->ButtonPress(0, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], 0) << "on touch-down, before any release";
}

// Two kinds of unusable choice are stored, one for each player: an existing master that is locked
// and the id 99, which no master has. Both must open as master 0, each in its own slot, so a bad
// stored value can neither stay selected nor be used as an index.
TEST_F(Masters, StoredMasterNowLockedOpensAsTheFirst)
{
    Vask::PlayerInfo* player = Profile();
    const int locked = LockedMaster();
    player->mSelCharacters[0] = locked;
    player->mSelCharacters[1] = 99;
    StartBoard(Vask::GAMEMODE_DUEL, true);
    CharacterDialog* dialog = Open();
    EXPECT_EQ(dialog->mSelCharacter[0], 0);
    EXPECT_EQ(dialog->mSelCharacter[1], 0);
}

// The radio is the stored skill plus one for -1 to 2: a stored 1 checks radio 2. Anything outside
// that range falls back to radio 1 instead of the nearest end, so 5 gives 1 and not 3. The
// challenge test below differs here, as its skill 7 gives radio 3.
TEST_F(Masters, ProfileSkillPicksTheRadio)
{
    const struct
    {
        int stored;
        int radio; // 0 Easy .. 3 Master
    } cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {5, 1}, {-7, 1}};
    Vask::PlayerInfo* player = Profile();
    StartBoard(Vask::GAMEMODE_DUEL, true);
    for (const auto& c : cases)
    {
        // The skill is changed before each Open, because the radios are set from the profile while
        // the dialog opens.
        player->mComputerSkill = c.stored;
        EXPECT_EQ(CheckedSkill(*Open()), c.radio) << c.stored;
    }
}

// In a challenge duel the second master and the skill come from the challenge's opponent entry,
// not from the profile. Skills map to radios as skill plus one, with 7 held at the last radio.
// DONE may store only the first player's master; the profile's own duel settings must survive it.
TEST_F(Masters, ChallengeOpponentSkillPicksTheRadioAndStoresOnlyMasterOne)
{
    const struct
    {
        int skill;
        int radio;
    } cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {7, 3}};
    Vask::PlayerInfo* player = Profile();
    // These three values differ from what a duel against the computer would store (true, a skill
    // of 2 for the last radio, \"Computer\"), so a DONE that wrote the duel settings would show in
    // the checks at the end.
    player->mComputerPlayer = false;
    player->mComputerSkill = -1;
    player->mPlayer2Name = "Bea";
    Vask::Board* board = StartBoard(Vask::GAMEMODE_CHALLENGE, true);
    Vask::TrophyInfo challenge;
    challenge.mOpponents.push_back({});
    Vask::BoardTestAccess::Of(board)->mTrophyInfo = &challenge;
    for (const auto& c : cases)
    {
        // The board holds the address of this challenge, so changing the entry in place is enough
        // for the next Open to see it.
        challenge.mOpponents[0].mCharacterId = 4;
        challenge.mOpponents[0].mDifficulty = c.skill;
        const CharacterDialog& dialog = *Open();
        EXPECT_TRUE(dialog.mChallengeDuel);
        EXPECT_EQ(CheckedSkill(dialog), c.radio) << c.skill;
        EXPECT_EQ(dialog.mSelCharacter[1], 4);
        EXPECT_TRUE(dialog.mDoneButton->mVisible);
        EXPECT_FALSE(dialog.mPlayComputerCheckbox->mVisible);
        EXPECT_TRUE(dialog.mCharButtons[0]->mVisible) << "one page with the grid";
        EXPECT_TRUE(dialog.mDifficultyCheckboxes[0]->mDisabled) << "the challenge sets the skill";
    }
    // Opened once more with the last case still in place, so the last skill radio is the checked
    // one when DONE is pressed.
    CharacterDialog* dialog = Open();
    dialog->ButtonPress(0, 1);
    dialog->ButtonDepress(CharacterDialog::ID_DONE);
    EXPECT_EQ(player->mSelCharacters[0], 0);
    EXPECT_FALSE(player->mComputerPlayer);
    EXPECT_EQ(player->mComputerSkill, -1);
    EXPECT_EQ(player->mPlayer2Name, "Bea");
    // The challenge is a local of this test and is destroyed before the fixture's teardown, so the
    // board must not keep its address.
    Vask::BoardTestAccess::Of(board)->mTrophyInfo = nullptr;
}

// One row of the save test: the radios to set and what the profile must hold afterwards. The text
// in what also becomes the test's name, so it may hold only letters, digits and underscores and
// must differ from row to row.
struct SaveCase
{
    const char* what;
    bool computer;
    int radio; // the one checked, -1 none
    // The stored skill is the radio's index less one, so radio 0 gives -1 and radio 3 gives 2;
    // with no radio checked it is 2 as well.
    int skill;
    const char* name;
};

class MastersSave : public Masters, public ::testing::WithParamInterface<SaveCase>
{
};

// Calls SaveDetails directly, so the storing is checked without closing the dialog. The boxes are
// set through mChecked and not through CheckboxChecked, which allows a state such as no skill
// checked at all.
TEST_P(MastersSave, DuelStoresTheFirstCheckedSkillAndTheSecondName)
{
    const SaveCase& c = GetParam();
    Vask::PlayerInfo* player = Profile();
    StartBoard(Vask::GAMEMODE_DUEL, true);
    CharacterDialog& dialog = *Open();
    dialog.mPlayComputerCheckbox->mChecked = c.computer;
    dialog.mPlayFriendCheckbox->mChecked = !c.computer;
    // A radio of -1 equals no k, so that row leaves all four boxes clear.
    for (int k = 0; k < 4; ++k)
        dialog.mDifficultyCheckboxes[size_t(k)]->mChecked = k == c.radio;
    // Written past ButtonPress and its check for locked masters. The 11 must reach the profile as
    // 11: the random choice is stored as such and not replaced by a real master.
    dialog.mSelCharacter[0] = 2;
    dialog.mSelCharacter[1] = 11;
    dialog.SaveDetails();
    EXPECT_EQ(player->mComputerPlayer, c.computer);
    EXPECT_EQ(player->mComputerSkill, c.skill);
    EXPECT_EQ(player->mPlayer2Name, c.name);
    EXPECT_EQ(player->mSelCharacters[0], 2);
    EXPECT_EQ(player->mSelCharacters[1], 11);
}

// The friend row shows that the skill is stored even when no computer plays: radio 1 still gives
// 0, and only the flag and the second name change.
INSTANTIATE_TEST_SUITE_P(Cases, MastersSave,
                         ::testing::Values(SaveCase{"easy", true, 0, -1, "Computer"},
                                           SaveCase{"normal", true, 1, 0, "Computer"},
                                           SaveCase{"hard", true, 2, 1, "Computer"},
                                           SaveCase{"master", true, 3, 2, "Computer"},
                                           SaveCase{"none_is_master", true, -1, 2, "Computer"},
                                           SaveCase{"friend", false, 1, 0, "Player 2"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Walks the whole duel: the opponent page, player one's grid, player two's grid, DONE. NEXT leads
// from page to page, and the header, the visible controls and mCurPlayer must change together at
// each turn.
TEST_F(Masters, DuelPassesTheOpponentPageThenEachPlayersGrid)
{
    Vask::PlayerInfo* player = Profile();
    // A stored friend opens the page with the skills hidden, so their appearance further down is
    // the effect of choosing the computer.
    player->mComputerPlayer = false;
    Vask::Board* board = StartBoard(Vask::GAMEMODE_DUEL, true);
    CharacterDialog* dialog = Open();
    EXPECT_EQ(dialog->mDialogHeader, L"Select Opponent");
    EXPECT_FALSE(dialog->mCharButtons[0]->mVisible) << "the grid waits";
    EXPECT_TRUE(dialog->mPlayFriendCheckbox->mVisible);
    // The opponent radios are check boxes with their labels as written, the skills buttons.
    for (const auto* radio : {dialog->mPlayFriendCheckbox, dialog->mPlayComputerCheckbox})
        EXPECT_EQ(radio->mStyle, 0);
    EXPECT_EQ(dialog->mPlayFriendCheckbox->ShownLabel(), L"Play a Friend");
    EXPECT_EQ(dialog->mPlayComputerCheckbox->ShownLabel(), L"Play Computer");
    for (const auto* radio : dialog->mDifficultyCheckboxes)
        EXPECT_EQ(radio->mStyle, 1);
    EXPECT_FALSE(dialog->mDifficultyCheckboxes[0]->mVisible) << "a friend plays";
    // The handler is called without a touch on the widget, so the test sets the box's own flag by
    // hand and calls the handler again; the checks that follow look at the state after both calls.
    dialog->CheckboxChecked(CharacterDialog::ID_PLAY_COMPUTER, true);
    dialog->mPlayComputerCheckbox->mChecked = true;
    dialog->CheckboxChecked(CharacterDialog::ID_PLAY_COMPUTER, true);
    EXPECT_FALSE(dialog->mPlayFriendCheckbox->mChecked);
    EXPECT_TRUE(dialog->mDifficultyCheckboxes[0]->mVisible) << "the skills show for the computer";

    dialog->ButtonDepress(CharacterDialog::ID_NEXT);
    EXPECT_EQ(dialog->mDialogHeader, L"Select Player One");
    EXPECT_TRUE(dialog->mCharButtons[0]->mVisible);
    // The press goes to the slot of the current player, here 0. After the next NEXT mCurPlayer is
    // 1, so the random choice lands in slot 1 and leaves this one alone.
    dialog->ButtonPress(0, 1);
    dialog->ButtonDepress(CharacterDialog::ID_NEXT);
    EXPECT_EQ(dialog->mDialogHeader, L"Select Player Two");
    EXPECT_EQ(dialog->mCurPlayer, 1);
    EXPECT_FALSE(dialog->mNextButton->mVisible);
    EXPECT_TRUE(dialog->mDoneButton->mVisible);
    dialog->ButtonPress(CharacterDialog::kRandomCharacter, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], 0);
    EXPECT_EQ(dialog->mSelCharacter[1], 11);

    // DONE has to do several things in one go: take the dialog out of the app, clear the board's
    // dialog flag, return the focus to the board, turn on the master colours and store both
    // choices.
    dialog->ButtonDepress(CharacterDialog::ID_DONE);
    EXPECT_EQ(mApp.GetDialog(CharacterDialog::kDialogId), nullptr);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(board)->mInDialog);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(board)->mUseCharacterColors);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, board);
    EXPECT_TRUE(player->mComputerPlayer);
    EXPECT_EQ(player->mSelCharacters[0], 0);
    EXPECT_EQ(player->mSelCharacters[1], 11);
    EXPECT_EQ(mApp.mCharSelectLoads, 1);
    EXPECT_EQ(mApp.mCharSelectUnloads, 1) << "given back when DONE ends it";
    // The closed dialog is deleted in this step and not inside DONE. Its deletion unloads the art
    // a second time, so one load is followed by two unloads and the unloading must bear the
    // repeat.
    Steps(1);
    EXPECT_EQ(mApp.mCharSelectUnloads, 2) << "and again by the deleted dialog";
}

// The opponent page is one grid: two rows of buttons of one height, one gap across and down,
// one margin each side, NEXT one tall button spanning both rows in the last column, as wide as a
// skill: no empty cell and two widths in all. NEXT goes back to the grid page's place after it.
TEST_F(Masters, OpponentPageIsOneGridOfNextsHeight)
{
    Profile();
    StartBoard(Vask::GAMEMODE_DUEL, true);
    CharacterDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const Vask::Widget* next = dialog->mNextButton;
    const auto& skills = dialog->mDifficultyCheckboxes;
    // NEXT stands in both rows because it spans them; the loop therefore visits it twice and
    // measures it against the top of the first row and the bottom of the second.
    const std::vector<std::vector<const Vask::Widget*>> rows = {
        {dialog->mPlayFriendCheckbox, skills[0], skills[1], next},
        {dialog->mPlayComputerCheckbox, skills[2], skills[3], next},
    };
    // Height and gap are measured once, on the first column, and every other cell is held against
    // them. No pixel size is written into the test, so the layout may be rescaled as long as it
    // stays one grid.
    const int rowH = rows[0][0]->mHeight;
    const int gap = rows[1][0]->mY - (rows[0][0]->mY + rowH);
    EXPECT_GT(gap, 0);
    EXPECT_EQ(rowH, dialog->mDoneButton->mHeight) << "the page buttons' own height";
    std::set<int> widths;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        for (size_t c = 0; c < rows[r].size(); ++c)
        {
            const Vask::Widget* cell = rows[r][c];
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            widths.insert(cell->mWidth);
            EXPECT_EQ(cell->mX, rows[0][c]->mX) << "the column's line";
            EXPECT_EQ(cell->mWidth, rows[0][c]->mWidth) << "the column's width";
            if (cell == next)
            {
                EXPECT_EQ(cell->mY, rows[0][0]->mY) << "from the first row's top";
                // This fixes the tall button's height at two rows and one gap: rows of 40 with a
                // gap of 10 would need 90.
                EXPECT_EQ(cell->mY + cell->mHeight, rows[1][0]->mY + rowH) << "to the second's bottom";
                EXPECT_EQ(cell->mWidth, skills[0]->mWidth) << "a skill's width";
            }
            else
            {
                EXPECT_EQ(cell->mY, rows[r][0]->mY) << "on the row's line";
                EXPECT_EQ(cell->mHeight, rowH) << "the row's height";
            }
            if (c > 0)
            {
                const Vask::Widget* before = rows[r][c - 1];
                EXPECT_EQ(cell->mX - (before->mX + before->mWidth), gap) << "the gap across";
            }
        }
    }
    EXPECT_EQ(widths.size(), 2U) << "the mode buttons' width and the skills' and NEXT's";
    // The controls stand in the dialog's own coordinates.
    const int left = rows[1].front()->mX;
    const int right = dialog->mWidth - (next->mX + next->mWidth);
    EXPECT_EQ(left, right) << "one margin each side";

    dialog->ButtonDepress(CharacterDialog::ID_NEXT);
    const Vask::Widget* done = dialog->mDoneButton;
    // No step runs between the press and this comparison, so NEXT has to take its new place at
    // once and not by sliding there.
    EXPECT_EQ(std::tuple(next->mX, next->mY, next->mWidth, next->mHeight),
              std::tuple(done->mX, done->mY, done->mWidth, done->mHeight))
        << "back beside the grid, where DONE stands";
}

// NEXT on the opponent page: the radios leave past the left edge and the grid comes in from the
// right, each piece keeping its layout every step, so no control passes over another; the radios
// have left and the grid stands in place after the seven steps.
TEST_F(Masters, TheOpponentPageLeavesAndTheGridArrivesEachAsOnePiece)
{
    // With the computer as opponent the skills are showing too, so the page that leaves is the
    // full one.
    Profile()->mComputerPlayer = true;
    StartBoard(Vask::GAMEMODE_DUEL, true);
    CharacterDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    std::vector<Vask::Widget*> radios = {dialog->mPlayFriendCheckbox, dialog->mPlayComputerCheckbox};
    radios.insert(radios.end(), dialog->mDifficultyCheckboxes.begin(), dialog->mDifficultyCheckboxes.end());
    const std::vector<Vask::Widget*> grid(dialog->mCharButtons.begin(), dialog->mCharButtons.end());
    // Each control's place against the piece's first (a pixel either way: places are truncated).
    const auto layout = [](const std::vector<Vask::Widget*>& piece)
    {
        std::vector<std::pair<int, int>> offsets;
        for (const Vask::Widget* w : piece)
            offsets.emplace_back(w->mX - piece[0]->mX, w->mY - piece[0]->mY);
        return offsets;
    };
    // Compares two layouts of the same piece entry by entry. Across, an offset of 120 may become
    // 121 but not 122; down, nothing may change, because the slide is purely sideways.
    const auto holds =
        [](const std::vector<std::pair<int, int>>& now, const std::vector<std::pair<int, int>>& was)
    {
        for (size_t i = 0; i < now.size(); ++i)
            if (std::abs(now[i].first - was[i].first) > 1 || now[i].second != was[i].second)
                return false;
        return true;
    };
    // Controls stand in the dialog's coordinates, while the edge they leave by is the screen's, so
    // the dialog's own position is added.
    const auto screenX = [dialog](const Vask::Widget* w) { return dialog->mX + w->mX; };
    // Both are taken before NEXT, while the grid is hidden but already stands at its final places.
    // The last check compares against those places exactly.
    const std::vector<std::pair<int, int>> radioLayout = layout(radios), gridPlaces = [&]
    {
        std::vector<std::pair<int, int>> places;
        for (const Vask::Widget* w : grid)
            places.emplace_back(w->mX, w->mY);
        return places;
    }();
    dialog->ButtonDepress(CharacterDialog::ID_NEXT);
    const std::vector<std::pair<int, int>> gridLayout = layout(grid);
    for (int step = 1; step <= 7; ++step)
    {
        Steps(1);
        SCOPED_TRACE(testing::Message() << "step " << step);
        EXPECT_TRUE(holds(layout(radios), radioLayout)) << "the radios as they stood";
        EXPECT_TRUE(holds(layout(grid), gridLayout)) << "the grid as it stands";
        // Starting from 0 means that radios wholly past the left edge count as ending at 0; the
        // check then only asks that the grid is not left of the screen.
        int radiosRight = 0;
        for (const Vask::Widget* w : radios)
            radiosRight = std::max(radiosRight, screenX(w) + w->mWidth);
        int gridLeft = screenX(grid[0]);
        for (const Vask::Widget* w : grid)
            gridLeft = std::min(gridLeft, screenX(w));
        EXPECT_LE(radiosRight, gridLeft) << "the grid keeps behind the leaving radios";
    }
    // Starts from the lowest int this time. From 0, radios that had slid too far would still read
    // as 0 and the exact check below would pass.
    int radiosRight = std::numeric_limits<int>::min();
    for (const Vask::Widget* w : radios)
        radiosRight = std::max(radiosRight, screenX(w) + w->mWidth);
    EXPECT_EQ(radiosRight, 0) << "the last radio just past the left edge";
    std::vector<std::pair<int, int>> placesNow;
    for (const Vask::Widget* w : grid)
        placesNow.emplace_back(w->mX, w->mY);
    EXPECT_EQ(placesNow, gridPlaces);
}

// The mover keeps the controls it is sliding. When DONE comes in the middle of a slide, the dialog
// must take its controls out of the mover before they are deleted, or the mover would go on moving
// freed widgets.
TEST_F(Masters, ClosingWhileThePagesSlideLeavesTheMoverNoneOfItsControls)
{
    Profile();
    StartBoard(Vask::GAMEMODE_DUEL, true);
    CharacterDialog* dialog = Open();
    dialog->ButtonDepress(CharacterDialog::ID_NEXT);
    Vask::WidgetMover* mover = mApp.mWidgetMover;
    ASSERT_NE(mover->GetWidgetData(dialog->mCharButtons[0], false), nullptr) << "the grid slides in";
    ASSERT_NE(mover->GetWidgetData(dialog->mPlayFriendCheckbox, false), nullptr) << "the radios slide off";
    // These three calls follow each other with no step between, so the slide begun by the first
    // NEXT is still under way when DONE ends the dialog.
    dialog->ButtonPress(0, 1);
    dialog->ButtonDepress(CharacterDialog::ID_NEXT);
    dialog->ButtonDepress(CharacterDialog::ID_DONE);
    Steps(1);
    EXPECT_EQ(mApp.GetDialog(CharacterDialog::kDialogId), nullptr);
    EXPECT_TRUE(mover->mMovingWidgets.empty()) << "the deleted controls slide no more";
    // Ten steps are more than the seven a slide takes, so the mover runs on well after the
    // deletion.
    Steps(10);
}

// With no profile the selection stays at -1, for no choice. DONE must still close the dialog and
// release the board, although there is no player to store anything in.
TEST_F(Masters, WithoutAProfileNothingIsChosenOrStored)
{
    Vask::Board* board = StartBoard(Vask::GAMEMODE_QUICKPLAY, false);
    CharacterDialog* dialog = Open();
    EXPECT_EQ(dialog->mSelCharacter[0], -1);
    dialog->ButtonPress(3, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], -1) << "every master but the random one is locked";
    dialog->ButtonDepress(CharacterDialog::ID_DONE);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(board)->mInDialog);
    EXPECT_EQ(mApp.GetDialog(CharacterDialog::kDialogId), nullptr);
}

TEST_F(Masters, HoldingTheDialogFadesItToAQuarterAndBack)
{
    Profile();
    StartBoard(Vask::GAMEMODE_QUICKPLAY, false);
    CharacterDialog* dialog = Open();
    dialog->mIsDown = true;
    int steps = 0;
    // The way from 1 to 0.25 takes 15 updates, which is 0.05 each. The limit of 100 turns a fade
    // that never arrives into a failed check instead of an endless loop.
    while (dialog->mAlpha > 0.25f && steps < 100)
    {
        dialog->Update();
        ++steps;
    }
    EXPECT_EQ(steps, 15);
    dialog->Update();
    EXPECT_FLOAT_EQ(dialog->mAlpha, 0.25f) << "held at a quarter";
    // The buttons' fade is the dialog's alpha squared, 0.25 * 0.25 = 0.0625, while the colour's
    // alpha is 0.25 * 255 = 63.75 cut to 63.
    EXPECT_FLOAT_EQ(dialog->mDoneButton->mFadeAlpha, 0.0625f) << "buttons take the square";
    EXPECT_EQ(dialog->mColors[0].mAlpha, 63);
    dialog->mIsDown = false;
    steps = 0;
    while (dialog->mAlpha < 1.0f && steps < 100)
    {
        dialog->Update();
        ++steps;
    }
    EXPECT_EQ(steps, 15);
    EXPECT_FLOAT_EQ(dialog->mDoneButton->mFadeAlpha, 1.0f);
}

// At full alpha the top byte of both colours is 0, not 255. Once the dialog fades it carries the
// alpha: 0.95 * 255 = 242.25, cut to 242 for the body, while the low 24 bits keep the colour.
TEST_F(Masters, FillColoursFollowTheFade)
{
    const Vask::CharacterDialogFill full = Vask::CharacterDialogFillFor(1.0f);
    EXPECT_EQ(full.stripe, 0x120952);
    EXPECT_EQ(full.body, 0x170B64);
    const Vask::CharacterDialogFill faded = Vask::CharacterDialogFillFor(0.95f);
    // The cast makes the shift unsigned. An alpha of 128 or more sets the top bit, and a signed
    // value would bring copies of that bit down with it.
    EXPECT_EQ(uint32_t(faded.stripe) >> 24, 60u);
    EXPECT_EQ(uint32_t(faded.body) >> 24, 242u);
    EXPECT_EQ(faded.body & 0xFFFFFF, 0x170B64);
}

} // namespace
