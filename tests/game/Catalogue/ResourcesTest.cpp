/*
 * Pins down the numbering of the game's resources and the tables built on it. The id tests check
 * that names and numbers map both ways and that fonts, images and sounds lie in separate blocks.
 * The globals test shows that access by number and access by name reach the same storage. The
 * group and unpacker tests walk both tables to prove that each font, sound and atlas is fetched by
 * one group, and that each other image comes from one group or one atlas. The expected numbers are
 * literals repeated across tests, so adding or moving a resource means updating several of them.
 */
#include "game/Catalogue/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace Vask
{

namespace
{

// The graphics types stay incomplete here: the catalogue only stores and returns addresses.
int gImageTokens[2];
int gFontToken;
// The result is only a distinct, non-null address to compare. An int lies behind it, so it must
// not be dereferenced.
Image* ImageToken(int i)
{
    return reinterpret_cast<Image*>(&gImageTokens[i]);
}
Font* FontToken()
{
    return reinterpret_cast<Font*>(&gFontToken);
}

// The three numbers inside the image block that have no resource. Tests that walk the numbers must
// treat them apart, as they have neither name nor kind.
bool IsGap(int n)
{
    return n == 69 || n == 181 || n == 205;
}

TEST(ResourceIds, EveryNumberRoundTripsThroughItsName)
{
    int named = 0;
    for (int n = 0; n < NUM_RESOURCE_IDS; ++n)
    {
        const char* name = GetStringIdById(n);
        if (IsGap(n))
        {
            EXPECT_STREQ(name, "") << n;
            EXPECT_EQ(GetResourceKindById(n), ResourceKind::None) << n;
            continue;
        }
        ASSERT_NE(name[0], '\0') << n;
        // Also catches a name used twice: the lookup can return only one number for it, so the
        // other one fails here.
        EXPECT_EQ(GetIdByStringId(name), n) << name;
        ++named;
    }
    // 670 numbers less the 3 gaps.
    EXPECT_EQ(named, 667);
}

TEST(ResourceIds, FixedNumbersAndNames)
{
    struct Case
    {
        const char* name;
        int id;
    };
    // Most cases sit on an edge, where a shifted table shows first: 25/26 from fonts to images,
    // 587/588 from images to sounds, and the neighbours of the gaps at 69, 181 and 205.
    const Case cases[] = {
        {"FONT_BONK", 0},
        {"FONT_STAGE", 25},
        {"IMAGE_01_PULSE_NORMAL", 26},
        {"IMAGE_BALLSHADOW", 68},
        {"IMAGE_BLUERIBBON", 70},
        {"IMAGE_BOARD", 71},
        {"IMAGE_DLG_LITTLE_GOLD_STAR", 180},
        {"IMAGE_DLG_MASTERSTAGE", 182},
        {"IMAGE_DLG_TIP", 204},
        {"IMAGE_DLG_TROPHY_ACED", 206},
        {"IMAGE_DAVOR", 411},
        {"IMAGE_ZOOMCAM_RIGHT", 587},
        {"SOUND_AAH", 588},
        {"SOUND_SCORECOUNTER", 652},
        {"SOUND_RICHOCHET", 651},
        {"SOUND_WOOSH", 669},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetIdByStringId(c.name), c.id) << c.name;
        EXPECT_STREQ(GetStringIdById(c.id), c.name);
    }
    // The compile-time constants must agree with the run-time lookup.
    EXPECT_EQ(ResId::IMAGE_BOARD, 71);
    EXPECT_EQ(ResId::SOUND_WOOSH, 669);
}

TEST(ResourceIds, UnknownNamesAndNumbers)
{
    // One past SOUND_WOOSH (669), the last number, so "not found" cannot be mistaken for a
    // resource.
    EXPECT_EQ(RESOURCE_ID_NONE, 670);
    // Near misses show that the match is exact: case counts, and a trailing space, a bare prefix
    // or an extra letter fails. The catalogue spells its sound SOUND_RICHOCHET, so the usual
    // spelling is unknown.
    for (const char* name : {"image_board", "IMAGE_BOARD ", "", "IMAGE_", "SOUND_RICOCHET", "IMAGE_BOARDX"})
        EXPECT_EQ(GetIdByStringId(name), RESOURCE_ID_NONE) << '"' << name << '"';
    // Covers the gaps and both sides of the range. Numbers outside the table must give the same
    // answer as a gap instead of indexing it.
    for (int n : {69, 181, 205, 670, -1, -670, 1 << 30})
    {
        EXPECT_STREQ(GetStringIdById(n), "") << n;
        EXPECT_EQ(GetResourceKindById(n), ResourceKind::None) << n;
    }
}

// Checks the block edges: fonts 0 to 25, images and atlases 26 to 587, sounds 588 to 669.
TEST(ResourceIds, KindsLieInTheirBlocks)
{
    int fonts = 0, images = 0, atlases = 0, sounds = 0;
    for (int n = 0; n < NUM_RESOURCE_IDS; ++n)
    {
        std::string name = GetStringIdById(n);
        switch (GetResourceKindById(n))
        {
        case ResourceKind::Font:
            ++fonts;
            EXPECT_LE(n, 25);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(name.rfind("FONT_", 0), 0u);
            break;
        case ResourceKind::Image:
        // Atlases share the images' block and name prefix; only the kind tells them apart.
        case ResourceKind::Atlas:
            (GetResourceKindById(n) == ResourceKind::Atlas ? atlases : images)++;
            EXPECT_TRUE(n >= 26 && n <= 587) << n;
            EXPECT_EQ(name.rfind("IMAGE_", 0), 0u);
            break;
        case ResourceKind::Sound:
            ++sounds;
            EXPECT_GE(n, 588);
            EXPECT_EQ(name.rfind("SOUND_", 0), 0u);
            break;
        case ResourceKind::None:
            EXPECT_TRUE(IsGap(n)) << n;
            break;
        }
    }
    EXPECT_EQ(fonts, 26);
    // 26 to 587 is 562 numbers, less the 3 gaps.
    EXPECT_EQ(images + atlases, 559);
    EXPECT_EQ(atlases, 25);
    EXPECT_EQ(sounds, 82);
}

// Members of a family are numbered without holes, so a member's number is the first one plus its
// index. IMAGE_FEVERSTAR07, for example, is 216 + 7 = 223.
TEST(ResourceIds, ConsecutiveFamilies)
{
    for (int i = 0; i < 12; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "IMAGE_FEVERSTAR%02d", i);
        EXPECT_EQ(GetIdByStringId(name), 216 + i);
    }
    // Thirteen badges fill 524 to 536; the next check fixes the last of them by its full name.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(std::string(GetStringIdById(524 + i)).rfind("IMAGE_TR_BADGE", 0), 0u) << 524 + i;
    EXPECT_EQ(GetIdByStringId("IMAGE_TR_BADGE12_TROPHY_GRANDMASTER"), 536);
    EXPECT_EQ(GetIdByStringId("SOUND_POWERUP_00_GUIDE"), 638);
    EXPECT_EQ(GetIdByStringId("SOUND_POWERUP_10_LIGHTNING"), 648);
    EXPECT_EQ(GetIdByStringId("IMAGE_CHARSEL_01_OSKEL_LARGE"), 107);
    EXPECT_EQ(GetIdByStringId("IMAGE_CHARSEL_11_ZUVIA_LARGE"), 117);
}

