/*
 * Hands its drawing to a dialog that it borrows and does not free.
 */
#include "game/play/EndLevelWidget.h"

#include "game/play/EndLevelDialog.h"

namespace Vask
{

EndLevelWidget::EndLevelWidget(EndLevelDialog* dialog) : mDialog(dialog) {}

void EndLevelWidget::Draw(Graphics* g)
{
    // A widget without a dialog draws nothing.
    if (mDialog != nullptr)
        mDialog->DrawContents(g);
}

} // namespace Vask
