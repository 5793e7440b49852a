#include "tools/levelgen/LevelDesigns.h"

#include "game/Field/Ball.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Mover.h"
#include "game/Field/Poly.h"
#include "tools/levelgen/LevelBuilder.h"
#include "tools/levelgen/LevelEmitters.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Vask
{

namespace
{

constexpr float kPi = 3.14159265f;

float Deg(float degrees)
{
    return degrees * kPi / 180;
}

// FNV-1a of the name: the seed of a level's layout.
uint32_t Seed(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

Line* MakeWall(float x1, float y1, float x2, float y2, const char* id)
{
    Line* line = new Line(x1, y1, x2, y2);
    line->mId = id;
    // The field's walls only stop the ball: the frame around the field shows its edges.
    line->mVisible = false;
    return line;
}

void Inactive(PhysObj* obj)
{
    obj->mCollidable = false;
    obj->mVisible = false;
}

// ---------------------------------------------------------------------------------------------
// Base file

void AddBucket(LevelFile::ObjectList& base)
{
    // Every part rides one path, so the bucket, its rims, cover and pyramid move as one.
    SmartPtr<Mover> travel = MakeMover(2, 325, 545, 260, 700);
    auto ride = [&](PhysObj* obj, const char* id)
    {
        obj->mId = id;
        Ride(obj, travel, 0);
        base.emplace_back(obj);
    };

    Hole* hole = new Hole();
    hole->SetSize(50, 16);
    hole->mImageName = "catcherb";
    ride(hole, "freeball");

    // The rims: two invisible posts that collide, and the drawn front that does not.
    for (float side : {-1.0f, 1.0f})
    {
        SmartPtr<PhysObj> post = side < 0 ? MakePoly(0, 0, {{-37, -15}, {-33, 14}, {-27, 14}, {-31, -15}})
                                          : MakePoly(0, 0, {{31, -15}, {27, 14}, {33, 14}, {37, -15}});
        post->mVisible = false;
        ride(post.get(), "freeball");
    }
    SmartPtr<PhysObj> front = MakePoly(0, 0, {{-38, -16}, {-38, 16}, {38, 16}, {38, -16}});
    front->mForeground = true;
    front->mCollidable = false;
    front->mImageName = "catchera";
    ride(front.get(), "freeball");

    // The hub under the bucket, which the pyramid's rays aim at.
    Ball* hub = new Ball(true);
    hub->SetRadius(12);
    hub->mImageName = "bumperc";
    hub->mImageDY = 24;
    hub->mForeground = true;
    hub->mCollidable = false;
    ride(hub, "freeball");

    SmartPtr<PhysObj> cover = MakePoly(0, 0, {{-36, -22}, {-36, -14}, {36, -14}, {36, -22}});
    cover->mImageName = "catchercover";
    Inactive(cover.get());
    ride(cover.get(), "freeballcover");

    // The pyramid: wings that slope down into the bucket, drawn by the sub-id 1 parts and
    // collided with by the others.
    for (int drawn = 1; drawn >= 0; --drawn)
        for (float side : {-1.0f, 1.0f})
        {
            std::vector<VaskVector2> wing{{-112, -44}, {-112, -36}, {-40, -12}, {-40, -20}};
            if (side > 0)
                wing = {{40, -20}, {40, -12}, {112, -36}, {112, -44}};
            SmartPtr<PhysObj> part = MakePoly(0, 0, wing);
            part->mSubId = drawn;
            if (drawn)
                part->mSolidColor = 0xFFE0B040;
            Inactive(part.get());
            ride(part.get(), "bumperhole");
        }
}

void AddFeverBuckets(LevelFile::ObjectList& base)
{
    const int scores[5] = {10000, 50000, 100000, 50000, 10000};
    for (int i = 0; i < 5; ++i)
    {
        Hole* hole = new Hole();
        hole->SetSize(130, 24);
        hole->mId = "fever";
        hole->mSubId = i + 1;
        hole->mScore = scores[i];
        hole->mImageName = "bonushole";
        Inactive(hole);
        // Below the field at rest; half a cycle of the upward slide lifts it 50 units.
        Ride(hole, MakeMover(11, 65 + 130 * i, 610, 100, 100), 0);
        base.emplace_back(hole);
    }
}

void AddFlippers(LevelFile::ObjectList& base)
{
    for (float side : {-1.0f, 1.0f})
    {
        const bool left = side < 0;
        SmartPtr<PhysObj> flipper = left ? MakePoly(0, 0, {{-8, -8}, {-8, 8}, {76, 4}, {76, -4}})
                                         : MakePoly(0, 0, {{-76, -4}, {-76, 4}, {8, 8}, {8, -8}});
        flipper->mId = "flipper";
        flipper->mImageName = left ? "leftbumper" : "rightbumper";
        Inactive(flipper.get());
        // A swing whose count 0 is the rest (tip 25 degrees down) and half a cycle is raised
        // (15 degrees up); the right one swings the other way. A period of 40 makes the start phase
        // of 0.75 a whole number of steps.
        SmartPtr<Mover> swing = MakeMover(left ? 9 : -9, left ? 38 : 612, 470, 0, 40);
        swing->mPhase = 0.75f;
        swing->mMaxAngle = Deg(20);
        swing->mMoveRotation = Deg(-5);
        Ride(flipper.get(), swing, 0);
        // At rest until the flipper rules raise it.
        flipper->mMoving = false;
        base.push_back(flipper);
    }
}

// ---------------------------------------------------------------------------------------------
// Moving groups: each returns the objects of one group placed about (x, y); mirror turns the
// group into its image across the middle of the field.

using Group = std::vector<SmartPtr<PhysObj>>;

struct Motion
{
    int mTime;    // period in steps
    bool mMirror; // the image across the middle: mirrored place, reversed turn
};

float MirrorX(float x, bool mirror)
{
    return mirror ? 650 - x : x;
}

// Pegs following one closed path one after another, evenly spaced in time: a ring (type 3) or
// a figure eight (type 4).
Group PegTrain(int type, float x, float y, float radius, float radius2, int pegs, const Motion& m)
{
    Group group;
    for (int i = 0; i < pegs; ++i)
    {
        SmartPtr<Mover> mover =
            MakeMover(m.mMirror ? -type : type, MirrorX(x, m.mMirror), y, int(radius), m.mTime);
        mover->mRadius2 = int(radius2);
        mover->mOffset = m.mTime * i / pegs;
        SmartPtr<PhysObj> peg = MakePeg(0, 0);
        Ride(peg.get(), mover, 0);
        group.push_back(peg);
    }
    return group;
}

Group Pendulum(float x, float y, float length, float swingDegrees, int pegs, const Motion& m)
{
    Group group;
    for (int i = 0; i < pegs; ++i)
    {
        SmartPtr<Mover> mover = MakeMover(14, MirrorX(x, m.mMirror), y, int(length - 34 * i), m.mTime);
        mover->mPhase = 0.75f;                        // hangs straight down at the middle of its swing
        mover->mOffset = m.mMirror ? m.mTime / 2 : 0; // the image swings the other way
        mover->mMaxAngle = Deg(swingDegrees);
        SmartPtr<PhysObj> peg = MakePeg(0, 0);
        Ride(peg.get(), mover, 0);
        group.push_back(peg);
    }
    return group;
}

// Pegs riding a platform to and fro; the platform is a brick when brickPlatform is set.
Group Slide(float x, float y, float reach, int pegs, bool vertical, bool brickPlatform, const Motion& m)
{
    Group group;
    const int type = vertical ? 1 : 2;
    const float cx = MirrorX(x, m.mMirror);
    SmartPtr<PhysObj> platform =
        brickPlatform ? MakeBarBrick(0, 0, 36.0f * pegs, 10, 0) : MakeBar(0, 0, 36.0f * pegs, 8, 0);
    Ride(platform.get(), MakeMover(type, cx, y + 18, int(reach), m.mTime), m.mMirror ? m.mTime / 2 : 0);
    group.push_back(platform);
    for (int i = 0; i < pegs; ++i)
    {
        const float px = cx + 36.0f * (i - (pegs - 1) / 2.0f);
        SmartPtr<PhysObj> peg = MakePeg(0, 0);
        Ride(peg.get(), MakeMover(type, px, y, int(reach), m.mTime), m.mMirror ? m.mTime / 2 : 0);
        group.push_back(peg);
    }
    return group;
}

Group Spinner(float x, float y, float length, const Motion& m)
{
    Group group;
    const float cx = MirrorX(x, m.mMirror);
    const int dir = m.mMirror ? -1 : 1;
    SmartPtr<PhysObj> bar = MakeBar(0, 0, length, 10, 0);
    Ride(bar.get(), MakeMover(8 * dir, cx, y, 0, m.mTime), 0);
    group.push_back(bar);
    // Pegs riding round the bar's two ends.
    for (int end = 0; end < 2; ++end)
    {
        SmartPtr<Mover> mover = MakeMover(3 * dir, cx, y, int(length / 2 + 16), m.mTime);
        mover->mOffset = end * m.mTime / 2;
        SmartPtr<PhysObj> peg = MakePeg(0, 0);
        Ride(peg.get(), mover, 0);
        group.push_back(peg);
    }
    return group;
}

// Arc bricks turning about (x, y) as a wheel: count pieces of one ring, each on its own
// circular path a fraction of a turn ahead of the last, turned to face along it.
Group BrickWheel(float x, float y, float radius, float thickness, int count, const Motion& m)
{
    Group group;
    const float gap = 10 / radius * 180 / kPi; // degrees: a ball cannot slip between two pieces
    const float sweep = 360.0f / float(count) - gap;
    const VaskVector2 middle = ArcBrickMiddle(radius, thickness, 0, sweep);
    for (int i = 0; i < count; ++i)
    {
        SmartPtr<Mover> spin =
            MakeMover(m.mMirror ? -13 : 13, MirrorX(x, m.mMirror), y, int(std::lround(middle.x)), m.mTime);
        spin->mOffset = m.mTime * i / count;
        SmartPtr<PhysObj> brick = MakeArcBrick(0, 0, radius, thickness, 0, sweep);
        Ride(brick.get(), spin, 0);
        group.push_back(brick);
    }
    return group;
}

// Still arc bricks along the ring about (cx, cy) from angle first to last (degrees,
// anticlockwise), gap units apart along the inner side.
Group BrickArc(float cx, float cy, float radius, float thickness, float first, float last, int count,
               float gap)
{
    Group group;
    const float gapDegrees = gap / radius * 180 / kPi;
    const float sweep = (last - first - gapDegrees * float(count - 1)) / float(count);
    for (int i = 0; i < count; ++i)
        group.push_back(MakeArcBrick(cx, cy, radius, thickness,
                                     first + sweep / 2 + float(i) * (sweep + gapDegrees), sweep));
    return group;
}

// Straight bricks end to end from (x, y) along angle (degrees), gap units apart, the first
// starting start units from (x, y).
Group BrickRow(float x, float y, float angle, float start, float length, float thickness, int count,
               float gap)
{
    Group group;
    const float a = angle * kPi / 180;
    const VaskVector2 along(std::cos(a), -std::sin(a));
    for (int i = 0; i < count; ++i)
    {
        const VaskVector2 at = VaskVector2(x, y) + along * (start + length / 2 + float(i) * (length + gap));
        group.push_back(MakeBarBrick(at.x, at.y, length, thickness, angle));
    }
    return group;
}

// ---------------------------------------------------------------------------------------------
// Stage levels

struct Difficulty
{
    float mLevel; // 0 for the first level of a pack, 1 for its last
    bool mSecondPack;
};

class StageDesigner
{
  public:
    StageDesigner(const std::string& name, int stage, int level)
        : mBuild(Seed(name)), mStage(stage), mLevel(level)
    {
        const bool second = stage >= 11;
        const int first = second ? 11 : 0;
        const int stages = second ? 12 : 11;
        const float along = (float(stage - first) + level * 0.2f) / float(stages - 0.2f);
        mHard = second ? 0.3f + 0.7f * along : along;
    }

    LevelFile::ObjectList Build()
    {
        const int moving = MovingGroups();
        for (int i = 0, placed = 0; i < 40 && placed < moving; ++i)
            placed += TryMovingGroup() ? 1 : 0;
        const int obstacles = 1 + int(mHard * 3 + 0.5f);
        for (int i = 0, placed = 0; i < 30 && placed < obstacles; ++i)
            placed += TryObstacle() ? 1 : 0;
        const int brickGroups = BrickGroups();
        for (int i = 0, placed = 0; i < 30 && placed < brickGroups; ++i)
            placed += TryBricks() ? 1 : 0;
        if (mBuild.Chance(0.25f + 0.35f * mHard))
            TryBumpers();
        // The third level of every stage has its stage's drift of particles.
        if (mLevel == 2)
            mBuild.AddDecoration(MakeAmbientEmitter(mStage));
        Pattern((mStage * 5 + mLevel * 3) % kPatterns);
        Pattern((mStage * 7 + mLevel * 2 + 4) % kPatterns);
        // Fill up to the level's peg count with scattered pairs.
        const int target = 50 + int(mHard * 30) + mBuild.Int(0, 8);
        for (int i = 0; i < 4000 && mBuild.PegCount() < target; ++i)
            mBuild.AddPegPair(mBuild.Uniform(30, 320), mBuild.Uniform(120, 490));
        return mBuild.Objects();
    }

  private:
    static constexpr int kPatterns = 10;

    int MovingGroups() const
    {
        if (mStage == 0 && mLevel < 2)
            return 0;
        return 1 + int(mHard * 3.2f) + (mLevel == 4 ? 1 : 0);
    }

    // Still brick groups: none on the very first level, more later on.
    int BrickGroups()
    {
        if (mStage == 0 && mLevel == 0)
            return 0;
        return 1 + (mBuild.Chance(0.3f + 0.4f * mHard) ? 1 : 0);
    }

    int Period(int slow, int fast) { return int(slow + (fast - slow) * mHard) + mBuild.Int(-60, 60); }

    bool TryPair(const std::function<Group(bool)>& make, bool pair)
    {
        Group group = make(false);
        if (pair)
        {
            Group image = make(true);
            group.insert(group.end(), image.begin(), image.end());
        }
        if (!mBuild.AddMovingGroup(group))
            return false;
        mPlaced = group;
        return true;
    }

    bool TryMovingGroup()
    {
        const int kind = mBuild.Int(0, mHard > 0.25f ? 5 : 4);
        const float y = mBuild.Uniform(190, 420);
        const bool pair = mBuild.Chance(0.6f);
        const float x = pair ? mBuild.Uniform(110, 230) : 325;
        const int time = Period(1500, 520);
        switch (kind)
        {
        case 0:
        {
            const float radius = mBuild.Uniform(42, pair ? 70 : 95);
            const int pegs = std::max(5, int(2 * kPi * radius / 34));
            const bool trail = mStage >= 3 && mBuild.Chance(0.4f);
            if (!TryPair([=](bool m) { return PegTrain(3, x, y, radius, 0, pegs, {time, m}); }, pair))
                return false;
            // A glow follows the ring's first peg round.
            if (trail)
            {
                const SmartPtr<PhysObj>& lead = mPlaced.front();
                mBuild.AddDecoration(MakeTrailEmitter(lead->mMover, lead->mMoveUpdateCnt));
            }
            return true;
        }
        case 1:
        {
            const float length = mBuild.Uniform(100, 150);
            const float top = mBuild.Uniform(130, 190);
            return TryPair([=](bool m) { return Pendulum(x, top, length, 35, 3, {time, m}); }, pair);
        }
        case 2:
        {
            const bool vertical = mBuild.Chance(0.3f);
            const float reach = mBuild.Uniform(35, pair ? 70 : 140);
            const int pegs = mBuild.Int(2, pair ? 3 : 5);
            const bool brick = mBuild.Chance(0.5f);
            return TryPair(
                [=](bool m) {
                    return Slide(x, y, reach, pegs, vertical, brick, {time, m});
                },
                pair);
        }
        case 3:
        {
            const float length = mBuild.Uniform(70, 110);
            return TryPair([=](bool m) { return Spinner(x, y, length, {time, m}); }, pair);
        }
        case 4:
        {
            const float radius = mBuild.Uniform(40, pair ? 60 : 90);
            return TryPair(
                [=](bool m) {
                    return PegTrain(4, x, y, radius, radius * 1.2f, 5, {time, m});
                },
                pair);
        }
        default:
        {
            const float radius = mBuild.Uniform(32, pair ? 48 : 64);
            const int pieces = mBuild.Int(4, 6);
            return TryPair([=](bool m) { return BrickWheel(x, y, radius, 14, pieces, {time, m}); }, pair);
        }
        }
    }

    // A still group of bricks: domes, side arcs or sloping rows, mostly mirrored.
    bool TryBricks()
    {
        const float thickness = mBuild.Uniform(13, 18);
        switch (mBuild.Int(0, 3))
        {
        case 0:
        {
            // A dome over the middle, or a pair of domes: its hollow faces down, so no ball
            // rests in it. Open gaps let the ball drop through.
            const bool pair = mBuild.Chance(0.5f);
            const float x = pair ? mBuild.Uniform(120, 220) : 325;
            const float y = mBuild.Uniform(230, 440);
            const float radius = mBuild.Uniform(50, pair ? 75 : 110);
            const float span = mBuild.Uniform(80, 150);
            // An odd count puts a brick, not a gap, at the top.
            const int count = std::max(3, int(span / 26)) | 1;
            const float gap = mBuild.Chance(0.35f) ? 16.0f : 3.0f;
            Group group = BrickArc(x, y, radius, thickness, 90 - span / 2, 90 + span / 2, count, gap);
            if (pair)
            {
                Group image =
                    BrickArc(650 - x, y, radius, thickness, 90 - span / 2, 90 + span / 2, count, gap);
                group.insert(group.end(), image.begin(), image.end());
            }
            return mBuild.AddStillGroup(group);
        }
        case 1:
        {
            // Arcs that face each other across the middle: the left one bends round a centre
            // to its right, so it holds no ball either.
            const float x = mBuild.Uniform(150, 260);
            const float y = mBuild.Uniform(220, 420);
            const float radius = mBuild.Uniform(60, 110);
            const float span = mBuild.Uniform(60, 110);
            const int count = std::max(2, int(span / 24));
            Group group = BrickArc(x, y, radius, thickness, 180 - span / 2, 180 + span / 2, count, 3);
            Group image = BrickArc(650 - x, y, radius, thickness, -span / 2, span / 2, count, 3);
            group.insert(group.end(), image.begin(), image.end());
            return mBuild.AddStillGroup(group);
        }
        case 2:
        {
            // A roof: two rows sloping down from a peg at the apex, so the ball rolls off
            // either side and never settles in a notch between the top bricks.
            const float x = mBuild.Chance(0.5f) ? 325 : mBuild.Uniform(150, 220);
            const float y = mBuild.Uniform(200, 400);
            const float slope = mBuild.Uniform(16, 32);
            const float length = mBuild.Uniform(34, 50);
            const int count = mBuild.Int(2, x == 325 ? 4 : 2);
            const float start = 13;
            Group group;
            auto roof = [&](float ax)
            {
                group.push_back(MakePeg(ax, y));
                Group left = BrickRow(ax, y, 180 + slope, start, length, thickness, count, 3);
                Group right = BrickRow(ax, y, -slope, start, length, thickness, count, 3);
                group.insert(group.end(), left.begin(), left.end());
                group.insert(group.end(), right.begin(), right.end());
            };
            roof(x);
            if (x != 325)
                roof(650 - x);
            return mBuild.AddStillGroup(group);
        }
        default:
        {
            // Ramps along the walls, sloping down toward the middle and away again.
            const float y = mBuild.Uniform(220, 430);
            const float slope = mBuild.Uniform(18, 34);
            const float length = mBuild.Uniform(36, 48);
            const int count = mBuild.Int(2, 3);
            Group group = BrickRow(24, y, -slope, 0, length, thickness, count, 3);
            Group image = BrickRow(626, y, 180 + slope, 0, length, thickness, count, 3);
            group.insert(group.end(), image.begin(), image.end());
            return mBuild.AddStillGroup(group);
        }
        }
    }

    bool TryObstacle()
    {
        const float x = mBuild.Uniform(70, 250);
        const float y = mBuild.Uniform(180, 470);
        switch (mBuild.Int(0, 3))
        {
        case 0:
        {
            // Slanted bars, mirrored.
            const float length = mBuild.Uniform(50, 90);
            const float angle = Deg(mBuild.Uniform(-35, 35));
            SmartPtr<PhysObj> a = MakeBar(x, y, length, 10, angle);
            SmartPtr<PhysObj> b = MakeBar(650 - x, y, length, 10, kPi - angle);
            return AddSolids({a, b}, length / 2 + 6);
        }
        case 1:
        {
            // Diamonds.
            const float size = mBuild.Uniform(14, 24);
            const std::vector<VaskVector2> diamond{{0, -size}, {-size, 0}, {0, size}, {size, 0}};
            return AddSolids({MakePlate(x, y, diamond), MakePlate(650 - x, y, diamond)}, size + 2);
        }
        case 2:
        {
            // Deflector lines along the walls, pointing the ball back inward.
            const float top = mBuild.Uniform(200, 420);
            const SmartPtr<PhysObj> left = new Line(0, top, 46, top + 40);
            const SmartPtr<PhysObj> right = new Line(650, top, 604, top + 40);
            return mBuild.AddSolid(left, {{{0, top}, {46, top + 40}, 3}}) &&
                   mBuild.AddSolid(right, {{{650, top}, {604, top + 40}, 3}});
        }
        default:
        {
            // A single bar across the middle, tilted.
            const float length = mBuild.Uniform(60, 110);
            const float angle = Deg(mBuild.Uniform(-20, 20));
            return AddSolids({MakeBar(325, y, length, 10, angle)}, length / 2 + 6);
        }
        }
    }

    // Still solid objects, each taking a circle of the given radius about its centre.
    bool AddSolids(const std::vector<SmartPtr<PhysObj>>& objects, float radius)
    {
        std::vector<Capsule> room;
        for (const SmartPtr<PhysObj>& obj : objects)
            room.push_back({{obj->GetXPos(), obj->GetYPos()}, {obj->GetXPos(), obj->GetYPos()}, radius});
        if (!mBuild.Fits(room))
            return false;
        for (size_t i = 0; i < objects.size(); ++i)
            mBuild.AddSolid(objects[i], {room[i]});
        return true;
    }

    void TryBumpers()
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            const float x = mBuild.Uniform(80, 240), y = mBuild.Uniform(220, 440);
            std::vector<SmartPtr<PhysObj>> pair;
            for (float bx : {x, 650 - x})
            {
                Ball* bumper = new Ball(true);
                bumper->SetRadius(15);
                bumper->SetPos(bx, y);
                bumper->mId = "lbump";
                bumper->mImageName = attempt % 2 ? "bumperb" : "bumpera";
                pair.emplace_back(bumper);
            }
            if (AddSolids(pair, 17))
            {
                // Every hit on a bumper sets off sparks over both.
                for (const SmartPtr<PhysObj>& bumper : pair)
                    mBuild.AddDecoration(MakeBurstEmitter(bumper->GetXPos(), bumper->GetYPos(), "lbump"));
                return;
            }
        }
    }

    void Pattern(int kind)
    {
        Builder& b = mBuild;
        switch (kind)
        {
        case 0: // staggered rows
        {
            const float dx = b.Uniform(46, 56), dy = b.Uniform(40, 48), top = b.Uniform(130, 170);
            for (int row = 0; top + row * dy < 480; ++row)
                for (float x = 325 - (row % 2) * dx / 2; x > 20; x -= dx)
                    b.AddPegPair(x, top + row * dy);
            break;
        }
        case 1: // concentric arcs
        {
            const float cy = b.Uniform(80, 160);
            for (float r = 160; r < 400; r += b.Uniform(44, 56))
                for (float a = Deg(200); a < Deg(270); a += 34 / r)
                    b.AddPegPair(325 + r * std::cos(a), cy - r * std::sin(a));
            break;
        }
        case 2: // spirals
        {
            const float cx = b.Uniform(150, 190), cy = b.Uniform(280, 330);
            for (float t = 0.6f; t < 4.6f * kPi; t += 0.05f)
            {
                const float r = 12 * t;
                b.AddPegPair(cx + r * std::cos(t), cy - r * std::sin(t));
            }
            break;
        }
        case 3: // diamonds of pegs
        {
            const int rows = b.Int(2, 3);
            for (int d = 0; d < 4; ++d)
            {
                const float cx = b.Uniform(60, 290), cy = b.Uniform(150, 460);
                for (int i = -rows; i <= rows; ++i)
                    for (int j = -(rows - std::abs(i)); j <= rows - std::abs(i); j += 1)
                        b.AddPegPair(cx + j * 36, cy + i * 30);
            }
            break;
        }
        case 4: // waves
        {
            const float amp = b.Uniform(20, 40), freq = b.Uniform(0.012f, 0.022f);
            for (float y = b.Uniform(140, 170); y < 480; y += b.Uniform(70, 90))
                for (float x = 325; x > 20; x -= 34)
                    b.AddPegPair(x, y + amp * std::sin((x - 325) * freq));
            break;
        }
        case 5: // ladders: columns of pegs
        {
            const float dy = b.Uniform(34, 40);
            for (float x = b.Uniform(40, 60); x < 325; x += b.Uniform(70, 90))
                for (float y = b.Uniform(150, 220); y < 480; y += dy)
                    b.AddPegPair(x, y);
            break;
        }
        case 6: // chevrons
        {
            for (float top = b.Uniform(130, 160); top < 460; top += b.Uniform(75, 95))
                for (int i = 0; i < 9; ++i)
                    b.AddPegPair(325 - 34 * i, top + 14 * i);
            break;
        }
        case 7: // still rings of pegs
        {
            for (int ring = 0; ring < 4; ++ring)
            {
                const float cx = b.Uniform(80, 260), cy = b.Uniform(160, 440), r = b.Uniform(36, 56);
                const int pegs = int(2 * kPi * r / 34);
                for (int i = 0; i < pegs; ++i)
                    b.AddPegPair(cx + r * std::cos(2 * kPi * i / pegs),
                                 cy + r * std::sin(2 * kPi * i / pegs));
            }
            break;
        }
        case 8: // a funnel toward the middle
        {
            for (int i = 0; i < 10; ++i)
            {
                b.AddPegPair(40 + 26 * i, 160 + 24 * i);
                b.AddPegPair(40 + 26 * i, 230 + 24 * i);
            }
            break;
        }
        default: // scattered clusters
        {
            for (int cluster = 0; cluster < 6; ++cluster)
            {
                const float cx = b.Uniform(60, 300), cy = b.Uniform(140, 470);
                for (int i = 0; i < 5; ++i)
                    b.AddPegPair(cx + b.Uniform(-40, 40), cy + b.Uniform(-30, 30));
            }
            break;
        }
        }
    }

    using Builder = LevelBuilder;
    LevelBuilder mBuild;
    Group mPlaced; // the last moving group placed
    int mStage, mLevel;
    float mHard;
};

// ---------------------------------------------------------------------------------------------
// Hidden levels

LevelFile::ObjectList Harbour()
{
    LevelBuilder b(Seed("harbour"));
    // Two claws holding the harbour mouth, boats rocking on the water, lanterns along the pier.
    for (float side : {-1.0f, 1.0f})
    {
        SmartPtr<PhysObj> claw =
            MakePoly(325 + side * 170, 260, {{-22, -14}, {-22, 14}, {22, 14}, {22, -14}});
        claw->mImageName = side < 0 ? "lobsterclawl" : "lobsterclawr";
        b.AddSolid(claw, {{{325 + side * 170, 260}, {325 + side * 170, 260}, 28}});
    }
    for (int boat = 0; boat < 3; ++boat)
    {
        Group hull;
        const float cx = 140 + 185 * boat;
        for (int i = 0; i < 5; ++i)
        {
            SmartPtr<Mover> rock =
                MakeMover(1, cx + 34 * (i - 2), 420 + std::abs(i - 2) * -8, 12, 400 + boat * 60);
            SmartPtr<PhysObj> peg = MakePeg(0, 0);
            Ride(peg.get(), rock, boat * 80);
            hull.push_back(peg);
        }
        b.AddMovingGroup(hull);
    }
    for (float x = 50; x <= 600; x += 40)
        b.AddPeg(x, 160 + 20 * std::sin(x / 60));
    for (float y = 220; y <= 360; y += 36)
        for (float x = 60; x < 325; x += 44)
            b.AddPegPair(x, y);
    b.AddDecoration(MakeAmbientEmitter(6)); // bubbles rise from the harbour floor
    return b.Objects();
}

LevelFile::ObjectList Piano()
{
    LevelBuilder b(Seed("piano"));
    // White keys as pegs in columns, black keys as bricks above them.
    for (int key = 0; key < 14; ++key)
        for (int row = 0; row < 5; ++row)
            b.AddPeg(35 + 44 * key, 300 + 36 * row);
    Group blackKeys;
    for (int key = 0; key < 13; ++key)
        if (key % 7 != 2 && key % 7 != 6)
            blackKeys.push_back(MakeBarBrick(57 + 44 * key, 250, 22, 36, 0));
    b.AddStillGroup(blackKeys);
    for (int note = 0; note < 12; ++note)
        b.AddPeg(60 + 48 * note, 150 + 30 * std::sin(note * 0.9f));
    return b.Objects();
}

LevelFile::ObjectList Pitcher()
{
    LevelBuilder b(Seed("pitcher"));
    // The jug's outline, its handle, and water pouring from its spout.
    for (float a = 0; a < 2 * kPi; a += 0.28f)
        b.AddPeg(300 + 120 * std::cos(a), 340 + 130 * std::sin(a));
    for (float a = -1.2f; a < 1.2f; a += 0.5f)
        b.AddPeg(420 + 70 * std::cos(a), 340 + 70 * std::sin(a));
    // Drops falling from the spout at one speed, so they keep their spacing.
    Group water;
    for (int drop = 0; drop < 6; ++drop)
    {
        SmartPtr<Mover> fall = MakeMover(-11, 140, 240, 0, 600);
        fall->mRadius2 = 216;
        fall->mOffset = drop * 100;
        SmartPtr<PhysObj> peg = MakePeg(0, 0);
        Ride(peg.get(), fall, 0);
        water.push_back(peg);
    }
    b.AddMovingGroup(water);
    for (float x = 230; x <= 370; x += 35)
        for (float y = 300; y <= 400; y += 36)
            b.AddPeg(x, y);
    return b.Objects();
}

LevelFile::ObjectList TennisRacket()
{
    LevelBuilder b(Seed("tennisracket"));
    // The frame, the strings inside it, the handle, and a ball bouncing beside it.
    for (float a = 0; a < 2 * kPi; a += 0.28f)
        b.AddPeg(325 + 110 * std::cos(a), 270 + 130 * std::sin(a));
    for (float x = 255; x <= 395; x += 35)
        for (float y = 190; y <= 350; y += 40)
            b.AddPeg(x, y);
    SmartPtr<PhysObj> handle = MakeBar(325, 472, 64, 14, kPi / 2);
    b.AddSolid(handle, {{{325, 440}, {325, 504}, 7}});
    SmartPtr<Mover> bounce = MakeMover(1, 530, 330, 120, 300);
    Ball* ball = new Ball(true);
    ball->SetRadius(15);
    ball->mId = "lbump";
    ball->mImageName = "bumpera";
    Ride(ball, bounce, 0);
    if (b.AddMovingGroup({SmartPtr<PhysObj>(ball)}))
    {
        // Sparks ride along with the bouncing ball and burst when it is hit.
        SmartPtr<PhysObj> sparks = MakeBurstEmitter(0, 0, "lbump");
        Ride(sparks.get(), bounce, 0);
        b.AddDecoration(sparks);
    }
    for (float y = 150; y <= 470; y += 40)
        b.AddPeg(90, y);
    return b.Objects();
}

} // namespace

LevelFile::ObjectList BuildBaseLevel()
{
    LevelFile::ObjectList base;
    base.emplace_back(MakeWall(0, 560, 0, -40, "wall"));
    base.emplace_back(MakeWall(650, -40, 650, 560, "wall"));
    base.emplace_back(MakeWall(650, -40, 0, -40, ""));
    AddBucket(base);
    AddFeverBuckets(base);
    AddFlippers(base);
    return base;
}

LevelFile::ObjectList BuildStageLevel(const std::string& name, int stage, int level)
{
    return StageDesigner(name, stage, level).Build();
}

LevelFile::ObjectList BuildHiddenLevel(const std::string& name)
{
    if (name == "harbour")
        return Harbour();
    if (name == "piano")
        return Piano();
    if (name == "pitcher")
        return Pitcher();
    if (name == "tennisracket")
        return TennisRacket();
    return {};
}

} // namespace Vask
