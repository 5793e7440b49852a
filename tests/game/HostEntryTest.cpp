// The skelvander executable, run headless as a player would run it: loading screen, the tap that
// leads on, the main menu, the settings it leaves behind.
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/HostTestSupport.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

int RunSkelvander(const std::string& arguments)
{
    const std::string command = std::string("\"") + SKELVANDER_EXE + "\" " + arguments + " > /dev/null";
    return std::system(command.c_str());
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

bool Exited(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

TEST(HostEntry, BadFlagsAndScriptsAreRefused)
{
    const std::string dir = VaskTest::ScratchDir("skelvander-bad");
    const std::string script = dir + "/bad.txt";
    WriteText(script, "1 down 10\n");
    for (const std::string& arguments :
         {std::string("--headless --display 800x600"), std::string("--headless --frames 0"),
          std::string("--headless --orientation 2"), std::string("--headless --screenshot nope"),
          std::string("--headless --local-time 2025-02-30T10:00"),
          std::string("--headless --local-time 10:00"), std::string("--headless --services-server ftp://x"),
          "--headless --script " + script, "--headless --script " + dir + "/missing.txt",
          std::string("--bogus")})
    {
        EXPECT_TRUE(Exited(RunSkelvander(arguments + " 2>/dev/null"), 2)) << arguments;
    }
}

// Without a display and without --headless the game says so in one line, naming --headless, and
// fails; it never runs on unseen.
TEST(HostEntry, NoDisplayWithoutHeadlessFailsInOneLine)
{
    const std::string dir = VaskTest::ScratchDir("skelvander-no-display");
    const std::string errors = dir + "/stderr.txt";
    for (const std::string& display : {std::string("-u DISPLAY"), std::string("DISPLAY=:97")})
    {
        const std::string command = std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + display +
                                    " \"" + SKELVANDER_EXE + "\" --frames 2 > /dev/null 2> \"" + errors +
                                    "\"";
        EXPECT_TRUE(Exited(std::system(command.c_str()), 1)) << display;
        const std::string text = ReadText(errors);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << display << ": " << text;
        EXPECT_EQ(text.rfind("skelvander: no window: no display found", 0), 0u) << display << ": " << text;
        EXPECT_NE(text.find("run with --headless"), std::string::npos) << display << ": " << text;
    }
}

#ifdef VASK_BUNDLE_DIR

// A fresh player's folders (settings and documents) holding one profile, and the game run in them.
class GameRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mDir = VaskTest::ScratchDir(
            "skelvander-game-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(mDir / "config");
        fs::create_directories(mDir / "data/skelvander");
        Vask::PlatformEnvironment::SetDocumentsDir((mDir / "data/skelvander").string());
        Vask::ProfileMgr profiles;
        profiles.Load();
        ASSERT_NE(profiles.AddProfile("Tester"), nullptr);
        ASSERT_TRUE(profiles.Save());
        Vask::PlatformEnvironment::SetDocumentsDir("");
    }

    // The command that runs the game with the flags; its console output, with the game's log,
    // goes to Output(). Offline unless the flags say --online: the machine's own route never
    // decides a run.
    std::string Command(const std::string& arguments, const std::string& environment = "") const
    {
        const std::string network = arguments.find("--online") == std::string::npos ? "--offline " : "";
        return "env XDG_CONFIG_HOME=\"" + (mDir / "config").string() + "\" XDG_DATA_HOME=\"" +
               (mDir / "data").string() + "\" XDG_CACHE_HOME=\"" + (mDir / "cache").string() + "\" " +
               environment + " \"" + SKELVANDER_EXE + "\" --headless --fixed-clock --verbose " + network +
               arguments + " > \"" + Log().string() + "\" 2>&1";
    }

    int Run(const std::string& arguments, const std::string& environment = "")
    {
        return std::system(Command(arguments, environment).c_str());
    }

    // Starts the game as Run does and returns its process id at once (-1 when it cannot).
    pid_t Start(const std::string& arguments) const
    {
        const std::string command = "exec " + Command(arguments);
        const pid_t pid = fork();
        if (pid == 0)
        {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    fs::path Log() const { return mDir / "run.txt"; }
    std::string Output() const { return ReadText(Log()); }
    std::string Path(const std::string& name) const { return (mDir / name).string(); }
    // The stored settings, each key with its plain value (the store tags values by kind).
    nlohmann::json Preferences() const
    {
        const nlohmann::json stored =
            nlohmann::json::parse(ReadText(mDir / "config/skelvander/preferences.json"), nullptr, false);
        nlohmann::json plain = nlohmann::json::object();
        if (stored.is_object())
            for (const auto& [key, value] : stored.items())
                plain[key] = value.is_object() && value.size() == 1 ? value.begin().value() : value;
        return plain;
    }

    fs::path mDir;
};

// An image of the bundle's 960x640 art, as a picture file.
VaskTest::PngPixels BundleImage(const std::string& name)
{
    VaskTest::PngPixels png;
    EXPECT_TRUE(VaskTest::ReadPng(std::string(VASK_BUNDLE_DIR) + "/images/960x640/" + name + ".png", png))
        << name;
    return png;
}

bool Near(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[size_t(i)]) - int(b[size_t(i)])) > 2)
            return false;
    return true;
}

