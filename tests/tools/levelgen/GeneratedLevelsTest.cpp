/*
 * Tests the level files that the build puts in the bundle, together with the code that generates
 * them. The files are compared with the stage catalogue, rewritten byte for byte, run through the
 * rule check and examined for their mix of motion, bricks and emitters. The base level is loaded
 * separately for the parts every field shares, and is joined with each playable level for the shot
 * simulation. The bundle must therefore be built before these tests start, and the simulation
 * cases are named after the files found there.
 */
#include "TarnLib/ParserException.h"
#include "TarnLib/TempTextDir.h"
#include "framework/core/VaskString.h"
#include "game/Field/Brick.h"
#include "game/Field/Emitter.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Mover.h"
#include "game/Field/Poly.h"
#include "game/records/StageMgr.h"
#include "platform/AtomicFile.h"
#include "tools/leveldump/LevelCheck.h"
#include "tools/leveldump/ShotCoverage.h"
#include "tools/levelgen/LevelDesigns.h"
#include "tools/levelgen/StageLevels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace Vask;

namespace
{

const std::string kLevels = std::string(VASK_BINARY_DIR) + "/bundle/levels/";
// Levels that have a file in the bundle but are added to the expected names by hand, apart from
// the catalogue's stages.
const char* const kHidden[] = {"harbour", "piano", "pitcher", "tennisracket"};

// Every level file of the bundle by name, the base file first.
std::vector<std::string> LevelFileNames()
{
    std::vector<std::string> names;
    // With an error code, a missing directory gives an empty list instead of an exception. That
    // matters because PlayableLevels calls this while the tests are still being registered.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kLevels, error))
        if (entry.path().extension() == ".dat")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified. The underscore sorts before lowercase letters, which puts
    // "_base" first.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> Bytes(const std::string& name)
{
    // A file that cannot be read becomes an empty vector, leaving the caller's checks to fail.
    return ReadRegularFile(kLevels + name + ".dat", LevelFile::kMaxFileSize).value_or(std::vector<uint8_t>());
}

LevelFile::ObjectList Load(const std::string& name)
{
    std::vector<uint8_t> bytes = Bytes(name);
    LevelFile::ObjectList objects;
    LevelFile::Read(bytes.data(), bytes.size(), objects);
    return objects;
}

// Turns on fast loading, a static setting shared by the whole program. TearDown also runs after a
// fatal assert, so the setting does not leak into later tests.
class GeneratedLevels : public ::testing::Test
{
  protected:
    void SetUp() override { PhysObj::mFastLoad = true; }
    void TearDown() override { PhysObj::mFastLoad = false; }
};

// The pointers are borrowed: the list must outlive them. Matches keep the order of the file, which
// the fever bucket check relies on.
std::vector<PhysObj*> WithId(const LevelFile::ObjectList& objects, const std::string& id)
{
    std::vector<PhysObj*> found;
    for (const SmartPtr<PhysObj>& obj : objects)
        if (obj->mId == id)
            found.push_back(obj.get());
    return found;
}

} // namespace

TEST_F(GeneratedLevels, CatalogueAndFilesAgree)
{
    StageMgr catalogue(nullptr);
    catalogue.Load((kLevels + "stages.cfg").c_str());
    std::set<std::string> expected{"_base"};
    expected.insert(std::begin(kHidden), std::end(kHidden));
    for (int stage = 0; stage < catalogue.GetNumStages(); ++stage)
        for (const auto& level : catalogue.GetStageInfo(stage)->mLevels)
            expected.insert(level->mName);
    // One base file, four hidden levels and 115 from the stages. Because a set merges equal names,
    // a level listed twice would lower the count.
    EXPECT_EQ(expected.size(), 120u);
    const std::vector<std::string> files = LevelFileNames();
    // Equality works both ways: a file nobody lists fails just like a listed level without a file.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected);
}

// levelgen's own reader of the catalogue names the same levels, stage by stage, as the game's.
TEST_F(GeneratedLevels, LevelgenReadsTheCatalogueAsTheGameDoes)
{
    StageMgr catalogue(nullptr);
    catalogue.Load((kLevels + "stages.cfg").c_str());
    const std::vector<std::vector<std::string>> stages = ReadStageLevels(kLevels + "stages.cfg");
    // Fatal because the loop uses the index to ask the catalogue for the same stage.
    ASSERT_EQ(stages.size(), size_t(catalogue.GetNumStages()));
    for (size_t stage = 0; stage < stages.size(); ++stage)
    {
        std::vector<std::string> names;
        for (const auto& level : catalogue.GetStageInfo(int(stage))->mLevels)
            names.push_back(level->mName);
        // Vectors, not sets, so the order of levels within a stage has to match too.
        EXPECT_EQ(stages[stage], names) << "stage " << stage;
    }
}

TEST(StageLevels, DamagedCatalogueThrowsWithItsLine)
{
    const struct
    {
        const wchar_t* text;
        const char* expected;
    } cases[] = {
        {L"Stage \"A\"\n{\n  Level: s1l1\n}\nTips \"B\"\n{\n}\n", "stages.cfg:5"},
        {L"Stage \"A\"\n{\n  Level: s1l1\n  Stage \"B\"\n  {\n  }\n}\n", "stages.cfg:4"},
    };
    TestSupport::TempTextDir dir;
    for (const auto& c : cases)
    {
        const std::string path = dir.WriteUtf16("stages.cfg", c.text);
        try
        {
            ReadStageLevels(path);
            ADD_FAILURE() << "no error for: " << WStringToString(c.text);
        }
        catch (const ParserException& e)
        {
            EXPECT_NE(WStringToString(e.mMessage).find(c.expected), std::string::npos)
                << WStringToString(e.mMessage);
        }
    }
    // A file that does not exist raises the same exception type as a damaged one.
    EXPECT_THROW(ReadStageLevels(dir.Path("missing.cfg")), ParserException);
}

TEST_F(GeneratedLevels, EveryFileRewritesByteForByteAndPassesTheCheck)
{
    for (const std::string& name : LevelFileNames())
    {
        const std::vector<uint8_t> bytes = Bytes(name);
        LevelFile::ObjectList objects;
        LevelFile::Read(bytes.data(), bytes.size(), objects);
        std::vector<uint8_t> again;
        ASSERT_TRUE(LevelFile::Write(objects, again)) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two full
        // byte vectors.
        EXPECT_TRUE(again == bytes) << name << " rewrites differently";
        // The base file has to survive rewriting, but it is not held to the rules for levels, such
        // as the minimum of 40 variable pegs.
        if (name == "_base")
            continue;
        for (const std::string& problem : CheckLevel(objects))
            ADD_FAILURE() << name << ": " << problem;
    }
}

TEST_F(GeneratedLevels, SameBytesOnEveryBuild)
{
    std::vector<uint8_t> first, second;
    // Stage and level are indexes from 0, so 13 and 2 belong to s14l3.
    ASSERT_TRUE(LevelFile::Write(BuildStageLevel("s14l3", 13, 2), first));
    ASSERT_TRUE(LevelFile::Write(BuildStageLevel("s14l3", 13, 2), second));
    EXPECT_TRUE(first == second);
    // Building twice catches state carried from one call to the next. The bundle's file came from
    // a separate run, so this line catches differences between runs.
    EXPECT_TRUE(first == Bytes("s14l3"));
    // The vector still holds the previous level, so Write has to replace its contents rather than
    // append.
    ASSERT_TRUE(LevelFile::Write(BuildBaseLevel(), first));
    EXPECT_TRUE(first == Bytes("_base"));
}

TEST_F(GeneratedLevels, MotionGrowsThroughTheStages)
{
    auto movingPegs = [](int firstStage, int lastStage)
    {
        int moving = 0;
        for (int stage = firstStage; stage <= lastStage; ++stage)
            for (int level = 1; level <= 5; ++level)
                for (const SmartPtr<PhysObj>& obj : Load(StrFormat("s%02dl%d", stage + 1, level)))
                    moving += obj->mRirInfo.get() && obj->mMover.get() ? 1 : 0;
        return moving;
    };
    EXPECT_LT(movingPegs(0, 2), movingPegs(8, 10));
    // These are totals, not averages: this compares the 15 levels of the first three stages with
    // the 20 of the last four.
    EXPECT_LT(movingPegs(0, 2), movingPegs(19, 22));
}

TEST_F(GeneratedLevels, LevelsMixBricksStillAndMoving)
{
    int levelsWithBricks = 0, movingBricks = 0, ringPieces = 0, bars = 0, levels = 0;
    for (const std::string& name : LevelFileNames())
    {
        if (name == "_base")
            continue;
        ++levels;
        int bricks = 0;
        for (const SmartPtr<PhysObj>& obj : Load(name))
            if (auto* brick = dynamic_cast<Brick*>(obj.get()))
            {
                ++bricks;
                EXPECT_NE(brick->mRirInfo.get(), nullptr) << name;
                EXPECT_TRUE(brick->mRirInfo->mVariable) << name;
                movingBricks += brick->mMover.get() ? 1 : 0;
                ringPieces += brick->mBrickType == 0;
                bars += brick->mBrickType == 5;
                // Curved sides fit the 16-vertex drawing strip.
                EXPECT_LE(brick->mSegments, Brick::kMaxSegments) << name;
            }
        levelsWithBricks += bricks > 0;
    }
    // Integer arithmetic: 119 levels without the base give 357 / 4 = 89 levels that must have a
    // brick.
    EXPECT_GE(levelsWithBricks, levels * 3 / 4);
    EXPECT_GT(movingBricks, 0);
    EXPECT_GT(ringPieces, 0);
    EXPECT_GT(bars, 0);
}

TEST_F(GeneratedLevels, EmittersAreQuietAndWokenByObjectsOfTheirLevel)
{
    int levelsWithEmitters = 0, woken = 0, riding = 0;
    for (const std::string& name : LevelFileNames())
    {
        const LevelFile::ObjectList objects = Load(name);
        // Collected before the emitters are examined, since the object that wakes an emitter may
        // come later in the list.
        std::set<std::string> ids;
        for (const SmartPtr<PhysObj>& obj : objects)
            ids.insert(obj->mId);
        bool any = false;
        for (const SmartPtr<PhysObj>& obj : objects)
        {
            auto* emitter = dynamic_cast<Emitter*>(obj.get());
            if (!emitter)
                continue;
            any = true;
            // Play shows the particles only, never the area outline and counts.
            EXPECT_EQ(emitter->mOutlineColor, 0u) << name;
            EXPECT_FALSE(emitter->mCollidable) << name;
            riding += emitter->mMover.get() ? 1 : 0;
            // Emitters without a trigger object still count towards the level and the checks
            // above, but have no burst to test.
            if (emitter->mTriggerObj.empty())
                continue;
            EXPECT_TRUE(ids.count(emitter->mTriggerObj))
                << name << " has no \"" << emitter->mTriggerObj << "\"";
            // Asleep until the hit; each hit sets off a short burst that dies down.
            EXPECT_TRUE(emitter->mSleeping) << name;
            // Changes just the copy loaded for this test.
            emitter->Trigger();
            EXPECT_FALSE(emitter->mSleeping);
            double particles = 0;
            // Adds up the rate before each step of the curve, giving the particles released over
            // 300 updates. The total must lie between 5 and 20, and the rate must be back at zero
            // afterwards, so the burst does not go on.
            for (int step = 0; step < 300; ++step)
            {
                particles += emitter->mRateCurve.GetOutVal();
                emitter->mRateCurve.IncInVal();
            }
            EXPECT_GT(particles, 5) << name;
            EXPECT_LT(particles, 20) << name;
            EXPECT_EQ(emitter->mRateCurve.GetOutVal(), 0) << name;
            ++woken;
        }
        levelsWithEmitters += any;
    }
    EXPECT_GE(levelsWithEmitters, 20);
    EXPECT_GT(woken, 0);
    EXPECT_GT(riding, 0);
}

TEST_F(GeneratedLevels, BaseHoldsTheFieldFurniture)
{
    LevelFile::ObjectList base = Load("_base");
    EXPECT_EQ(WithId(base, "wall").size(), 2u);

    // The bucket: its hole, rims, cover, pyramid and hub bumper ride one path of radius 260.
    std::vector<PhysObj*> bucket = WithId(base, "freeball");
    for (const char* id : {"freeballcover", "bumperhole"})
        for (PhysObj* obj : WithId(base, id))
            bucket.push_back(obj);
    ASSERT_FALSE(bucket.empty());
    Mover* travel = bucket.front()->mMover.get();
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->mRadius, 260);
    int holes = 0, hubs = 0, drawnPyramid = 0;
    for (PhysObj* obj : bucket)
    {
        // Compares addresses: the file must bring back one mover shared by the parts, and separate
        // movers with equal values would fail.
        EXPECT_EQ(obj->mMover.get(), travel) << obj->mId;
        holes += obj->mShapeType == PhysObj::SHAPE_HOLE;
        hubs += obj->mImageName == "bumperc";
        drawnPyramid += obj->mId == "bumperhole" && obj->mSubId == 1;
    }
    EXPECT_EQ(holes, 1);
    EXPECT_EQ(hubs, 1);
    EXPECT_GE(drawnPyramid, 1);

