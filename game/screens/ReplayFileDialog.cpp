#include "game/screens/ReplayFileDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/PathUtil.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/CGPointOps.h"
#include "framework/widgets/DrawStretchableImage.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/ReplayDialog.h"
#include "game/records/LevelInfo.h"
#include "game/records/ReplayFile.h"
#include "game/records/StageMgr.h"
#include "game/roles/AppRoles.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ReplayThumbnailsWidget.h"
#include "game/ui/EditDialog.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ImageMgr.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace Vask
{

namespace
{

// The shaded frame behind the list reaches this far past the pane, in layout units of the 480x320
// class, and further below it by the foot where the scroll cues stand.
constexpr int kPaneFrame = 3;
// The scroll bar inside the pane's right edge, in the same units: its gap from the rows and its
// width, that of the pane's indicator picture. Past the bar the backdrop's frame gives it the rows'
// left margin.
constexpr int kBarGap = 4;
constexpr int kBarWidth = 4;
// Between the rows of buttons (Edit and Delete over Play and Main Menu), in the same units.
constexpr int kButtonRowGap = 6;
// How far the screen behind the browser, its own backdrop, is dimmed.
constexpr int kBackdropDim = 120;

// The rows' width in a pane of the given width: the bar's room kept clear at the right while the
// list overflows the pane, the whole width while it fits.
int RowsWidth(int paneWidth, int paneHeight, int listHeight)
{
    return listHeight > paneHeight ? paneWidth - (kBarGap + kBarWidth) * LayoutUnit() : paneWidth;
}

// A slim bar at the pane's right edge, beside the rows: a dark track as tall as the pane, and in
// it, always shown, the thumb the pane's own indicator draws there while a finger is on the list,
// in the same picture and place, so that the indicator's flash only lights the one bar. Nothing
// while the whole list fits.
void DrawScrollBar(Graphics* g, const SkelvScrollWidget* pane)
{
    const TRect<int> bar = pane->GetVerticalIndicatorRect();
    const int total = pane->mClient != nullptr ? pane->mClient->mHeight : 0;
    Image* thumb = IMAGE_DLG_SCROLL_INDICATOR;
    if (bar.mHeight <= 0 || total <= pane->mHeight || thumb == nullptr)
        return;
    g->SetColor(Color(0, 0, 0, 127));
    g->FillRect(pane->mX + bar.mX, pane->mY, bar.mWidth, pane->mHeight);
    g->SetColor(Color::White);
    DrawVerticalStretchableImage(g, thumb,
                                 TRect<int>(pane->mX + bar.mX, pane->mY + bar.mY, bar.mWidth, bar.mHeight));
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

} // namespace

ReplayFileDialog::ReplayFileDialog(AppRoles* app, bool fresh)
    : SkelvDialog(kDialogId, true, app->mLoc.GetString(0x161, L"Show Replay"), L"", L"", 2), mApp(app),
      mBoard(app->mBoard)
{
    // Only the browser's own backdrop stands behind it: dimmed less than a screen behind a dialog,
    // it still reads as the dialog's navy.
    mDimAlpha = kBackdropDim;
    gReplayRowHeight = REPLAY_FILE_THUMB_H + REPLAY_FILE_CAPTION_H + 2 * REPLAY_FILE_THUMB_GAP_W;
    mApp->UnloadMainMenuResources();
    mApp->LoadQuickplayResources();

    mScrollWidget = new SkelvScrollWidget();
    mScrollWidget->mShowScrollCues = true;
    mScrollWidget->mCuesInFoot = true;
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
    mThumbnailsWidget = new ReplayThumbnailsWidget(mApp);
    mScrollWidget->AddWidget(mThumbnailsWidget);

    mEditButton = MakeButton(EDIT, this, mApp->mLoc.GetString(0x162, L"Edit"));
    mDeleteButton = MakeButton(DELETE, this, mApp->mLoc.GetString(0x163, L"Delete"));

    mThumbnailsWidget->LoadReplayInfo();
    if (!fresh)
    {
        mScrollWidget->SetScrollOffset(CGPointMake(0.0f, float(mApp->mReplayListOffset)), false);
        // The list may have shrunk since the selection was remembered.
        mThumbnailsWidget->mSelectedIndex = mApp->mReplayListSelection;
        mThumbnailsWidget->ClampSelection();
    }
    if (mYesButton != nullptr)
        mYesButton->mLabel = mApp->mLoc.GetString(0x164, L"Play");
    if (mNoButton != nullptr)
        mNoButton->mLabel = mApp->mLoc.GetString(0x165, L"Main Menu");

    AddWidget(mScrollWidget);
    for (SkelvButton* button : {mDeleteButton, mEditButton})
        if (button != nullptr)
            AddWidget(button);
}

ReplayFileDialog::~ReplayFileDialog()
{
    mApp->UnloadQuickplayResources();
    for (Widget* child : {static_cast<Widget*>(mScrollWidget), static_cast<Widget*>(mDeleteButton),
                          static_cast<Widget*>(mEditButton)})
    {
        if (child == nullptr)
            continue;
        RemoveWidget(child);
        delete child;
    }
}

int ReplayFileDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

void ReplayFileDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    if (mYesButton != nullptr && mNoButton != nullptr)
    {
        constexpr int kAbove = LAYOUT_SAME_WIDTH | LAYOUT_SAME_HEIGHT | LAYOUT_ABOVE | LAYOUT_SAME_LEFT;
        // The two rows of buttons keep the block's height with a clear gap between them: each
        // face gives up half of it, Play and Main Menu at their tops.
        const int gap = kButtonRowGap * LayoutUnit();
        mYesButton->Resize(mYesButton->mX, mYesButton->mY + gap / 2, mYesButton->mWidth,
                           mYesButton->mHeight - gap / 2);
        mNoButton->Layout(LAYOUT_SAME_WIDTH | LAYOUT_SAME_HEIGHT | LAYOUT_RIGHT_OF | LAYOUT_SAME_TOP,
                          mYesButton);
        // Play and Main Menu stand in the manager, Edit and Delete inside the browser.
        for (auto [button, below] : {std::pair{mEditButton, mYesButton}, std::pair{mDeleteButton, mNoButton}})
        {
            if (button == nullptr)
                continue;
            button->Layout(kAbove, below);
            button->Move(button->mX - x, button->mY - y - gap);
        }
    }
    const int width = w - REPLAY_FILE_DIALOG_OFFSET_W;
    // The pane shows whole rows, none cut by its foot, over the scroll cues' foot; the backdrop
    // round both stands in the middle of its space.
    const int frame = kPaneFrame * LayoutUnit();
    const int foot = SkelvScrollWidget::CueFootHeight();
    const int pitch = ReplayThumbnailsWidget::RowPitch();
    const int room = REPLAY_FILE_SCROLL_H - 2 * frame - foot;
    const int rows = std::max(1, (room + REPLAY_FILE_ROW_GAP_W) / pitch);
    const int paneH = rows * pitch - REPLAY_FILE_ROW_GAP_W;
    const int listH = mThumbnailsWidget->GetPreferredHeight();
    mThumbnailsWidget->Resize(0, mThumbnailsWidget->mY, RowsWidth(width, paneH, listH), listH);
    mScrollWidget->Resize(REPLAY_FILE_DIALOG_X, REPLAY_FILE_DIALOG_Y + frame + (room - paneH) / 2, width,
                          paneH);
    mScrollWidget->SetRows(0, pitch, REPLAY_FILE_ROW_GAP_W);
    mScrollWidget->ClientSizeChanged();
}

void ReplayFileDialog::Draw(Graphics* g)
{
    // Nothing stands behind the browser: the dialog's striped fill covers the whole display round
    // it (the margins of a taller display, the frame's rounded corners), dimmed as the screen behind
    // a dialog. It slides with the browser, which rests centred.
    const int left = (mApp->mWidth - mWidth) / 2, top = (mApp->mHeight - mHeight) / 2;
    DrawDialogFill(g,
                   TRect<int>(-left - DIALOG_FILL_MARGIN_LEFT, -top - DIALOG_FILL_MARGIN_TOP,
                              mApp->mWidth + DIALOG_FILL_MARGIN_LEFT + DIALOG_FILL_MARGIN_RIGHT,
                              mApp->mHeight + DIALOG_FILL_MARGIN_TOP + DIALOG_FILL_MARGIN_BOTTOM),
                   kDialogFillBody, kDialogFillStripe);
    SkelvDialog::Draw(g);
    DrawPaneBackdrop(g, mScrollWidget, kPaneFrame * LayoutUnit(), SkelvScrollWidget::CueFootHeight());
    DrawScrollBar(g, mScrollWidget);
}

void ReplayFileDialog::ButtonDepress(int id)
{
    const int selected = mThumbnailsWidget->mSelectedIndex;
    switch (id)
    {
    case EDIT:
    {
        if (selected < 0)
            return;
        auto* dialog =
            new EditDialog(kEditDialogId, mApp->mLoc.GetString(0x16E, L"Edit Replay"),
                           mApp->mLoc.GetString(0x16F, L"Enter a description for this replay."), false);
        if (dialog->mYesButton != nullptr)
            dialog->mYesButton->mLabel = mApp->mLoc.GetString(0x23D, L"OK");
        if (dialog->mNoButton != nullptr)
            dialog->mNoButton->mLabel = mApp->mLoc.GetString(0x23E, L"Cancel");
        dialog->mDialogListener = this;
        dialog->SetString(mThumbnailsWidget->mFileInfos[size_t(selected)].mCaption);
        dialog->PlaceForCaption(mApp->mWidth);
        mApp->AddDialog(kEditDialogId, dialog);
        return;
    }
    case DELETE:
    {
        if (selected < 0)
            return;
        SkelvDialog* dialog = mApp->DoDialogScroll(
            kDeleteDialogId, true, mApp->mLoc.GetString(0x16A, L"Delete Replay?"),
            mApp->mLoc.GetString(0x16B, L"Are you sure you want to delete the replay?"), L"", 1);
        if (dialog == nullptr)
            return;
        if (dialog->mYesButton != nullptr)
            dialog->mYesButton->mLabel = mApp->mLoc.GetString(0x16C, L"Delete");
        if (dialog->mNoButton != nullptr)
            dialog->mNoButton->mLabel = mApp->mLoc.GetString(0x16D, L"Cancel");
        dialog->mDialogListener = this;
        RepositionDialog(dialog);
        return;
    }
    case ID_YES:
        if (HandleYes())
            KillDialog();
        return;
    case ID_NO:
        KillDialog();
        mApp->ShowMainMenu();
        return;
    default:
        return;
    }
}

void ReplayFileDialog::DialogButtonDepress(int dialogId, int buttonId)
{
    const auto id = DialogId(dialogId);
    if (id == kEditDialogId && buttonId == ID_YES)
    {
        if (FinishRenameFile())
            mApp->DoScrollOff(kEditDialogId);
        return;
    }
    if (id == kDeleteDialogId && buttonId == ID_YES)
        FinishDeleteFile();
    mApp->DoScrollOff(id);
}

void ReplayFileDialog::ShowFileError(const std::wstring& text)
{
    if (SkelvDialog* error =
            mApp->DoDialogScroll(kFileErrorDialogId, true, mApp->mLoc.GetString(0x167, L"File Error"), text,
                                 mApp->mLoc.GetString(0x169, L"Ok"), 3))
        RepositionDialog(error);
}

bool ReplayFileDialog::HandleYes(bool)
{
    const int selected = mThumbnailsWidget->mSelectedIndex;
    if (selected < 0)
        return false;
    mApp->mReplayListOffset = mThumbnailsWidget->mY;
    mApp->mReplayListSelection = selected;
    const ReplayThumbnailsWidget::FileInfo& info = mThumbnailsWidget->mFileInfos[size_t(selected)];
    if (!info.mProblem.empty())
    {
        ShowFileError(info.mProblem + ReplayFile::kCannotPlayText);
        return false;
    }

    if (mBoard == nullptr)
    {
        mBoard = new Board(mApp);
        mBoard->Resize(0, 0, mWidth, mHeight);
        mBoard->SetVisible(false);
        mApp->mWidgetManager->AddWidget(mBoard);
        mBoard->Levels().Reset();
        mApp->mBoard = mBoard;
    }

    const std::string& path = info.mPath;
    if (!mApp->FileExists(path) || !LoadFile(path))
    {
        // The file may have changed since the list was made: a file still there says why it
        // cannot play, and its row says so from now on.
        const std::wstring problem = ReplayFile::LoadProblem(path);
        if (problem.empty())
            ShowFileError(mApp->mLoc.GetString(0x168, L"Unable to open replay file."));
        else
        {
            mThumbnailsWidget->mFileInfos[size_t(selected)].mProblem = problem;
            ShowFileError(problem + ReplayFile::kCannotPlayText);
        }
        return false;
    }

    if (ImageMgr* images = mApp->GetImageMgr())
        images->Clear();
    mBoard->SetReplayViewer(false);
    ReplayDialog* bar = mBoard->ReplayControls();
    if (bar->mWidgetManager != nullptr)
        bar->mWidgetManager->RemoveWidget(bar);
    bar->SetMode(mBoard->ReplayInfo().mMode, mBoard->ReplayInfo().mPoints.size() > 1, true);
    for (MarqueeWidget* marquee : {mBoard->Marquees().mLeft, mBoard->Marquees().mRight})
    {
        if (marquee == nullptr)
            continue;
        marquee->Resume();
        marquee->SetRepeats(0);
        marquee->SetVisible(true);
    }
    mBoard->SetUseCharacterColors(true);
    mBoard->Record().ShowReplay(0);
    bar->mReplayIndex = 0;
    // The pack of the replayed level.
    if (const LevelInfo* level = mApp->mStageMgr->GetLevelInfoByName(GetFileName(mBoard->LevelName(), true)))
        mApp->SetLevelPack(level->mStageNum < StageMgr::FIRST_PACK_STAGES ? 0 : 1);
    mBoard->Pause(false);
    mBoard->Levels().PlayMusic();
    if (!mBoard->mVisible)
    {
        mApp->CheckScrollOff(mApp->mMainMenu, WidgetScroll(1), true);
        mApp->CleanupScreens(false, true);
        mApp->ScrollOn(mBoard);
        mBoard->SetVisible(true);
    }
    return true;
}

void ReplayFileDialog::KillDialog()
{
    mApp->KillDialog(kDialogId);
    if (mBoard == nullptr)
        return;
    if (mBoard->mWidgetManager != nullptr)
        mBoard->mWidgetManager->SetFocus(mBoard);
    mBoard->Pause(false);
}

bool ReplayFileDialog::LoadFile(const std::string& path)
{
    return mBoard != nullptr && mBoard->Record().LoadReplayFile(path);
}

void ReplayFileDialog::RepositionDialog(Dialog* dialog)
{
    if (dialog == nullptr)
        return;
    // The Edit button stands inside the browser, the message in the manager.
    int y = mY + (mEditButton != nullptr ? mEditButton->mY : 0) - dialog->mHeight;
    y = std::max({y, 10, mY});
    dialog->Resize(dialog->mX, y, dialog->mWidth, dialog->mHeight);
    if (auto* game = dynamic_cast<SkelvDialog*>(dialog))
        game->DoScroll(1, mApp->mDisplay);
}

bool ReplayFileDialog::FinishRenameFile()
{
    auto* edit = dynamic_cast<EditDialog*>(mApp->GetDialog(kEditDialogId));
    const int selected = mThumbnailsWidget->mSelectedIndex;
    if (edit == nullptr || selected < 0)
        return true;
    ReplayThumbnailsWidget::FileInfo& info = mThumbnailsWidget->mFileInfos[size_t(selected)];
    const std::wstring caption = edit->GetString();
    if (caption.empty() || SameIgnoringCase(caption, info.mCaption))
        return true;
    if (!mApp->ChangeReplayCaption(info.mPath, caption))
        return false;
    info.mCaption = caption;
    return true;
}

bool ReplayFileDialog::FinishDeleteFile()
{
    const int selected = mThumbnailsWidget->mSelectedIndex;
    if (selected < 0)
        return true;
    if (!Win32Emulation::DeleteFileA(mThumbnailsWidget->mFileInfos[size_t(selected)].mPath.c_str()))
    {
        ShowFileError(L"Unable to delete the replay file.");
        return false;
    }
    mThumbnailsWidget->LoadReplayInfo();
    const int listH = mThumbnailsWidget->GetPreferredHeight();
    mThumbnailsWidget->Resize(mThumbnailsWidget->mX, mThumbnailsWidget->mY,
                              RowsWidth(mScrollWidget->mWidth, mScrollWidget->mHeight, listH), listH);
    mScrollWidget->ClientSizeChanged();
    return true;
}

} // namespace Vask
