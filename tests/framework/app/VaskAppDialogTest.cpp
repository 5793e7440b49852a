/*
 * Checks how an application creates, registers, replaces, removes and destroys dialogs, and how
 * button events travel back to it. The fixture builds an application whose dialog factory returns
 * a test dialog of known height that logs its own deletion. Calls to DoDialog, AddDialog and
 * KillDialog are then compared with three records: the registry, the widget manager and the log.
 * Leaving the registry and being deleted are separate steps, so several tests look before and
 * after UpdateFrames. The last test uses the ordinary dialog and taps its real button through the
 * widget manager.
 */
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"

#include "TestApp.h"

using namespace Vask;
using namespace VaskTest;

namespace
{

// A dialog that needs 100 pixels of height and logs its deletion.
struct TallDialog : Dialog
{
    TallDialog(std::vector<std::string>* log, int id, bool modal)
        : Dialog(nullptr, nullptr, id, modal, L"head", L"lines", L"foot", 0), log(log)
    {
    }
    // mId belongs to the base, which is still whole while this body runs. The log must outlive the
    // dialog.
    ~TallDialog() override { log->push_back("dialog " + std::to_string(mId) + " deleted"); }
    int GetPreferredHeight(int width) override
    {
        askedWidth = width;
        return 100;
    }
    std::vector<std::string>* log;
    // Stays -1 until a layout asks for the height, which is how a test tells that no layout took
    // place.
    int askedWidth = -1;
};

struct DialogApp : TestApp
{
    Dialog* NewDialog(int id, bool modal, const std::wstring&, const std::wstring&, const std::wstring&,
                      int) override
    {
        // The strings and the last argument are dropped, as the test dialog has fixed ones. The
        // caller takes over the raw pointer.
        return new TallDialog(dialogLog, id, modal);
    }
    // Outlives the application, whose destructor deletes the dialogs still registered.
    std::vector<std::string>* dialogLog = nullptr;
};

struct Dialogs : AppTest
{
    void SetUp() override
    {
        AppTest::SetUp();
        app = std::make_unique<DialogApp>();
        // Must be set before the first dialog is made, because NewDialog hands this pointer on and
        // every deletion writes through it.
        app->dialogLog = &dialogLog;
        app->mWidth = 480;
        app->mHeight = 320;
        app->Init();
    }
    std::vector<std::string> dialogLog;
    // The application writes its settings when it goes: before the fixture's folders do.
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<DialogApp> app;
};

} // namespace

TEST_F(Dialogs, WidthZeroDialogIsPlacedOnTheScreen)
{
    auto* dialog = static_cast<TallDialog*>(app->DoDialog(1, false, L"h", L"l", L"f", 0));
    // The screen is 480 by 320. The width is half of 480, and x is (480 - 240) / 2 = 120. The top
    // at 64 is a fifth of 320, not the centred (320 - 100) / 2 = 110.
    EXPECT_EQ(dialog->askedWidth, 240);
    EXPECT_EQ(dialog->mX, 120);
    EXPECT_EQ(dialog->mY, 64);
    EXPECT_EQ(dialog->mWidth, 240);
    EXPECT_EQ(dialog->mHeight, 100);
    EXPECT_TRUE(app->mWidgetManager->HasWidget(dialog));

    auto* sized = new TallDialog(&dialogLog, 2, false);
    // A dialog that already has a size keeps its rectangle when added, and is not asked for a
    // height.
    sized->Resize(5, 6, 70, 80);
    app->AddDialog(sized);
    EXPECT_EQ(sized->askedWidth, -1);
    EXPECT_EQ((std::vector<int>{sized->mX, sized->mY, sized->mWidth, sized->mHeight}),
              (std::vector<int>{5, 6, 70, 80}));
    EXPECT_EQ(app->GetDialog(2), sized);
    EXPECT_EQ(app->GetDialogCount(), 2);
}

