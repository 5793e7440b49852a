// The menu's side screens: the more-games list read from its XML file, the update notice and the
// rate prompt with the conditions that arm it.
#include "game/AppTestSteps.h"
#include "game/BoardFixture.h"
#include "game/GameWidgetsFixture.h"
#include "game/records/PlayerDataFixture.h"

#include "framework/app/VaskTracker.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/dialogs/RateViewController.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MoreGamesListWidget.h"
#include "game/screens/UpdateAvailibleScreen.h"
#include "game/screens/UpdateAvailibleWidget.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/RecordingUrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Vask::MoreGamesListWidget;

// The expected rows are written as image, a space and link, so one string comparison covers both
// fields and the order of the entries.
struct ListCase
{
    const char* name;
    std::wstring xml;
    std::vector<std::string> rows; // image + " " + link
    std::wstring caption;
};

// An entry counts only with both an image and a link that is not empty. The order of its
// attributes, unknown extra attributes and the way the element is closed make no difference.
TEST(MoreGamesList, EntriesAndCaptionFollowTheFile)
{
    const std::vector<ListCase> cases = {
        {"entries in file order, incomplete ones skipped",
         L"<games><entry image=\"a.png\" link=\"http://a\"/><entry link=\"http://b\"/>"
         L"<entry image=\"c.png\" link=\"\"/><entry extra=\"x\" link=\"http://d\" "
         L"image=\"d.png\"></entry></games>",
         {"a.png http://a", "d.png http://d"},
         L""},
        {"the last caption wins", L"<g><lexText>First</lexText><lexText>Second</lexText></g>", {}, L"Second"},
        {"a nested element cuts the caption",
         L"<g><lexText>Before <b>bold</b> after</lexText></g>",
         {},
         L"after"},
        {"a comment does not", L"<g><lexText>Be<!-- note -->fore</lexText></g>", {}, L"Before"},
        {"malformed XML keeps what came before",
         L"<g><lexText>Kept</lexText><entry image=\"a.png\" link=\"l\"/><entry image=\"b.png\" link=",
         {"a.png l"},
         L"Kept"},
        {"case matters", L"<g><Entry image=\"a.png\" link=\"l\"/><LexText>no</LexText></g>", {}, L""},
    };
    // In the nested case the text before the inner element is dropped, the inner text is not taken
    // and the space before the last word is trimmed, leaving only "after". A comment does not
    // break the text, so "Be" and "fore" join.
    for (const ListCase& c : cases)
    {
        Vask::XMLParser parser;
        parser.SetStringSource(c.xml);
        // Both outputs start empty for each case, so nothing found in one document can pass for a
        // result of the next.
        std::vector<MoreGamesListWidget::Entry> entries;
        std::wstring caption;
        MoreGamesListWidget::ReadList(parser, entries, caption);
        std::vector<std::string> rows;
        for (const auto& entry : entries)
            rows.push_back(entry.mImage + " " + entry.mLink);
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(caption, c.caption) << c.name;
    }
}

// An application over a documents folder and a settings store of its own, with the button art
// the screens need; links and settings land in the test.
class SideScreens : public VaskTest::PlayerDataFixture
{
  protected:
    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        // The settings folder and the link opener are replaced before the app is prepared, so that
        // whatever the app reads, writes or opens from then on stays in the test.
        Vask::Preferences::SetSharedDirectory(mSettings.Path());
        // The opener of headless runs: web addresses only.
        Vask::PlatformEnvironment::SetURLOpener([this](const std::string& url) { return mOpener.Open(url); });
        VaskTest::PrepareApp(mApp, 480, 320);
        mGlobals.Set(&Vask::FONT_BUTTON, &mFont);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON3, &mButtons);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_ORANGE, &mButtons);
    }
    void TearDown() override
    {
        // The app is shut down while its opener, settings folder and art are still in place. The
        // opener is removed afterwards because its lambda holds a pointer to this fixture, which
        // is about to go away.
        mApp.Shutdown();
        Vask::PlatformEnvironment::SetURLOpener(nullptr);
        Vask::Preferences::SetSharedDirectory(Vask::Preferences::DefaultDirectory());
        Vask::PlatformEnvironment::SetBundleDir("");
        PlayerDataFixture::TearDown();
    }

    // A new profile each call.
    Vask::PlayerInfo* AddProfile()
    {
        // The running number gives each profile a name of its own, Ann0, Ann1 and so on, so a
        // later call in the same test does not ask for a name already in use.
        mApp.mPlayerInfo = mApp.mProfileMgr->AddProfile("Ann" + std::to_string(mProfiles++));
        return mApp.mPlayerInfo;
    }

    // Members are destroyed in reverse order, so the app outlives the art, the font and the opener
    // declared after it. That is why TearDown shuts it down first.
    VaskTest::BoardTestApp mApp;
    VaskTest::TempDir mSettings;
    VaskTest::GlobalSwap mGlobals;
    VaskTest::TenPixelFont mFont;
    // The art is 120 high in three rows, so one cel is 40 high, the height the rate prompt's
    // buttons are checked for.
    VaskTest::SizedImage mButtons{60, 120, 1, 3};
    Vask::RecordingUrlOpener mOpener;
    int mProfiles = 0;
};

