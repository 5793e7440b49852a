// The group fetchers and atlas unpackers against a resource manager whose records come from a
// manifest written here from the catalogue table, loaded through the fake loader.

#include "game/Catalogue/Resources.h"

#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/resources/ResourceTestSupport.h"
#include "tools/gencatalogue/CatalogueTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vask
{

namespace
{

const Catalogue::Table& CatalogueTable()
{
    static const Catalogue::Table table =
        Catalogue::ReadTable(std::string(VASK_SOURCE_DIR) + "/data/catalogue/resources.txt");
    return table;
}

// A manifest that declares every group member and every atlas sub-image of the catalogue, each
// in a file of its own, except the names in `leaveOut`.
std::string BuildManifest(const std::set<std::string>& leaveOut, std::set<std::string>* files)
{
    const Catalogue::Table& table = CatalogueTable();
    std::map<std::string, const Catalogue::Unpacker*> unpackerOfAtlas;
    for (const Catalogue::Unpacker& u : table.unpackers)
        unpackerOfAtlas[u.atlas] = &u;

    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n";
    for (const Catalogue::Group& group : table.groups)
    {
        xml += "<Resources id=\"" + group.name + "\">\n";
        for (int id : group.members)
        {
            const Catalogue::Resource& r = *table.FindResource(id);
            if (leaveOut.count(r.name))
                continue;
            std::string path;
            auto element =
                [&](const std::string& tag, const std::string& folder, const std::string& extension)
            {
                path = folder + r.name + extension;
                xml += "  <" + tag + " id=\"" + r.name + "\" path=\"" + path + "\"/>\n";
            };
            switch (r.kind)
            {
            case Catalogue::Kind::Font:
                element("font", "fonts/", ".txt");
                break;
            case Catalogue::Kind::Sound:
                element("sound", "sounds/", ".wav");
                break;
            case Catalogue::Kind::Image:
                element("image", "images/", ".png");
                break;
            case Catalogue::Kind::Atlas:
            {
                path = "images/" + r.name + ".png";
                xml += "  <atlas id=\"" + r.name + "\" path=\"" + path + "\">\n";
                int x = 0;
                for (int sub : unpackerOfAtlas.at(r.name)->subImages)
                {
                    const std::string& name = table.FindResource(sub)->name;
                    if (leaveOut.count(name))
                        continue;
                    xml += "    <atlas-entry id=\"" + name + "\" x=\"" + std::to_string(x) +
                           "\" y=\"0\" width=\"8\" height=\"8\"/>\n";
                    x += 8;
                }
                xml += "  </atlas>\n";
                break;
            }
            }
            files->insert(path);
        }
        xml += "</Resources>\n";
    }
    return xml + "</ResourceManifest>\n";
}

// A sub-image with a serial number, registered while it lives, so tests see which of the objects
// handed to the unpackers are still alive.
struct TrackedImage : Image
{
    TrackedImage(Image* parent, int x, int y, int w, int h, int serial)
        : Image(parent, x, y, w, h), mSerial(serial)
    {
        Live().insert(serial);
    }
    ~TrackedImage() override { Live().erase(mSerial); }

    // Never destroyed: the catalogue deletes its sub-images at exit, after function statics.
    static std::set<int>& Live()
    {
        static auto* live = new std::set<int>();
        return *live;
    }

    int mSerial;
};

// Hands out tracked sub-images; ids in mThrowOther fail with an exception of another type.
class TrackingManager : public ResourceManager
{
  public:
    TrackingManager() : ResourceManager(nullptr) {}

    Image* GetAtlasImageThrow(const std::string& id) override
    {
        if (mThrowOther.count(id))
            throw std::runtime_error("not a resource error");
        std::unique_ptr<Image> made(ResourceManager::GetAtlasImageThrow(id));
        return new TrackedImage(made->mParentImage, made->mTexOffsetX, made->mTexOffsetY, made->mWidth,
                                made->mHeight, ++sSerial);
    }

    static inline int sSerial = 0;
    std::set<std::string> mThrowOther;
};

int Serial(Image* image)
{
    auto* tracked = dynamic_cast<TrackedImage*>(image);
    return tracked != nullptr ? tracked->mSerial : 0;
}

// Every global of the catalogue, read or written as one value: images and fonts by address,
// sounds by number.
struct GlobalValue
{
    const void* pointer = nullptr;
    int sound = 0;
    bool operator==(const GlobalValue&) const = default;
};

GlobalValue ReadGlobal(int id)
{
    switch (GetResourceKindById(id))
    {
    case ResourceKind::Font:
        return {GetFontById(id), 0};
    case ResourceKind::Image:
    case ResourceKind::Atlas:
        return {GetImageById(id), 0};
    case ResourceKind::Sound:
        return {nullptr, GetSoundById(id)};
    case ResourceKind::None:
        break;
    }
    return {};
}

void WriteGlobal(int id, const GlobalValue& value)
{
    switch (GetResourceKindById(id))
    {
    case ResourceKind::Font:
        SetFontById(id, static_cast<Font*>(const_cast<void*>(value.pointer)));
        break;
    case ResourceKind::Image:
    case ResourceKind::Atlas:
        SetImageById(id, static_cast<Image*>(const_cast<void*>(value.pointer)));
        break;
    case ResourceKind::Sound:
        SetSoundById(id, value.sound);
        break;
    case ResourceKind::None:
        break;
    }
}

std::vector<GlobalValue> Snapshot()
{
    std::vector<GlobalValue> values;
    for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
        values.push_back(ReadGlobal(id));
    return values;
}

// The names of the globals whose values differ between two snapshots.
std::set<std::string> Changed(const std::vector<GlobalValue>& before, const std::vector<GlobalValue>& after)
{
    std::set<std::string> names;
    for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
        if (!(before[id] == after[id]))
            names.insert(GetStringIdById(id));
    return names;
}

// Sound number 0 is a real sound, so "not fetched" is marked with -1 for sounds.
constexpr int kNoSound = -1;

// The groups in the order their names are compared, with how many globals each fetcher fills
// itself and how many its unpackers add.
struct GroupCount
{
    const char* name;
    int members;
    int subImages;
};
const GroupCount kGroups[] = {
    {"Adventure", 0, 0},
    {"CharInGame", 1, 27},
    {"CharSelect", 1, 17},
    {"Character", 1, 0},
    {"Dialog", 2, 43 + 29},
    {"Fever", 1, 17},
    {"Game", 1, 110},
    {"Help", 1, 0},
    {"IP", 1, 10},
    {"IP_1", 1, 10},
    {"IP_10", 1, 10},
    {"IP_2", 1, 10},
    {"IP_3", 1, 10},
    {"IP_4", 1, 10},
    {"IP_5", 1, 10},
    {"IP_6", 1, 10},
    {"IP_7", 1, 10},
    {"IP_8", 1, 10},
    {"IP_9", 1, 10},
    {"Interface", 3, 78},
    {"LevelSelect", 2, 0},
    {"Load", 6, 0},
    {"LoadCommon", 8, 0},
    {"LoadDusklen", 7, 0},
    {"LoadingThread", 105, 0},
    {"LuckySpin", 1, 6},
    {"MainMenuCommon", 3, 2},
    {"MainMenuDusklen", 2, 1},
    {"MainMenuBorrin", 2, 1},
    {"DusklenForeground", 4, 0},
    {"Story", 3, 0},
    {"StoryDusklen", 3, 0},
    {"Sunglow", 1, 0},
    {"TrophyRoom", 2, 13},
    {"TrophyRoomDusklen", 2, 39 + 1},
};

class Fetchers : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mSaved = Snapshot();
        ClearGlobals();
        mLoader.mSounds = &mSounds;
        mSounds.mLoader = &mLoader;
        mManager.SetLoader(&mLoader);
    }
    void TearDown() override
    {
        for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
            WriteGlobal(id, mSaved[id]);
    }

    // Reads the manifest (without the names left out) and loads every group.
    void LoadAll(const std::set<std::string>& leaveOut = {})
    {
        const std::string manifest = BuildManifest(leaveOut, &mLoader.mFiles);
        ASSERT_TRUE(mManager.ReadManifestText(manifest)) << mManager.GetErrorText();
        for (const GroupCount& g : kGroups)
            ASSERT_TRUE(mManager.LoadResources(g.name)) << g.name << ": " << mManager.GetErrorText();
    }
    static void ClearGlobals()
    {
        for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
            WriteGlobal(id, GetResourceKindById(id) == ResourceKind::Sound ? GlobalValue{nullptr, kNoSound}
                                                                           : GlobalValue{});
    }
    static int CountSet()
    {
        int count = 0;
        for (int id = 0; id < NUM_RESOURCE_IDS; ++id)
        {
            const GlobalValue v = ReadGlobal(id);
            count +=
                GetResourceKindById(id) == ResourceKind::Sound ? v.sound != kNoSound : v.pointer != nullptr;
        }
        return count;
    }

    std::vector<GlobalValue> mSaved;
    ResTest::FakeLoader mLoader;
    ResTest::FakeSounds mSounds;
    TrackingManager mManager;
};

