// Profiles through the application: the name entry (its filter, cleaning, date, focus, stamp
// and closing), the name errors, the picker's rows, deleting and renaming.
#include "AppDialogsFixture.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/records/StatsMgr.h"
#include "game/screens/MainMenu.h"
#include "game/screens/NewUserDialog.h"
#include "game/screens/UserDialog.h"
#include "game/ui/SkelvListWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Vask::DialogId;

namespace
{

using Vask::NewUserDialog;
using Vask::UserDialog;

// The rows test both edges of the accepted Latin range: 191 is refused and 192 taken, 383 is taken
// and 384 refused. 215 and 247, the multiplication and division signs, lie between those edges and
// are expected to pass with the letters.
TEST(NewUserDialogText, AllowCharTakesLettersDigitsSpaceAndTheLatinLetters)
{
    struct Case
    {
        wchar_t c;
        bool allowed;
    };
    const Case cases[] = {
        {L'^', false},          {L'-', false},
        {L'_', false},          {L'.', false},
        {L'\'', false},         {wchar_t(8364), false},
        {L'/', false},          {wchar_t(191), false},
        {wchar_t(384), false},  {wchar_t(0x2019), false},
        {L'0', true},           {L'9', true},
        {L'A', true},           {L'z', true},
        {L' ', true},           {wchar_t(201), true},
        {wchar_t(223), true},   {wchar_t(215), true},
        {wchar_t(247), true},   {wchar_t(255), true},
        {wchar_t(192), true},   {wchar_t(256), true},
        {wchar_t(0x141), true}, {wchar_t(383), true},
    };
    VaskTest::DialogsApp app;
    NewUserDialog dialog(&app, false, true);
    for (const Case& c : cases)
    {
        // One dialog serves every row, so the timer of an earlier refusal is cleared here.
        // Otherwise an allowed character after a refused one would still find the warning showing.
        dialog.mRefusedTimer = 0;
        EXPECT_EQ(dialog.AllowChar(0, c.c), c.allowed) << "character " << int(c.c);
        // A refused character is never dropped unexplained: the prompt turns into the warning.
        EXPECT_EQ(dialog.ShowsRefusal(), !c.allowed) << "character " << int(c.c);
    }
}

TEST(NewUserDialogText, RefusalWarningReplacesThePromptForAWhile)
{
    VaskTest::DialogsApp app;
    NewUserDialog dialog(&app, false, true);
    const std::wstring prompt = dialog.PromptText();
    EXPECT_EQ(prompt, L"Please enter your name.");
    EXPECT_FALSE(dialog.AllowChar(0, L'-'));
    EXPECT_NE(dialog.PromptText(), prompt);
    // Each Update counts the warning down by one step. After exactly kRefusedSteps of them the
    // text read before the refusal must be back.
    for (int step = 0; step < NewUserDialog::kRefusedSteps; ++step)
        dialog.Update();
    EXPECT_EQ(dialog.PromptText(), prompt);
}

// Text made only of spaces comes out empty, the same as no text at all. The creation cases below
// rely on this when they type three spaces as an empty name.
TEST(NewUserDialogText, CleanNameMakesOneSpaceBetweenWordsAndNoneAround)
{
    struct Case
    {
        std::wstring text, name;
    };
    const Case cases[] = {
        {L"  Ann   Lee  ", L"Ann Lee"}, {L"     ", L""}, {L"", L""}, {L"Ann", L"Ann"}, {L" A B ", L"A B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewUserDialog::CleanName(c.text), c.name);
}

// The letters d, m and y, in either case, are replaced by the plain numbers without leading zeros,
// and anything else is copied. The replacement does not look at words, so with day 5 the text
// "date: d" becomes "5ate: 5", and "%s" is left as it stands.
TEST(NewUserDialogText, DateFollowsTheFormatLetters)
{
    struct Case
    {
        std::wstring format, date;
    };
    const Case cases[] = {
        {L"m/d/y", L"3/5/2014"}, {L"d.m.y", L"5.3.2014"}, {L"M/D/Y", L"3/5/2014"},
        {L"y-m-d", L"2014-3-5"}, {L"%s d", L"%s 5"},      {L"date: d", L"5ate: 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewUserDialog::FormatDate(c.format, 5, 3, 2014), c.date) << "format " << c.format.size();
}

// The scale falls by 0.1 a step: 3.0 - 10 * 0.1 = 2.0 and 3.0 - 19 * 0.1 = 1.1. From step 20 on it
// is held at 1.0, up to step 129, where the approved entry closes.
TEST(NewUserDialogText, StampShrinksFromThreeToOneOverTwentySteps)
{
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(0), 3.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(10), 2.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(19), 1.1f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(20), 1.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(129), 1.0f);
}

// The name field stands on the certificate's line at every display: where the layout puts it
// on the 480x320 and 960x640 displays, and at the same place on the certificate on the others.
// It is there already while the certificate slides in.
TEST(NewUserDialogPlace, FieldKeepsItsPlaceOnTheCertificateAtEveryDisplay)
{
    struct Case
    {
        int width, height, scale;
    } const cases[] = {{480, 320, 1}, {960, 640, 2}, {1024, 768, 2}, {1136, 640, 2}};
    // The scale factor is static and outlives this test, so its old value is put back at the end.
    const int savedScale = Vask::VaskAppBase::mLayoutScaleFactor;
    VaskTest::DialogsApp app;
    // The design displays fill these offsets and the later rows are measured against them, so
    // 480x320 and 960x640 must stay ahead of the others in the table.
    int designDx = 0, designDy = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The scale is set before the dialog is built, so that its width, its height and the place
        // of its field all come from this row's scale.
        Vask::VaskAppBase::mLayoutScaleFactor = c.scale;
        NewUserDialog dialog(&app, false, true);
        const int w = dialog.mWidth;
        const int h = dialog.GetPreferredHeight(w);
        const int x = (c.width - w) / 2;
        const int y = (c.height - h) / 2;
        dialog.Resize(x, y, w, h);
        // Starting the slide moves the dialog away from its resting y. The two assertions after it
        // make sure of that, since the check on the field would prove little if the certificate
        // were already in place.
        dialog.DoScroll(1, app.mDisplay);
        ASSERT_TRUE(dialog.IsScrolling());
        ASSERT_NE(dialog.mY, y);
        const Vask::EditWidget* field = dialog.mEditWidget;
        if (c.width == 480 || c.width == 960)
        {
            // The layout values are positions on the display, not on the certificate. Taking off
            // the corner x, y turns them into the offsets that the other displays must repeat.
            EXPECT_EQ(field->mX, Vask::NEWUSER_CERTIFICATE_NAME_EDIT_X);
            EXPECT_EQ(field->mY, Vask::NEWUSER_CERTIFICATE_NAME_EDIT_Y);
            designDx = field->mX - x;
            designDy = field->mY - y;
        }
        else
        {
            // On these displays the centred corner lies elsewhere, so the layout values no longer
            // fit as positions and only the distance from the corner can be compared.
            EXPECT_EQ(field->mX - x, designDx);
            EXPECT_EQ(field->mY - y, designDy);
        }
        // Ending the slide moves the dialog to y. The field already stood where it belongs, so it
        // must not be carried along by that last move.
        dialog.FinishScroll();
        EXPECT_EQ(field->mY - y, designDy) << "the settled certificate keeps the field";
    }
    Vask::VaskAppBase::mLayoutScaleFactor = savedScale;
}

// Drives the name entry and the picker through the application. Entry and Picker look the dialog
// up by its id on each call and give null once it has closed, so tests can ask again after every
// step instead of holding a pointer to a closed dialog. Creating and renaming use the same dialog
// class under two ids, and Enter takes the id to tell them apart.
class Profiles : public VaskTest::AppDialogsFixture
{
  protected:
    NewUserDialog* Entry(DialogId id = NewUserDialog::kCreateId) { return Registered<NewUserDialog>(id); }
    UserDialog* Picker() { return Registered<UserDialog>(UserDialog::kDialogId); }

    // Types a name into the open entry and presses return.
    void Enter(const std::wstring& text, DialogId id = NewUserDialog::kCreateId)
    {
        NewUserDialog* entry = Entry(id);
        // A fatal assertion in a helper ends only the helper. The calling test goes on after it.
        ASSERT_NE(entry, nullptr);
        entry->SetName(text);
        entry->EditWidgetText(0, text);
    }

    // Gives the picker's lines as they are now. A missing picker and a picker without rows both
    // give an empty list, so a test that expects no rows must check the picker by itself.
    std::vector<std::wstring> Rows()
    {
        UserDialog* picker = Picker();
        return picker != nullptr ? picker->mListWidget->mLines : std::vector<std::wstring>();
    }

    // The last argument is the number of taps: one only selects the row, while two also choose the
    // profile and close the picker. The picker must be open.
    void SelectRow(int row) { Picker()->ListClicked(0, row, 1); }
};

TEST_F(Profiles, EditFieldTakesSevenCharactersAndADeletionAtSeven)
{
    mApp.DoCreateUserDialog();
    Vask::EditWidget* edit = Entry()->mEditWidget;
    // "Annabel" has seven letters, which fills the field exactly.
    edit->SetText(L"Annabel");
    EXPECT_FALSE(edit->ShouldChangeCharacters(7, 0, L"x")) << "the eighth character";
    // The arguments are the start, the number of characters replaced and the new text. Replacing
    // one character at 6 with nothing removes the final "l", and the accepted change is already in
    // the text when the call returns.
    EXPECT_TRUE(edit->ShouldChangeCharacters(6, 1, L"")) << "a deletion";
    EXPECT_EQ(edit->mText, L"Annabe");
    // With six letters left there is room for one more, so this refusal comes from the character
    // filter and not from the length.
    EXPECT_FALSE(edit->ShouldChangeCharacters(0, 0, L"-")) << "the filter applies to typed text";
    EXPECT_FALSE(edit->ShouldChangeCharacters(0, 0, L"A-B")) << "and to pasted text";
    EXPECT_EQ(edit->mText, L"Annabe");
}

TEST_F(Profiles, FirstEntryIsACentredCertificateThatFocusesLateAndClosesItself)
{
    mApp.DoCreateUserDialog();
    NewUserDialog* entry = Entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->mCertificate);
    EXPECT_EQ(entry->mWidth, 350);
    EXPECT_EQ(entry->mHeight, 220);
    // The expected corner is (960 - 350) / 2 = 305 across and (640 - 220) / 2 = 210 down. The
    // second is checked as the slide's target, because the dialog has not arrived there yet.
    EXPECT_EQ(entry->mX, (960 - 350) / 2);
    EXPECT_EQ(entry->mSlideTargetY, (640 - 220) / 2);
    // The place is read before the first step, so the comparison after the loop covers the whole
    // slide.
    const int fieldX = entry->mEditWidget->mX, fieldY = entry->mEditWidget->mY;

    // The field stands still while the certificate slides; it takes the keys on the third update
    // after the slide.
    int slideSteps = 0;
    while (entry->IsScrolling())
    {
        Steps(1);
        ++slideSteps;
        // The limit ends the test if the slide never finishes, instead of looping forever.
        ASSERT_LT(slideSteps, 200);
        EXPECT_NE(mApp.mWidgetManager->mFocusWidget, entry->mEditWidget);
    }
    EXPECT_EQ(entry->mEditWidget->mX, fieldX);
    EXPECT_EQ(entry->mEditWidget->mY, fieldY);
    // The first two updates after the slide must leave the focus alone and the third must move it,
    // which pins the delay from both sides.
    Steps(2);
    EXPECT_NE(mApp.mWidgetManager->mFocusWidget, entry->mEditWidget);
    Steps(1);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, entry->mEditWidget);

    Enter(L"  Ann  Lee ");
    ASSERT_NE(mApp.mPlayerInfo, nullptr);
    // The cleaned name, not the typed one, reaches both the profile and the statistics.
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Ann Lee");
    EXPECT_EQ(mApp.mStatsMgr->mName, "Ann Lee");
    EXPECT_TRUE(std::filesystem::exists(Docs("userdata/users.dat")));
    EXPECT_TRUE(entry->mApproved);

    // 128 steps leave the entry one short of closing, and the single step after them closes it. A
    // delay that is off by one in either direction fails here.
    Steps(128);
    EXPECT_EQ(Entry(), entry) << "still showing the stamp";
    EXPECT_EQ(mApp.mMainMenu, nullptr);
    Steps(1);
    EXPECT_EQ(Entry(), nullptr) << "closed 129 steps after the approval";
    ASSERT_NE(mApp.mMainMenu, nullptr) << "the menu is shown when there was none";
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, mApp.mMainMenu);
}

