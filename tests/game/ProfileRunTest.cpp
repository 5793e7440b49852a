// The skelvander executable from empty settings and documents folders: the first tap opens the
// name entry, the typed name and return create the profile and lead on to the main menu, and
// the next run's tap goes straight to the menu.
#include "platform/host/HostTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

class ProfileRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mDir = VaskTest::ScratchDir("skelvander-profile-run");
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }

    // Runs the game on its fixed clock by day with the script; true for a clean exit.
    bool Run(const std::string& script, int frames, const std::string& screenshots)
    {
        std::ofstream(mDir / "script.txt") << script;
        const std::string command =
            "XDG_CONFIG_HOME=\"" + (mDir / "config").string() + "\" XDG_DATA_HOME=\"" +
            (mDir / "data").string() + "\" XDG_CACHE_HOME=\"" + (mDir / "cache").string() + "\" \"" +
            SKELVANDER_EXE + "\" --headless --fixed-clock --offline --local-time 2025-03-04T10:30 --frames " +
            std::to_string(frames) + " --script \"" + (mDir / "script.txt").string() + "\" " + screenshots +
            " > \"" + (mDir / "run.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string Shot(const std::string& name, int frame) const
    {
        return "--screenshot " + std::to_string(frame) + ":" + (mDir / name).string();
    }

    // Share of grid points where the screen shows the menu's backdrop, which is drawn centred.
    double MenuShare(const std::string& name) const
    {
        VaskTest::PngPixels screen, back;
        EXPECT_TRUE(VaskTest::ReadPng((mDir / name).string(), screen)) << name;
        EXPECT_TRUE(VaskTest::ReadPng(
            std::string(VASK_BUNDLE_DIR) + "/images/960x640/IMAGE_MM_BACKGROUND.png", back));
        if (screen.width != 960 || back.width < 960)
            return 0.0;
        const int backX = (back.width - screen.width) / 2;
        int points = 0, matching = 0;
        for (int y = 4; y < 640; y += 40)
            for (int x = 4; x < 960; x += 40)
            {
                ++points;
                bool near = true;
                for (size_t c = 0; c < 3; ++c)
                    near = near && std::abs(int(screen.At(x, y)[c]) - int(back.At(x + backX, y)[c])) <= 2;
                matching += near ? 1 : 0;
            }
        return double(matching) / double(points);
    }

    std::string StoredCurUser() const
    {
        const nlohmann::json stored =
            nlohmann::json::parse(ReadText(mDir / "config/skelvander/preferences.json"), nullptr, false);
        if (!stored.is_object() || !stored.contains("CurUser"))
            return "";
        const nlohmann::json& value = stored["CurUser"];
        const nlohmann::json& plain = value.is_object() && value.size() == 1 ? value.begin().value() : value;
        return plain.is_string() ? plain.get<std::string>() : "";
    }

    fs::path mDir;
};

TEST_F(ProfileRun, FirstStartCreatesTheProfileAndTheNextGoesStraightToTheMenu)
{
    const std::string tap = "300 wait-loaded\n340 down 480 320\n341 up 480 320\n";
    ASSERT_TRUE(Run(tap + "370 text Ann\n371 key return\n", 480,
                    Shot("entry.png", 365) + " " + Shot("menu.png", 475)))
        << ReadText(mDir / "run.txt");
    EXPECT_LT(MenuShare("entry.png"), 0.25) << "the name entry over the loading screen";
    // The menu's buttons, master and greeting cover part of its background.
    EXPECT_GT(MenuShare("menu.png"), 0.4) << "the main menu";
    const fs::path userdata = mDir / "data/skelvander/userdata";
    EXPECT_TRUE(fs::exists(userdata / "users.dat"));
    EXPECT_TRUE(fs::exists(userdata / "user1.dat")) << "Ann's details";
    EXPECT_EQ(StoredCurUser(), "Ann");

    ASSERT_TRUE(Run(tap, 400, Shot("again.png", 395))) << ReadText(mDir / "run.txt");
    EXPECT_GT(MenuShare("again.png"), 0.4) << "straight to the menu";
}

} // namespace

#endif
