#include "framework/widgets/Dialog.h"

#include "framework/widgets/DialogListener.h"

namespace Vask
{

Dialog::Dialog(Image*, Image*, int id, bool isModal, const std::wstring& header, const std::wstring& lines,
               const std::wstring& footer, int buttonMode, DialogListener* listener)
    : mId(id), mIsModal(isModal), mDialogHeader(header), mDialogLines(lines), mDialogFooter(footer),
      mButtonMode(buttonMode), mDialogListener(listener)
{
}

int Dialog::GetPreferredHeight(int)
{
    return 0;
}

void Dialog::ButtonPress(int id)
{
    if ((id == ID_YES || id == ID_NO) && mDialogListener != nullptr)
        mDialogListener->DialogButtonPress(mId, id);
}

void Dialog::ButtonDepress(int id)
{
    if (id != ID_YES && id != ID_NO)
        return;
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->DialogButtonDepress(mId, id);
}

} // namespace Vask
