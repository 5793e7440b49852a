// Player files that exist but cannot be read: only a missing file starts afresh. Root reads any
// file whatever its mode, so a folder in the file's place stands for the unreadable file.
#include "PlayerDataFixture.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StatsMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace
{

using Vask::PlayerFileProblem;

class PlayerFilesTest : public VaskTest::PlayerDataFixture
{
};

TEST_F(PlayerFilesTest, UnreadableFilesAreKeptToldOnceAndNeverSavedOver)
{
    struct Case
    {
        const char* file;
        // Loads the file twice, as a run does when it hands a profile out again, changes what it
        // read and saves: the answer of the save.
        std::function<bool()> loadAndSave;
    };
    const Case cases[] = {
        {"userdata/users.dat",
         []
         {
             Vask::ProfileMgr roster;
             roster.Load();
             roster.Load();
             EXPECT_TRUE(roster.mProfileMap.empty());
             roster.AddProfile("Bob");
             return roster.Save();
         }},
        {"userdata/user1.dat",
         []
         {
             Vask::PlayerInfo profile;
             profile.mId = 1;
             profile.LoadDetails();
             profile.LoadDetails();
             profile.SetmMaxStage(5);
             return profile.SaveDetails();
         }},
        {"userdata/highscores.dat",
         []
         {
             Vask::HighScoreMgr scores;
             scores.Load();
             scores.Load();
             return scores.Save();
         }},
        {"userdata/stat_A_1.dat",
         []
         {
             Vask::StatsMgr stats;
             stats.Load("userdata/stat_A_1.dat");
             stats.Load("userdata/stat_A_1.dat");
             stats.mName = "A";
             stats.mId = 1;
             stats.mNumGames = 2;
             return stats.Save(nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        const std::string path = Docs(c.file);
        std::filesystem::create_directories(path);
        WriteFile(path + "/inside", "kept");
        EXPECT_FALSE(c.loadAndSave()) << c.file;
        EXPECT_TRUE(std::filesystem::is_directory(path)) << c.file;
        EXPECT_EQ(ReadFile(path + "/inside"), "kept") << c.file;
        EXPECT_TRUE(DamagedCopies(path).empty()) << c.file << ": not taken for a damaged file";
        const std::vector<PlayerFileProblem> problems = Vask::TakePlayerFileProblems();
        ASSERT_EQ(problems.size(), 1u) << c.file << ": told once, and of no failed save";
        EXPECT_EQ(problems[0].mKind, PlayerFileProblem::UNREADABLE) << c.file;
        EXPECT_EQ(problems[0].mPath, path) << c.file;
        EXPECT_TRUE(Vask::IsUnreadableFile(path)) << c.file;
    }
}

TEST_F(PlayerFilesTest, OnlyAMissingFileReadsAsMissing)
{
    constexpr size_t kBound = 64;
    WriteFile(Docs("userdata/users.dat"), "");
    std::filesystem::create_directories(Docs("userdata/folder.dat"));
    // A whole record at the bound; one byte more is no record of the kind, though it reads.
    WriteFile(Docs("userdata/bound.dat"), std::string(kBound, '\0'));
    WriteFile(Docs("userdata/large.dat"), std::string(kBound + 1, '\0'));
    struct Case
    {
        const char* file;
        Vask::RecordRead read;
    };
    const Case cases[] = {
        {"userdata/none.dat", Vask::RecordRead::Missing},
        {"nofolder/none.dat", Vask::RecordRead::Missing},
        {"userdata/folder.dat", Vask::RecordRead::Unreadable},
        {"userdata/users.dat/x.dat", Vask::RecordRead::Missing}, // a file where a folder should be
        {"userdata/users.dat", Vask::RecordRead::Damaged},       // empty: no version
        {"userdata/bound.dat", Vask::RecordRead::Done},
        {"userdata/large.dat", Vask::RecordRead::Damaged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vask::ReadRecordFile(Docs(c.file), kBound,
                                       [](Vask::DataSync& sync)
                                       {
                                           int version = 0;
                                           sync.SyncLong(version);
                                       }),
                  c.read)
            << c.file;
}

} // namespace
