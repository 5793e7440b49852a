/*
 * Checks how the application environment prepares its folders at start and how it answers for
 * language, carrier, bundle and device. The tests put files or settings into the fixture's home
 * folder, start the core with TesselBaseCore::getInstance(), then question the component and count
 * log lines. Whatever start-up has to see must be in place before that first getInstance() call.
 */
#include "platform/services/NotificationCenter.h"
#include "services/Base/TesselApplicationEnvironmentImpl.h"
#include "services/Base/TesselConstants.h"

#include "TesselTestEnvironment.h"

#include <filesystem>
#include <sys/utsname.h>

using namespace Vask;
namespace fs = std::filesystem;

namespace
{

using TesselApplicationEnvironmentTest = VaskTest::TesselTestEnvironment;

// Dereferences the component without a check, so the core must be started first. getComponent()
// answers null when the folders could not be made, and this helper cannot be used then.
TesselApplicationEnvironmentImpl& Environment()
{
    return *static_cast<TesselApplicationEnvironmentImpl*>(TesselApplicationEnvironment::getComponent());
}

TEST_F(TesselApplicationEnvironmentTest, LeftoversOfTheTemporaryFolderAreGoneAfterStartAndLinksAreNotFollowed)
{
    fs::path temp = mHome / "caches/Tessel/live/temp";
    fs::create_directories(temp / "deep/er");
    std::ofstream(temp / "deep/er/file") << "x";
    std::ofstream(temp / "top") << "x";
    fs::create_directories(mHome / "outside");
    std::ofstream(mHome / "outside/keep") << "keep";
    // The target lies outside temp, so a wipe that followed links would delete outside/keep as
    // well.
    fs::create_directory_symlink(mHome / "outside", temp / "link");

    // Written before the start because the deletions happen inside getInstance(); a level set
    // afterwards would come too late for the lines counted below.
    std::ofstream(mHome / "bundle/TesselLog.json") << R"({"Level": "verbose"})";
    ASSERT_NE(TesselBaseCore::getInstance(), nullptr);
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_TRUE(fs::is_empty(temp));
    EXPECT_TRUE(fs::exists(mHome / "outside/keep"));
    EXPECT_EQ(CountLines("Delete temp file deep/er/file"), 1);
    // The link counts as one entry with its own log line: it is removed itself, while its target
    // keeps its file.
    EXPECT_EQ(CountLines("Delete temp file link"), 1);
    EXPECT_TRUE(fs::is_directory(mHome / "documents/Tessel/live"));

    // Only absolute paths are accepted for wiping; the empty and the relative one are refused with
    // false.
    EXPECT_FALSE(TesselApplicationEnvironmentImpl::wipeFolder("", nullptr));
    EXPECT_FALSE(TesselApplicationEnvironmentImpl::wipeFolder("relative/temp", nullptr));
}

TEST_F(TesselApplicationEnvironmentTest, UnmakeableFoldersLeaveNoEnvironment)
{
    // A regular file in this place blocks the creation of folders beneath it. The core still
    // starts, but without an environment component and with one fatal line.
    std::ofstream(mHome / "documents") << "a file where the folder should be";
    ASSERT_NE(TesselBaseCore::getInstance(), nullptr);
    EXPECT_EQ(TesselApplicationEnvironment::getComponent(), nullptr);
    EXPECT_EQ(CountLines("TSL_FATAL>AppEnv> Cannot create necessary folder for error"), 1);
}

TEST_F(TesselApplicationEnvironmentTest, LanguageCodesAreCutCheckedAndAnnounced)
{
    // Set before the start, since this is the code the component begins with and the one an empty
    // string returns to at the end.
    PlatformEnvironment::SetPreferredLanguages({"en"});
    TesselBaseCore::getInstance();
    // The skipped assignment is reported at debug level, so the threshold must let such lines
    // through before they are compared.
    Log().setThresholdLevel(100);
    TesselApplicationEnvironmentImpl& environment = Environment();
    int announced = 0;
    auto token = NotificationCenter::Default().AddObserver(TESSEL_NOTIFICATION_LANGUAGE_CHANGE, &environment,
                                                           [&](const Notification&) { ++announced; });
    EXPECT_EQ(environment.getApplicationLanguageCode(), "en");
    environment.setApplicationLanguageCode("fr_CA");
    EXPECT_EQ(environment.getApplicationLanguageCode(), "fr");
    EXPECT_EQ(announced, 1);
    ClearLines();
    environment.setApplicationLanguageCode("fr");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"TSL_DEBUG>AppEnv> Setting the same language code fr, skipping "
                                        "assignment"}));
    environment.setApplicationLanguageCode("zh-Hant");
    EXPECT_EQ(environment.getApplicationLanguageCode(), "zh");
    environment.setApplicationLanguageCode("qq_ZZ");
    EXPECT_EQ(environment.getApplicationLanguageCode(), "zh");
    EXPECT_EQ(CountLines("Unknown language code qq_ZZ"), 1);
    environment.setApplicationLanguageCode("");
    EXPECT_EQ(environment.getApplicationLanguageCode(), "en");
    // Three real changes were announced: en to fr, fr to zh and zh back to en. The repeated fr and
    // the refused qq_ZZ add nothing.
    EXPECT_EQ(announced, 3);
    // The observer captures a local counter by reference, so it must be gone before the test
    // returns.
    NotificationCenter::Default().RemoveObserver(token);
}

