// A thread gets an alternate signal stack for the object's lifetime; one it already has is kept.
#include "platform/ThreadSignalStack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace
{

using Vask::ThreadSignalStack;

TEST(ThreadSignalStack, LastsAsLongAsTheObjectAndKeepsAStackTheThreadHad)
{
    std::thread(
        []
        {
            // A sanitizer may give its threads a stack of its own: then that one stays.
            stack_t before = {};
            sigaltstack(nullptr, &before);
            const bool had = (before.ss_flags & SS_DISABLE) == 0;
            {
                const ThreadSignalStack outer;
                EXPECT_TRUE(ThreadSignalStack::ThreadHasOne());
                stack_t set = {};
                sigaltstack(nullptr, &set);
                EXPECT_GE(set.ss_size, size_t(MINSIGSTKSZ));
                {
                    const ThreadSignalStack inner;
                    stack_t kept = {};
                    sigaltstack(nullptr, &kept);
                    EXPECT_EQ(kept.ss_sp, set.ss_sp) << "a second one replaced the first";
                }
                EXPECT_TRUE(ThreadSignalStack::ThreadHasOne()) << "the inner one took the outer's away";
            }
            EXPECT_EQ(ThreadSignalStack::ThreadHasOne(), had);
        })
        .join();
}

} // namespace