using Fetcher = bool (*)(ResourceManager*, bool);

std::vector<std::pair<std::string, Fetcher>> NamedFetchers()
{
    std::vector<std::pair<std::string, Fetcher>> list;
#define VASK_TEST_FETCHER(Function, Index) list.emplace_back(#Function, &Function);
    VASK_RESOURCE_GROUPS(VASK_TEST_FETCHER)
#undef VASK_TEST_FETCHER
    return list;
}

TEST_F(Fetchers, EachFillsExactlyItsGlobals)
{
    LoadAll();
    const auto fetchers = NamedFetchers();
    ASSERT_EQ(fetchers.size(), std::size(kGroups));
    int total = 0;
    for (std::size_t i = 0; i < fetchers.size(); ++i)
    {
        const GroupCount& g = kGroups[i];
        EXPECT_EQ(fetchers[i].first, std::string("Extract") + g.name + "Resources");

        ClearGlobals();
        EXPECT_TRUE(fetchers[i].second(&mManager, false)) << g.name;
        EXPECT_EQ(CountSet(), g.members) << g.name;

        ClearGlobals();
        EXPECT_TRUE(fetchers[i].second(&mManager, true)) << g.name;
        EXPECT_EQ(CountSet(), g.members + g.subImages) << g.name;
        total += g.members + g.subImages;
    }
    EXPECT_EQ(total, 667);
    EXPECT_FALSE(mManager.HadError()) << mManager.GetErrorText();

    // All together: every global of the catalogue, each with what the manager holds for its id.
    ClearGlobals();
    for (const auto& fetcher : fetchers)
        EXPECT_TRUE(fetcher.second(&mManager, true)) << fetcher.first;
    EXPECT_EQ(CountSet(), 667);
    EXPECT_EQ(IMAGE_BOARD, mManager.GetAtlasThrow("IMAGE_BOARD").get());
    EXPECT_EQ(IMAGE_HELP_ICONS, mManager.GetImageThrow("IMAGE_HELP_ICONS").get());
    EXPECT_EQ(FONT_PLAIN, mManager.GetFontThrow("FONT_PLAIN"));
    EXPECT_EQ(SOUND_RICHOCHET, mManager.GetSoundThrow("SOUND_RICHOCHET"));
    EXPECT_EQ(ResTest::AsFake(IMAGE_INT_WHEEL)->mPath, "/res/images/IMAGE_INT_WHEEL.png");
    // Sub-images are cut from their own atlas at their own place.
    ASSERT_NE(IMAGE_BALL, nullptr);
    EXPECT_EQ(IMAGE_BALL->mParentImage, IMAGE_BOARD);
    EXPECT_EQ(IMAGE_BALL->mTexOffsetX, 8 * 6);
    EXPECT_EQ(IMAGE_IP_7_WHEEL_FRAME->mParentImage, IMAGE_IP_7);
    EXPECT_EQ(IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN->mParentImage, IMAGE_TROPHYDUSKLEN_LOC);
}

