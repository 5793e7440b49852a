#include "platform/host/TerminationSignals.h"

#include <SDL.h>

#include <csignal>

namespace Vask
{

namespace
{

volatile std::sig_atomic_t gReceived = 0;

void RecordSignal(int signal)
{
    gReceived = signal;
}

} // namespace

void TerminationSignals::Install()
{
    // SDL would otherwise turn the signals into its quit event, which a headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = RecordSignal;
    sigemptyset(&action.sa_mask);
    // The first signal starts an orderly quit; the handler then reverts to the default.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int TerminationSignals::Received()
{
    return gReceived;
}

void TerminationSignals::Clear()
{
    gReceived = 0;
}

} // namespace Vask
