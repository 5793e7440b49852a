/*
 * Checks how levels are tied to the background theme of their stage. A helper writes catalogue
 * text to levels/stages.cfg in a temporary folder, runs LevelBackgrounds on that folder and
 * reduces the result to name and stage pairs. One test feeds it near-miss lines beside real ones;
 * the other leaves the catalogue out.
 */
#include "support/TempDir.h"

#include "tools/mkbundle/LevelBackgrounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Vask::Bundle::LevelBackground;
using Vask::Bundle::LevelBackgrounds;

// The levels of a stage catalogue text, each with its stage index.
std::vector<std::pair<std::string, int>> LevelsOf(const std::string& catalogue)
{
    VaskTest::TempDir data;
    std::filesystem::create_directories(data / "levels");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LevelBackgrounds reads it. The folder has to exist first, as ofstream creates none.
    std::ofstream(data / "levels/stages.cfg") << catalogue;
    std::vector<std::pair<std::string, int>> levels;
    for (const LevelBackground& level : LevelBackgrounds(data.Path()))
        levels.emplace_back(level.name, level.stage);
    return levels;
}

TEST(LevelBackgrounds, LevelsTakeTheIndexOfTheStageAboveThem)
{
    // Only "First" and "Second" advance the index, giving 0 and 1: s02l1 lands on 1, so neither
    // StageDialog nor the glued Stage line counts.
    const std::string catalogue = "// Level: commented, not a level\n"
                                  "Level: early, \"Before any stage\", 1\n"
                                  "Stage \"First\"\n"
                                  "{\n"
                                  "    StageDialog: 1, \"Not a stage of its own\", 0\n"
                                  "    Level: s01l1, \"Apple Rain\", 250000\n"
                                  "\tLevel:s01_l2,\"No space after the key\", 270000\n"
                                  "    Level: , \"No file name\", 0\n"
                                  "}\n"
                                  "Stage\"Glued\"\n"
                                  "  Stage \t \"Second\"\r\n"
                                  "{\n"
                                  "    Level: s02l1\r\n"
                                  "    Levels: s02l9, \"Another key\"\n"
                                  "}\n";
    // The four hidden levels follow with the themes chosen for them.
    const std::vector<std::pair<std::string, int>> expected = {
        {"early", 0},   {"s01l1", 0}, {"s01_l2", 0},  {"s02l1", 1},
        {"harbour", 6}, {"piano", 9}, {"pitcher", 0}, {"tennisracket", 8},
    };
    // Vector equality also fixes the order: catalogue levels as written, then the hidden ones.
    EXPECT_EQ(LevelsOf(catalogue), expected);
}

TEST(LevelBackgrounds, AMissingCatalogueIsAnError)
{
    VaskTest::TempDir data;
    EXPECT_THROW(LevelBackgrounds(data.Path()), std::runtime_error);
}

} // namespace
