#pragma once

#include "game/play/Effect.h"

#include <functional>
#include <list>
#include <vector>

namespace Vask
{

class DataSync;
class Graphics;
class PhysObj;
class VaskVector2;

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
    // The fever score's panel is left to DrawAboveLauncher.
    void Draw(Graphics* g, int layer);
    // The fever score's panel, drawn after the launcher so that the launcher never covers it.
    void DrawAboveLauncher(Graphics* g);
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

    // --- Builders of play (positions in board units; random numbers from Rand in a fixed order) ---

    // An end-of-level ribbon standing for count rewards; endless, shown after delay updates.
    Effect* AddRibbon(float x, float y, int count, int delay);
    Effect* AddMasterBadge(float x, float y, int delay);
    // The coin of a total miss: spins for 250 updates and lands on the face asked for.
    Effect* AddCoinFlip(float x, float y, bool heads);
    // A bubble rising from a level polygon until it leaves the top of the field.
    Effect* AddBubble(float x, float y);
    // Streaks, smoke and flecks around the launcher's muzzle; nothing without a board.
    void AddCannonBlast(float x, float y, float angle);
    // The flash of a hit level bumper: restarts a running one, sounds when new or past frame
    // 35; null without a board.
    Effect* AddLevelBumper(PhysObj* bumper);

    // --- Builders of the powers ---

    void AddSpaceBlast(float x, float y, int delay);
    void AddFlowerSparkles(float x, float y);
    // A bolt from from to to (null: to the lightning orb), with crackles and, for a fireball,
    // embers at the target; answers the bolt.
    Effect* AddLightningBolt(PhysObj* ball, PhysObj* from, PhysObj* to, int delay, bool fire, bool crackles);
    // One corner of the space blast's cracks, turning with seed and jittered by random().
    static void SetCrackPoint(VaskVector2* out, int i, int ring, int seed);
    // A ray from (x, y) to the first field object whose image is "bumperc"; nothing without one.
    void AddPyramid(float x, float y, bool);
    // The master's cameo in a bottom corner; a negative seed is replaced by Rand().
    void AddDavor(bool right, int delay, int seed);
    void AddSpookyBall(float x, float y, bool eyes);
    void AddSpookyBallWrap(float x, float y, float, float);

    // --- Builders of the fever finale ---

    // The burst at the level-clearing peg: 80 streaks and 150 crackles, the field shaking;
    // nothing without a board.
    void AddFeverBlast(float x, float y);
    // The smaller burst under a fever peg's points; nothing without a board.
    void AddFeverPointsBlast(float x, float y);
    // One fever ray standing up from (x, y).
    Effect* AddRay(float x, float y);
    // The fireworks of a fever bucket of rank 0, 1 or 2: rays, stars and streaks.
    void AddFeverHoleEffect(float x, float y, int rank);
    // The ring of zen sparks closing in on (x, y); nothing without a board.
    void AddZenPowerup(float x, float y);
    Effect* AddFeverScoreText();
    Effect* AddFeverRainbow(int duration);
    // Lets the rainbow, its sparks and the score panel run out.
    void FinishFeverRainbow();
    // The score panel's swing angle (radians; 0 while it stands); false without a panel.
    bool FeverPanelTurn(float& angle) const;
    // The free-ball bucket's glow and motes after a catch; nothing without a board or bucket.
    void AddCatcherGlow(int delay, bool pyramid);
    // The extreme-fever letters: x the centre of the lines, y their top; three lines when
    // allClear; the first letter shows after delay updates. Nothing without a board.
    void AddExtremeFever(float x, float y, bool allClear, int delay);

    std::list<Effect> mEffects[kNumLists];
    // The rules engine's end-reward step, asked by a ribbon standing for several rewards for
    // the next one (kind, with its sound); answers the new reward's effect. Empty: no reward.
    std::function<Effect*(int kind, bool withSound)> mEndRewardStep;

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
