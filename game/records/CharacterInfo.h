#pragma once

#include "framework/graphics/VaskVector2.h"
#include "game/model/PowerupType.h"
#include "game/records/CharacterImage.h"

#include <string>
#include <vector>

namespace Vask
{

class MemoryImage;

// One master of the masters catalogue: its figure's frames, texts, position and power.
class CharacterInfo
{
  public:
    CharacterInfo();

    // The frame at mCurImage, or null when that is out of range.
    CharacterImage* GetCurImage();

    std::vector<CharacterImage> mImages;
    std::vector<std::wstring> mTips;
    int mCurImage = 0;
    MemoryImage* mEyeImage1 = nullptr; // pupils, held by the catalogue's image cache
    MemoryImage* mEyeImage2 = nullptr;
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mTrophyWin;
    std::wstring mTrophyWinAdventure;
    std::wstring mTrophyWinAce;
    std::wstring mTrophyWinAllClear;
    std::wstring mTrophyWinChallenge;
    std::vector<std::wstring> mTrophyIdle;
    VaskVector2 mPos; // centre of the figure, board units
    PowerupType mPowerup = POWERUP_GUIDE;
    int mTweenSpeed = 6;
    int mTurnLine = 50;
    bool mTurnedLow = true;
};

} // namespace Vask
