// The continue question: its labels by mode, the two choices above the centred Cancel, and the
// choice buttons that live beside the dialog and leave with it.
#include "game/AppDialogsFixture.h"

#include "framework/widgets/DialogButton.h"
#include "game/Field/LayoutConstants.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/SkelvButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{

using Vask::ContinueDialog;

class Continue : public VaskTest::AppDialogsFixture
{
  protected:
    // The question as the saved-game check opens it.
    ContinueDialog* Open(Vask::GameMode mode, const std::wstring& text = L"Saved game")
    {
        mApp.mGameMode = mode;
        auto* dialog = new ContinueDialog(&mApp, text);
        Vask::PositionDialog(dialog, Vask::DIALOG_CONTINUE_W);
        dialog->DoScroll(1, mApp.mDisplay);
        mApp.AddDialog(dialog->mId, dialog);
        return dialog;
    }

    // Runs update steps until the question has slid in.
    void SlideIn(ContinueDialog* dialog)
    {
        for (int i = 0; i < 300 && dialog->IsScrolling(); ++i)
            Steps(1);
    }

    // A saved game of the current mode, so the answers' erasing can be seen.
    std::string WriteSave()
    {
        const std::string path = mApp.mPlayerInfo->GetSavedGameName(mApp.mGameMode, 0);
        WriteFile(path, "saved");
        return path;
    }
};

TEST_F(Continue, SecondChoiceNamesTheRestartOfAnAdventureElseANewGame)
{
    const struct
    {
        Vask::GameMode mode;
        const wchar_t* restart;
    } cases[] = {
        {Vask::GAMEMODE_ADVENTURE, L"Restart Level"}, {Vask::GAMEMODE_ADVENTURE_DUSKLEN, L"Restart Level"},
        {Vask::GAMEMODE_QUICKPLAY, L"New Game"},      {Vask::GAMEMODE_DUEL, L"New Game"},
        {Vask::GAMEMODE_CHALLENGE, L"New Game"},
    };
    for (const auto& c : cases)
    {
        mApp.mGameMode = c.mode;
        ContinueDialog modeDialog(&mApp, L"text");
        EXPECT_EQ(modeDialog.mDialogHeader, L"Continue Game?");
        EXPECT_EQ(modeDialog.mYesButton->mLabel, L"Cancel");
        EXPECT_EQ(modeDialog.mContinueButton->mLabel, L"Continue");
        EXPECT_EQ(modeDialog.mRestartButton->mLabel, c.restart) << int(c.mode);
        EXPECT_EQ(modeDialog.mTextAlign, 0) << "the summary is centred";
    }
}

TEST_F(Continue, ChoicesStandSideBySideAboveTheCentredCancel)
{
    ContinueDialog* dialog = Open(Vask::GAMEMODE_QUICKPLAY);
    SlideIn(dialog);
    EXPECT_EQ(dialog->mWidth, Vask::DIALOG_CONTINUE_W);
    // The text keeps an even margin inside the frame on either side; the buttons span the frame's
    // width.
    const int insetLeft = dialog->mButtonInsetLeft;
    const int insetRight = dialog->mButtonInsetRight;
    EXPECT_EQ(insetLeft, insetRight);
    EXPECT_EQ(dialog->mContentInsets.mLeft, dialog->mContentInsets.mRight) << "even margins";
    EXPECT_GE(dialog->mContentInsets.mLeft, insetLeft + Vask::DIALOG_CONTINUE_TEXT_MARGIN_X);
    const int bw = (dialog->mWidth - dialog->mBackgroundInsets.mLeft - dialog->mBackgroundInsets.mRight -
                    insetLeft - insetRight - 2 * dialog->mButtonSidePadding - dialog->mButtonHorzSpacing) /
                   2;
    ASSERT_GT(bw, 0);
    Vask::DialogButton* cancel = dialog->mYesButton;
    Vask::SkelvButton* left = dialog->mContinueButton;
    Vask::SkelvButton* right = dialog->mRestartButton;
    EXPECT_EQ(cancel->mWidth, bw);
    EXPECT_EQ(cancel->mX, dialog->mX + dialog->mWidth / 2 - bw / 2);
    EXPECT_EQ(left->mWidth, bw);
    EXPECT_EQ(right->mWidth, bw);
    EXPECT_EQ(left->mHeight, 40) << "a third of the button image";
    // The rows stand well apart, about as far as the columns' faces, not a sliver between them.
    EXPECT_GE(cancel->mY - (left->mY + left->mHeight), left->mHeight / 2);
    EXPECT_EQ(right->mY, left->mY);
    EXPECT_EQ(left->mX,
              dialog->mX + insetLeft + dialog->mBackgroundInsets.mLeft + dialog->mButtonSidePadding);
    EXPECT_EQ(right->mX, left->mX + bw + dialog->mButtonHorzSpacing);
}

