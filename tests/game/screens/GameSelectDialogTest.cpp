// The level-pack choice: its answers by type and button, and the place of its pack pictures.
#include "game/MenuFixture.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/RecordingFont.h"

#include "game/Field/LayoutConstants.h"
#include "game/screens/GameSelectDialog.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Vask::GameSelectDialog;
using VaskTest::BoardLog;

// What became of the dialog after an answer.
enum class After
{
    Open,       // still registered and shown
    Closed,     // unregistered and off the screen at once
    SlidingOff, // unregistered, sliding off the top
};

class GameSelect : public VaskTest::MenuFixture
{
  protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_BORRIN_BIG, &mFirstPicture);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_DUSKLEN_BIG, &mSecondPicture);
        mApp.mMainMenu = new Vask::MainMenu(&mApp);
        mApp.mWidgetManager->AddWidget(mApp.mMainMenu);
        mApp.mLog.clear();
    }

    // Opens the dialog the way the application does: placed, registered under its id.
    GameSelectDialog* Open(int type)
    {
        auto* dialog = new GameSelectDialog(&mApp, L"", type);
        Vask::PositionDialog(dialog, mApp.mWidth);
        mApp.AddDialog(GameSelectDialog::kDialogId, dialog);
        return dialog;
    }

    After StateOf(GameSelectDialog* dialog)
    {
        if (mApp.GetDialog(GameSelectDialog::kDialogId) == dialog && InTree(dialog))
            return After::Open;
        if (!InTree(dialog))
            return After::Closed;
        return dialog->IsScrolling() ? After::SlidingOff : After::Open;
    }

    VaskTest::SizedImage mFirstPicture{160, 88};
    VaskTest::SizedImage mSecondPicture{150, 80};
};

struct AnswerCase
{
    int type;
    int button;
    bool hasSave;
    BoardLog log;
    int pack; // the current level pack afterwards; -1 unchanged
    After after;
};

TEST_F(GameSelect, AnswersByTypeAndButton)
{
    const std::vector<AnswerCase> cases = {
        {Vask::GAME_SELECT_ADVENTURE, 0, false, {"start game 1"}, -1, After::Closed},
        {Vask::GAME_SELECT_ADVENTURE, 1, false, {"start game 8"}, -1, After::Closed},
        {Vask::GAME_SELECT_ADVENTURE, 1000, false, {}, -1, After::SlidingOff},
        // Without a saved game the main menu opens the challenge picker (no profile: never locked).
        {Vask::GAME_SELECT_CHALLENGE, 0, false, {"check save", "challenge picker 1"}, 0, After::Closed},
        {Vask::GAME_SELECT_CHALLENGE, 1, false, {"check save", "challenge picker 1"}, 1, After::Closed},
        // A saved challenge is offered first; the menu starts nothing.
        {Vask::GAME_SELECT_CHALLENGE, 1, true, {"check save"}, 1, After::Closed},
        {Vask::GAME_SELECT_CHALLENGE, 1000, false, {}, -1, After::SlidingOff},
        {Vask::GAME_SELECT_STATS, 0, false, {"adventure screen 0"}, 0, After::Closed},
        {Vask::GAME_SELECT_STATS, 1, false, {"adventure screen 1"}, 1, After::Closed},
        {Vask::GAME_SELECT_STATS, 1000, false, {"main menu"}, -1, After::SlidingOff},
        // Any other id is ignored.
        {Vask::GAME_SELECT_STATS, 2, false, {}, -1, After::Open},
        {Vask::GAME_SELECT_ADVENTURE, 1001, false, {}, -1, After::Open},
    };
    for (const AnswerCase& c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", button " + std::to_string(c.button));
        // Start from the other pack so that a change shows.
        const int before = c.pack == 0 ? 1 : 0;
        mApp.SetLevelPack(before);
        mApp.mGameMode = Vask::GAMEMODE_QUICKPLAY;
        mApp.mHasSave = c.hasSave;
        GameSelectDialog* dialog = Open(c.type);
        mApp.mLog.clear();

        dialog->ButtonDepress(c.button);

        EXPECT_EQ(mApp.mLog, c.log);
        EXPECT_EQ(StateOf(dialog), c.after);
        const bool choosesPack = c.pack >= 0;
        EXPECT_EQ(Vask::SkelvanderApp::mGameLevelPack, choosesPack ? c.pack : before);
        EXPECT_EQ(Vask::GetGameLevelPack(), choosesPack ? c.pack : before);
        EXPECT_EQ(mApp.mGameMode, choosesPack ? Vask::GAMEMODE_CHALLENGE : Vask::GAMEMODE_QUICKPLAY);
        mApp.KillDialog(GameSelectDialog::kDialogId);
        Steps(60); // slides end, deferred deletions run
    }
}

TEST_F(GameSelect, PackButtonsLiveBesideTheDialogWhileItIsShown)
{
    GameSelectDialog* dialog = Open(Vask::GAME_SELECT_ADVENTURE);
    ASSERT_NE(dialog->mPackButton0, nullptr);
    ASSERT_NE(dialog->mPackButton1, nullptr);
    EXPECT_TRUE(InTree(dialog->mPackButton0));
    EXPECT_TRUE(InTree(dialog->mPackButton1));
    EXPECT_EQ(dialog->mPackButton0->mParent, dialog->mParent) << "widgets of the manager, not children";

    // Their presses reach the dialog.
    mApp.mLog.clear();
    dialog->mPackButton1->mListener->ButtonDepress(dialog->mPackButton1->mId);
    EXPECT_EQ(mApp.mLog, BoardLog{"start game 8"});
    EXPECT_FALSE(InTree(dialog->mPackButton0)) << "removed with the dialog";
    EXPECT_FALSE(InTree(dialog->mPackButton1));
    Steps(2);
}