// The name map is filled on first use; concurrent first calls must all see it complete.
TEST(ResourceIds, ConcurrentLookupsAgree)
{
    std::vector<std::future<int>> results;
    // The async policy forces a thread for each call; the default policy could defer the work
    // until get() and run the lookups one after another.
    for (int t = 0; t < 8; ++t)
        results.push_back(std::async(std::launch::async,
                                     []
                                     {
                                         int sum = 0;
                                         // Adds 1 for each name that maps back to its own number,
                                         // so a thread that saw a half-filled map would return
                                         // less than 667.
                                         for (int n = 0; n < NUM_RESOURCE_IDS; ++n)
                                             if (GetStringIdById(n)[0] != '\0')
                                                 sum += GetIdByStringId(GetStringIdById(n)) == n;
                                         return sum;
                                     }));
    for (auto& r : results)
        EXPECT_EQ(r.get(), 667);
}

// The by-number accessors read the global itself, so they see whatever was stored last, by
// whichever road.
class ResourceGlobals : public ::testing::Test
{
  protected:
    // Saves the three globals the test overwrites. A test that writes another one must save and
    // restore it here as well.
    void SetUp() override
    {
        mBoard = IMAGE_BOARD;
        mFont = FONT_PLAIN;
        mSound = SOUND_WOOSH;
    }
    // Runs even after a failed assertion, so the token addresses do not leak into other tests.
    void TearDown() override
    {
        IMAGE_BOARD = mBoard;
        FONT_PLAIN = mFont;
        SOUND_WOOSH = mSound;
    }

