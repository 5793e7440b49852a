#pragma once

#include "AppTestSteps.h"
#include "BoardFixture.h"
#include "GameWidgetsFixture.h"
#include "game/records/PlayerDataFixture.h"

#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StageMgr.h"
#include "game/ui/SkelvDialog.h"
#include "platform/PlatformEnvironment.h"

#include <string>
#include <vector>

namespace VaskTest
{

// The application with its own dialogs, without the menu's art and music; the other screens
// are plain widgets whose kinds it notes.
struct DialogsApp : BoardTestApp
{
    void LoadMainMenuResources() override {}
    void PlayMenuMusic() override {}
    Vask::Widget* NewScreen(AppScreen kind, int, int) override
    {
        mScreens.push_back(kind);
        return new Vask::Widget();
    }
    std::vector<AppScreen> mScreens;
};

// An application of 960 x 640 over the bundle's catalogue, with button, check box and certificate
// art of the right sizes, and an empty documents folder. App may watch more of the application.
template <typename App = DialogsApp> class AppDialogsFixtureOf : public PlayerDataFixture
{
  protected:
    using AppDialogsFixture = AppDialogsFixtureOf;

    void SetUp() override
    {
        PlayerDataFixture::SetUp();
        PrepareApp(mApp, 960, 640);
        mGlobals.Set(&Vask::FONT_BUTTON, &mFont);
        mGlobals.Set(&Vask::FONT_PLAIN, &mFont);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON3, &mButtons);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON1, &mBoxes);
        mGlobals.Set(&Vask::IMAGE_CERTIFICATE, &mCertificate);
    }
    void TearDown() override
    {
        mApp.Shutdown();
        Vask::PlatformEnvironment::SetBundleDir("");
        PlayerDataFixture::TearDown();
    }

    Vask::PlayerInfo* AddProfile(const std::string& name) { return mApp.mProfileMgr->AddProfile(name); }

    void Steps(int count) { RunAppSteps(mApp, count); }

    template <typename T = Vask::SkelvDialog> T* Registered(Vask::DialogId id)
    {
        return dynamic_cast<T*>(mApp.GetDialog(id));
    }

    // The header of the dialog registered under id; empty when none is.
    std::wstring HeaderOf(Vask::DialogId id)
    {
        Vask::Dialog* dialog = mApp.GetDialog(id);
        return dialog != nullptr ? dialog->mDialogHeader : std::wstring();
    }

    App mApp;
    GlobalSwap mGlobals;
    TenPixelFont mFont;
    SizedImage mButtons{60, 120, 1, 3};
    SizedImage mBoxes{40, 80, 1, 2};
    SizedImage mCertificate{350, 220};
};

using AppDialogsFixture = AppDialogsFixtureOf<>;

} // namespace VaskTest
