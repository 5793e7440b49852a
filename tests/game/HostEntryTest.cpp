// The skelvander executable, run headless as a player would run it.
#include "platform/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

int RunSkelvander(const std::string& arguments)
{
    const std::string command = std::string("\"") + SKELVANDER_EXE + "\" " + arguments + " > /dev/null";
    return std::system(command.c_str());
}

void WriteText(const std::string& path, const char* text)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text, file);
    std::fclose(file);
}

TEST(HostEntry, HeadlessScreenshotShowsTheClearColourLandscape)
{
    const std::string dir = VaskTest::ScratchDir("skelvander-headless");
    const std::string out = dir + "/out.png";
    ASSERT_EQ(RunSkelvander("--headless --frames 3 --screenshot 2:" + out), 0);
    VaskTest::PngPixels png;
    ASSERT_TRUE(VaskTest::ReadPng(out, png));
    EXPECT_EQ(png.width, 960);
    EXPECT_EQ(png.height, 640);
    const std::array<uint8_t, 3> clear{20, 60, 110};
    for (auto [x, y] : {std::pair{0, 639}, {959, 0}, {959, 639}, {480, 320}, {100, 600}})
        EXPECT_EQ(png.At(x, y), clear) << x << "," << y;
}

TEST(HostEntry, TouchChangesTheColourInTheOtherOrientation)
{
    const std::string dir = VaskTest::ScratchDir("skelvander-touch");
    const std::string script = dir + "/touch.txt";
    WriteText(script, "# one tap\n1 down 240 160\n2 up 240 160\n");
    const std::string out = dir + "/touched.png";
    ASSERT_EQ(
        RunSkelvander("--headless --fixed-clock --display 480x320 --orientation 4 --frames 4 --script " +
                      script + " --screenshot 3:" + out),
        0);
    VaskTest::PngPixels png;
    ASSERT_TRUE(VaskTest::ReadPng(out, png));
    EXPECT_EQ(png.width, 480);
    EXPECT_EQ(png.height, 320);
    const std::array<uint8_t, 3> second{150, 40, 60};
    EXPECT_EQ(png.At(400, 300), second);
}

TEST(HostEntry, BadFlagsAndScriptsAreRefused)
{
    const std::string dir = VaskTest::ScratchDir("skelvander-bad");
    const std::string script = dir + "/bad.txt";
    WriteText(script, "1 down 10\n");
    for (const std::string& arguments :
         {std::string("--headless --display 800x600"), std::string("--headless --frames 0"),
          std::string("--headless --orientation 2"), std::string("--headless --screenshot nope"),
          "--headless --script " + script, "--headless --script " + dir + "/missing.txt",
          std::string("--bogus")})
    {
        const int status = RunSkelvander(arguments + " 2>/dev/null");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << arguments;
    }
}

TEST(HostEntry, UnwritableScreenshotFailsTheRun)
{
    const int status =
        RunSkelvander("--headless --frames 2 --screenshot 1:/nonexistent-dir/x.png 2>/dev/null");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

#ifdef VASK_BUNDLE_RES_DIR
// The game's loading thread reads properties/default.xml and a font of the bundle (its text
// description and glyph sheets); either missing or damaged fails the load, and the run exits 1.
TEST(HostEntry, TheGameLoadsItsPropertiesAndABundleFont)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(VASK_BUNDLE_RES_DIR).parent_path();
    const fs::path bundle = VaskTest::ScratchDir("skelvander-bundle");
    fs::remove_all(bundle);
    fs::create_directories(bundle / "fonts");
    fs::copy(built / "properties", bundle / "properties", fs::copy_options::recursive);
    fs::copy(built / "fonts/960x640", bundle / "fonts/960x640", fs::copy_options::recursive);
    const fs::path log = bundle / "run.txt";
    auto run = [&]
    {
        const std::string command = "VASK_BUNDLE_DIR=\"" + bundle.string() + "\" \"" + SKELVANDER_EXE +
                                    "\" --headless --frames 1 > \"" + log.string() + "\" 2>&1";
        return std::system(command.c_str());
    };
    auto output = [&]
    {
        std::ostringstream text;
        text << std::ifstream(log).rdbuf();
        return text.str();
    };

    int status = run();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output();
    EXPECT_NE(output().find("loaded properties/default.xml and fonts/960x640/FONT_BUTTON.txt"),
              std::string::npos)
        << output();

    const fs::path font = bundle / "fonts/960x640/FONT_BUTTON.txt";
    const fs::path kept = bundle / "FONT_BUTTON.txt";
    fs::rename(font, kept);
    WriteText(font.string(), "CreateLayer;\n");
    status = run();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output();
    EXPECT_NE(output().find("the font fonts/960x640/FONT_BUTTON.txt did not load"), std::string::npos)
        << output();
    fs::rename(kept, font);

    fs::remove(bundle / "properties/default.xml");
    status = run();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output();
    EXPECT_NE(output().find("the property file did not load"), std::string::npos) << output();
    fs::remove_all(bundle);
}
#endif

} // namespace
