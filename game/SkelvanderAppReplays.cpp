// The replay browser's side of the application: opening it, the menu's entry and caption
// rewrites.

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/core/Win32Emulation.h"
#include "game/LayoutConstants.h"
#include "game/PlayerInfo.h"
#include "game/ReplayFile.h"
#include "game/ReplayFileDialog.h"
#include "game/ReplayThumbnailsWidget.h"
#include "game/SkelvanderApp.h"
#include "platform/AtomicFile.h"

namespace Vask
{

namespace
{

using ReplayFile::kFirstCountedVersion;
using ReplayFile::kFirstNamedVersion;

} // namespace

void SkelvanderApp::DoReplayFileDialog(bool, bool fresh)
{
    PlayMenuMusic();
    CleanupScreens(true, true);
    auto* dialog = new ReplayFileDialog(this, fresh);
    const int width = SCREEN_WIDTH + 2 * gGutterWidth;
    const int height = dialog->GetPreferredHeight(width);
    dialog->Resize((mWidth - width) / 2, (mHeight - height) / 2, width, height);
    AddDialog(ReplayFileDialog::kDialogId, dialog);
}

void SkelvanderApp::ViewReplays()
{
    if (mPlayerInfo != nullptr)
        SetColorblind(mPlayerInfo->mColorblind);
    mGameMode = GAMEMODE_REPLAY;
    DoReplayFileDialog(true, true);
}

bool SkelvanderApp::ChangeReplayCaption(const std::string& path, const std::wstring& caption)
{
    std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(path, ReplayFile::kMaxSize);
    if (!bytes)
        return false;
    DataSync out;
    DataWriter* writer = out.StartWriteMemory(static_cast<unsigned long>(bytes->size()) + 256);
    try
    {
        DataSync in;
        in.StartReadMemory(bytes->data(), static_cast<unsigned long>(bytes->size()), false);
        unsigned long version = 0;
        in.SyncLong(version);
        // A bare record has no room for a caption.
        if (version < kFirstCountedVersion)
            return false;
        unsigned long savedAt = static_cast<unsigned long>(FileModificationTime(path));
        if (version >= kFirstNamedVersion)
        {
            std::wstring old;
            in.SyncString(old);
            in.SyncLong(savedAt);
        }
        else
            version = ReplayFile::kVersion;
        unsigned long count = 0;
        in.SyncShort(count);

        out.SyncLong(version);
        std::wstring text = caption;
        out.SyncString(text);
        out.SyncLong(savedAt);
        out.SyncShort(count);
        std::vector<std::vector<uint8_t>> snapshots;
        if (!ReplayFile::ReadSnapshots(in, count, &snapshots))
            return false;
        for (const std::vector<uint8_t>& snapshot : snapshots)
        {
            unsigned long length = static_cast<unsigned long>(snapshot.size());
            out.SyncLong(length);
            writer->WriteBytes(snapshot.data(), length);
        }
    }
    catch (const DataReaderException&)
    {
        return false;
    }
    std::string error;
    if (WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), &error))
        return true;
    OutputDebugStringA(("ChangeReplayCaption: " + path + ": " + error).c_str());
    return false;
}

} // namespace Vask
