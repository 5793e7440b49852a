/*
 * Turns what the rules report and ask into lines of text, kept in order in one record. Hear
 * unpacks an event and the question overrides pass their arguments, both through Heard, which
 * joins a word and its numbers by way of the Word overloads. Hear also tracks the ball tube's
 * count from the events that change it.
 */
#include "tools/rulesim/HeardRules.h"

#include "game/Field/PhysObj.h"

#include <cstdio>
#include <tuple>
#include <utility>
#include <variant>

namespace Vask
{

namespace
{

std::string Word(int value)
{
    return std::to_string(value);
}

std::string Word(bool value)
{
    return value ? "1" : "0";
}

// Rounded to one decimal: 3.14159 becomes "3.1".
std::string Word(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

std::string Word(const std::string& value)
{
    return value;
}

} // namespace

template <class... Numbers> void HeardRules::Heard(const char* name, Numbers... numbers)
{
    std::string event = name;
    ((event += " " + Word(numbers)), ...);
    mHeard.push_back(std::move(event));
}

void HeardRules::Hear(const RulesEvent& event)
{
    std::visit([this](const auto& heard)
               { std::apply([&](auto... numbers) { Heard(heard.kWord, numbers...); }, heard.Numbers()); },
               event);
    // Earned balls add to the count, one at a time when from the bottom, whatever mCount says; the
    // other two events replace it. From 3, earning 2 gives 5, and a cashed ball reporting 4 left
    // sets 4.
    if (const auto* earned = std::get_if<RulesEvents::BallsEarned>(&event))
        mTubeBalls += earned->mFromBottom ? 1 : earned->mCount;
    else if (const auto* shown = std::get_if<RulesEvents::BallsShown>(&event))
        mTubeBalls = shown->mBalls;
    else if (const auto* cashed = std::get_if<RulesEvents::TubeBallCashed>(&event))
        mTubeBalls = cashed->mBallsLeft;
}

std::vector<std::string> HeardRules::TakeHeard()
{
    return std::exchange(mHeard, {});
}

bool HeardRules::BucketGlow(bool pyramid)
{
    Heard("bucket-glow", pyramid);
    return false;
}

bool HeardRules::CameoWanted(bool fromRight, int delay, int seed)
{
    Heard("cameo", fromRight, delay, seed);
    return true;
}

bool HeardRules::DuelRulesWanted(bool scroll)
{
    Heard("duel-rules", scroll);
    return false;
}

bool HeardRules::TipMarked(int tip)
{
    Heard("tip", tip);
    return false;
}

} // namespace Vask
