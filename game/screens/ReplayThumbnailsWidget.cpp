/*
 * Turns the saved replay files into a column of selectable rows. LoadReplayInfo scans the replay
 * folder and GetReplayDetails reads the start of each file through ReadReplayHeader into a
 * FileInfo; Draw and MouseUp then work from that list rather than from the files. A file that
 * can't be read stays in the list with a problem text, which changes how its row is drawn. The
 * layout rests on gReplayRowHeight, which has to be set before RowPitch is used to size, draw or
 * hit a row.
 */
#include "game/screens/ReplayThumbnailsWidget.h"

#include "TarnLib/DataReader.h"
#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/PathUtil.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ScrollWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/TrophyInfo.h"
#include "game/records/LevelInfo.h"
#include "game/records/LocPattern.h"
#include "game/records/ReplayFile.h"
#include "game/records/StageMgr.h"
#include "game/records/StageThemes.h"
#include "game/records/TrophyMgr.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <ctime>
#include <cwchar>
#include <utility>

#include <sys/stat.h>

namespace Vask
{

// One row's height without the gap below it. It stays zero until the browser's constructor
// computes it from the thumbnail, caption and gap sizes.
int gReplayRowHeight = 0;

namespace
{

using ReplayFile::kFirstNamedVersion;
// The newest board state this game reads.
constexpr unsigned long kNewestStateVersion = 87;
// From this state version on a snapshot says whether it was a duel.
constexpr unsigned long kFirstDuelVersion = 52;
// Counted from zero: stages 0 to 10 belong to the first pack, 11 and up to the second.
constexpr int kSecondPackFirstStage = 11;
constexpr int kFrameAlpha = 127;
constexpr int kSelectedDateColor = 0xFFF0C8;
// Painted over the normal frame, so a selected row carries both layers.
constexpr int kSelectedFrameAlpha = 200;
constexpr int kLogoMargin = 6; // layout units between the pack's name and the row's right edge
constexpr int kRowRim = 3;     // layout units of the row frame's darker rim
// Each row is tinted in its pack's colour, the colour of the pack's name plate.
constexpr int kPackColours[2] = {0x3A78C8, 0x8A3AB0};

// Gives the time in the local zone, or an empty text when it can't be converted or formatted.
std::wstring FormatDate(AppRoles* app, long seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return L"";
    const std::wstring format = app->mLoc.GetString(0x15D, L"%A %B %d, %Y %I:%M%p");
    wchar_t text[81] = {};
    // The limit of 80 includes the terminator, so 79 characters fit. On a zero result the buffer's
    // contents are unspecified and must not be returned.
    if (std::wcsftime(text, 80, format.c_str(), &local) == 0)
        return L"";
    return text;
}

// Stage numbers as the player counts them: each pack from 1.
int ShownStage(int stage)
{
    // Stage 0 shows as 1 and 10 as 11; then 11 shows as 1 and 12 as 2.
    return stage < kSecondPackFirstStage ? stage + 1 : stage - 10;
}

} // namespace

// Seconds since the epoch, or 0 when the file can't be examined.
long FileModificationTime(const std::string& path)
{
    // The struct keyword is needed here: it tells the type from the function of the same name.
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_mtime) : 0;
}

// Fills the header field by field in file order. On false, the fields read before the failure keep
// their values, and GetReplayDetails relies on that to show a caption and date even for a damaged
// file.
bool ReadReplayHeader(const uint8_t* data, size_t size, ReplayHeader* header)
{
    try
    {
        DataSync sync;
        sync.StartReadMemory(data, static_cast<unsigned long>(size), false);
        sync.SyncLong(header->mVersion);
        header->mHasVersion = true;
        if (header->mVersion >= kFirstNamedVersion)
        {
            // Set before the caption is read, so a failure inside the caption leaves a named
            // header whose caption may be empty.
            header->mNamed = true;
            sync.SyncString(header->mCaption);
            sync.SyncLong(header->mTime);
        }
        unsigned long count = 0;
        sync.SyncShort(count);
        if (count != 1)
            return false;
        unsigned long length = 0;
        sync.SyncLong(length);
        // Dividing the bits left avoids the overflow that multiplying a huge length by 8 could
        // cause. With 792 bits left, a length of 99 passes and 100 fails.
        if (length > sync.GetReader()->GetBitsLeft() / 8)
            return false;
        sync.SyncLong(header->mStateVersion);
        bool valid = false;
        sync.SyncBool(valid);
        // The state version is already stored at this point, so the caller can tell a state that
        // is too new from a damaged one.
        if (!valid || header->mStateVersion > kNewestStateVersion)
            return false;
        int skipped = 0;
        // These four values are read only to move the reader on to the challenge id.
        for (int i = 0; i < 4; ++i)
            sync.SyncLong(skipped);
        sync.SyncLong(header->mChallengeId);
        sync.SyncString(header->mLevelName);
        // Older states have no such flag, so mDuel keeps the value the header began with.
        if (header->mStateVersion >= kFirstDuelVersion)
        {
            sync.SyncBoolBit(header->mDuel);
            sync.EndBit();
        }
    }
    catch (const DataReaderException&)
    {
        // A reader error at any step above ends the same way as a failed check.
        return false;
    }
    return true;
}

