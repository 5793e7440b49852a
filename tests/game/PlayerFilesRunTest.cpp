// The skelvander executable over player folders holding damaged, cut, unreadable and look-alike
// files, each made by mkprofile and then spoilt: the game never crashes, every file is kept in
// place byte for byte or kept aside whole, the player is told once (each message the game shows
// is a "Message:" line of its log), and nothing of the player's is deleted. Root reads every
// file whatever its mode, so a folder in a file's place stands for a file that cannot be read.
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"
#include "platform/host/HostTestSupport.h"
#include "support/KeepToModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(VASK_BUNDLE_DIR) && defined(VASK_MKPROFILE)

namespace
{

namespace fs = std::filesystem;
using VaskTest::RunKeepingToModes;

// The day the runs see, as the names of files kept aside carry it.
constexpr char kAside[] = ".damaged-2025-03-04";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Roads through the game, touches in 480x320 pixels: past the loading screen to the main menu
// (or the name entry); QUICK PLAY; QUICK PLAY and CONTINUE; the replay browser and PLAY on its
// first row.
struct Road
{
    const char* script;
    int frames;
};
const Road kMenu{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n", 80};
const Road kQuickPlay{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n60 down 410 100\n62 up 410 100\n", 130};
const Road kContinue{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n60 down 410 100\n62 up 410 100\n"
                     "100 down 148 191\n102 up 148 191\n",
                     160};
const Road kReplays{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n60 down 66 273\n62 up 66 273\n"
                    "100 down 132 293\n102 up 132 293\n",
                    140};

class PlayerFilesRun : public ::testing::Test
{
  protected:
    // A folder per test: CTest runs them side by side.
    void SetUp() override
    {
        mDir = VaskTest::ScratchDir(std::string("player-files-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // A fresh player folder with Ann at the progress point; false when mkprofile fails.
    bool MakePlayer(const std::string& point)
    {
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        const std::string command = "\"" + std::string(VASK_MKPROFILE) + "\" \"" +
                                    (mDir / "data/skelvander").string() + "\" Ann:" + point + " > \"" +
                                    (mDir / "mkprofile.txt").string() + "\" 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // Runs the game headless on its fixed clock with the game's log; true for a clean exit. A run
    // that waits for good is ended after mTimeout seconds and counts as failed. `extra` goes on the
    // command line; the documents go under `dataHome` (the player folder's "data" when empty), the
    // run starts in `from` (the test's own working folder when empty). With mKeepToModes the run
    // keeps to files' modes as any player's would: root's override of them is dropped. With
    // mAddressSpace (bytes) the run's address space is bounded: an allocation past it fails.
    bool Run(const Road& road, const std::string& extra = "", const fs::path& dataHome = {},
             const fs::path& from = {})
    {
        std::ofstream(mDir / "script.txt") << road.script;
        const fs::path data = dataHome.empty() ? mDir / "data" : dataHome;
        const std::string command =
            (from.empty() ? std::string() : "cd '" + from.string() + "' && ") +
            (mAddressSpace == 0 ? std::string()
                                : "ulimit -v " + std::to_string(mAddressSpace >> 10) + " && ") +
            "XDG_CONFIG_HOME=\"" + (mDir / "config").string() + "\" XDG_DATA_HOME='" + data.string() +
            "' XDG_CACHE_HOME=\"" + (mDir / "cache").string() + "\" HOME=\"" + (mDir / "home").string() +
            "\" timeout -s KILL " + std::to_string(mTimeout) + " \"" + SKELVANDER_EXE +
            "\" --headless --fixed-clock --verbose --display 480x320 --local-time 2025-03-04T10:30 "
            "--frames " +
            std::to_string(road.frames) + " --script \"" + (mDir / "script.txt").string() + "\" " + extra +
            " > \"" + (mDir / "run.txt").string() + "\" 2>&1";
        const int status = mKeepToModes ? RunKeepingToModes(command) : std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The messages the last run showed the player, one a line.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        std::istringstream log(ReadBytes(mDir / "run.txt"));
        for (std::string line; std::getline(log, line);)
            if (line.rfind("Message: ", 0) == 0)
                messages.push_back(line);
        return messages;
    }

    // Every file and folder of the player folder's settings and documents: path to its bytes
    // ("<folder>" for a folder).
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> contents;
        for (const char* top : {"config", "data"})
        {
            if (!fs::exists(mDir / top))
                continue;
            for (const auto& entry : fs::recursive_directory_iterator(mDir / top))
                contents[fs::relative(entry.path(), mDir).string()] =
                    entry.is_directory()      ? std::string("<folder>")
                    : entry.is_regular_file() ? ReadBytes(entry.path())
                                              : std::string("<special>");
        }
        return contents;
    }

    fs::path mDir;
    bool mKeepToModes = false;
    int mTimeout = 300;
    uintmax_t mAddressSpace = 0;
};

// How a case spoils its file.
enum class Spoil
{
    Cut,       // its first `keep` bytes stay (half of it for -1)
    Garbage,   // replaced by bytes that are no record of it
    Folder,    // a folder, holding a file, in its place: it cannot be read
    Pipe,      // a named pipe in its place, which no one writes: it cannot be read
    LookAlike, // left alone; the player's own files named like it lie beside it
    Version,   // its first long, the record's version, made `keep`
    Zeros      // zero bytes as many as it held, as a power cut can leave it
};

// The bytes with their first long (little-endian) made `version`.
std::string WithVersion(std::string bytes, uint32_t version)
{
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((version >> (8 * i)) & 0xff);
    return bytes;
}

struct Case
{
    const char* what;
    const char* point; // Ann's progress point
    const char* file;  // in the player folder
    Spoil spoil;
    long keep;
    const Road* road;
    bool aside;       // kept aside (else in place)
    const char* told; // what the one message says; empty: no message at all
};

TEST_F(PlayerFilesRun, DamagedCutUnreadableAndLookAlikeFiles)
{
    const std::string userdata = "data/skelvander/userdata/";
    const std::string settings = "config/skelvander/preferences.json";
    const char* unreadable = "A player file could not be read";
    const Case cases[] = {
        {"cut profile", "stage-3", "data/skelvander/userdata/user1.dat", Spoil::Cut, -1, &kMenu, true,
         "userdata/user1.dat.damaged-2025-03-04"},
        {"unreadable profile", "stage-3", "data/skelvander/userdata/user1.dat", Spoil::Folder, 0, &kMenu,
         false, unreadable},
        {"zero-filled profile", "stage-3", "data/skelvander/userdata/user1.dat", Spoil::Zeros, 0, &kMenu,
         true, "userdata/user1.dat.damaged-2025-03-04"},
        {"profile whose version byte is damaged", "stage-3", "data/skelvander/userdata/user1.dat",
         Spoil::Version, 5, &kMenu, true, "userdata/user1.dat.damaged-2025-03-04"},
        {"profile whose version has a bit flipped", "stage-3", "data/skelvander/userdata/user1.dat",
         Spoil::Version, 17, &kMenu, true, "userdata/user1.dat.damaged-2025-03-04"},
        {"profile whose version has another bit flipped", "stage-3", "data/skelvander/userdata/user1.dat",
         Spoil::Version, 9, &kMenu, true, "userdata/user1.dat.damaged-2025-03-04"},
        {"cut roster", "stage-3", "data/skelvander/userdata/users.dat", Spoil::Cut, -1, &kMenu, true,
         "userdata/users.dat.damaged-2025-03-04"},
        {"zero-filled roster", "stage-3", "data/skelvander/userdata/users.dat", Spoil::Zeros, 0, &kMenu, true,
         "userdata/users.dat.damaged-2025-03-04"},
        {"unreadable roster", "stage-3", "data/skelvander/userdata/users.dat", Spoil::Folder, 0, &kMenu,
         false, unreadable},
        {"damaged settings", "stage-3", "config/skelvander/preferences.json", Spoil::Garbage, 0, &kMenu, true,
         "preferences.json.damaged-2025-03-04"},
        {"unreadable settings", "stage-3", "config/skelvander/preferences.json", Spoil::Folder, 0, &kMenu,
         false, unreadable},
        {"cut saved game", "last-orange", "data/skelvander/userdata/arcade1.sav", Spoil::Cut, 6400,
         &kContinue, true,
         "Save Game Error: The save game file was corrupt.  It is kept as: userdata/arcade1.sav.damaged"},
        {"damaged saved game", "last-orange", "data/skelvander/userdata/arcade1.sav", Spoil::Garbage, 0,
         &kQuickPlay, true,
         "A saved game was damaged and cannot be continued. It is kept as: userdata/arcade1.sav"},
        {"unreadable saved game", "last-orange", "data/skelvander/userdata/arcade1.sav", Spoil::Folder, 0,
         &kQuickPlay, false, unreadable},
        {"a pipe for the roster", "stage-3", "data/skelvander/userdata/users.dat", Spoil::Pipe, 0, &kMenu,
         false, unreadable},
        {"a pipe for a profile", "stage-3", "data/skelvander/userdata/user1.dat", Spoil::Pipe, 0, &kMenu,
         false, unreadable},
        {"a pipe for the settings", "stage-3", "config/skelvander/preferences.json", Spoil::Pipe, 0, &kMenu,
         false, unreadable},
        {"saved game of a later version", "last-orange", "data/skelvander/userdata/arcade1.sav",
         Spoil::Version, 88, &kQuickPlay, true,
         "A saved game was made by a newer version of the game and cannot be continued here. It is kept as: "
         "userdata/arcade1.sav.damaged-2025-03-04"},
        {"saved game with a damaged version", "last-orange", "data/skelvander/userdata/arcade1.sav",
         Spoil::Version, 0x40000057, &kQuickPlay, true,
         "A saved game was damaged and cannot be continued. It is kept as: userdata/arcade1.sav.damaged"},
        {"cut replay", "replays", "data/skelvander/userdata/replays/Replay2.qrl", Spoil::Cut, -1, &kReplays,
         false, "This replay file is damaged. It cannot be played."},
        {"look-alike files", "replays", "data/skelvander/userdata/user1.dat.backup", Spoil::LookAlike, 0,
         &kMenu, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakePlayer(c.point)) << ReadBytes(mDir / "mkprofile.txt");
        const fs::path file = mDir / c.file;
        switch (c.spoil)
        {
        case Spoil::Cut:
            fs::resize_file(file, c.keep < 0 ? fs::file_size(file) / 2 : uintmax_t(c.keep));
            break;
        case Spoil::Garbage:
            WriteBytes(file, "{ not what it should hold");
            break;
        case Spoil::Folder:
            fs::remove(file);
            WriteBytes(file / "inside", "kept");
            break;
        case Spoil::Pipe:
            fs::remove(file);
            fs::create_directories(file.parent_path());
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            break;
        case Spoil::Version:
            WriteBytes(file, WithVersion(ReadBytes(file), uint32_t(c.keep)));
            break;
        case Spoil::Zeros:
            WriteBytes(file, std::string(fs::file_size(file), '\0'));
            break;
        case Spoil::LookAlike:
            // Copies the player made, and a temporary of the older writer's naming.
            for (const std::string& name :
                 {userdata + "user1.dat.backup", userdata + "replays/Replay1.qrl.backup",
                  userdata + "users.dat.Ab12Cd", settings + ".backup"})
                WriteBytes(mDir / name, "the player's own " + name);
            break;
        }
        const std::map<std::string, std::string> before = Contents();

        EXPECT_TRUE(Run(*c.road)) << "no crash, a clean exit:\n" << ReadBytes(mDir / "run.txt");

        const std::map<std::string, std::string> after = Contents();
        const std::string kept = std::string(c.file) + kAside;
        if (c.aside)
        {
            EXPECT_EQ(after.count(kept) ? after.at(kept) : "<none>", before.at(c.file)) << "kept aside whole";
        }
        for (const auto& [path, bytes] : before)
        {
            // What the game writes itself may change; the spoilt file and everything of the player
            // stays, or (the spoilt file) stands whole where it was kept aside.
            const bool keptAside = c.aside && path == c.file;
            EXPECT_TRUE(after.count(path) != 0 || keptAside) << path << " deleted";
            const bool spoilt = path.rfind(c.file, 0) == 0;
            if (spoilt && !keptAside && after.count(path) != 0)
            {
                EXPECT_EQ(after.at(path), bytes) << path << " kept byte for byte";
            }
            if (c.spoil == Spoil::LookAlike && path.find(".backup") != std::string::npos)
            {
                EXPECT_EQ(after.count(path) ? after.at(path) : "<none>", bytes) << path;
            }
        }
        EXPECT_EQ(after.count(std::string(userdata) + "users.dat.Ab12Cd") != 0, c.spoil == Spoil::LookAlike);

        const std::vector<std::string> messages = Messages();
        if (*c.told == '\0')
            EXPECT_TRUE(messages.empty()) << messages.front();
        else if (messages.size() != 1)
            ADD_FAILURE() << "told " << messages.size() << " times, not once:\n"
                          << ReadBytes(mDir / "run.txt");
        else
            EXPECT_NE(messages[0].find(c.told), std::string::npos) << messages[0];
    }
}

// A saved game with one number of the board's record damaged: the place the score of the last
// shot flies to (-60, above the field) made no number, infinite, or near the float's end (one
// byte flipped, which drawing would overflow turning it into pixels), or one bit of a count of
// steps of the "31,500" text flipped (its frame near the int's end, its blink count, the times of
// its first scale and place keys far below zero: playing on would overflow them). Continue tells
// the player the file is corrupt, keeps it aside whole and leaves for the menu.
TEST_F(PlayerFilesRun, ADamagedNumberInASavedGameIsToldAndKeptAside)
{
    const std::string file = "data/skelvander/userdata/arcade1.sav";
    const std::string minusSixty("\x00\x00\x70\xc2", 4);
    // The text's lines ("31,500"), then its widths, sizes, alignments, id, font, colours and
    // duration: its frame starts 44 bytes past its characters.
    const std::string text = "31,500";
    const struct
    {
        const char* what;
        const std::string& anchor;
        size_t offset;
        std::string bytes;
    } cases[] = {
        {"its last byte flipped", minusSixty, 0, std::string("\x00\x00\x70\xff", 4)},
        {"no number", minusSixty, 0, std::string("\x00\x00\xc0\x7f", 4)},
        {"infinite", minusSixty, 0, std::string("\x00\x00\x80\x7f", 4)},
        {"the text's frame", text, 44, std::string("\xff\xff\xff\x7f", 4)},
        {"the text's blink count", text, 51, std::string("\x80", 1)},
        {"the text's first scale key's time", text, 79, std::string("\x80", 1)},
        {"the text's first place key's time", text, 103, std::string("\x80", 1)},
        {"the text's second place key's time", text, 115, std::string("\x80", 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakePlayer("last-orange")) << ReadBytes(mDir / "mkprofile.txt");
        std::string bytes = ReadBytes(mDir / file);
        const size_t found = bytes.find(c.anchor);
        ASSERT_NE(found, std::string::npos) << "the place the text is found by";
        const size_t at = found + c.offset;
        ASSERT_LE(at + c.bytes.size(), bytes.size());
        if (c.bytes.size() == 1)
        {
            ASSERT_EQ(bytes[at], '\0') << "the high byte of a small count";
        }
        bytes.replace(at, c.bytes.size(), c.bytes);
        WriteBytes(mDir / file, bytes);

        EXPECT_TRUE(Run(kContinue)) << "no crash, a clean exit:\n" << ReadBytes(mDir / "run.txt");

        const std::map<std::string, std::string> after = Contents();
        EXPECT_EQ(after.count(file + kAside) ? after.at(file + kAside) : "<none>", bytes)
            << "kept aside whole";
        EXPECT_EQ(after.count(file), 0u);
        const std::vector<std::string> messages = Messages();
        ASSERT_EQ(messages.size(), 1u) << ReadBytes(mDir / "run.txt");
        EXPECT_NE(messages[0].find("Save Game Error: The save game file was corrupt.  It is kept as: "
                                   "userdata/arcade1.sav.damaged-2025-03-04"),
                  std::string::npos)
            << messages[0];
    }
}

// A pipe where the content version file should be, with a content server to check: the check is
// not waited on; the pipe is told in the log and left where it is.
TEST_F(PlayerFilesRun, APipeForTheContentVersionIsNotWaitedOn)
{
    ASSERT_TRUE(MakePlayer("stage-3"));
    ASSERT_TRUE(Run(kMenu)) << "a first start fills the content folder";
    const fs::path version = mDir / "data/skelvander/liveversion/current.txt";
    ASSERT_EQ(mkfifo(version.c_str(), 0600), 0);
    EXPECT_TRUE(Run(kMenu, "--content-server http://127.0.0.1:1/content")) << ReadBytes(mDir / "run.txt");
    EXPECT_NE(ReadBytes(mDir / "run.txt").find("Cannot read the version file " + version.string()),
              std::string::npos)
        << ReadBytes(mDir / "run.txt");
    EXPECT_TRUE(fs::is_fifo(version));
}

// The documents folder under a folder whose name holds a backslash, the game started from another
// folder: the shipped content is copied whole into the documents folder, and nothing is written
// in the working folder or beside the documents.
TEST_F(PlayerFilesRun, ABackslashInTheDocumentsPathIsAByteOfAName)
{
    fs::remove_all(mDir);
    const fs::path odd = mDir / "x\\y";
    const fs::path elsewhere = mDir / "elsewhere";
    fs::create_directories(odd);
    fs::create_directories(elsewhere);
    EXPECT_TRUE(Run(kMenu, "", odd / "data", elsewhere)) << ReadBytes(mDir / "run.txt");
    const fs::path live = odd / "data/skelvander/net_content";
    const fs::path shipped = fs::path(VASK_BUNDLE_DIR) / "net_content";
    ASSERT_TRUE(fs::is_directory(live)) << ReadBytes(mDir / "run.txt");
    std::map<std::string, std::string> copied, expected;
    for (const auto& entry : fs::recursive_directory_iterator(shipped))
        expected[fs::relative(entry.path(), shipped).string()] = ReadBytes(entry.path());
    for (const auto& entry : fs::recursive_directory_iterator(live))
        copied[fs::relative(entry.path(), live).string()] = ReadBytes(entry.path());
    EXPECT_EQ(copied, expected);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(mDir))
        top.push_back(entry.path().filename().string());
    std::sort(top.begin(), top.end());
    for (const std::string& name : top)
        EXPECT_TRUE(name == "x\\y" || name == "elsewhere" || name == "config" || name == "cache" ||
                    name == "home" || name == "script.txt" || name == "run.txt")
            << "written beside the documents: " << name;
    for (const auto& entry : fs::directory_iterator(odd))
        EXPECT_EQ(entry.path().filename(), "data");
}

// A saved game of a later version is kept aside whole and told of when its mode starts; the game
// then played is saved at the end of the run, beside it, and the kept file outlives that save.
TEST_F(PlayerFilesRun, ASavedGameOfALaterVersionOutlivesTheNextSave)
{
    // Past the loading screen, ADVENTURE, the first pack: its board stays open under the message.
    const Road adventure{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n60 down 410 40\n62 up 410 40\n"
                         "100 down 100 150\n102 up 100 150\n",
                         300};
    ASSERT_TRUE(MakePlayer("last-orange")) << ReadBytes(mDir / "mkprofile.txt");
    const fs::path userdata = mDir / "data/skelvander/userdata";
    const fs::path saved = userdata / "stage1.sav";
    const std::string later = WithVersion(ReadBytes(userdata / "arcade1.sav"), 88);
    WriteBytes(saved, later);

    ASSERT_TRUE(Run(adventure)) << ReadBytes(mDir / "run.txt");

    EXPECT_TRUE(ReadBytes(saved.string() + kAside) == later) << "kept aside byte for byte";
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u) << ReadBytes(mDir / "run.txt");
    EXPECT_NE(messages[0].find("newer version of the game"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("userdata/stage1.sav.damaged-2025-03-04"), std::string::npos) << messages[0];
    // The game played was saved at the end, in this version, under the saved game's own name.
    ASSERT_TRUE(fs::exists(saved)) << "no save after the file was kept aside\n"
                                   << ReadBytes(mDir / "run.txt");
    EXPECT_EQ(ReadBytes(saved).substr(0, 4), WithVersion(std::string(4, '\0'), 87));
}

// A damaged roster's message waits for the name entry (no profile's file is left to list again):
// a run that ends there tells nothing, the next run still tells it, once; once answered it is not
// told again.
TEST_F(PlayerFilesRun, TheDamagedRosterIsToldInALaterRunUntilAnswered)
{
    ASSERT_TRUE(MakePlayer("stage-3"));
    const fs::path roster = mDir / "data/skelvander/userdata/users.dat";
    fs::remove(roster.parent_path() / "user1.dat");
    fs::resize_file(roster, 10);
    const std::string bytes = ReadBytes(roster);
    ASSERT_TRUE(Run(kMenu));
    EXPECT_TRUE(Messages().empty()) << "the run ends at the name entry";
    EXPECT_EQ(ReadBytes(roster.string() + kAside), bytes);

    const Road answered{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n40 text Bob\n45 key return\n"
                        "100 down 240 198\n101 up 240 198\n",
                        130};
    ASSERT_TRUE(Run(answered));
    const std::vector<std::string> told = Messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("userdata/users.dat.damaged-2025-03-04"), std::string::npos) << told[0];

    ASSERT_TRUE(Run(kMenu));
    EXPECT_TRUE(Messages().empty()) << "answered: not told again";
}

// Whether the details file holds the progress of the details record `bytes` (each start brings
// the update notice of a record up to date).
bool SameProgress(const fs::path& file, const std::string& bytes)
{
    const fs::path copy = file.string() + ".expected";
    WriteBytes(copy, bytes);
    Vask::PlayerInfo now, expected;
    const bool read = now.ReadDetailsFile(file) == Vask::RecordRead::Done &&
                      expected.ReadDetailsFile(copy) == Vask::RecordRead::Done;
    fs::remove(copy);
    return read && now.mMaxStage[0] == expected.mMaxStage[0] && now.mMaxLevel[0] == expected.mMaxLevel[0] &&
           now.mClearedLevelSet[0] == expected.mClearedLevelSet[0] &&
           now.mTrophySet[0] == expected.mTrophySet[0] &&
           now.mTotalStats.mNumShots == expected.mTotalStats.mNumShots;
}

// A zero-filled roster, as a power cut can leave it: kept aside and told, and Ann's profile,
// whose name went with it, is listed again as "Player 1" with her progress; the rebuilt roster is
// saved, so the next run greets that profile and tells nothing.
TEST_F(PlayerFilesRun, AZeroFilledRosterKeepsTheProfilesItNamed)
{
    ASSERT_TRUE(MakePlayer("stage-3"));
    const fs::path userdata = mDir / "data/skelvander/userdata";
    const std::string details = ReadBytes(userdata / "user1.dat");
    WriteBytes(userdata / "users.dat", std::string(fs::file_size(userdata / "users.dat"), '\0'));

    ASSERT_TRUE(Run(kMenu)) << ReadBytes(mDir / "run.txt");
    const std::vector<std::string> told = Messages();
    ASSERT_EQ(told.size(), 1u) << ReadBytes(mDir / "run.txt");
    EXPECT_NE(told[0].find("userdata/users.dat.damaged-2025-03-04"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("can be changed in the player list: Player 1"), std::string::npos) << told[0];
    EXPECT_TRUE(SameProgress(userdata / "user1.dat", details)) << "Ann's progress kept";
    EXPECT_FALSE(fs::exists(userdata / "user2.dat")) << "no new profile beside her";

    const Road answered{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n60 key escape\n", 100};
    ASSERT_TRUE(Run(answered)) << ReadBytes(mDir / "run.txt");
    ASSERT_TRUE(Run(kMenu)) << ReadBytes(mDir / "run.txt");
    EXPECT_TRUE(Messages().empty()) << ReadBytes(mDir / "run.txt");
    const std::string roster = ReadBytes(userdata / "users.dat");
    EXPECT_NE(roster.find("Player 1"), std::string::npos);
    EXPECT_NE(ReadBytes(mDir / "config/skelvander/preferences.json").find("\"Player 1\""), std::string::npos);
    EXPECT_TRUE(SameProgress(userdata / "user1.dat", details));
}

// Each damaged settings file is kept under a name of its own and told of in its run.
TEST_F(PlayerFilesRun, EachDamagedSettingsFileIsKeptAside)
{
    ASSERT_TRUE(MakePlayer("stage-3"));
    const fs::path store = mDir / "config/skelvander/preferences.json";
    const std::string spoilt[] = {"{ first", "[ second"};
    for (const std::string& bytes : spoilt)
    {
        WriteBytes(store, bytes);
        ASSERT_TRUE(Run(kMenu));
        EXPECT_EQ(Messages().size(), 1u) << bytes;
    }
    EXPECT_EQ(ReadBytes(store.string() + kAside), spoilt[0]);
    EXPECT_EQ(ReadBytes(store.string() + kAside + "-2"), spoilt[1]);
}

// A settings folder that cannot be written (its mode read-only): the game plays on, keeps the
// stored settings byte for byte, logs one line rather than one per setting, and tells the player
// once in the in-game "File Error" message, not again after it is answered.
TEST_F(PlayerFilesRun, AnUnwritableSettingsFolderIsToldOnce)
{
    ASSERT_TRUE(MakePlayer("stage-3"));
    ASSERT_TRUE(Run(kMenu)) << ReadBytes(mDir / "run.txt");
    const fs::path folder = mDir / "config/skelvander";
    const std::string stored = ReadBytes(folder / "preferences.json");
    ASSERT_FALSE(stored.empty());
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (RunKeepingToModes("touch \"" + (folder / "probe").string() + "\" 2>/dev/null") == 0)
    {
        fs::permissions(folder, fs::perms::owner_all);
        GTEST_SKIP() << "the read-only folder stays writable here (modes are overridden)";
    }

    // The menu, the message answered with the back key, then on in the menu.
    const Road answered{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n60 key escape\n", 160};
    mKeepToModes = true;
    const bool clean = Run(answered);
    mKeepToModes = false;
    fs::permissions(folder, fs::perms::owner_all);
    const std::string log = ReadBytes(mDir / "run.txt");
    ASSERT_TRUE(clean) << log;

    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u) << log;
    EXPECT_EQ(messages[0].rfind("Message: File Error: Unable to save your settings", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(folder.string()), std::string::npos) << messages[0];
    size_t lines = 0;
    for (size_t at = log.find("Settings not saved"); at != std::string::npos;
         at = log.find("Settings not saved", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(ReadBytes(folder / "preferences.json"), stored);
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"preferences.json"});
}

// Pipes, which no one writes, in the documents folder: the Game Center notice, the achievements
// store (read once the notice stands), the services SDK's older files and the content's update
// notice (read once the content is in place). The main menu comes up and idles on past its sync
// of achievements, each pipe is kept where it is (and logged where named), and the player is
// told nothing.
TEST_F(PlayerFilesRun, PipesAmongTheDocumentsAreNotWaitedOn)
{
    const Road idle{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n", 300};
    const struct
    {
        const char* pipe;   // in the documents folder
        bool notice;        // the Game Center notice stands beside it, an empty file
        bool firstRun;      // a run before fills the content folder
        const char* logged; // the log's line of it, after its path; null: not looked for
    } cases[] = {
        {"game_center.dat", false, false, "Cannot read "},
        {"GameCenterAchievements.json", true, false, "Cannot read "},
        {"anonymousId", false, false, nullptr},
        {"mtxprods", false, false, nullptr},
        {"net_content/latestVersion.cfg", false, true, "Update notice: Unable to open file: "},
    };
    mTimeout = 120;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pipe);
        ASSERT_TRUE(MakePlayer("level-end")) << ReadBytes(mDir / "mkprofile.txt");
        if (c.firstRun)
        {
            ASSERT_TRUE(Run(idle)) << ReadBytes(mDir / "run.txt");
        }
        const fs::path documents = mDir / "data/skelvander";
        if (c.notice)
            WriteBytes(documents / "game_center.dat", "");
        const fs::path pipe = documents / c.pipe;
        fs::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

        EXPECT_TRUE(Run(idle)) << "every frame runs and the game quits cleanly:\n"
                               << ReadBytes(mDir / "run.txt");

        EXPECT_TRUE(fs::is_fifo(pipe)) << "kept, not written over";
        const std::string log = ReadBytes(mDir / "run.txt");
        if (c.logged != nullptr)
        {
            EXPECT_NE(log.find(c.logged + pipe.string()), std::string::npos) << log;
        }
        EXPECT_TRUE(Messages().empty()) << Messages().front();
    }
}

// The first `count` bytes of the file.
std::string ReadPrefix(const fs::path& path, size_t count)
{
    std::string bytes(count, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The settings, a profile and a saved game, each whole and then made far larger than the game
// ever writes (sparse: the rest reads as zeros, no data is written): each is refused by its size,
// kept aside whole and told once. The run's address space is bounded below the file's size, so a
// run that held the file in memory would fail.
TEST_F(PlayerFilesRun, HugeFilesAreKeptAsideUnread)
{
    constexpr uintmax_t kHuge = uintmax_t(4) << 30;
    const struct
    {
        const char* file;
        const Road* road;
        const char* told;
    } cases[] = {
        {"config/skelvander/preferences.json", &kMenu, "preferences.json.damaged-2025-03-04"},
        {"data/skelvander/userdata/user1.dat", &kMenu, "userdata/user1.dat.damaged-2025-03-04"},
        {"data/skelvander/userdata/arcade1.sav", &kQuickPlay,
         "A saved game was damaged and cannot be continued. It is kept as: userdata/arcade1.sav.damaged"},
    };
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers reserve far more address space for their own use.
    mAddressSpace = kHuge;
#endif
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(MakePlayer("last-orange")) << ReadBytes(mDir / "mkprofile.txt");
        const fs::path file = mDir / c.file;
        if (!fs::exists(file))
            WriteBytes(file, "{\"MusicVolume\": {\"int\": 70}}");
        const std::string whole = ReadBytes(file);
        fs::resize_file(file, kHuge);

        EXPECT_TRUE(Run(*c.road)) << "no crash, a clean exit:\n" << ReadBytes(mDir / "run.txt");

        const fs::path kept = file.string() + kAside;
        EXPECT_TRUE(fs::exists(kept) && fs::file_size(kept) == kHuge &&
                    ReadPrefix(kept, whole.size()) == whole)
            << "kept aside whole\n"
            << ReadBytes(mDir / "run.txt");
        const std::vector<std::string> messages = Messages();
        if (messages.size() != 1)
            ADD_FAILURE() << "told " << messages.size() << " times, not once:\n"
                          << ReadBytes(mDir / "run.txt");
        else
            EXPECT_NE(messages[0].find(c.told), std::string::npos) << messages[0];
    }
}

// The content's update notice made 2 GiB, its text kept at the front (sparse: the rest reads as
// zeros), under a bounded address space: read at the tap past loading, it is refused by its size at
// once, logged and kept as it is, and the menu runs every frame after it; the player is told nothing.
TEST_F(PlayerFilesRun, AHugeUpdateNoticeIsRefusedAtOnce)
{
    constexpr uintmax_t kHuge = uintmax_t(2) << 30;
    const Road idle{"1 wait-loaded\n10 down 240 160\n11 up 240 160\n", 300};
    ASSERT_TRUE(MakePlayer("level-end")) << ReadBytes(mDir / "mkprofile.txt");
    ASSERT_TRUE(Run(idle)) << "a first start fills the content folder\n" << ReadBytes(mDir / "run.txt");
    const fs::path notice = mDir / "data/skelvander/net_content/latestVersion.cfg";
    std::string text("\xff\xfe", 2);
    for (char c : std::string("version: \"9.9\"\ntext_en: \"New levels!\"\n"))
        text += {c, '\0'};
    WriteBytes(notice, text);
    fs::resize_file(notice, kHuge);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers reserve far more address space for their own use.
    mAddressSpace = uintmax_t(4) << 30;
#endif
    mTimeout = 120;

    EXPECT_TRUE(Run(idle)) << "every frame runs and the game quits cleanly:\n" << ReadBytes(mDir / "run.txt");

    EXPECT_TRUE(fs::file_size(notice) == kHuge && ReadPrefix(notice, text.size()) == text) << "kept as it is";
    const std::string log = ReadBytes(mDir / "run.txt");
    EXPECT_NE(log.find("Update notice: Unable to open file: " + notice.string() + ": larger than "),
              std::string::npos)
        << log;
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

} // namespace

#endif
