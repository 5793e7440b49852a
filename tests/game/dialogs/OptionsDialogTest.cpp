// The options dialog: its two forms, the volume sliders, its buttons and the level button's
// way on to the next game.
#include "game/AppDialogsFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/app/VaskAppBase.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/EndLevelDialog.h"
#include "game/rules/LogicMgr.h"
#include "game/screens/NewUserDialog.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvCheckbox.h"
#include "game/ui/SkelvSlider.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using Vask::DialogId;

namespace
{

using Vask::GameMode;
using Vask::OptionsDialog;

// Notes the screens and sounds the dialog asks for instead of opening them.
struct OptionsApp : VaskTest::DialogsApp
{
    // PlaySample and ResumeAudioSFX only record that they were called, so a test can check both
    // that a sound was asked for and that none was.
    void PlaySample(int id) override { mSamples.push_back(id); }
    void ResumeAudioSFX() override { ++mResumedLoops; }
    // The two flags become digits in the order they are passed: "help 01" means returnToBoard is
    // false and duel is true. ShowStoryScreen writes its flags the same way, so "story 10" is a =
    // true, b = false.
    void ShowHelpScreen(bool returnToBoard, bool duel) override
    {
        mShown.push_back(std::string("help ") + (returnToBoard ? "1" : "0") + (duel ? "1" : "0"));
    }
    void ShowCreditsScreen() override { mShown.push_back("credits"); }
    void ShowStoryScreen(bool a, bool b) override
    {
        mShown.push_back(std::string("story ") + (a ? "1" : "0") + (b ? "1" : "0"));
    }
    void ShowTrophyRoom(int destination) override
    {
        mShown.push_back("trophy room " + std::to_string(destination));
    }
    // The caller gets null in place of a screen, so code reached from a test must not rely on the
    // returned widget.
    Vask::Widget* ShowProgressScreen(int closeTo) override
    {
        mShown.push_back("progress " + std::to_string(closeTo));
        return nullptr;
    }
    // Works in two ways: with mRecordBoard set it only notes the request, otherwise the base class
    // really opens the board, which StartBoard depends on.
    void ShowBoard(bool a, bool reset, bool c) override
    {
        if (mRecordBoard)
        {
            // The note holds the mode found in mGameMode at the moment of the call, so it also
            // proves that the caller set the mode before asking for the board.
            mShown.push_back("board mode " + std::to_string(int(mGameMode)));
            return;
        }
        DialogsApp::ShowBoard(a, reset, c);
    }
    std::vector<int> mSamples;
    std::vector<std::string> mShown;
    int mResumedLoops = 0;
    // Off by default. A test that sets it gets no board from ShowBoard, so it must not call
    // StartBoard afterwards, which goes on to use mBoard.
    bool mRecordBoard = false;
};

// Shared ground for the option tests: it puts images of known size behind the dialog's graphics
// and offers StartBoard and Open. A test calls StartBoard before Open when it wants the dialog
// over a running game.
class Options : public VaskTest::AppDialogsFixtureOf<OptionsApp>
{
  protected:
    void SetUp() override
    {
        AppDialogsFixtureOf::SetUp();
        // The global image pointers are aimed at images the fixture owns, so the layout works with
        // known sizes. Both footer colours share one image, which makes the footer height the same
        // whichever colour a button uses.
        mGlobals.Set(&Vask::IMAGE_DLG_SLIDERORB, &mOrb);
        mGlobals.Set(&Vask::IMAGE_DLG_SLIDERHILIGHT, &mBar);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_BLUE, &mFooter);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_ORANGE, &mFooter);
    }

    // Opens a real board in the given mode and returns it. The pointer belongs to the application
    // and goes stale once the board is closed.
    Vask::Board* StartBoard(GameMode mode)
    {
        // The mode is set before the board opens, so whatever is read from the application while
        // opening already sees it.
        mApp.mGameMode = mode;
        mApp.ShowBoard(false, false, false);
        // The board has a mode of its own. Setting it here keeps it equal to the application's
        // whatever opening the board did with it.
        Vask::BoardTestAccess::Of(mApp.mBoard)->mGameMode = mode;
        return mApp.mBoard;
    }

    // The dialog as the application opens it, slid in.
    OptionsDialog* Open()
    {
        // The application chooses the form here, unlike the tests that construct OptionsDialog
        // themselves and pass inGame.
        mApp.DoOptionsDialog();
        auto* dialog = Registered<OptionsDialog>(OptionsDialog::kDialogId);
        // The dialog ignores sliders and buttons while it slides, so a test must wait before using
        // it. The limit of 300 steps makes a dialog that never settles fail its test instead of
        // hanging the run.
        for (int i = 0; i < 300 && dialog != nullptr && dialog->IsScrolling(); ++i)
            Steps(1);
        return dialog;
    }

    // A control that was never created counts as hidden, so the form tests accept either way of
    // leaving one out.
    static bool Shown(const Vask::Widget* widget) { return widget != nullptr && widget->mVisible; }

    // The orb's width of 20 is what the sound slider test takes off the slider's width to get the
    // track.
    VaskTest::SizedImage mOrb{20, 20};
    VaskTest::SizedImage mBar{200, 20};
    // The height of 80 gives the expected footer button height of 40 in the layout test.
    VaskTest::SizedImage mFooter{120, 80};
};

