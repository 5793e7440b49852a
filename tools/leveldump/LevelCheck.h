#pragma once

#include "framework/graphics/VaskVector2.h"
#include "game/Field/LevelFile.h"

#include <string>
#include <vector>

namespace Vask
{

// What a playable level needs of its pegs, checked over the whole motion of every path.
struct LevelRules
{
    int mMinVariablePegs = 40;
    int mMinHighPegs = 8; // pegs above mHighLine at the start
    float mHighLine = 350;
    float mFieldWidth = 650; // the walls stand at x 0 and x 650
    float mFieldHeight = 560;
    float mPivotX = 325, mPivotY = 30;
    float mPivotClearance = 100; // no peg centre nearer the launcher's pivot
    int mSamples = 48;           // moments of the longest path's cycle that are checked
};

// Where an object following a path stands steps from now; its path's outputs are put back.
// Without a path, where it stands.
VaskVector2 PathPositionAfter(PhysObj* obj, int steps);
// The same, with the turn (radians) a polygon on that path then has: the path's angle, or the
// polygon's own rotation without a path.
VaskVector2 PathPoseAfter(PhysObj* obj, int steps, float& angle);

// The problems of a level's objects, one sentence each; empty when the level passes. Pegs,
// round or polygonal (bricks), must stay inside the walls, away from the launcher and clear of
// each other and of the static solid objects at every checked moment.
std::vector<std::string> CheckLevel(const LevelFile::ObjectList& objects,
                                    const LevelRules& rules = LevelRules());

} // namespace Vask
