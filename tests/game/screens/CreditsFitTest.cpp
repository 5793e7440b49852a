// The credits of both packs' win screens, measured in the bundle's own fonts at every resolution
// folder: each line is centred in the credits box, whose sides cut what runs past them.
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "platform/PlatformEnvironment.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// One test parameter: a resource folder and the screen size it is opened with.
struct Folder
{
    const char* prefix;
    int width, height;
};

// GoogleTest finds this by the argument's type and prints the prefix for a failing parameter
// instead of the struct's raw bytes.
void PrintTo(const Folder& folder, std::ostream* out)
{
    *out << folder.prefix;
}

class CreditsFitTest : public ::testing::TestWithParam<Folder>
{
  protected:
    // The resource globals, layout constants and bundle directory outlast a test, so they are
    // reset for the next folder. This runs while mSession still exists, as fixture members are
    // destroyed only after TearDown.
    void TearDown() override
    {
        ClearResourceGlobals();
        ResetLayoutConstantsForTesting();
        PlatformEnvironment::SetBundleDir("");
    }

    BundleSession mSession;
};

TEST_P(CreditsFitTest, EveryLineFitsTheWinScreensCreditsBox)
{
#ifndef VASK_BUNDLE_DIR
    GTEST_SKIP() << "the build writes no bundle";
#else
    const Folder& folder = GetParam();
    std::string error;
    ASSERT_TRUE(mSession.Open(VASK_BUNDLE_DIR, folder.prefix, folder.width, folder.height, &error)) << error;
    ASSERT_TRUE(mSession.ReadMaps(&error)) << error;
    for (const char* group : {"LoadCommon", "LoadingThread"})
    {
        std::vector<std::string> errors;
        ASSERT_TRUE(mSession.LoadGroup(group, &errors)) << group << ": " << errors.front();
        ASSERT_TRUE(ExtractResourcesByName(&mSession.GetManager(), group, true)) << group;
    }
    ASSERT_NE(FONT_OVERLOAD16OUTLINE, nullptr);
    ASSERT_NE(FONT_PLAIN2OUTLINE, nullptr);
    // Starts from the defaults, then picks the constants for this folder's screen.
    // SelectDisplayClass takes the height first, unlike Open above.
    ResetLayoutConstantsForTesting();
    SelectDisplayClass(folder.height, folder.width);
    StageMgr stages(nullptr);
    TrophyMgr trophies(nullptr);
    // The catalogues report failure through the returned text; an empty one lets the test go on.
    ASSERT_EQ(LoadCatalogues(stages, trophies), L"");

    int lines = 0;
    // The last stage of each pack rolls its credits.
    for (int stage : {10, 22})
        for (int list = 0; list < StageInfo::NUM_TEXT_LISTS; ++list)
        {
            const std::vector<StoryData>& credits = stages.GetStageInfo(stage)->mTextLists[list];
            // Starts at 1, so the first entry of each list is not measured, and an empty list is
            // passed over.
            for (size_t i = 1; i < credits.size(); ++i)
            {
                const StoryData& line = credits[i];
                // Gaps, the trophy picture and the player's name are not lines of text.
                if (line.mParam == 2 || line.mText.empty() || line.mText[0] == L'$' || line.mText[0] == L'@')
                    continue;
                // The numbers 0 and 1 select the outline font; other values that get this far,
                // such as -1, are measured in the plain one.
                Font* font =
                    line.mParam == 0 || line.mParam == 1 ? FONT_OVERLOAD16OUTLINE : FONT_PLAIN2OUTLINE;
                // EXPECT instead of ASSERT, so one run names every line that is too wide for this
                // folder's box.
                EXPECT_LE(font->StringWidth(line.mText), STORY_CONTENTS_W)
                    << folder.prefix << " stage " << stage << " list " << list << ": "
                    << WStringToString(line.mText);
                ++lines;
            }
        }
    // Without this, empty credit lists would pass, since no width would ever be compared.
    EXPECT_GT(lines, 40) << "the credits were read";
#endif
}

// The tests are named by width, as in W480, because GoogleTest names must be unique and can't
// contain the prefix's slash. A further folder needs a width of its own.
INSTANTIATE_TEST_SUITE_P(Folders, CreditsFitTest,
                         ::testing::Values(Folder{"480x320/", 480, 320}, Folder{"960x640/", 960, 640},
                                           Folder{"1024x768/", 1024, 768}),
                         [](const ::testing::TestParamInfo<Folder>& info)
                         { return "W" + std::to_string(info.param.width); });

} // namespace