TEST_F(Profiles, ApprovalWithoutAProfileResetsTheStampAndStays)
{
    mApp.DoCreateUserDialog();
    NewUserDialog* entry = Entry();
    // Approving directly, without a name, leaves no current profile. When the stamp has run its
    // 129 steps the entry has nothing to close for, so it sets the timer back to 0 and stays open
    // without showing a menu.
    entry->DoApproved();
    Steps(129);
    EXPECT_EQ(entry->mStampTimer, 0);
    EXPECT_EQ(Entry(), entry);
    EXPECT_EQ(mApp.mMainMenu, nullptr);
}

TEST_F(Profiles, EntryCreatedFromThePickerClosesThePickerAndFocusesTheMenu)
{
    mApp.mPlayerInfo = AddProfile("Red");
    mApp.ShowMainMenu();
    mApp.DoUserDialog();
    // The picker's buttons go by number: 0 renames, 1 deletes and 2 opens the creation entry.
    Picker()->ButtonDepress(2);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->mX, (960 - 350) / 2) << "centred over the picker too";
    EXPECT_EQ(Entry()->mSlideTargetY, (640 - 220) / 2);
    Enter(L"Blue");
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Blue");
    // The closing entry takes the picker with it. Here a menu already exists, so that one gets the
    // focus.
    Steps(129);
    EXPECT_EQ(Picker(), nullptr);
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, mApp.mMainMenu);
}