TEST_F(GameSelect, LayoutOfThePicturesAndTheMainMenuButton)
{
    GameSelectDialog* dialog = Open(Vask::GAME_SELECT_CHALLENGE);
    EXPECT_EQ(dialog->mHeight, Vask::SCREEN_HEIGHT);
    Vask::SkelvButton* first = dialog->mPackButton0;
    Vask::SkelvButton* second = dialog->mPackButton1;
    Vask::DialogButton* back = dialog->mYesButton;

    // One cel of each picture.
    EXPECT_EQ(first->mWidth, 160);
    EXPECT_EQ(first->mHeight, 44);
    EXPECT_EQ(second->mWidth, 150);
    EXPECT_EQ(second->mHeight, 40);

    const Vask::Insets& bg = dialog->mBackgroundInsets;
    const Vask::Insets& ct = dialog->mContentInsets;
    const int column = (dialog->mWidth - ct.mLeft - ct.mRight - bg.mLeft - bg.mRight -
                        2 * dialog->mButtonSidePadding - dialog->mButtonHorzSpacing) /
                       2;
    // Each picture in the middle of its column...
    const int firstColumn =
        dialog->mX + bg.mLeft + ct.mLeft + dialog->mButtonSidePadding + mApp.mDisplay.gutterWidth / 2;
    EXPECT_EQ(first->mX, firstColumn + (column - 160) / 2);
    EXPECT_EQ(second->mX, firstColumn + column + dialog->mButtonHorzSpacing + (column - 150) / 2);

    // ...and both centred on one line, halfway between the top of the content and the Main Menu
    // button.
    const int middle = dialog->GetTop() + (back->mY - dialog->GetTop()) / 2;
    EXPECT_EQ(first->mY, middle - 44 / 2);
    EXPECT_EQ(second->mY, middle - 40 / 2);

    EXPECT_EQ(back->mWidth, column);
    EXPECT_EQ(back->mX, dialog->mX + dialog->mWidth / 2 - column / 2);

    // A move of the dialog (a slide) takes the pictures along.
    const int firstY = first->mY;
    dialog->Move(dialog->mX, dialog->mY - 100);
    EXPECT_EQ(first->mY, firstY - 100);
    EXPECT_EQ(second->mY - first->mY, 44 / 2 - 40 / 2);
}

// The dialog writes its title and nothing under it: no name of the mode the pack is picked for.
TEST_F(GameSelect, NoModeNameUnderTheTitle)
{
    VaskTest::RecordingFont font;
    mGlobals.Set(&Vask::FONT_OVERLOAD16OUTLINE, &font);
    for (int type : {Vask::GAME_SELECT_ADVENTURE, Vask::GAME_SELECT_CHALLENGE, Vask::GAME_SELECT_STATS})
    {
        GameSelectDialog dialog(&mApp, L"", type);
        dialog.Resize(0, 0, mApp.mWidth, Vask::SCREEN_HEIGHT);
        EXPECT_TRUE(dialog.mDialogLines.empty()) << type;
        font.mLines->clear();
        Vask::Graphics g;
        g.mClipRect = Vask::TRect<int>(-10000, -10000, 20000, 20000);
        dialog.Draw(&g);
        for (const auto& line : *font.mLines)
            for (const wchar_t* name : {L"ADVENTURE", L"CHALLENGE", L"STATS"})
                EXPECT_EQ(Vask::StringToUpper(line.text).find(name), std::wstring::npos) << type;
    }
}

TEST_F(GameSelect, NoAnswerWhileSlidingOff)
{
    GameSelectDialog* dialog = Open(Vask::GAME_SELECT_ADVENTURE);
    dialog->ButtonDepress(Vask::Dialog::ID_YES);
    ASSERT_TRUE(dialog->IsScrolling());
    mApp.mLog.clear();
    dialog->ButtonDepress(0);
    EXPECT_TRUE(mApp.mLog.empty()) << "a pack tapped as the dialog leaves starts nothing";
    const Vask::SkelvButton* pack = dialog->mPackButton0; // the slide's end deletes the dialog
    Steps(60);
    EXPECT_FALSE(InTree(dialog));
    EXPECT_FALSE(InTree(pack));
}

TEST_F(GameSelect, MissingPicturesLeaveOnlyTheMainMenuButton)
{
    Vask::IMAGE_DLG_BUTTON_BORRIN_BIG = nullptr; // the fixture puts the old value back
    GameSelectDialog* dialog = Open(Vask::GAME_SELECT_STATS);
    EXPECT_EQ(dialog->mPackButton0, nullptr);
    EXPECT_NE(dialog->mPackButton1, nullptr);
    dialog->ButtonDepress(Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.mLog, BoardLog{"main menu"});
    Steps(60);
}

TEST_F(GameSelect, FinishSlidesTheOpenDialogOffAndShowsTheMenu)
{
    mApp.FinishGameSelectDialog();
    EXPECT_TRUE(mApp.mLog.empty()) << "nothing open: nothing happens";

    GameSelectDialog* dialog = Open(Vask::GAME_SELECT_STATS);
    mApp.mLog.clear();
    mApp.FinishGameSelectDialog();
    EXPECT_EQ(mApp.mLog, BoardLog{"main menu"});
    EXPECT_EQ(StateOf(dialog), After::SlidingOff);
    Steps(60);
    EXPECT_FALSE(InTree(dialog));
}

} // namespace
