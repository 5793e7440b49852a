/*
 * Checks intrusive reference counting with an object that bumps a counter in the test when it is
 * destroyed. The count lives in the object itself, so a raw pointer can be handed to several smart
 * pointers and they still share one count. The tests follow that count through copies,
 * reassignment and concurrent use.
 */
#include "framework/core/SmartPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Vask;

namespace
{

struct Tracked : RefCount
{
    explicit Tracked(int* deaths) : mDeaths(deaths) {}
    ~Tracked() override { ++*mDeaths; }
    // Points at a local of the test, which therefore has to outlive the last reference.
    int* mDeaths;
};

} // namespace

TEST(SmartPtr, OwnershipLifecycle)
{
    int deaths = 0;
    {
        SmartPtr<Tracked> a(new Tracked(&deaths));
        EXPECT_EQ(a->GetRefCount(), 1);
        {
            SmartPtr<Tracked> b(a);
            EXPECT_EQ(a->GetRefCount(), 2);
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(a->GetRefCount(), 1);

        a = a; // self-assignment changes nothing
        a = a.get();
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(deaths, 0);

        a = nullptr;
        EXPECT_EQ(deaths, 1);
        EXPECT_TRUE(a == nullptr);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SmartPtr, ReassignReleasesOldAndTakesNew)
{
    int deaths = 0;
    Tracked* second = new Tracked(&deaths);
    SmartPtr<Tracked> keep(second);
    {
        SmartPtr<Tracked> p(new Tracked(&deaths));
        p = second;
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(second->GetRefCount(), 2);
    }
    EXPECT_EQ(second->GetRefCount(), 1);
    ConstSmartPtr<Tracked> c(second);
    EXPECT_EQ(second->GetRefCount(), 2);
    EXPECT_TRUE(c == second);
}

TEST(SmartPtr, CountsAreAtomicAcrossThreads)
{
    int deaths = 0;
    SmartPtr<Tracked> shared(new Tracked(&deaths));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&shared]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    SmartPtr<Tracked> local(shared);
                    SmartPtr<Tracked> other;
                    // Each pass takes two references and drops both. A lost update among the
                    // 320,000 increments would leave the count off 1 or destroy the object early.
                    other = local;
                }
            });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(deaths, 0);
    shared = nullptr;
    EXPECT_EQ(deaths, 1);
}
