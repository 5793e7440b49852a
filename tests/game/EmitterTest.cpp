/*
 * Emitters are exercised without a renderer: their saved record, their spawning and particle
 * lifetimes, and their properties set by name. The record tests write an emitter to bytes, read it
 * into another and write that again, so both directions must agree on one layout; damaged bytes
 * are then patched in at computed offsets. The spawning tests call Update a fixed number of times
 * and compare live counts with rate times steps, where one update is a hundredth of a second. They
 * first zero the fast-forward, which would otherwise add steps to the first update.
 */
#include "game/Field/Emitter.h"

#include "framework/graphics/MemoryImage.h"
#include "game/Field/EditVal.h"
#include "game/Field/GameParticle.h"
#include "game/ui/ImageMgr.h"
#include "tests/game/Field/RecordTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Vask;
using VaskTest::Bytes;

namespace
{

// Writing and reading must use the same version, and the bytes expected below are laid out for
// this one.
constexpr int kVersion = 87;

// The image cache holds a picture under the default particle name, so emitters can spawn.
class EmitterTest : public VaskTest::FieldObjectTest
{
  protected:
    void SetUp() override
    {
        // Only the size is set, as nothing here draws the picture. It is stored under the path the
        // emitter itself builds from the base name, so the lookup finds it without a file.
        auto* image = new MemoryImage();
        image->mWidth = image->mHeight = 8;
        mCache.mNamedImages[Emitter::ParticleImagePath("feverglowstar")] = image;
        PhysObj::mImageCache = &mCache;
        srandom(7);
    }

    // The third argument of EditGetSetVal chooses reading (false) or writing (true). A key that
    // cannot be read fails the test here, while Set hands its result back so that a test can
    // expect a refusal.
    static std::string Get(Emitter& e, const std::string& key)
    {
        EditVal value(std::string{});
        EXPECT_TRUE(e.EditGetSetVal(key, value, false, false)) << key;
        return value.ToString();
    }
    static bool Set(Emitter& e, const std::string& key, const std::string& text)
    {
        EditVal value(text);
        return e.EditGetSetVal(key, value, true, false);
    }

