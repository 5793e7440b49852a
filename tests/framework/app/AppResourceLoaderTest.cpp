/*
 * Checks, with a sound map of one entry in a temporary bundle folder, that a resource manager
 * reading through the application's loader finds that entry.
 */
#include "tests/framework/resources/ResourceTestSupport.h"

#include "framework/app/AppResourceLoader.h"
#include "framework/app/VaskAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "platform/PlatformEnvironment.h"
#include "tests/framework/resources/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Vask;
using ResTest::MapBytes;

namespace
{

TEST(AppResourceLoaderTest, ReadsTheMapsOfTheBundleFolder)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/data_res/480x320");
    dir.Write("data_res/480x320/soundMap.dat",
              MapBytes().I32(1).Header(1, "SND", "G", "s.wav").I32(-1).F64(-1).I32(0).Trailer().mBytes);
    // The prefix is static and would carry over into later tests, so its value is kept for the
    // end.
    std::string savedPrefix = Vask::ResourceManager::mResPathPrefix;
    Vask::PlatformEnvironment::SetBundleDir(dir.Path());
    Vask::ResourceManager::mResPathPrefix = "480x320/";
    VaskAppBase app;
    AppResourceLoader loader(&app);
    ResourceManager manager(&loader);
    manager.ReadAllMaps();
    // The maps are loaded by now, so both settings can go back before the check.
    Vask::PlatformEnvironment::SetBundleDir(""); // back to the default lookup
    Vask::ResourceManager::mResPathPrefix = savedPrefix;
    EXPECT_EQ(manager.mSoundMap.count("SND"), 1u);
}

} // namespace
