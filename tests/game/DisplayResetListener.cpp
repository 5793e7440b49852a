// Every test of this binary starts from the base display and the first level pack: a test that
// builds the application at a larger display scales the layout constants and sets the platform's
// display for the whole process, and one that plays the second pack leaves it chosen; the tests
// after them in the same process would otherwise see those values.
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/ui/DisplayClassSetup.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

namespace
{

class DisplayResetListener : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Vask::PlatformEnvironment::Reset();
        Vask::ResetLayoutConstantsForTesting();
        Vask::ApplyDisplayClass(Vask::ClassifyScreenWidth(480));
        Vask::SkelvanderApp::mGameLevelPack = 0;
    }
};

const bool gInstalled = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new DisplayResetListener);
    return true;
}();

} // namespace
