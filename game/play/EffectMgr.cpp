#include "game/play/EffectMgr.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"
#include "game/play/EffectSupport.h"

#include "TarnLib/DataSync.h"

#include <algorithm>
#include <vector>

namespace Vask
{

Effect* EffectMgr::AddEffect(EffectType type, float x, float y, int priority, bool front)
{
    const int layer = ClampPriority(priority);
    std::list<Effect>& list = mEffects[PriorityToList(layer)];
    Effect& effect = front ? list.emplace_front() : list.emplace_back();
    effect.mType = type;
    effect.mX = x;
    effect.mY = y;
    effect.mPriority = layer;
    effect.mDuration = 100;
    return &effect;
}

Effect* EffectMgr::SetPriority(Effect* e, int priority)
{
    const int from = ClampPriority(e->GetPriority());
    const int to = ClampPriority(priority);
    if (from == to)
        return e;
    std::list<Effect>& oldList = mEffects[PriorityToList(from)];
    auto old = std::find_if(oldList.begin(), oldList.end(), [e](const Effect& x) { return &x == e; });
    if (old == oldList.end())
        return e;
    // A copy at the back of the new layer (every field, the references shared), then the old
    // one goes: callers must take the new address.
    std::list<Effect>& newList = mEffects[PriorityToList(to)];
    Effect& moved = newList.emplace_back(*e);
    moved.SetPriorityPrv(to);
    oldList.erase(old);
    return &moved;
}

int EffectMgr::ClampPriority(int priority)
{
    return std::clamp(priority, kMinPriority, kMaxPriority);
}

Effect* EffectMgr::GetEffectByType(EffectType type)
{
    for (std::list<Effect>& list : mEffects)
        for (Effect& effect : list)
            if (effect.mType == type)
                return &effect;
    return nullptr;
}

void EffectMgr::GetEffectsByType(std::vector<Effect*>& out, EffectType type)
{
    for (std::list<Effect>& list : mEffects)
        for (Effect& effect : list)
            if (effect.mType == type)
                out.push_back(&effect);
}

int EffectMgr::EraseAllOfType(EffectType type)
{
    int erased = 0;
    for (std::list<Effect>& list : mEffects)
        erased += int(list.remove_if([type](const Effect& e) { return e.mType == type; }));
    return erased;
}

void EffectMgr::Draw(Graphics* g, int layer)
{
    std::vector<const Effect*> letters;
    ForEachDrawn(layer,
                 [&letters](Effect& effect)
                 {
                     if (effect.mType == EffectType::ExtremeFever)
                         letters.push_back(&effect);
                 });
    if (!letters.empty())
    {
        Graphics window = EffectSupport::LettersWindow(*g);
        Effect::DrawExtremeFeverPanel(&window, letters);
    }
    // The flames trailing the sliding lines run behind every letter.
    ForEachDrawn(layer,
                 [g](Effect& effect)
                 {
                     if (effect.mType == EffectType::ExtremeFever)
                     {
                         Graphics window = EffectSupport::LettersWindow(*g);
                         effect.DrawExtremeFeverFlame(&window);
                     }
                 });
    ForEachDrawn(layer,
                 [g](Effect& effect)
                 {
                     // The extreme fever's letters fly off through the field's window, or the
                     // fever camera's.
                     // The jackpot's beams rise in the field's window too, not over its frame.
                     if (effect.mType == EffectType::ExtremeFever || effect.mType == EffectType::FeverRay)
                     {
                         Graphics window = EffectSupport::LettersWindow(*g);
                         effect.Draw(&window);
                     }
                     else if (effect.mType != EffectType::FeverScoreText)
                         effect.Draw(g);
                 });
}

void EffectMgr::DrawAboveLauncher(Graphics* g)
{
    for (int layer = kMinPriority; layer <= kMaxPriority; ++layer)
        ForEachDrawn(layer,
                     [g](Effect& effect)
                     {
                         if (effect.mType == EffectType::FeverScoreText)
                             effect.Draw(g);
                     });
}

template <class Step> void EffectMgr::Walk(Step step)
{
    for (std::list<Effect>& list : mEffects)
        for (auto it = list.begin(); it != list.end();)
        {
            if (step(*it))
                ++it;
            else
                it = list.erase(it);
        }
}

void EffectMgr::Update(bool inSlowMo)
{
    Walk([inSlowMo](Effect& e) { return e.Update(inSlowMo); });
}

void EffectMgr::UpdateSlowMo(float rate)
{
    Walk([rate](Effect& e) { return e.UpdateSlowMo(rate); });
}

void EffectMgr::Clear()
{
    for (std::list<Effect>& list : mEffects)
        list.clear();
    // A level starts here: the effects' blend modes, colours and pictures must not make the
    // driver build its programs in the middle of play.
    WarmUpDrawStates();
}

void EffectMgr::SyncState(DataSync& sync)
{
    if (sync.GetVersion() < 53)
    {
        DataSync_SyncSTLListImplSimple(sync, mEffects[0], DataSyncFunc_SyncClass<Effect>());
        if (sync.GetReader())
            Clear();
        return;
    }
    for (int i = 0; i < kNumLists; ++i)
    {
        DataSync_SyncSTLListImplSimple(sync, mEffects[i], DataSyncFunc_SyncClass<Effect>());
        if (sync.GetReader())
            // A record's layer number is the list it was stored in: a damaged one cannot make
            // SetPriority look for the effect in the wrong list.
            for (Effect& effect : mEffects[i])
                effect.SetPriorityPrv(i + kMinPriority);
    }
}

} // namespace Vask