// One row of the form test: the situation the dialog is built in, then which controls must be
// visible and what the level button must say.
struct FormCase
{
    const char* what;
    bool inGame;
    GameMode mode;
    bool profile;
    // When set, a board is opened with its level marked as advanced. When clear, no board is
    // opened, even for the in-game form.
    bool advanced;
    bool help, demo, mainMenu, level, newChallenge, credits;
    // Compared even in rows where the level button is hidden, so the button must exist and carry
    // its label in both forms.
    const wchar_t* levelLabel;
};

// Adds the table row to the Options fixture, so each case starts with a fresh application.
class OptionsForms : public Options, public ::testing::WithParamInterface<FormCase>
{
};

// Builds the dialog directly for each row and compares the visibility of its controls. The
// sliders, check boxes and Done button are expected in both forms, so they have no column in the
// table.
TEST_P(OptionsForms, ShowTheControlsOfTheFormAndMode)
{
    const FormCase& c = GetParam();
    if (c.profile)
        mApp.mPlayerInfo = AddProfile("Ann");
    if (c.advanced)
        Vask::BoardTestAccess::Of(StartBoard(c.mode))->mBookings.mLevelAdvanced = true;
    // StartBoard sets the mode only in the advanced rows. The others need it here, and it has to
    // precede the constructor because the controls depend on it.
    mApp.mGameMode = c.mode;
    // Built on the stack without going through the application, so there is no slide to wait for
    // and the row alone decides the form.
    OptionsDialog dialog(&mApp, c.inGame);
    dialog.Resize(0, 0, 960, Vask::SCREEN_HEIGHT);
    EXPECT_EQ(dialog.mDialogHeader, c.inGame ? L"MENU" : L"OPTIONS");
    EXPECT_TRUE(Shown(dialog.mMusicSlider) && Shown(dialog.mSfxSlider));
    EXPECT_TRUE(Shown(dialog.mColorblindCheckbox) && Shown(dialog.mLeftHandedCheckbox));
    EXPECT_TRUE(Shown(dialog.mDoneButton));
    EXPECT_EQ(Shown(dialog.mHelpButton), c.help);
    EXPECT_EQ(Shown(dialog.mDemoButton), c.demo);
    EXPECT_EQ(Shown(dialog.mMainMenuButton), c.mainMenu);
    EXPECT_EQ(Shown(dialog.mLevelButton), c.level);
    EXPECT_EQ(Shown(dialog.mNewChallengeButton), c.newChallenge);
    EXPECT_EQ(Shown(dialog.mCreditsButton), c.credits);
    // An assertion rather than an expectation, since the next line would dereference a null
    // pointer.
    ASSERT_NE(dialog.mLevelButton, nullptr);
    EXPECT_EQ(dialog.mLevelButton->mLabel, c.levelLabel);
    // The width of 123 is arbitrary: the preferred height is the full screen height and does not
    // follow from the width.
    EXPECT_EQ(dialog.GetPreferredHeight(123), Vask::SCREEN_HEIGHT);
}

// The level label turns to "Next Level" only for an advanced adventure level, in either pack. The
// duel row is advanced too and still reads "New Level". The demo button appears only in the menu
// form with a profile, and Help is missing in challenge, replay and demo games.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsForms,
    ::testing::Values(FormCase{"menu", false, Vask::GAMEMODE_QUICKPLAY, false, false, true, false, false,
                               false, false, true, L"New Level"},
                      FormCase{"menu_profile", false, Vask::GAMEMODE_ADVENTURE, true, false, true, true,
                               false, false, false, true, L"Restart Level"},
                      FormCase{"challenge", true, Vask::GAMEMODE_CHALLENGE, true, false, false, false, true,
                               true, true, false, L"Restart Challenge"},
                      FormCase{"replay", true, Vask::GAMEMODE_REPLAY, true, false, false, false, true, false,
                               false, false, L"New Level"},
                      FormCase{"demo", true, Vask::GAMEMODE_SCREENSAVER, true, false, false, false, true,
                               false, false, false, L"New Level"},
                      FormCase{"adventure", true, Vask::GAMEMODE_ADVENTURE, true, false, true, false, true,
                               true, false, false, L"Restart Level"},
                      FormCase{"adventure_advanced", true, Vask::GAMEMODE_ADVENTURE, true, true, true, false,
                               true, true, false, false, L"Next Level"},
                      FormCase{"second_pack_advanced", true, Vask::GAMEMODE_ADVENTURE_DUSKLEN, true, true,
                               true, false, true, true, false, false, L"Next Level"},
                      FormCase{"quick_play", true, Vask::GAMEMODE_QUICKPLAY, true, false, true, false, true,
                               true, false, false, L"New Level"},
                      FormCase{"duel", true, Vask::GAMEMODE_DUEL, true, true, true, false, true, true, false,
                               false, L"New Level"}),
    [](const auto& info) { return std::string(info.param.what); });

