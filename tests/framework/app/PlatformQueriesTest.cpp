/*
 * Exercises the platform query functions by feeding them two inputs: files put into a bundle
 * folder under the fixture's home, and values set through PlatformEnvironment. Most tests change
 * one input and ask again, so they also show which answers follow at once and which are held. The
 * device model is held for the process, so a new machine identifier counts only after
 * ResetDeviceModelCache. Language and resource lookup also depend on the global application
 * object, which some tests create and one requires to be absent.
 */
#include "framework/app/VaskPlatform.h"

#include "TestApp.h"
#include "support/FileContents.h"

#include <filesystem>

using namespace Vask;
using namespace VaskTest;

namespace
{

namespace fs = std::filesystem;

struct Platform : AppTest
{
    // The name is joined as text before the path append, so an empty name gives the bundle folder
    // with its trailing slash, and "/Icon.png" gives "bundle//Icon.png" instead of replacing home
    // as an absolute path would.
    std::string Bundle(const std::string& relative) { return home / ("bundle/" + relative); }
    void Put(const std::string& relative, const std::string& text = "x")
    {
        fs::create_directories(fs::path(Bundle(relative)).parent_path());
        WriteFile(Bundle(relative), text);
    }
};

} // namespace

TEST_F(Platform, ResourcesFallBackFromTheLanguageToPlainToEnglish)
{
    VaskAppBase app;
    app.mLanguage = "de";
    EXPECT_EQ(GetResourceDir(), Bundle(""));

    // Files are added from the lowest priority to the highest and none is removed, so each Put
    // changes the answer: nothing, then en.lproj, then the plain file, then de.lproj.
    EXPECT_EQ(GetResourceDir("levels/stages.cfg"), "") << "nowhere in the bundle";
    Put("en.lproj/levels/stages.cfg");
    EXPECT_EQ(GetResourceDir("levels/stages.cfg"), Bundle("en.lproj/levels/stages.cfg"));
    Put("levels/stages.cfg");
    EXPECT_EQ(GetResourceDir("levels/stages.cfg"), Bundle("levels/stages.cfg"));
    Put("de.lproj/levels/stages.cfg");
    EXPECT_EQ(GetResourceDir("levels/stages.cfg"), Bundle("de.lproj/levels/stages.cfg"));
    EXPECT_EQ(GetResourceDir("levels\\stages.cfg"), Bundle("de.lproj/levels/stages.cfg"))
        << "either separator";

    Put("Icon.png");
    EXPECT_EQ(GetResourceDir("Icon.png"), Bundle("Icon.png")) << "no folder";
    EXPECT_EQ(GetResourceDir("/Icon.png"), Bundle("/Icon.png")) << "a leading / is part of the name";

    // The German file no longer matches, and the plain file still wins over the English one.
    app.mLanguage = "../..";
    EXPECT_EQ(GetResourceDir("levels/stages.cfg"), Bundle("levels/stages.cfg")) << "not a language: skipped";
    // The file really exists, next to the bundle folder, and both names below lead to it. The
    // empty answers therefore come from the way out of the bundle, not from a missing file.
    Put("../outside.cfg");
    EXPECT_EQ(GetResourceDir("../outside.cfg"), "");
    EXPECT_EQ(GetResourceDir("levels/../../outside.cfg"), "");
}

TEST_F(Platform, WithoutAnApplicationTheLanguageIsEnglish)
{
    // A live application would supply its own language. The German file is there to show that it
    // is not picked.
    ASSERT_EQ(gVaskAppBase, nullptr);
    Put("en.lproj/levels/stages.cfg");
    Put("de.lproj/levels/stages.cfg");
    EXPECT_EQ(GetResourceDir("levels/stages.cfg"), Bundle("en.lproj/levels/stages.cfg"));
}

TEST_F(Platform, InitTakesLanguageAndLocaleFromThePlatform)
{
    // The preferences must be set before Init, since the constructor leaves the language at "en".
    // The language is cut from the first entry, "de_DE.UTF-8" to "de", without needing a folder;
    // the locale needs one, and only fr.lproj exists.
    PlatformEnvironment::SetPreferredLanguages({"de_DE.UTF-8", "fr"});
    Put("fr.lproj/strings.xml");
    VaskAppBase app;
    EXPECT_EQ(app.mLanguage, "en");
    app.Init();
    EXPECT_EQ(app.mLanguage, "de");
    EXPECT_EQ(app.mLocale, "fr") << "the first preferred language the bundle is localised for";

    // Neither it.lproj nor en.lproj exists here, so English is the last resort even without a
    // folder.
    PlatformEnvironment::SetPreferredLanguages({"it"});
    EXPECT_EQ(GetPreferredOSLocale(), "en");
}

