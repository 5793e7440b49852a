/*
 * Checks how the process's memory allocator is set up from the environment: which values of a
 * switch count as yes, whether the setting is then applied, and what is added to the glibc
 * tunables. The variable is held by a scoped object, so its value ends with the enclosing block.
 */
#include "framework/app/AppServices.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

using Vask::AppServices;

namespace
{

// Sets VASK_KEEP_DRIVER_MEMORY (null: unsets it) for its lifetime.
struct KeepMemoryEnv : VaskTest::ScopedEnv
{
    explicit KeepMemoryEnv(const char* value) : ScopedEnv("VASK_KEEP_DRIVER_MEMORY", value) {}
};

TEST(AppServicesAllocator, OnlyTheEnvironmentTurnsTheSettingOn)
{
    const struct
    {
        const char* value;
        bool keep;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false},  {"no", false},
                 {"OFF", false},   {"1", true}, {"yes", true}, {"On", true}};
    for (const auto& c : cases)
    {
        KeepMemoryEnv env(c.value);
        EXPECT_EQ(AppServices::KeepDriverMemoryWanted(), c.keep) << (c.value ? c.value : "(unset)");
    }
}

TEST(AppServicesAllocator, PrepareProcessAppliesTheWantedSetting)
{
    {
        KeepMemoryEnv env(nullptr);
        EXPECT_FALSE(AppServices::PrepareProcess()) << "not asked: the allocator is left alone";
    }
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator has no thresholds to set.
    KeepMemoryEnv env("1");
    EXPECT_TRUE(AppServices::PrepareProcess());
    // Allocator settings hold for the whole process, so the last step puts the defaults back for
    // the tests that follow.
    EXPECT_TRUE(AppServices::KeepDriverMemory(false)) << "the defaults can be put back";
#endif
}

TEST(AppServicesAllocator, HugePagesAreAddedToTheTunablesUnlessNamed)
{
    const struct
    {
        const char* tunables;
        // The full new value, with entries joined by a colon; empty when the setting is already
        // named and nothing is to be added.
        const char* added;
    } cases[] = {{nullptr, "glibc.malloc.hugetlb=1"},
                 {"", "glibc.malloc.hugetlb=1"},
                 {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
                 {"glibc.malloc.hugetlb=0", ""}, // the user's own word stands
                 {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(AppServices::HugePageTunables(c.tunables), c.added)
            << (c.tunables ? c.tunables : "(unset)");
}

} // namespace