// Answers of the creation entry: which message shows, whether the entry stays and what the
// roster holds afterwards.
struct CreateCase
{
    // Also becomes the name of the test, once its spaces and commas are replaced.
    const char* what;
    bool haveProfile; // "Red" exists and is current
    std::wstring typed;
    bool yes;
    std::wstring errorHeader; // of DialogId::CreateNameError; empty: none
    // Looked at right after the answer. An accepted name counts as staying too, because the entry
    // remains open while the stamp shows.
    bool entryStays;
    size_t profiles;
};

class ProfilesCreate : public Profiles, public ::testing::WithParamInterface<CreateCase>
{
};

TEST_P(ProfilesCreate, AnswersTheEntry)
{
    const CreateCase& c = GetParam();
    // The profile has to be current before the entry opens, since the answers differ depending on
    // whether there is a profile to go back to.
    if (c.haveProfile)
        mApp.mPlayerInfo = AddProfile("Red");
    mApp.DoCreateUserDialog();
    Entry()->SetName(c.typed);
    // The answer goes through the application's button handling, while Enter takes the path of the
    // return key.
    mApp.DialogButtonDepress(NewUserDialog::kCreateId, c.yes ? Vask::Dialog::ID_YES : Vask::Dialog::ID_NO);
    EXPECT_EQ(HeaderOf(DialogId::CreateNameError), c.errorHeader);
    EXPECT_EQ(Entry() != nullptr, c.entryStays);
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.size(), c.profiles);
    // With two profiles the new one is current, and without "Red" there may be no current profile
    // to read, so the name is checked only where nothing was added.
    if (c.haveProfile && c.profiles == 1)
    {
        EXPECT_EQ(mApp.mPlayerInfo->mName, "Red") << "the current profile stays";
    }
}