// Checks the in-game form row by row. Rows are compared by their centres, because sliders, buttons
// and check boxes need not be equally high.
TEST_F(Options, InGameLayoutRowsKeepTheSlidersPitch)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    StartBoard(Vask::GAMEMODE_ADVENTURE);
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mWidth, 960);
    EXPECT_EQ(dialog->mHeight, Vask::SCREEN_HEIGHT);
    Vask::SkelvSlider* sfx = dialog->mSfxSlider;
    Vask::SkelvSlider* music = dialog->mMusicSlider;
    EXPECT_EQ(sfx->mY, Vask::OPTIONS_TOP_INGAME);
    EXPECT_EQ(music->mY, sfx->mY + sfx->mHeight + Vask::OPTIONS_MUSIC_SLIDER_PAD_H) << "sound above music";
    Vask::SkelvButton* help = dialog->mHelpButton;
    const auto centre = [](const Vask::Widget* w) { return w->mY + w->mHeight / 2; };
    // The distance between the two slider tops sets the rhythm. By the check above it equals the
    // slider height plus OPTIONS_MUSIC_SLIDER_PAD_H, and the Help and level rows must follow at
    // the same distance.
    const int pitch = music->mY - sfx->mY;
    EXPECT_EQ(centre(help) - centre(music), pitch) << "even rows";
    EXPECT_EQ(centre(dialog->mLevelButton) - centre(help), pitch);
    EXPECT_EQ(help->mWidth, Vask::OPTIONS_CHECKBOX_W);
    // The check boxes form a second column that starts 5 units right of the Help button, level
    // with the Help and level rows.
    EXPECT_EQ(dialog->mColorblindCheckbox->mX, help->mX + help->mWidth + 5);
    EXPECT_EQ(centre(dialog->mColorblindCheckbox), centre(help));
    EXPECT_EQ(centre(dialog->mLeftHandedCheckbox), centre(dialog->mLevelButton));
    EXPECT_EQ(dialog->mLeftHandedCheckbox->mX, dialog->mColorblindCheckbox->mX);
    // The label has to start at least one box height from the left, since the square is as wide as
    // the box is high. Both boxes share the value so that their texts line up.
    EXPECT_GE(dialog->mColorblindCheckbox->mLabelLeft, dialog->mColorblindCheckbox->mHeight)
        << "labels in one column past the squares";
    EXPECT_EQ(dialog->mLeftHandedCheckbox->mLabelLeft, dialog->mColorblindCheckbox->mLabelLeft);
    EXPECT_EQ(dialog->mMainMenuButton->mY, Vask::OPTIONS_NAV_BUTTONS_Y);
    EXPECT_EQ(dialog->mDoneButton->mY, Vask::OPTIONS_NAV_BUTTONS_Y);
    // The fixture's footer image is 80 high, which gives 40.
    EXPECT_EQ(dialog->mDoneButton->mHeight, 40) << "half as high as its image";
}

// The foot's two buttons stand in the form's columns: the left one's face over the faces of the
// buttons above it (inside their clear sides), the right one over the check boxes' plates. The
// sliders' bars start where the plates start, their labels centred over the buttons' column.
TEST_F(Options, FooterButtonsLineUpWithTheColumnsAbove)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    // A factor below 1 counts as 1, so the insets of 10 and 6 checked below never shrink to
    // nothing.
    const int scale = std::max(Vask::VaskAppBase::mLayoutScaleFactor, 1);
    // Both forms must give the same columns, though the left foot button differs: Main Menu in a
    // game, Credits in the menu.
    for (const bool inGame : {true, false})
    {
        if (inGame)
            StartBoard(Vask::GAMEMODE_ADVENTURE);
        OptionsDialog dialog(&mApp, inGame);
        dialog.Resize(0, 0, 960, Vask::SCREEN_HEIGHT);
        const Vask::Widget* left = inGame ? dialog.mMainMenuButton : dialog.mCreditsButton;
        const Vask::Widget* done = dialog.mDoneButton;
        const Vask::Widget* help = dialog.mHelpButton;
        const Vask::Widget* box = dialog.mColorblindCheckbox;
        ASSERT_TRUE(left != nullptr && done != nullptr && help != nullptr && box != nullptr);
        // The inset applies on both sides. At scale 1, a Help button from 100 to 300 would need a
        // foot button from 110 to 290.
        EXPECT_EQ(left->mX, help->mX + 10 * scale) << inGame;
        EXPECT_EQ(left->mX + left->mWidth, help->mX + help->mWidth - 10 * scale) << inGame;
        EXPECT_EQ(done->mX, box->mX) << inGame;
        // Here only the right edge is inset, by 6 units times the scale. The left edges of the
        // button and the box coincide.
        EXPECT_EQ(done->mX + done->mWidth, box->mX + box->mWidth - 6 * scale) << inGame;
        EXPECT_EQ(left->mY, done->mY) << inGame;
        for (const Vask::SkelvSlider* slider : {dialog.mSfxSlider, dialog.mMusicSlider})
        {
            // The bar begins SKELV_BUTTON_SLIDER_X inside the slider widget, so the widget itself
            // starts that far left of the check box plate.
            EXPECT_EQ(slider->mX + Vask::SKELV_BUTTON_SLIDER_X, box->mX) << inGame;
            ASSERT_TRUE(slider->mLabelCentreX.has_value());
            // mLabelCentreX is measured from the slider's own left edge, so the slider's position
            // is added before comparing it with the middle of the Help button.
            EXPECT_EQ(slider->mX + *slider->mLabelCentreX, help->mX + help->mWidth / 2) << inGame;
        }
    }
}

