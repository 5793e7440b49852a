#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/EditListener.h"
#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class EditWidget;
class AppRoles;

// The profile name entry: DialogId::CreateProfile for a new profile, on a certificate that shows today's date
// and takes an approval stamp before the dialog closes itself; DialogId::RenameProfile for a rename, a plain
// game dialog. The name field is a top-level widget of the manager while the dialog is in it;
// the keyboard's return key or the OK button answers the dialog as OK. A refused character shows
// a warning in place of the prompt for a while, so no keystroke vanishes unexplained.
class NewUserDialog : public SkelvDialog, public EditListener
{
  public:
    static constexpr DialogId kCreateId = DialogId::CreateProfile;
    static constexpr DialogId kRenameId = DialogId::RenameProfile;
    static constexpr int kMaxNameChars = 7;
    // Update steps from the approval to the dialog closing itself, counted from 1.
    static constexpr int kCloseStep = 130;
    // Update steps over which the stamp shrinks to its own size.
    static constexpr int kStampLandSteps = 20;
    // Update steps the warning about a refused character stays up.
    static constexpr int kRefusedSteps = 300;

    NewUserDialog(AppRoles* app, bool rename, bool certificate);
    ~NewUserDialog() override;

    // The entered text with runs of spaces made one and none at either end; UTF-8.
    std::string GetName();
    void SetName(const std::wstring& name);
    // The application accepted the name: the stamp lands and the countdown to closing starts.
    void DoApproved();

    // The name filter: ASCII letters and digits, the space and the letters of Latin-1 (192 to
    // 255) and Latin Extended-A (256 to 383), which the fonts draw. A refused character raises
    // the warning.
    bool AllowChar(int id, wchar_t c) override;
    // The line under the name: the prompt, or the warning while a refused character is recent.
    std::wstring PromptText() const;
    bool ShowsRefusal() const { return mRefusedTimer > 0; }
    // Return ended the editing: the dialog answers as if OK was released.
    void EditWidgetText(int id, const std::wstring& text) override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void KeyboardDidHide(TRect<int>& bounds) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    using SkelvDialog::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;
    int GetPreferredHeight(int width) override;

    // The text cleaned as GetName cleans it, still wide.
    static std::wstring CleanName(const std::wstring& text);
    // The date by a format whose letters d, m and y (either case) stand for the day, month and
    // four-digit year, written without leading zeros; other characters are copied.
    static std::wstring FormatDate(const std::wstring& format, int day, int month, int year);
    // The stamp's scale t steps after the approval: from 3 down to 1 over the landing steps.
    static float StampScale(int t);
    // The approval stamp at its place on the certificate, at its scale for the steps since the
    // approval; nothing before it.
    void DrawStamp(Graphics* g);
    // Leaves sliding with the screen under it, which is sliding off the same way to the left,
    // instead of slipping off the top; the mover deletes it when it has gone.
    void LeaveWith(Widget* screen);
    // Once the typing ends, the certificate writes the name itself in the plain font at the size
    // of the letters the text field showed, centred where the field had it.
    void KeepFieldLetters();
    void DrawKeptLetters(Graphics* g);

    AppRoles* mApp;           // not owned
    EditWidget* mEditWidget;  // owned; id 0
    bool mCertificate;        // certificate look (new profile) or plain look (rename)
    std::wstring mDateString; // today's date as printed on the certificate
    int mStampTimer;          // steps since the approval, from 1; 0 while not approved
    bool mFocusPending;       // the name field still has to receive the focus
    bool mApproved;
    int mFocusDelay;           // steps to wait after the slide-in before the field takes the focus
    int mRefusedTimer = 0;     // steps the refused-character warning stays up
    float mLetterScale = 0.0f; // the plain font's scale to the field's letters; 0: the widget draws
};

} // namespace Vask