// An empty name or a cancel simply closes the entry when a profile exists. Without one the player
// cannot go on, so the message appears and the entry stays. "RED" differs from "Red" only in case
// and counts as the same name, so the roster keeps its one profile.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilesCreate,
    ::testing::Values(CreateCase{"empty, profile", true, L"   ", true, L"", false, 1},
                      CreateCase{"empty, no profile", false, L"", true, L"Enter Your Name", true, 0},
                      CreateCase{"cancel, no profile", false, L"Ann", false, L"Enter Your Name", true, 0},
                      CreateCase{"cancel, profile", true, L"Ann", false, L"", false, 1},
                      CreateCase{"case conflict", true, L"RED", true, L"Name Conflict", true, 1},
                      CreateCase{"new name", true, L"Ann", true, L"", true, 2}),
    [](const auto& info)
    {
        // GoogleTest allows only letters, digits and underscores in these names. "empty, no
        // profile" becomes "empty__no_profile", with one underscore for the comma and one for the
        // space.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ' || ch == ',')
                ch = '_';
        return name;
    });

TEST_F(Profiles, CancelledFirstEntryUsesItsOwnMessageTexts)
{
    mApp.DoCreateUserDialog();
    mApp.FinishCreateUserDialog(false);
    Vask::Dialog* message = mApp.GetDialog(DialogId::CreateNameError);
    ASSERT_NE(message, nullptr);
    // The text compared is 22 characters long, so the check covers the start of the message and
    // leaves its ending free.
    EXPECT_EQ(message->mDialogLines.substr(0, 22), L"Please enter your name");
    ASSERT_NE(message->mYesButton, nullptr);
    EXPECT_EQ(message->mYesButton->mLabel, L"OK");
}

