#pragma once

namespace Vask
{

// The game's two entry points, which the host calls by name. Defined by the game.

// Creates the game's application object, then runs its Init and Start. Called once, on the host's
// game-load thread.
void AppMain();
// Shuts the application object down and deletes it. Called when the application terminates.
void AppExit();
// Whether the first screen stands waiting for the player: loading has ended and the loading
// screen's start button is up.
bool AppReadyToStart();

// The entry points the host calls: the game's AppMain and AppExit, handed over by the process
// entry (the framework's library does not link the game's).
struct AppEntryPoints
{
    void (*appMain)() = nullptr;
    void (*appExit)() = nullptr;
    // Whether the program's network work has ended (the script's wait-network waits for it);
    // none: there is never any.
    bool (*networkIdle)() = nullptr;
    // Whether the first screen waits for the player (--quit-when-ready quits on the first frame
    // drawn so); none: it never does.
    bool (*readyToStart)() = nullptr;
};

} // namespace Vask
