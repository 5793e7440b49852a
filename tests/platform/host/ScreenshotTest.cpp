#include "HostTestSupport.h"

#include "platform/host/GlApi.h"
#include "platform/host/Screenshot.h"

#include <filesystem>
#include <fstream>

using namespace Vask;
using VaskTest::PngPixels;
using VaskTest::ReadPng;

namespace
{

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kBlue = {0, 0, 255};

class ScreenshotTest : public VaskTest::HeadlessScreenTest
{
  protected:
    // Sets the screen projection the way the renderer does for a landscape game of kLong x kShort:
    // portrait orthographic with y down, then the world rotation about the centres.
    void SetWorldRotation(float degrees)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0.0f, kShort, kLong, 0.0f, 1.0f, -1.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(kShort / 2, kLong / 2, 0.0f);
        glRotatef(degrees, 0.0f, 0.0f, 1.0f);
        glTranslatef(-kLong / 2, -kShort / 2, 0.0f);
    }

    // Fills a rectangle of game coordinates (landscape, y down).
    void FillGameRect(float x0, float y0, float x1, float y1, const Rgb& colour)
    {
        const GLfloat vertices[] = {x0, y0, x1, y0, x0, y1, x1, y1};
        glDisable(GL_TEXTURE_2D);
        glColor4ub(colour[0], colour[1], colour[2], 255);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    void Clear(const Rgb& colour)
    {
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

TEST_F(ScreenshotTest, ClearColourReachesALandscapePngWithRowsTopDown)
{
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::string path = VaskTest::ScratchDir("clear") + "/shot.png";
    std::string error;
    ASSERT_TRUE(Screenshot::Save(*mScreen, 3, path, &error)) << error;

    PngPixels png;
    ASSERT_TRUE(ReadPng(path, png));
    EXPECT_EQ(png.width, kLong);
    EXPECT_EQ(png.height, kShort);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {kLong - 1, 0}, {0, kShort - 1}, {kLong - 1, kShort - 1}, {240, 160}})
    {
        const Rgb expected = {51, 102, 153};
        EXPECT_EQ(png.At(x, y), expected) << "at " << x << "," << y;
    }
    // The screenshot keeps the framebuffer binding it found.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), mScreen->Framebuffer());
}

// A red block at the game's top-left corner, drawn through the world rotation of each landscape
// orientation, must be at the top-left of that orientation's screenshot.
TEST_F(ScreenshotTest, WorldRotationOfEachLandscapeOrientationComesOutUpright)
{
    const struct
    {
        int orientation;
        float rotation;
    } cases[] = {{3, 90.0f}, {4, -90.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        Clear(kBlue);
        SetWorldRotation(c.rotation);
        FillGameRect(0.0f, 0.0f, 120.0f, 80.0f, kRed);

        ScreenImage image;
        std::string error;
        ASSERT_TRUE(Screenshot::Capture(*mScreen, c.orientation, image, &error)) << error;
        const std::string path = VaskTest::ScratchDir("rotation") + "/shot.png";
        ASSERT_TRUE(Screenshot::WritePng(path, image, &error)) << error;
        PngPixels png;
        ASSERT_TRUE(ReadPng(path, png));
        ASSERT_EQ(png.width, kLong);
        ASSERT_EQ(png.height, kShort);
        EXPECT_EQ(png.At(0, 0), kRed);
        EXPECT_EQ(png.At(119, 79), kRed);
        EXPECT_EQ(png.At(120, 0), kBlue);
        EXPECT_EQ(png.At(0, 80), kBlue);
        EXPECT_EQ(png.At(kLong - 1, 0), kBlue);
        EXPECT_EQ(png.At(0, kShort - 1), kBlue);
        EXPECT_EQ(png.At(kLong - 1, kShort - 1), kBlue);
    }
}

// The raw portrait frame: a block at the portrait top-left corner is seen at the landscape bottom-left
// in orientation 3 and at the top-right in orientation 4.
TEST_F(ScreenshotTest, PortraitCornerLandsWhereEachOrientationTurnsIt)
{
    Clear(kBlue);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kLong - 60, 40, 60); // portrait x 0..39, y 0..59 counted from the top
    Clear(kRed);
    glDisable(GL_SCISSOR_TEST);

    ScreenImage three;
    ScreenImage four;
    ASSERT_TRUE(Screenshot::Capture(*mScreen, 3, three));
    ASSERT_TRUE(Screenshot::Capture(*mScreen, 4, four));
    auto at = [](const ScreenImage& image, int x, int y)
    {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
        return Rgb{image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
    };
    EXPECT_EQ(at(three, 0, kShort - 1), kRed);
    EXPECT_EQ(at(three, 59, kShort - 40), kRed);
    EXPECT_EQ(at(three, 60, kShort - 1), kBlue);
    EXPECT_EQ(at(three, 0, kShort - 41), kBlue);
    EXPECT_EQ(at(three, 0, 0), kBlue);

    EXPECT_EQ(at(four, kLong - 1, 0), kRed);
    EXPECT_EQ(at(four, kLong - 60, 39), kRed);
    EXPECT_EQ(at(four, kLong - 61, 0), kBlue);
    EXPECT_EQ(at(four, kLong - 1, 40), kBlue);
    EXPECT_EQ(at(four, 0, 0), kBlue);

    ScreenImage portrait;
    ASSERT_TRUE(Screenshot::Capture(*mScreen, 1, portrait));
    EXPECT_EQ(portrait.width, kShort);
    EXPECT_EQ(portrait.height, kLong);
    EXPECT_EQ(at(portrait, 0, 0), kRed);
}

TEST_F(ScreenshotTest, FailuresAreReportedAndLeaveTheOldFile)
{
    ScreenImage image;
    std::string error;
    EXPECT_FALSE(Screenshot::Capture(*mScreen, 0, image, &error));
    EXPECT_FALSE(Screenshot::Capture(*mScreen, 5, image, &error));
    EXPECT_NE(error.find("orientation"), std::string::npos) << error;

    const std::string dir = VaskTest::ScratchDir("failures");
    EXPECT_FALSE(Screenshot::Save(*mScreen, 3, dir + "/missing-folder/shot.png", &error));
    EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;

    const std::string path = dir + "/keep.png";
    std::ofstream(path) << "old";
    ScreenImage malformed;
    malformed.width = 4;
    malformed.height = 4;
    malformed.rgb.resize(5);
    EXPECT_FALSE(Screenshot::WritePng(path, malformed, &error));
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    // A path that is a folder cannot be replaced: the temporary file is cleaned up.
    ASSERT_TRUE(Screenshot::Capture(*mScreen, 3, image, &error)) << error;
    std::filesystem::create_directory(dir + "/folder.png");
    std::filesystem::create_directory(dir + "/folder.png/inner");
    EXPECT_FALSE(Screenshot::WritePng(dir + "/folder.png", image, &error));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 2); // keep.png and folder.png, no temporary left behind
}