TEST_F(Profiles, AnsweringANameErrorGivesTheEntryTheKeysAgain)
{
    mApp.mPlayerInfo = AddProfile("Red");
    mApp.DoCreateUserDialog();
    // Sixty steps are enough for the slide and the late focus, which the assertion below confirms
    // before the error is provoked.
    Steps(60);
    NewUserDialog* entry = Entry();
    ASSERT_EQ(mApp.mWidgetManager->mFocusWidget, entry->mEditWidget);
    Enter(L"rED");
    ASSERT_EQ(HeaderOf(DialogId::CreateNameError), L"Name Conflict");
    Steps(60);
    // Closing the message must hand the focus back to the field itself, without a new slide or a
    // new delay.
    mApp.DialogButtonDepress(DialogId::CreateNameError, Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialog(DialogId::CreateNameError), nullptr);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, entry->mEditWidget);
    // Editing is demanded only when the application has a text entry field. Without one the focus
    // alone is checked.
    EXPECT_TRUE(entry->mEditWidget->mEditing || mApp.GetTextEntryField() == nullptr);
    EXPECT_EQ(entry->mEditWidget->mText, L"rED") << "the refused text stays";
}

TEST_F(Profiles, FailedRosterWriteKeepsTheNewProfileCurrent)
{
    // A folder where the roster file goes: the write cannot replace it.
    std::filesystem::create_directories(Docs("userdata/users.dat/blocked"));
    mApp.DoCreateUserDialog();
    Enter(L"Ann");
    // The failed write does not undo the creation: the profile is current in memory and the entry
    // shows its approval as usual.
    ASSERT_NE(mApp.mPlayerInfo, nullptr);
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Ann");
    EXPECT_TRUE(Entry()->mApproved);
}

TEST_F(Profiles, PlayerIsToldOfADamagedProfileAndOnceOfFailedSaves)
{
    constexpr DialogId kFileError = DialogId::PlayerFileError;
    Vask::PlayerInfo* ann = AddProfile("Ann");
    WriteFile(ann->GetDetailsPath(), "damaged");
    // A damaged details file does not keep the profile from being returned. The problem is held
    // until the report turns it into a dialog.
    ASSERT_EQ(mApp.mProfileMgr->GetProfile("Ann"), ann);
    mApp.ReportPlayerFileProblems();
    ASSERT_EQ(HeaderOf(kFileError), L"File Error");
    const auto copies = DamagedCopies(ann->GetDetailsPath());
    ASSERT_EQ(copies.size(), 1u);
    const std::wstring lines = mApp.GetDialog(kFileError)->mDialogLines;
    // The message names the copy on a line of its own, with its path from "userdata/" on and not
    // the full path.
    EXPECT_NE(lines.find(L"\nuserdata/" + std::filesystem::path(copies[0]).filename().wstring()),
              std::wstring::npos)
        << lines;
    // The dialog is removed first, so that a second report of the same damage would show up as a
    // new one.
    mApp.KillDialog(kFileError);
    mApp.ReportPlayerFileProblems();
    EXPECT_EQ(mApp.GetDialog(kFileError), nullptr) << "told once";

    // Folders where the files go: no save can replace them.
    std::filesystem::create_directories(ann->GetDetailsPath() + "/blocked");
    // The inner folder keeps the outer one from being empty. A plain delete would remove an empty
    // folder, but it fails on one that has something in it.
    std::filesystem::create_directories(Docs("userdata/users.dat/blocked"));
    // Both saves fail in both rounds. The first round yields one dialog and the second none, and
    // the earlier notice about the damaged file does not use up the one about saving.
    for (int run = 0; run < 2; ++run)
    {
        EXPECT_FALSE(ann->SaveDetails());
        EXPECT_FALSE(mApp.mProfileMgr->Save());
        mApp.ReportPlayerFileProblems();
        EXPECT_EQ(HeaderOf(kFileError), run == 0 ? L"File Error" : L"") << "once per run";
        mApp.KillDialog(kFileError);
    }
}

