/*
 * Gives each style shot its name and its points. The name table and both point tables are indexed
 * by the StyleShot value, so the enum and all three must change together.
 */
#include "game/model/StyleShot.h"

namespace Vask
{

const wchar_t* const styleshot_names[NUM_STYLESHOTS] = {
    L"LongShot",         L"FlipperManiac",  L"ExtremeSlide", L"OrangeAttack",   L"CoolClear",
    L"MultiballMadness", L"HatTrick",       L"HotStuff",     L"FreeballFrenzy", L"SkillShot",
    L"DoublePowerup",    L"BucketFever",    L"LuckyBounce",  L"MadSkills",      L"CrazyMadSkills",
    L"ExtraLongShot",    L"PyramidShot",    L"DuelShot",     L"DuelShotBonus",  L"MegaShot",
    L"PyramidEyeShot",   L"DoubleLongShot", L"WallShot",     L"ShockItToMe"};

int GetStyleShotScore(StyleShot shot, bool duel, int)
{
    // Points in ordinary play. Freeball frenzy, value 8, earns 100,000 here and 10,000 in a duel;
    // the duel shots, values 17 and 18, earn 0 here and 2,500 there.
    static constexpr int kPlay[NUM_STYLESHOTS] = {25000,  25000, 50000, 50000, 50000, 25000, 10000,  25000,
                                                  100000, 5000,  25000, 25000, 25000, 25000, 100000, 50000,
                                                  10000,  0,     0,     0,     10000, 25000, 25000,  25000};
    static constexpr int kDuel[NUM_STYLESHOTS] = {5000,  5000, 5000, 5000, 5000, 5000,  2500,  5000,
                                                  10000, 2500, 2500, 5000, 2500, 5000,  10000, 10000,
                                                  5000,  2500, 2500, 2500, 5000, 10000, 5000,  5000};
    // Callers may cast a plain int to StyleShot, so the range is checked before it indexes a
    // table.
    if (shot < 0 || shot >= NUM_STYLESHOTS)
        return 0;
    return duel ? kDuel[shot] : kPlay[shot];
}

} // namespace Vask