ReplayThumbnailsWidget::ReplayThumbnailsWidget(AppRoles* app) : mApp(app) {}

// The distance from one row's top to the next: row n starts at n times this. The browser also uses
// it to fit whole rows into its pane.
int ReplayThumbnailsWidget::RowPitch()
{
    return gReplayRowHeight + REPLAY_FILE_ROW_GAP_W;
}

// Rebuilds the list from the folder. The selection is kept by position, not by file: with row 4 of
// five selected and one file gone, it moves to row 3.
void ReplayThumbnailsWidget::LoadReplayInfo()
{
    mFileInfos.clear();
    Win32Emulation::_WIN32_FIND_DATAA data;
    void* handle =
        Win32Emulation::FindFirstFileA((GetDocumentsDir() + "userdata/replays/*.qrl*").c_str(), &data);
    if (handle != Win32Emulation::INVALID_HANDLE_VALUE)
    {
        do
        {
            // A save in progress, or one a killed run left, is no replay.
            if (IsAtomicTemporaryName(data.cFileName))
                continue;
            FileInfo info;
            // The result is ignored on purpose, as a file that can't be described still gets a
            // row.
            GetReplayDetails(data.cFileName, info);
            mFileInfos.push_back(std::move(info));
        } while (Win32Emulation::FindNextFileA(handle, &data));
        Win32Emulation::FindClose(handle);
    }
    // Entries that compare equal stay in the order the search found them.
    std::stable_sort(mFileInfos.begin(), mFileInfos.end());
    if (mSelectedIndex == -1 && !mFileInfos.empty())
        mSelectedIndex = 0;
    ClampSelection();
}

void ReplayThumbnailsWidget::ClampSelection()
{
    const int count = static_cast<int>(mFileInfos.size());
    // An empty list has to be handled first, because std::clamp needs a lower bound no greater
    // than the upper one. With five rows, 7 becomes 4 and -1 becomes 0.
    if (count == 0)
        mSelectedIndex = -1;
    else
        mSelectedIndex = std::clamp(mSelectedIndex, 0, count - 1);
}

// Fills info in stages and returns false as soon as one fails. Only an unreadable or incomplete
// file gets a problem text; an unknown level or challenge just leaves the description unset.
bool ReplayThumbnailsWidget::GetReplayDetails(const char* fileName, FileInfo& info)
{
    info.mPath = GetDocumentsDir() + "userdata/replays/" + fileName;
    // Read as the board reads it to play it.
    const std::optional<std::vector<uint8_t>> bytes = ReadRegularFile(info.mPath, ReplayFile::kMaxSize);
    if (!bytes)
    {
        info.mCaption = StringToWString(GetFileName(fileName, true));
        info.mProblem = ReplayFile::kUnreadableText;
        return false;
    }

    ReplayHeader header;
    const bool complete = ReadReplayHeader(bytes->data(), bytes->size(), &header);
    if (header.mNamed)
    {
        info.mCaption = header.mCaption;
        info.mTime = static_cast<int>(header.mTime);
    }
    else if (header.mHasVersion)
    {
        // A file without a stored caption and time is shown by its file name and modification
        // time.
        info.mTime = static_cast<int>(FileModificationTime(info.mPath));
        info.mCaption = StringToWString(GetFileName(fileName, true));
    }
    if (header.mHasVersion)
        info.mDate = FormatDate(mApp, info.mTime);
    if (!complete)
    {
        // The read may have stopped before or within the caption, and the row still needs a name.
        if (info.mCaption.empty())
            info.mCaption = StringToWString(GetFileName(fileName, true));
        // State version 88 or above gives the first text; every other failed read counts as
        // damage.
        info.mProblem = header.mStateVersion > kNewestStateVersion
                            ? L"This replay is from a newer version of the game."
                            : ReplayFile::kDamagedText;
        return false;
    }

    const LevelInfo* level =
        mApp->mStageMgr != nullptr ? mApp->mStageMgr->GetLevelInfoByName(header.mLevelName) : nullptr;
    if (level == nullptr)
        return false;
    info.mStage = level->mStageNum;
    info.mLevel = level->mLevelNum;
    if (header.mChallengeId == 0)
    {
        const int id = header.mDuel ? 0x15F : 0x160;
        const std::wstring pattern =
            LocPattern(id, header.mDuel ? L"Duel: Stage %d-%d: %S" : L"Stage %d-%d: %S");
        // Stage and level are stored from zero and shown from one: stage 12, level 4 reads as 2-5.
        info.mDescription =
            StrFormat(pattern.c_str(), ShownStage(info.mStage), info.mLevel + 1, level->mDisplayName.c_str());
        return true;
    }
    // A challenge is described by its name alone, but the stage and level set above still choose
    // its thumbnail and pack colour.
    const TrophyInfo* challenge =
        mApp->mTrophyMgr != nullptr ? mApp->mTrophyMgr->GetTrophyInfoById(header.mChallengeId) : nullptr;
    if (challenge == nullptr)
        return false;
    info.mDescription = mApp->mLoc.GetString(0x15E, L"Challenge: ") + challenge->mName;
    return true;
}

