#pragma once

#include "framework/widgets/DialogListener.h"
#include "framework/widgets/EditListener.h"
#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class Board;
class ReplayThumbnailsWidget;
class SkelvButton;
class SkelvScrollWidget;
class AppRoles;

// The replay browser (DialogId::ReplayBrowser): the saved replays in a scrolling list, with Play, Edit
// (caption, DialogId::RenameReplay), Delete (DialogId::DeleteReplay) and Main Menu. Play loads the file into
// a board in replay mode; the replay bar's stop comes back here at the same place.
class ReplayFileDialog : public SkelvDialog, public EditListener, public DialogListener
{
  public:
    static constexpr DialogId kDialogId = DialogId::ReplayBrowser;
    static constexpr DialogId kDeleteDialogId = DialogId::DeleteReplay;
    static constexpr DialogId kEditDialogId = DialogId::RenameReplay;
    static constexpr DialogId kFileErrorDialogId = DialogId::ReplayFileError;
    enum ButtonId
    {
        EDIT = 0,
        DELETE = 1
    };

    // fresh: newest replay selected, list at its top; else where the last Play left them.
    ReplayFileDialog(AppRoles* app, bool fresh);
    ~ReplayFileDialog() override;

    void Draw(Graphics* g) override;
    using SkelvDialog::Resize;
    void Resize(int x, int y, int w, int h) override;
    int GetPreferredHeight(int width) override;
    using SkelvDialog::ButtonDepress;
    void ButtonDepress(int id) override;
    bool AllowChar(int, wchar_t) override { return true; }
    void EditWidgetText(int, const std::wstring&) override { ButtonDepress(ID_YES); }
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // Loads the selected replay and starts it; false (with the file error shown) when it can't.
    bool HandleYes(bool = false);
    // Closes the browser and gives a known board the focus back.
    void KillDialog();
    bool LoadFile(const std::string& path);
    // Slides a message in just above the Edit button.
    void RepositionDialog(Dialog* dialog);
    // Whether the caption edit may close: true when nothing needed writing or it was written.
    bool FinishRenameFile();
    // Removes the selected file and lists again; false (with the file error shown) when it stays.
    bool FinishDeleteFile();

    AppRoles* mApp; // not owned
    Board* mBoard;  // not owned: the application's board
    SkelvButton* mEditButton = nullptr;
    SkelvButton* mDeleteButton = nullptr;
    ReplayThumbnailsWidget* mThumbnailsWidget = nullptr; // owned by the pane
    SkelvScrollWidget* mScrollWidget = nullptr;

  private:
    void ShowFileError(const std::wstring& text);
};

} // namespace Vask
