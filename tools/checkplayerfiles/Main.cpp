// checkplayerfiles DOCUMENTS [SETTINGS_FOLDER]: reads the roster, every profile's details, the
// high scores, the statistics, the saved games and the replays under DOCUMENTS/userdata as the
// game reads them, and the settings store; prints each file that does not load whole and each
// replay row the browser would list that cannot be played. Exit status 0 when all load.
#include "framework/core/Buffer.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/SavedGameHeader.h"
#include "game/records/StatsMgr.h"
#include "game/screens/ReplayThumbnailsWidget.h"
#include "platform/AtomicFile.h"
#include "tools/toolargs/ToolArgs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
    else if (result == RecordRead::Missing)
        Problem(path, "cannot be read");
}

void CheckUserdata(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
    {
        const fs::path path = entry.path();
        const std::string name = path.filename().string();
        if (!entry.is_regular_file() || IsAtomicTemporaryName(name))
            continue; // a save the kill cut short: never read, removed at the next start
        if (name.find(".damaged-") != std::string::npos)
            Problem(path, "a file was found damaged");
        else if (name == "users.dat")
            CheckRecord(path,
                        ReadVersionedRecordFile(
                            path, ProfileMgr::VERSION, [](DataSync& sync) { ProfileMgr().SyncState(sync); },
                            [](DataSync& sync) { ProfileMgr().SyncState(sync); }));
        else if (name.rfind("user", 0) == 0 && EndsWith(name, ".dat"))
            CheckRecord(path, ReadVersionedRecordFile(
                                  path, PlayerInfo::DETAILS_VERSION,
                                  [](DataSync& sync) { PlayerInfo().SyncDetails(sync); },
                                  [](DataSync& sync) { PlayerInfo().SyncDetails(sync); }));
        else if (name == "highscores.dat")
            CheckRecord(path, ReadRecordFile(path, [](DataSync& sync) { HighScoreMgr().SyncState(sync); }));
        else if (name.rfind("stat_", 0) == 0)
            CheckRecord(path, ReadRecordFile(path, [](DataSync& sync) { StatsMgr().SyncState(sync); }));
        else if (EndsWith(name, ".sav"))
        {
            std::string bytes;
            if (!ReadWholeFile(path, bytes))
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
        if (!ReadWholeFile(entry.path(), bytes) ||
            !ReadReplayHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &header))
            Problem(entry.path(), "stray replay row: not a whole replay");
    }
}

void CheckSettings(const fs::path& folder)
{
    const fs::path path = folder / "preferences.json";
    if (!fs::exists(path))
        return;
    if (fs::exists(folder / "preferences.json.damaged"))
        Problem(folder / "preferences.json.damaged", "the settings were found damaged");
    std::ifstream in(path);
    if (!nlohmann::json::accept(in))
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
