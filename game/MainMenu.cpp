#include "game/MainMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Resources.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

MainMenu::MainMenu(SkelvanderApp* app) : mApp(app)
{
    mApp->UnloadGameResources();
    mApp->UnloadQuickplayResources();
    mApp->LoadMainMenuResources();
    mApp->PlayMenuMusic();
}

MainMenu::~MainMenu()
{
    mApp->UnloadMainMenuResources();
}

void MainMenu::Update()
{
    Widget::Update();
    ++mUpdateCnt;
}

void MainMenu::Draw(Graphics* g)
{
    Image* background = mApp->mEveningStart ? IMAGE_MM_DUSKLEN_BACKGROUND : IMAGE_MM_BACKGROUND;
    if (background == nullptr)
        return;
    // Centred in the full width of a wide display.
    g->DrawImage(background, (mWidth - background->mWidth) / 2, 0);
}

} // namespace Vask
