#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Insets.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Vask
{

class DialogButton;
class DialogListener;
class Font;
class Image;

// The initial colour rows of dialogs: header, body and footer text, button label and button label
// under the finger, box fill and box outline (the last two without a component image).
extern int gDialogColors[7][3];

// The labels of the two-button modes.
extern std::wstring DIALOG_YES_STRING;
extern std::wstring DIALOG_NO_STRING;
extern std::wstring DIALOG_OK_STRING;
extern std::wstring DIALOG_CANCEL_STRING;

// A dialog box: header, word-wrapped body and footer inside a box, with up to two buttons along
// its bottom edge (yes 1000, no 1001) that it adds to its manager as top-level widgets in front of
// itself. Reports the buttons' presses and releases to its listener by the dialog's id.
class Dialog : public Widget, public ButtonListener
{
  public:
    static constexpr int ID_YES = 1000;
    static constexpr int ID_NO = 1001;
    static constexpr int NO_RESULT = 0x7FFFFFFF;

    // Button modes: 1 yes and no, 2 OK and cancel, 3 one button labelled with the footer, else none.
    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
           const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode,
           DialogListener* listener = nullptr);
    ~Dialog() override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    // The height needed at this width.
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal() { return mIsModal; }
    // Runs the application's update steps until a button is released or the dialog leaves its
    // manager; no touch arrives meanwhile. Kills the dialog afterwards when kill is set.
    virtual int WaitForResult(bool kill);
    void EnsureFonts() {}

    // The button the back key (Esc) stands for: no in the two-button modes, the one button in
    // mode 3, none (NO_RESULT) without buttons.
    virtual int BackButtonId();
    // Answers as if the back button was released; false when the dialog has none.
    bool Back();

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int) override {}

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void SetColor(int slot, const Color& color) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { Widget::Resize(rect); }
    void MouseDown(int x, int y, int clickCount) override { Widget::MouseDown(x, y, clickCount); }
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override { Widget::MouseUp(x, y, clickCount); }
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    DialogListener* mDialogListener; // none: the button events go nowhere
    Image* mComponentImage;          // the box; null: a plain box
    DialogButton* mYesButton;        // owned
    DialogButton* mNoButton;         // owned
    std::wstring mDialogHeader;
    std::wstring mDialogFooter;
    std::wstring mDialogLines;
    int mButtonMode;
    Font* mHeaderFont; // owned copy; also the footer's
    Font* mLinesFont;  // owned copy
    int mTextAlign;
    int mLineSpacingOffset;
    int mButtonHeight;
    Insets mBackgroundInsets; // widget rectangle to box
    Insets mContentInsets;    // box to text and buttons
    int mSpaceAfterHeader;
    int mHeaderDropY = 0; // moves the header line down without moving what follows it
    bool mDragging;
    int mDragMouseX;
    int mDragMouseY;
    int mId;
    bool mIsModal;
    int mResult; // the released button, NO_RESULT until one is
    int mButtonHorzSpacing;
    int mButtonSidePadding;

  private:
    int LineSpacing();
};

} // namespace Vask