TEST_F(Profiles, FullRosterDroppingTheCurrentProfileLeavesNoStaleSave)
{
    Vask::PlayerInfo* old = AddProfile("Old");
    // Counting starts at 1 because "Old" already takes a place. The roster is then exactly full,
    // with "Old" as its oldest entry, and one more profile forces it out.
    for (size_t i = 1; i < Vask::ProfileMgr::MAX_PROFILES; ++i)
        AddProfile("p" + std::to_string(i));
    mApp.mPlayerInfo = old;
    // A changed profile is saved when it stops being current. Here that save must not bring back
    // the file of a profile that has just been dropped.
    old->mDirty = true;
    // The path is copied now because the pointer can no longer be used once the profile has left
    // the roster.
    const std::string oldDetails = old->GetDetailsPath();
    mApp.DoCreateUserDialog();
    Enter(L"New");
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.count("Old"), 0u) << "the least recently used went";
    EXPECT_FALSE(std::filesystem::exists(oldDetails));
    EXPECT_EQ(mApp.mPlayerInfo->mName, "New");
}

TEST_F(Profiles, PickerListsTheCurrentProfileFirstThenTheRosterOrder)
{
    // The names go in out of order and with mixed case. Listing "alice" before "Bob" shows that
    // case is ignored, since a plain comparison puts capitals first.
    for (const char* name : {"carol", "Bob", "alice"})
        AddProfile(name);
    mApp.DoUserDialog();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"alice", L"Bob", L"carol"}));
    EXPECT_EQ(Picker()->GetSelName(), "") << "no current profile: no selection";
    // Without a selected row the rename and delete buttons must open nothing.
    Picker()->ButtonDepress(0);
    Picker()->ButtonDepress(1);
    EXPECT_EQ(mApp.GetDialog(NewUserDialog::kRenameId), nullptr);
    EXPECT_EQ(mApp.GetDialog(DialogId::DeleteProfile), nullptr);

    mApp.mPlayerInfo = mApp.mProfileMgr->GetProfile("Bob");
    // The picker is asked for again while the first one is still open. The rows must follow the
    // new current profile, with "Bob" ahead of the others.
    mApp.DoUserDialog();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Bob", L"alice", L"carol"}));
    EXPECT_EQ(Picker()->GetSelName(), "Bob");
    EXPECT_EQ(Picker()->mWidth, 960);
    EXPECT_EQ(Picker()->mHeight, Vask::SCREEN_HEIGHT);
}

TEST_F(Profiles, DoubleTapOnARowMakesItCurrentAndClosesThePicker)
{
    for (const char* name : {"alice", "Bob"})
        AddProfile(name);
    mApp.mPlayerInfo = mApp.mProfileMgr->GetProfile("alice");
    // Marked as changed so that the switch to the other profile has something to save.
    mApp.mPlayerInfo->mDirty = true;
    mApp.ShowMainMenu();
    mApp.DoUserDialog();
    // "alice" is current and stands in row 0, so row 1 is "Bob".
    Picker()->ListClicked(0, 1, 2);
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Bob");
    EXPECT_EQ(Picker(), nullptr);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, mApp.mMainMenu);
    EXPECT_TRUE(std::filesystem::exists(mApp.mProfileMgr->mProfileMap.at("alice").GetDetailsPath()))
        << "the changed profile was saved as it stopped being current";
}

struct DeleteCase
{
    const char* what;
    std::vector<std::string> roster;
    const char* current;
    // Counted in the picker's rows, where the current profile comes first, and not in the order of
    // the roster above.
    int row;
    std::vector<std::wstring> rowsAfter;
    std::string selectedAfter;
    std::string currentAfter; // empty: none
};

