// The game's road to its downloadable content, in this process and headless: the loading thread
// installs what was staged, and the end of loading checks the content server the bundle's
// "properties/content.xml" names, here the loopback server.
#include "content/ContentTrees.h"
#include "content/ContentUpdateDriver.h"
#include "framework/app/AppController.h"
#include "framework/app/AppEntry.h"
#include "framework/app/VaskAppBase.h"
#include "platform/PlatformEnvironment.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "tools/mkpatch/PatchMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;
using VaskTest::ReadFile;
using VaskTest::ReadTree;
using VaskTest::Tree;

const Tree kShipped = {{"latestVersion.cfg", "version: \"1.0\""}, {"960x640/more_games.xml", "<moreGames/>"}};
const Tree kNext = {{"latestVersion.cfg", "version: \"1.1\""},
                    {"960x640/more_games.xml", "<moreGames v=\"2\"/>"}};

class ContentUpdateRoad : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(mServer.Ok());
        ASSERT_TRUE(mServer.Clear());
        // The game's bundle (linked, but for the properties), its shipped content and content
        // properties that point at the loopback server.
        const fs::path built = VASK_BUNDLE_DIR;
        fs::create_directories(mBundle);
        for (const fs::directory_entry& entry : fs::directory_iterator(built))
        {
            const fs::path name = entry.path().filename();
            if (name != "properties" && name != "net_content")
                fs::create_symlink(entry.path(), mBundle / name);
        }
        fs::copy(built / "properties", mBundle / "properties", fs::copy_options::recursive);
        VaskTest::WriteTree((mBundle / "net_content").string(), kShipped);
        VaskTest::WriteFile((mBundle / "properties/content.xml").string(),
                            "<Properties>\n  <String id=\"ContentUpdateSitePrefix\">" +
                                mServer.Url("/content") +
                                "</String>\n  <String id=\"ContentCurrentVersion\">1.0.0.0</String>\n"
                                "</Properties>\n");
        VaskTest::WriteTree(mWork / "shipped", kShipped);
        VaskTest::WriteTree(mWork / "next", kNext);
        std::string patch, error;
        ASSERT_TRUE(Vask::DiffArchive::MakePatch(mWork / "shipped", mWork / "next", false, &patch, &error))
            << error;
        mServer.WriteFile("content/Borrin/latest.txt", "1.0.1.0, 24\n");
        mServer.WriteFile("content/Borrin/1.0.0.0/en-us/update.vzu", patch);
        mServer.WriteFile("content/Borrin/1.0.0.0/en-us/manifest.xml",
                          "<manifest><URI>" + mServer.Url("/content/Borrin/1.0.0.0/en-us/update.vzu") +
                              "</URI></manifest>\n");
        Vask::PlatformEnvironment::SetBundleDir(mBundle.string());
        Vask::PlatformEnvironment::SetDocumentsDir(mDocs.string());
    }

    void TearDown() override
    {
        Vask::PlatformEnvironment::SetBundleDir("");
        Vask::PlatformEnvironment::SetDocumentsDir("");
    }

    // One start of the game: loading, the frame that ends it, and the update check it started.
    void RunGame()
    {
        Vask::HostOptions options;
        options.headless = true;
        options.fixedClock = true;
        std::string script;
        ASSERT_TRUE(options.script.Parse("0 wait-loaded\n", &script)) << script;
        auto controller = std::make_unique<Vask::AppController>(
            options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit});
        std::string error;
        ASSERT_TRUE(controller->Launch(&error)) << error;
        ASSERT_TRUE(controller->WaitForLoad(&error)) << error;
        ASSERT_NE(Vask::gVaskAppBase, nullptr);
        for (int frame = 0; frame < 2; ++frame)
            ASSERT_TRUE(controller->RunFrame());
        ASSERT_TRUE(Vask::gVaskAppBase->mLoadingCompletionReported);
        Vask::gVaskAppBase->mContentUpdateDriver->WaitForUpdateCheck();
        controller->Terminate();
    }

    VaskTest::LoopbackServer& mServer = VaskTest::LoopbackServer::Shared();
    VaskTest::TempDir mWork;
    fs::path mBundle = fs::path(mWork.Path()) / "bundle";
    fs::path mDocs = fs::path(mWork.Path()) / "docs";
};

TEST_F(ContentUpdateRoad, TheFirstStartStagesTheUpdateAndTheNextInstallsIt)
{
    RunGame();
    EXPECT_EQ(ReadTree((mDocs / "net_content").string()).at("latestVersion.cfg"),
              kShipped.at("latestVersion.cfg"));
    EXPECT_EQ(
        mServer.TakeRequestedPaths(),
        (std::vector<std::string>{"/content/Borrin/latest.txt", "/content/Borrin/1.0.0.0/en-us/manifest.xml",
                                  "/content/Borrin/1.0.0.0/en-us/update.vzu"}));
    EXPECT_TRUE(fs::exists(mDocs / "tmpcontent/net_content"));

    RunGame();
    // The menu's update notice reads the live copy, which now holds the new version.
    EXPECT_EQ(ReadFile((mDocs / "net_content/latestVersion.cfg").string()), kNext.at("latestVersion.cfg"));
    EXPECT_EQ(ReadFile((mDocs / "liveversion/current.txt").string()), "1.0.1.0, 24\n");
    EXPECT_FALSE(fs::exists(mDocs / "tmpcontent/net_content"));
    EXPECT_TRUE(mServer.TakeRequestedPaths().empty()); // the version file is fresh
}

} // namespace

#endif
