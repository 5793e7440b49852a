#pragma once

#include "game/Field/PlayField.h"

#include <memory>
#include <string>

namespace Vask
{

class Board;
class Buffer;
class DataSync;
class DataWriter;

// A board's record, which is at once the saved game, the snapshot behind every instant replay and
// the content of replay files: writing and reading it, the saved-game file around it, the replay
// snapshots and showing them, and replay files. The board owns one over itself. Main thread only.
class BoardRecord
{
  public:
    explicit BoardRecord(Board& board) : mBoard(board) {}
    BoardRecord(const BoardRecord&) = delete;
    BoardRecord& operator=(const BoardRecord&) = delete;

    // Writes or reads the board's record: the saved game and every replay snapshot. Reading
    // throws DataReaderException on a damaged record, a level name that is not a plain name,
    // a background picture outside the bundle or a challenge the catalogue lacks.
    void SyncState(DataSync& sync);
    // Writes the saved-game file of the current player, mode and level pack through a temporary
    // file; false when there is none to write or the write failed (the older file stays).
    bool SaveGame();
    // Restores the game from a saved-game file's bytes; false when the record cannot be read,
    // the board then empty.
    bool LoadGame(const Buffer& buffer);
    // Whether the game in progress is worth saving now.
    bool NeedSaveGame();
    // The board's snapshot, owned by the caller.
    std::unique_ptr<DataWriter> GetSyncPoint();
    // Restores the board from point, with the tap log after it when withTaps; false when there
    // is no point or it cannot be read (a point that fails part way leaves the board empty).
    bool SetSyncPoint(DataWriter* point, bool withTaps);
    // The snapshot at the start of a shot; the newest only is kept.
    void GetReplayPoint();
    // Shows replay point index, the newest for a negative index.
    void ShowReplay(int index);
    // Ends a replay being shown and returns to the present.
    void EndReplay();
    void ShowReplayDialog();
    void CheckShowReplayTip() {}
    // Drops the replay points and, unless keepRestorePoint, the live game's snapshot.
    void DeleteReplays(bool keepRestorePoint);
    // Fills the replay points from a replay file; false when it cannot be read or is cut short
    // (the points read so far stay).
    bool LoadReplayFile(const std::string& path);
    // Writes replay point 0 to "userdata/replays/Replay<number>.qrl" through a temporary file.
    bool SaveReplayFile(int number, const std::wstring& name);

  private:
    using ObjectList = PlayField::ObjectList;

    // Puts the objects of a record just read back on the board.
    void RebuildFieldFrom(ObjectList& objects);
    // Empties a board that a record failed to restore part way, so nothing half read is drawn or
    // played; the replay snapshots stay.
    void ClearAfterFailedRead();

    Board& mBoard;
};

} // namespace Vask
