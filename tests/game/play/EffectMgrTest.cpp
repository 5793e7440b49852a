/*
 * Checks EffectMgr as the owner of the effects: five layer lists for priorities -1 to 3, ageing
 * and movement by Update, fractional movement by UpdateSlowMo, and the saved record. None of this
 * needs a board, so each manager test makes its own manager, adds effects and keeps the returned
 * pointers. Such a pointer holds until the effect ends, is erased or changes layer, which is why
 * SetPriority returns the one to use next. The record tests write and read through DataSync at a
 * chosen stream version and compare what comes back.
 */
#include "game/play/EffectMgr.h"

#include "game/Field/PhysObj.h"
#include "game/SyncRoundTrip.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vask;
using VaskTest::ReadStream;
using VaskTest::StreamBytes;
using VaskTest::WriteStream;

namespace
{

// A type without routines: it only ages and moves.
constexpr EffectType kPlain = static_cast<EffectType>(3);

// The pointers come in drawing order. ForEachDrawn skips delayed effects, so an effect can be
// counted by Count and still be missing here.
std::vector<Effect*> Drawn(EffectMgr& mgr, int layer)
{
    std::vector<Effect*> drawn;
    mgr.ForEachDrawn(layer, [&](Effect& e) { drawn.push_back(&e); });
    return drawn;
}

// Sums the raw lists of all layers, delayed effects included.
int Count(EffectMgr& mgr)
{
    int n = 0;
    for (auto& list : mgr.mEffects)
        n += int(list.size());
    return n;
}

TEST(EffectMgr, NewEffectHasItsDefaults)
{
    EffectMgr mgr;
    Effect* e = mgr.AddEffect(EffectType::Streak, 12.5f, 30.0f, 1, false);
    EXPECT_EQ(e->mType, EffectType::Streak);
    EXPECT_EQ(e->mX, 12.5f);
    EXPECT_EQ(e->mY, 30.0f);
    EXPECT_EQ(e->GetPriority(), 1);
    // The default life is 100 frames; a test that needs another one sets it right after the call.
    EXPECT_EQ(e->mDuration, 100);
    EXPECT_EQ(e->mFrame, 0);
    EXPECT_EQ(e->mVelX, 0.0f);
    EXPECT_EQ(e->mParam1, 0);
    EXPECT_FALSE(e->mIgnoreSlowMo);
    EXPECT_EQ(e->mObj1.get(), nullptr);
}

TEST(EffectMgr, LifeRunsFromFrameZeroToItsDuration)
{
    EffectMgr mgr;
    Effect* e = mgr.AddEffect(kPlain, 0, 0, 0, false);
    e->mDuration = 5;
    // The effect is looked up before each update, at frames 0 to 5, so a duration of 5 gives six
    // drawn frames. After the last update e is destroyed, and only the count may be checked.
    for (int frame = 0; frame <= 5; ++frame)
    {
        ASSERT_EQ(Drawn(mgr, 0), std::vector<Effect*>{e}) << "frame " << frame;
        EXPECT_EQ(e->mFrame, frame);
        mgr.Update(false);
    }
    EXPECT_EQ(Count(mgr), 0) << "the 6th update ends it";

    // An endless effect stays.
    Effect* endless = mgr.AddEffect(kPlain, 0, 0, 0, false);
    // A duration of 0 turns off the end, while mFrame still counts.
    endless->mDuration = 0;
    for (int i = 0; i < 1000; ++i)
        mgr.Update(false);
    EXPECT_EQ(Count(mgr), 1);
    EXPECT_EQ(endless->mFrame, 1000);
}

TEST(EffectMgr, DelayedEffectIsHiddenAndFrozen)
{
    EffectMgr mgr;
    Effect* e = mgr.AddEffect(kPlain, 100, 100, 2, false);
    // A negative frame is the delay: 9 updates bring -10 to -1 with nothing moved, and the 10th
    // brings 0.
    e->mFrame = -10;
    e->mVelX = 3;
    e->mGravity = 1;
    for (int i = 0; i < 9; ++i)
    {
        mgr.Update(false);
        EXPECT_TRUE(Drawn(mgr, 2).empty());
        EXPECT_EQ(e->mX, 100.0f) << "no move while delayed";
        EXPECT_EQ(e->mVelY, 0.0f);
    }
    mgr.Update(false);
    EXPECT_EQ(e->mFrame, 0);
    EXPECT_EQ(Drawn(mgr, 2), std::vector<Effect*>{e});
    EXPECT_EQ(e->mX, 103.0f) << "the step that reaches frame 0 is its first move";
    EXPECT_EQ(e->mVelY, 1.0f);
}

TEST(EffectMgr, PrioritiesClampToTheFiveLayers)
{
    EffectMgr mgr;
    Effect* high = mgr.AddEffect(kPlain, 0, 0, 7, false);
    Effect* low = mgr.AddEffect(kPlain, 0, 0, -4, false);
    EXPECT_EQ(high->GetPriority(), 3);
    EXPECT_EQ(low->GetPriority(), -1);
    EXPECT_EQ(Drawn(mgr, 3), std::vector<Effect*>{high});
    EXPECT_EQ(Drawn(mgr, -1), std::vector<Effect*>{low});
    // Only the priority of an effect is clamped. Asking for layer 4 or -2 yields no effects rather
    // than those of the nearest layer.
    EXPECT_TRUE(Drawn(mgr, 4).empty());
    EXPECT_TRUE(Drawn(mgr, -2).empty());

    // Front insertion draws first, back insertion last.
    Effect* back = mgr.AddEffect(kPlain, 0, 0, 3, false);
    Effect* front = mgr.AddEffect(kPlain, 0, 0, 3, true);
    EXPECT_EQ(Drawn(mgr, 3), (std::vector<Effect*>{front, high, back}));
}

TEST(EffectMgr, SetPriorityMovesToTheBackOfTheNewLayer)
{
    EffectMgr mgr;
    Effect* a = mgr.AddEffect(kPlain, 1, 2, 0, false);
    // These values differ from the defaults, to show that the copy carries them into the new
    // layer.
    a->mParam2 = 9;
    a->mVelX = 0.5f;
    Effect* b = mgr.AddEffect(kPlain, 0, 0, 2, false);

    EXPECT_EQ(mgr.SetPriority(a, 0), a) << "same layer: nothing changes";
    // Coming from 0 this is a real move, so the returned pointer replaces a; the old one must not
    // be used again.
    a = mgr.SetPriority(a, -7);
    ASSERT_EQ(a->GetPriority(), -1);
    EXPECT_EQ(mgr.SetPriority(a, -3), a) << "clamped to -1 again: nothing changes";

    Effect* moved = mgr.SetPriority(a, 2);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a) << "a new effect; the old pointer is dead";
    EXPECT_EQ(moved->GetPriority(), 2);
    EXPECT_EQ(Drawn(mgr, 2), (std::vector<Effect*>{b, moved})) << "drawn last in its new layer";
    EXPECT_TRUE(Drawn(mgr, -1).empty()) << "gone from the old layer";
    EXPECT_EQ(moved->mParam2, 9);
    EXPECT_EQ(moved->mVelX, 0.5f);
    EXPECT_EQ(moved->mX, 1.0f);

