#pragma once

#include "game/rules/QuietRulesListener.h"
#include "game/rules/RulesEvent.h"

#include <string>
#include <vector>

namespace Vask
{

// A screen for rules that run on a bare play field: writes down every event the rules report,
// one word with its numbers each ("sound 628 0", "score 0 10 0", "fever 0 1"), and answers their
// questions as the quiet listener does (no dialog, the frame settled, no profile, statistics or
// replay snapshots), but for the renderer's kind, the board's updates, which it counts, and the
// ball tube, whose count it keeps from the events it heard.
class HeardRules : public QuietRulesListener
{
  public:
    explicit HeardRules(bool accelerated) : mAccelerated(accelerated) {}

    // The events heard since the last call, in order; the record starts empty again.
    std::vector<std::string> TakeHeard();
    // Adds an event of the field's own (a sound, a crackle) to the record.
    void Note(const std::string& event) { mHeard.push_back(event); }
    // One more board update.
    void CountUpdate() { ++mUpdates; }
    // Writes down an event of the rules by its word and numbers.
    void Hear(const RulesEvent& event);

    bool BucketGlow(bool pyramid) override;
    bool CameoWanted(bool fromRight, int delay, int seed) override;
    bool DuelRulesWanted(bool scroll) override;

    bool Accelerated() const override { return mAccelerated; }
    BallTube Tube() const override { return {.mBalls = mTubeBalls}; }

    bool TipMarked(int tip) override;
    int UpdateCount() const override { return mUpdates; }

  private:
    // Writes down name followed by the numbers given, separated by spaces.
    template <class... Numbers> void Heard(const char* name, Numbers... numbers);

    bool mAccelerated;
    int mUpdates = 0;
    int mTubeBalls = 0;
    std::vector<std::string> mHeard;
};

} // namespace Vask
