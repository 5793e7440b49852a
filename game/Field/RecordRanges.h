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

// The integers that feed arithmetic, an index or a loop, likewise: far wider than play takes them,
// narrow enough that a few of them add, subtract or step on within an int.

// A count of update steps: a frame, a timer or countdown, a delay, a key frame's time, a tick.
// 10^8 steps are more than eleven days of play at 100 steps a second.
inline constexpr IntRange kSteps{-100000000, 100000000};
// Points: a score, a shot's score or subtotal, a bonus, a shown score. Whole adventures score a
// few million.
inline constexpr IntRange kPoints{-100000000, 100000000};
// A number of things, or a small setting: pegs, balls, hits, shots, turns, lights, a speed in
// thousandths, a value of a few hundred a marker (-1) may stand for.
inline constexpr IntRange kCount{-100000, 100000};
// A place or length in whole board units or pixels.
inline constexpr IntRange kPixels{-100000, 100000};
// An id that counts up as things are made (texts, sort order, shots).
inline constexpr IntRange kId{-1000000000, 1000000000};

} // namespace RecordRange

} // namespace Vask