    Image* mBoard = nullptr;
    Font* mFont = nullptr;
    int mSound = 0;
};

TEST_F(ResourceGlobals, AccessorsSeeAssignedGlobals)
{
    // Relies on no image having been loaded into the global earlier in this process.
    EXPECT_EQ(GetImageById(71), nullptr);
    IMAGE_BOARD = ImageToken(0);
    EXPECT_EQ(GetImageById(71), ImageToken(0));
    FONT_PLAIN = FontToken();
    EXPECT_EQ(GetFontById(ResId::FONT_PLAIN), FontToken());
    SOUND_WOOSH = 17;
    // The sound global holds a plain int, and the stored 17 is independent of the resource number
    // 669.
    EXPECT_EQ(GetSoundById(669), 17);

    // Now the other direction: store by number, read through the global.
    SetImageById(71, ImageToken(1));
    EXPECT_EQ(IMAGE_BOARD, ImageToken(1));
    SetSoundById(669, 3);
    EXPECT_EQ(SOUND_WOOSH, 3);
    SetFontById(18, nullptr);
    EXPECT_EQ(FONT_PLAIN, nullptr);
    // Neighbours are untouched.
    EXPECT_EQ(GetImageById(70), nullptr);
    // 70 and 668 lie directly beside the written 71 and 669, so an off-by-one store would show.
    EXPECT_EQ(GetSoundById(668), 0);
}

TEST(ResourceGroups, TableShape)
{
    auto groups = GetResourceGroups();
    ASSERT_EQ(groups.size(), 35u);
    EXPECT_STREQ(groups.front().name, "Adventure");
    EXPECT_STREQ(groups.back().name, "TrophyRoomDusklen");
    // A group may have no members, so code that walks the table must not assume a first one.
    EXPECT_TRUE(groups.front().memberIds.empty());

    int fonts = 0, sounds = 0, atlases = 0, images = 0;
    std::set<int> fetched;
    for (const ResourceGroupInfo& g : groups)
        for (int id : g.memberIds)
        {
            // insert() reports false for an id already present, which means a second group fetches
            // it too.
            EXPECT_TRUE(fetched.insert(id).second) << GetStringIdById(id) << " is in two groups";
            switch (GetResourceKindById(id))
            {
            case ResourceKind::Font:
                ++fonts;
                break;
            case ResourceKind::Sound:
                ++sounds;
                break;
            case ResourceKind::Atlas:
                ++atlases;
                break;
            case ResourceKind::Image:
                ++images;
                break;
            case ResourceKind::None:
                ADD_FAILURE() << id;
            }
        }
    // 26 fonts, 82 sounds, 25 atlases and 40 images.
    EXPECT_EQ(fetched.size(), 173u);
    EXPECT_EQ(fonts, 26);
    EXPECT_EQ(sounds, 82);
    EXPECT_EQ(atlases, 25);
    // Only these 40 images are fetched directly. The other 494 of the 534 non-atlas images are cut
    // from atlases.
    EXPECT_EQ(images, 40);
}

