// The skelvander executable on a saved game: a quick-play game saved before its first shot is
// continued, one shot is played and the game goes to the background; the saved game it writes
// is read back on a board over the bundle.

#include "LiveBoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/core/Buffer.h"
#include "game/rules/LogicMgr.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#if defined(VASK_BUNDLE_DIR) && defined(VASK_MKPROFILE)

namespace
{

namespace fs = std::filesystem;
using namespace Vask;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Touches in 480x320 pixels: past the loading screen, QUICK PLAY, CONTINUE on the saved game's
// question, an aim on the field and the fire button; then the key p sends the game to the
// background.
constexpr char kContinueAndShoot[] = "1 wait-loaded\n10 down 240 160\n11 up 240 160\n60 down 410 100\n"
                                     "61 up 410 100\n150 down 143 192\n151 up 143 192\n250 down 300 200\n"
                                     "252 up 300 200\n300 down 452 27\n302 up 452 27\n760 key p\n";

// What a saved game holds of the first player's score.
struct SavedScores
{
    int rules = -1;   // the rules' score of the level played
    int running = -1; // the board's running total of every score change
    int shots = -1;
};

class ContinuedGameRun : public VaskTest::LiveBoardFixture
{
  protected:
    fs::path Dir() const { return mDocs.Path(); }
    fs::path Player() const { return Dir() / "player"; }
    fs::path SavedGame() const { return Player() / "data/skelvander/userdata/arcade1.sav"; }

    // Ann at the progress point in a fresh player folder; false when mkprofile fails.
    bool MakePlayer(const std::string& point)
    {
        const std::string command = "\"" + std::string(VASK_MKPROFILE) + "\" \"" +
                                    (Player() / "data/skelvander").string() + "\" Ann:" + point + " > \"" +
                                    (Dir() / "mkprofile.txt").string() + "\" 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // The game headless at 480x320 on its fixed clock over the player folder; true for a clean exit.
    bool Run(const std::string& script, int frames)
    {
        std::ofstream(Dir() / "script.txt") << script;
        const fs::path p = Player();
        const std::string command = "XDG_CONFIG_HOME='" + (p / "config").string() + "' XDG_DATA_HOME='" +
                                    (p / "data").string() + "' XDG_CACHE_HOME='" + (p / "cache").string() +
                                    "' HOME='" + (p / "home").string() + "' timeout -s KILL 300 \"" +
                                    SKELVANDER_EXE +
                                    "\" --headless --fixed-clock --display 480x320 --local-time "
                                    "2025-03-04T10:30 --frames " +
                                    std::to_string(frames) + " --script '" + (Dir() / "script.txt").string() +
                                    "' > '" + (Dir() / "run.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The saved game read back as the game reads it.
    std::optional<SavedScores> ReadSavedGame()
    {
        std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(SavedGame().string(), 1 << 24);
        if (!bytes)
            return std::nullopt;
        Buffer buffer;
        buffer.SetData(bytes->data(), static_cast<int>(bytes->size()));
        if (!mBoard->Record().LoadGame(buffer))
            return std::nullopt;
        SavedScores scores;
        scores.rules = LogicMgrTestAccess::Of(Rules()).mScore[0];
        scores.running = BoardTestAccess::Of(mBoard)->mFirstPlayerScore;
        scores.shots = LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots;
        return scores;
    }
};

// The running total goes on from the value the saved game held: the shot's points are added to
// it, not lost when the game is written again.
TEST_F(ContinuedGameRun, AContinuedGameSavesTheRunningTotalOfTheFirstPlayersScore)
{
    ASSERT_TRUE(MakePlayer("stage-3")) << ReadText(Dir() / "mkprofile.txt");
    ASSERT_TRUE(Run(ReadText(fs::path(VASK_SOURCE_DIR) / "tests/playthrough/quick-play.txt"), 400))
        << ReadText(Dir() / "run.txt");
    const std::optional<SavedScores> before = ReadSavedGame();
    ASSERT_TRUE(before) << "the quick-play road saves its game";
    ASSERT_EQ(before->shots, 0) << "saved before the first shot";

    ASSERT_TRUE(Run(kContinueAndShoot, 800)) << ReadText(Dir() / "run.txt");
    const std::optional<SavedScores> after = ReadSavedGame();
    ASSERT_TRUE(after) << ReadText(Dir() / "run.txt");
    ASSERT_EQ(after->shots, 1) << "the continued game played its shot";
    ASSERT_GT(after->rules, before->rules) << "the shot scored";
    EXPECT_EQ(after->running, before->running + (after->rules - before->rules));
}

} // namespace

#endif