// Checks that the text is built as version(build) from the bundle's Info.json, and that a missing
// build number shows as -1.
TEST_F(Options, VersionTextFromTheBundle)
{
    VaskTest::TempDir bundle;
    const struct
    {
        const char* info;
        const wchar_t* text;
    } cases[] = {
        {R"({"CFBundleShortVersionString": "1.2", "CFBundleVersion": "34"})", L"1.2(34)"},
        {R"({"CFBundleShortVersionString": "1.2"})", L"1.2(-1)"},
    };
    for (const auto& c : cases)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the dialog reads it. Opening it again for the second case replaces the
        // old content.
        std::ofstream(bundle.Path() + "/Info.json") << c.info;
        Vask::PlatformEnvironment::SetBundleDir(bundle.Path());
        OptionsDialog dialog(&mApp, false);
        // The bundle directory is a static setting that outlives the test, so it is put back
        // before anything is checked. This works because the dialog has already taken its text in
        // the constructor.
        Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
        EXPECT_EQ(dialog.mVersionText, c.text);
    }
}

// One row of the music slider test: the state before, the value the slider reports, and the state
// expected after it.
struct MusicCase
{
    const char* what;
    bool on;
    double value;
    bool onAfter;
    // How often the looping sounds must be resumed: once when music goes from off to on, otherwise
    // not at all.
    int resumed;
};

class OptionsMusic : public Options, public ::testing::WithParamInterface<MusicCase>
{
};

// Feeds one slider value to an open dialog and checks the switch, the label and the stored volume
// together.
TEST_P(OptionsMusic, SwitchesAtTheThresholdAndStoresTheVolumeLast)
{
    const MusicCase& c = GetParam();
    // Must come before Open, because the slider starts at the stored volume only while music is on
    // and at 0 otherwise.
    mApp.EnableMusic(c.on);
    mApp.SetMusicVolume(0.5);
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mMusicSlider->mValue, c.on ? 0.5 : 0.0);
    dialog->SliderVal(OptionsDialog::ID_MUSIC, c.value);
    EXPECT_EQ(mApp.mMusicAllowed, c.onAfter);
    EXPECT_EQ(dialog->mMusicOn, c.onAfter);
    EXPECT_EQ(mApp.mResumedLoops, c.resumed) << "the looping sounds start again";
    EXPECT_EQ(dialog->mMusicSlider->mLabel, c.onAfter ? L"Music Volume" : L"Music Volume (off)");
    // Switching music off must not replace the reported value. In the first case music ends up
    // off, yet 0.009 is the stored volume.
    EXPECT_DOUBLE_EQ(mApp.GetMusicVolume(), c.value) << "stored even when switched off";
}