TEST_F(Platform, DocumentsFolderIsCreated)
{
    // The call itself creates the folder. The trailing slash lets a file name be appended
    // directly.
    std::string dir = GetDocumentsDir();
    EXPECT_EQ(dir, home / "documents/");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(Platform, BundleVersions)
{
    // No Info.json exists yet, which gives the same defaults as a file that does not parse.
    EXPECT_EQ(GetBundleShortVersionString(), L"---");
    EXPECT_EQ(GetBundleVersionInteger(), -1);

    // The integer is read from the leading digits, so "12.5b" gives 12. A value without any,
    // "beta", gives 0, while a missing key gives -1; a plain JSON number is accepted too.
    const struct
    {
        const char* info;
        const wchar_t* shortVersion;
        int version;
    } cases[] = {
        {R"({"CFBundleShortVersionString": "1.2.3", "CFBundleVersion": "45"})", L"1.2.3", 45},
        {R"({"CFBundleShortVersionString": "2.0 é", "CFBundleVersion": "12.5b"})", L"2.0 é", 12},
        {R"({"CFBundleVersion": 7})", L"---", 7},
        {R"({"CFBundleShortVersionString": "1.0", "CFBundleVersion": "beta"})", L"1.0", 0},
        {R"({"CFBundleShortVersionString": "1.0"})", L"1.0", -1},
        {"not json", L"---", -1},
    };
    for (const auto& c : cases)
    {
        // The file is replaced in each round, so both queries must read it again instead of
        // keeping an earlier answer.
        Put("Info.json", c.info);
        EXPECT_EQ(GetBundleShortVersionString(), c.shortVersion) << c.info;
        EXPECT_EQ(GetBundleVersionInteger(), c.version) << c.info;
    }
}

TEST_F(Platform, DisplaySizeAndStartOrientationShapeTheApplication)
{
    EXPECT_EQ(GetPhysicalDisplayWidth(), 320);
    EXPECT_EQ(GetPhysicalDisplayHeight(), 480);
    EXPECT_EQ(GetStartupOrientation(), 3);

    // A size with a zero side is refused.
    EXPECT_FALSE(PlatformEnvironment::SetDisplaySize(0, 640));
    // The smaller side becomes the width whatever the argument order: 1136 x 640 is reported as
    // 640 x 1136.
    ASSERT_TRUE(PlatformEnvironment::SetDisplaySize(1136, 640));
    EXPECT_EQ(GetPhysicalDisplayWidth(), 640) << "kept as seen in portrait";
    EXPECT_EQ(GetPhysicalDisplayHeight(), 1136);
    {
        // The constructor alone takes the orientation and size, without Init. Orientation 3 swaps
        // the portrait size to 1136 x 640; orientation 1 keeps it at 640 x 1136.
        VaskAppBase app;
        EXPECT_EQ(app.mOrientation, 3);
        EXPECT_EQ(app.mWidth, 1136);
        EXPECT_EQ(app.mHeight, 640);
    }
    PlatformEnvironment::SetStartupOrientation(1);
    VaskAppBase app;
    EXPECT_EQ(app.mOrientation, 1);
    EXPECT_EQ(app.mWidth, 640);
    EXPECT_EQ(app.mHeight, 1136);
}

TEST_F(Platform, FirstTabletOnAnOldSystemReportsThePhoneSize)
{
    // The size set here is the real one. With "iPad1,1", system 3.2 hides it behind 320 x 480 and
    // 4.3 shows it again; the version needs no cache reset, unlike the model.
    PlatformEnvironment::SetDisplaySize(768, 1024);
    PlatformEnvironment::SetMachineIdentifier("iPad1,1");
    VaskDevice::ResetDeviceModelCache();
    PlatformEnvironment::SetSystemVersion("3.2");
    EXPECT_EQ(GetPhysicalDisplayWidth(), 320);
    EXPECT_EQ(GetPhysicalDisplayHeight(), 480);
    PlatformEnvironment::SetSystemVersion("4.3");
    EXPECT_EQ(GetPhysicalDisplayWidth(), 768);
    EXPECT_EQ(GetPhysicalDisplayHeight(), 1024);
}

TEST(DeviceTables, ModelAndVersionCodes)
{
    // The empty and "linux-x86_64" identifiers share code 12 with "iPhone5,1", so that code does
    // not single out one device.
    const std::pair<const char*, int> models[] = {
        {"iPod1,1", 0},   {"iPhone1,1", 1}, {"iPhone1,2", 2},  {"iPod2,1", 3}, {"iPod3,1", 4},
        {"iPhone2,1", 5}, {"iPad1,1", 6},   {"iPhone3,1", 7},  {"iPod4,1", 8}, {"iPhone4,1", 9},
        {"iPad2,1", 10},  {"i386", 11},     {"iPhone5,1", 12}, {"", 12},       {"linux-x86_64", 12},
    };
    for (const auto& [id, code] : models)
        EXPECT_EQ(VaskDevice::DeviceModelCode(id), code) << id;

    // Versions match as whole strings: "5.0" is 10 but "5.0.0" is 11, the code "6.0" also has. Use
    // CompareVersions, not these codes, to order versions.
    const std::pair<const char*, int> versions[] = {
        {"3.1.3", 0}, {"3.2", 1}, {"3.2.1", 2}, {"3.2.2", 3}, {"4.0", 4},  {"4.0.1", 5},  {"4.0.2", 6},
        {"4.1", 7},   {"4.2", 8}, {"4.3", 9},   {"5.0", 10},  {"6.0", 11}, {"4.3.1", 11}, {"5.0.0", 11},
    };
    for (const auto& [version, code] : versions)
        EXPECT_EQ(VaskDevice::SystemVersionCode(version), code) << version;
}

TEST(DeviceTables, VersionsCompareFieldByFieldAsNumbers)
{
    EXPECT_LT(VaskDevice::CompareVersions("4.0.2", "4.1"), 0);
    // As text "4.10" would sort before "4.9"; as numbers 10 is greater than 9.
    EXPECT_GT(VaskDevice::CompareVersions("4.10", "4.9"), 0);
    // A missing field counts as zero.
    EXPECT_EQ(VaskDevice::CompareVersions("4.1", "4.1.0"), 0);
    EXPECT_GT(VaskDevice::CompareVersions("6.8.0-45-generic", "4.1"), 0);
    EXPECT_LT(VaskDevice::CompareVersions("3.2", "4.1"), 0);
}

TEST_F(Platform, DefaultMachineIsOutsideTheTable)
{
    EXPECT_EQ(VaskDevice::getDeviceModel(), 12);
    EXPECT_EQ(VaskDevice::getDeviceUDID(), "");
    // The query above has already filled the cache, so this change stays unseen until the reset.
    PlatformEnvironment::SetMachineIdentifier("iPhone1,2");
    EXPECT_EQ(VaskDevice::getDeviceModel(), 12) << "cached for the process";
    VaskDevice::ResetDeviceModelCache();
    EXPECT_EQ(VaskDevice::getDeviceModel(), 2);
}

TEST_F(Platform, OpenURLLogsAndAnswersWhatTheOpenerSays)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(OpenURL("https://example.com/a?b=c")) << "nothing opens addresses by default";
    std::vector<std::string> opened;
    // The opener refers to a local vector, so it must not be called once this test has ended.
    PlatformEnvironment::SetURLOpener(
        [&opened](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    VaskAppBase app;
    EXPECT_TRUE(app.OpenURL("https://example.com/more"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("openURL: https://example.com/a?b=c\n"), std::string::npos) << out;
    EXPECT_NE(out.find("openURL: https://example.com/more\n"), std::string::npos) << out;
    // Both calls were logged, but only the second came after the opener was installed.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/more"});
}

TEST_F(Platform, ReachabilityComesFromTheInjectedFlags)
{
    EXPECT_FALSE(IsConnectedToNetwork()) << "not connected by default";
    using Flags = PlatformEnvironment::ReachabilityFlags;
    // The rows fit one rule: connected when the first flag is set and the second clear, or when
    // the third is set.
    const struct
    {
        Flags flags;
        bool connected;
    } cases[] = {
        {{true, false, false}, true},
        {{true, true, false}, false},
        {{false, true, true}, true},
        {{false, false, false}, false},
    };
    for (const auto& c : cases)
    {
        PlatformEnvironment::SetReachability(c.flags);
        EXPECT_EQ(IsConnectedToNetwork(), c.connected);
    }
    // Having no flags at all differs from having all of them clear: the answer is also false, but
    // an error is printed.
    PlatformEnvironment::SetReachability(std::nullopt);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(IsConnectedToNetwork());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error. Could not recover network reachability flags\n");
}

TEST_F(Platform, IdleTimerIsRecordedForTheHost)
{
    SetIdleTimerDisabled(true);
    EXPECT_TRUE(PlatformEnvironment::IsIdleTimerDisabled());
    SetIdleTimerDisabled(false);
    EXPECT_FALSE(PlatformEnvironment::IsIdleTimerDisabled());
    // The caller holds the pool between the two calls and must hand back the same pointer.
    void* pool = CreateAutoReleasePool();
    EXPECT_NE(pool, nullptr);
    DestroyAutoReleasePool(pool);
}
