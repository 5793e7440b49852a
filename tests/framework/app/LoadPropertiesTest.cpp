/*
 * Checks which language's property file is loaded and what the tables hold after a parse error.
 * Each test writes its XML into a temporary bundle, points the platform at it through the fixture
 * and then queries a fresh application object.
 */
#include "framework/app/VaskAppBase.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Vask;

namespace
{

struct LoadProperties : ::testing::Test
{
    void SetUp() override
    {
        // The bundle folder is process-wide state, so it is reset before and after each test to
        // keep one test's paths out of the next.
        PlatformEnvironment::Reset();
        PlatformEnvironment::SetBundleDir(home / "bundle");
        Preferences::SetSharedDirectory(home / "config");
        // An ofstream does not create folders, so Put relies on these being there.
        std::filesystem::create_directories(home / "bundle/en.lproj/properties");
        std::filesystem::create_directories(home / "bundle/de.lproj/properties");
    }
    void TearDown() override { PlatformEnvironment::Reset(); }
    void Put(const std::string& relative, const std::string& text)
    {
        std::ofstream(home / ("bundle/" + relative), std::ios::binary) << text;
    }

    VaskTest::TempDir home;
};

} // namespace

TEST_F(LoadProperties, TheLocalisedFileFillsTheTablesAndTheStringTable)
{
    Put("en.lproj/properties/default.xml",
        "<Properties><String id=\"100\">Play</String><Integer id=\"Balls\">10</Integer></Properties>");
    Put("de.lproj/properties/default.xml",
        "<Properties><String id=\"100\">Spielen</String><Boolean id=\"Fast\">yes</Boolean></Properties>");
    VaskAppBase app;
    app.mLanguage = "de";
    ASSERT_TRUE(app.LoadProperties());
    EXPECT_EQ(app.GetString("100"), L"Spielen");
    EXPECT_TRUE(app.GetBoolean("Fast", false));
    EXPECT_EQ(app.GetInteger("Balls", -1), -1) << "only the German copy was read";

    // There is no French folder, so the English copy is read: Balls becomes 10, and string 100
    // changes from Spielen to Play.
    app.mLanguage = "fr";
    ASSERT_TRUE(app.LoadProperties());
    EXPECT_EQ(app.GetInteger("Balls", -1), 10);
    EXPECT_EQ(app.GetString("100"), L"Play") << "the property keeps the latest";
}

TEST_F(LoadProperties, AMalformedFileKeepsWhatWasReadAndPrintsTheError)
{
    // The closing tag does not match inside b, after a is complete, so the load fails with a
    // already stored.
    Put("en.lproj/properties/content.xml",
        "<Properties><Integer id=\"a\">1</Integer><Integer id=\"b\">2</Oops>");
    VaskAppBase app;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(app.LoadProperties("properties/content.xml", false, false));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(app.GetInteger("a", 0), 1);
}