// Taps are mapped to rows by height alone. The rows are 40 and 30 high with a gap between them,
// and a tap in the gap or below the last row must open nothing.
TEST_F(SideScreens, ARowOpensItsLinkOnlyInsideItsBand)
{
    MoreGamesListWidget list(&mApp);
    EXPECT_EQ(list.GetPreferredHeight(), 0);
    // A tap on a list that has no rows yet must simply do nothing.
    list.MouseUp(10, 0, 1);
    list.AddRow(new VaskTest::SizedImage(100, 40), "http://first");
    list.AddRow(nullptr, "http://no-banner"); // a banner that failed to load gives no row
    list.AddRow(new VaskTest::SizedImage(300, 30), "http://second");
    EXPECT_EQ(list.mGames.size(), 2u);
    const int gap = MoreGamesListWidget::RowGap(); // the banners' gap taps no row
    // The taps below try the first and the last line of the gap, at 40 and 40 + gap - 1. Those are
    // two different lines only if the gap is larger than 1.
    ASSERT_GT(gap, 1);
    // The gap stands between rows only, with none above the first or below the last.
    EXPECT_EQ(list.GetPreferredHeight(), 40 + gap + 30);

    struct Tap
    {
        int y;
        const char* opens;
    };
    // Each band includes its first line and excludes the one after its last. The first row takes 0
    // to 39, and the second takes the 30 lines from 40 + gap to 40 + gap + 29.
    for (const Tap& tap :
         {Tap{0, "http://first"}, Tap{39, "http://first"}, Tap{40, nullptr}, Tap{40 + gap - 1, nullptr},
          Tap{40 + gap, "http://second"}, Tap{40 + gap + 29, "http://second"}, Tap{40 + gap + 30, nullptr}})
    {
        mOpener.Clear();
        list.MouseUp(5000, tap.y, 1); // only the height picks the row
        EXPECT_EQ(mOpener.Opened(),
                  tap.opens ? std::vector<std::string>{tap.opens} : std::vector<std::string>{})
            << tap.y;
    }
}

TEST_F(SideScreens, UpdateNoticeShowsTheProfilesTextAndMainMenuEndsIt)
{
    Vask::PlayerInfo* profile = AddProfile();
    ASSERT_NE(profile, nullptr);
    // Main Menu has to bring the count straight to 0 from any of these values. Starting at 3 and 2
    // as well as 1 tells that apart from taking one off.
    for (int count : {3, 2, 1})
    {
        profile->mUpdateNoticeText = L"Version 2 is out.";
        profile->mUpdateNoticeCount = count;
        // The flag is cleared first, so finding it set at the end shows that the button press set
        // it.
        profile->mDirty = false;
        auto* screen = new Vask::UpdateAvailibleScreen(&mApp);
        screen->Resize(0, 0, 480, 320);
        EXPECT_EQ(screen->mDialogHeader, L"Update Available!");
        EXPECT_EQ(screen->mUpdateWidget->mText, L"Version 2 is out.");
        EXPECT_EQ(screen->mUpdateWidget->GetPreferredHeight(), Vask::UPDATEAVAILSCREEN_WIN_HEIGHT);
        // The button stands centred under the text box, inside the screen.
        const Vask::Widget* box = screen->mScrollWidget;
        const Vask::Widget* button = screen->mMainMenuButton;
        // Halving whole numbers can shift either centre by a pixel, hence the tolerance of 1.
        EXPECT_NEAR(button->mX + button->mWidth / 2, box->mX + box->mWidth / 2, 1);
        EXPECT_GT(button->mY, box->mY + box->mHeight);
        EXPECT_LE(button->mY + button->mHeight, 320);
        screen->ButtonDepress(0);
        EXPECT_EQ(profile->mUpdateNoticeCount, count) << "only Main Menu ends the notice";
        screen->ButtonDepress(Vask::UpdateAvailibleScreen::kMainMenuButtonId);
        EXPECT_EQ(profile->mUpdateNoticeCount, 0);
        EXPECT_TRUE(profile->mDirty) << "the next save keeps the notice ended";
        delete screen;
    }
}

