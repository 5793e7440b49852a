// checkplayerfiles DOCUMENTS [SETTINGS_FOLDER]: reads the roster, every profile's details, the
// high scores, the statistics, the saved games and the replays under DOCUMENTS/userdata as the
// game reads them, and the settings store; prints each file that does not load whole and each
// replay row the browser would list that cannot be played. Exit status 0 when all load.
#include "framework/core/Buffer.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/ReplayFile.h"
#include "game/records/SavedGameHeader.h"
#include "game/records/StatsMgr.h"
#include "game/screens/ReplayThumbnailsWidget.h"
#include "platform/AtomicFile.h"
#include "platform/Preferences.h"
#include "tools/toolargs/ToolArgs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Vask;

namespace
{

int gProblems = 0;

void Problem(const fs::path& path, const char* what)
{
    std::printf("%s: %s\n", path.c_str(), what);
    ++gProblems;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The entries of a folder; a folder that cannot be listed (whole) is reported. No folder there
// (nothing, or a file) has no entries.
std::vector<fs::path> Entries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        Problem(folder, "folder cannot be read");
    return entries;
}

void CheckRecord(const fs::path& path, RecordRead result)
{
    if (result == RecordRead::Damaged)
        Problem(path, "damaged record");
    else if (result == RecordRead::Missing || result == RecordRead::Unreadable)
        Problem(path, "cannot be read");
}

// Every entry named as a player file is read as the game reads it: one that is no regular file
// (a folder, a pipe) cannot be read, and the reader never waits on it.
void CheckUserdata(const fs::path& folder)
{
    for (const fs::path& path : Entries(folder))
    {
        const std::string name = path.filename().string();
        if (IsAtomicTemporaryName(name))
            continue; // a save the kill cut short: never read, removed at the next start
        if (name.find(".damaged-") != std::string::npos)
            Problem(path, "a file was found damaged");
        else if (name == "users.dat")
            CheckRecord(path, ProfileMgr().ReadFile(path));
        else if (name.rfind("user", 0) == 0 && EndsWith(name, ".dat"))
            CheckRecord(path, PlayerInfo().ReadDetailsFile(path));
        else if (name == "highscores.dat")
            CheckRecord(path, ReadRecordFile(path, kMaxHighScoresFileSize,
                                             [](DataSync& sync) { HighScoreMgr().SyncState(sync); }));
        else if (name.rfind("stat_", 0) == 0)
            CheckRecord(path, ReadRecordFile(path, kMaxStatsFileSize,
                                             [](DataSync& sync) { StatsMgr().SyncState(sync); }));
        else if (EndsWith(name, ".sav"))
        {
            std::string bytes;
            if (!ReadWholeFile(path, kMaxSavedGameFileSize, bytes))
            {
                Problem(path, "cannot be read");
                continue;
            }
            Buffer buffer;
            buffer.SetData(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
            SavedGameHeader header;
            if (!ReadSavedGameHeader(buffer, header) || !header.mValid)
                Problem(path, "saved game does not read");
        }
    }
}

// The rows the replay browser lists: each must be a whole replay.
void CheckReplays(const fs::path& folder)
{
    for (const fs::path& path : Entries(folder))
    {
        const std::string name = path.filename().string();
        if (name.find(".qrl") == std::string::npos || IsAtomicTemporaryName(name))
            continue;
        std::string bytes;
        ReplayHeader header;
        if (!ReadWholeFile(path, ReplayFile::kMaxSize, bytes) ||
            !ReadReplayHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &header))
            Problem(path, "stray replay row: not a whole replay");
    }
}

// The settings store as the game reads it: a regular file holding a JSON object. Copies of
// damaged stores kept aside beside it are reported too.
void CheckSettings(const fs::path& folder)
{
    for (const fs::path& path : Entries(folder))
        if (path.filename().string().rfind("preferences.json.damaged", 0) == 0)
            Problem(path, "the settings were found damaged");
    const fs::path path = folder / "preferences.json";
    std::string text;
    const FileRead read = ReadPlayerFile(path, Preferences::kMaxFileSize, text);
    if (read == FileRead::Failed)
        Problem(path, "settings cannot be read");
    else if (read == FileRead::TooLarge)
        Problem(path, "settings larger than any the game writes");
    else if (read == FileRead::Done && !nlohmann::json::parse(text, nullptr, false).is_object())
        Problem(path, "settings do not parse");
}

} // namespace

int main(int argc, char** argv)
{
    static const char kUsage[] = "usage: checkplayerfiles DOCUMENTS [SETTINGS_FOLDER]\n";
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "checkplayerfiles", kUsage);
    if (args.operands.empty() || args.operands.size() > 2)
        VaskTool::UsageError("checkplayerfiles", kUsage, "a documents folder and at most a settings folder");
    const std::string documents = args.operands[0];
    std::error_code error;
    if (!fs::is_directory(documents, error))
    {
        std::fprintf(stderr, "checkplayerfiles: no documents folder %s%s%s\n", documents.c_str(),
                     error ? ": " : "", error ? error.message().c_str() : "");
        return 1;
    }
    // Every check below lists its folder with an error code: a folder that cannot be read is
    // reported, never thrown.
    const fs::path userdata = fs::path(documents) / "userdata";
    if (fs::is_directory(userdata, error))
    {
        CheckUserdata(userdata);
        CheckReplays(userdata / "replays");
    }
    else if (error && error != std::errc::no_such_file_or_directory)
        Problem(userdata, "folder cannot be read");
    if (args.operands.size() == 2)
        CheckSettings(args.operands[1]);
    return gProblems == 0 ? 0 : 1;
}
