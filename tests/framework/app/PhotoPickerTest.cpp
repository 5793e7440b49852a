// The photo picker's outcome: JPEG destinations cut from the picked photo.
#include "framework/app/AppController.h"
#include "framework/app/PhotoPickerManager.h"
#include "framework/app/VaskAppBridge.h"
#include "platform/host/PickedImage.h"

#include "TestApp.h"
#include "support/TestPhoto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

PickedImage GradientPhoto(int width = 640, int height = 480)
{
    PickedImage image;
    image.width = width;
    image.height = height;
    image.rgba = GradientRgba(width, height);
    return image;
}

const uint8_t* PixelAt(const PickedImage& image, int x, int y)
{
    return &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
}

struct PickerApp : TestApp
{
    void ImagePickerDone() override { log.push_back("done"); }
    void ImagePickerCancelled() override { log.push_back("cancelled"); }
};

class PhotoPicker : public AppTest
{
  protected:
    void TearDown() override
    {
        manager->mDestinations.clear();
        AppTest::TearDown();
    }

    // The source's pixel for output pixel (x, y) of an unscaled cut at (left, top).
    static void ExpectCut(const PickedImage& written, const PickedImage& source, int left, int top, int x,
                          int y)
    {
        const uint8_t* out = PixelAt(written, x, y);
        const uint8_t* in = PixelAt(source, left + x, top + y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(out[c]), int(in[c]), 4) << "output (" << x << ", " << y << ") channel " << c;
    }

    PickerApp app;
    PhotoPickerManager* manager = PhotoPickerManager::GetManager();
};

