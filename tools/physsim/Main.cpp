// physsim: builds a small level (round pegs, walls, a polygon, a linked pair of holes and a
// bucket), round-trips it through the level records, fires three balls and runs the collision
// world update by update, printing every contact and where each ball ends.
//
//   physsim [--updates N]

#include "TarnLib/DataSync.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Poly.h"
#include "tools/toolargs/ToolArgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

using ObjectList = std::list<SmartPtr<PhysObj>>;

// Written at the head of the level record by SyncLevel, ahead of the objects.
constexpr int kLevelVersion = 87;

// Every object goes straight from new into a SmartPtr of the list, which the caller then holds.
// The exit hole is in the list as well as being pointed to by the entry hole.
ObjectList BuildLevel()
{
    ObjectList level;
    // Walls around the field.
    level.emplace_back(new Line(75, 40, 75, 600));
    level.emplace_back(new Line(725, 600, 725, 40));
    // There is no fourth wall: the bottom stays open, so balls can fall past y 620, where main
    // takes them out.
    level.emplace_back(new Line(725, 40, 75, 40));
    // Staggered rows of pegs.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col)
        {
            Ball* peg = new Ball(true);
            peg->SetIsRir(true);
            // Odd rows are shifted by 30, half the spacing of 60: row 0 starts at (150, 200), row
            // 1 at (180, 250).
            peg->SetPos(static_cast<float>(150 + col * 60 + (row % 2) * 30),
                        static_cast<float>(200 + row * 50));
            level.emplace_back(peg);
        }
    // A ramp.
    Poly* ramp = new Poly();
    ramp->mCenterX = 400;
    ramp->mCenterY = 470;
    // Corners anticlockwise on the screen, so the edges face out.
    for (auto [x, y] : {std::pair{-80.0f, 0.0f}, {-80.0f, 10.0f}, {80.0f, 30.0f}, {80.0f, 20.0f}})
        ramp->AddPoint(x, y);
    ramp->Close();
    level.emplace_back(ramp);
    // A hole whose exit sits near the top, and a bucket without an exit.
    Hole* exit = new Hole();
    exit->SetPos(650, 100);
    exit->mCollidable = false; // only a way out
    Hole* entry = new Hole();
    entry->SetPos(160, 560);
    entry->mExitHole = exit;
    entry->mOutDelay = 30;
    Hole* bucket = new Hole();
    bucket->SetPos(450, 590);
    bucket->SetSize(120, 20);
    level.emplace_back(exit);
    level.emplace_back(entry);
    level.emplace_back(bucket);
    return level;
}

// One routine serves both directions, so the written and the read layout cannot drift apart. The
// version goes first because the stream must have it set before the objects are synced; when
// reading, the stored value replaces the constant.
void SyncLevel(DataSync& sync, ObjectList& level)
{
    int version = kLevelVersion;
    sync.SyncLong(version);
    sync.SetVersion(version);
    DataSync_SyncSTLListImplSimple(sync, level, DataSyncFunc_SyncSmartPtrFactory<PhysObj>());
}

// The level as a level file stores it, read back: the run sees what the records keep.
ObjectList RoundTrip(ObjectList level)
{
    // A static shared by all objects: writing and reading both run under type 1, and it goes back
    // to 0 before the simulation starts.
    PhysObj::mSyncType = 1;
    PhysObj::mFastLoad = true;
    DataSync writer;
    DataWriter* out = writer.StartWriteMemory(4096);
    SyncLevel(writer, level);
    // A copy of the writer's buffer, declared before the reader so that it outlives it.
    std::vector<unsigned char> bytes(static_cast<const unsigned char*>(out->GetDataPtr()),
                                     static_cast<const unsigned char*>(out->GetDataPtr()) +
                                         out->GetDataLen());
    ObjectList read;
    DataSync reader;
    reader.StartReadMemory(bytes.data(), bytes.size(), false);
    SyncLevel(reader, read);
    // Links between objects, such as the entry hole's mExitHole, can be connected only once the
    // whole list has been read.
    reader.SyncPointers();
    PhysObj::mSyncType = 0;
    std::printf("level: %zu objects, %zu bytes\n", read.size(), bytes.size());
    return read;
}

