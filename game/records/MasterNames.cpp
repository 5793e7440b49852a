/*
 * Holds the master names and finds an id by a search that ignores case; a name's position is its
 * id, so the order must not change.
 */
#include "game/records/MasterNames.h"

#include "framework/core/VaskString.h"

namespace Vask
{

const wchar_t* const kMasterNames[NUM_MASTERS] = {L"Oskel",      L"Davor",   L"Irvala", L"Gondrix",
                                                  L"Fenni",      L"Halvern", L"Wenna",  L"Drumm",
                                                  L"Mallowmere", L"Tovo",    L"Zuvia",  L"Sable"};

int GetMasterIdByName(const std::wstring& name)
{
    for (int i = 0; i < NUM_MASTERS; ++i)
        if (wcsicmp(name.c_str(), kMasterNames[i]) == 0)
            return i;
    return -1;
}

} // namespace Vask
