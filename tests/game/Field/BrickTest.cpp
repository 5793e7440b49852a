/*
 * Checks how a brick turns its type, segment count and radius into a closed outline with four
 * named corners, how that brick passes through a record, and how the outline becomes a textured
 * triangle strip. Make builds the outline through InitFromParams, and the tests then read the
 * brick's members directly. Write and Read send a brick through the same SyncState call, so one
 * test can compare both directions. The strip tests add an image and a rir mark, without which
 * ConfigureBrick builds no strip.
 */
#include "game/Field/Brick.h"

#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

class BrickTest : public VaskTest::FieldObjectTest
{
  protected:
    // The fields are set before InitFromParams because the outline is derived from them. A test
    // that changes one later has to call InitFromParams again before the points follow.
    SmartPtr<Brick> Make(int type, int segments, float radius = 35)
    {
        SmartPtr<Brick> brick = new Brick();
        brick->SetPos(200, 300);
        brick->mBrickType = type;
        brick->mSegments = segments;
        brick->mRadius = radius;
        brick->InitFromParams();
        return brick;
    }
    // The indices refer to the outline's points, in the order the table of cases lists them.
    std::array<int, 4> Corners(const Brick& b) const
    {
        return {b.mCornerIdx[Brick::INNER_END1], b.mCornerIdx[Brick::OUTER_END1],
                b.mCornerIdx[Brick::INNER_END2], b.mCornerIdx[Brick::OUTER_END2]};
    }
};

TEST_F(BrickTest, OutlinesOfEachSideKind)
{
    struct Case
    {
        int type, segments;
        size_t points;
        std::array<int, 4> corners; // inner end 1, outer end 1, inner end 2, outer end 2
    };
    // An arc with n segments has n + 2 points on each side and one closing point: 2 segments give
    // 4 + 4 + 1 = 9, with the inner side at 0 to 3 and the outer side at 4 to 7. Types 1 and 2
    // have two inner points, so 3 segments give 2 + 5 + 1 = 8. Type 3 has two outer points
    // instead. Type 5 stays at 5 points even when 4 segments are asked for.
    const Case cases[] = {
        {0, 2, 9, {3, 4, 0, 7}}, {1, 3, 8, {1, 2, 0, 6}},  {2, 3, 8, {1, 2, 0, 6}},
        {3, 2, 7, {3, 4, 0, 5}}, {4, 0, 5, {1, 2, 0, 3}},  {5, 4, 5, {1, 2, 0, 3}},
        {9, 1, 7, {2, 3, 0, 5}}, {0, -3, 5, {1, 2, 0, 3}}, // unknown kinds are arcs; negative counts 0
    };
    for (const Case& c : cases)
    {
        SmartPtr<Brick> b = Make(c.type, c.segments);
        EXPECT_EQ(b->mPoints.size(), c.points) << "type " << c.type;
        EXPECT_EQ(Corners(*b.get()), c.corners) << "type " << c.type;
        EXPECT_EQ(b->mPoints.back(), b->mPoints.front());
        // The closing point repeats the first one, so there is one edge fewer than there are
        // points.
        EXPECT_EQ(b->mLines.size(), c.points - 1);
    }

    // The constructor's brick lies below its ring's centre, end 1 on the left, 35 and 55 out.
    SmartPtr<Brick> b = Make(0, 2);
    VaskVector2 c[4];
    ASSERT_TRUE(b->GetCorners(c));
    EXPECT_LT(c[Brick::INNER_END1].x, c[Brick::INNER_END2].x);
    // End 1 lies half the sweep of 30 before the angle of -90, at -105 degrees or -1.8326 radians.
    // The sine is negated because y grows downwards. Going back 35 along that direction from the
    // inner corner gives the ring's centre.
    const VaskVector2 ring = c[Brick::INNER_END1] - VaskVector2(std::cos(-1.8326f), -std::sin(-1.8326f)) * 35;
    EXPECT_NEAR((c[Brick::OUTER_END2] - ring).Magnitude(), 55, 1e-3);
    // The points are relative to the brick's centre, so mCenterY is added. The inner corners hang
    // 35 * cos(15 degrees), about 33.8, below the ring's centre, which clears the limit of 30.
    for (const VaskVector2& p : b->mPoints)
        EXPECT_GT(p.y + b->mCenterY, ring.y + 30);
}

TEST_F(BrickTest, BarsAreCappedAndKeptLevel)
{
    SmartPtr<Brick> bar = Make(5, 2, 800);
    // The cap is written back to the field, so the 800 asked for is gone after InitFromParams.
    EXPECT_EQ(bar->mRadius, 600);
    // Both skews 0: the outer edge is the inner one moved by the thickness along the centre.
    const VaskVector2 shift = bar->mPoints[2] - bar->mPoints[1];
    EXPECT_NEAR(shift.x, 0, 1e-3);
    EXPECT_NEAR(shift.y, 20, 1e-3);
    EXPECT_EQ(bar->mPoints[3] - bar->mPoints[0], shift);

    // Pointing up, the ends differ in y only by rounding: they are made exactly level.
    bar = Make(5, 0, 100);
    bar->mAngle = 90;
    bar->InitFromParams();
    EXPECT_EQ(bar->mPoints[0].y, bar->mPoints[1].y);
    EXPECT_EQ(bar->mPoints[2].y, bar->mPoints[3].y);
}