    // An effect that is not in this manager is left alone.
    Effect stranger;
    // It claims layer 1 but lives on the stack. The manager must find it missing from that list,
    // hand it back and add nothing.
    stranger.mPriority = 1;
    EXPECT_EQ(mgr.SetPriority(&stranger, 3), &stranger);
    EXPECT_EQ(Count(mgr), 2);
}

TEST(EffectMgr, LookupsAndErasureByType)
{
    EffectMgr mgr;
    Effect* a = mgr.AddEffect(EffectType::Smoke, 0, 0, 2, false);
    Effect* b = mgr.AddEffect(EffectType::Smoke, 0, 0, -1, false);
    mgr.AddEffect(EffectType::Fleck, 0, 0, 0, false);
    // Inserted at the front of layer -1, it stands before b, and the lookup, which starts at the
    // lowest layer, finds it first.
    Effect* c = mgr.AddEffect(EffectType::Smoke, 0, 0, -1, true);

    EXPECT_EQ(mgr.GetEffectByType(EffectType::Smoke), c);
    EXPECT_EQ(mgr.GetEffectByType(EffectType::Hat), nullptr);
    // The nullptr already in the vector shows that GetEffectsByType appends and does not clear.
    std::vector<Effect*> found{nullptr};
    mgr.GetEffectsByType(found, EffectType::Smoke);
    EXPECT_EQ(found, (std::vector<Effect*>{nullptr, c, b, a})) << "appended, layer by layer";

    // Erasing reaches across layers and returns how many went; the Fleck stays.
    EXPECT_EQ(mgr.EraseAllOfType(EffectType::Smoke), 3);
    EXPECT_EQ(mgr.EraseAllOfType(EffectType::Smoke), 0);
    EXPECT_EQ(Count(mgr), 1);
    mgr.Clear();
    EXPECT_EQ(Count(mgr), 0);
}