// Loading screen, the held frames until loading has ended, the tap, the main menu; every track
// registered; the content check started once, before the tap, and only repeated as asked after it;
// a clean exit.
TEST_F(GameRun, LoadsAndLeadsOnToTheMenu)
{
    WriteText(Path("script.txt"), "300 wait-loaded\n340 down 480 320\n341 up 480 320\n");
    const int status =
        Run("--local-time 2025-03-04T10:30 --content-server http://127.0.0.1:9 --frames 370 --script " +
            Path("script.txt") + " --screenshot 60:" + Path("loading.png") +
            " --screenshot 339:" + Path("ready.png") + " --screenshot 360:" + Path("menu.png"));
    const std::string out = Output();
    ASSERT_TRUE(Exited(status, 0)) << out;
    for (const char* file :
         {"finale", "opening", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"})
        EXPECT_NE(out.find("Loaded music music/" + std::string(file) + ".caf -- ok"), std::string::npos)
            << file;
    const size_t check = out.find("Content Update: URL=http://127.0.0.1:9/");
    ASSERT_NE(check, std::string::npos) << out;
    // The tap runs the after-loading hook again for the update notice; the driver checks once.
    const size_t again = out.find("Content Update: URL=", check + 1);
    ASSERT_NE(again, std::string::npos) << out;
    EXPECT_NE(out.find("An update check was already made in this run.", again), std::string::npos) << out;
    EXPECT_LT(check, out.find("wrote " + Path("ready.png"))) << "checked before the tap";

    const VaskTest::PngPixels loadBack = BundleImage("IMAGE_LOAD_BACK");
    const VaskTest::PngPixels menuBack = BundleImage("IMAGE_MM_BACKGROUND");
    VaskTest::PngPixels loading, menu;
    ASSERT_TRUE(VaskTest::ReadPng(Path("loading.png"), loading));
    ASSERT_TRUE(VaskTest::ReadPng(Path("menu.png"), menu));
    ASSERT_EQ(menu.width, 960);
    ASSERT_EQ(menu.height, 640);
    // The menu shows its own backdrop wherever its buttons, glow, sun, master and greeting leave
    // it visible (a good share of the screen), where it differs from the loading art too; the
    // loading scene shows its backdrop above the logo. Both backdrops are centred (each is drawn
    // wide enough for the widest display of its folder).
    const int backX = (menuBack.width - menu.width) / 2;
    const int loadX = (loadBack.width - menu.width) / 2;
    ASSERT_GE(backX, 0);
    ASSERT_GE(loadX, 0);
    int differing = 0;
    int backdrop = 0;
    int samples = 0;
    for (int y = 4; y < 640; y += 40)
    {
        for (int x = 4; x < 960; x += 40)
        {
            ++samples;
            if (Near(menu.At(x, y), menuBack.At(x + backX, y)))
                ++backdrop;
            if (!Near(menuBack.At(x + backX, y), loadBack.At(x + loadX, y)))
                ++differing;
            if (y < 140)
            {
                EXPECT_TRUE(Near(loading.At(x, y), loadBack.At(x + loadX, y)))
                    << "loading at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(differing, 10) << "the menu's art is not the loading art";
    EXPECT_GT(backdrop, samples / 4) << "the menu's backdrop shows";
}

// A picture of the bundle's 960x640 art with its alpha.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

RgbaImage BundleRgba(const std::string& name)
{
    RgbaImage out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = std::string(VASK_BUNDLE_DIR) + "/images/960x640/" + name + ".png";
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        ADD_FAILURE() << path;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) << path;
    return out;
}

// Of the art's opaque pixels in rows [0, rows), the share found on the screen at (x, y).
double OpaqueMatch(const VaskTest::PngPixels& screen, const RgbaImage& art, int x, int y, int rows)
{
    int opaque = 0;
    int matching = 0;
    for (int ay = 0; ay < rows; ++ay)
        for (int ax = 0; ax < art.width; ++ax)
        {
            const uint8_t* p = art.At(ax, ay);
            if (p[3] != 255 || x + ax >= screen.width || y + ay >= screen.height)
                continue;
            ++opaque;
            matching += Near(screen.At(x + ax, y + ay), {p[0], p[1], p[2]}) ? 1 : 0;
        }
    return opaque == 0 ? 0.0 : double(matching) / double(opaque);
}

// The loading screen headless at 960x640 (and 1136x640): the maker's logo centred on black, then
// the scene with the phrase, then the start button and TM sign; by night the button sits as high.
TEST_F(GameRun, LoadingScreenFramesByDayNightAndWide)
{
    WriteText(Path("script.txt"), "300 wait-loaded\n");
    struct Shot
    {
        const char* name;
        const char* time;
        const char* display;
    };
    for (const Shot& run : {Shot{"day", "10:30", "960x640"}, Shot{"night", "20:00", "960x640"},
                            Shot{"wide", "10:30", "1136x640"}, Shot{"nightwide", "20:00", "1136x640"}})
    {
        const std::string shot = Path(run.name);
        ASSERT_TRUE(
            Exited(Run("--local-time 2025-03-04T" + std::string(run.time) + " --display " + run.display +
                       " --frames 335 --script " + Path("script.txt") + " --screenshot 10:" + shot +
                       "10.png --screenshot 60:" + shot + "60.png --screenshot 330:" + shot + "330.png"),
                   0))
            << Output();
    }
    VaskTest::PngPixels logo, scene, ready, night, wide, nightWide;
    ASSERT_TRUE(VaskTest::ReadPng(Path("day10.png"), logo));
    ASSERT_TRUE(VaskTest::ReadPng(Path("day60.png"), scene));
    ASSERT_TRUE(VaskTest::ReadPng(Path("day330.png"), ready));
    ASSERT_TRUE(VaskTest::ReadPng(Path("night330.png"), night));
    ASSERT_TRUE(VaskTest::ReadPng(Path("wide330.png"), wide));
    ASSERT_TRUE(VaskTest::ReadPng(Path("nightwide330.png"), nightWide));

    // Frame 10: black, but for the logo in the middle of the screen.
    int left = logo.width, right = -1, top = logo.height, bottom = -1;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
            if (!Near(logo.At(x, y), {0, 0, 0}))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the logo shows";
    EXPECT_NEAR(left + right, logo.width - 1, 4) << left << ".." << right;
    EXPECT_NEAR(top + bottom, logo.height - 1, 4) << top << ".." << bottom;

    // Frame 60: the phrase in its colour below the bar.
    int phrase = 0;
    for (int y = 540; y < 640; ++y)
        for (int x = 0; x < 960; ++x)
            phrase += Near(scene.At(x, y), {255, 236, 145}) ? 1 : 0;
    EXPECT_GT(phrase, 30);

    // Frame 330: the start button's normal look at (294, 468), under the bar, as high by night,
    // 88 further right on the wide display; the TM sign in the logo's gold at its top right.
    const RgbaImage button = BundleRgba("IMAGE_LOAD_PLAYNOW");
    EXPECT_GT(OpaqueMatch(ready, button, 294, 468, button.height / 2), 0.9);
    EXPECT_LT(OpaqueMatch(scene, button, 294, 468, button.height / 2), 0.5) << "not before loading ends";
    EXPECT_GT(OpaqueMatch(night, button, 294, 468, button.height / 2), 0.9);
    EXPECT_GT(OpaqueMatch(wide, button, 294 + 88, 468, button.height / 2), 0.9);
    int tm = 0;
    for (int y = 190; y < 212; ++y)
        for (int x = 744; x < 780; ++x)
            tm += ready.At(x, y)[0] > 220 && ready.At(x, y)[1] > 190 && ready.At(x, y)[2] < 190 ? 1 : 0;
    EXPECT_GT(tm, 20);

    // Frame 330: all 25 lights of the full bar lit beside the start button, as high by night and
    // 88 further right on the wide display.
    struct Bar
    {
        const char* name;
        const VaskTest::PngPixels* shot;
        int dx;
        int dy;
    };
    for (const Bar& bar : {Bar{"day", &ready, 0, 0}, Bar{"night", &night, 0, 0}, Bar{"wide", &wide, 88, 0},
                           Bar{"night wide", &nightWide, 88, 0}})
    {
        int lit = 0;
        for (int i = 0; i < 25; ++i)
        {
            // The light's cel is 16 x 28 pixels, its left edge where the layout puts it.
            const int x = int(double(int(float(i) * 13.9f + 224.0f) * 640) / 600.0 + 52) + 8 + bar.dx;
            const auto p = bar.shot->At(x, 444 + 14 + bar.dy);
            lit += p[0] > 190 && p[1] > 170 && p[2] < 160 ? 1 : 0;
        }
        EXPECT_EQ(25, lit) << bar.name;
    }

    // By night the bar under the frame stays inside the frame's rounded outline: where the frame
    // leaves its rectangle clear, the hills show and not the bar's lilac.
    const RgbaImage frame = BundleRgba("IMAGE_LOAD_OVERLAY");
    const RgbaImage nightBar = BundleRgba("IMAGE_LOAD_DUSKLEN_LOADINGBAR");
    for (const Bar& bar : {Bar{"night", &night, 0, 0}, Bar{"night wide", &nightWide, 88, 0}})
    {
        int clear = 0;
        int lilac = 0;
        for (int ay = 0; ay < nightBar.height && ay < frame.height; ++ay)
            for (int ax = 0; ax < nightBar.width && ax < frame.width; ++ax)
            {
                if (frame.At(ax, ay)[3] != 0)
                    continue;
                ++clear;
                const auto p = bar.shot->At(266 + bar.dx + ax, 416 + bar.dy + ay);
                lilac += p[2] > 150 && p[2] - p[0] > 60 ? 1 : 0;
            }
        EXPECT_GT(clear, 20) << bar.name << ": the frame's rounded corners";
        EXPECT_EQ(0, lilac) << bar.name;
    }

    // By night the night art: the moon risen to the top of the sky with the full bar, and the
    // foreground as one frame around the screen, its top across the top edge and its sides and
    // grass below; by day neither.
    auto moonPixels = [](const VaskTest::PngPixels& shot, int dx)
    {
        int count = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 302 + dx; x < 430 + dx; ++x)
            {
                const auto p = shot.At(x, y);
                count += p[0] > 200 && p[1] > 195 && p[2] > 180 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(moonPixels(night, 0), 1500);
    EXPECT_GT(moonPixels(nightWide, 88), 1500);
    EXPECT_LT(moonPixels(ready, 0), 100);
    const RgbaImage frontTop = BundleRgba("IMAGE_LOAD_DUSKLEN_FRONT_TOP");
    const RgbaImage frontLow = BundleRgba("IMAGE_LOAD_DUSKLEN_FRONT");
    EXPECT_GT(OpaqueMatch(night, frontTop, 0, 0, frontTop.height), 0.9);
    EXPECT_GT(OpaqueMatch(night, frontLow, 0, frontTop.height, frontLow.height), 0.9);
    EXPECT_LT(OpaqueMatch(ready, frontTop, 0, 0, frontTop.height), 0.2);
    EXPECT_LT(OpaqueMatch(ready, frontLow, 0, frontTop.height, frontLow.height), 0.2);
    // On the wide display the wide forms reach over both gutters, which the backdrop leaves black.
    const RgbaImage wideTop = BundleRgba("IMAGE_LOAD_DUSKLEN_FRONT_TOP_WIDE");
    const RgbaImage wideFront = BundleRgba("IMAGE_LOAD_DUSKLEN_FRONT_WIDE");
    EXPECT_GT(OpaqueMatch(nightWide, wideTop, 0, 0, wideTop.height), 0.9);
    EXPECT_GT(OpaqueMatch(nightWide, wideFront, 0, wideTop.height, wideFront.height), 0.9);
    int black = 0;
    for (int y = 0; y < 640; y += 4)
        for (int x : {0, 40, 87, 1048, 1090, 1135})
            black += Near(nightWide.At(x, y), {0, 0, 0}) ? 1 : 0;
    EXPECT_EQ(0, black) << "the gutters are covered";
}

// The settings a first run leaves: the game's defaults and the first launch at --local-time; a
// second run a day later keeps them, but for the furthest level, which the merge with the
// in-memory default (stage 1, level 5) raises once the stored stage is 1.
TEST_F(GameRun, FirstRunWritesTheGameSettingsAndASecondKeepsThem)
{
    ASSERT_TRUE(Exited(Run("--local-time 2025-03-04T10:30 --frames 2"), 0)) << Output();
    nlohmann::json first = Preferences();
    ASSERT_FALSE(first.empty()) << ReadText(mDir / "config/skelvander/preferences.json");
    EXPECT_EQ(first["FeverVolume"], 85);
    EXPECT_EQ(first["MaxStage"], 1);
    EXPECT_EQ(first["MaxLevel"], 0);
    EXPECT_EQ(first["NextReplayId"], 0);
    EXPECT_EQ(first["FirstLaunchTimeHour"], 10);
    EXPECT_EQ(first["FirstLaunchTimeDay"], 62); // 4 March, counted from 0
    EXPECT_EQ(first["FirstLaunchTimeMonth"], 2);
    EXPECT_EQ(first["FirstLaunchTimeYear"], 125);
    EXPECT_EQ(first["CurUser"], "Tester");

    ASSERT_TRUE(Exited(Run("--local-time 2025-03-05T11:00 --frames 2"), 0)) << Output();
    nlohmann::json second = Preferences();
    for (const char* key : {"FeverVolume", "MaxStage", "NextReplayId", "FirstLaunchTimeHour",
                            "FirstLaunchTimeDay", "FirstLaunchTimeMonth", "FirstLaunchTimeYear", "CurUser"})
        EXPECT_EQ(second[key], first[key]) << key;
    EXPECT_EQ(second["MaxLevel"], 5);
}

// Every setting is on disk when its write returns: a second start killed (SIGKILL, no chance to
// write anything at its end) five frames after loading has stored its launch and its
// "InProgress" flag.
TEST_F(GameRun, ASecondStartKilledAfterLoadingHasStoredItsSettings)
{
    ASSERT_TRUE(Exited(Run("--frames 60"), 0)) << Output();
    nlohmann::json stored = Preferences();
    ASSERT_EQ(stored["kVaskAppLaunchCount"], 1);
    ASSERT_EQ(stored["InProgress"], 0);

    WriteText(Path("script.txt"), "0 wait-loaded\n");
    const std::string shot = Path("frame5.png");
    const pid_t game = Start("--frames 100000 --script " + Path("script.txt") + " --screenshot 5:" + shot);
    ASSERT_GT(game, 0);
    int status = 0;
    bool exited = false;
    for (int wait = 0; wait < 120000 && !fs::exists(shot) && !exited; ++wait)
    {
        exited = waitpid(game, &status, WNOHANG) == game;
        usleep(1000);
    }
    const bool reached = fs::exists(shot);
    if (!exited)
    {
        kill(game, SIGKILL);
        ASSERT_EQ(waitpid(game, &status, 0), game);
    }
    ASSERT_TRUE(reached) << "the game never drew frame 5:\n" << Output();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << Output();
    stored = Preferences();
    EXPECT_EQ(stored["kVaskAppLaunchCount"], 2);
    EXPECT_EQ(stored["InProgress"], 1) << "the run ended without writing its settings";
    EXPECT_EQ(stored["CurUser"], "Tester");
}

// Suspended on a quick-play board (the host's p key), the game keeps its place: the restore point
// and the saved game are written, and the next run's tap goes straight back to the same board,
// without the continue question. Suspended on the menu, the next run starts on the menu.
TEST_F(GameRun, SuspendedQuickPlayBoardResumesAfterARestart)
{
    // Menu, QUICK PLAY, the first level, PLAY, then the board until the p key.
    // A player at stage 1, where quick play's first levels are open.
    Vask::PlatformEnvironment::SetDocumentsDir((mDir / "data/skelvander").string());
    {
        Vask::ProfileMgr profiles;
        profiles.Load();
        Vask::PlayerInfo* player = profiles.GetProfile("Tester");
        ASSERT_NE(player, nullptr);
        player->mMaxStage[0] = player->mLastStageStage[0] = 1;
        player->mNeedShowStory[0] = false;
        ASSERT_TRUE(player->SaveDetails());
    }
    Vask::PlatformEnvironment::SetDocumentsDir("");

    // Menu, QUICK PLAY, the first level, PLAY, then the board until the p key; each step waits well
    // past the slide before it.
    WriteText(Path("play.txt"), "1 wait-loaded\n10 down 480 320\n11 up 480 320\n120 down 820 200\n"
                                "122 up 820 200\n300 down 110 276\n302 up 110 276\n450 down 680 520\n"
                                "452 up 680 520\n700 key p\n");
    ASSERT_TRUE(Exited(Run("--local-time 2025-03-04T10:30 --frames 760 --script " + Path("play.txt") +
                           " --screenshot 690:" + Path("board.png")),
                       0))
        << Output();
    nlohmann::json stored = Preferences();
    EXPECT_EQ(stored["RestoreLocation"], 1);
    EXPECT_EQ(stored["RestoreGameMode"], 2);
    bool saved = false;
    for (const auto& entry : fs::directory_iterator(mDir / "data/skelvander/userdata"))
        saved |=
            entry.path().filename().string().rfind("arcade", 0) == 0 && entry.path().extension() == ".sav";
    EXPECT_TRUE(saved) << "the quick-play game is saved";

    WriteText(Path("resume.txt"), "1 wait-loaded\n10 down 480 320\n11 up 480 320\n");
    ASSERT_TRUE(Exited(Run("--local-time 2025-03-04T10:40 --frames 120 --script " + Path("resume.txt") +
                           " --screenshot 110:" + Path("resumed.png")),
                       0))
        << Output();
    VaskTest::PngPixels board, resumed;
    ASSERT_TRUE(VaskTest::ReadPng(Path("board.png"), board));
    ASSERT_TRUE(VaskTest::ReadPng(Path("resumed.png"), resumed));
    // The field (pegs, bricks, background) is the one that was left; a question would cover it.
    int differing = 0, total = 0;
    for (int y = 120; y < 560; y += 2)
        for (int x = 120; x < 740; x += 2, ++total)
            differing += Near(board.At(x, y), resumed.At(x, y)) ? 0 : 1;
    EXPECT_LT(differing, total / 20) << differing << " of " << total;

    // Suspended on the menu: the next start is on the menu, the mode kept.
    WriteText(Path("menu.txt"), "1 wait-loaded\n10 down 480 320\n11 up 480 320\n100 key p\n");
    ASSERT_TRUE(Exited(Run("--local-time 2025-03-04T10:50 --frames 130 --script " + Path("menu.txt")), 0))
        << Output();
    stored = Preferences();
    EXPECT_EQ(stored["RestoreLocation"], 0);
    EXPECT_EQ(stored["RestoreGameMode"], 2);
}

// Damaged preferences are set aside and the game starts from its defaults.
TEST_F(GameRun, DamagedPreferencesStartFromDefaults)
{
    fs::create_directories(mDir / "config/skelvander");
    WriteText((mDir / "config/skelvander/preferences.json").string(), "{\"FeverVolume\": 3");
    ASSERT_TRUE(Exited(Run("--local-time 2025-03-04T10:30 --frames 2"), 0)) << Output();
    EXPECT_TRUE(fs::exists(mDir / "config/skelvander/preferences.json.damaged-2025-03-04"));
    EXPECT_EQ(Preferences()["FeverVolume"], 85);
}

// Without its bundle the game exits with 1 and names the folder it looked in.
TEST_F(GameRun, NoBundleFailsNamingTheFolder)
{
    const std::string missing = Path("no-bundle");
    EXPECT_TRUE(Exited(Run("--frames 2", "VASK_BUNDLE_DIR=\"" + missing + "\""), 1)) << Output();
    EXPECT_NE(Output().find("no game bundle in " + missing), std::string::npos) << Output();
}

// The services back end on the loopback server: the direction answer points every service at the
// server itself, every route answers success, the network probe finds the server.
void ServeServicesBackEnd(const VaskTest::LoopbackServer& server)
{
    const std::string self = server.Url("");
    server.WriteFile(
        "director/api/iphone/getDirectionByBundle",
        R"({"resultCode": 0, "sellId": 77, "productId": "p5", "hwId": "hw-1", "telemetryFreq": 30,
                         "serverData": [{"key": "ombrant.director", "value": ")" +
            self + R"("}, {"key": "ombrant.user", "value": ")" + self +
            R"("}, {"key": "ombrant.tracking", "value": ")" + self +
            R"("}, {"key": "ombrant.s2s", "value": ")" + self + R"("}]})");
    server.WriteFile("director/api/core/getSwitchesBasedOnSellId", R"({"resultCode": 0, "switchPair": []})");
    server.WriteFile("user/api/iphone/getDeviceID", R"({"resultCode": 0, "deviceId": "dev-1"})");
    server.WriteFile("user/api/iphone/getAnonUid", R"({"resultCode": 0, "uid": 4242})");
    server.WriteFile("tracking/api/core/logEvent", R"({"resultCode": 0})");
    server.WriteFile("s2s/api/core/postEvents", R"({"resultCode": 0})");
    EXPECT_TRUE(server.Control(R"({"path": "/", "body": "ok"})"));
}

// The event types the server got on one route, in order; every attribution record carries a
// 36-character transaction id.
std::vector<std::string> PostedTypes(const VaskTest::LoopbackServer& server, const std::string& path,
                                     const char* key)
{
    std::vector<std::string> types;
    for (const VaskTest::RecordedRequest& request : server.Requests())
    {
        if (request.path != path)
            continue;
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains(key) || !body[key].is_array())
        {
            ADD_FAILURE() << path << " body without " << key << ": " << request.body;
            continue;
        }
        for (const nlohmann::json& record : body[key])
        {
            types.push_back(record.value("eventType", "?"));
            if (std::string(key) == "adEvents")
            {
                EXPECT_EQ(record.value("transactionId", "").size(), 36u) << request.body;
            }
        }
    }
    return types;
}

// The game program with its services SDK on a loopback back end, run after run in the same
// folders: a first launch, a later launch, then a trip to the background and back.
TEST_F(GameRun, ServicesHearLaunchesAndTheBackground)
{
    VaskTest::LoopbackServer server;
    ASSERT_TRUE(server.Ok());
    WriteText(Path("launch.txt"), "300 wait-loaded\n320 wait-network\n399 wait-network\n");
    WriteText(
        Path("background.txt"),
        "300 wait-loaded\n320 wait-network\n340 key p\n360 wait-network\n380 key p\n399 wait-network\n");
    struct Step
    {
        const char* script;
        std::vector<std::string> tracked;
        std::vector<std::string> attributed;
    };
    const Step steps[] = {
        {"launch.txt", {"10002"}, {"101"}},
        {"launch.txt", {"10000"}, {"102"}},
        {"background.txt", {"10000", "10005", "20003", "10004"}, {"102", "103"}},
    };
    for (const Step& step : steps)
    {
        ASSERT_TRUE(server.Clear());
        ServeServicesBackEnd(server);
        ASSERT_TRUE(Exited(Run("--online --services-server " + server.Url("") + " --frames 400 --script " +
                               Path(step.script)),
                           0))
            << Output();
        EXPECT_EQ(PostedTypes(server, "/tracking/api/core/logEvent", "events"), step.tracked) << step.script;
        EXPECT_EQ(PostedTypes(server, "/s2s/api/core/postEvents", "adEvents"), step.attributed)
            << step.script;
    }
}

// Every start counts one launch in the settings. From the fifth on, online, a day after the first
// start and with no dialog open, the menu arms the rate invitation: a tap on the master's corner
// then opens the prompt, which counts its showings.
TEST_F(GameRun, LaunchesAreCountedAndTheRatePromptComesFromTheFifth)
{
    VaskTest::LoopbackServer server;
    ASSERT_TRUE(server.Ok());
    ServeServicesBackEnd(server);
    WriteText(Path("script.txt"),
              "300 wait-loaded\n340 down 480 320\n341 up 480 320\n380 down 40 40\n381 up 40 40\n");
    for (int run = 1; run <= 6; ++run)
    {
        const char* day = run == 1 ? "2025-03-04T10:30" : "2025-03-05T11:00";
        ASSERT_TRUE(Exited(Run("--online --services-server " + server.Url("") + " --local-time " + day +
                               " --frames 400 --script " + Path("script.txt")),
                           0))
            << Output();
        const nlohmann::json stored = Preferences();
        EXPECT_EQ(stored.value("kVaskAppLaunchCount", 0), run);
        EXPECT_EQ(stored.value("ShowedAppRaterCount", 0), std::max(0, run - 4)) << "run " << run;
    }
}

TEST_F(GameRun, UnwritableScreenshotFailsTheRun)
{
    EXPECT_TRUE(Exited(Run("--frames 2 --screenshot 1:/nonexistent-dir/x.png"), 1)) << Output();
}

// A window command has nothing to act on in a headless run: the run fails and says why.
TEST_F(GameRun, WindowCommandsFailAHeadlessRun)
{
    WriteText(Path("script.txt"), "0 window-shot " + Path("window.png") + "\n");
    EXPECT_TRUE(Exited(Run("--frames 2 --script " + Path("script.txt")), 1)) << Output();
    EXPECT_NE(Output().find("line 1: a window command in a run without a window"), std::string::npos)
        << Output();
    EXPECT_FALSE(fs::exists(Path("window.png")));
}

#endif

} // namespace