    ImageMgr mCache;
};

// One function serves both directions: writing stores the object behind obj, and reading makes an
// object of the stored class and puts it into obj.
void SyncObj(DataSync& s, SmartPtr<PhysObj>& obj)
{
    DataSync_SyncSmartPtrFactory<PhysObj>(s, obj);
}

// The emitter's own part of its record: what follows the field-object record.
Bytes OwnPart(Emitter& e)
{
    // The record is written twice, whole and as the base class alone, and the base's length is cut
    // off the front. This relies on the emitter writing its base part first.
    Bytes all = VaskTest::WriteRecord(kVersion, 0, [&](DataSync& s) { e.SyncState(s); });
    Bytes base = VaskTest::WriteRecord(kVersion, 0, [&](DataSync& s) { e.PhysObj::SyncState(s); });
    return Bytes(all.begin() + long(base.size()), all.end());
}

TEST_F(EmitterTest, DefaultRecordIsExactAndReadsBackEqual)
{
    SmartPtr<Emitter> e = new Emitter();
    const std::string name = "images/game/feverglowstar";
    Bytes expected = VaskTest::WriteRecord(kVersion, 0,
                                           [&](DataSync& s)
                                           {
                                               // The emitter's own format number, separate from
                                               // kVersion. The damaged-record test raises it to 3
                                               // to have the record refused.
                                               int i = 2;
                                               s.SyncLong(i);
                                               int bits[] = {0x34, 0x40};
                                               for (int& b : bits)
                                                   s.SyncByte(b);
                                               std::string n = name, empty;
                                               s.SyncString(n);
                                               // The first two are width and height.
                                               for (int v : {150, 150, 100})
                                                   s.SyncLong(v);
                                               float f = 1.0f;
                                               s.SyncFloat(f);
                                               s.SyncString(empty);
                                               int one = 1;
                                               s.SyncByte(one);
                                               // The position, which is stored only because this
                                               // emitter has no mover.
                                               for (float v : {300.0f, 200.0f})
                                                   s.SyncFloat(v);
                                               s.SyncString(n);
                                               for (float v : {0.0f, 0.0f, 0.0f})
                                                   s.SyncFloat(v);
                                               int max = 100;
                                               s.SyncLong(max);
                                               for (float v : {0.5f, 0.1f, 0.75f})
                                                   s.SyncFloat(v);
                                               // Two constant curves end the record, each a mode
                                               // byte and a float, so five bytes apiece. The
                                               // damaged-record test counts back over these ten
                                               // bytes to find the pool size.
                                               for (float v : {0.1f, 1.0f})
                                               {
                                                   s.SyncByte(one);
                                                   s.SyncFloat(v);
                                               }
                                           });
    EXPECT_EQ(VaskTest::Hex(OwnPart(*e.get())), VaskTest::Hex(expected));

    SmartPtr<PhysObj> obj = e.get();
    Bytes bytes = VaskTest::WriteRecord(kVersion, 0, [&](DataSync& s) { SyncObj(s, obj); });
    SmartPtr<PhysObj> read;
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, kVersion, 0, [&](DataSync& s) { SyncObj(s, read); }));
    // Fatal on a mismatch, because the static_cast below is valid only for an emitter.
    ASSERT_EQ(read->GetClass(), 9);
    auto* copy = static_cast<Emitter*>(read.get());
    EXPECT_EQ(copy->mX, 300.0f);
    // The left edge follows from the centre and the width: 300 - 150 / 2 = 225.
    EXPECT_EQ(copy->mLeft, 225.0f);
    EXPECT_TRUE(copy->mScaleCurve.IsLinear());
    EXPECT_EQ(copy->mScaleCurve.mOutLow, 1.0);
    EXPECT_EQ(copy->mAlphaCurve.mOutLow, 1.0);
    EXPECT_EQ(copy->mColorGCurve.mOutLow, 1.0);
    EXPECT_EQ(copy->mMaxParticles, 100);
    // The pool is filled to its maximum on loading, whether or not any particle is live;
    // GetLiveCount tells how many are in use.
    EXPECT_EQ(int(copy->GetParticles().size()), 100);
    EXPECT_FALSE(copy->mSleeping);
    EXPECT_EQ(copy->mRateCurve.mMode, 1);
    EXPECT_EQ(VaskTest::WriteRecord(kVersion, 0, [&](DataSync& s) { SyncObj(s, read); }), bytes);
    VaskTest::ExpectEveryCutThrows(bytes, kVersion, 0,
                                   [](DataSync& s)
                                   {
                                       // A fresh pointer for each attempt, so nothing read from an
                                       // earlier cut carries over.
                                       SmartPtr<PhysObj> o;
                                       SyncObj(s, o);
                                   });
}

// Values away from the defaults are set across the emitter's groups, so that parts a default
// record can leave out are written and read too.
TEST_F(EmitterTest, EveryGroupRoundTripsAndAMoverPlacesIt)
{
    SmartPtr<Emitter> e = new Emitter();
    e->mCircular = e->mIsAttached = true;
    e->mTriggerSleep = false;
    e->mTriggerObj = "lbump";
    e->mRateIsLooping = false;
    e->mRotationRand = 30;
    e->mScaleCurve.SetCurve("b+0,1,0,1,####J~###yyl4>        [####");
    e->mColorBCurve.SetConstant(0.25);
    e->mAlphaCurve.SetConstant(0.5);
    e->mGravity = 0.01f;
    e->mPolarVel = 2;
    e->mPosYCurve.SetConstant(-3);
    e->SetMaxParticles(40);
    e->mMover = new Mover();
    e->mMover->mType = 2;
    e->mMover->mRadius = 50;
    e->mMover->SetPos(400, 300);
    // Without this step mX would not yet be the mover's point, and the comparison with the copy,
    // which is placed on the path while loading, would not hold.
    e->Update(); // on its path: the record stores no position
    SmartPtr<PhysObj> obj = e.get();
    Bytes bytes = VaskTest::WriteRecord(kVersion, 0, [&](DataSync& s) { SyncObj(s, obj); });
    SmartPtr<PhysObj> read;
    ASSERT_TRUE(VaskTest::ReadRecord(bytes, kVersion, 0, [&](DataSync& s) { SyncObj(s, read); }));
    auto* copy = static_cast<Emitter*>(read.get());
    EXPECT_EQ(copy->mX, read->mMover->mCurX) << "at the mover's point";
    EXPECT_EQ(copy->mY, read->mMover->mCurY);
    EXPECT_EQ(copy->mX, e->mX);
    EXPECT_TRUE(copy->mSleeping) << "without trigger-sleep it waits for its trigger";
    EXPECT_EQ(copy->mRateCurve.mMode, 0);
    EXPECT_EQ(copy->mScaleCurve.mCurveText, e->mScaleCurve.mCurveText);
    EXPECT_FALSE(copy->mScaleCurve.IsLinear());
    EXPECT_EQ(copy->mColorBCurve.mOutLow, 0.25);
    EXPECT_EQ(copy->mPosYCurve.mOutLow, -3.0);
    EXPECT_EQ(copy->mTriggerObj, "lbump");
    EXPECT_EQ(copy->mMaxParticles, 40);
    EXPECT_EQ(copy->mPolarVel, 2.0f);
    EXPECT_EQ(copy->mGravity, 0.01f);
    EXPECT_EQ(copy->mVelX, e->mVelX);
    EXPECT_EQ(VaskTest::WriteRecord(kVersion, 0, [&](DataSync& s) { SyncObj(s, read); }), bytes);
}