TEST(ResourceGroups, FindByExactName)
{
    const ResourceGroupInfo* game = FindResourceGroup("Game");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->memberIds.size(), 1u);
    EXPECT_EQ(game->memberIds[0], ResId::IMAGE_BOARD);
    ASSERT_EQ(game->unpackerIndices.size(), 1u);
    // unpackerIndices holds positions in the unpacker table, not resource ids.
    EXPECT_STREQ(GetAtlasUnpackers()[game->unpackerIndices[0]].name, "UnpackBoardAtlasImages");

    // The lookup is case-sensitive and returns null for an unknown name.
    EXPECT_EQ(FindResourceGroup("game"), nullptr);
    EXPECT_EQ(FindResourceGroup(""), nullptr);
    EXPECT_EQ(FindResourceGroup("IP_11"), nullptr);

    const ResourceGroupInfo* loading = FindResourceGroup("LoadingThread");
    ASSERT_NE(loading, nullptr);
    // Fonts come first, at 0 to 22, and the sounds follow from 23. Both the order and the counts
    // are fixed by the checks below.
    ASSERT_EQ(loading->memberIds.size(), 23u + 82u);
    EXPECT_EQ(loading->memberIds[0], ResId::FONT_BONK);
    EXPECT_EQ(loading->memberIds[6], ResId::FONT_OVERLOAD12OUTLINE);
    EXPECT_EQ(loading->memberIds[7], ResId::FONT_OVERLOAD24); // the three 16-point fonts are LoadCommon's
    EXPECT_EQ(loading->memberIds[23], ResId::SOUND_AAH);
    EXPECT_EQ(loading->memberIds.back(), ResId::SOUND_WOOSH);

    const ResourceGroupInfo* iface = FindResourceGroup("Interface");
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(
        std::vector<int>(iface->memberIds.begin(), iface->memberIds.end()),
        (std::vector<int>{ResId::IMAGE_INTERFACE, ResId::IMAGE_INT_BACKSHADOW, ResId::IMAGE_INT_WHEEL}));

    const ResourceGroupInfo* dialog = FindResourceGroup("Dialog");
    ASSERT_NE(dialog, nullptr);
    // One group can feed several unpackers, and their order is checked too.
    ASSERT_EQ(dialog->unpackerIndices.size(), 2u);
    EXPECT_STREQ(GetAtlasUnpackers()[dialog->unpackerIndices[0]].name, "UnpackDialogAtlasImages");
    EXPECT_STREQ(GetAtlasUnpackers()[dialog->unpackerIndices[1]].name, "UnpackDialog_locAtlasImages");
}

TEST(AtlasUnpackers, EverySubImageOnceAndEveryAtlasOnce)
{
    auto unpackers = GetAtlasUnpackers();
    ASSERT_EQ(unpackers.size(), 25u);
    std::set<int> subs, atlases;
    for (const AtlasUnpackerInfo& u : unpackers)
    {
        EXPECT_EQ(GetResourceKindById(u.atlasId), ResourceKind::Atlas) << u.name;
        // Each atlas has a single unpacker; together with the count of 25 this covers every atlas.
        EXPECT_TRUE(atlases.insert(u.atlasId).second) << u.name;
        for (int id : u.subImageIds)
        {
            EXPECT_EQ(GetResourceKindById(id), ResourceKind::Image) << GetStringIdById(id);
            EXPECT_TRUE(subs.insert(id).second) << GetStringIdById(id) << " is unpacked twice";
        }
    }
    EXPECT_EQ(subs.size(), 494u);
    // Every image is either fetched by a group or cut by exactly one unpacker.
    std::set<int> fetched;
    for (const ResourceGroupInfo& g : GetResourceGroups())
        fetched.insert(g.memberIds.begin(), g.memberIds.end());
    for (int n = 26; n <= 587; ++n)
    {
        if (!IsGap(n))
        {
            // The sum must be exactly 1: 0 would be an image that nothing loads, 2 one that is
            // both fetched and cut. Atlases count through their group, so 65 fetched and 494 cut
            // make the 559.
            EXPECT_EQ(fetched.count(n) + subs.count(n), 1u) << GetStringIdById(n);
        }
    }
}