TEST(EffectMgr, GravityIsAddedAndCapped)
{
    EffectMgr mgr;
    Effect* falling = mgr.AddEffect(kPlain, 0, 0, 0, false);
    falling->mDuration = 0;
    falling->mVelY = 8.0f;
    falling->mGravity = 0.5f;
    Effect* rising = mgr.AddEffect(kPlain, 0, 0, 0, false);
    rising->mDuration = 0;
    // Above the cap of 10 from the start, to show that the cap belongs to the gravity step and not
    // to movement.
    rising->mVelY = 12.0f;
    rising->mGravity = -0.5f;

    mgr.Update(false);
    EXPECT_EQ(falling->mY, 8.0f) << "moves by the velocity before gravity is added";
    EXPECT_EQ(falling->mVelY, 8.5f);
    // The speed runs 8.5, 9, 9.5, 10: the cap is reached at the fourth update in all, and the
    // later ones stay there.
    for (int i = 0; i < 10; ++i)
        mgr.Update(false);
    EXPECT_EQ(falling->mVelY, 10.0f);
    EXPECT_EQ(rising->mVelY, 12.0f) << "a negative gravity does nothing, and caps nothing";
    EXPECT_EQ(rising->mY, 12.0f * 11);
}

TEST(EffectMgr, SlowMotionMovesByTheRateAndAgesOnTheWorldsSteps)
{
    EffectMgr mgr;
    Effect* slow = mgr.AddEffect(kPlain, 0, 0, 0, false);
    slow->mDuration = 0;
    slow->mVelX = 4.0f;
    Effect* fast = mgr.AddEffect(kPlain, 0, 0, 1, false);
    fast->mDuration = 0;
    fast->mVelX = 4.0f;
    fast->mIgnoreSlowMo = true;

    // The board at rate 250: a quarter step every step, the world's step every 4th.
    int accumulator = 0;
    for (int step = 1; step <= 8; ++step)
    {
        // UpdateSlowMo moves slow effects by the fraction but does not age them; effects with
        // mIgnoreSlowMo get a full step and a full frame here.
        mgr.UpdateSlowMo(250 / 1000.0f);
        accumulator += 250;
        if (accumulator >= 1000)
        {
            accumulator -= 1000;
            // With true, Update ages the slow effects without moving them again and leaves the
            // fast ones alone. At step 4 the slow one is at 4 with frame 1, the fast one at 16
            // with frame 4.
            mgr.Update(true);
        }
        EXPECT_FLOAT_EQ(slow->mX, step * 1.0f) << "step " << step;
        EXPECT_EQ(slow->mFrame, step / 4) << "step " << step;
        EXPECT_FLOAT_EQ(fast->mX, step * 4.0f) << "full speed, step " << step;
        EXPECT_EQ(fast->mFrame, step);
    }

    // Gravity in slow motion comes in fractions too, under the same cap.
    slow->mVelY = 9.9f;
    slow->mGravity = 1.0f;
    mgr.UpdateSlowMo(0.25f);
    // 9.9 + 0.25 = 10.15, cut to 10.
    EXPECT_FLOAT_EQ(slow->mVelY, 10.0f);

    // A delayed effect does not move in slow motion.
    Effect* delayed = mgr.AddEffect(kPlain, 0, 0, 0, false);
    delayed->mFrame = -3;
    delayed->mVelX = 1;
    mgr.UpdateSlowMo(0.5f);
    EXPECT_EQ(delayed->mX, 0.0f);
}