int ReplayThumbnailsWidget::GetPreferredHeight() const
{
    if (mFileInfos.empty())
        return 0;
    // There is no gap after the last row: three rows at a pitch of 100 with a gap of 10 take 290.
    return RowPitch() * static_cast<int>(mFileInfos.size()) - REPLAY_FILE_ROW_GAP_W;
}

void ReplayThumbnailsWidget::MouseUp(int x, int y, int)
{
    // Negative heights must go before the division, which rounds toward zero and would turn -5
    // into row 0.
    if (x <= REPLAY_FILE_THUMB_INSET_W || y < 0)
        return;
    // The gap below a row counts as part of it: at a pitch of 100, a y of 195 selects row 1.
    const int row = y / RowPitch();
    if (row >= static_cast<int>(mFileInfos.size()))
        return;
    mSelectedIndex = row;
    if (auto* pane = dynamic_cast<ScrollWidget*>(mParent))
        pane->ScrollRectIntoView(TRect<int>(0, row * RowPitch(), mWidth, gReplayRowHeight), true);
}

// Drops characters from the end until the rest fits, keeping at least one. If 15 of 20 characters
// fit, the result is the first 12 and three dots. The dots themselves are not measured.
std::wstring ReplayThumbnailsWidget::FitCaption(const std::wstring& caption, int width, Font* font)
{
    if (font == nullptr)
        return caption;
    size_t length = caption.size();
    while (length > 1 && font->StringWidth(caption.substr(0, length)) > width)
        --length;
    if (length >= caption.size())
        return caption;
    // A shorter text has no three characters to give up, and the unsigned length would wrap round.
    if (length >= 3)
        length -= 3;
    return caption.substr(0, length) + L"...";
}