class ProfilesDelete : public Profiles, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(ProfilesDelete, DropsTheRowAndMovesTheSelection)
{
    const DeleteCase& c = GetParam();
    for (const std::string& name : c.roster)
        AddProfile(name);
    mApp.mPlayerInfo = mApp.mProfileMgr->GetProfile(c.current);
    mApp.DoUserDialog();
    SelectRow(c.row);
    Picker()->ButtonDepress(1);
    ASSERT_EQ(HeaderOf(DialogId::DeleteProfile), L"Delete User?");
    mApp.DialogButtonDepress(DialogId::DeleteProfile, Vask::Dialog::ID_YES);
    EXPECT_EQ(Rows(), c.rowsAfter);
    EXPECT_EQ(Picker()->GetSelName(), c.selectedAfter);
    EXPECT_EQ(mApp.mPlayerInfo != nullptr ? mApp.mPlayerInfo->mName : "", c.currentAfter);
    // Deleting the last profile leaves nobody to play as, so the creation entry must open in that
    // case and in no other.
    EXPECT_EQ(mApp.GetDialog(NewUserDialog::kCreateId) != nullptr, c.currentAfter.empty());

    // The roster on disk matches.
    Vask::ProfileMgr stored;
    // A second manager reads the file afresh, so this sees what was written and not what the
    // application holds in memory.
    stored.Load();
    EXPECT_EQ(stored.mProfileMap.size(), c.roster.size() - 1);
}

// With "Bob" current the rows are Bob, alice, carol. Deleting row 0 makes "alice", the next row,
// both selected and current. Deleting row 2 removes the last row, so the selection moves up to
// "alice" while "Bob" stays current.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilesDelete,
    ::testing::Values(
        DeleteCase{"first_row", {"alice", "Bob", "carol"}, "Bob", 0, {L"alice", L"carol"}, "alice", "alice"},
        DeleteCase{"later_row", {"alice", "Bob", "carol"}, "Bob", 2, {L"Bob", L"alice"}, "alice", "Bob"},
        DeleteCase{"only_row", {"Red"}, "Red", 0, {}, "", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Profiles, DeleteQuestionNamesTheProfileAndCancelKeepsIt)
{
    // Profile names are kept as UTF-8, where the accented letter takes the two bytes c3 a9. The
    // dialog shows wide text, so the question must contain the single character 00e9.
    AddProfile("Jos\xc3\xa9");
    mApp.DoUserDialog();
    SelectRow(0);
    Picker()->ButtonDepress(1);
    Vask::Dialog* question = mApp.GetDialog(DialogId::DeleteProfile);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mDialogLines, L"This will permanently remove 'Jos\u00e9' from the player roster!");
    EXPECT_EQ(question->mYesButton->mLabel, L"Delete");
    EXPECT_EQ(question->mNoButton->mLabel, L"Cancel");
    mApp.DialogButtonDepress(DialogId::DeleteProfile, Vask::Dialog::ID_NO);
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.size(), 1u);
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(Profiles, RenameStandsNearTheTopAndKeepsTheRowInPlace)
{
    for (const char* name : {"Red", "amber", "Zed"})
        AddProfile(name);
    mApp.mPlayerInfo = mApp.mProfileMgr->GetProfile("Red");
    mApp.DoUserDialog();
    // The current profile is selected when the picker opens, so no row has to be tapped first.
    Picker()->ButtonDepress(0);
    NewUserDialog* entry = Entry(NewUserDialog::kRenameId);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->mCertificate);
    EXPECT_EQ(entry->mEditWidget->mText, L"Red");
    EXPECT_EQ(entry->mX, (960 - entry->mWidth) / 2);
    // Unlike the centred certificate, the rename entry comes to rest 10 below the top edge.
    EXPECT_EQ(entry->mSlideTargetY, 10);
    Steps(60);
    EXPECT_EQ(entry->mY, 10);
    EXPECT_EQ(entry->mEditWidget->mY, 10 + Vask::NEWUSER_NOCERTIFICATE_NAME_EDIT_Y) << "the field follows";

    // Another profile's name in other letters is refused with the rename's own message.
    Enter(L"ZED", NewUserDialog::kRenameId);
    EXPECT_EQ(HeaderOf(DialogId::RenameNameError), L"Name Conflict");
    EXPECT_NE(Entry(NewUserDialog::kRenameId), nullptr);
    mApp.DialogButtonDepress(DialogId::RenameNameError, Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, entry->mEditWidget);

    // Its own name in other letters is accepted; the current profile keeps its new name.
    Enter(L"red", NewUserDialog::kRenameId);
    // A rename has no stamp to show, so the entry is gone as soon as the name is accepted.
    EXPECT_EQ(mApp.GetDialog(NewUserDialog::kRenameId), nullptr);
    ASSERT_NE(mApp.mPlayerInfo, nullptr);
    EXPECT_EQ(mApp.mPlayerInfo->mName, "red");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"red", L"amber", L"Zed"}));

    // A name that sorts elsewhere stays in the row.
    Picker()->ButtonDepress(0);
    Enter(L"Bo", NewUserDialog::kRenameId);
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Bo");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Bo", L"amber", L"Zed"}));
    // Loading afresh shows that the file holds the new name and that the old one was replaced, not
    // kept beside it.
    Vask::ProfileMgr stored;
    stored.Load();
    EXPECT_EQ(stored.mProfileMap.count("Bo"), 1u);
    EXPECT_EQ(stored.mProfileMap.count("red"), 0u);
}