TEST_F(Fetchers, ByNameInOrderAndExactly)
{
    LoadAll();
    auto groups = GetResourceGroups();
    ASSERT_EQ(groups.size(), std::size(kGroups));
    for (std::size_t i = 0; i < groups.size(); ++i)
    {
        const GroupCount& g = kGroups[i];
        EXPECT_STREQ(groups[i].name, g.name);
        ClearGlobals();
        EXPECT_TRUE(ExtractResourcesByName(&mManager, g.name, i % 2 == 0)) << g.name;
        EXPECT_EQ(CountSet(), g.members + (i % 2 == 0 ? g.subImages : 0)) << g.name;
    }

    // The interface theme: "IP_" and the theme number picks that theme's atlas and nothing else.
    for (int theme = 1; theme <= 10; ++theme)
    {
        const std::string atlas = "IMAGE_IP_" + std::to_string(theme);
        ClearGlobals();
        const auto before = Snapshot();
        ASSERT_TRUE(ExtractResourcesByName(&mManager, ("IP_" + std::to_string(theme)).c_str(), true));
        const auto changed = Changed(before, Snapshot());
        EXPECT_EQ(changed.size(), 11u) << atlas;
        for (const char* suffix : {"", "_B", "_BALLOFRAME", "_SHOOTERBACK", "_WHEEL_FRAME"})
            EXPECT_EQ(changed.count(atlas + suffix), 1u) << atlas << suffix;
        Image* first = GetImageById(GetIdByStringId((atlas + "_B").c_str()));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->mParentImage, GetImageById(GetIdByStringId(atlas.c_str())));
    }

    // Unknown names, case and prefix variants included, change nothing.
    ExtractResourcesByName(&mManager, "Game", true);
    const auto before = Snapshot();
    for (const char* name : {"game", "", "GAME", "Game ", "IP_11", "IP_0", "IP_", "Ip_1", "Adventures"})
        EXPECT_FALSE(ExtractResourcesByName(&mManager, name, true)) << '"' << name << '"';
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
    // "Adventure" has no members: true, and nothing changes.
    EXPECT_TRUE(ExtractResourcesByName(&mManager, "Adventure", true));
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
}