    // Fever buckets: hidden below the field, raised 50 units by half a cycle.
    std::vector<PhysObj*> fever = WithId(base, "fever");
    ASSERT_EQ(fever.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        auto* hole = dynamic_cast<Hole*>(fever[i]);
        ASSERT_NE(hole, nullptr);
        // The buckets must be stored in order, numbered 1 to 5.
        EXPECT_EQ(hole->mSubId, i + 1);
        EXPECT_GT(hole->mScore, 0);
        EXPECT_FALSE(hole->IsVisible());
        EXPECT_GT(hole->GetYPos(), 560);
        hole->SetActive(true);
        // Sets the target at half the cycle without jumping there. The 200 updates that follow
        // leave time to arrive, after which the bucket must stand still at y 560, the limit it
        // started below.
        hole->SetMovingPercent(0.5f, false);
        for (int step = 0; step < 200; ++step)
            hole->Update();
        EXPECT_FALSE(hole->IsMoving());
        EXPECT_NEAR(hole->GetYPos(), 560, 0.01);
    }

    // Flippers rest with their tips down at phase 0 and are raised at half a cycle.
    std::vector<PhysObj*> flippers = WithId(base, "flipper");
    ASSERT_EQ(flippers.size(), 2u);
    for (PhysObj* obj : flippers)
    {
        auto* flipper = dynamic_cast<Poly*>(obj);
        ASSERT_NE(flipper, nullptr);
        // The field is 650 wide, so 325 is its middle. The two flippers mirror each other, with
        // opposite signs for their angles.
        const bool left = flipper->mCenterX < 325;
        const float rest = flipper->mRotation;
        EXPECT_NEAR(rest, (left ? -25 : 25) * M_PI / 180, 1e-4);
        flipper->mMover->CalcPos(flipper->mMover->mTime / 2, 0);
        // From -25 degrees at rest to 15 raised, the left flipper swings through 40 degrees. The
        // raised angle is read from the mover, since CalcPos was called on it directly and the
        // polygon was not updated.
        EXPECT_NEAR(flipper->mMover->mAngle, (left ? 15 : -15) * M_PI / 180, 1e-4);
    }
}