// The threshold of 0.01 is strict on both sides: 0.009 switches off and 0.011 switches on, while
// exactly 0.01 leaves the state as it was, on or off.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsMusic,
                         ::testing::Values(MusicCase{"below_switches_off", true, 0.009, false, 0},
                                           MusicCase{"at_stays_on", true, 0.01, true, 0},
                                           MusicCase{"at_stays_off", false, 0.01, false, 0},
                                           MusicCase{"above_switches_on", false, 0.011, true, 1},
                                           MusicCase{"above_while_on", true, 0.5, true, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// Drives the sound slider with mouse events, so that the path from drag to volume, label and click
// is covered as well as SliderVal itself.
TEST_F(Options, SoundSliderClicksOnceOnReleaseAndNamesTheOffState)
{
    mApp.SetSfxVolume(0.5);
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Vask::SkelvSlider* sfx = dialog->mSfxSlider;
    EXPECT_EQ(sfx->mLabel, L"Sound Effects");
    // The orb's left edge can travel the slider's width less the orb's own 20. At a volume of 0.5
    // it stands halfway, and adding 10 puts the pointer on the middle of the orb.
    const int track = sfx->mWidth - 20;
    const int thumb = int(0.5 * track);
    sfx->MouseDown(thumb + 10, 5, 1);
    ASSERT_TRUE(sfx->mDragging);
    // A quarter of the track to the left brings 0.5 down to about 0.25. The next drag goes far
    // past the left end and must stop at 0.
    sfx->MouseDrag(thumb + 10 - track / 4, 5);
    sfx->MouseDrag(-100, 5);
    EXPECT_TRUE(mApp.mSamples.empty()) << "silent while dragging";
    EXPECT_EQ(mApp.GetSfxVolume(), 0.0);
    EXPECT_EQ(sfx->mLabel, L"Sound Effects (off)");
    // Letting go gives the one click, even with the pointer outside the slider.
    sfx->MouseUp(-100, 5, 1);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{Vask::SOUND_BUTTON1});

    // No drag is in progress now, so a value reported directly clicks at once. That makes two
    // samples, and the label loses its "(off)" again.
    dialog->SliderVal(OptionsDialog::ID_SFX, 0.25);
    EXPECT_EQ(sfx->mLabel, L"Sound Effects");
    EXPECT_EQ(mApp.mSamples.size(), 2u);
}

// Open is not used here, as it would wait until the slide is over. No step is run either, so the
// dialog is still moving for all three calls.
TEST_F(Options, SlidersIgnoreTouchesWhileTheDialogSlides)
{
    mApp.SetSfxVolume(0.5);
    mApp.SetMusicVolume(0.5);
    mApp.DoOptionsDialog();
    auto* dialog = Registered<OptionsDialog>(OptionsDialog::kDialogId);
    ASSERT_TRUE(dialog->IsScrolling());
    dialog->SliderVal(OptionsDialog::ID_SFX, 0.0);
    dialog->SliderVal(OptionsDialog::ID_MUSIC, 0.0);
    // Buttons are held back in the same way: neither a sound nor the credits screen may be
    // requested.
    dialog->ButtonDepress(OptionsDialog::ID_CREDITS);
    EXPECT_EQ(mApp.GetSfxVolume(), 0.5);
    EXPECT_EQ(mApp.GetMusicVolume(), 0.5);
    EXPECT_TRUE(mApp.mSamples.empty());
    EXPECT_TRUE(mApp.mShown.empty());
}

// Covers music being turned off behind the open dialog's back. The slider falls to 0, but this
// must not pass for a player's move, which would overwrite the stored 0.7.
TEST_F(Options, MusicSwitchedOffElsewhereDropsTheSliderAndKeepsItsLabel)
{
    mApp.EnableMusic(true);
    mApp.SetMusicVolume(0.7);
    OptionsDialog* dialog = Open();
    mApp.EnableMusic(false);
    // The dialog notices the change when it is updated, so it needs one step.
    Steps(1);
    EXPECT_FALSE(dialog->mMusicOn);
    EXPECT_EQ(dialog->mMusicSlider->mValue, 0.0);
    // The "(off)" ending is added when the slider reports a value, and here it reports none.
    EXPECT_EQ(dialog->mMusicSlider->mLabel, L"Music Volume");
    EXPECT_EQ(mApp.GetMusicVolume(), 0.7) << "nothing reported";
}

TEST_F(Options, StoredVolumesOutsideTheRangeAreClampedOnTheSliders)
{
    // With music off the slider would show 0 whatever is stored, and the upper limit would go
    // untested.
    mApp.EnableMusic(true);
    // Both fields are written directly, so no setter gets a chance to limit the values first.
    mApp.mMusicVolume = 1.7;
    mApp.mSfxVolume = -0.4;
    OptionsDialog dialog(&mApp, false);
    EXPECT_EQ(dialog.mMusicSlider->mValue, 1.0);
    EXPECT_EQ(dialog.mSfxSlider->mValue, 0.0);
    EXPECT_EQ(dialog.mSfxSlider->mLabel, L"Sound Effects (off)");
}

// One row of the demo button test: the progress in both packs and whether it is enough to unlock
// the demonstration.
struct DemoCase
{
    const char* what;
    bool profile;
    // Written to the profile's mMaxStage for the first and second pack. Without a profile they are
    // not used.
    int firstPack, secondPack;
    bool unlocked;
};

class OptionsDemo : public Options, public ::testing::WithParamInterface<DemoCase>
{
};

// Either the board is requested and the options close, or a message appears and nothing else
// changes.
TEST_P(OptionsDemo, StartsTheDemonstrationOrSaysItIsLocked)
{
    const DemoCase& c = GetParam();
    if (c.profile)
    {
        mApp.mPlayerInfo = AddProfile("Ann");
        mApp.mPlayerInfo->mMaxStage[0] = c.firstPack;
        mApp.mPlayerInfo->mMaxStage[1] = c.secondPack;
    }
    // Only the request matters here, so no real board is opened and the mode it was asked for can
    // be read back.
    mApp.mRecordBoard = true;
    mApp.mGameMode = Vask::GAMEMODE_QUICKPLAY;
    OptionsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->ButtonDepress(OptionsDialog::ID_DEMO);
    if (c.unlocked)
    {
        EXPECT_EQ(mApp.mShown, std::vector<std::string>{"board mode 6"});
        EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), nullptr) << "applied and closed";
        EXPECT_EQ(mApp.GetDialog(DialogId::Locked), nullptr);
        return;
    }
    EXPECT_TRUE(mApp.mShown.empty());
    // A refused demonstration must leave the mode alone, or the next game would start in the wrong
    // one.
    EXPECT_EQ(mApp.mGameMode, Vask::GAMEMODE_QUICKPLAY);
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), dialog) << "stays open";
    Vask::SkelvDialog* locked = Registered(DialogId::Locked);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->mDialogHeader, L"Locked");
    EXPECT_NE(locked->mDialogLines.find(L"DEMO MODE LOCKED!"), std::wstring::npos);
    EXPECT_TRUE(locked->mFitFooterButton);
    EXPECT_EQ(locked->mYesButton->mLabel, L"Ok");
    mApp.DialogButtonDepress(DialogId::Locked, Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialog(DialogId::Locked), nullptr);
}