TEST_F(BrickTest, AttachingAnEndEdge)
{
    SmartPtr<Brick> b = Make(0, 2);
    // The edge runs 20 straight up from the inner point, which sets the thickness to 20 and puts
    // end 1 at 90 degrees. Half the sweep of 30 on top of that makes the brick's angle 105.
    b->CommonAttach(VaskVector2(0, 0), VaskVector2(0, -20), false, false);
    EXPECT_EQ(b->mAngle, 105);
    EXPECT_EQ(b->mThickness, 20);
    VaskVector2 c[4];
    ASSERT_TRUE(b->GetCorners(c));
    EXPECT_NEAR(c[Brick::INNER_END1].x, 0, 1e-4);
    EXPECT_NEAR(c[Brick::INNER_END1].y, 0, 1e-4);

    // An index equal to the edge count is the first one out of range. Both GetCorners and an
    // anchored start must report failure for it.
    b->mCornerIdx[Brick::OUTER_END2] = static_cast<int>(b->mLines.size());
    EXPECT_FALSE(b->GetCorners(c));
    b->mAnchorEnd1 = true;
    EXPECT_FALSE(b->AnchoredInit());
}

Bytes Write(Brick* b, int syncType)
{
    return VaskTest::WriteRecord(87, syncType, [&](DataSync& s) { b->SyncState(s); });
}

// A new brick is filled, so nothing of the written one can carry over except through the bytes.
SmartPtr<Brick> Read(const Bytes& bytes, int syncType)
{
    SmartPtr<Brick> b = new Brick();
    EXPECT_TRUE(VaskTest::ReadRecord(bytes, 87, syncType, [&](DataSync& s) { b->SyncState(s); }));
    return b;
}

TEST_F(BrickTest, RecordFieldsAndDefaults)
{
    SmartPtr<Brick> b = Make(0, 2);
    b->mEndSkew2 = 15;
    const Bytes bytes = Write(b.get(), 1);
    // ... sweep 30, skew 2 twice, radius 35, angle -90, corners 3 4 0 7.
    EXPECT_EQ(VaskTest::Hex(Bytes(bytes.end() - 24, bytes.end())),
              "00 00 70 41 00 00 70 41 00 00 F0 41 00 00 0C 42 00 00 B4 C2 03 04 00 07");
    SmartPtr<Brick> read = Read(bytes, 1);
    EXPECT_EQ(read->mEndSkew2, 15);
    EXPECT_EQ(read->mSegments, 2); // left out as the default, read back as it
    EXPECT_EQ(read->mPoints.size(), 9u);

    // The segment count is stored when it differs from the default of 2, so both 3 and 1 are. A
    // type 5 brick stores neither the count nor the sweep.
    struct Case
    {
        int type, segments;
        bool segmentsStored, sweepStored;
    };
    for (const Case& c : {Case{0, 3, true, true}, Case{0, 1, true, true}, Case{5, 3, false, false}})
    {
        SmartPtr<Brick> brick = Make(c.type, c.segments);
        const Bytes record = Write(brick.get(), 1);
        // A record holding only the common part ends where the brick's own fields begin, so its
        // length is the offset of their flags byte.
        const size_t polyPart =
            VaskTest::WriteRecord(87, 1, [&](DataSync& s) { brick->SyncCommon(s, false); }).size();
        const unsigned char flags = record.at(polyPart);
        EXPECT_EQ((flags >> 3) & 1, c.segmentsStored ? 1 : 0) << c.type << " " << c.segments;
        EXPECT_EQ((flags >> 4) & 1, c.sweepStored ? 1 : 0);
        SmartPtr<Brick> back = Read(record, 1);
        EXPECT_EQ(back->mBrickType, c.type);
        // Type 5 leaves its count out of the record, so the 3 given here cannot be expected back.
        if (c.type != 5)
        {
            EXPECT_EQ(back->mSegments, c.segments);
        }
        // Writing the copy again must give the same bytes, which also covers stored fields that
        // are not compared one by one.
        EXPECT_EQ(VaskTest::Hex(Write(back.get(), 1)), VaskTest::Hex(record));
    }
}

