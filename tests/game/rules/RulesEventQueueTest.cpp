#include "game/rules/RulesEventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace
{

using Vask::RulesEvent;
using Vask::RulesEventQueue;
namespace Events = Vask::RulesEvents;

// The events' words, in order.
std::vector<std::string> Words(const std::vector<RulesEvent>& events)
{
    std::vector<std::string> words;
    for (const RulesEvent& event : events)
        words.emplace_back(std::visit([](const auto& e) { return e.kWord; }, event));
    return words;
}

TEST(RulesEventQueue, EventsWaitInOrderUntilTakenThenTheQueueIsEmpty)
{
    RulesEventQueue queue;
    queue.Push(Events::ShotStarted{});
    queue.Push(Events::ScoreChanged{0, 10, false});
    queue.Push(Vask::SoundCue{.mId = 7});

    const std::vector<RulesEvent> taken = queue.Take();
    EXPECT_EQ(Words(taken), (std::vector<std::string>{"shot-started", "score", "sound"}));
    EXPECT_EQ(std::get<Events::ScoreChanged>(taken[1]).mAmount, 10);
    EXPECT_TRUE(queue.Take().empty());
}

// A screen that reacts at once hears each event as it is raised, also those raised while it
// reacts, and nothing stays queued; without the handler the queue fills again.
TEST(RulesEventQueue, AHandlerTakingEventsAtOnceHearsThemAsRaised)
{
    RulesEventQueue queue;
    std::vector<RulesEvent> heard;
    queue.HandOverAtOnce(
        [&](const RulesEvent& event)
        {
            heard.push_back(event);
            if (std::holds_alternative<Events::BallLoading>(event))
                queue.Push(Events::ShotStarted{});
        });
    queue.Push(Events::BallLoading{});
    EXPECT_EQ(Words(heard), (std::vector<std::string>{"ball-loading", "shot-started"}));
    queue.Push(Events::ShotEnded{});
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(queue.Take().empty());

    queue.HandOverAtOnce(nullptr);
    queue.Push(Events::TallyStarted{});
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(Words(queue.Take()), std::vector<std::string>{"tally"});
}

} // namespace
