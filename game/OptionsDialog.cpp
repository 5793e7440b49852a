#include "game/OptionsDialog.h"

#include "game/SkelvanderApp.h"

namespace Vask
{

OptionsDialog::OptionsDialog(SkelvanderApp* app)
    : SkelvDialog(kDialogId, true, L"Options", L"", app->mLoc.GetString(26, L"Ok"), 3), mApp(app)
{
}

} // namespace Vask
