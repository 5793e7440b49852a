#pragma once

#include "TarnLib/DataSync.h"

namespace Vask
{

// The ranges of the floats the board's records store (saved games, replay snapshots, level files
// and the opponent's copies of the field), each far wider than play and the levels ever take
// them: the field is 800 x 600 units, its objects stand and move within a few hundred units of
// it, their angles within a turn or two and their scales within a few times. A stored value
// outside its range (or not a number) marks the record as damaged, so that drawing never meets a
// place it cannot turn into pixels, nor play an angle it cannot bring back into one turn.
namespace RecordRange
{

// A place, offset or length, in board units (room for paths of the widest stored radius).
inline constexpr FloatRange kPlace{-100000.0f, 100000.0f};
// A distance moved or gained in one update step: velocities, gravity, accelerations.
inline constexpr FloatRange kStep{-1000.0f, 1000.0f};
// An angle, turn rate or phase, in radians, degrees or turns: many turns, few enough that the
// loops bringing an angle back into one turn end at once.
inline constexpr FloatRange kAngle{-10000.0f, 10000.0f};
// A scale, rate, coefficient, duration in seconds, pitch in semitones or volume.
inline constexpr FloatRange kFactor{-1000.0f, 1000.0f};

} // namespace RecordRange

} // namespace Vask
