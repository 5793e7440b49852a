#pragma once

namespace Vask
{

// The game's entry points, which the process entry hands to the host (AppEntryPoints).

// Creates the game's application object, then runs its Init and Start. Called once, on the host's
// game-load thread.
void AppMain();
// Shuts the application object down and deletes it. Called when the application terminates.
void AppExit();
// Whether the first screen stands waiting for the player: loading has ended and the loading
// screen's start button is up.
bool AppReadyToStart();

} // namespace Vask
