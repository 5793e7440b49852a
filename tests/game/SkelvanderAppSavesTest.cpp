// The saved-game check: which files count, the summary of the continue question and its answers.
#include "AppDialogsFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "TarnLib/DataWriter.h"
#include "game/Field/LayoutConstants.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerFiles.h"
#include "game/records/SavedGameHeader.h"
#include "game/rules/LogicMgr.h"
#include "game/screens/MainMenu.h"
#include "game/ui/SkelvButton.h"
#include "platform/PlatformEnvironment.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

using Vask::DialogId;

namespace
{

// Carries the fields a test wants in a saved game's header, with defaults that describe a
// one-player save. HeaderBytes turns it into bytes, Saves::Check writes those to the save path of
// the chosen mode and runs the application's check, and the tests then look at the answer, the
// dialog, the file and the reported problems. Most files here end with the header, so a test that
// gets as far as loading the body sees that fail.
struct Header
{
    int version = 87;
    bool valid = true;
    int shots = 1;
    int score = 12345;
    int balls = 7;
    std::string level;
    bool flag = false; // two players
};

// The layout is the version (4 bytes), the valid flag (1 byte), five longs, the level name and,
// from version 52, the two-player part. Tests cut and patch the result by byte offset, so a change
// in this order has to be carried over to them.
std::string HeaderBytes(const Header& h)
{
    Vask::DataWriter writer;
    writer.OpenMemory(64);
    writer.WriteLong(unsigned(h.version));
    writer.WriteBool(h.valid);
    for (int value : {0, h.shots, h.score, h.balls, 0})
        writer.WriteLong(unsigned(value));
    writer.WriteString(h.level);
    // A version 51 header ends with the level name even when flag is set, which the duel test uses
    // to get a save without a second player.
    if (h.version >= 52)
    {
        writer.WriteBit(h.flag);
        writer.EndBit();
        if (h.flag)
        {
            writer.WriteLong(678);
            writer.WriteString("Ann");
            // C3 A9 is the UTF-8 pair for U+00E9, so a name widened byte by byte would come out
            // one character too long.
            writer.WriteString("Jos\xc3\xa9");
        }
    }
    // The length is passed because the longs contain zero bytes, at which a plain C string would
    // end.
    return std::string(static_cast<const char*>(writer.GetDataPtr()), writer.GetDataLen());
}

// The platform's local date as the names of files kept aside carry it.
std::string Today()
{
    // The date comes from the platform's clock, so it follows a local time set by a test. Ten
    // characters and the terminator fit in the 16 bytes.
    const std::tm local = Vask::PlatformEnvironment::LocalTime();
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

class Saves : public VaskTest::AppDialogsFixture
{
  protected:
    // The profile has to exist before SavePath is called, since the path is asked of mPlayerInfo.
    void SetUp() override
    {
        AppDialogsFixture::SetUp();
        mApp.mPlayerInfo = AddProfile("Ann");
    }

    // Writes the saved game of the mode and answers the check.
    bool Check(Vask::GameMode mode, const std::string& bytes, bool resumeAtOnce = false)
    {
        // The mode goes first: SavePath builds the name from it, and the file has to lie where the
        // check will look.
        mApp.mGameMode = mode;
        WriteFile(SavePath(), bytes);
        return mApp.CheckSaveGame(true, resumeAtOnce);
    }
    std::string SavePath() { return mApp.mPlayerInfo->GetSavedGameName(mApp.mGameMode, 0); }
    std::string CurLevelName()
    {
        const Vask::LevelInfo* level = mApp.GetCurLevelInfo();
        return level != nullptr ? level->mName : "";
    }
    // Without a dialog the text is empty, so a search in it fails the expectation instead of
    // reading through a null pointer.
    std::wstring Question()
    {
        return mApp.GetDialog(DialogId::Continue) ? mApp.GetDialog(DialogId::Continue)->mDialogLines : L"";
    }
};

TEST_F(Saves, HeaderCasesThatCountAsNoSavedGame)
{
    // The adventure check compares the level name in the header with the current position, so the
    // position is fixed before the name is taken.
    mApp.mCurStage = 0;
    mApp.mCurLevel = 1;
    const std::string level = CurLevelName();
    ASSERT_FALSE(level.empty());
    using Problem = Vask::PlayerFileProblem;
    struct Case
    {
        const char* what;
        std::string bytes;
        // Whether the check returns true and raises the continue question; the loop expects the
        // two to agree.
        bool offered;
        // Damaged or of a later version: moved aside and the player told, never left to be
        // overwritten.
        bool keptAside;
        Problem::Kind kind = Problem::SAVED_GAME;
    };
    const std::string good = HeaderBytes({87, true, 1, 100, 5, level});
    const Case cases[] = {
        {"version 87", good, true, false},
        {"version 88", HeaderBytes({88, true, 1, 100, 5, level}), false, true, Problem::NEWER_SAVED_GAME},
        {"version 103", HeaderBytes({103, true, 1, 100, 5, level}), false, true, Problem::NEWER_SAVED_GAME},
        {"version 104: damaged", HeaderBytes({104, true, 1, 100, 5, level}), false, true},
        {"a byte of the version flipped", HeaderBytes({87 | 0x40000000, true, 1, 100, 5, level}), false,
         true},
        {"a negative version", HeaderBytes({-87, true, 1, 100, 5, level}), false, true},
        {"not valid", HeaderBytes({87, false, 1, 100, 5, level}), false, true},
        {"cut short", good.substr(0, 14), false, true},
        {"empty", "", false, true},
        {"another level", HeaderBytes({87, true, 1, 100, 5, level + "x"}), false, false},
    };
    for (const Case& c : cases)
    {
        // An offered row leaves its dialog open and problems collect until taken, so both are
        // cleared to let the row be judged alone.
        mApp.KillDialog(DialogId::Continue);
        Vask::TakePlayerFileProblems();
        EXPECT_EQ(Check(Vask::GAMEMODE_ADVENTURE, c.bytes), c.offered) << c.what;
        EXPECT_EQ(mApp.GetDialog(DialogId::Continue) != nullptr, c.offered) << c.what;
        // The file stays in place both when it is offered and when it names another level; the
        // other rows move it away.
        EXPECT_EQ(std::filesystem::exists(SavePath()), !c.keptAside) << c.what;
        const std::vector<Vask::PlayerFileProblem> problems = Vask::TakePlayerFileProblems();
        // An assertion, because problems[0] is read below.
        ASSERT_EQ(problems.size(), c.keptAside ? 1u : 0u) << c.what;
        if (!c.keptAside)
            continue;
        EXPECT_EQ(problems[0].mKind, c.kind) << c.what;
        EXPECT_EQ(VaskTest::ReadFile(problems[0].mKeptAs), c.bytes) << c.what << ": kept byte for byte";
        std::filesystem::remove(problems[0].mKeptAs);
    }
}

// Unlike an adventure save for another level, which stays where it is, these files are moved aside
// and reported.
TEST_F(Saves, AGameThatCannotBeContinuedIsKeptAsideAndTheLevelIsNamedNowhere)
{
    // Quick play and challenge saves whose level or challenge the catalogues lack.
    struct Case
    {
        Vask::GameMode mode;
        std::string bytes;
    };
    const Case cases[] = {
        {Vask::GAMEMODE_QUICKPLAY, HeaderBytes({87, true, 1, 1500, 5, "nosuchlevel"})},
        {Vask::GAMEMODE_CHALLENGE,
         [&]
         {
             // The challenge id is the header's fifth long: 987654 names none.
             std::string bytes = HeaderBytes({87, true, 1, 1500, 5, "s01l1"});
             const unsigned id = 987654;
             // The version and the valid flag take 5 bytes and four longs take 16, so the fifth
             // long is bytes 21 to 24.
             bytes.replace(5 + 4 * 4, 4, reinterpret_cast<const char*>(&id), 4);
             return bytes;
         }()},
    };
    for (const Case& c : cases)
    {
        Vask::TakePlayerFileProblems();
        EXPECT_FALSE(Check(c.mode, c.bytes)) << c.mode;
        EXPECT_FALSE(std::filesystem::exists(SavePath())) << c.mode;
        const std::vector<Vask::PlayerFileProblem> problems = Vask::TakePlayerFileProblems();
        ASSERT_EQ(problems.size(), 1u) << c.mode;
        EXPECT_EQ(VaskTest::ReadFile(problems[0].mKeptAs), c.bytes) << c.mode;
    }
}

TEST_F(Saves, DuelNeedsTheTwoPlayerFlag)
{
    const std::string level = "s01l1";
    EXPECT_FALSE(Check(Vask::GAMEMODE_DUEL, HeaderBytes({87, true, 1, 100, 5, level, false})));
    EXPECT_FALSE(Check(Vask::GAMEMODE_DUEL, HeaderBytes({51, true, 1, 100, 5, level, true})));
    // Ann's 100 is the header's common score, while 678 comes from the two-player part.
    ASSERT_TRUE(Check(Vask::GAMEMODE_DUEL, HeaderBytes({87, true, 1, 100, 5, level, true})));
    EXPECT_NE(Question().find(L"Ann - 100 points\nJos\u00e9 - 678 points"), std::wstring::npos)
        << "names widened as UTF-8";
    // The name s01l1 stands for stage 0, level 0, as positions count from zero.
    EXPECT_EQ(mApp.mCurStage, 0);
    EXPECT_EQ(mApp.mCurLevel, 0);
}

TEST_F(Saves, AdventureSummaryCountsStagesFromOneInEachPack)
{
    struct Case
    {
        int stage, shown;
    };
    // The second pack begins at stage 11, so stage 22 is shown as 22 - 11 + 1 = 12, while stage 10
    // still belongs to the first pack and is shown as 11.
    for (const Case& c : {Case{0, 1}, Case{10, 11}, Case{11, 1}, Case{22, 12}})
    {
        mApp.KillDialog(DialogId::Continue);
        mApp.SetLevelPack(c.stage > 10 ? 1 : 0);
        mApp.mCurStage = c.stage;
        mApp.mCurLevel = 2;
        const Vask::GameMode mode =
            c.stage > 10 ? Vask::GAMEMODE_ADVENTURE_DUSKLEN : Vask::GAMEMODE_ADVENTURE;
        // Check sets the mode too, but the level name in its argument is looked up before its body
        // runs.
        mApp.mGameMode = mode;
        ASSERT_FALSE(CurLevelName().empty()) << c.stage;
        ASSERT_TRUE(Check(mode, HeaderBytes({87, true, 3, 4321, 9, CurLevelName()})));
        // Level index 2 is shown as 3, and the score gets a thousands separator.
        const std::wstring expected = L"Stage " + std::to_wstring(c.shown) + L"-3: " +
                                      mApp.GetCurLevelInfo()->mDisplayName + L"\nScore: 4,321\nBalls Left: 9";
        EXPECT_NE(Question().find(expected), std::wstring::npos) << c.stage;
        EXPECT_EQ(Registered<Vask::ContinueDialog>(DialogId::Continue)->mRestartButton->mLabel,
                  L"Restart Level");
    }
}

TEST_F(Saves, AdventureBeforeItsFirstShotResumesAtOnceAndABadBodyIsReported)
{
    mApp.mCurStage = 0;
    mApp.mCurLevel = 0;
    // Zero shots is what skips the question: resumeAtOnce is left false here.
    const std::string bytes = HeaderBytes({87, true, 0, 0, 10, CurLevelName()});
    EXPECT_TRUE(Check(Vask::GAMEMODE_ADVENTURE, bytes));
    EXPECT_EQ(mApp.GetDialog(DialogId::Continue), nullptr) << "no question";
    // The header has no body: back to the menu with the error, the file kept aside whole.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // The name is the full save path with the kind of problem and the day appended.
    const std::string keptAs = SavePath() + ".damaged-" + Today();
    EXPECT_EQ(VaskTest::ReadFile(keptAs), bytes);
    EXPECT_NE(mApp.mMainMenu, nullptr);
    EXPECT_EQ(HeaderOf(DialogId::SaveGameError), L"Save Game Error");
    const Vask::Dialog* error = mApp.GetDialog(DialogId::SaveGameError);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->mDialogLines.find(L"The save game file was corrupt.\n\nIt is kept as:\nuserdata/stage"),
              std::wstring::npos)
        << Vask::WStringToString(error->mDialogLines);
}

TEST_F(Saves, NewGameErasesTheFileAndStartsTheModeThroughTheMenu)
{
    mApp.ShowMainMenu();
    ASSERT_TRUE(Check(Vask::GAMEMODE_QUICKPLAY, HeaderBytes({87, true, 1, 1500, 5, "s01l1"})));
    EXPECT_NE(Question().find(L"Level: "), std::wstring::npos);
    EXPECT_NE(Question().find(L"Score: 1,500"), std::wstring::npos);
    auto* dialog = Registered<Vask::ContinueDialog>(DialogId::Continue);
    EXPECT_EQ(dialog->mRestartButton->mLabel, L"New Game");
    EXPECT_LT(dialog->mHeight, Vask::SCREEN_HEIGHT) << "as tall as its summary";
    // Button 1000 cancels, 1 starts anew and 0, in the next test, continues.
    dialog->ButtonDepress(1000);
    EXPECT_EQ(mApp.GetDialog(DialogId::Continue), nullptr) << "cancel slides it off";
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "and keeps the file";

    // Calls the check directly, since the helper would write the file again and hide whether
    // cancel had kept it.
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    Registered<Vask::ContinueDialog>(DialogId::Continue)->ButtonDepress(1);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    ASSERT_FALSE(mApp.mScreens.empty());
    EXPECT_EQ(mApp.mScreens.back(), Vask::SkelvanderApp::AppScreen::Level) << "quick play starts anew";
    EXPECT_FALSE(mApp.CheckSaveGame(true, false)) << "nothing left to offer";
}

// Uses a save written by the board itself, so header and body are both complete and the load can
// run to its end.
TEST_F(Saves, ContinueLoadsTheBoardsOwnSavedGame)
{
    mApp.mGameMode = Vask::GAMEMODE_QUICKPLAY;
    mApp.mCurStage = 0;
    mApp.mCurLevel = 0;
    mApp.ShowBoard(true, true, false);
    ASSERT_NE(mApp.mBoard, nullptr);
    // A score set by hand, to be told apart from that of a freshly started board.
    Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mApp.mBoard)->mLogicMgr)->mScore[0] = 2000;
    ASSERT_TRUE(mApp.mBoard->Record().SaveGame());
    ASSERT_TRUE(std::filesystem::exists(SavePath())) << "where the check looks";
    // Back on the menu, as when the player left the game.
    Vask::BoardTestAccess::Of(mApp.mBoard)->mAllowSaveGame = false;
    mApp.ShowMainMenu();
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    Registered<Vask::ContinueDialog>(DialogId::Continue)->ButtonDepress(0);
    ASSERT_NE(mApp.mBoard, nullptr);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Vask::BoardTestAccess::Of(mApp.mBoard)->mLogicMgr)->mScore[0],
              2000);
    EXPECT_EQ(mApp.GetDialog(DialogId::SaveGameError), nullptr);
    // Continuing uses the file up, whereas cancelling the question leaves it.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

} // namespace
