#pragma once

#include "game/rules/RulesEvent.h"

#include <functional>
#include <vector>

namespace Vask
{

// The events the rules raise, oldest first, until their screen drains them. A screen whose
// answers the rules read back within the same step (a replay snapshot of the rules before the
// shot, the balls in the frame's tube, effects on the field) takes each event as it is raised.
class RulesEventQueue
{
  public:
    using Handler = std::function<void(const RulesEvent&)>;

    // Queues event; with a handler taking events as raised, hands it over at once instead.
    void Push(RulesEvent event);
    // From now on each event goes to handler as it is raised (an empty handler: queued again).
    void HandOverAtOnce(Handler handler);
    // The queued events, oldest first; the queue is empty after.
    std::vector<RulesEvent> Take();

  private:
    std::vector<RulesEvent> mQueued;
    Handler mAtOnce;
};

} // namespace Vask