TEST(AtlasUnpackers, ListsInOrder)
{
    // Returns null when no entry has the name, so each caller asserts the result before using it.
    auto find = [](const char* name) -> const AtlasUnpackerInfo*
    {
        for (const AtlasUnpackerInfo& u : GetAtlasUnpackers())
            if (std::strcmp(u.name, name) == 0)
                return &u;
        return nullptr;
    };
    const AtlasUnpackerInfo* board = find("UnpackBoardAtlasImages");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->atlasId, ResId::IMAGE_BOARD);
    // The size is asserted first because the checks after it index into the list.
    ASSERT_EQ(board->subImageIds.size(), 110u);
    EXPECT_EQ(board->subImageIds.front(), ResId::IMAGE_01_PULSE_NORMAL);
    EXPECT_EQ(board->subImageIds[13], ResId::IMAGE_BALLPEG3);
    EXPECT_EQ(board->subImageIds.back(), ResId::IMAGE_YINYANG);

    const AtlasUnpackerInfo* ip10 = find("UnpackIP_10AtlasImages");
    ASSERT_NE(ip10, nullptr);
    ASSERT_EQ(ip10->subImageIds.size(), 10u);
    EXPECT_EQ(ip10->subImageIds.front(), ResId::IMAGE_IP_10_B);
    EXPECT_EQ(ip10->subImageIds.back(), ResId::IMAGE_IP_10_WHEEL_FRAME);

    const AtlasUnpackerInfo* menu = find("UnpackMainMenuAtlasImages");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(std::vector<int>(menu->subImageIds.begin(), menu->subImageIds.end()),
              std::vector<int>{ResId::IMAGE_MM_OSKEL});

    struct Count
    {
        const char* name;
        std::size_t subImages;
    };
    for (const Count& c :
         {Count{"UnpackCharDialogDusklenAtlasImages", 27}, Count{"UnpackCharDialogAtlasImages", 17},
          Count{"UnpackDialogAtlasImages", 43}, Count{"UnpackDialog_locAtlasImages", 29},
          Count{"UnpackFever_locAtlasImages", 17}, Count{"UnpackInterfaceAtlasImages", 78},
          Count{"UnpackLuckySpin_locAtlasImages", 6}, Count{"UnpackBadgesAtlasImages", 13},
          Count{"UnpackTrophyDusklenAtlasImages", 39}})
    {
        const AtlasUnpackerInfo* u = find(c.name);
        ASSERT_NE(u, nullptr) << c.name;
        EXPECT_EQ(u->subImageIds.size(), c.subImages) << c.name;
    }
}

// The X-macros name every fetcher and unpacker with its index into the tables.
TEST(ResourceGroups, XMacrosMatchTables)
{
    std::vector<std::string> fetchers, unpackers;
// Expands to one push and one check for each entry of the list. Index 10, for example, must be the
// group "IP_10", as "Extract" + "IP_10" + "Resources" has to equal the function's own name.
#define VASK_TEST_NAME(Function, Index)                                                                      \
    fetchers.push_back(#Function);                                                                           \
    EXPECT_EQ(std::string("Extract") + GetResourceGroups()[Index].name + "Resources", #Function);
    VASK_RESOURCE_GROUPS(VASK_TEST_NAME)
#undef VASK_TEST_NAME
#define VASK_TEST_NAME(Function, Index)                                                                      \
    unpackers.push_back(#Function);                                                                          \
    EXPECT_STREQ(GetAtlasUnpackers()[Index].name, #Function);
    VASK_ATLAS_UNPACKERS(VASK_TEST_NAME)
#undef VASK_TEST_NAME
    EXPECT_EQ(fetchers.size(), 35u);
    // The names were pushed in list order, so this also fixes the entry's place in the macro list.
    EXPECT_EQ(fetchers[10], "ExtractIP_10Resources");
    EXPECT_EQ(unpackers.size(), 25u);
}

} // namespace
} // namespace Vask
