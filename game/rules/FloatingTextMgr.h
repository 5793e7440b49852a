#pragma once

#include "game/rules/FloatingText.h"

#include <list>

namespace Vask
{

class DataSync;
class TextMetrics;

// The floating texts of one game, held by value, oldest first, each with an id. A pointer from
// AddText or GetTextById stays valid until that text is erased. Every text is localised and
// measured through the manager's metrics (none: shown as set, widths 0). Main thread only.
class FloatingTextMgr
{
  public:
    explicit FloatingTextMgr(const TextMetrics* metrics = nullptr) : mMetrics(metrics) {}
    virtual ~FloatingTextMgr() = default;
    FloatingTextMgr(const FloatingTextMgr&) = delete;
    FloatingTextMgr& operator=(const FloatingTextMgr&) = delete;

    // A reset text at the end of the list with the next id (1 after a wrap to 0).
    FloatingText* AddText();
    // Erases the first text with the id; nothing when none has it.
    void EraseText(int id);
    FloatingText* GetTextById(int id);
    // One step of every text in list order; a text whose time is over is erased at once.
    virtual void Update();
    // Erases every text; the ids go on.
    virtual void Clear();
    bool AnyActive() const { return !mTexts.empty(); }
    // The last id, then the texts; reading empties the list first.
    void SyncState(DataSync& sync);
    // Where the texts are localised and measured (not owned); may be null. Setting it applies
    // to texts added or read later.
    const TextMetrics* GetMetrics() const { return mMetrics; }
    void SetMetrics(const TextMetrics* metrics) { mMetrics = metrics; }

    int mLastId = 0;
    std::list<FloatingText> mTexts;

  private:
    const TextMetrics* mMetrics;
};

} // namespace Vask