// Stage 2 in the first pack or 13 in the second is enough by itself, and 1 together with 12 is
// not. With no profile the demonstration is open.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsDemo,
                         ::testing::Values(DemoCase{"no_profile", false, 0, 11, true},
                                           DemoCase{"first_pack_stage_2", true, 2, 11, true},
                                           DemoCase{"second_pack_stage_13", true, 0, 13, true},
                                           DemoCase{"locked", true, 1, 12, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// From the menu, both buttons apply the settings, close the options and show their screen. Over a
// board they show the screen but leave the dialog open.
TEST_F(Options, HelpAndCreditsCloseTheOptionsOnlyFromTheMenu)
{
    Vask::PlayerInfo* player = mApp.mPlayerInfo = AddProfile("Ann");
    for (int id : {OptionsDialog::ID_HELP, OptionsDialog::ID_CREDITS})
    {
        OptionsDialog* dialog = Open();
        // The box is ticked in the first pass and cleared in the second, so each pass has to
        // change the profile's setting to succeed.
        dialog->mLeftHandedCheckbox->SetChecked(id == OptionsDialog::ID_HELP, false);
        dialog->ButtonDepress(id);
        EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), nullptr) << id;
        EXPECT_EQ(player->mLeftHanded, id == OptionsDialog::ID_HELP) << "applied: " << id;
        Steps(100);
    }
    EXPECT_EQ(mApp.mShown, (std::vector<std::string>{"help 00", "credits"}));

    mApp.mShown.clear();
    StartBoard(Vask::GAMEMODE_DUEL);
    OptionsDialog* dialog = Open();
    // Both buttons are pressed on the same dialog, which works only because the first press does
    // not close it in a game.
    dialog->ButtonDepress(OptionsDialog::ID_HELP);
    dialog->ButtonDepress(OptionsDialog::ID_CREDITS);
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), dialog) << "stays under the screens in a game";
    EXPECT_EQ(mApp.mShown, (std::vector<std::string>{"help 01", "credits"}));
}

// Done must save the check boxes to the profile, close the dialog and release its hold on the
// board.
TEST_F(Options, DoneAppliesTheBoxesAndRelaysTheBoardForTheHand)
{
    Vask::PlayerInfo* player = mApp.mPlayerInfo = AddProfile("Ann");
    Vask::Board* board = StartBoard(Vask::GAMEMODE_QUICKPLAY);
    OptionsDialog* dialog = Open();
    // The open dialog holds exactly one pause on the board. The count must return to 0 on closing,
    // or the game would stay paused.
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 1);
    dialog->mLeftHandedCheckbox->SetChecked(true, false);
    dialog->ButtonDepress(Vask::Dialog::ID_YES);
    EXPECT_TRUE(player->mLeftHanded);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 0);
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), nullptr);
}

// Presses the same button twice on one dialog: first during play, where it asks, then with the
// results on screen, where it acts without asking.
TEST_F(Options, NewChallengeAnswersAtOnceOnlyWhenTheLevelIsOver)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    Vask::Board* board = StartBoard(Vask::GAMEMODE_CHALLENGE);
    OptionsDialog* dialog = Open();
    dialog->ButtonDepress(OptionsDialog::ID_NEWCHALLENGE);
    EXPECT_EQ(HeaderOf(DialogId::NewChallenge), L"New Challenge?");
    EXPECT_EQ(mApp.mBoard, board) << "the question waits";
    // Answering No leaves the options open, so the dialog pointer is still good for the second
    // press.
    mApp.DialogButtonDepress(DialogId::NewChallenge, Vask::Dialog::ID_NO);

    // Adding the results dialog to the widget manager is what makes the level count as over. Only
    // a plain pointer is handed over, so the board goes on owning the dialog.
    mApp.mWidgetManager->AddWidget(Vask::BoardTestAccess::Of(board)->mEndLevelDialog.get());
    dialog->ButtonDepress(OptionsDialog::ID_NEWCHALLENGE);
    // The board is gone from here on, so the board pointer must not be used again.
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_NE(mApp.mTrophyScreen, nullptr);
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), nullptr);
}

// The level button in each mode and state of the level: the next game at once or the question.
struct LevelCase
{
    const char* what;
    GameMode mode;
    // The three ways a level can be over: already advanced, results on screen, or the rules in the
    // done state. The last one moves on only if the level was won.
    bool advanced, endLevelShowing, levelDone, won;
    bool movesOn;
    // The header of the question. It is empty in rows that move on, where it is not read.
    const wchar_t* question;
};

class OptionsLevelButton : public Options, public ::testing::WithParamInterface<LevelCase>
{
};

