// The theme tables of the stages and the masters.

#include "game/records/StageThemes.h"

#include <cstddef>

namespace Vask
{

namespace
{

constexpr int kWhite = 0xFFFFFF;

// Master 11 has no entry and so gets white.
constexpr int kMasterColors[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                   0xFEB0E0, 0xF55E57, 0xFED811, 0x938F8E, 0xAD3EFD};
constexpr int kStageColorsFirst[11] = {0x65AAF5, 0x9BD54D, 0xF3C13E, 0xCB43FF, 0x28E5FF, 0x7C2C45,
                                       0xFEB0E0, 0xF55E57, 0xFED811, 0xDFF7F9, 0xAD3EFD};
constexpr int kStageColorsSecond[11] = {0x65AAF5, 0x9BD54D, 0x7C2C45, 0xF3C13E, 0xCB43FF, 0x28E5FF,
                                        0xFEB0E0, 0xFED811, 0xF55E57, 0xDFF7F9, 0xAD3EFD};
// Stage 10 belongs to master 11; master 10 has no stage in the first pack.
constexpr int kMasterOfStageFirst[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
constexpr int kMasterOfStageSecond[12] = {0, 1, 5, 2, 3, 4, 6, 8, 7, 9, 10, 11};
// The inverse of kMasterOfStageSecond, so the two must change together: stage 2 has master 5, and
// master 5 leads back to stage 2.
constexpr int kStageOfMaster[12] = {0, 1, 3, 4, 5, 2, 6, 8, 7, 9, 10, 11};

// N comes from the array itself, so a longer table widens the accepted range by itself.
template <size_t N> int Lookup(const int (&table)[N], int index, int fallback)
{
    return index >= 0 && size_t(index) < N ? table[index] : fallback;
}

} // namespace

int GetColorForCharacter(int masterId, int, bool)
{
    return Lookup(kMasterColors, masterId, kWhite);
}

int GetColorForStage(int stage, int levelPack, bool firstPackOrder)
{
    // Stages count from 0 within their pack; stage 11 of the second pack is past the table's
    // eleven entries and gets white.
    if (levelPack != 0 && !firstPackOrder)
        return Lookup(kStageColorsSecond, stage, kWhite);
    return Lookup(kStageColorsFirst, stage, kWhite);
}

int GetCharacterForStage(int stage, int levelPack)
{
    if (levelPack == 0)
        return Lookup(kMasterOfStageFirst, stage, 0);
    if (levelPack == 1)
        return Lookup(kMasterOfStageSecond, stage, 0);
    return 0;
}

int GetStageForCharacter(int masterId)
{
    return Lookup(kStageOfMaster, masterId, 0);
}

} // namespace Vask