TEST_F(EmitterTest, DamagedRecordsAreHeldOrRefused)
{
    Emitter e;
    Bytes own = OwnPart(e);
    Bytes base = VaskTest::WriteRecord(kVersion, 0, [&](DataSync& s) { e.PhysObj::SyncState(s); });
    // The base part stays intact in front of the patched bytes, so whatever happens on reading
    // comes from the emitter's own part.
    auto readBack = [&](Bytes patchedOwn, Emitter& into)
    {
        Bytes all = base;
        all.insert(all.end(), patchedOwn.begin(), patchedOwn.end());
        return VaskTest::ReadRecord(all, kVersion, 0, [&](DataSync& s) { into.SyncState(s); });
    };
    // Width and height (after the version, the bits and the name) of 0; a pool of a million.
    const size_t sizeAt = 4 + 2 + 2 + std::string("images/game/feverglowstar").size();
    Bytes patched = own;
    // Eight bytes from offset 33 (4 for the format number, 2 of bits, 2 of string length, 25 of
    // name) cover both longs. A height held at 1 also keeps the ellipse's width / height finite.
    for (size_t i = 0; i < 8; ++i)
        patched[sizeAt + i] = 0;
    // Counted from the end: two curves of 5 bytes, three floats, then the long itself, 26 bytes in
    // all.
    const size_t maxAt = patched.size() - (5 + 5) - 3 * 4 - 4;
    // Low byte first, 40 42 0F 00 is 0x000F4240, which is 1000000.
    patched[maxAt] = 0x40, patched[maxAt + 1] = 0x42, patched[maxAt + 2] = 0x0F, patched[maxAt + 3] = 0;
    Emitter held;
    ASSERT_TRUE(readBack(patched, held));
    EXPECT_EQ(held.mWidth, 1);
    EXPECT_EQ(held.mHeight, 1);
    EXPECT_EQ(held.mMaxParticles, Emitter::kMaxPool);

    Bytes future = own;
    future[0] = 3;
    Emitter refused;
    EXPECT_THROW(readBack(future, refused), DataReaderException);
}

TEST_F(EmitterTest, RateMakesParticlesAndEllipsesMakeMore)
{
    for (bool circular : {false, true})
    {
        Emitter e;
        e.mFastForward = e.mFastForwardLeft = 0;
        e.mCircular = circular;
        e.mDuration = 5; // longer than the run: none dies
        for (int i = 0; i < 100; ++i)
            e.Update();
        // The rectangle gives 100 updates at 0.1, so 10; an ellipse of the same size spawns at a
        // higher rate and reaches 13. Both stay well under the pool of 100, which would otherwise
        // cap the count.
        EXPECT_EQ(e.GetLiveCount(), circular ? 13 : 10);
        EXPECT_EQ(e.mPeakParticles, e.GetLiveCount());
    }
}

