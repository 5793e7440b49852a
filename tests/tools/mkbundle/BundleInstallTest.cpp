// The bundle as the game meets it: the binary resource maps, the property files and the
// information file that the build writes, read back through the framework's own readers, and
// found where the platform looks by default.
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include "BuildVersion.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskCommon.h"
#include "framework/resources/AppProperties.h"
#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/PropertiesLoading.h"
#include "framework/resources/PropertiesParser.h"
#include "framework/resources/ResourceManager.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/BundleInfo.h"
#include "tools/mkbundle/BundleModel.h"
#include "tools/mkmaps/ResourceDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace Vask::BundleTest
{

namespace
{

namespace fs = std::filesystem;
using Bundle::Resolutions;

fs::path BuiltBundle()
{
    // The tests that use this folder share one copy of the bundle and do no more than read it, so
    // they can run in any order.
    return fs::path(VASK_BINARY_DIR) / "bundle";
}

// Reads in binary so that line ends count in a comparison. A file that cannot be opened gives an
// empty string, just as an empty file does, so the result alone does not tell the two apart.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The standard output of a command and its exit status.
std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    // Only standard output is captured; what the command prints to standard error goes to the
    // test's own. The status handed back is the wait status from pclose, where 0 means a normal
    // exit with code 0, or -1 when the pipe could not be opened.
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while (pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    *status = pipe != nullptr ? pclose(pipe) : -1;
    return output;
}

// The first line where two listings differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream la(a), lb(b);
    std::string x, y;
    for (int line = 1;; ++line)
    {
        const bool moreA = static_cast<bool>(std::getline(la, x));
        const bool moreB = static_cast<bool>(std::getline(lb, y));
        if (!moreA && !moreB)
            return "none";
        if (!moreA || !moreB || x != y)
            return "line " + std::to_string(line) + ":\n  " + (moreA ? x : "(end)") + "\n  " +
                   (moreB ? y : "(end)");
    }
}

using VaskTest::ScopedEnv;

// --- Resource maps ----------------------------------------------------------------------------

class BundleMaps : public ::testing::Test
{
  protected:
    // Runs once before the first test of the suite; the tests then share the parsed table and only
    // read it.
    static void SetUpTestSuite()
    {
        sTable = std::make_unique<Catalogue::Table>(
            Catalogue::ReadTable(std::string(VASK_SOURCE_DIR) + "/data/catalogue/resources.txt"));
    }
    static void TearDownTestSuite() { sTable.reset(); }

    // The prefix is a static member of ResourceManager, so a value left behind by one test would
    // direct the reader of the next test in this process to the wrong folder.
    void TearDown() override { ResourceManager::mResPathPrefix = mSavedPrefix; }

    static inline std::unique_ptr<Catalogue::Table> sTable;
    // This initialiser runs when the fixture object is built, which happens anew for each test and
    // before its body, so it holds the prefix from before the test changed it.
    std::string mSavedPrefix = ResourceManager::mResPathPrefix;
};

// Picks the map in which the reader should have filed a catalogue resource. The atlas question
// comes first because a picture cut from an atlas is filed apart from one with its own file,
// whatever its kind says.
ResourceManager::ResMap& MapOf(ResourceManager& manager, const Catalogue::Resource& r)
{
    if (!r.atlas.empty())
        return manager.mAtlasImageMap;
    switch (r.kind)
    {
    // The switch has no default, so a compiler that checks enumerations can point here when a kind
    // is added. Plain images leave the switch and take the return at the end.
    case Catalogue::Kind::Font:
        return manager.mFontMap;
    case Catalogue::Kind::Sound:
        return manager.mSoundMap;
    case Catalogue::Kind::Atlas:
        return manager.mAtlasMap;
    case Catalogue::Kind::Image:
        break;
    }
    return manager.mImageMap;
}

// Compares in both directions: the total number of records must equal the catalogue's, and each
// catalogue resource must be found in the right map, in the right group and with a file or an
// atlas behind it.
TEST_F(BundleMaps, ReadAllMapsGivesEveryCatalogueResourceInItsGroup)
{
    for (const Bundle::Resolution& res : Resolutions())
    {
        SCOPED_TRACE(res.folder);
        // The files are checked before the reader runs, so that a missing map fails under its own
        // name. The folder string already ends in a slash, as in "480x320/", so the file name
        // follows it directly.
        for (const char* name :
             {"imageMap.dat", "soundMap.dat", "fontMap.dat", "atlasMap.dat", "atlasImageMap.dat"})
            ASSERT_TRUE(fs::is_regular_file(BuiltBundle() / ("data_res/" + res.folder + name))) << name;

        // Each folder gets a fresh loader and manager, so records from one folder cannot add to
        // the count of the next. Loader and prefix are set before the maps are read.
        BundleResourceLoader loader(BuiltBundle().string());
        ResourceManager manager(nullptr);
        manager.SetLoader(&loader);
        ResourceManager::mResPathPrefix = res.folder;
        manager.ReadAllMaps();
        ASSERT_FALSE(manager.HadError()) << manager.GetErrorText();

        size_t records = 0;
        for (auto* map : {&manager.mImageMap, &manager.mSoundMap, &manager.mFontMap, &manager.mAtlasMap,
                          &manager.mAtlasImageMap})
            records += map->size();
        EXPECT_EQ(records, sTable->resources.size()) << "the maps hold records the catalogue does not have";

        for (const Catalogue::Resource& r : sTable->resources)
        {
            SCOPED_TRACE(r.name);
            ResourceManager::ResMap& map = MapOf(manager, r);
            const auto it = map.find(r.name);
            ASSERT_NE(it, map.end());
            const ResourceManager::BaseRes* record = it->second;
            // A picture inside an atlas is expected in the atlas's group, and its own group field
            // is not consulted. The lookup is dereferenced unchecked, so the atlas must itself be
            // a catalogue resource.
            const std::string group = r.atlas.empty() ? r.group : sTable->FindResource(r.atlas)->group;
            EXPECT_EQ(record->mGroup, group);
            // Indexing with an unknown group creates an empty list, in which the search below
            // finds nothing and so fails the test.
            const ResourceManager::ResList& members = manager.mResGroupMap[group];
            // The search is by pointer: the group must list the very record that the map holds,
            // not another with equal contents.
            EXPECT_NE(std::find(members.begin(), members.end(), record), members.end());
            if (r.atlas.empty())
            {
                EXPECT_TRUE(fs::is_regular_file(BuiltBundle() / record->mPath)) << record->mPath;
            }
            else
            {
                // The cast rests on MapOf having chosen mAtlasImageMap for this resource, whose
                // records are read here as AtlasImageRes.
                auto* entry = static_cast<const ResourceManager::AtlasImageRes*>(record);
                ASSERT_NE(entry->mAtlas, nullptr);
                EXPECT_EQ(entry->mAtlas->mId, r.atlas);
            }
        }
        for (const Catalogue::Group& group : sTable->groups)
            EXPECT_EQ(manager.GetNumResources(group.name), int(manager.mResGroupMap[group.name].size()))
                << group.name;
    }
}

// Reaches the same listing by three ways, namely the tool on the binary maps, the tool on the XML
// manifest and the framework's reader in this process, and compares them in a chain.
TEST_F(BundleMaps, DumpOfTheMapsEqualsDumpOfTheManifest)
{
    for (const Bundle::Resolution& res : Resolutions())
    {
        SCOPED_TRACE(res.folder);
        const std::string folder = (BuiltBundle() / ("data_res/" + res.folder)).string();
        int status = 0;
        const std::string fromMaps = RunCommand(std::string(DUMPMAPS_PATH) + " " + folder, &status);
        EXPECT_EQ(status, 0);
        const std::string fromManifest =
            RunCommand(std::string(DUMPMAPS_PATH) + " --manifest --resources " + BuiltBundle().string() +
                           " " + folder + "manifest.xml",
                       &status);
        EXPECT_EQ(status, 0);
        // Two empty listings would be equal, so the output must first show at least one image
        // name. The message is cut to 200 characters.
        ASSERT_NE(fromMaps.find("\"IMAGE_"), std::string::npos) << fromMaps.substr(0, 200);
        // A plain comparison inside EXPECT_TRUE keeps the failure short: only the first differing
        // line is printed, where EXPECT_EQ would print both listings.
        EXPECT_TRUE(fromMaps == fromManifest) << FirstDifference(fromMaps, fromManifest);

        // The game's reader (resolution prefix, bundle lookup) sees the same records.
        BundleResourceLoader loader(BuiltBundle().string());
        ResourceManager manager(nullptr);
        manager.SetLoader(&loader);
        ResourceManager::mResPathPrefix = res.folder;
        manager.ReadAllMaps();
        const std::string fromReader = ResourceMaps::DumpRecords(manager);
        EXPECT_TRUE(fromReader == fromMaps) << FirstDifference(fromReader, fromMaps);
    }
}

// --- Information file -------------------------------------------------------------------------

TEST(BundleInfo, BuildNumbersGrowWithTheVersion)
{
    struct Case
    {
        const char* version;
        int number; // -1: refused
    };
    const Case cases[] = {
        {"0.1.0", 100}, {"1.2.3", 10203}, {"2", 20000},  {"1.10", 11000}, {"3.99.99", 39999}, {"", -1},
        {"1..2", -1},   {"1.2.", -1},     {"1.100", -1}, {"1.2.3.4", -1}, {"v1.0", -1},       {"-1.0", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        if (c.number < 0)
            EXPECT_THROW(Bundle::BuildNumberOfVersion(c.version), std::runtime_error);
        else
            EXPECT_EQ(Bundle::BuildNumberOfVersion(c.version), c.number);
    }
    // Here 10909 must be below 11000; comparing the versions as text would put "1.10.0" first.
    EXPECT_LT(Bundle::BuildNumberOfVersion("1.9.9"), Bundle::BuildNumberOfVersion("1.10.0"));
}

TEST(BundleInfo, ThePlatformReadsTheWrittenVersions)
{
    VaskTest::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the platform reads it.
    std::ofstream(dir / "Info.json") << Bundle::BuildInfoJson("1.2.3", 10203);
    PlatformEnvironment::Reset();
    PlatformEnvironment::SetBundleDir(dir.Path());
    EXPECT_EQ(GetBundleShortVersionString(), L"1.2.3");
    EXPECT_EQ(GetBundleVersionInteger(), 10203);
    EXPECT_EQ(PlatformEnvironment::BundleInfoString("CFBundleVersion"), "10203")
        << "a string for the services";
    EXPECT_TRUE(PlatformEnvironment::BundleInfoString("CFBundleIdentifier").has_value());
    EXPECT_TRUE(PlatformEnvironment::BundleInfoString("CFBundleDisplayName").has_value());
    EXPECT_EQ(PlatformEnvironment::BundleInfoString("TesselConfiguration"), "live")
        << "the services' back end";
    // The environment is shared by the whole process while dir belongs to this test, so the folder
    // set above is dropped before the test ends.
    PlatformEnvironment::Reset();

    // The writer must refuse an empty version, a negative build number and a version containing a
    // line break.
    EXPECT_THROW(Bundle::BuildInfoJson("", 1), std::runtime_error);
    EXPECT_THROW(Bundle::BuildInfoJson("1.0", -1), std::runtime_error);
    EXPECT_THROW(Bundle::BuildInfoJson("1.0\n", 1), std::runtime_error);
}

// --- Property files ---------------------------------------------------------------------------

// Every property the code reads from the bundle's property files, by file and kind.
struct Key
{
    const char* file;
    const char* key;
    enum Kind
    {
        String,
        Integer,
    } kind;
};
// This table is checked in both directions: a listed key must be in its file, and a file may hold
// no key beyond those listed. Adding or removing a property therefore means changing a row here
// too.
const Key kKeys[] = {
    {"default.xml", "UPDATE_CHECK_TITLE", Key::String},
    {"default.xml", "UPDATE_CHECK_BODY", Key::String},
    {"default.xml", "UP_TO_DATE_TITLE", Key::String},
    {"default.xml", "UP_TO_DATE_BODY", Key::String},
    {"default.xml", "NEW_VERSION_TITLE", Key::String},
    {"default.xml", "NEW_VERSION_BODY", Key::String},
    {"default.xml", "UEF_GLOW_IMAGE_INDEX", Key::String},
    {"default.xml", "UEF_EXTREME_GLOW_IMAGE_INDEX", Key::String},
    {"default.xml", "91", Key::String},
    {"default.xml", "93", Key::String},
    {"default.xml", "ENDLEVELDIALOG_ADVENTURECOMPLETE_FONT_LINESPACING", Key::Integer},
    {"default.xml", "MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", Key::Integer},
    {"content.xml", "ContentUpdateSitePrefix", Key::String},
    {"content.xml", "ContentCurrentVersion", Key::String},
};

class BundleProperties : public ::testing::Test
{
  protected:
    // Parses the bundle's copy of a property file; the copy must equal the source.
    static bool Parse(const std::string& name, AppProperties* app)
    {
        const fs::path copy = BuiltBundle() / "properties" / name;
        EXPECT_EQ(ReadFile(copy), ReadFile(fs::path(VASK_SOURCE_DIR) / "data/properties" / name))
            << "the bundle's " << name << " is not the source's";
        PropertiesParser parser(app);
        const bool ok = parser.ParsePropertiesFile(copy.string());
        // The checks in this helper are EXPECTs because a fatal assertion cannot be used in a
        // function that returns a value. The caller wraps the returned result in ASSERT_TRUE to
        // stop there.
        EXPECT_TRUE(ok) << VaskCommon::WStringToUTF8String(parser.GetErrorText());
        return ok;
    }

    // A comma-separated list of integers, as the extreme-fever letters read it.
    static bool IsIntegerList(const std::wstring& text, size_t* count)
    {
        // Splits at commas and converts each piece, so "1,2,3" is accepted with a count of 3. An
        // empty piece, as in "1,,2", makes the conversion throw and the list is refused. After a
        // refusal the count covers only the pieces before the bad one.
        std::wstringstream in(text);
        std::wstring token;
        *count = 0;
        while (std::getline(in, token, L','))
        {
            // The conversion stops at the first character that is no digit, so "12a" yields 12
            // with two characters used out of three; comparing the lengths is what refuses it.
            size_t used = 0;
            try
            {
                std::stoi(token, &used);
            }
            catch (const std::exception&)
            {
                return false;
            }
            if (used != token.size())
                return false;
            ++*count;
        }
        // Text without any piece never enters the loop and does not count as a list.
        return *count > 0;
    }
};

TEST_F(BundleProperties, EveryKeyTheCodeReadsIsPresent)
{
    std::map<std::string, AppProperties> tables;
    ASSERT_TRUE(Parse("default.xml", &tables["default.xml"]));
    ASSERT_TRUE(Parse("content.xml", &tables["content.xml"]));
    for (const Key& k : kKeys)
    {
        SCOPED_TRACE(std::string(k.file) + " " + k.key);
        const AppProperties& app = tables[k.file];
        // The kind decides which table is searched, so a key stored with the wrong type fails just
        // as a missing one does.
        if (k.kind == Key::String)
            EXPECT_EQ(app.mStringProperties.count(k.key), 1u);
        else
            EXPECT_EQ(app.mIntProperties.count(k.key), 1u);
    }
    // Nothing else: a key here that no code reads is a typo of one that it does.
    for (const auto& [file, app] : tables)
    {
        // Each comparison adds 0 or 1, giving the number of rows for this file: 12 for default.xml
        // and 2 for content.xml.
        size_t listed = 0;
        for (const Key& k : kKeys)
            listed += file == k.file;
        EXPECT_EQ(app.mStringProperties.size() + app.mIntProperties.size(), listed) << file;
        EXPECT_TRUE(app.mBoolProperties.empty()) << file;
        EXPECT_TRUE(app.mDoubleProperties.empty()) << file;
        EXPECT_TRUE(app.mStringVectorProperties.empty()) << file;
    }
}

TEST_F(BundleProperties, ValuesAreTheOnesTheReadersExpect)
{
    AppProperties app;
    ASSERT_TRUE(Parse("default.xml", &app));
    // The dialog texts equal the built-in defaults, blanks included.
    EXPECT_EQ(app.GetString("NEW_VERSION_BODY"), L"There is an update available for this product.  Would you "
                                                 L"like to visit the web site to download it?");
    EXPECT_EQ(app.GetString("UPDATE_CHECK_BODY"),
              L"Checking if there are any updates available for this product ...");
    // Glow cels: one per letter of the ten-letter alphabet, all the single glow cel.
    size_t count = 0;
    // The count is set back to zero at the start of each call, so one variable serves all four
    // lists.
    EXPECT_TRUE(IsIntegerList(app.GetString("UEF_GLOW_IMAGE_INDEX"), &count));
    EXPECT_EQ(count, 10u);
    EXPECT_TRUE(IsIntegerList(app.GetString("UEF_EXTREME_GLOW_IMAGE_INDEX"), &count));
    EXPECT_EQ(count, 10u);
    // Numeric keys reach the localised string table; the kerning lists have one entry per
    // letter of "ultraextremefever" and "extremefever".
    EXPECT_TRUE(IsIntegerList(app.mLoc.GetString(91, L""), &count));
    EXPECT_EQ(count, 17u);
    EXPECT_TRUE(IsIntegerList(app.mLoc.GetString(93, L""), &count));
    EXPECT_EQ(count, 12u);
    // The fallback of -1 differs from the expected 0, so an absent key cannot pass for a correct
    // one.
    EXPECT_EQ(app.GetInteger("MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", -1), 0);

    AppProperties content;
    ASSERT_TRUE(Parse("content.xml", &content));
    // The shipped bundle names no content server: a plain start asks none.
    EXPECT_EQ(content.GetString("ContentUpdateSitePrefix", L"missing"), L"");
    EXPECT_EQ(content.GetString("ContentCurrentVersion"), L"1.0.0.0");
}

// --- Where the game finds it ------------------------------------------------------------------

class BundleLookup : public ::testing::Test
{
  protected:
    // Points the settings and documents folders into this test's own directory, after the reset,
    // so that the user's own files have no part in the result.
    void SetUp() override
    {
        PlatformEnvironment::Reset();
        Preferences::SetSharedDirectory(mHome / "config");
        PlatformEnvironment::SetDocumentsDir(mHome / "documents");
    }
    void TearDown() override { PlatformEnvironment::Reset(); }

    // Both members are built before SetUp and destroyed after TearDown, so the environment is
    // reset while the directory object still exists.
    VaskTest::TempDir mHome;
    ScopedEnv mNoOverride{"VASK_BUNDLE_DIR", nullptr};
};

TEST_F(BundleLookup, TheDefaultBundleIsTheBuiltOne)
{
    ASSERT_TRUE(fs::is_directory(PlatformEnvironment::BundleDir()));
    // This compares the identity of the folders and not their spelling, so a path through ".." or
    // a link also passes. It raises an error for paths that do not exist, which is why the folder
    // is asserted first.
    EXPECT_TRUE(fs::equivalent(PlatformEnvironment::BundleDir(), BuiltBundle()));
#ifdef SKELVANDER_DIR
    // The game's executable finds it beside its own folder.
    EXPECT_TRUE(fs::equivalent(fs::path(SKELVANDER_DIR) / ".." / "bundle", BuiltBundle()));
#endif

    for (const Bundle::Resolution& res : Resolutions())
        for (const char* name : {"manifest.xml", "imageMap.dat", "atlasImageMap.dat"})
        {
            const std::string relative = "data_res/" + res.folder + name;
            const std::string found = GetResourceDir(relative);
            ASSERT_FALSE(found.empty()) << relative;
            EXPECT_TRUE(fs::equivalent(found, BuiltBundle() / relative)) << relative;
        }
    // The file name is appended without a separator, so the folder returned must already end in
    // one.
    EXPECT_TRUE(fs::equivalent(GetResourceDir() + "properties/content.xml",
                               BuiltBundle() / "properties/content.xml"));

    EXPECT_EQ(GetBundleShortVersionString(), VaskCommon::UTF8StringToWString(VASK_BUILD_VERSION));
    // The expected number is worked out from the version, so this check follows a version change
    // without an edit.
    EXPECT_EQ(GetBundleVersionInteger(), Bundle::BuildNumberOfVersion(VASK_BUILD_VERSION));
}

TEST_F(BundleLookup, TheApplicationLoadsTheBundlesProperties)
{
    VaskAppBase app;
    ASSERT_TRUE(app.LoadProperties());
    EXPECT_EQ(app.GetString("UP_TO_DATE_TITLE"), L"Up to Date");
    EXPECT_EQ(app.GetInteger("ENDLEVELDIALOG_ADVENTURECOMPLETE_FONT_LINESPACING", -1), 0);

    // The loading completion's read: the resource folder followed by the file name.
    PropertiesParser parser(&app);
    // The second file is parsed into the same application object, which already holds the
    // properties loaded above.
    ASSERT_TRUE(parser.ParsePropertiesFile(GetResourceDir() + "properties/content.xml"));
    EXPECT_EQ(app.GetString("ContentCurrentVersion"), L"1.0.0.0");
}

} // namespace

} // namespace Vask::BundleTest
