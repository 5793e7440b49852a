/*
 * Drives a NotificationCenter through its public calls: observers register a name, a sender and a
 * callback, and Post hands a Notification to those that match. The first tests settle what matches
 * and what the callback receives, the next ones change the observer list from inside a callback,
 * and the last changes it from four threads at once. Each test builds its own center, so no
 * observers carry over.
 */
#include "platform/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Vask;

namespace
{

TEST(NotificationCenterTest, ObserversMatchByNameAndSender)
{
    NotificationCenter center;
    int a = 0, b = 0;
    std::vector<std::string> seen;
    center.AddObserver("ping", nullptr, [&](const Notification& n) { seen.push_back("any:" + n.name); });
    center.AddObserver("ping", &a, [&](const Notification&) { seen.push_back("from a"); });
    // The empty name matches any name, so this observer hears both posts sent by b.
    center.AddObserver("", &b, [&](const Notification& n) { seen.push_back("b:" + n.name); });

    center.Post("ping", &a);
    center.Post("ping", &b);
    center.Post("pong", &b, std::string("payload"));
    // With no sender, b's observer does not match, and the other two want "ping", so this post
    // adds nothing to seen.
    center.Post("pong");
    EXPECT_EQ(seen, (std::vector<std::string>{"any:ping", "from a", "any:ping", "b:ping", "b:pong"}));
}

TEST(NotificationCenterTest, PayloadReachesTheObserver)
{
    NotificationCenter center;
    std::string payload;
    center.AddObserver("n", nullptr,
                       [&](const Notification& n)
                       {
                           if (auto* text = std::any_cast<std::string>(&n.userInfo))
                               payload = *text;
                       });
    center.Post("n", nullptr, std::string("hello"));
    EXPECT_EQ(payload, "hello");
}

TEST(NotificationCenterTest, RemovedObserversAreNotCalledEvenDuringADelivery)
{
    NotificationCenter center;
    int first = 0, second = 0;
    // The first callback holds this by reference and reads it only when Post runs, by which time
    // it has the second observer's token.
    NotificationCenter::Token secondToken = 0;
    center.AddObserver("n", nullptr,
                       [&](const Notification&)
                       {
                           ++first;
                           center.RemoveObserver(secondToken);
                       });
    secondToken = center.AddObserver("n", nullptr, [&](const Notification&) { ++second; });
    center.Post("n");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(center.ObserverCount(), 1u);
}

TEST(NotificationCenterTest, ObserverAddedDuringADeliveryWaitsForTheNextPost)
{
    NotificationCenter center;
    int late = 0;
    center.AddObserver("n", nullptr,
                       [&](const Notification&)
                       { center.AddObserver("n", nullptr, [&](const Notification&) { ++late; }); });
    center.Post("n");
    EXPECT_EQ(late, 0);
    center.Post("n");
    EXPECT_EQ(late, 1);
}

TEST(NotificationCenterTest, PostsFromManyThreadsReachEveryObserver)
{
    NotificationCenter center;
    // Atomic because the callback can run on several posting threads at once.
    std::atomic<int> count{0};
    center.AddObserver("n", nullptr, [&](const Notification&) { ++count; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 500; ++i)
                {
                    // Coming and going under another name changes the list while other threads
                    // post, without touching count.
                    auto token = center.AddObserver("other", nullptr, [](const Notification&) {});
                    center.Post("n");
                    center.RemoveObserver(token);
                }
            });
    for (auto& thread : threads)
        thread.join();
    // 4 threads times 500 posts gives 2000, and with each token removed only the first observer is
    // left.
    EXPECT_EQ(count.load(), 2000);
    EXPECT_EQ(center.ObserverCount(), 1u);
}

} // namespace