// Puts the board into the state of the row, presses the level button and tells the outcomes apart
// by the attempt counter and the question.
TEST_P(OptionsLevelButton, MovesOnOrAsks)
{
    const LevelCase& c = GetParam();
    mApp.mPlayerInfo = AddProfile("Ann");
    mApp.mCurStage = 1;
    mApp.mCurLevel = 2;
    Vask::Board* board = StartBoard(c.mode);
    // Every row has one shot fired, so rows that move on do so because of their own flags and not
    // because the level is untouched.
    Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board)->mLogicMgr)->mShotStats[0].mNumShots = 1;
    Vask::BoardTestAccess::Of(board)->mBookings.mLevelAdvanced = c.advanced;
    if (c.endLevelShowing)
        mApp.mWidgetManager->AddWidget(Vask::BoardTestAccess::Of(board)->mEndLevelDialog.get());
    if (c.levelDone)
    {
        // No orange peg is left on this empty field; a lost level is a duel the other player led.
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board)->mLogicMgr)->mState =
            Vask::LOGIC_LEVELDONE;
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board)->mLogicMgr)->mTwoPlayer = !c.won;
        Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(board)->mLogicMgr)->mScore[1] = c.won ? 0 : 5;
    }
    // Values a new challenge does not start with, so that the reset checked below can be seen.
    Vask::BoardTestAccess::Of(board)->mGameNum = 3;
    Vask::BoardTestAccess::Of(board)->mTrophyLevelIndex = 2;
    // Taken before the press: moving on must raise it by exactly one, asking must leave it
    // unchanged.
    const int attempt = Vask::BoardTestAccess::Of(board)->mLevelAttempt;
    OptionsDialog* dialog = Open();
    dialog->ButtonDepress(OptionsDialog::ID_LEVEL);
    if (c.movesOn)
    {
        EXPECT_EQ(mApp.GetDialog(DialogId::RestartLevel), nullptr);
        EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mLevelAttempt, attempt + 1)
            << "the next game on the board";
        EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), nullptr);
        if (c.mode == Vask::GAMEMODE_CHALLENGE)
        {
            EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mTrophyLevelIndex, 0);
            EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mGameNum, 1) << "from 0, counted by the new game";
        }
        return;
    }
    EXPECT_EQ(HeaderOf(DialogId::RestartLevel), c.question);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mLevelAttempt, attempt);
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), dialog);
    mApp.DialogButtonDepress(DialogId::RestartLevel, Vask::Dialog::ID_NO);
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), dialog) << "cancel keeps the options open";
}

// Both lines of play are covered: a running level asks, with the wording following the mode, and a
// finished one moves on. A level that is done but lost still asks.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsLevelButton,
    ::testing::Values(
        LevelCase{"playing_asks", Vask::GAMEMODE_ADVENTURE, false, false, false, false, false,
                  L"Restart Level?"},
        LevelCase{"advanced", Vask::GAMEMODE_ADVENTURE, true, false, false, false, true, L""},
        LevelCase{"results_showing", Vask::GAMEMODE_ADVENTURE, false, true, false, false, true, L""},
        LevelCase{"level_done_won", Vask::GAMEMODE_QUICKPLAY, false, false, true, true, true, L""},
        LevelCase{"level_done_lost_asks", Vask::GAMEMODE_ADVENTURE, false, false, true, false, false,
                  L"Restart Level?"},
        LevelCase{"challenge_asks", Vask::GAMEMODE_CHALLENGE, false, false, false, false, false,
                  L"Restart Challenge?"},
        LevelCase{"challenge_over", Vask::GAMEMODE_CHALLENGE, false, true, false, false, true, L""}),
    [](const auto& info) { return std::string(info.param.what); });

// Where the check sends the player before the next game.
struct CheckCase
{
    const char* what;
    GameMode mode;
    int stage, level;
    bool advanced;
    bool endLevelWon; // the results were filled for a won adventure level
    // The highest stage reached, compared with the current stage to tell a newly reached stage
    // from a replayed one.
    int maxStage;
    bool storyPending;
    // True means the next game may start at once. False means another screen was shown instead.
    bool result;
    // The request expected from OptionsApp, or an empty string for none.
    const char* shown;
};

class OptionsSafetyCheck : public Options, public ::testing::WithParamInterface<CheckCase>
{
};

