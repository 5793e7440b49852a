#pragma once

namespace Vask
{

// The entry points the host calls, handed over by the process entry: the framework names no
// program of its own.
struct AppEntryPoints
{
    // Creates the program's application object, then runs its Init and Start. Called once, on
    // the host's game-load thread.
    void (*appMain)() = nullptr;
    // Shuts the application object down and deletes it. Called when the application terminates.
    void (*appExit)() = nullptr;
    // Whether the program's network work has ended (the script's wait-network waits for it);
    // none: there is never any.
    bool (*networkIdle)() = nullptr;
    // Whether the first screen waits for the player (--quit-when-ready quits on the first frame
    // drawn so); none: it never does.
    bool (*readyToStart)() = nullptr;
};

} // namespace Vask
