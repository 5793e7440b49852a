/*
 * Routes each raised event to the handler if one is set, otherwise into a queue for Take.
 */
#include "game/rules/RulesEventQueue.h"

#include <utility>

namespace Vask
{

void RulesEventQueue::Push(RulesEvent event)
{
    if (mAtOnce)
        mAtOnce(event);
    else
        mQueued.push_back(std::move(event));
}

void RulesEventQueue::HandOverAtOnce(Handler handler)
{
    // Events already queued stay for Take; the new handler is not given them.
    mAtOnce = std::move(handler);
}

std::vector<RulesEvent> RulesEventQueue::Take()
{
    return std::exchange(mQueued, {});
}

} // namespace Vask