TEST_F(TesselApplicationEnvironmentTest, CarrierIdentifiers)
{
    struct Case
    {
        std::optional<TesselCarrierInfo> info;
        const char* expected;
    };
    // Each half is padded with zeros to three digits: "12" and "5" give "012" and "005". A longer
    // half is not cut, so "4567" yields seven digits in all. An empty or absent second half
    // becomes "000", except for Verizon, where it becomes "012".
    const Case cases[] = {
        {std::nullopt, "000000"},
        {TesselCarrierInfo{"12", "5", "Any"}, "012005"},
        {TesselCarrierInfo{"310", "", "Verizon"}, "310012"},
        {TesselCarrierInfo{"310", std::nullopt, "Verizon"}, "310012"},
        {TesselCarrierInfo{"310", "", "Other"}, "310000"},
        {TesselCarrierInfo{std::nullopt, "4567", std::nullopt}, "0004567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TesselApplicationEnvironmentImpl::carrierIdentifier(c.info), c.expected);

    TesselBaseCore::getInstance();
    EXPECT_EQ(Environment().getCarrier(), "000000");
    TesselApplicationEnvironmentImpl::setCarrierProvider([] { return TesselCarrierInfo{"12", "5", "X"}; });
    EXPECT_EQ(Environment().getCarrier(), "012005");
    // The provider is set through a static call and would otherwise stay in force for later tests.
    TesselApplicationEnvironmentImpl::setCarrierProvider(nullptr);
}

TEST_F(TesselApplicationEnvironmentTest, BundleAndDeviceAnswers)
{
    TesselBaseCore::getInstance();
    TesselApplicationEnvironmentImpl& environment = Environment();
    EXPECT_EQ(environment.getApplicationBundleId(), "local.test.app");
    EXPECT_EQ(environment.getApplicationName(), "Test");
    EXPECT_EQ(environment.getApplicationVersion(), "7");
    // The name is read again at each call and the id is not, so changing the file under a running
    // core tells the two apart.
    WriteInfo(R"({"CFBundleDisplayName": ""})");
    EXPECT_EQ(environment.getApplicationBundleId(), "local.test.app") << "read once and kept";
    EXPECT_EQ(environment.getApplicationName(), std::nullopt);
    EXPECT_EQ(CountLines("Expected non-empty string for plist property BundleDisplayName."), 1);
    environment.setApplicationBundleId("other.id");
    EXPECT_EQ(environment.getApplicationBundleId(), "other.id");

    struct utsname names = {};
    uname(&names);
    EXPECT_EQ(environment.getDeviceString(), names.machine);
    EXPECT_EQ(environment.getMACAddress(), "");
    EXPECT_FALSE(environment.getIPAddress().empty());
    EXPECT_EQ(environment.getIdentifierForAdvertiser(), std::nullopt);

    std::optional<std::string> vendor = environment.getIdentifierForVendor();
    ASSERT_TRUE(vendor);
    EXPECT_EQ(vendor->size(), 36u);
    // A UUID has 36 characters in groups of 8, 4, 4, 4 and 12. Index 14 opens the third group
    // (8+1+4+1) and holds the version, 4 for a random one.
    EXPECT_EQ((*vendor)[14], '4');
    // Kept in the preferences: a new process reads the same id.
    Preferences::SetSharedDirectory(mHome / "config");
    EXPECT_EQ(environment.getIdentifierForVendor(), vendor);
}

} // namespace