TEST_F(Fetchers, UnpackingWaitsForTheUnpacker)
{
    LoadAll();
    EXPECT_TRUE(ExtractGameResources(&mManager, false));
    EXPECT_NE(IMAGE_BOARD, nullptr);
    EXPECT_EQ(IMAGE_BALL, nullptr);
    EXPECT_TRUE(UnpackBoardAtlasImages(&mManager));
    ASSERT_NE(IMAGE_BALL, nullptr);
    EXPECT_EQ(IMAGE_BALL->mParentImage, IMAGE_BOARD);
    // Only the board's sub-images and nothing of the other atlases.
    EXPECT_EQ(CountSet(), 111);
}

TEST_F(Fetchers, MissingMemberStopsTheFetch)
{
    LoadAll({"IMAGE_INT_BACKSHADOW"});
    const auto before = Snapshot();
    EXPECT_FALSE(ExtractInterfaceResources(&mManager, true));
    EXPECT_EQ(Changed(before, Snapshot()), std::set<std::string>{"IMAGE_INTERFACE"});
    EXPECT_EQ(IMAGE_INT_WHEEL, nullptr);
    EXPECT_EQ(IMAGE_INT_BALL, nullptr); // not unpacked
    EXPECT_TRUE(mManager.HadError());
    EXPECT_NE(mManager.GetErrorText().find("IMAGE_INT_BACKSHADOW"), std::string::npos)
        << mManager.GetErrorText();
    EXPECT_FALSE(ExtractResourcesByName(&mManager, "Interface", false));

    // A failing first member changes nothing at all.
    ResourceManager empty(nullptr);
    empty.SetLoader(&mLoader);
    ClearGlobals();
    const auto clear = Snapshot();
    EXPECT_FALSE(ExtractLoadingThreadResources(&empty, true));
    EXPECT_FALSE(ExtractGameResources(&empty, true));
    EXPECT_TRUE(Changed(clear, Snapshot()).empty());
    EXPECT_NE(empty.GetErrorText().find("FONT_BONK"), std::string::npos) << empty.GetErrorText();
}

