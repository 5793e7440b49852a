#pragma once

namespace Vask
{

// The style shots, in stored order.
enum StyleShot
{
    STYLESHOT_LONGSHOT = 0,
    STYLESHOT_FLIPPERMANIAC,
    STYLESHOT_EXTREMESLIDE,
    STYLESHOT_ORANGEATTACK,
    STYLESHOT_COOLCLEAR,
    STYLESHOT_MULTIBALLMADNESS,
    STYLESHOT_HATTRICK,
    STYLESHOT_HOTSTUFF,
    STYLESHOT_FREEBALLFRENZY,
    STYLESHOT_SKILLSHOT,
    STYLESHOT_DOUBLEPOWERUP,
    STYLESHOT_BUCKETFEVER,
    STYLESHOT_LUCKYBOUNCE,
    STYLESHOT_MADSKILLS,
    STYLESHOT_CRAZYMADSKILLS,
    STYLESHOT_EXTRALONGSHOT,
    STYLESHOT_PYRAMIDSHOT,
    STYLESHOT_DUELSHOT,
    STYLESHOT_DUELSHOTBONUS,
    STYLESHOT_MEGASHOT,
    STYLESHOT_PYRAMIDEYESHOT,
    STYLESHOT_DOUBLELONGSHOT,
    STYLESHOT_WALLSHOT,
    STYLESHOT_SHOCKITTOME,
    NUM_STYLESHOTS = 24,
};

// The names of the style shots in value order ("LongShot" ... "ShockItToMe").
extern const wchar_t* const styleshot_names[NUM_STYLESHOTS];

// The points of a style shot in ordinary play or in a duel; 0 outside the 24 shots. The third
// argument has no effect.
int GetStyleShotScore(StyleShot shot, bool duel, int);

} // namespace Vask
