// The game's road to its downloadable content, in this process and headless: the loading thread
// installs what was staged, and the end of loading checks the content server the bundle's
// "properties/content.xml" names, here the loopback server.
#include "content/ContentTrees.h"
#include "content/ContentUpdateDriver.h"
#include "framework/app/AppController.h"
#include "framework/app/AppEntryPoints.h"
#include "framework/app/VaskAppBase.h"
#include "game/AppEntry.h"
#include "game/SkelvanderApp.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/screens/MainMenu.h"
#include "game/ui/SimpleButton.h"
#include "platform/PlatformEnvironment.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "tools/mkpatch/PatchMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    // With menuFrames, the loading screen is tapped and the main menu runs that many frames;
    // then onMenu sees the application.
    void RunGame(int menuFrames = 0, const std::function<void(Vask::SkelvanderApp&)>& onMenu = {})
    {
        Vask::HostOptions options;
        options.headless = true;
        options.fixedClock = true;
        // The machine's own route never decides what a test sees.
        options.offline = true;
        std::string script;
        const std::string text =
            menuFrames > 0 ? "0 wait-loaded\n10 down 480 320\n11 up 480 320\n" : "0 wait-loaded\n";
        ASSERT_TRUE(options.script.Parse(text, &script)) << script;
        auto controller = std::make_unique<Vask::AppController>(
            options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit});
        std::string error;
        ASSERT_TRUE(controller->Launch(&error)) << error;
        ASSERT_TRUE(controller->WaitForLoad(&error)) << error;
        ASSERT_NE(Vask::gVaskAppBase, nullptr);
        const int frames = menuFrames > 0 ? 12 + menuFrames : 2;
        for (int frame = 0; frame < frames; ++frame)
            ASSERT_TRUE(controller->RunFrame());
        ASSERT_TRUE(Vask::gVaskAppBase->mLoadingCompletionReported);
        Vask::gVaskAppBase->mContentUpdateDriver->WaitForUpdateCheck();
        if (onMenu)
        {
            auto* app = dynamic_cast<Vask::SkelvanderApp*>(Vask::gVaskAppBase);
            ASSERT_NE(app, nullptr);
            onMenu(*app);
        }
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

// The newer version file the server sends is announced by the menu on three starts after the one
// that installs it, and not on a fourth; the countdown is kept in the profile between starts.
TEST_F(ContentUpdateRoad, ANewerVersionFileShowsTheNoticeOnThreeStarts)
{
    // The next content's version file in UTF-16 with a text, as the content server ships it.
    std::string cfg = "\xFF\xFE";
    for (wchar_t c : std::wstring(L"version: \"9.1\"\ntext_en: \"New levels!\"\n"))
        cfg += {char(c & 0xFF), char(c >> 8)};
    Tree next = kNext;
    next["latestVersion.cfg"] = cfg;
    VaskTest::WriteTree(mWork / "next", next);
    std::string patch, error;
    ASSERT_TRUE(Vask::DiffArchive::MakePatch(mWork / "shipped", mWork / "next", false, &patch, &error))
        << error;
    mServer.WriteFile("content/Borrin/1.0.0.0/en-us/update.vzu", patch);
    {
        Vask::ProfileMgr profiles;
        profiles.Load();
        Vask::PlayerInfo* ann = profiles.AddProfile("Ann");
        ASSERT_NE(ann, nullptr);
        ASSERT_TRUE(ann->SaveDetails());
        ASSERT_TRUE(profiles.Save());
    }

    struct Start
    {
        int count = -1;
        bool notice = false;
        std::wstring version, text;
    };
    std::vector<Start> starts;
    for (int start = 0; start < 5; ++start)
        RunGame(60,
                [&](Vask::SkelvanderApp& app)
                {
                    Start seen;
                    ASSERT_NE(app.mPlayerInfo, nullptr);
                    ASSERT_NE(app.mMainMenu, nullptr) << "start " << start;
                    seen.count = int(app.mPlayerInfo->mUpdateNoticeCount);
                    seen.version = app.mPlayerInfo->mLatestVersion;
                    seen.text = app.mPlayerInfo->mUpdateNoticeText;
                    seen.notice = app.mMainMenu->mUpdateTextButton != nullptr &&
                                  app.mMainMenu->mUpdateTextButton->mVisible;
                    starts.push_back(seen);
                });
    ASSERT_EQ(starts.size(), 5u);
    // The first start only stages the update; the second installs it and announces it.
    EXPECT_EQ(starts[0].count, 0);
    EXPECT_FALSE(starts[0].notice);
    std::vector<int> counts;
    std::vector<bool> notices;
    for (const Start& seen : starts)
    {
        counts.push_back(seen.count);
        notices.push_back(seen.notice);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 3, 2, 1, 0}));
    EXPECT_EQ(notices, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(starts[4].version, L"9.1");
    EXPECT_EQ(starts[1].text, L"New levels!");
}

} // namespace

#endif
