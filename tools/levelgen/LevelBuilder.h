#pragma once

#include "framework/graphics/VaskVector2.h"
#include "game/Field/LevelFile.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Vask
{

class Brick;
class Mover;
class Poly;

// A round-ended segment: the room a piece of a level takes, or sweeps while it moves.
struct Capsule
{
    VaskVector2 mA, mB;
    float mRadius;
};

// Lays out one level's objects: keeps the room every placed piece takes (over the whole cycle
// of its path), so that nothing new overlaps it, leaves the walls or crowds the launcher.
// Random choices come from a generator seeded by the caller; it uses only the raw 32-bit
// outputs, so the same seed gives the same level on every build.
class LevelBuilder
{
  public:
    explicit LevelBuilder(uint32_t seed);

    // A number in [low, high) and an integer in [low, high].
    float Uniform(float low, float high);
    int Int(int low, int high);
    bool Chance(float probability) { return Uniform(0, 1) < probability; }

    // Whether the room fits: inside the peg area, clear of the launcher and of every kept room.
    bool Fits(const std::vector<Capsule>& room) const;
    void Reserve(const std::vector<Capsule>& room);

    // A still blue variable peg; false (nothing added) when it does not fit.
    bool AddPeg(float x, float y, float radius = 10);
    // The peg and its mirror image across the middle of the field, both or neither.
    bool AddPegPair(float x, float y, float radius = 10);

    // Objects that follow paths: each object's room is the path it sweeps in one cycle.
    // The group is added whole or not at all; its members may pass through each other's
    // room (they move together).
    bool AddMovingGroup(const std::vector<SmartPtr<PhysObj>>& group, float margin = 4);
    // A still object of the given room.
    bool AddSolid(const SmartPtr<PhysObj>& obj, const std::vector<Capsule>& room);
    // Still bricks and round pegs, all or none; they may stand closer to each other than the gap.
    bool AddStillGroup(const std::vector<SmartPtr<PhysObj>>& group);
    // An object that takes no room (an emitter).
    void AddDecoration(const SmartPtr<PhysObj>& obj) { mObjects.push_back(obj); }

    // The room a thing following a path sweeps over one cycle, the thing being a circle of
    // radius about its position.
    static std::vector<Capsule> SweptRoom(PhysObj* obj, float radius);
    // The largest distance of a polygon's corner from its centre.
    static float Reach(const Poly& poly);
    // The room a still brick takes: capsules along the middle of its sides.
    static std::vector<Capsule> BrickRoom(Brick& brick);

    LevelFile::ObjectList& Objects() { return mObjects; }
    int PegCount() const { return mPegs; }

    // Where pegs may stand.
    float mLeft = 22, mRight = 628, mTop = 100, mBottom = 505;
    float mPivotX = 325, mPivotY = 30, mPivotClearance = 112;
    // Room between neighbours: a ball (12 across) passes between any two pegs.
    float mGap = 13;

  private:
    // Adds the objects when their room fits, keeping the room.
    bool Place(const std::vector<SmartPtr<PhysObj>>& objects, const std::vector<Capsule>& room);

    std::mt19937 mRandom;
    std::vector<Capsule> mRooms;
    LevelFile::ObjectList mObjects;
    int mPegs = 0;
};

// Makers of field objects.
SmartPtr<PhysObj> MakePeg(float x, float y, float radius = 10);
// A polygon of the given corners around (x, y), in screen-anticlockwise order.
SmartPtr<PhysObj> MakePoly(float x, float y, const std::vector<VaskVector2>& corners);
// A polygon drawn as a solid plate: a slate fill under a light rim (a polygon without a picture
// draws only its colours).
SmartPtr<PhysObj> MakePlate(float x, float y, const std::vector<VaskVector2>& corners);
// A plate of the given length and thickness through (x, y) at angle (radians, anticlockwise).
SmartPtr<PhysObj> MakeBar(float x, float y, float length, float thickness, float angle);
// A rir brick shaped as a piece of the ring about (cx, cy) of inner radius radius, thickness
// deep and sweep degrees wide, its middle in the direction angle (degrees, anticlockwise). Its
// position is the middle of the brick. Curved sides get 3 inner points: a level file leaves a
// count of 2 out and reads it back as 1.
SmartPtr<PhysObj> MakeArcBrick(float cx, float cy, float radius, float thickness, float angle, float sweep);
// A straight rir brick of the given length and thickness centred on (x, y), its long sides
// along angle (degrees, anticlockwise).
SmartPtr<PhysObj> MakeBarBrick(float x, float y, float length, float thickness, float angle);
// The offset from a ring's centre to the middle of an arc brick built about it.
VaskVector2 ArcBrickMiddle(float radius, float thickness, float angle, float sweep);
SmartPtr<Mover> MakeMover(int type, float x, float y, int radius, int time);
// Puts an object on a path at a count and moves it there.
void Ride(PhysObj* obj, const SmartPtr<Mover>& mover, int count);

} // namespace Vask
