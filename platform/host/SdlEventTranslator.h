#pragma once

#include "platform/host/HostEvent.h"

union SDL_Event;

namespace Vask
{

// Turns SDL events into HostEvents. A pointer is the left mouse button (moves only while it is
// held) or a finger; SDL's mouse copies of finger events are dropped, and so is everything the
// host has no use for. Window close arrives as SDL's quit event.
class SdlEventTranslator
{
  public:
    // False when the event has no HostEvent. windowWidth and windowHeight are the window's size in
    // window coordinates, which also scale the normalised finger positions.
    bool Translate(const SDL_Event& event, float windowWidth, float windowHeight, HostEvent& out);

  private:
    bool mMouseDown = false;
};

} // namespace Vask