// Goes through the prompt's whole life once for each answer: shown as the modal widget, darkened,
// answered, taken out of the tree and deleted by the next app step.
TEST_F(SideScreens, RatePromptDarkensAndEachAnswerIsRecordedAndLeaves)
{
    AddProfile();
    for (int answer : {Vask::RateViewController::RATE_NOW, Vask::RateViewController::RATE_LATER,
                       Vask::RateViewController::NO_THANKS})
    {
        // Both stored answers are removed, since one left by the round before would decide what
        // IsAppReadyToRate says in this one. The launch count of 7 lets the reset to 0 after a
        // later answer be seen.
        Vask::Preferences::Shared().Remove("kVaskAppRated");
        Vask::Preferences::Shared().Remove("kVaskAppDeclinedToRate");
        Vask::VaskTracker::sharedInstance()->setLaunchCount(7);
        mOpener.Clear();
        mApp.ShowRateView();
        Vask::RateViewController* prompt = mApp.mRateView;
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(VaskTest::InWidgetTree(mApp, prompt));
        EXPECT_EQ(mApp.mWidgetManager->mBaseModalWidget, prompt);

        // One column of three buttons, one cel of the button art high, 8 apart.
        std::vector<int> xs, ys;
        for (Vask::SkelvButton* b :
             {prompt->mRateNowButton, prompt->mRateLaterButton, prompt->mNoThanksButton})
        {
            EXPECT_EQ(b->mParent, prompt);
            EXPECT_EQ(b->mHeight, 40);
            xs.push_back(b->mX);
            ys.push_back(b->mY);
        }
        EXPECT_EQ(xs, std::vector<int>(3, Vask::RATE_BOX_BTN_X_OFFSET));
        const int top = Vask::RATE_BOX_Y + Vask::RATE_BOX_BTN_Y_OFFSET;
        // A button 40 high and a space of 8 put the tops 48 apart, so the third stands 96 below
        // the first.
        EXPECT_EQ(ys, (std::vector<int>{top, top + 48, top + 96}));

        std::vector<float> alphas;
        // The alpha rises by 10 an update and reaches 100 on the tenth. The two updates after that
        // show that it stops there.
        for (int i = 0; i < 12; ++i)
        {
            prompt->Update();
            alphas.push_back(prompt->mFadeAlpha);
        }
        EXPECT_EQ(alphas[0], 10.0f);
        EXPECT_EQ(alphas[9], 100.0f);
        EXPECT_EQ(alphas[11], 100.0f);

        prompt->ButtonDepress(answer);
        // The app lets go of the prompt at once but does not delete it yet, so its fields may
        // still be read here. After the RunAppSteps call below the pointer is dead and must not be
        // used.
        EXPECT_EQ(mApp.mRateView, nullptr);
        EXPECT_FALSE(VaskTest::InWidgetTree(mApp, prompt));
        EXPECT_EQ(prompt->mRateNowButton->mParent, nullptr) << "the buttons leave with the prompt";
        EXPECT_NE(mApp.mWidgetManager->mBaseModalWidget, prompt);
        VaskTest::RunAppSteps(mApp, 1); // deleted after the update

        // Rating and declining both end the invitation for good, while a later answer keeps the
        // app ready and starts the launch count again from 0.
        const bool ready = Vask::IsAppReadyToRate();
        if (answer == Vask::RateViewController::RATE_NOW)
        {
            EXPECT_FALSE(ready);
            ASSERT_EQ(mOpener.Opened().size(), 1u) << "the store's review page";
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for the prefix.
            EXPECT_EQ(mOpener.Opened()[0].rfind("https://", 0), 0u);
            EXPECT_NE(mOpener.Opened()[0].find("review"), std::string::npos);
        }
        else if (answer == Vask::RateViewController::RATE_LATER)
        {
            EXPECT_TRUE(ready);
            EXPECT_EQ(Vask::GetAppLaunchCount(), 0);
        }
        else
        {
            EXPECT_FALSE(ready);
            EXPECT_TRUE(mOpener.Opened().empty());
        }
    }
    int32_t shown = 0;
    // The count is not reset between rounds, so the three showings add up to 3.
    mApp.RegistryReadInteger("ShowedAppRaterCount", &shown);
    EXPECT_EQ(shown, 3) << "every showing counts";

    // Addresses other than web pages are refused on the way out.
    mOpener.Clear();
    // OpenURL must answer false, and the address must not be recorded by the opener either.
    EXPECT_FALSE(mApp.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(mApp.OpenURL("javascript:alert(1)"));
    EXPECT_TRUE(mOpener.Opened().empty());
}

// An invitation never shown before is due at the third launch if there is progress. Otherwise it
// takes five launches, with or without progress. On top of that the device must be online, the
// first day must be over, the player must not have declined and no dialog may be open.
TEST_F(SideScreens, RateInvitationIsArmedOnlyWhenDueOnlineReadyAndAfterTheFirstDay)
{
    struct Case
    {
        const char* name;
        bool profile;
        // A stage of 2 counts as progress and 0 as none. The value is left unused when the case
        // has no profile.
        int firstStage; // the first pack's last adventure stage
        int launches;
        int shownBefore; // "ShowedAppRaterCount"
        bool online, dayPassed, declined, dialog;
        bool armed;
    };
    const std::vector<Case> cases = {
        {"first run", true, 2, 9, 0, true, false, false, false, false},
        {"third launch a day later with progress", true, 2, 3, 0, true, true, false, false, true},
        {"shown before: only five launches", true, 2, 3, 1, true, true, false, false, false},
        {"five launches without progress", true, 0, 5, 1, true, true, false, false, true},
        {"offline", true, 2, 5, 0, false, true, false, false, false},
        {"declined", true, 2, 5, 0, true, true, true, false, false},
        {"a dialog is open", true, 2, 5, 0, true, true, false, true, false},
        {"no profile is no progress", false, 0, 3, 0, true, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        // The profile of the case before is dropped first, so that the case without one really has
        // none.
        mApp.mPlayerInfo = nullptr;
        if (c.profile)
            AddProfile()->mLastStageStage[0] = c.firstStage;
        // The flag is written even when it is false, which clears a refusal set by an earlier
        // case.
        Vask::Preferences::Shared().Set("kVaskAppDeclinedToRate", c.declined);
        Vask::Preferences::Shared().Remove("kVaskAppRated");
        mApp.RegistryWriteInteger("ShowedAppRaterCount", c.shownBefore);
        Vask::VaskTracker::sharedInstance()->setLaunchCount(c.launches);
        Vask::PlatformEnvironment::SetReachability(
            Vask::PlatformEnvironment::ReachabilityFlags{c.online, false, false});
        mApp.mFirstLaunchDayPassed = c.dayPassed;
        // A new menu for each case starts with its bubble as the constructor leaves it, so one
        // armed earlier cannot carry over.
        Vask::MainMenu menu(&mApp);
        mApp.mMainMenu = &menu;
        // The dialog has to be open before the conditions are checked and is closed afterwards, as
        // it would otherwise block the cases that follow.
        Vask::Dialog* dialog = c.dialog ? mApp.DoDialog(99, true, L"Open", L"", L"OK", 1) : nullptr;
        mApp.CheckConditionsToRate();
        EXPECT_EQ(menu.mShowRateBubble, c.armed) << c.name;
        if (dialog != nullptr)
            mApp.KillDialog(99);
        // The menu is a local of the loop body, so the app's pointer is cleared before the menu is
        // destroyed.
        mApp.mMainMenu = nullptr;
    }
}

} // namespace