TEST_F(PhotoPicker, PickedPngBecomesTwoJpegsOfTheRequestedSizes)
{
    // The photo arrives as a PNG file, as the host's picker reads it.
    const PickedImage generated = GradientPhoto();
    ASSERT_TRUE(WriteRgbaPng(home / "photo.png", 640, 480, generated.rgba));
    PickedImage photo;
    ASSERT_TRUE(AppController::ReadPhotoFile(home / "photo.png", photo));

    manager->mDestinations = {
        {home / "wide", 200, 100}, {home / "tall", 120, 160}, {home / "large", 800, 600}};
    manager->mPicking = true;
    testing::internal::CaptureStdout();
    VaskAppBridge_DidFinishPickingImage(&photo, nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Saving to " + (home / "wide") + ".jpg\n"), std::string::npos) << log;
    EXPECT_FALSE(manager->mPicking);
    EXPECT_EQ(app.log, std::vector<std::string>{"done"});
    EXPECT_EQ(manager->mDestinations.size(), 3u) << "the destinations are kept";

    PickedImage wide;
    PickedImage tall;
    PickedImage large;
    ASSERT_TRUE(AppController::ReadPhotoFile(home / "wide.jpg", wide));
    ASSERT_TRUE(AppController::ReadPhotoFile(home / "tall.jpg", tall));
    ASSERT_TRUE(AppController::ReadPhotoFile(home / "large.jpg", large));
    EXPECT_EQ(wide.width, 200);
    EXPECT_EQ(wide.height, 100);
    EXPECT_EQ(tall.width, 120);
    EXPECT_EQ(tall.height, 160);
    EXPECT_EQ(large.width, 800);
    EXPECT_EQ(large.height, 600);
    // The central 200 x 100 and 120 x 160 pixels, one to one.
    for (auto [x, y] : {std::pair{100, 50}, {10, 10}, {190, 90}})
        ExpectCut(wide, photo, 220, 190, x, y);
    for (auto [x, y] : {std::pair{60, 80}, {5, 150}, {115, 5}})
        ExpectCut(tall, photo, 260, 160, x, y);
    // Larger than the photo: the whole photo, scaled up; its centre stays the centre.
    const uint8_t* centre = PixelAt(large, 400, 300);
    EXPECT_NEAR(int(centre[0]), int(PixelAt(photo, 320, 240)[0]), 4);
    EXPECT_NEAR(int(centre[1]), int(PixelAt(photo, 320, 240)[1]), 4);
    // No temporary files are left next to them.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4);
}

TEST_F(PhotoPicker, OrientationTurnsThePhotoUpright)
{
    // A 3 x 2 photo with numbered pixels: stored (x, y) holds 10 * y + x + 1.
    PickedImage photo;
    photo.width = 3;
    photo.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            photo.rgba.insert(photo.rgba.end(), {uint8_t(10 * y + x + 1), 0, 0, 255});
    const struct
    {
        int orientation;
        int width;
        std::vector<int> rows; // the upright pixels, row by row
    } cases[] = {
        {0, 3, {1, 2, 3, 11, 12, 13}}, {1, 3, {13, 12, 11, 3, 2, 1}},
        {2, 2, {3, 13, 2, 12, 1, 11}}, // turned a quarter anticlockwise when stored
        {3, 2, {11, 1, 12, 2, 13, 3}}, // turned a quarter clockwise (a portrait photo)
        {4, 3, {3, 2, 1, 13, 12, 11}}, {5, 3, {11, 12, 13, 1, 2, 3}},
        {6, 2, {1, 11, 2, 12, 3, 13}}, {7, 2, {13, 3, 12, 2, 11, 1}},
    };
    for (const auto& c : cases)
    {
        photo.orientation = c.orientation;
        PickerBitmap upright;
        ASSERT_TRUE(PhotoPickerManager::Upright(photo, upright)) << c.orientation;
        EXPECT_EQ(upright.width, c.width) << c.orientation;
        std::vector<int> pixels;
        for (size_t i = 0; i < upright.rgba.size(); i += 4)
            pixels.push_back(upright.rgba[i]);
        EXPECT_EQ(pixels, c.rows) << "orientation " << c.orientation;
    }
    photo.orientation = 8;
    PickerBitmap none;
    EXPECT_FALSE(PhotoPickerManager::Upright(photo, none));
}

TEST_F(PhotoPicker, PortraitPhotoIsTurnedBeforeTheCut)
{
    // Stored 640 x 480 but taken in portrait: upright it is 480 x 640.
    PickedImage photo = GradientPhoto();
    photo.orientation = 3;
    IMAGE_PICKER_DESTINATION square{home / "square", 100, 100};
    PickerBitmap out;
    ASSERT_TRUE(PhotoPickerManager::GetImageForDestination(photo, square, out));
    ASSERT_EQ(out.width, 100);
    ASSERT_EQ(out.height, 100);
    // Upright (x, y) is stored (y, 479 - x); the cut starts at upright (190, 270).
    for (auto [x, y] : {std::pair{0, 0}, {50, 50}, {99, 99}})
    {
        const uint8_t* o = &out.rgba[(size_t(y) * 100 + size_t(x)) * 4];
        const uint8_t* s = PixelAt(photo, 270 + y, 479 - (190 + x));
        EXPECT_EQ(o[0], s[0]);
        EXPECT_EQ(o[1], s[1]);
    }
}

TEST_F(PhotoPicker, NothingToWriteStillReportsDone)
{
    PickedImage photo = GradientPhoto(64, 48);
    VaskAppBridge_DidFinishPickingImage(&photo, nullptr);
    EXPECT_EQ(app.log, std::vector<std::string>{"done"});

    // A photo of unknown orientation and a destination in a missing folder write nothing.
    photo.orientation = 9;
    manager->mDestinations = {{home / "a", 10, 10}};
    testing::internal::CaptureStdout();
    VaskAppBridge_DidFinishPickingImage(&photo, nullptr);
    photo.orientation = 0;
    manager->mDestinations = {{home / "missing/b", 10, 10}};
    testing::internal::CaptureStderr();
    VaskAppBridge_DidFinishPickingImage(&photo, nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot save"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home / "a.jpg"));
    EXPECT_FALSE(std::filesystem::exists(home / "missing/b.jpg"));
    EXPECT_EQ(app.log, (std::vector<std::string>{"done", "done", "done"}));
}

TEST_F(PhotoPicker, CancelReportsAndWritesNothing)
{
    manager->mDestinations = {{home / "c", 10, 10}};
    manager->mPicking = true;
    VaskAppBridge_ImagePickerControllerDidCancel();
    EXPECT_FALSE(manager->mPicking);
    EXPECT_EQ(app.log, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(std::filesystem::exists(home / "c.jpg"));
}

} // namespace
