#include "game/records/ProfileMgr.h"

#include "PlayerDataFixture.h"
#include "TarnLib/DataSync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Vask;

namespace
{

class ProfileMgrTest : public VaskTest::PlayerDataFixture
{
  protected:
    ProfileMgr mRoster;
};

TEST_F(ProfileMgrTest, NamesIgnoreLetterCase)
{
    PlayerInfo* red = mRoster.AddProfile("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->mId, 1u);
    EXPECT_EQ(mRoster.AddProfile("RED"), nullptr);
    ASSERT_NE(mRoster.AddProfile("Blue"), nullptr);

    PlayerInfo* found = mRoster.GetProfile("red");
    ASSERT_EQ(found, red);
    EXPECT_GT(red->mUseStamp, mRoster.mProfileMap.at("Blue").mUseStamp);

    EXPECT_TRUE(mRoster.RenameProfile("Red", "red"));
    EXPECT_EQ(mRoster.mProfileMap.begin()->first, "Blue");
    EXPECT_EQ(mRoster.mProfileMap.find("RED")->first, "Red");
    EXPECT_EQ(mRoster.mProfileMap.find("RED")->second.mName, "red");
    EXPECT_FALSE(mRoster.RenameProfile("Red", "BLUE"));
    EXPECT_FALSE(mRoster.RenameProfile("Green", "Teal"));
    EXPECT_TRUE(mRoster.RenameProfile("Red", "Green"));
    EXPECT_EQ(mRoster.mProfileMap.at("green").mId, 1u);
    EXPECT_EQ(mRoster.mProfileMap.count("red"), 0u);

    EXPECT_TRUE(mRoster.DeleteProfile("GREEN"));
    EXPECT_FALSE(mRoster.DeleteProfile("Green"));
    EXPECT_EQ(mRoster.GetAnyProfile()->mName, "Blue");
}

TEST_F(ProfileMgrTest, TheOldestProfileGivesWayToThe201st)
{
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(mRoster.AddProfile("P" + std::to_string(i)), nullptr);
    // Use every profile but P37 again, so P37 has the smallest stamp.
    for (int i = 0; i < 200; ++i)
        if (i != 37)
            mRoster.mProfileMap.at("P" + std::to_string(i)).mUseStamp += 1000;
    PlayerInfo& oldest = mRoster.mProfileMap.at("P37");
    ASSERT_TRUE(oldest.SaveDetails());
    WriteFile(oldest.GetSavedGameName(GAMEMODE_ADVENTURE, 0), "x");
    const std::string details = oldest.GetDetailsPath(),
                      saved = oldest.GetSavedGameName(GAMEMODE_ADVENTURE, 0);

    ASSERT_NE(mRoster.AddProfile("Newcomer"), nullptr);
    EXPECT_EQ(mRoster.mProfileMap.size(), 200u);
    EXPECT_EQ(mRoster.mProfileMap.count("P37"), 0u);
    EXPECT_FALSE(std::filesystem::exists(details));
    EXPECT_FALSE(std::filesystem::exists(saved));
}

TEST_F(ProfileMgrTest, FileRoundTripAndNextNumbers)
{
    PlayerInfo* a = mRoster.AddProfile("Ann");
    a->mId = 7;
    a->mUseStamp = 41;
    PlayerInfo* b = mRoster.AddProfile("Bo");
    b->mId = 3;
    b->mUseStamp = 40;
    ASSERT_TRUE(mRoster.Save());
    EXPECT_EQ(ReadFile(Docs("userdata/users.dat")).size(), 4u + 2u + (2 + 3 + 8) + (2 + 2 + 8));

    ProfileMgr read;
    read.Load();
    ASSERT_EQ(read.mProfileMap.size(), 2u);
    EXPECT_EQ(read.mProfileMap.at("ann").mId, 7u);
    PlayerInfo* next = read.AddProfile("Cy");
    EXPECT_EQ(next->mId, 8u);
    EXPECT_EQ(next->mUseStamp, 42u);
}

TEST_F(ProfileMgrTest, DamagedAndNewerRosters)
{
    mRoster.AddProfile("Ann");
    mRoster.AddProfile("Bo");
    ASSERT_TRUE(mRoster.Save());
    const std::string path = Docs("userdata/users.dat");
    const std::string bytes = ReadFile(path);
    // A details file of an earlier roster stays on disk: its profile is listed again, and new
    // profiles are numbered above it.
    WriteFile(Docs("userdata/user9.dat"), "x");
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        WriteFile(path, bytes.substr(0, length));
        ProfileMgr read;
        read.Load();
        ASSERT_EQ(read.mProfileMap.size(), 1u) << length;
        EXPECT_EQ(read.mProfileMap.at("Player 9").mId, 9u) << length;
        EXPECT_EQ(read.AddProfile("New")->mId, 10u) << length;
    }

    // A roster of a newer version is ignored and kept.
    std::string newer = bytes;
    newer[0] = 2;
    WriteFile(path, newer);
    ProfileMgr read;
    read.Load();
    EXPECT_TRUE(read.mProfileMap.empty());
    read.AddProfile("New");
    EXPECT_FALSE(read.Save());
    EXPECT_EQ(ReadFile(path), newer);

    // A missing roster file leaves the roster as it was.
    std::filesystem::remove(path);
    ProfileMgr kept;
    kept.AddProfile("Kept");
    kept.Load();
    EXPECT_EQ(kept.mProfileMap.size(), 1u);
}

TEST_F(ProfileMgrTest, RostersThatCannotBeLaterVersionsAreMovedAside)
{
    mRoster.AddProfile("Ann");
    mRoster.AddProfile("Bo");
    ASSERT_TRUE(mRoster.Save());
    const std::string path = Docs("userdata/users.dat");
    const std::string bytes = ReadFile(path);
    struct Case
    {
        const char* what;
        char version;
        size_t cut; // bytes taken off the end
    };
    for (const Case& c :
         {Case{"a later version cut short", 2, 3}, Case{"a version beyond any later one", 18, 0},
          Case{"a negative version", -3, 0}, Case{"version 0, never written", 0, 0}})
    {
        std::filesystem::remove_all(Docs("userdata"));
        std::string damaged = bytes.substr(0, bytes.size() - c.cut);
        damaged[0] = c.version;
        damaged[3] = c.version < 0 ? char(0xFF) : 0;
        WriteFile(path, damaged);
        TakePlayerFileProblems();

        ProfileMgr read;
        read.Load();
        EXPECT_TRUE(read.mProfileMap.empty()) << c.what;
        ASSERT_EQ(TakePlayerFileProblems().size(), 1u) << c.what;
        const auto copies = DamagedCopies(path);
        ASSERT_EQ(copies.size(), 1u) << c.what;
        EXPECT_EQ(ReadFile(copies[0]), damaged) << c.what;
        // A profile made now is remembered at the next start.
        read.AddProfile("New");
        EXPECT_TRUE(read.Save()) << c.what;
        ProfileMgr next;
        next.Load();
        EXPECT_EQ(next.mProfileMap.count("New"), 1u) << c.what;
    }
}

// A roster that does not read (zero-filled here, as a power cut can leave it) loses the names,
// not the profiles: each details file on disk is listed again under a placeholder name, the
// player told of each, and no new profile takes a number whose file exists.
TEST_F(ProfileMgrTest, ARosterThatDoesNotReadListsTheProfilesOnDisk)
{
    PlayerInfo* ann = mRoster.AddProfile("Ann");
    ann->mMaxStage[0] = 4;
    ASSERT_TRUE(ann->SaveDetails());
    mRoster.AddProfile("Bo")->mId = 12;
    ASSERT_TRUE(mRoster.mProfileMap.at("Bo").SaveDetails());
    ASSERT_TRUE(mRoster.Save());
    const std::string path = Docs("userdata/users.dat");
    const std::string annDetails = ReadFile(ann->GetDetailsPath());
    // Names the game never gives a details file are not profiles.
    WriteFile(Docs("userdata/user07.dat"), "x");
    WriteFile(Docs("userdata/userX.dat"), "x");

    struct Case
    {
        const char* what;
        bool folder;      // a folder in the roster's place: it cannot be read
        bool rebuiltFile; // the roster file on disk lists the profiles found
    };
    for (const Case& c : {Case{"zero-filled", false, true}, Case{"unreadable", true, false}})
    {
        std::filesystem::remove_all(path);
        for (const auto& copy : DamagedCopies(path))
            std::filesystem::remove(copy);
        if (c.folder)
            WriteFile(path + "/inside", "x");
        else
            WriteFile(path, std::string(64, '\0'));
        TakePlayerFileProblems();

        ProfileMgr read;
        read.Load();
        ASSERT_EQ(read.mProfileMap.size(), 2u) << c.what;
        EXPECT_EQ(read.mProfileMap.at("Player 1").mId, 1u) << c.what;
        EXPECT_EQ(read.mProfileMap.at("Player 12").mId, 12u) << c.what;
        EXPECT_GT(read.mProfileMap.at("Player 12").mUseStamp, read.mProfileMap.at("Player 1").mUseStamp);
        const auto problems = TakePlayerFileProblems();
        ASSERT_EQ(problems.size(), 3u) << c.what;
        EXPECT_EQ(problems[0].mKind, c.folder ? PlayerFileProblem::UNREADABLE : PlayerFileProblem::DAMAGED);
        EXPECT_EQ(problems[1].mKind, PlayerFileProblem::FOUND_PROFILE);
        EXPECT_EQ(problems[1].mPath, ann->GetDetailsPath());
        EXPECT_EQ(problems[1].mKeptAs, "Player 1");
        EXPECT_EQ(problems[2].mKeptAs, "Player 12");
        EXPECT_EQ(DamagedCopies(path).size(), c.folder ? 0u : 1u) << c.what;

        // The progress is the player's own; a new profile is numbered above every file.
        EXPECT_EQ(read.GetProfile("player 1")->mMaxStage[0], 4) << c.what;
        EXPECT_EQ(read.AddProfile("Cy")->mId, 13u) << c.what;
        EXPECT_EQ(ReadFile(ann->GetDetailsPath()), annDetails) << c.what;

        // Rebuilt, the roster reads whole at the next start; unreadable, it is left as it is.
        ProfileMgr next;
        next.Load();
        EXPECT_EQ(next.mProfileMap.count("Player 12"), 1u) << c.what;
        EXPECT_EQ(TakePlayerFileProblems().empty(), c.rebuiltFile) << c.what;
        EXPECT_EQ(std::filesystem::is_directory(path), c.folder) << c.what;
    }
}

TEST_F(ProfileMgrTest, ProfilesHandedOutLoadTheirDetails)
{
    PlayerInfo* a = mRoster.AddProfile("Ann");
    a->mMaxStage[0] = 4;
    ASSERT_TRUE(a->SaveDetails());
    a->mMaxStage[0] = 0;
    EXPECT_EQ(mRoster.GetProfile("ANN")->mMaxStage[0], 4);
    EXPECT_EQ(mRoster.GetProfile("Nobody"), nullptr);
}

} // namespace
