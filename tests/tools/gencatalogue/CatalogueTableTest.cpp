/*
 * Checks the reader of the resource catalogue, a line-based text of a limit, groups, unpackers and
 * numbered resources. One small valid table serves twice: it is parsed as it stands to check the
 * values, then spoiled by one edit at a time, and each edit must raise a std::runtime_error
 * containing the expected text. The remaining tests go through ReadTable, with a path that cannot
 * be opened and with the table in the source tree.
 */
#include "tools/gencatalogue/CatalogueTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Vask::Catalogue
{
namespace
{

const std::string kValid = R"(# a small catalogue
limit 8
group Menu
group Game
unpacker UnpackBoardAtlasImages IMAGE_BOARD Game
0 font  FONT_A      group=Game/1  layers=3
1 atlas IMAGE_BOARD group=Game/0
3 image IMAGE_BALL  atlas=IMAGE_BOARD/1 grid=2x3 nineslice note=two words  
4 image IMAGE_PEG   atlas=IMAGE_BOARD/0 cels=4 mincels=2
5 image IMAGE_BACK  group=Menu/0
7 sound SOUND_HIT   group=Game/2
)";

TEST(CatalogueTable, ParsesGroupsUnpackersAndExtras)
{
    Table t = ParseTable(kValid, "t");
    EXPECT_EQ(t.limit, 8);
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].name, "Menu");
    // Members follow their order within the group, not their line in the table: the atlas at
    // Game/0, the font at Game/1, the sound at Game/2.
    EXPECT_EQ(t.groups[1].members, (std::vector<int>{1, 0, 7}));
    // Holds indexes into t.unpackers, not resource numbers.
    EXPECT_EQ(t.groups[1].unpackers, std::vector<int>{0});
    EXPECT_TRUE(t.groups[0].unpackers.empty());
    ASSERT_EQ(t.unpackers.size(), 1u);
    // Sorted by order in the atlas, so the peg (4) at /0 comes before the ball (3) at /1.
    EXPECT_EQ(t.unpackers[0].subImages, (std::vector<int>{4, 3}));

    const Resource* ball = t.FindResource("IMAGE_BALL");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->atlas, "IMAGE_BOARD");
    // A sub-image is placed by its atlas, and its own group stays empty even though the atlas
    // belongs to Game.
    EXPECT_TRUE(ball->group.empty());
    EXPECT_EQ(ball->gridCols, 2);
    EXPECT_EQ(ball->gridRows, 3);
    EXPECT_TRUE(ball->nineSlice);
    // The note may contain spaces and runs to the end of the line, with the trailing spaces
    // dropped.
    EXPECT_EQ(ball->note, "two words");
    EXPECT_EQ(t.FindResource(4)->cels, 4);
    EXPECT_EQ(t.FindResource(4)->minCels, 2);
    EXPECT_EQ(t.FindResource("FONT_A")->layers, 3);
    EXPECT_EQ(t.FindResource(2), nullptr);
}

