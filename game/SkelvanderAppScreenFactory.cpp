// The one place that names the classes of the application's top-level screens. A screen whose
// class is not built yet is a PendingScreen that leads on where that screen would.
#include "game/AdventureScreen.h"
#include "game/CreditsScreen.h"
#include "game/HelpScreen.h"
#include "game/LevelScreen.h"
#include "game/MoreGamesScreen.h"
#include "game/PendingScreen.h"
#include "game/ProgressScreen.h"
#include "game/SkelvanderApp.h"
#include "game/StoryScreen.h"
#include "game/TrophyRoom.h"
#include "game/TrophyScreen.h"
#include "game/UpdateAvailibleScreen.h"

namespace Vask
{

namespace
{

// Titles of the pending screens, by AppScreen.
const wchar_t* const kPendingTitles[] = {
    L"Story",       L"Progress", L"Level Select", L"Challenges",       L"Adventure Statistics",
    L"Trophy Room", L"Credits",  L"More Games",   L"Update Available", L"Help",
};

} // namespace

Widget* SkelvanderApp::NewScreen(AppScreen kind, int a, int b)
{
    // Built screens, constructed with the show operation's flags.
    if (kind == AppScreen::Story)
        return new StoryScreen(this, a != 0, b != 0);
    if (kind == AppScreen::Level)
        return new LevelScreen(this, a != 0, b != 0);
    if (kind == AppScreen::Trophy)
        return new TrophyScreen(this, a != 0);
    if (kind == AppScreen::Help)
        return new HelpScreen(this);
    if (kind == AppScreen::Adventure)
        return new AdventureScreen(this, a != 0);
    if (kind == AppScreen::TrophyRoom)
        return new TrophyRoom(this, TrophyRoom::DESTINATION(a));
    if (kind == AppScreen::MoreGames)
        return new MoreGamesScreen(this);
    if (kind == AppScreen::UpdateAvailible)
        return new UpdateAvailibleScreen(this);
    if (kind == AppScreen::Credits)
        return new CreditsScreen(this);
    if (kind == AppScreen::Progress)
        return new ProgressScreen(this, ProgressScreen::ECloseTo(a));
    return new PendingScreen(kPendingTitles[int(kind)], [this] { DoToMenu(); });
}

} // namespace Vask
