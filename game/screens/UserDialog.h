#pragma once

#include "framework/widgets/ListListener.h"
#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class SkelvButton;
class SkelvListWidget;
class SkelvScrollWidget;
class AppRoles;

// The profile picker (DialogId::ProfilePicker): the roster's names in a scrolling list, the current profile
// first and selected, then the others in the roster's order, in a box of row slots beside Tovo's
// picture; Create New User, Rename and Delete in a row above the framework's OK and Cancel. It changes no
// profile itself: the application does and calls back to update the rows.
class UserDialog : public SkelvDialog, public ListListener
{
  public:
    static constexpr DialogId kDialogId = DialogId::ProfilePicker;

    explicit UserDialog(AppRoles* app);
    ~UserDialog() override;

    // The selected profile's name; empty when no profile row is selected.
    std::string GetSelName();
    // Drops the selected row and selects the row above it (the new first row for the first).
    void FinishDeleteUser();
    // Shows the new name in the selected row, which keeps its place.
    void FinishRenameUser(const std::string& newName);
    int GetMinListIndex() const { return 0; }

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;
    // A tap selects the row; a double tap also answers the picker as OK.
    void ListClicked(int id, int index, int clickCount) override;

    AppRoles* mApp;                   // not owned
    SkelvListWidget* mListWidget;     // list id 0, child of the scroll pane
    SkelvButton* mRenameButton;       // id 0
    SkelvButton* mDeleteButton;       // id 1
    SkelvButton* mCreateButton;       // id 2
    SkelvScrollWidget* mScrollWidget; // child

  private:
    static constexpr int kColumnGap = 10;          // between the columns of the layout
    static constexpr int kListMargin = 6;          // the list box's border around the rows
    static constexpr int kButtonClearSide = 15;    // a button face's inset in its widget
    static constexpr int kListRows = 5;            // rows the list box shows at once
    static constexpr int kListPad = 4;             // the list's own margin above its first row
    static constexpr int kFreeSlotTint = 0x282c7c; // a free slot's plate: the row plate, dimmed
    int mPictureX = 0;                             // Tovo's picture, in the dialog
    int mPictureY = 0;
    TRect<int> mPictureBox; // the recess Tovo stands in, beside the list
};

} // namespace Vask