// Calls the check directly with no options dialog open, then compares its answer with the screen
// it asked for.
TEST_P(OptionsSafetyCheck, LeadsToTheScreenDue)
{
    const CheckCase& c = GetParam();
    mApp.mPlayerInfo = AddProfile("Ann");
    // The pack is kept both globally and in the application. Both are set before the board opens,
    // so they agree for the rest of the test.
    Vask::SetGameLevelPack(c.mode == Vask::GAMEMODE_ADVENTURE_DUSKLEN ? 1 : 0);
    mApp.SetLevelPack(c.mode == Vask::GAMEMODE_ADVENTURE_DUSKLEN ? 1 : 0);
    Vask::Board* board = StartBoard(c.mode);
    Vask::BoardTestAccess::Of(board)->mBookings.mLevelAdvanced = c.advanced;
    Vask::BoardTestAccess::Of(board)->mEndLevelDialog->mMode =
        c.endLevelWon ? Vask::ENDLEVEL_ADVENTURE_WON : Vask::EndLevelMode(2);
    mApp.mPlayerInfo->SetmMaxStage(c.maxStage);
    mApp.mPlayerInfo->SetmNeedShowStory(c.storyPending);
    // Stage and level are set after StartBoard, so opening the board cannot change them.
    mApp.mCurStage = c.stage;
    mApp.mCurLevel = c.level;
    // Starts as true so that stopping the music can be seen. Only the "story 00" row expects it to
    // be off afterwards; "story 10" leaves it playing.
    mApp.mMenuMusicPlaying = true;
    EXPECT_EQ(OptionsDialog::NextLevelSafteyCheck(&mApp), c.result);
    EXPECT_EQ(mApp.mShown, c.shown[0] ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    EXPECT_EQ(mApp.mMenuMusicPlaying, std::string(c.shown) != "story 00") << "music stopped before the story";
}

// A new stage leads to the trophy room only at its first level and when it is the highest reached:
// stage 4, level 0 with maximum 4 does, but maximum 6 or level 1 goes straight on. The second pack
// shows its progress screen only while a story is pending, and does nothing special if the level
// was not advanced. Quick play goes on even with numbers that would end the first pack.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsSafetyCheck,
    ::testing::Values(
        CheckCase{"first_pack_done", Vask::GAMEMODE_ADVENTURE, 11, 0, true, true, 10, false, false,
                  "story 00"},
        CheckCase{"new_stage", Vask::GAMEMODE_ADVENTURE, 4, 0, true, true, 4, false, false, "trophy room 2"},
        CheckCase{"stage_replayed", Vask::GAMEMODE_ADVENTURE, 4, 0, true, true, 6, false, true, ""},
        CheckCase{"mid_stage", Vask::GAMEMODE_ADVENTURE, 4, 1, true, true, 4, false, true, ""},
        CheckCase{"lost", Vask::GAMEMODE_ADVENTURE, 4, 0, false, false, 4, false, true, ""},
        CheckCase{"second_pack_done", Vask::GAMEMODE_ADVENTURE_DUSKLEN, 23, 0, true, true, 22, false, false,
                  "story 10"},
        CheckCase{"second_pack_story", Vask::GAMEMODE_ADVENTURE_DUSKLEN, 14, 1, true, true, 14, true, false,
                  "progress 1"},
        CheckCase{"second_pack_not_advanced", Vask::GAMEMODE_ADVENTURE_DUSKLEN, 23, 0, false, true, 22, true,
                  true, ""},
        CheckCase{"second_pack_no_story", Vask::GAMEMODE_ADVENTURE_DUSKLEN, 14, 1, true, true, 14, false,
                  true, ""},
        CheckCase{"quick_play", Vask::GAMEMODE_QUICKPLAY, 11, 0, true, true, 11, true, true, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// The back key (Esc): the top dialog answers with its back button; on the board with no dialog
// open the game's menu opens.
TEST_F(Options, BackKeyOnTheBoardOpensTheMenuAndClosesItAgain)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    Vask::Board* board = StartBoard(Vask::GAMEMODE_QUICKPLAY);
    // The return value says whether the key was used. The last test covers the case where it is
    // not.
    ASSERT_TRUE(mApp.BackRequested());
    auto* menu = Registered<OptionsDialog>(OptionsDialog::kDialogId);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mDialogHeader, L"MENU") << "the in-game form";
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 1);
    // The menu was opened by the key and not by Open, so the wait for its slide is repeated here.
    // A second press during the slide would be ignored.
    for (int i = 0; i < 300 && menu->IsScrolling(); ++i)
        Steps(1);

    ASSERT_TRUE(mApp.BackRequested());
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), nullptr);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mPause.mCount, 0);
    EXPECT_EQ(mApp.mBoard, board);
}

// The key counts as No, so a running challenge cannot be lost by pressing it. It must also be used
// up by the question and not open the menu as well.
TEST_F(Options, BackKeyAQuestionIsAnsweredNo)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    Vask::Board* board = StartBoard(Vask::GAMEMODE_CHALLENGE);
    mApp.DoConfirmNewChallengeDialog();
    ASSERT_EQ(HeaderOf(DialogId::NewChallenge), L"New Challenge?");
    ASSERT_TRUE(mApp.BackRequested());
    // Gives the question time to close, and would also bring to light a menu that opened a little
    // later.
    Steps(100);
    EXPECT_EQ(mApp.GetDialog(DialogId::NewChallenge), nullptr);
    EXPECT_EQ(mApp.mBoard, board) << "the game goes on";
    EXPECT_EQ(mApp.GetDialog(OptionsDialog::kDialogId), nullptr) << "the menu does not open with it";
}

// The same key has two results for the name entry, depending on whether a profile is already in
// use.
TEST_F(Options, BackKeyNameEntryIsCancelledOrAskedAgain)
{
    // With a profile to go back to, the entry closes.
    mApp.mPlayerInfo = AddProfile("Ann");
    mApp.DoCreateUserDialog();
    ASSERT_NE(Registered<Vask::NewUserDialog>(Vask::NewUserDialog::kCreateId), nullptr);
    ASSERT_TRUE(mApp.BackRequested());
    Steps(100);
    EXPECT_EQ(mApp.GetDialog(Vask::NewUserDialog::kCreateId), nullptr);

    // The first profile cannot be left out: the game asks for the name again.
    mApp.mPlayerInfo = nullptr;
    mApp.DoCreateUserDialog();
    ASSERT_TRUE(mApp.BackRequested());
    EXPECT_EQ(HeaderOf(DialogId::CreateNameError), L"Enter Your Name");
    // The entry stays open beneath the message, so the player can still type a name.
    EXPECT_NE(mApp.GetDialog(Vask::NewUserDialog::kCreateId), nullptr);
}

// False tells the caller that the key was not used. The options must not open here, since there is
// no board.
TEST_F(Options, BackKeyNothingOpenOffTheBoardDoesNothing)
{
    EXPECT_FALSE(mApp.BackRequested());
    EXPECT_EQ(mApp.GetDialogCount(), 0);
}

} // namespace
