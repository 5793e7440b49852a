#pragma once

#include "framework/widgets/Widget.h"

#include <string>

namespace Vask
{

class DialogListener;
class Image;

// A framework dialog: header, lines and footer texts with yes (1000) and no (1001) buttons,
// reporting its button events to its listener (none: the events go nowhere).
class Dialog : public Widget
{
  public:
    static constexpr int ID_YES = 1000;
    static constexpr int ID_NO = 1001;
    static constexpr int NO_RESULT = 0x7FFFFFFF;

    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
           const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode,
           DialogListener* listener = nullptr);

    bool IsModal() const { return mIsModal; }
    // The height needed at this width. Without text layout this placeholder needs none: 0.
    virtual int GetPreferredHeight(int width);

    virtual void ButtonPress(int id);
    virtual void ButtonDepress(int id);

    int mId;
    int mResult = NO_RESULT;
    bool mIsModal;
    std::wstring mDialogHeader;
    std::wstring mDialogLines;
    std::wstring mDialogFooter;
    int mButtonMode;
    DialogListener* mDialogListener;
};

} // namespace Vask
