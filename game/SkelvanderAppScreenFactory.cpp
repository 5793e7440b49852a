// The one place that names the classes of the application's top-level screens. A screen whose
// class is not built yet is a PendingScreen that leads on where that screen would.
#include "game/PendingScreen.h"
#include "game/SkelvanderApp.h"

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

Widget* SkelvanderApp::NewScreen(AppScreen kind, int, int)
{
    // A built screen is returned above this line, constructed with the show operation's flags.
    std::function<void()> leadOn = [this] { DoToMenu(); };
    if (kind == AppScreen::Story)
        leadOn = [this] { ShowBoard(false, true, false); };
    else if (kind == AppScreen::Progress)
        leadOn = [this] { EndProgressScreen(); };
    else if (kind == AppScreen::Help)
        leadOn = [this] { EndHelpScreen(); };
    return new PendingScreen(kPendingTitles[int(kind)], leadOn);
}

} // namespace Vask
