// The toolbox's non-drawing helpers and theme tables.

#include "game/ui/GameHelpers.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/MTRand.h"
#include "framework/core/VaskString.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"

namespace Vask
{

namespace
{

// Internal player names and their string ids: narrow form, wide form.
struct PlayerName
{
    // Compared whole and by case, so "Player1" and "Player 1" need an entry each.
    const wchar_t* mName;
    int mNarrowId;
    int mWideId;
};
constexpr PlayerName kPlayerNames[] = {
    {L"Computer", 471, 476}, {L"Player2", 472, 477},  {L"Player 2", 473, 478},
    {L"Player1", 474, 479},  {L"Player 1", 475, 480},
};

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

ImageMgr* GetImageMgr()
{
    // The cast yields null both when there is no application and when it is not an AppRoles, so
    // one test covers both.
    auto* app = dynamic_cast<AppRoles*>(gVaskAppBase);
    return app != nullptr ? app->GetImageMgr() : nullptr;
}

void SetAppTitle(const std::wstring&) {}

float GetRandFloat()
{
    // A remainder of 0 gives -1.0, 500 gives 0 and 999 gives 0.998; 1.0 is never reached.
    return float(Rand() % 1000 - 500) / 500.0f;
}

int ClampRange(int value, int low, int high)
{
    // The low bound is tested first, so it wins if low exceeds high: 5 with bounds 10 and 0 gives
    // 10.
    if (value < low)
        return low;
    if (value >= high)
        return high;
    return value;
}

float ClampRange(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value >= high)
        return high;
    // A NaN fails both tests and comes back unchanged.
    return value;
}

bool isalnum(wchar_t c)
{
    // Fixed code ranges, independent of the C locale; letters above 255 are refused.
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           (c >= 192 && c <= 255);
}

std::wstring GetLocalizedPlayerName(const std::string& name)
{
    // Player names are stored as UTF-8; the built-in ones are ASCII.
    return Localize(StringToWString(name), false);
}

std::wstring GetLocalizedPlayerName(const std::wstring& name)
{
    // The flag picks the other id of the pair: "Player 1" looks up 480 here, 475 in the narrow
    // overload.
    return Localize(name, true);
}

} // namespace Vask
