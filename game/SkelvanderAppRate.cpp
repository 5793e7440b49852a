/*
 * Decides when the main menu shows its rating bubble, and opens the rating prompt. Both steps
 * share a stored count of showings: opening the prompt raises it by one, and the check reads it so
 * that progress in the game counts only until the first showing. The check only sets a flag on the
 * menu and does not open the prompt.
 */
#include "framework/app/VaskPlatform.h"
#include "framework/app/VaskTracker.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/dialogs/RateViewController.h"
#include "game/records/PlayerInfo.h"
#include "game/screens/MainMenu.h"

namespace Vask
{

namespace
{

constexpr const char* kShownKey = "ShowedAppRaterCount";
constexpr int kDueLaunches = 5;

// Without a profile nothing counts as progress.
bool HasProgressed(const PlayerInfo* profile)
{
    return profile != nullptr && (profile->mAdventureWinCount[0] >= 1 || profile->mLastStageStage[1] >= 12 ||
                                  profile->mLastStageStage[0] >= 2);
}

} // namespace

void SkelvanderApp::CheckConditionsToRate()
{
    int32_t shown = 0;
    RegistryReadInteger(kShownKey, &shown);
    // Five launches are enough whatever the count says. With 2 launches, a profile that has
    // progressed is due while the count is 0 and no longer due once it is 1.
    const bool due = GetAppLaunchCount() >= kDueLaunches || (HasProgressed(mPlayerInfo) && shown == 0);
    if (due && IsConnectedToNetwork() && IsAppReadyToRate() && GetDialogCount() == 0 &&
        mFirstLaunchDayPassed && mMainMenu != nullptr)
        mMainMenu->mShowRateBubble = true;
}

void SkelvanderApp::ShowRateView()
{
    CleanupScreens(true, false);
    mRateView = new RateViewController(this);
    // On a display taller than the layout the prompt stands in the letterboxed layout's middle.
    mRateView->Resize(mDisplay.gutterWidth + mDisplay.letterboxX, mDisplay.letterboxY, SCREEN_WIDTH,
                      SCREEN_HEIGHT);
    mWidgetManager->AddWidget(mRateView);
    mWidgetManager->SetFocus(mRateView);
    mWidgetManager->AddBaseModal(mRateView);
    ScrollOn(mRateView);
    int32_t shown = 0;
    RegistryReadInteger(kShownKey, &shown);
    RegistryWriteInteger(kShownKey, shown + 1);
}

} // namespace Vask
