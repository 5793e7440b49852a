// The game in a window (under xvfb-run), in two runs from a first start to the main menu. One
// resizes the window wider than the picture, clicks where the menu shows Options and then turns
// full screen on; the other starts full screen. Each window shot must show the game's own
// screenshot of that frame at its aspect, as large as the window allows, with black bands around
// it, and the click must open the options dialog. Without a window manager a full-screen window
// keeps the size it had; the picture must then fit that size, not the screen's that SDL reports.
// Exits 0 when all holds, 1 with a message.
//
//     vask_window_fit_check GAME WORKDIR
#include "support/PngPixels.h"
#include "support/ProcessArgs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// The game's picture is 960x640; script points of down/up are its pixels, of mouse-down/up the
// window's.
constexpr int kPictureWidth = 960;
constexpr int kPictureHeight = 640;
// The main menu's Options button, in picture pixels.
constexpr int kOptionsX = 160, kOptionsY = 448;
// The options dialog's gold volume bar, in picture pixels.
constexpr int kBarX = 500, kBarY = 138, kBarWidth = 200, kBarHeight = 16;
const uint8_t kGold[3] = {0xf2, 0xc5, 0x5b};

using Image = VaskTest::PngPixels;
using VaskTest::ReadPng;

// Where the picture must stand in a window of the image's size: as large as fits at its aspect,
// centred.
struct Placement
{
    double scale;
    double left;
    double top;
};

Placement Fitted(int width, int height)
{
    const double scale = std::min(double(width) / kPictureWidth, double(height) / kPictureHeight);
    return {scale, (width - kPictureWidth * scale) / 2, (height - kPictureHeight * scale) / 2};
}

// The window point that shows picture point (x, y) in a window of width x height.
std::string WindowPoint(int width, int height, int x, int y)
{
    const Placement at = Fitted(width, height);
    return std::to_string(int(std::lround(at.left + x * at.scale))) + " " +
           std::to_string(int(std::lround(at.top + y * at.scale)));
}

// Every window pixel more than a pixel outside the picture's place is black.
std::string CheckBands(const Image& window, const Placement& at)
{
    const double right = at.left + kPictureWidth * at.scale, bottom = at.top + kPictureHeight * at.scale;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
        {
            const bool inside = x >= at.left - 1 && x < right + 1 && y >= at.top - 1 && y < bottom + 1;
            const auto p = window.At(x, y);
            if (!inside && (p[0] | p[1] | p[2]) != 0)
                return "band pixel " + std::to_string(x) + "," + std::to_string(y) + " is not black";
        }
    return "";
}

// The mean colour of a box of the image.
std::vector<double> MeanOf(const Image& image, int x0, int y0, int x1, int y1)
{
    std::vector<double> sum(3, 0.0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += image.At(x, y)[c];
    const double n = double(x1 - x0) * double(y1 - y0);
    for (double& v : sum)
        v /= n;
    return sum;
}

// The picture in its place matches the screenshot: in each 40-pixel cell of the screenshot the mean
// colour equals that of the cell's place in the window (its inner part, clear of the scaling's
// blur). A stretched or shifted picture puts other art in the cells.
std::string CheckPicture(const Image& window, const Image& shot, const Placement& at)
{
    if (shot.width != kPictureWidth || shot.height != kPictureHeight)
        return "the screenshot is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
    constexpr int kCell = 40, kInset = 4;
    double worst = 0.0;
    std::string where;
    for (int cy = 0; cy < kPictureHeight; cy += kCell)
        for (int cx = 0; cx < kPictureWidth; cx += kCell)
        {
            const auto wx = [&](int x) { return int(std::lround(at.left + x * at.scale)); };
            const auto wy = [&](int y) { return int(std::lround(at.top + y * at.scale)); };
            const std::vector<double> a =
                MeanOf(shot, cx + kInset, cy + kInset, cx + kCell - kInset, cy + kCell - kInset);
            const std::vector<double> b = MeanOf(window, wx(cx + kInset), wy(cy + kInset),
                                                 wx(cx + kCell - kInset), wy(cy + kCell - kInset));
            for (int c = 0; c < 3; ++c)
                if (std::fabs(a[c] - b[c]) > worst)
                {
                    worst = std::fabs(a[c] - b[c]);
                    where = std::to_string(cx) + "," + std::to_string(cy);
                }
        }
    if (worst > 12.0)
        return "the picture differs from the screenshot in the cell at " + where + " by " +
               std::to_string(int(worst)) + " in a colour";
    return "";
}

// The share of a box of picture pixels, at its place in the window, within 40 of the colour.
double ShareOf(const Image& window, const Placement& at, int x, int y, int w, int h, const uint8_t colour[3])
{
    int near = 0, all = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
        {
            const auto p =
                window.At(int(at.left + (px + 0.5) * at.scale), int(at.top + (py + 0.5) * at.scale));
            ++all;
            near += std::abs(p[0] - colour[0]) <= 40 && std::abs(p[1] - colour[1]) <= 40 &&
                    std::abs(p[2] - colour[2]) <= 40;
        }
    return double(near) / all;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "window fit: %s\n", message.c_str());
    return 1;
}

