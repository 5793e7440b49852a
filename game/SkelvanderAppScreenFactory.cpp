// The one place that names the classes of the application's top-level screens.
#include "game/SkelvanderApp.h"
#include "game/screens/AdventureScreen.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/HelpScreen.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/MoreGamesScreen.h"
#include "game/screens/ProgressScreen.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/TrophyRoom.h"
#include "game/screens/TrophyScreen.h"
#include "game/screens/UpdateAvailibleScreen.h"

namespace Vask
{

// Builds the screen for a kind and returns it as a plain Widget, so SwitchToScreen and the other
// callers need none of the concrete classes. What a and b mean depends on the case: a flag, where
// any nonzero value is true, an enum value, or nothing. The caller then passes the screen to
// PlaceScreen, which sizes and adds it.
Widget* SkelvanderApp::NewScreen(AppScreen kind, int a, int b)
{
    // Each screen is constructed with the show operation's flags.
    switch (kind)
    {
    case AppScreen::Story:
        return new StoryScreen(this, a != 0, b != 0);
    case AppScreen::Level:
        return new LevelScreen(this, a != 0, b != 0);
    case AppScreen::Trophy:
        return new TrophyScreen(this, a != 0);
    case AppScreen::Help:
        return new HelpScreen(this);
    case AppScreen::Adventure:
        return new AdventureScreen(this, a != 0);
    case AppScreen::TrophyRoom:
        return new TrophyRoom(this, TrophyRoom::DESTINATION(a));
    case AppScreen::MoreGames:
        return new MoreGamesScreen(this);
    case AppScreen::UpdateAvailible:
        return new UpdateAvailibleScreen(this);
    case AppScreen::Credits:
        return new CreditsScreen(this);
    case AppScreen::Progress:
        return new ProgressScreen(this, ProgressScreen::ECloseTo(a));
    }
    // Reached by a kind without a case. PlaceScreen uses its screen without a null test, so a new
    // kind needs its case here.
    return nullptr;
}

} // namespace Vask