void ReplayThumbnailsWidget::Draw(Graphics* g)
{
    mApp->LoadQuickplayResources();
    const int paneHeight = mParent != nullptr ? static_cast<Widget*>(mParent)->mHeight : mHeight;
    // The part of the list seen through the pane, in the list's own coordinates. Scrolled to a mY
    // of -250 in a pane 300 high, it runs from 250 to 550, and rows outside it are skipped.
    const TRect<int> band(0, -mY, mWidth, paneHeight);
    for (size_t i = 0; i < mFileInfos.size(); ++i)
    {
        const FileInfo& info = mFileInfos[i];
        const TRect<int> row(0, static_cast<int>(i) * RowPitch(), mWidth, gReplayRowHeight);
        if (!row.Intersects(band))
            continue;
        const bool selected = static_cast<int>(i) == mSelectedIndex;
        const bool secondPack = info.mStage >= kSecondPackFirstStage;
        const int colour = kPackColours[secondPack ? 1 : 0];
        const TRect<int> inner(row.mX + 3, row.mY + 3, row.mWidth - 6, row.mHeight - 6);

        if (IMAGE_DLG_GROUPRECT != nullptr)
        {
            g->SetColorizeImages(true);
            g->SetColor(Color(colour, kFrameAlpha));
            MyDrawImageBox(g, row, IMAGE_DLG_GROUPRECT);
            if (selected)
            {
                g->SetColor(Color(colour, kSelectedFrameAlpha));
                MyDrawImageBox(g, inner, IMAGE_DLG_GROUPRECT);
            }
            g->SetColorizeImages(false);
        }

        // The pack's name plate sits in the row's lower right corner, on the date's line, with a
        // margin from the row's right edge as the thumbnail has from its left.
        const int margin = kLogoMargin * LayoutUnit();
        // Shared right limit for the name plate, the caption and the problem text.
        const int rightX = inner.mX + inner.mWidth - margin;
        Image* logo = secondPack ? IMAGE_DLG_REPLAY_LOGO_DUSKLEN : IMAGE_DLG_REPLAY_LOGO_BORRIN;
        if (logo != nullptr && info.mProblem.empty())
            g->DrawImage(logo, rightX - logo->GetWidth(),
                         inner.mY + inner.mHeight - margin - logo->GetHeight());

        const TRect<int> thumb(row.mX + REPLAY_FILE_THUMB_INSET_W, row.mY + 4, REPLAY_FILE_THUMB_W,
                               REPLAY_FILE_THUMB_H);
        if (info.mProblem.empty())
            DrawLevelThumbnail(g, info.mStage, info.mLevel, thumb);
        else
        {
            // No level to picture for a replay that cannot be played.
            g->SetColor(Color(0x202020));
            g->FillRect(thumb.mX, thumb.mY, thumb.mWidth, thumb.mHeight);
        }
        g->SetColor(selected ? Color(0xFFFF00) : Color(0x808080));
        g->DrawRect(thumb.mX, thumb.mY, thumb.mWidth - 1, thumb.mHeight - 1);
        // A second outline one pixel outside the first thickens the selected row's border.
        if (selected)
            g->DrawRect(thumb.mX - 1, thumb.mY - 1, thumb.mWidth + 1, thumb.mHeight + 1);

        const int textX =
            thumb.mX + REPLAY_FILE_THUMB_W + REPLAY_FILE_THUMBNAIL_GAP_EXTRA_W + REPLAY_FILE_THUMB_GAP_W;
        // Caption, stage and date stand one under the other, their inks (capitals' tops to
        // descenders' feet) evenly spaced down the row inside its rim: as much room above the
        // caption as below the date, and between the lines. The capitals fill a share of each
        // font's ascent, in fifths (the button font's ascent keeps room for its raised layers).
        const std::pair<Font*, int> lines[] = {
            {FONT_OVERLOAD16OUTLINE, 4}, {FONT_BUTTON, 3}, {FONT_SMALL, 4}};
        // The height of all three inks together; a missing font adds nothing. An ascent of 20 at
        // four fifths with a descent of 5 adds 21.
        int used = 0;
        for (const auto& [font, fifths] : lines)
            used += font != nullptr ? font->GetAscent() * fifths / 5 + font->GetDescent() : 0;
        const int rim = kRowRim * LayoutUnit();
        // Four equal gaps: above, below and two between. A row of 100 with a rim of 3 and 54 of
        // ink leaves 10 for each; lines too tall for the row get none.
        const int gap = std::max(0, (row.mHeight - 2 * rim - used) / 4);
        int top = row.mY + rim + gap;
        // Returns a line's baseline and moves top on to the next line, so it must be called once
        // per drawn line, from first to last, and only with a font present. From a top of 13, an
        // ascent of 20 at four fifths gives 29; a descent of 5 and a gap of 10 then put top at 44.
        const auto baseline = [&](int line)
        {
            Font* font = lines[line].first;
            const int y = top + font->GetAscent() * lines[line].second / 5;
            top = y + font->GetDescent() + gap;
            return y;
        };
        if (Font* font = lines[0].first)
        {
            g->SetFont(font);
            g->SetColor(Color::White);
            // The caption, shortened, ends clear of the row's right edge.
            const int room = std::min(REPLAY_FILE_THUMBNAIL_MAX_STR_W, rightX - textX);
            g->DrawString(FitCaption(info.mCaption, room, font), textX, baseline(0));
        }
        if (Font* font = lines[1].first)
        {
            SetButtonFontColor(3, 1.0f);
            g->SetFont(font);
            g->SetColor(Color::White);
            if (!info.mProblem.empty())
                g->SetColor(Color(0xFF8080));
            const int room = rightX - textX;
            // Only the problem text is shortened to the room; the description is drawn whole.
            g->DrawString(info.mProblem.empty() ? info.mDescription : FitCaption(info.mProblem, room, font),
                          textX, baseline(1));
        }
        if (Font* font = lines[2].first)
        {
            g->SetFont(font);
            // Light on every row: the selected row's frame is dark too.
            g->SetColor(selected ? Color(kSelectedDateColor) : Color::White);
            g->DrawString(info.mDate, textX, baseline(2));
        }
    }
}

} // namespace Vask
