/*
 * Signals that loading is done, then reads the update notice for the current language and applies
 * it to the player's profile, if there is one.
 */
#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskCommon.h"
#include "game/records/UpdateNotice.h"
#include "game/roles/AppRoles.h"
#include "game/screens/LoadingScreen.h"

#include <cstdio>

namespace Vask
{

void LoadingScreen::CheckUpdateAvailible()
{
    mApp->LoadingThreadCompleted();
    UpdateNoticeFile notice;
    std::wstring error;
    // A failed read is only printed; the notice is still applied below.
    if (!ReadUpdateNoticeFile(GetDocumentsDir() + "net_content/latestVersion.cfg", mApp->mLanguage, &notice,
                              &error))
        std::printf("Update notice: %s\n", VaskCommon::WStringToUTF8String(error).c_str());
    if (mApp->mPlayerInfo != nullptr)
        ApplyUpdateNotice(*mApp->mPlayerInfo, notice);
}

} // namespace Vask
