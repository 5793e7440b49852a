// checkplayerfiles over a player folder that mkprofile makes, each case spoiling one file: the
// tool names the file and fails, and never waits on a pipe or stops on a folder.
#include "support/FileContents.h"
#include "support/KeepToModes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

using VaskTest::ReadFile;
using VaskTest::WriteFile;

// A file's bytes with its first long (little-endian) made `version`.
void SetVersion(const fs::path& path, uint32_t version)
{
    std::string bytes = ReadFile(path);
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((version >> (8 * i)) & 0xff);
    WriteFile(path, bytes);
}

void ZeroFill(const fs::path& path)
{
    WriteFile(path, std::string(fs::file_size(path), '\0'));
}

void MakeFolder(const fs::path& path)
{
    fs::remove(path);
    fs::create_directories(path / "inside");
}

void MakePipe(const fs::path& path)
{
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

class CheckPlayerFiles : public ::testing::Test
{
  protected:
    void SetUp() override { MakePlayer(); }

    // Ann at stage 3 in the documents, and settings that read.
    void MakePlayer()
    {
        const std::string command = "\"" + std::string(VASK_MKPROFILE) + "\" \"" + mDocuments.string() +
                                    "\" Ann:stage-3 > \"" + (mRoot / "mkprofile.txt").string() + "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(mRoot / "mkprofile.txt");
        fs::create_directories(mSettings);
        WriteFile(mSettings / "preferences.json", "{\"CurUser\": \"Ann\"}");
    }

    // The tool's exit status (-1 when it does not exit by itself within a minute) and output. With
    // keepToModes the tool keeps to files' modes as a player's would.
    int Check(std::string& output, bool keepToModes = false) const
    {
        const fs::path out = mRoot / "check.txt";
        const std::string command = "timeout -s KILL 60 \"" + std::string(VASK_CHECKPLAYERFILES) + "\" \"" +
                                    mDocuments.string() + "\" \"" + mSettings.string() + "\" > \"" +
                                    out.string() + "\" 2>&1";
        const int status = keepToModes ? VaskTest::RunKeepingToModes(command) : std::system(command.c_str());
        output = ReadFile(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    VaskTest::TempDir mTemp;
    fs::path mRoot = mTemp.Path();
    fs::path mDocuments = mRoot / "documents";
    fs::path mSettings = mRoot / "settings";
    fs::path mUserdata = mDocuments / "userdata";
};

TEST_F(CheckPlayerFiles, AWholePlayerFolderPasses)
{
    // Look-alike names the game never reads are no player files.
    WriteFile(mUserdata / "user1.dat.backup", "the player's own copy");
    std::string output;
    EXPECT_EQ(Check(output), 0) << output;
    EXPECT_EQ(output, "");
}

TEST_F(CheckPlayerFiles, EachSpoiltFileIsReported)
{
    const fs::path profile = mUserdata / "user1.dat", roster = mUserdata / "users.dat",
                   settings = mSettings / "preferences.json";
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        std::string reported; // a line of the tool's output
    };
    const Case cases[] = {
        {"zero-filled profile", [&] { ZeroFill(profile); }, profile.string() + ": damaged record"},
        {"profile version before the oldest read", [&] { SetVersion(profile, 18); },
         profile.string() + ": damaged record"},
        {"profile version with a bit flipped", [&] { SetVersion(profile, 9); },
         profile.string() + ": damaged record"},
        {"zero-filled roster", [&] { ZeroFill(roster); }, roster.string() + ": damaged record"},
        {"a folder for a profile", [&] { MakeFolder(profile); }, profile.string() + ": cannot be read"},
        {"a folder for the settings", [&] { MakeFolder(settings); },
         settings.string() + ": settings cannot be read"},
        {"a pipe for the settings", [&] { MakePipe(settings); },
         settings.string() + ": settings cannot be read"},
        {"settings of a sparse gigabyte", [&] { fs::resize_file(settings, uintmax_t(1) << 30); },
         settings.string() + ": settings larger than any the game writes"},
        {"settings that are no object", [&] { WriteFile(settings, "[1]"); },
         settings.string() + ": settings do not parse"},
        {"damaged settings kept aside", [&] { WriteFile(settings.string() + ".damaged-2025-03-04", "{"); },
         settings.string() + ".damaged-2025-03-04: the settings were found damaged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(mDocuments);
        fs::remove_all(mSettings);
        MakePlayer();
        c.spoil();
        std::string output;
        EXPECT_EQ(Check(output), 1) << output;
        EXPECT_NE(output.find(c.reported + "\n"), std::string::npos) << output;
    }
}

// A folder of the player's that the tool may not list is reported as one that cannot be read,
// the rest still checked.
TEST_F(CheckPlayerFiles, AFolderThatCannotBeListedIsReported)
{
    const fs::path replays = mUserdata / "replays";
    const struct
    {
        fs::path folder; // made mode 000
        std::string reported;
    } cases[] = {
        {mUserdata, mUserdata.string() + ": folder cannot be read"},
        {replays, replays.string() + ": folder cannot be read"},
        {mSettings, (mSettings / "preferences.json").string() + ": settings cannot be read"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        fs::create_directories(replays);
        fs::permissions(c.folder, fs::perms::none);
        if (!VaskTest::ModesHoldFor(c.folder))
        {
            fs::permissions(c.folder, fs::perms::owner_all);
            GTEST_SKIP() << "modes are overridden here";
        }
        std::string output;
        const int status = Check(output, true);
        fs::permissions(c.folder, fs::perms::owner_all);
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(c.reported + "\n"), std::string::npos) << output;
    }
}

} // namespace