TEST_F(BrickTest, BadRecordsAreRefused)
{
    SmartPtr<Brick> b = Make(2, 1);
    b->mPivotOffsetX = 3;
    b->mFlipTexture = true;
    const Bytes bytes = Write(b.get(), 1);
    VaskTest::ExpectEveryCutThrows(bytes, 87, 1,
                                   [&](DataSync& s)
                                   {
                                       SmartPtr<Brick> read = new Brick();
                                       read->SyncState(s);
                                   });

    // More segments than the strip holds.
    b->mSegments = Brick::kMaxSegments + 1;
    // InitFromParams is not run again here, so the outline still belongs to 1 segment and only the
    // stored count is over the limit.
    const Bytes tooMany = Write(b.get(), 1);
    SmartPtr<Brick> read = new Brick();
    EXPECT_THROW(VaskTest::ReadRecord(tooMany, 87, 1, [&](DataSync& s) { read->SyncState(s); }),
                 DataReaderException);

    // The opponent's copy keeps its stored corners: one beyond the edges is refused.
    b->mSegments = 1;
    b->InitFromParams();
    const Bytes copy = Write(b.get(), 3);
    EXPECT_EQ(Read(copy, 3)->mPoints, b->mPoints);
    Bytes bad = copy;
    // The last byte is the index of outer end 2. This outline has 2 + 3 + 1 = 6 points and so 5
    // edges, which makes 5 the smallest bad index.
    bad.back() = static_cast<unsigned char>(b->mLines.size());
    read = new Brick();
    EXPECT_THROW(VaskTest::ReadRecord(bad, 87, 3, [&](DataSync& s) { read->SyncState(s); }),
                 DataReaderException);
}

class BrickStrip : public BrickTest
{
  protected:
    void SetUp() override
    {
        mImage.mWidth = 31;
        mImage.mHeight = 21;
        SetImageById(ResId::IMAGE_BRICK0, &mImage);
    }
    void TearDown() override
    {
        // The image is a member of this fixture, so its slot is emptied before the fixture is
        // destroyed.
        SetImageById(ResId::IMAGE_BRICK0, nullptr);
        BrickTest::TearDown();
    }
    // The rir mark has to be set before ConfigureBrick, which leaves the strip empty without it.
    SmartPtr<Brick> Configured(int type, int segments, bool flip = false)
    {
        SmartPtr<Brick> b = Make(type, segments);
        b->mFlipTexture = flip;
        b->SetIsRir(true);
        b->ConfigureBrick(0);
        return b;
    }
    // The outline index of each strip vertex on one side (0 inner, 1 outer).
    static std::vector<int> Side(const Brick& b, int side)
    {
        std::vector<int> out;
        // Even strip vertices are inner and odd ones outer. The search stops at the first equal
        // point, so a vertex on the closing point is listed as 0 and not under its own index.
        for (int i = side; i < b.mStripCount; i += 2)
            for (size_t p = 0; p < b.mPoints.size(); ++p)
                if (b.mPoints[p].x == b.mStrip[i].x && b.mPoints[p].y == b.mStrip[i].y)
                {
                    out.push_back(static_cast<int>(p));
                    break;
                }
        return out;
    }

    Image mImage;
};

TEST_F(BrickStrip, SlicesPairTheTwoSides)
{
    SmartPtr<Brick> arc = Configured(0, 2);
    ASSERT_EQ(arc->mStripCount, 8); // 6 triangles
    // The texture is used from one pixel inside each border. With four slices, u goes from 1/31 to
    // 30/31 in three equal steps.
    const float uLow = 1.0f / 31, uHigh = 30.0f / 31;
    for (int k = 0; k < 4; ++k)
    {
        const float u = uLow + (uHigh - uLow) * static_cast<float>(k) / 3;
        EXPECT_NEAR(arc->mStrip[2 * k].u, u, 1e-6);
        EXPECT_NEAR(arc->mStrip[2 * k + 1].u, u, 1e-6);
        EXPECT_NEAR(arc->mStrip[2 * k].v, 1.0f / 21, 1e-6);
        EXPECT_NEAR(arc->mStrip[2 * k + 1].v, 20.0f / 21, 1e-6);
    }
    EXPECT_EQ(Configured(5, 2)->mStripCount, 4);                                 // 2 triangles
    // The side with only two points has to reach four slices to match the other side, so some of
    // its points serve twice. The inner side is walked from end 1 back to index 0.
    EXPECT_EQ(Side(*Configured(3, 2).get(), 1), (std::vector<int>{4, 4, 5, 0})); // ends at the closing point
    EXPECT_EQ(Side(*Configured(1, 2).get(), 0), (std::vector<int>{1, 1, 0, 0}));

    SmartPtr<Brick> flipped = Configured(0, 2, true);
    EXPECT_NEAR(flipped->mStrip[0].v, 20.0f / 21, 1e-6);
    EXPECT_NEAR(flipped->mStrip[1].v, 1.0f / 21, 1e-6);

    // No rir record: no image, no strip.
    SmartPtr<Brick> plain = Make(0, 2);
    plain->ConfigureBrick(0);
    EXPECT_EQ(plain->mStripCount, 0);
}

} // namespace