TEST(EffectMgr, BallHoleNeverMovesByVelocity)
{
    EffectMgr mgr;
    Effect* e = mgr.AddEffect(EffectType::BallHole, 50, 50, 0, false);
    e->mVelX = 5;
    e->mDuration = 10;
    // Ten updates reach frame 10, its last; the velocity of 5 would have taken it to 100 by then.
    for (int i = 0; i < 10; ++i)
        mgr.Update(false);
    EXPECT_EQ(e->mX, 50.0f);
    mgr.Update(false);
    EXPECT_EQ(Count(mgr), 0);
}

// --- Saved record ---

constexpr int kVersion = 87;

TEST(EffectRecord, RoundTripKeepsEveryFieldAndSharesObjects)
{
    // One object is held by three fields in two effects, so a record that restored it separately
    // for each field would fail the pointer comparisons below.
    SmartPtr<PhysObj> shared(new PhysObj());
    shared->mId = "lbump";
    EffectMgr out;
    Effect* a = out.AddEffect(EffectType::Streak, 1.5f, 2.5f, 2, false);
    a->mFrame = -7;
    a->mDuration = 33;
    a->mVelX = -1.25f;
    a->mVelY = 2;
    a->mParam1 = -123456;
    a->mGravity = 0.25f;
    a->mColor = 0xFF9944;
    a->mAngle = 3;
    a->mAngleSpeed = 0.1f;
    a->mParam2 = 300; // one byte: 300 & 0xFF
    a->mParam3 = 255;
    a->mIgnoreSlowMo = true;
    a->mObj1 = shared;
    a->mObj3 = shared;
    Effect* b = out.AddEffect(EffectType::Hat, 0, 0, -1, false);
    b->mObj2 = shared;
    // Put at the front, so the Streak must come back as the second of the layer.
    out.AddEffect(EffectType::Smoke, 0, 0, 2, true);

    StreamBytes bytes = WriteStream(kVersion, [&](DataSync& s) { out.SyncState(s); });
    EffectMgr in;
    in.AddEffect(kPlain, 0, 0, 0, false); // replaced by the read
    ReadStream(kVersion, bytes, [&](DataSync& s) { in.SyncState(s); });

    ASSERT_EQ(Count(in), 3);
    // Index 3 is the list of priority 2, since the lists start at -1.
    ASSERT_EQ(in.mEffects[3].size(), 2u);
    const Effect& ra = in.mEffects[3].back();
    EXPECT_EQ(in.mEffects[3].front().mType, EffectType::Smoke) << "order within the layer";
    EXPECT_EQ(ra.mType, EffectType::Streak);
    EXPECT_EQ(ra.GetPriority(), 2);
    EXPECT_EQ(ra.mFrame, -7);
    EXPECT_EQ(ra.mDuration, 33);
    EXPECT_EQ(ra.mX, 1.5f);
    EXPECT_EQ(ra.mY, 2.5f);
    EXPECT_EQ(ra.mVelX, -1.25f);
    EXPECT_EQ(ra.mVelY, 2.0f);
    EXPECT_EQ(ra.mParam1, -123456);
    EXPECT_EQ(ra.mGravity, 0.25f);
    EXPECT_EQ(ra.mColor, 0xFF9944);
    EXPECT_EQ(ra.mAngle, 3.0f);
    EXPECT_EQ(ra.mAngleSpeed, 0.1f);
    EXPECT_EQ(ra.mParam2, 44);
    EXPECT_EQ(ra.mParam3, 255);
    EXPECT_TRUE(ra.mIgnoreSlowMo);
    ASSERT_NE(ra.mObj1.get(), nullptr);
    EXPECT_EQ(ra.mObj1.get(), ra.mObj3.get());
    EXPECT_EQ(ra.mObj2.get(), nullptr);
    EXPECT_EQ(ra.mObj1->mId, "lbump");
    const Effect& rb = in.mEffects[0].front();
    EXPECT_EQ(rb.GetPriority(), -1);
    EXPECT_EQ(rb.mObj2.get(), ra.mObj1.get()) << "one object, shared across effects";
}

