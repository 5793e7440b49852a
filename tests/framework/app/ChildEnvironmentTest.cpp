#include "platform/ChildEnvironment.h"
#include "support/FileContents.h"
#include "support/ProcessArgs.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Vask::ChildEnvironment;

namespace
{

// The NAME=VALUE entries of an environment, one a line, sorted.
std::vector<std::string> Entries(char* const* environment)
{
    std::vector<std::string> entries;
    for (char* const* entry = environment; *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The value of a variable among NAME=VALUE entries; nullopt when it is not there.
std::optional<std::string> ValueOf(const std::vector<std::string>& entries, const std::string& name)
{
    for (const std::string& entry : entries)
        if (entry.compare(0, name.size() + 1, name + "=") == 0)
            return entry.substr(name.size() + 1);
    return std::nullopt;
}

std::optional<std::string> Optional(const char* value)
{
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// In one process: what SetOwn sets stays out of the recorded environment, and a restarted
// process (the marker in its environment) records the user's value again.
TEST(ChildEnvironment, OwnVariablesStayOutAcrossARestart)
{
    const char* const kName = "VASK_TEST_OWN_VARIABLE";
    const struct
    {
        const char* user;
    } cases[] = {{nullptr}, {""}, {"a=b:c"}};
    for (const auto& c : cases)
    {
        const std::string label = c.user ? std::string("user value '") + c.user + "'" : "unset by the user";
        VaskTest::ScopedEnv user(kName, c.user);
        VaskTest::ScopedEnv marker(ChildEnvironment::MarkerOf(kName).c_str(), nullptr);
        ChildEnvironment::Capture();
        ChildEnvironment::SetOwn(kName, "own");
        EXPECT_STREQ(std::getenv(kName), "own") << label;
        auto recorded = Entries(ChildEnvironment::Get());
        EXPECT_EQ(ValueOf(recorded, kName), Optional(c.user)) << label;

        // As after the restart: the own value and the marker are in the environment.
        ChildEnvironment::Capture();
        recorded = Entries(ChildEnvironment::Get());
        EXPECT_EQ(ValueOf(recorded, kName), Optional(c.user)) << label;
        EXPECT_EQ(ValueOf(recorded, ChildEnvironment::MarkerOf(kName)), std::nullopt) << label;
        EXPECT_EQ(std::getenv(ChildEnvironment::MarkerOf(kName).c_str()), nullptr)
            << label << ": the marker leaves the process";
        EXPECT_STREQ(std::getenv(kName), "own") << label;
    }
}

bool TransparentHugePagesOff()
{
    const std::string mode = VaskTest::ReadFile("/sys/kernel/mm/transparent_hugepage/enabled");
    return mode.empty() || mode.find("[never]") != std::string::npos;
}

// The probe starts as the game does, restarting itself with GLIBC_TUNABLES set for huge pages, and
// opens an address through a stand-in desktop handler that writes its environment to a file: the
// handler sees the user's GLIBC_TUNABLES, or none, and no marker.
TEST(ChildEnvironment, TheUrlHandlerGetsTheUsersEnvironment)
{
    const struct
    {
        const char* user;
    } cases[] = {{nullptr}, {"glibc.malloc.arena_max=2"}};
    for (const auto& c : cases)
    {
        const std::string label = c.user ? std::string("GLIBC_TUNABLES=") + c.user : "GLIBC_TUNABLES unset";
        VaskTest::TempDir dir;
        const std::string out = dir / "handler-env";
        const std::string handler = dir / "xdg-open";
        VaskTest::WriteFile(handler,
                            "#!/bin/sh\nenv > \"" + out + ".tmp\"\nmv \"" + out + ".tmp\" \"" + out + "\"\n");
        std::filesystem::permissions(handler, std::filesystem::perms::owner_all);

        std::vector<std::string> environment = {"PATH=" + dir.Path() + ":/usr/bin:/bin",
                                                "HOME=" + dir.Path()};
        if (c.user != nullptr)
            environment.push_back(std::string("GLIBC_TUNABLES=") + c.user);
        std::vector<std::string> args = {VASK_CHILD_ENV_PROBE, "https://example.com/page"};
        auto argv = VaskTest::ArgvOf(args);
        auto envp = VaskTest::ArgvOf(environment);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(pipeFds[1]);
        std::string printed;
        char buffer[256];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            printed.append(buffer, size_t(n));
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << label << ": " << printed;
        if (!TransparentHugePagesOff())
        {
            EXPECT_NE(printed.find("glibc.malloc.hugetlb=1"), std::string::npos)
                << label << ": the probe did not restart itself: " << printed;
        }

        for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::istringstream lines(VaskTest::ReadFile(out));
        std::vector<std::string> seen;
        for (std::string line; std::getline(lines, line);)
            seen.push_back(line);
        ASSERT_FALSE(seen.empty()) << label << ": the handler wrote nothing";
        EXPECT_EQ(ValueOf(seen, "GLIBC_TUNABLES"), Optional(c.user)) << label;
        EXPECT_EQ(ValueOf(seen, ChildEnvironment::MarkerOf("GLIBC_TUNABLES")), std::nullopt) << label;
    }
}

} // namespace
