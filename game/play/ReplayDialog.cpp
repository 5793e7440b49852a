/*
 * Runs the bar of play, save and stop buttons shown with a replay. SetMode picks the snapshot to
 * play and the buttons on show, and the layout and the frame's size both follow from which buttons
 * are visible. Update watches the pointer and holds the field in slow motion while the board is
 * pressed. Saving spans two calls: SaveReplay pauses the board and opens a description dialog, and
 * DialogButtonDepress takes the answer, writes the file and ends the pause.
 */
#include "game/play/ReplayDialog.h"

#include "framework/app/VaskPlatform.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/play/DialWidget.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/EditDialog.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <vector>

namespace Vask
{

namespace
{

constexpr int kSlowMoSpeed = 250;
constexpr int kZoomHidesFrame = 10;

std::string ReplayPath(int number)
{
    return GetDocumentsDir() + "userdata/replays/Replay" + std::to_string(number) + ".qrl";
}

bool Exists(const std::string& path)
{
    // With an error code the check does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

ReplayDialog::ReplayDialog(Board* board) : SkelvDialog(kDialogId, true, L"", L"", L"", 0), mBoard(board)
{
    // The board's overlay (its top effect and text layers) draws over the bar.
    mPriority = 0;
    mFastSlideOff = false;
    Image* images[3] = {IMAGE_IP_PLAYBUTTON, IMAGE_IP_SAVEBUTTON, IMAGE_IP_STOPBUTTON};
    // The ids double as indexes into the pictures and mButtons, so they must stay consecutive and
    // in this order. A button that could not be made stays null, which the other methods allow
    // for.
    for (int id = PLAY; id <= STOP; ++id)
    {
        mButtons[id] = MakeEmbeddedButton(id, this, images[id], false);
        if (mButtons[id] != nullptr)
            AddWidget(mButtons[id]);
    }
    SetMode(false, false, true);
}

ReplayDialog::~ReplayDialog()
{
    for (SkelvButton*& button : mButtons)
    {
        if (button == nullptr)
            continue;
        // Taken out of the bar before it is deleted, so the widget list never holds a dead button.
        RemoveWidget(button);
        delete button;
        button = nullptr;
    }
}

int ReplayDialog::SnapshotCount() const
{
    return static_cast<int>(mBoard->ReplayInfo().mPoints.size());
}

// Settles the snapshot index before the buttons. An index outside the list becomes -1, and
// several-snapshot mode then turns -1 into the newest entry: with 3 snapshots, index 5 becomes -1
// and then 2. With fewer than two snapshots that mode is refused.
void ReplayDialog::SetMode(bool fileReplay, bool multiSnapshot, bool reset)
{
    mFileReplay = fileReplay;
    mSlowMo = false;
    const int count = SnapshotCount();
    if (reset || mReplayIndex < 0 || mReplayIndex >= count)
        mReplayIndex = -1;
    mMultiSnapshot = multiSnapshot;
    if (mMultiSnapshot)
    {
        if (count < 2)
            mMultiSnapshot = false;
        else if (mReplayIndex < 0 || mReplayIndex >= count)
            mReplayIndex = count - 1;
    }
    // A replay file watched from the browser cannot be saved again.
    if (mButtons[SAVE] != nullptr)
        mButtons[SAVE]->SetVisible(!(mFileReplay && !mBoard->ReplayViewer() && !mMultiSnapshot));
    // Must come after the save button's visibility is set, because the layout counts visible
    // buttons.
    PlaceButtons();
}

// Changes only whether the buttons react to the pointer; they stay visible, so the layout does not
// move.
void ReplayDialog::SetMouseVisibility(bool visible)
{
    for (SkelvButton* button : mButtons)
        if (button != nullptr)
            button->mMouseVisible = visible;
}

// True while the right button is held with the pointer over the board itself, not over this bar.
bool ReplayDialog::IsFast() const
{
    const WidgetManager* manager = mBoard->App()->mWidgetManager;
    return manager != nullptr && manager->mOverWidget == mBoard && manager->IsRightButtonDown();
}

void ReplayDialog::BlinkDoneButton()
{
    if (mButtons[STOP] != nullptr)
        mButtons[STOP]->Blink(10, true);
}

void ReplayDialog::StopBlinkingButtons()
{
    if (mButtons[STOP] != nullptr)
        mButtons[STOP]->StopBlink();
}

void ReplayDialog::RemovedFromManager(WidgetManager* manager)
{
    SkelvDialog::RemovedFromManager(manager);
}

int ReplayDialog::GetPreferredHeight(int)
{
    return IMAGE_IP_REPLAYFRAME != nullptr ? IMAGE_IP_REPLAYFRAME->GetHeight() : 0;
}

void ReplayDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    PlaceButtons();
}

// With all buttons shown each takes its own fixed height; with fewer, the first sits one top
// margin inside the shortened frame and the rest follow at the pitch between the first two.
void ReplayDialog::PlaceButtons()
{
    std::vector<SkelvButton*> shown;
    for (SkelvButton* button : mButtons)
        if (button != nullptr && button->mVisible)
            shown.push_back(button);
    const bool all = shown.size() == std::size(mButtons);
    const int ys[3] = {REPLAY_BUTTON1_Y, REPLAY_BUTTON2_Y, REPLAY_BUTTON3_Y};
    // Fewer buttons keep the full bar's pitch, together in the frame's middle.
    const TRect<int> frame = FrameRect();
    int y = frame.mY + REPLAY_BUTTON1_Y;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        shown[i]->Resize(REPLAY_BUTTON_X, all ? ys[i] : y, shown[i]->mWidth, shown[i]->mHeight);
        y += REPLAY_BUTTON2_Y - REPLAY_BUTTON1_Y;
    }
}

TRect<int> ReplayDialog::FrameRect() const
{
    const int height = IMAGE_IP_REPLAYFRAME != nullptr ? IMAGE_IP_REPLAYFRAME->GetHeight() : 0;
    const int width = IMAGE_IP_REPLAYFRAME != nullptr ? IMAGE_IP_REPLAYFRAME->GetWidth() : 0;
    int count = 0, last = 0;
    for (const SkelvButton* button : mButtons)
        if (button != nullptr && button->mVisible)
        {
            ++count;
            last = button->mHeight;
        }
    // With no button or all of them the frame is the whole picture.
    if (count == 0 || count == int(std::size(mButtons)))
        return TRect<int>(0, 0, width, height);
    // The frame closes round the buttons shown, with the full bar's margins above and below.
    const int inner = (count - 1) * (REPLAY_BUTTON2_Y - REPLAY_BUTTON1_Y) + last;
    // Pitch runs from top to top, so the last button's height is added once. With a pitch of 60, a
    // margin of 20, buttons 50 high and a picture of 220, two buttons need 60 + 50 + 40 = 150, and
    // the frame starts at (220 - 150) / 2 = 35.
    const int framed = std::min(height, inner + 2 * REPLAY_BUTTON1_Y);
    return TRect<int>(0, (height - framed) / 2, width, framed);
}

void ReplayDialog::Draw(Graphics* g)
{
    if (mBoard->Zoom().mFade >= kZoomHidesFrame || IMAGE_IP_REPLAYFRAME == nullptr)
        return;
    const TRect<int> frame = FrameRect();
    // At full height the picture is drawn as it is; a shorter frame is fitted by the box drawing.
    if (frame.mHeight == IMAGE_IP_REPLAYFRAME->GetHeight())
        g->DrawImage(IMAGE_IP_REPLAYFRAME, 0, 0);
    else
        g->DrawImageBox(frame, IMAGE_IP_REPLAYFRAME);
}

bool ReplayDialog::FingerOnBoard() const
{
    const WidgetManager* manager = mBoard->App()->mWidgetManager;
    return manager != nullptr && manager->mOverWidget == mBoard && manager->IsLeftButtonDown();
}

// Compares the finger with mSlowMo, so the field is told only when the state changes. Nothing
// changes while the bar is scrolling or outside a widget manager.
void ReplayDialog::Update()
{
    SkelvDialog::Update();
    if (IsScrolling() || mWidgetManager == nullptr)
        return;
    if (FingerOnBoard())
    {
        if (!mSlowMo)
        {
            mSlowMo = true;
            mBoard->Field().SetSlowMo(true, kSlowMoSpeed);
        }
    }
    else if (mSlowMo)
    {
        mSlowMo = false;
        mBoard->Field().SetSlowMo(false, kSlowMoSpeed);
    }
}

void ReplayDialog::ButtonPress(int id)
{
    SkelvDialog::ButtonPress(id);
    // The finger is over the bar now, so the next update turns this off again.
    if (id == STOP)
    {
        // The flag has to be set along with the field's slow motion, or Update would see nothing
        // to undo.
        mSlowMo = true;
        mBoard->Field().SetSlowMo(true, kSlowMoSpeed);
    }
}

void ReplayDialog::ButtonDepress(int id)
{
    if (IsScrolling())
        return;
    switch (id)
    {
    case PLAY:
        // A snapshot taken in fever restarts the game mode's music before it is shown.
        if (mBoard->Logic()->Snapshot().mFever)
            mBoard->Levels().PlayMusic();
        mBoard->Record().ShowReplay(mReplayIndex);
        break;
    case SAVE:
        SaveReplay();
        break;
    case STOP:
        // In this mode stop opens the replay file dialog and leaves the replay itself running
        // here; the clean-up below is for the other case.
        if (mBoard->ReplayInfo().mMode)
        {
            mBoard->App()->DoReplayFileDialog(true, false);
            break;
        }
        // Ending the replay also gives the board its normal controls back: the dial, the replay
        // button and the texts in the score pods.
        mBoard->Record().EndReplay();
        mBoard->Dial()->Reset();
        if (mBoard->ReplayButton() != nullptr)
            mBoard->ReplayButton()->SetDisabled(false);
        for (MarqueeWidget* marquee : {mBoard->Marquees().mLeft, mBoard->Marquees().mRight})
            if (marquee != nullptr)
                marquee->SetVisible(true);
        break;
    default:
        break;
    }
}

void ReplayDialog::SaveReplay()
{
    AppRoles* app = mBoard->App();
    // Matched by the Pause(false) in DialogButtonDepress, which must run once for this dialog
    // whichever button closes it.
    mBoard->Pause(true);
    auto* dialog = new EditDialog(kSaveDialogId, app->mLoc.GetString(0x15B, L"Save Replay"),
                                  app->mLoc.GetString(0x15C, L"Enter a description for this replay."), false);
    // Routes the dialog's buttons back to this bar; without it the answer would not reach
    // DialogButtonDepress.
    dialog->mDialogListener = this;
    dialog->SetString(L"");
    if (dialog->mYesButton != nullptr)
        dialog->mYesButton->mLabel = app->mLoc.GetString(0x23B, L"OK");
    if (dialog->mNoButton != nullptr)
        dialog->mNoButton->mLabel = app->mLoc.GetString(0x23C, L"Cancel");
    dialog->PlaceForCaption(app->mWidth);
    app->AddDialog(kSaveDialogId, dialog);
}

void ReplayDialog::DialogButtonDepress(int dialogId, int buttonId)
{
    if (DialogId(dialogId) != kSaveDialogId)
        return;
    AppRoles* app = mBoard->App();
    auto* dialog = dynamic_cast<EditDialog*>(app->GetDialog(kSaveDialogId));
    bool failed = false;
    if (buttonId == ID_YES && dialog != nullptr)
    {
        // A stale counter must not overwrite a replay already on disk.
        int number = app->mNextReplayId;
        // If the counter says 4 and files 4 and 5 exist, the replay is saved as 6 and the stored
        // counter becomes 7.
        while (Exists(ReplayPath(number)))
            ++number;
        if (mBoard->Record().SaveReplayFile(number, dialog->GetString()))
        {
            // The counter moves on only after a successful write, so a failed save does not use up
            // a number.
            app->mNextReplayId = number + 1;
            app->RegistryWriteInteger("NextReplayId", app->mNextReplayId);
        }
        else
            failed = true;
    }
    // Reached on cancel and on failure too, so the dialog closes and the pause ends in each case.
    // The description has been read by now, and an error message comes only after the board is
    // released.
    app->DoScrollOff(kSaveDialogId);
    mBoard->Pause(false);
    if (failed)
        app->DoDialogScroll(kFileErrorDialogId, true, app->mLoc.GetString(0x167, L"File Error"),
                            L"Unable to save the replay file.", app->mLoc.GetString(0x169, L"Ok"), 3);
}

} // namespace Vask
