#pragma once

#include "framework/widgets/Widget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

class Font;
class AppRoles;

// What the head of a replay file says: its caption and time, and of its first snapshot the
// level, the challenge and whether it was a duel.
struct ReplayHeader
{
    bool mHasVersion = false; // the file was long enough for its version
    unsigned long mVersion = 0;
    bool mNamed = false; // the file holds a caption and a save time
    std::wstring mCaption;
    unsigned long mTime = 0;
    unsigned long mStateVersion = 0;
    int mChallengeId = 0;
    std::string mLevelName;
    bool mDuel = false;
};

// Seconds since 1970 of a file's last change; 0 when it can't be read.
long FileModificationTime(const std::string& path);

// Reads a replay file's head. Fills what it can and answers whether the head is complete and
// usable: one snapshot, whole, of a state this game reads. Never reads past the bytes given.
bool ReadReplayHeader(const uint8_t* data, size_t size, ReplayHeader* header);

// The replay browser's list: one row per "userdata/replays/*.qrl*" file, newest first, with the
// level's thumbnail, the caption, the level or challenge and the save date; a damaged file's row
// says it cannot be played instead of the level. A tap selects a row.
class ReplayThumbnailsWidget : public Widget
{
  public:
    struct FileInfo
    {
        std::wstring mCaption;
        std::string mPath;
        std::wstring mDescription;
        std::wstring mDate;
        int mStage = 0;
        int mLevel = 0;
        int mTime = 0;
        // Why the replay cannot be played (a damaged or unreadable file); empty when it can.
        std::wstring mProblem;

        // Newest first; rows of the same second by name, last first, so the order is the same on
        // every listing whatever order the folder lists its files in.
        bool operator<(const FileInfo& other) const
        {
            return mTime != other.mTime ? mTime > other.mTime : mPath > other.mPath;
        }
    };

    explicit ReplayThumbnailsWidget(AppRoles* app);

    // Lists the replay files again; selects the first row unless a row is selected.
    void LoadReplayInfo();
    // Reads one file's head into the row; false when it stopped early (the row keeps what was read;
    // a file that cannot be read or whose head is damaged gets its mProblem).
    bool GetReplayDetails(const char* fileName, FileInfo& info);
    int GetPreferredHeight() const;
    // Keeps a selection inside the list (-1 only for an empty one).
    void ClampSelection();
    // Height of a row with its gap below.
    static int RowPitch();
    // The caption cut to fit width: three characters short of the longest prefix that fits, and "...".
    static std::wstring FitCaption(const std::wstring& caption, int width, Font* font);

    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    AppRoles* mApp; // not owned
    std::vector<FileInfo> mFileInfos;
    int mSelectedIndex = -1;
};

// Row height of the replay list, set by the browser from the scaled layout.
extern int gReplayRowHeight;

} // namespace Vask
