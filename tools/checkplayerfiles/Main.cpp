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
    for (const auto& entry : fs::directory_iterator(folder))
    {
        const fs::path path = entry.path();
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
    if (!fs::is_directory(folder))
        return;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name.find(".qrl") == std::string::npos || IsAtomicTemporaryName(name))
            continue;
        std::string bytes;
        ReplayHeader header;
        if (!ReadWholeFile(entry.path(), ReplayFile::kMaxSize, bytes) ||
            !ReadReplayHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &header))
            Problem(entry.path(), "stray replay row: not a whole replay");
    }
}

// The settings store as the game reads it: a regular file holding a JSON object. Copies of
// damaged stores kept aside beside it are reported too.
void CheckSettings(const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind("preferences.json.damaged", 0) == 0)
            Problem(entry.path(), "the settings were found damaged");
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
    if (!fs::is_directory(documents))
    {
        std::fprintf(stderr, "checkplayerfiles: no documents folder %s\n", documents.c_str());
        return 1;
    }
    const fs::path userdata = fs::path(documents) / "userdata";
    if (fs::is_directory(userdata))
    {
        CheckUserdata(userdata);
        CheckReplays(userdata / "replays");
    }
    if (args.operands.size() == 2)
        CheckSettings(args.operands[1]);
    return gProblems == 0 ? 0 : 1;
}