// In the real collision world, shots at every half degree of the launcher's range touch at
// least 90 % of each level's pegs.
class LevelShots : public ::testing::TestWithParam<std::string>
{
};

TEST_P(LevelShots, TouchNinetyPercentOfThePegs)
{
    // This suite does not derive from the GeneratedLevels fixture, so it switches fast loading on
    // and off itself.
    PhysObj::mFastLoad = true;
    LevelFile::ObjectList field = Load("_base");
    LevelFile::ObjectList level = Load(GetParam());
    // The level's objects join the base's walls and moving parts, so shots meet both.
    field.insert(field.end(), level.begin(), level.end());
    const ShotCoverage coverage = RunShots(field);
    PhysObj::mFastLoad = false;
    // 387 shots half a degree apart span 386 steps, or 193 degrees.
    EXPECT_EQ(coverage.mShots, 387);
    EXPECT_GE(coverage.Fraction(), 0.9) << coverage.mTouched << " of " << coverage.mPegs << " pegs";
}

namespace
{

std::vector<std::string> PlayableLevels()
{
    std::vector<std::string> names = LevelFileNames();
    // The base has no level of its own to play. The hidden levels stay in and must reach the same
    // coverage.
    names.erase(std::remove(names.begin(), names.end(), "_base"), names.end());
    return names;
}

} // namespace

// The level's file name becomes the end of the test name, where gtest accepts just letters, digits
// and underscores, so a level name with a hyphen would not work. The list is read when tests are
// registered, not when they run.
INSTANTIATE_TEST_SUITE_P(Generated, LevelShots, ::testing::ValuesIn(PlayableLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