TEST_F(Profiles, RenameWithoutThePickerOrWithAnEmptyName)
{
    AddProfile("Red");
    // Opened directly, without the picker that normally stands behind it. An accepted name then
    // changes nothing and the entry remains.
    mApp.DoRenameUserDialog("Red");
    Enter(L"Blue", NewUserDialog::kRenameId);
    EXPECT_NE(Entry(NewUserDialog::kRenameId), nullptr) << "no picker: nothing changes";
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.count("Red"), 1u);

    mApp.DoUserDialog();
    // The rename entry from above is still open, and now there is a picker with a selected row for
    // it to work on.
    SelectRow(0);
    Enter(L"  ", NewUserDialog::kRenameId);
    EXPECT_EQ(mApp.GetDialog(NewUserDialog::kRenameId), nullptr) << "empty: the entry closes";
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.count("Red"), 1u);
}

// An accented name goes through every step on the same profile.
TEST_F(Profiles, AccentedNameRoundTrip)
{
    // "Jose" and its accented form differ only in the last letter. They must stay two separate
    // profiles through creating, selecting, renaming and deleting.
    AddProfile("Jose");
    mApp.mPlayerInfo = mApp.mProfileMgr->GetProfile("Jose");
    mApp.DoCreateUserDialog();
    Enter(L"Jos\u00e9");
    ASSERT_EQ(mApp.GetDialog(DialogId::CreateNameError), nullptr) << "no false conflict";
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Jos\xc3\xa9");
    // Removes the approved entry at once instead of waiting for its stamp to run out.
    mApp.KillDialog(NewUserDialog::kCreateId);

    // Makes the plain name current again, which puts it in row 0 and the accented one in row 1.
    mApp.mPlayerInfo = mApp.mProfileMgr->GetProfile("Jose");
    mApp.DoUserDialog();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Jose", L"Jos\u00e9"}));
    SelectRow(1);
    EXPECT_EQ(Picker()->GetSelName(), "Jos\xc3\xa9");
    // The picker's OK button makes the selected row current, the same result as a double tap.
    mApp.DialogButtonDepress(UserDialog::kDialogId, Vask::Dialog::ID_YES);
    ASSERT_NE(mApp.mPlayerInfo, nullptr);
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Jos\xc3\xa9") << "OK selected it";

    mApp.DoUserDialog();
    EXPECT_EQ(Picker()->GetSelName(), "Jos\xc3\xa9");
    Picker()->ButtonDepress(0);
    EXPECT_EQ(Entry(NewUserDialog::kRenameId)->mEditWidget->mText, L"Jos\u00e9");
    Enter(L"Jos\u00e9e", NewUserDialog::kRenameId);
    // The literal is split because a hex escape takes in every hex digit that follows. Written in
    // one piece, the final "e" would become part of the escape.
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Jos\xc3\xa9"
                                       "e");
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.count("Jose"), 1u);

    // The renamed row is still selected, so the delete button applies to it. Since it is also the
    // current profile, "Jose" has to take over.
    Picker()->ButtonDepress(1);
    mApp.DialogButtonDepress(DialogId::DeleteProfile, Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.count("Jos\xc3\xa9"
                                                  "e"),
              0u);
    EXPECT_EQ(mApp.mProfileMgr->mProfileMap.count("Jose"), 1u) << "only that profile went";
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Jose"}));
    ASSERT_NE(mApp.mPlayerInfo, nullptr);
    EXPECT_EQ(mApp.mPlayerInfo->mName, "Jose");
}

} // namespace
