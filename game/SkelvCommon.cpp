// The toolbox's non-drawing helpers and theme tables.

#include "game/SkelvCommon.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskString.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Board.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

namespace
{

// The colour given for a number outside a table.
constexpr int kWhite = 0xFFFFFF;

constexpr int kMasterColors[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                   0xFEB0E0, 0xF55E57, 0xFED811, 0x938F8E, 0xAD3EFD};
// Equal to kMasterColors except at index 9.
constexpr int kStageColorsFirst[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                       0xFEB0E0, 0xF55E57, 0xFED811, 0xDFF7F9, 0xAD3EFD};
// The first pack's colours in the second pack's order: stage 2 takes the colour at index 5 above,
// in line with kMasterOfStageSecond.
constexpr int kStageColorsSecond[11] = {0x65AAF5, 0x9BD54D, 0x7C2C45, 0xF3C13E, 0xCB43FF, 0x28E5FF,
                                        0xFEB0E0, 0xFED811, 0xF55E57, 0xDFF7F9, 0xAD3EFD};
// Master 10 is skipped here, so stage 10 leads to master 11.
constexpr int kMasterOfStageFirst[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
constexpr int kMasterOfStageSecond[12] = {0, 1, 5, 2, 3, 4, 6, 8, 7, 9, 10, 11};
// The inverse of kMasterOfStageSecond: stage 2 has master 5, and master 5 gives stage 2. The two
// tables must be changed together.
constexpr int kStageOfMaster[12] = {0, 1, 3, 4, 5, 2, 6, 8, 7, 9, 10, 11};

template <size_t N> int Lookup(const int (&table)[N], int index, int fallback)
{
    // The sign is tested before the cast, and an index outside the table gives the fallback, so
    // callers need no check of their own.
    return index >= 0 && size_t(index) < N ? table[index] : fallback;
}

// Internal player names and their string ids: narrow form, wide form.
struct PlayerName
{
    const wchar_t* mName;
    int mNarrowId;
    int mWideId;
};
constexpr PlayerName kPlayerNames[] = {
    {L"Computer", 471, 476}, {L"Player2", 472, 477},  {L"Player 2", 473, 478},
    {L"Player1", 474, 479},  {L"Player 1", 475, 480},
};

// Only an exact match is translated; "player 1" in lower case comes back unchanged, like a name
// the player chose.
std::wstring Localize(const std::wstring& name, bool wide)
{
    for (const PlayerName& entry : kPlayerNames)
    {
        if (name != entry.mName)
            continue;
        const int id = wide ? entry.mWideId : entry.mNarrowId;
        return gVaskAppBase != nullptr ? gVaskAppBase->mLoc.GetString(id, name) : name;
    }
    return name;
}

} // namespace

int ScreenToBoardX(int x)
{
    Board* board = GetBoard();
    return board ? board->ScreenToBoardX(x) : x;
}

int ScreenToBoardY(int y)
{
    Board* board = GetBoard();
    return board ? board->ScreenToBoardY(y) : y;
}

namespace
{

// A screen pixel position on the board's axis in board units.
int MouseToUnits(int screen, int boardPos)
{
    // At a display height of 1200, a pixel at 500 on a board at 100 gives 400 * 600 / 1200 = 200.
    // The height must not be zero.
    return static_cast<int>((screen - boardPos) * 600.0 / gBoardDisplayHeight);
}

WidgetManager* Manager()
{
    return gVaskAppBase ? gVaskAppBase->mWidgetManager : nullptr;
}

} // namespace

int MouseToBoardX()
{
    const WidgetManager* manager = Manager();
    const int x = manager ? manager->mLastMouseX : 0;
    Board* board = GetBoard();
    // The pixel first loses the board's offset and scale, and only then goes through the board's
    // own conversion. Without a board the offset is 0 and the second step changes nothing.
    return ScreenToBoardX(MouseToUnits(x, board ? board->mX : 0));
}

int MouseToBoardY()
{
    const WidgetManager* manager = Manager();
    const int y = manager ? manager->mLastMouseY : 0;
    Board* board = GetBoard();
    return ScreenToBoardY(MouseToUnits(y, board ? board->mY : 0));
}

ImageMgr* GetImageMgr()
{
    // A null application and one of another class both give null here.
    auto* app = dynamic_cast<SkelvanderApp*>(gVaskAppBase);
    return app != nullptr ? app->GetImageMgr() : nullptr;
}

void SetAppTitle(const std::wstring&) {}

float GetRandFloat()
{
    // For a non-negative Rand() the result runs from -1.0 to 0.998 in steps of 0.002; 1.0 itself
    // is never reached.
    return float(Rand() % 1000 - 500) / 500.0f;
}

// Both ends can be returned. The low end is tested first, so with low above high a value under low
// still gives low.
int ClampRange(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value >= high)
        return high;
    return value;
}

// A NaN fails both comparisons and comes back unchanged.
float ClampRange(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value >= high)
        return high;
    return value;
}

// Independent of the locale. The range from 192 to 255 takes in the accented Latin-1 letters, but
// also the multiplication and division signs at 215 and 247.
bool isalnum(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           (c >= 192 && c <= 255);
}

std::wstring GetLocalizedPlayerName(const std::string& name)
{
    // Player names are stored as UTF-8; the built-in ones are ASCII.
    return Localize(StringToWString(name), false);
}

// The wide overload uses the second set of ids: "Computer" is looked up as 476 here and as 471 in
// the narrow one.
std::wstring GetLocalizedPlayerName(const std::wstring& name)
{
    return Localize(name, true);
}

// The table ends at 10, so master 11 gets white.
int GetColorForCharacter(int masterId, int, bool)
{
    return Lookup(kMasterColors, masterId, kWhite);
}

// Pack 0 ignores the flag. Stage 2 of pack 1 is 0x7C2C45, or 0xF3C13E when the first pack's order
// is asked for.
int GetColorForStage(int stage, int levelPack, bool firstPackOrder)
{
    if (levelPack != 0 && !firstPackOrder)
        return Lookup(kStageColorsSecond, stage, kWhite);
    return Lookup(kStageColorsFirst, stage, kWhite);
}

// A stage out of range and an unknown pack both give 0, which is also a real master, so the result
// does not reveal a bad argument.
int GetCharacterForStage(int stage, int levelPack)
{
    if (levelPack == 0)
        return Lookup(kMasterOfStageFirst, stage, 0);
    if (levelPack == 1)
        return Lookup(kMasterOfStageSecond, stage, 0);
    return 0;
}

// Follows the second pack's order: master 5 gives stage 2, although the first pack has that master
// at stage 5.
int GetStageForCharacter(int masterId)
{
    return Lookup(kStageOfMaster, masterId, 0);
}

} // namespace Vask
