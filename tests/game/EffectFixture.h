#pragma once

#include "BoardFixture.h"
#include "framework/audio/NullSoundManager.h"
#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/ui/CurrentBoard.h"
#include "tests/game/play/BoardTestAccess.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VaskTest
{

// A sound manager that writes down the number of every sound the scheduler plays.
struct CountedSounds : Vask::NullSoundManager
{
    Vask::SoundInstance* GetSoundInstance(unsigned int id) override
    {
        mPlayed.push_back(int(id));
        return nullptr;
    }
    int Count(int id) const { return int(std::count(mPlayed.begin(), mPlayed.end(), id)); }
    std::vector<int> mPlayed;
};

// The board fixture installed as the current board, with the real effects and its sounds
// counted. Step() is one application update with one effect update.
class EffectBoardFixture : public BoardFixture
{
  protected:
    EffectBoardFixture()
    {
        Vask::BoardTestAccess::Of(mBoard)->mEffectMgr = std::make_unique<Vask::EffectMgr>();
        mApp.mSoundManager = mSounds; // owned by the application
        mApp.mUpdateCount = 1000;
        Vask::SetBoard(mBoard.get());
        Vask::gCommonMTRand.SRand(4357);
        // The sounds the effects play, under their own numbers as a loaded catalogue gives.
        for (auto [global, id] : kSounds)
            *global = id;
    }
    ~EffectBoardFixture() override
    {
        Vask::SetBoard(nullptr);
        for (auto [global, id] : kSounds)
            *global = 0;
    }

    Vask::EffectMgr& Effects() { return *Vask::BoardTestAccess::Of(mBoard)->mEffectMgr; }
    // The board's picture, and the field and effects in it, drawn h pixels high.
    void SetBoardHeight(int h)
    {
        Vask::DisplayLayout display = mBoard->Display();
        display.boardHeight = h;
        mBoard->SetDisplay(display);
    }
    void Step()
    {
        ++mApp.mUpdateCount;
        Effects().Update(false);
    }
    // Effects of type in layer, front to back.
    std::vector<Vask::Effect*> OfType(Vask::EffectType type, int layer)
    {
        std::vector<Vask::Effect*> found;
        for (Vask::Effect& e : Effects().mEffects[Vask::EffectMgr::PriorityToList(layer)])
            if (e.mType == type)
                found.push_back(&e);
        return found;
    }
    int Total()
    {
        int n = 0;
        for (auto& list : Effects().mEffects)
            n += int(list.size());
        return n;
    }
    static unsigned long Draws() { return Vask::gCommonMTRand.GetDrawCount(); }

    CountedSounds* mSounds = new CountedSounds();

  private:
    static constexpr std::pair<int*, int> kSounds[] = {
        {&Vask::SOUND_SCORECOUNTER, Vask::ResId::SOUND_SCORECOUNTER},
        {&Vask::SOUND_POWERUP_01_MULTIBALL, Vask::ResId::SOUND_POWERUP_01_MULTIBALL},
        {&Vask::SOUND_WHISTLE, Vask::ResId::SOUND_WHISTLE},
        {&Vask::SOUND_FEVERHIT, Vask::ResId::SOUND_FEVERHIT},
        {&Vask::SOUND_WOOSH, Vask::ResId::SOUND_WOOSH},
    };
};

} // namespace VaskTest