TEST_F(EmitterTest, FastForwardRunsAheadOnceAwake)
{
    Emitter e;
    e.mTriggerSleep = false;
    // With mTriggerSleep false a trigger wakes the emitter; with it true, as set further down, a
    // trigger puts it to sleep.
    e.mSleeping = true;
    e.mFastForward = e.mFastForwardLeft = 50;
    e.mDuration = 5;
    e.Update();
    EXPECT_EQ(e.GetLiveCount(), 0) << "asleep: no fast-forward, no particles";
    EXPECT_EQ(e.mFastForwardLeft, 50);
    e.Trigger();
    EXPECT_FALSE(e.mSleeping);
    e.Update();
    EXPECT_EQ(e.GetLiveCount(), 5) << "50 steps ahead and one more at 0.1 a step";
    EXPECT_EQ(e.mFastForwardLeft, 0);

    // A damaged level asking for years of fast-forward runs 100 seconds of it.
    Emitter ahead;
    ahead.mFastForwardLeft = 2000000000;
    // The low rate keeps the count a measure of the steps run. At the default 0.1 the 10001 steps
    // would ask for about 1000 particles and the pool of 100 would hide how many steps there were.
    ahead.mRateCurve.SetConstant(0.0015);
    ahead.mDuration = 1000;
    ahead.Update();
    EXPECT_NEAR(ahead.GetLiveCount(), 15, 1) << "10001 steps at 0.0015";
    EXPECT_EQ(ahead.mFastForwardLeft, 0);

    e.mTriggerSleep = true;
    e.Trigger();
    EXPECT_TRUE(e.mSleeping);
    // Awake, ten more steps at 0.1 would have added a particle. The five live for 500 updates, so
    // none is lost either.
    for (int i = 0; i < 10; ++i)
        e.Update();
    EXPECT_EQ(e.GetLiveCount(), 5) << "asleep: the cloud lives on, nothing is added";
}

TEST_F(EmitterTest, ParticlesLiveTheirLifeAndThePoolIsHeld)
{
    Emitter e;
    e.mFastForward = e.mFastForwardLeft = 0;
    e.mRateCurve.SetConstant(1);
    // A particle's first update is the one that makes it. The third update therefore removes the
    // first particle and makes a third, leaving two.
    e.mDuration = 0.03f; // three updates
    e.Update();
    EXPECT_EQ(e.GetLiveCount(), 1);
    e.Update();
    e.Update();
    EXPECT_EQ(e.GetLiveCount(), 2) << "the first has lived its three updates";

    // A life below one update: made and removed in the same step.
    e.mDuration = 0.001f;
    // Going through 0 drops the two particles still alive, so the count below starts from an empty
    // pool.
    e.SetMaxParticles(0);
    e.SetMaxParticles(5);
    e.Update();
    EXPECT_EQ(e.GetLiveCount(), 0);

    // A full pool adds nothing, and shrinking it drops live particles at once.
    e.mDuration = 5;
    for (int i = 0; i < 10; ++i)
        e.Update();
    EXPECT_EQ(e.GetLiveCount(), 5);
    e.SetMaxParticles(2);
    EXPECT_EQ(e.GetLiveCount(), 2);
    EXPECT_EQ(int(e.GetParticles().size()), 2);

    // A shrinking particle dies at its first update.
    Emitter shrink;
    shrink.mFastForward = shrink.mFastForwardLeft = 0;
    shrink.mRateCurve.SetConstant(1);
    shrink.mScaleVelCurve.SetConstant(-0.5);
    shrink.Update();
    EXPECT_EQ(shrink.GetLiveCount(), 0);
    // The peak shows that a particle was made and then removed; a live count of 0 alone would also
    // fit an emitter that never spawned.
    EXPECT_EQ(shrink.mPeakParticles, 1);

    // Without its picture no particle is made, and the load is tried again.
    Emitter blind;
    blind.mImageName = "levels/missing";
    blind.mFastForward = blind.mFastForwardLeft = 0;
    blind.mRateCurve.SetConstant(1);
    PhysObj::mImageCache = nullptr;
    blind.Update();
    EXPECT_EQ(blind.GetLiveCount(), 0);
    EXPECT_EQ(blind.mImageName, "missing") << "records keep the base name";
    PhysObj::mImageCache = &mCache;
}