// One frame the run shoots: the game's screenshot and the window's picture, whether the window is
// full screen then, and the size it must have (0: any).
struct Shot
{
    int frame;
    const char* name;
    bool fullscreen;
    int width = 0;
    int height = 0;
};

// One run of the game: its own player folders, a first start to the main menu, then the script's
// lines; every shot's two pictures are written to the folder. The game's exit status.
int RunGame(const std::string& game, const fs::path& dir, const std::vector<std::string>& flags,
            const std::string& lines, const std::vector<Shot>& shots)
{
    fs::create_directories(dir);
    std::ofstream script(dir / "script.txt");
    script << "1 wait-loaded\n10 down 480 320\n11 up 480 320\n40 text Ann\n45 key return\n" << lines;
    std::vector<std::string> args = {game,
                                     "--display",
                                     std::to_string(kPictureWidth) + "x" + std::to_string(kPictureHeight),
                                     "--fixed-clock",
                                     "--local-time",
                                     "2025-03-04T10:00",
                                     "--script",
                                     (dir / "script.txt").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    for (const Shot& shot : shots)
    {
        args.push_back("--screenshot");
        args.push_back(std::to_string(shot.frame) + ":" + (dir / (std::string(shot.name) + ".png")).string());
        script << shot.frame << " window-shot " << (dir / (std::string(shot.name) + "-window.png")).string()
               << "\n";
    }
    script << "300 quit\n";
    script.close();
    std::vector<char*> argv = VaskTest::ArgvOf(args);
    const pid_t pid = fork();
    if (pid == 0)
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
            setenv(name, (dir / name).c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int log = open((dir / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The window's picture of a shot: its size as asked, the game's picture fitted with bands; the
// gold share of the volume bar's box goes to barShare.
std::string CheckShot(const fs::path& dir, const Shot& shot, double& barShare)
{
    Image screenshot, window;
    if (!ReadPng((dir / (std::string(shot.name) + ".png")).string(), screenshot) ||
        !ReadPng((dir / (std::string(shot.name) + "-window.png")).string(), window))
        return "cannot read its pictures";
    std::printf("window fit: %s: window %dx%d\n", shot.name, window.width, window.height);
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    const std::string wrote = "wrote " + (dir / (std::string(shot.name) + "-window.png")).string() + " (" +
                              (shot.fullscreen ? "full screen" : "windowed") + ")";
    if (log.find(wrote) == std::string::npos)
        return std::string("the window is not ") + (shot.fullscreen ? "full screen" : "windowed");
    if (shot.width > 0 && (window.width != shot.width || window.height != shot.height))
        return "the window is " + std::to_string(window.width) + "x" + std::to_string(window.height) +
               ", not " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
    const Placement at = Fitted(window.width, window.height);
    std::string problem = CheckBands(window, at);
    if (problem.empty())
        problem = CheckPicture(window, screenshot, at);
    barShare = ShareOf(window, at, kBarX, kBarY, kBarWidth, kBarHeight, kGold);
    return problem;
}

// Each shot fitted; the options dialog shown (its bar gold) exactly in the shots after the click.
std::string CheckRun(const fs::path& dir, const std::vector<Shot>& shots, int clickFrame)
{
    for (const Shot& shot : shots)
    {
        double share = 0.0;
        std::string problem = CheckShot(dir, shot, share);
        if (!problem.empty())
            return std::string(shot.name) + ": " + problem;
        std::printf("window fit: %s: the volume bar's box is %.0f%% gold\n", shot.name, share * 100);
        const bool dialog = shot.frame > clickFrame;
        if (dialog ? share < 0.8 : share > 0.1)
            return std::string(shot.name) + (dialog ? ": the click did not open the options dialog"
                                                    : ": the options dialog is open before the click");
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: vask_window_fit_check GAME WORKDIR");
    const std::string game = argv[1];
    const fs::path dir = argv[2];
    fs::remove_all(dir);

    // Resized to 1200x640 (bands left and right of the unscaled picture), Options clicked, then
    // full screen turned on.
    {
        const std::vector<Shot> shots = {{130, "wide-menu", false, 1200, 640},
                                         {200, "wide-options", false, 1200, 640},
                                         {240, "toggled-options", true}};
        const std::string click = WindowPoint(1200, 640, kOptionsX, kOptionsY);
        const int status = RunGame(game, dir / "resized", {},
                                   "100 window-size 1200 640\n140 mouse-down " + click + "\n142 mouse-up " +
                                       click + "\n210 fullscreen on\n",
                                   shots);
        if (status != 0)
            return Fail("the resized run ended with " + std::to_string(status));
        const std::string problem = CheckRun(dir / "resized", shots, 140);
        if (!problem.empty())
            return Fail(problem);
    }
    // Started full screen: the menu's picture fitted to the window between bands.
    {
        const std::vector<Shot> shots = {{100, "full-menu", true}};
        const int status = RunGame(game, dir / "fullscreen", {"--fullscreen"}, "", shots);
        if (status != 0)
            return Fail("the full-screen run ended with " + std::to_string(status));
        const std::string problem = CheckRun(dir / "fullscreen", shots, 1000);
        if (!problem.empty())
            return Fail(problem);
    }
    std::printf("window fit: the picture kept its aspect and the click landed on Options\n");
    return 0;
}