TEST(EffectRecord, VersionGates)
{
    Effect e;
    e.mType = EffectType::Fleck;
    e.mVelX = 2;
    e.mParam1 = 7;
    e.mParam3 = 5;
    e.mIgnoreSlowMo = true;
    e.mPriority = 3;

    struct Gate
    {
        int version;
        bool slowMoFlag; // the flag and mParam3 travel from 44 on
        int priority;    // from 35 on
    };
    // Writer and reader use the same version, so a gated field must be absent on both sides; 43
    // and 44 straddle the flag's gate.
    for (const Gate& gate : {Gate{16, false, 0}, Gate{34, false, 0}, Gate{43, false, 0}, Gate{44, true, 3}})
    {
        StreamBytes bytes = WriteStream(gate.version, [&](DataSync& s) { e.SyncState(s); });
        Effect r;
        r.mParam2 = 99; // a read starts from a reset record
        ReadStream(gate.version, bytes, [&](DataSync& s) { r.SyncState(s); });
        EXPECT_EQ(r.mType, EffectType::Fleck) << gate.version;
        EXPECT_EQ(r.mVelX, 2.0f) << gate.version;
        EXPECT_EQ(r.mParam1, 7) << gate.version;
        EXPECT_EQ(r.mParam2, 0) << gate.version;
        EXPECT_EQ(r.mIgnoreSlowMo, gate.slowMoFlag) << gate.version;
        EXPECT_EQ(r.mParam3, gate.slowMoFlag ? 5 : 0) << gate.version;
        EXPECT_EQ(r.mPriority, gate.version >= 35 ? 3 : 0) << gate.version;
    }
}

TEST(EffectRecord, StreamsBefore53DropTheirEffects)
{
    EffectMgr out;
    out.AddEffect(kPlain, 5, 5, -1, false);
    out.AddEffect(kPlain, 6, 6, -1, false);
    StreamBytes bytes = WriteStream(52,
                                    [&](DataSync& s)
                                    {
                                        out.SyncState(s);
                                        int marker = 0x5A5A;
                                        s.SyncLong(marker);
                                    });
    EXPECT_EQ(Count(out), 2) << "writing keeps the effects";
    EffectMgr in;
    // This effect must go too, even though none of the stored ones is kept.
    in.AddEffect(kPlain, 0, 0, 3, false);
    int marker = 0;
    ReadStream(52, bytes,
               [&](DataSync& s)
               {
                   in.SyncState(s);
                   s.SyncLong(marker);
               });
    EXPECT_EQ(Count(in), 0);
    EXPECT_EQ(marker, 0x5A5A) << "the old list is read through, so what follows stays in step";
}

TEST(EffectRecord, DamagedStreamsThrowAndLayersComeFromTheList)
{
    EffectMgr out;
    Effect* e = out.AddEffect(kPlain, 5, 5, 1, false);
    e->mVelX = 1;
    StreamBytes bytes = WriteStream(kVersion, [&](DataSync& s) { out.SyncState(s); });

    // Cut anywhere: the read fails as a whole.
    VaskTest::ExpectEveryCutThrows<EffectMgr>(kVersion, bytes);

    // A count far beyond the bytes left is refused before anything is allocated.
    StreamBytes huge = WriteStream(kVersion,
                                   [](DataSync& s)
                                   {
                                       // The stream holds only this count; no effect record
                                       // follows it.
                                       int count = 50000000;
                                       s.SyncLong(count);
                                   });
    EffectMgr in;
    EXPECT_THROW(ReadStream(kVersion, huge, [&](DataSync& s) { in.SyncState(s); }), DataReaderException);

    // A stored layer number that disagrees with its list is taken from the list, so the effect
    // can be moved out of it.
    StreamBytes patched = bytes;
    // The last 8 bytes are the counts of the empty lists 3 and 4, so the byte at size - 9 ends the
    // record of the one effect in list 2. 0x7F is 127, far outside the layers.
    patched[patched.size() - 1 - 4 * 2] = 0x7F; // the priority byte, before the last two counts
    EffectMgr fixed;
    ReadStream(kVersion, patched, [&](DataSync& s) { fixed.SyncState(s); });
    ASSERT_EQ(fixed.mEffects[2].size(), 1u);
    Effect* read = &fixed.mEffects[2].front();
    EXPECT_EQ(read->GetPriority(), 1);
    // The move works because the read put the priority back to 1, the layer of list 2; 127 would
    // name no list to take the effect from.
    Effect* moved = fixed.SetPriority(read, -1);
    EXPECT_EQ(moved->GetPriority(), -1);
    EXPECT_EQ(Count(fixed), 1);
}

} // namespace