// Each case replaces one line of the valid table; the error names the line.
TEST(CatalogueTable, RejectsFaultyTables)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"limit 8", "limit 0", "t:2: limit must be above 0"},
        {"limit 8\n", "", "no limit line"},
        {"limit 8", "limit 6", "t:11: number 7 is outside 0..5"},
        {"5 image IMAGE_BACK", "5 image FONT_BACK",
         "t:10: a image name must be an identifier starting with IMAGE_"},
        {"5 image IMAGE_BACK", "5 bitmap IMAGE_BACK", "t:10: unknown kind 'bitmap'"},
        {"5 image IMAGE_BACK", "3 image IMAGE_BACK", "t:10: resource numbers must rise"},
        {"5 image IMAGE_BACK", "5 image IMAGE_BALL", "t:10: name IMAGE_BALL used twice"},
        {"group=Menu/0", "group=Main/0", "t:10: unknown group Main"},
        {"group=Menu/0", "group=Menu/1", "t:10: order 1 of group Menu leaves a gap"},
        {"group=Game/2", "group=Game/1", "order 1 of group Game is used twice"},
        {"group=Menu/0", "group=Menu", "t:10: place 'group=Menu' is not <key>=<name>/<order>"},
        {"group=Menu/0", "Menu/0", "t:10: place 'Menu/0' is neither"},
        {"group=Menu/0", "group=Menu/-1", "t:10: order must not be negative"},
        {"atlas=IMAGE_BOARD/0", "atlas=IMAGE_BACK/0", "t:9: IMAGE_BACK is not an atlas with an unpacker"},
        {"7 sound SOUND_HIT   group=Game/2", "7 sound SOUND_HIT   atlas=IMAGE_BOARD/2",
         "t:11: only an image can be an atlas sub-image"},
        {"grid=2x3", "grid=2by3", "t:8: grid '2by3' is not <cols>x<rows>"},
        {"grid=2x3", "grid=0x3", "t:8: grid columns must be above 0"},
        {"cels=4", "cels=four", "t:9: bad cels 'four'"},
        {"nineslice", "ninesliced", "t:8: unknown extra 'ninesliced'"},
        {"layers=3", "depth=3", "t:6: unknown extra 'depth'"},
        {"group Game\n", "group Game\ngroup Game\n", "t:5: group Game declared twice"},
        {"IMAGE_BOARD Game", "IMAGE_BOARD Menu", "t:5: IMAGE_BOARD is fetched by group Game, not Menu"},
        {"IMAGE_BOARD Game", "IMAGE_BACK Game", "t:5: IMAGE_BACK is not an atlas of the table"},
        {"unpacker UnpackBoardAtlasImages IMAGE_BOARD Game\n", "", "t:6: atlas IMAGE_BOARD has no unpacker"},
        {"unpacker UnpackBoardAtlasImages IMAGE_BOARD Game\n",
         "unpacker UnpackBoardAtlasImages IMAGE_BOARD Game\nunpacker UnpackAgain IMAGE_BOARD Game\n",
         "t:6: atlas IMAGE_BOARD has a second unpacker"},
        {"1 atlas IMAGE_BOARD", "x atlas IMAGE_BOARD", "t:7: bad resource number 'x'"},
        {"7 sound SOUND_HIT   group=Game/2", "7 sound SOUND_HIT", "t:11: expected: <number> <kind> <NAME>"},
    };
    for (const Case& c : cases)
    {
        std::string text = kValid;
        // Replaces the first match, so the text to replace must be specific enough to hit the
        // intended line. The assert stops a case that no longer matches kValid from testing the
        // unspoiled table.
        std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        try
        {
            ParseTable(text, "t");
            // Reached when the spoiled table parses. The failure is recorded without ending the
            // loop, so the later cases still run.
            ADD_FAILURE() << "accepted: " << c.to;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got \"" << e.what() << "\" for " << c.to;
        }
    }
}

TEST(CatalogueTable, MissingFileIsAClearError)
{
    try
    {
        ReadTable("/nonexistent/resources.txt");
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        // Compared in full: with no line to name, the message has just the path and the reason.
        EXPECT_STREQ(e.what(), "/nonexistent/resources.txt: cannot open");
    }
}

// What the bundle generator relies on from the game's own table.
TEST(CatalogueTable, GameTableCarriesLayoutsForTheBundle)
{
    Table t = ReadTable(std::string(VASK_SOURCE_DIR) + "/data/catalogue/resources.txt");
    EXPECT_EQ(t.limit, 670);
    // Resource numbers run below the limit and must rise, so 667 resources under a limit of 670
    // leave three numbers unused. These totals have to change together with the data file.
    EXPECT_EQ(t.resources.size(), 667u);
    EXPECT_EQ(t.groups.size(), 35u);
    EXPECT_EQ(t.unpackers.size(), 25u);
    EXPECT_EQ(t.FindResource("FONT_BUTTON")->layers, 3);
    const Resource* fb = t.FindResource("IMAGE_INT_FBFREEBALL");
    EXPECT_EQ(fb->atlas, "IMAGE_DIALOG_LOC");
    EXPECT_EQ(fb->gridCols, 2);
    EXPECT_EQ(fb->gridRows, 3);
    EXPECT_EQ(t.FindResource("IMAGE_IP_SHOOTER")->cels, 3);
    EXPECT_TRUE(t.FindResource("IMAGE_DLG_TEXTRECT")->nineSlice);
    EXPECT_EQ(t.FindResource("SOUND_RICHOCHET")->id, 651);
}

} // namespace
} // namespace Vask::Catalogue
