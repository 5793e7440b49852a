#include "content/ContentTrees.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

using VaskTest::ReadTree;
using VaskTest::Tree;

namespace
{

const std::string kBundle = std::string(VASK_BINARY_DIR) + "/bundle";

// Runs the tool with the arguments; its exit status, and its output in *log.
int RunWith(const std::string& arguments, std::string* log)
{
    std::string command = std::string(CONTENT_UPDATE_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        log->append(buffer, got);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTool(const std::string& docs, std::string* log)
{
    return RunWith("--no-check --bundle '" + kBundle + "' --docs '" + docs + "'", log);
}

TEST(ContentUpdateTool, FirstStartInstallsTheShippedContentThenStaysQuiet)
{
    const Tree shipped = ReadTree(kBundle + "/net_content");
    ASSERT_TRUE(shipped.count("latestVersion.cfg"));
    for (const char* res : {"480x320/", "960x640/", "1024x768/"})
        EXPECT_TRUE(shipped.count(res)) << res;

    VaskTest::TempDir dir;
    const std::string docs = dir / "docs";
    std::string log;
    ASSERT_EQ(RunTool(docs, &log), 0) << log;
    EXPECT_NE(log.find("LiveFilesExist() returned false. Calling ResetToStock()"), std::string::npos) << log;
    EXPECT_EQ(ReadTree(docs + "/net_content"), shipped);
    EXPECT_FALSE(std::filesystem::exists(docs + "/liveversion/current.txt"));

    const Tree before = ReadTree(docs, true);
    log.clear();
    ASSERT_EQ(RunTool(docs, &log), 0) << log;
    EXPECT_EQ(log, "");
    EXPECT_EQ(ReadTree(docs, true), before);
}

TEST(ContentUpdateTool, BadFlagsAreRefused)
{
    std::string log;
    EXPECT_EQ(RunWith("--docs", &log), 2);
    EXPECT_NE(log.find("usage"), std::string::npos);
}

} // namespace
