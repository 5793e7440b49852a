// The environment CTest gives every unit test: the user's folders lie in the build tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(TestEnvironment, UserFoldersLieInTheTestsBuildFolder)
{
    // CTest runs each test in its folder of the build tree, with the folders under it.
    const std::string here = std::filesystem::current_path().string() + "/";
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name << " is not set";
        EXPECT_EQ(std::string(value).rfind(here, 0), 0u) << name << "=" << value << " lies outside " << here;
    }
}