TEST_F(Fetchers, MissingSubImageStopsOnlyItsUnpacker)
{
    LoadAll({"IMAGE_BALLPEG3", "IMAGE_DLG_BUTTON1"});
    EXPECT_FALSE(UnpackBoardAtlasImages(&mManager));
    EXPECT_NE(IMAGE_01_PULSE_NORMAL, nullptr);
    EXPECT_NE(IMAGE_BALLPEG2_LARGE, nullptr);
    EXPECT_EQ(IMAGE_BALLPEG3, nullptr);
    EXPECT_EQ(IMAGE_BALLPEG3_LARGE, nullptr);
    EXPECT_EQ(IMAGE_YINYANG, nullptr);
    EXPECT_NE(mManager.GetErrorText().find("IMAGE_BALLPEG3"), std::string::npos);

    // Within a fetch the unpacker's failure does not fail the group; the next atlas still unpacks.
    EXPECT_TRUE(ExtractDialogResources(&mManager, true));
    EXPECT_NE(IMAGE_DIALOG, nullptr);
    EXPECT_NE(IMAGE_DIALOG_LOC, nullptr);
    EXPECT_NE(IMAGE_DLG_BLUEFRAME, nullptr);
    EXPECT_NE(IMAGE_DLG_BULLET, nullptr);
    EXPECT_EQ(IMAGE_DLG_BUTTON1, nullptr);
    EXPECT_EQ(IMAGE_UPDATE_DAVOR, nullptr);
    EXPECT_NE(IMAGE_16_VS, nullptr);
    EXPECT_NE(IMAGE_UPDATE_TEXT, nullptr);
}

TEST_F(Fetchers, OtherExceptionsPassThrough)
{
    LoadAll();
    mManager.mThrowOther = {"IMAGE_MM_OSKEL"};
    ASSERT_TRUE(ExtractMainMenuBorrinResources(&mManager, false));
    EXPECT_THROW(UnpackMainMenuAtlasImages(&mManager), std::runtime_error);
    EXPECT_THROW(ExtractMainMenuBorrinResources(&mManager, true), std::runtime_error);
}

// A loader for which every bundle file exists: the records come from the bundle's own manifest.
struct AnyFileLoader : ResTest::FakeLoader
{
    std::string GetResourceDir(const std::string& name) override { return "/res/" + name; }
    bool FileExists(const std::string& path) override { return path.compare(0, 5, "/res/") == 0; }
};

// The generated bundle declares what every fetcher and unpacker asks for, in every resolution.
TEST_F(Fetchers, BundleManifestsServeEveryGroup)
{
#ifdef VASK_BUNDLE_DIR
    for (const char* folder : {"480x320", "960x640", "1024x768"})
    {
        AnyFileLoader loader;
        ResTest::FakeSounds sounds;
        loader.mSounds = &sounds;
        sounds.mLoader = &loader;
        TrackingManager manager;
        manager.SetLoader(&loader);
        ASSERT_TRUE(
            manager.ReadManifest(std::string(VASK_BUNDLE_DIR) + "/data_res/" + folder + "/manifest.xml"))
            << folder << ": " << manager.GetErrorText();
        ClearGlobals();
        for (const GroupCount& g : kGroups)
        {
            ASSERT_TRUE(manager.LoadResources(g.name))
                << folder << " " << g.name << ": " << manager.GetErrorText();
            EXPECT_TRUE(ExtractResourcesByName(&manager, g.name, true)) << folder << " " << g.name;
        }
        EXPECT_EQ(CountSet(), 667) << folder;
        EXPECT_FALSE(manager.HadError()) << folder << ": " << manager.GetErrorText();
    }
#else
    GTEST_SKIP() << "the build writes no bundle";
#endif
}