TEST_F(EmitterTest, PlacementStaysInTheAreaAndAttachedParticlesAreOffsets)
{
    struct Case
    {
        bool circular, attached, randomStart;
    };
    // A rectangle, an ellipse, a rectangle with attached particles, and a start at the centre.
    for (const Case& c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                          Case{false, false, false}})
    {
        Emitter e;
        e.mFastForward = e.mFastForwardLeft = 0;
        e.mRateCurve.SetConstant(5);
        e.mDuration = 5;
        e.mCircular = c.circular;
        e.mIsAttached = c.attached;
        e.mRandomStart = c.randomStart;
        e.SetSize(60, 40);
        e.SetPos(100, 80);
        e.Update();
        ASSERT_GT(e.GetLiveCount(), 0);
        // An attached particle stores its offset from the emitter, so its centre is (0, 0); a free
        // one stores its place on the field.
        const float cx = c.attached ? 0 : 100, cy = c.attached ? 0 : 80;
        for (int i = 0; i < e.GetLiveCount(); ++i)
        {
            const GameParticle* p = e.GetParticles()[size_t(i)];
            if (!c.randomStart)
            {
                EXPECT_EQ(p->mX, cx);
                EXPECT_EQ(p->mY, cy);
                continue;
            }
            // An ellipse's offsets are bent by width / height; both stay within the larger half.
            const float reach = c.circular ? 30.0f * 60 / 40 : 30.0f;
            // For the ellipse the reach is 30 * 60 / 40 = 45, so x lies from 55 to 145; for the
            // free rectangle it lies from 70 to 130.
            EXPECT_LE(std::abs(p->mX - cx), reach);
            EXPECT_LE(std::abs(p->mY - cy), c.circular ? 30.0f : 20.0f);
        }
    }
}

TEST_F(EmitterTest, NamedProperties)
{
    Emitter e;
    EXPECT_TRUE(Set(e, "emitter_rate", "0.25"));
    // A constant is read back with five decimals, while a curve is read back as the text it was
    // set from.
    EXPECT_EQ(Get(e, "emitter_rate"), "0.25000");
    EXPECT_TRUE(Set(e, "emitter_rate", "b+0,1,0,1,####J~###yyl4>        [####"));
    EXPECT_FALSE(e.mRateCurve.IsLinear());
    EXPECT_EQ(Get(e, "emitter_rate"), "b+0,1,0,1,####J~###yyl4>        [####");
    EXPECT_FALSE(Set(e, "emitter_alpha", "bright")) << "no comma, no number";
    // The refused text has left the old value in place.
    EXPECT_EQ(Get(e, "emitter_alpha"), "1.00000");

    EXPECT_TRUE(Set(e, "poly_width", "0"));
    // Width is held to at least 1 and the edges move with it at once. The pool size below has no
    // such floor: 0 is taken as it is.
    EXPECT_EQ(e.mWidth, 1);
    EXPECT_EQ(e.mRight - e.mLeft, 1.0f);
    EXPECT_TRUE(Set(e, "emitter_max", "0"));
    EXPECT_TRUE(e.GetParticles().empty());
    e.mFastForward = e.mFastForwardLeft = 0;
    for (int i = 0; i < 50; ++i)
        e.Update();
    EXPECT_EQ(e.GetLiveCount(), 0) << "an empty pool never shows a particle";

    EXPECT_TRUE(Set(e, "emitter_triggersleep", "0"));
    // Clearing the flag puts the emitter to sleep immediately, the same state a loaded record with
    // the flag clear starts in.
    EXPECT_TRUE(e.mSleeping);
    EXPECT_TRUE(Set(e, "emitter_rateislooping", "0"));
    EXPECT_EQ(e.mRateCurve.mMode, 0);
    EXPECT_TRUE(Set(e, "emitter_triggerobj", "lbump"));
    EXPECT_EQ(e.mTriggerObj, "lbump");
    EXPECT_TRUE(Set(e, "emitter_velrot", "45"));
    EXPECT_EQ(e.mVelRot, 45.0f);
    EXPECT_TRUE(Set(e, "emitter_circular", "1"));
    EXPECT_TRUE(e.mCircular);
    // An unknown name returns false, so the true results above do mean that those names were
    // recognised.
    EXPECT_FALSE(Set(e, "emitter_unknown", "1"));
}

} // namespace