// No name is longer than seven letters, the width of its column in the trace.
const char* KindName(const PhysObj* obj)
{
    switch (obj->mShapeType)
    {
    case PhysObj::SHAPE_HOLE:
        return "hole";
    case PhysObj::SHAPE_BALL:
        return "ball";
    case PhysObj::SHAPE_RIR_BALL:
        return "peg";
    case PhysObj::SHAPE_LINE:
        return "wall";
    case PhysObj::SHAPE_POLY:
        return "polygon";
    default:
        return "object";
    }
}

const char kUsage[] = "usage: physsim [--updates N]\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "physsim", kUsage, {{"updates", true}});
    if (!args.operands.empty())
        VaskTool::UsageError("physsim", kUsage, "no other argument than --updates");
    // Text that does not begin with a number gives 0 and so fails the test below.
    const int updates = std::atoi(args.Value("updates", "1200").c_str());
    if (updates <= 0)
        VaskTool::UsageError("physsim", kUsage, "--updates needs a count above 0");

    ObjectList level = RoundTrip(BuildLevel());
    CollisionMgr world;
    for (auto& obj : level)
        world.AddObj(obj.get());

    // Balls fired one after another from the launcher's place, at angles around straight down.
    std::vector<SmartPtr<Ball>> balls;
    const float angles[] = {3.7f, 4.1f, 5.6f};
    for (float angle : angles)
    {
        Ball* ball = new Ball(false);
        ball->SetAbsPos(400 + 20 * static_cast<float>(balls.size()), 70);
        // Screen y grows downwards, hence the minus sign. At 3.7 radians the velocity is about
        // (-5.09, 3.18), down to the left; at 5.6 it is about (4.65, 3.79), down to the right.
        ball->SetVelocity(6 * std::cos(angle), -6 * std::sin(angle));
        ball->AddedToGame();
        balls.emplace_back(ball);
        world.AddObj(ball);
    }

    int contacts = 0;
    for (int update = 1; update <= updates && !balls.empty(); ++update)
    {
        // Level objects and balls are updated before the world looks for contacts, so contacts are
        // found from this update's state.
        for (auto& obj : level)
            obj->Update();
        for (auto& ball : balls)
            ball->Update();
        world.Update(true);
        for (auto& ball : balls)
            if (!ball->mMoved && !ball->mFixed)
                ball->DoNonCollideUpdate();

        for (const CollisionInfo& info : world.mCollisions)
        {
            ++contacts;
            Ball* ball = info.mBall.get();
            PhysObj* obj = info.mObj.get();
            std::printf("%5d ball %d %-7s %3d at (%.2f, %.2f) velocity (%.3f, %.3f)\n", update, ball->mSortId,
                        KindName(obj), obj->mSortId, ball->GetX(), ball->GetY(), ball->mVelX, ball->mVelY);
            // The contact is already counted and printed. Only holes need more, and a ball whose
            // exit delay is still running must not be sent off a second time.
            if (obj->mShapeType != PhysObj::SHAPE_HOLE || ball->mHoleOutDelay > 0)
                continue;
            // The shape test above is what makes this cast valid.
            auto* hole = static_cast<Hole*>(obj);
            if (hole->mExitHole.get())
                ball->SetHoleOut(hole->mExitHole.get(), hole->mOutDelay);
            else
            {
                std::printf("%5d ball %d caught\n", update, ball->mSortId);
                ball->SetActive(false);
                // 1000 is beyond the limit of 620 tested below, so the ball is removed within this
                // same update.
                ball->mY = 1000; // leaves below
            }
        }
        // Emptied once handled, so no contact is counted again in the next update.
        world.mCollisions.clear();

        // Balls are removed only after the contacts are done with, since one ball may appear in
        // several of them.
        for (auto it = balls.begin(); it != balls.end();)
        {
            Ball* ball = it->get();
            if (ball->GetY() > 620)
            {
                if (ball->IsVisible())
                    std::printf("%5d ball %d left the field at x %.2f\n", update, ball->mSortId,
                                ball->GetX());
                // The world must let go of the ball before erase drops the list's reference to it.
                world.RemoveObj(ball);
                it = balls.erase(it);
            }
            else
                ++it;
        }
    }
    for (auto& ball : balls)
    {
        std::printf("ball %d still in play at (%.2f, %.2f)\n", ball->mSortId, ball->GetX(), ball->GetY());
        world.RemoveObj(ball.get());
    }
    std::printf("%d contacts\n", contacts);
    // balls is declared after world and is therefore destroyed first, so the world is emptied
    // while its objects still exist.
    world.Clear();
    return 0;
}