// An interface theme switch unpacks the same atlas again: the globals take the new objects, the
// objects they held before stay alive until the following unpack of that atlas (a frame may still
// draw them), and older ones are deleted, so repeated switches do not accumulate sub-images.
TEST_F(Fetchers, RepeatedUnpackKeepsOnlyTwoGenerations)
{
    LoadAll();
    ASSERT_TRUE(ExtractResourcesByName(&mManager, "IP_3", false));
    std::vector<std::vector<int>> generations;
    auto unpack = [&]
    {
        EXPECT_TRUE(ExtractResourcesByName(&mManager, "IP_3", true));
        std::vector<int> serials;
        for (int id : FindResourceGroup("IP_3")->unpackerIndices)
            for (int sub : GetAtlasUnpackers()[id].subImageIds)
                serials.push_back(Serial(GetImageById(sub)));
        generations.push_back(serials);
    };
    auto alive = [](const std::vector<int>& serials)
    {
        int count = 0;
        for (int s : serials)
            count += TrackedImage::Live().count(s);
        return count;
    };

    unpack();
    ASSERT_EQ(generations[0].size(), 10u);
    EXPECT_EQ(alive(generations[0]), 10);
    EXPECT_EQ(generations[0].front(), Serial(IMAGE_IP_3_B));

    unpack();
    EXPECT_EQ(alive(generations[1]), 10);
    EXPECT_EQ(alive(generations[0]), 10) << "the objects of the previous unpack may still be drawn";
    EXPECT_NE(generations[0], generations[1]);
    const std::size_t steady = TrackedImage::Live().size();

    for (int round = 2; round < 6; ++round)
    {
        unpack();
        EXPECT_EQ(alive(generations[round]), 10);
        EXPECT_EQ(alive(generations[round - 1]), 10);
        EXPECT_EQ(alive(generations[round - 2]), 0) << "round " << round;
        EXPECT_EQ(TrackedImage::Live().size(), steady);
    }
    // The globals always refer to live objects.
    EXPECT_EQ(IMAGE_IP_3_WHEEL_FRAME->mParentImage, IMAGE_IP_3);
    EXPECT_EQ(TrackedImage::Live().count(Serial(IMAGE_IP_3_WHEEL_FRAME)), 1u);

    // A partial unpack rotates only the sub-images it got.
    TrackingManager partial;
    partial.SetLoader(&mLoader);
    ASSERT_TRUE(partial.ReadManifestText(BuildManifest({"IMAGE_IP_3_LEFT_BAR"}, &mLoader.mFiles)));
    ASSERT_TRUE(partial.LoadResources("IP_3"));
    Image* leftBar = IMAGE_IP_3_LEFT_BAR;
    const int ballFrame = Serial(IMAGE_IP_3_BALLOFRAME);
    EXPECT_FALSE(UnpackIP_3AtlasImages(&partial));
    EXPECT_EQ(IMAGE_IP_3_LEFT_BAR, leftBar);
    EXPECT_EQ(TrackedImage::Live().count(Serial(leftBar)), 1u);
    EXPECT_NE(Serial(IMAGE_IP_3_BALLOFRAME), ballFrame);
    EXPECT_EQ(TrackedImage::Live().count(ballFrame), 1u);
    EXPECT_EQ(TrackedImage::Live().size(), steady);
}

} // namespace

} // namespace Vask