// The question is as tall as its content: a short summary leaves no empty band above the choices,
// Cancel still stands inside it, and trailing line breaks of the summary add no blank lines.
TEST_F(Continue, HeightFollowsTheSummary)
{
    ContinueDialog* dialog = Open(Vask::GAMEMODE_QUICKPLAY, L"Level: Apple Rain\nScore: 1\n\n");
    SlideIn(dialog);
    EXPECT_EQ(dialog->mDialogLines, L"Level: Apple Rain\nScore: 1");
    EXPECT_LT(dialog->mHeight, Vask::SCREEN_HEIGHT / 2 + 40);
    const Vask::DialogButton* cancel = dialog->mYesButton;
    EXPECT_LE(cancel->mY + cancel->mHeight, dialog->mY + dialog->mHeight);
}

TEST_F(Continue, ChoiceButtonsStandInFrontAndLeaveWithTheDialog)
{
    ContinueDialog* dialog = Open(Vask::GAMEMODE_QUICKPLAY);
    const auto& widgets = mApp.mWidgetManager->mWidgets;
    const auto at = [&](const Vask::Widget* widget)
    { return std::find(widgets.begin(), widgets.end(), widget); };
    ASSERT_NE(at(dialog->mContinueButton), widgets.end());
    ASSERT_NE(at(dialog->mRestartButton), widgets.end());
    EXPECT_LT(std::distance(widgets.begin(), at(dialog)),
              std::distance(widgets.begin(), at(dialog->mContinueButton)));
    EXPECT_LT(std::distance(widgets.begin(), at(dialog->mContinueButton)),
              std::distance(widgets.begin(), at(dialog->mRestartButton)));
    mApp.KillDialog(dialog);
    Steps(1);
    EXPECT_EQ(mApp.mWidgetManager->mWidgets.size(), 0u) << "the dialog and both choices have gone";
}

TEST_F(Continue, CancelKeepsTheSavedGameAndEachChoiceErasesIt)
{
    mApp.mPlayerInfo = AddProfile("Ann");
    ContinueDialog* dialog = Open(Vask::GAMEMODE_QUICKPLAY);
    const std::string path = WriteSave();
    SlideIn(dialog);
    dialog->ButtonDepress(Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialog(ContinueDialog::kDialogId), nullptr);
    Steps(200);
    EXPECT_TRUE(mApp.mWidgetManager->mWidgets.empty()) << "slid off and deleted with its choices";
    EXPECT_TRUE(std::filesystem::exists(path));

    // New Game without a main menu: the file goes, nothing starts, and the killed dialog's
    // handler still ends safely (its deletion waits for the next update).
    dialog = Open(Vask::GAMEMODE_QUICKPLAY);
    SlideIn(dialog);
    dialog->ButtonDepress(1);
    EXPECT_EQ(mApp.GetDialog(ContinueDialog::kDialogId), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
    Steps(1);
    EXPECT_TRUE(mApp.mWidgetManager->mWidgets.empty());
}

} // namespace
