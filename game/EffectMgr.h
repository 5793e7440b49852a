#pragma once

#include "game/Effect.h"

#include <list>
#include <vector>

namespace Vask
{

class DataSync;
class Graphics;

// Every effect of one game, held by value in five lists, one per layer (priority) -1..3; within
// a list, order is update and drawing order, front first. A list node keeps its address while
// others come and go, so an effect's pointer stays valid until that effect is erased, moved to
// another layer or the lists are cleared. Main thread only.
class EffectMgr
{
  public:
    static constexpr int kMinPriority = -1;
    static constexpr int kMaxPriority = 3;
    static constexpr int kNumLists = kMaxPriority - kMinPriority + 1;

    EffectMgr() = default;
    virtual ~EffectMgr() = default;
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;

    // A new effect of type at (x, y) in the layer of the clamped priority, at the front of its
    // list or at the back; duration 100, everything else 0.
    Effect* AddEffect(EffectType type, float x, float y, int priority, bool front);
    // Moves e to the back of another layer's list and answers its new address (e is dead then);
    // e itself when the clamped priority is its own, or when e is not in this manager.
    Effect* SetPriority(Effect* e, int priority);
    static int ClampPriority(int priority);
    static int PriorityToList(int priority) { return priority + 1; }

    // The first effect of type, layers -1 to 3, each list front to back; null when none.
    Effect* GetEffectByType(EffectType type);
    // Appends every effect of type in that order; out is not cleared.
    void GetEffectsByType(std::vector<Effect*>& out, EffectType type);
    // Answers how many were erased.
    int EraseAllOfType(EffectType type);

    // The effects of layer whose delay is over, front to back; nothing for a layer outside -1..3.
    void Draw(Graphics* g, int layer);
    template <class Visit> void ForEachDrawn(int layer, Visit visit);

    // Once per update step out of slow motion (false), or on the steps where the world advances
    // in slow motion (true). Ended effects are erased as the walk meets them; an effect added
    // during the walk is visited by it only when it lands behind the walk's position. An update
    // routine may add effects but must not erase or move any while the walk runs.
    virtual void Update(bool inSlowMo);
    // Every step of slow motion, rate the fraction of normal speed.
    virtual void UpdateSlowMo(float rate);
    virtual void Clear();
    // Stream version 53 and later: the five lists in layer order, each a count and the records.
    // An older stream's effects are read and dropped.
    void SyncState(DataSync& sync);

    std::list<Effect> mEffects[kNumLists];

  private:
    template <class Step> void Walk(Step step);
};

template <class Visit> void EffectMgr::ForEachDrawn(int layer, Visit visit)
{
    if (layer < kMinPriority || layer > kMaxPriority)
        return;
    for (Effect& effect : mEffects[PriorityToList(layer)])
        if (effect.mFrame >= 0)
            visit(effect);
}

} // namespace Vask