TEST_F(Dialogs, ReplacingAnIdQueuesTheOldDialog)
{
    Dialog* first = app->DoDialog(5, false, L"", L"", L"", 0);
    Dialog* second = app->DoDialog(5, false, L"", L"", L"", 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(app->GetDialogCount(), 1);
    EXPECT_EQ(app->GetDialog(5), second);
    // The pointer to the first dialog may still be used here, since its deletion waits for
    // UpdateFrames. After that call it dangles.
    EXPECT_FALSE(app->mWidgetManager->HasWidget(first));
    EXPECT_EQ(app->mDialogList, (std::list<Dialog*>{second}));
    EXPECT_TRUE(dialogLog.empty()) << "deleted later, not inside the call";
    app->UpdateFrames();
    EXPECT_EQ(dialogLog, (std::vector<std::string>{"dialog 5 deleted"}));
    EXPECT_EQ(app->GetDialog(6), nullptr);
    EXPECT_FALSE(app->KillDialog(6));
}

TEST_F(Dialogs, ModalDialogsStackAndUnstack)
{
    Dialog* first = app->DoDialog(1, true, L"", L"", L"", 0);
    Dialog* second = app->DoDialog(2, true, L"", L"", L"", 0);
    EXPECT_EQ(Count(app->log, "modal open"), 2);
    EXPECT_EQ(app->mWidgetManager->GetBaseModal(), second);

    // Kills the lower of the two modals, by pointer. The upper one must remain the base modal, so
    // removal cannot simply pop the top of the stack.
    EXPECT_TRUE(app->KillDialog(first));
    EXPECT_EQ(Count(app->log, "modal close"), 1);
    EXPECT_EQ(app->GetDialog(2), second);
    EXPECT_EQ(app->mWidgetManager->GetBaseModal(), second);

    EXPECT_TRUE(app->KillDialog(2));
    EXPECT_EQ(Count(app->log, "modal close"), 2);
    EXPECT_EQ(app->mWidgetManager->GetBaseModal(), nullptr);
    EXPECT_EQ(app->mWidgetManager->GetModalDepth(), 0u);
}

TEST_F(Dialogs, KillWithoutRemovalLeavesTheDialogToTheCaller)
{
    Dialog* dialog = app->DoDialog(3, false, L"", L"", L"", 0);
    // A value other than 0, so that the 0 read below must have been written by KillDialog.
    dialog->mResult = -1;
    EXPECT_TRUE(app->KillDialog(3, false, false));
    EXPECT_EQ(dialog->mResult, 0);
    EXPECT_EQ(app->GetDialogCount(), 0);
    EXPECT_TRUE(app->mWidgetManager->HasWidget(dialog));
    app->UpdateFrames();
    EXPECT_TRUE(dialogLog.empty());
    // The manager still holds the pointer, so the dialog has to leave it before the delete.
    app->mWidgetManager->RemoveWidget(dialog);
    delete dialog;
}

TEST_F(Dialogs, ButtonsBecomeDerivedIds)
{
    Dialog* dialog = app->DoDialog(7, false, L"", L"", L"", 0);
    EXPECT_EQ(dialog->mResult, Dialog::NO_RESULT);
    dialog->ButtonPress(Dialog::ID_YES);
    dialog->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(dialog->mResult, Dialog::ID_YES);
    dialog->ButtonDepress(Dialog::ID_NO);
    // An id that is neither yes nor no: it adds no log entry and leaves the result at ID_NO. The
    // yes button of dialog 7 is reported as 2000 + 7, the no button as 3000 + 7.
    dialog->ButtonPress(1234);
    dialog->ButtonDepress(1234);
    EXPECT_EQ(dialog->mResult, Dialog::ID_NO);
    EXPECT_EQ(app->log, (std::vector<std::string>{"press 2007", "depress 2007", "depress 3007"}));

    // The same answers reach the application through its listener interface.
    DialogListener& listener = *app;
    // No dialog 9 was registered: the derived id comes from the two arguments alone, 3000 + 9.
    listener.DialogButtonDepress(9, Dialog::ID_NO);
    EXPECT_EQ(app->log.back(), "depress 3009");
}

TEST_F(Dialogs, AddedDialogKeepsItsOwnListener)
{
    struct NotingListener : DialogListener
    {
        void DialogButtonDepress(int dialogId, int buttonId) override
        {
            // Packs both ids into one number: 11 * 10000 plus an ID_YES of 1000 gives the 111000
            // expected below.
            heard.push_back(dialogId * 10000 + buttonId);
        }
        std::vector<int> heard;
    } own;
    auto* dialog = new Dialog(nullptr, nullptr, 11, false, L"", L"", L"", 0, &own);
    app->AddDialog(dialog);
    dialog->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(own.heard, (std::vector<int>{111000}));
    EXPECT_TRUE(app->log.empty()) << "the application hears nothing of a dialog with its own listener";
}

TEST_F(Dialogs, DestructionDeletesRegisteredDialogs)
{
    app->DoDialog(8, false, L"", L"", L"", 0);
    app->DoDialog(4, true, L"", L"", L"", 0);
    app.reset();
    // Dialog 4 goes before dialog 8 although it was made later. The log can be read now because it
    // belongs to the fixture and not to the application.
    EXPECT_EQ(dialogLog, (std::vector<std::string>{"dialog 4 deleted", "dialog 8 deleted"}));
}

using DialogTaps = AppTest;

TEST_F(DialogTaps, YesButtonReachesTheApplicationAsItsOwnButton)
{
    TestApp app;
    app.mWidth = 480;
    app.mHeight = 320;
    app.Init();
    // The plain TestApp has no TallDialog factory, and a last argument of 1 yields a dialog with a
    // yes button.
    Dialog* dialog = app.DoDialog(7, true, L"", L"", L"", 1);
    ASSERT_NE(dialog->mYesButton, nullptr);
    // Placed by the registry: 240 wide at (120, 64), its yes button in the row at the bottom.
    EXPECT_EQ(dialog->mHeight, dialog->GetPreferredHeight(240));
    const TRect<int> yes = dialog->mYesButton->GetRect();
    _Touch touch;
    // Five pixels inside the button's corner. The touch goes straight to the widget manager, so no
    // orientation mapping is applied to it.
    touch.location = {float(yes.mX + 5), float(yes.mY + 5)};
    app.mWidgetManager->TouchBegan(&touch);
    touch.location = {float(yes.mX + 5), float(yes.mY + 5)};
    app.mWidgetManager->TouchEnded(&touch);
    EXPECT_EQ(app.log, (std::vector<std::string>{"modal open", "press 2007", "depress 2007"}));
    EXPECT_EQ(dialog->mResult, Dialog::ID_YES);
    EXPECT_TRUE(app.KillDialog(7));
    // Reads a member of the killed dialog, which works only while its deletion is still waiting
    // for a later frame update.
    EXPECT_FALSE(app.mWidgetManager->HasWidget(dialog->mYesButton)) << "the buttons leave with the dialog";
}
