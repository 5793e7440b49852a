/*
 * Checks DataSync, whose calls write a field or read it back depending on how the sync was
 * started. Most tests pass a lambda of sync calls to Write, compare the bytes with a hand-built
 * stream, then run the same calls in the same order through Read. References are stored as 0 for
 * null, 1 for a new object whose record follows, or the id of an object already met, counting from
 * 3. Write and Read finish with SyncPointers, which ends the life of those ids. Damaged streams
 * must throw DataReaderException, and the TestNode live list shows whether objects were left over.
 */
#include "TarnLib/DataSync.h"
#include "StreamTestUtil.h"
#include "SyncTestObjects.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <set>
#include <string>

using namespace Vask;
using Vask::Test::Bytes;
using Vask::Test::TestLeaf;
using Vask::Test::TestNode;
using Vask::Test::TestOther;

namespace
{

// Runs the calls against a fresh memory stream and returns its bytes. The result is taken before
// the sync goes out of scope, because the writer was obtained from it. The 32 is just a starting
// size: the field test below writes 39 bytes.
Bytes Write(const std::function<void(DataSync&)>& records)
{
    DataSync sync;
    DataWriter* w = sync.StartWriteMemory(32);
    records(sync);
    sync.SyncPointers();
    return Vask::Test::MemoryBytes(w->GetDataPtr(), w->GetDataLen());
}

// Reads straight from the caller's bytes, which stay the caller's (false). If a record throws,
// SyncPointers is skipped and the sync is destroyed while the exception passes through, so tests
// that count leftovers after a failure rely on that cleanup.
void Read(const Bytes& bytes, const std::function<void(DataSync&)>& records)
{
    DataSync sync;
    sync.StartReadMemory(bytes.data(), bytes.size(), false);
    records(sync);
    sync.SyncPointers();
}

// Stream bytes built field by field.
struct StreamBuilder
{
    // Public so that tests can add fields that have no chained helper, such as floats and strings,
    // between the Long and Byte calls.
    DataWriter w;
    StreamBuilder() { w.OpenMemory(0); }
    StreamBuilder& Long(unsigned long v)
    {
        w.WriteLong(v);
        return *this;
    }
    StreamBuilder& Byte(unsigned char v)
    {
        w.WriteByte(v);
        return *this;
    }
    Bytes Get() const { return Vask::Test::MemoryBytes(w.GetDataPtr(), w.GetDataLen()); }
};

// Each value becomes four bytes, low byte first. Negative counts and ids are given in their
// unsigned form, so -1 is 0xFFFFFFFF.
Bytes LE(std::initializer_list<uint32_t> longs)
{
    StreamBuilder b;
    for (uint32_t v : longs)
        b.Long(v);
    return b.Get();
}

class DataSyncTest : public ::testing::Test
{
  protected:
    // Clears out nodes left by a failed test, so that they do not disturb the live counts of the
    // next one.
    void TearDown() override { TestNode::FreeAll(); }
};

// The values are not consecutive, so a test can tell the stored value (3 for Blue) from a position
// in the list (1).
enum class Colour : uint8_t
{
    Red = 1,
    Blue = 3
};

} // namespace

TEST_F(DataSyncTest, FieldOperationsRoundTrip)
{
    // Some values are wider than the field they go into: 0x1FFFF is cut to 0xFFFF as a short, and
    // 0x1AB to 0xAB as a byte.
    int l = -5, s = 0x1FFFF, ss = -2, b = 0x1AB, sb = -1;
    unsigned long ul = 0xFFFFFFFFul, us = 0xBEEF, ub = 200;
    bool flag = true, b1 = true, b2 = false, b3 = true;
    float f = -2.5f;
    // The string is built from a char pointer, so it ends at the embedded null and holds just "n".
    std::string narrow = "n\0x";
    std::wstring wide = L"w\u00e9";
    unsigned char raw[3] = {9, 8, 7};
    Bytes bytes = Write(
        [&](DataSync& d)
        {
            d.SyncLong(l), d.SyncLong(ul), d.SyncShort(s), d.SyncShort(us), d.SyncSShort(ss);
            d.SyncByte(b), d.SyncByte(ub), d.SyncSByte(sb), d.SyncBool(flag);
            // The three flags share one byte. EndBit closes it, and the reading side makes the
            // same call at the same place.
            d.SyncBoolBit(b1), d.SyncBoolBit(b2), d.SyncBoolBit(b3), d.EndBit();
            d.SyncFloat(f), d.SyncString(narrow), d.SyncString(wide), d.SyncBytes(raw, 3);
        });
    // The terms follow the order of the calls. The fifth 1 is the byte shared by the three flags,
    // and each string adds a two-byte count to its contents: one byte for "n", and two wide
    // characters of four bytes each.
    EXPECT_EQ(bytes.size(), 4u + 4 + 2 + 2 + 2 + 1 + 1 + 1 + 1 + 1 + 4 + (2 + 1) + (2 + 8) + 3);

    // These start without values on purpose: a reading sync has to fill each of them and must not
    // depend on what they held.
    int rl, rs, rss, rb, rsb;
    unsigned long rul, rus, rub;
    bool rflag, r1, r2, r3;
    float rf;
    std::string rn;
    std::wstring rw;
    unsigned char rraw[3];
    Read(bytes,
         [&](DataSync& d)
         {
             d.SyncLong(rl), d.SyncLong(rul), d.SyncShort(rs), d.SyncShort(rus), d.SyncSShort(rss);
             d.SyncByte(rb), d.SyncByte(rub), d.SyncSByte(rsb), d.SyncBool(rflag);
             d.SyncBoolBit(r1), d.SyncBoolBit(r2), d.SyncBoolBit(r3), d.EndBit();
             d.SyncFloat(rf), d.SyncString(rn), d.SyncString(rw), d.SyncBytes(rraw, 3);
         });
    EXPECT_EQ(rl, -5);
    EXPECT_EQ(rul, 0xFFFFFFFFul);
    EXPECT_EQ(rs, 0xFFFF) << "shorts keep the low 16 bits, zero-extended";
    EXPECT_EQ(rus, 0xBEEFul);
    EXPECT_EQ(rss, -2);
    EXPECT_EQ(rb, 0xAB);
    EXPECT_EQ(rub, 200ul);
    EXPECT_EQ(rsb, -1);
    EXPECT_TRUE(rflag);
    EXPECT_TRUE(r1);
    EXPECT_FALSE(r2);
    EXPECT_TRUE(r3);
    EXPECT_EQ(rf, -2.5f);
    EXPECT_EQ(rn, "n");
    EXPECT_EQ(rw, wide);
    EXPECT_EQ(rraw[2], 7);
}

// A ranged float reads a finite value within its range, both ends included; any other value fails
// the read and leaves the field as it was. Writing stores every value as it is.
TEST_F(DataSyncTest, RangedFloatReadsOnlyValuesWithinItsRange)
{
    const FloatRange range{-10.0f, 20.0f};
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Besides values just outside each end, the list holds ones a loose check could miss. NaN
    // compares false with both limits, so a test for "below low or above high" would let it
    // through, and -3.19e38f is finite but far out of range.
    struct Case
    {
        float stored;
        bool read;
    } const cases[] = {
        {-10.0f, true},     {20.0f, true},       {0.5f, true},
        {-10.5f, false},    {20.5f, false},      {std::numeric_limits<float>::quiet_NaN(), false},
        {kInfinity, false}, {-kInfinity, false}, {-3.19e38f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        float stored = c.stored;
        const Bytes bytes = Write([&](DataSync& d) { d.SyncFloat(stored, range); });
        // The range must not affect writing: even a value that cannot be read back gives the same
        // bytes as the plain form.
        EXPECT_EQ(bytes, Write([&](DataSync& d) { d.SyncFloat(stored); }));

        // No case stores 7, so finding it afterwards proves that the failed read did not touch the
        // field.
        float value = 7.0f;
        if (c.read)
        {
            Read(bytes, [&](DataSync& d) { d.SyncFloat(value, range); });
            EXPECT_EQ(value, c.stored);
        }
        else
        {
            EXPECT_THROW(Read(bytes, [&](DataSync& d) { d.SyncFloat(value, range); }), DataReaderException);
            EXPECT_EQ(value, 7.0f);
        }
    }
}

// A ranged integer (long, short, signed short or byte) reads a value within its range, both ends
// included; any other value fails the read and leaves the field as it was. Writing stores every
// value as the plain form does.
TEST_F(DataSyncTest, RangedIntegersReadOnlyValuesWithinTheirRange)
{
    using Form = void (DataSync::*)(int&, const IntRange&);
    using Plain = void (DataSync::*)(int&);
    // Each method name is overloaded. The two member pointer types select the ranged and the plain
    // overload, which is why the same expression can fill both fields of a row.
    struct Case
    {
        const char* form;
        Form ranged;
        Plain plain;
        IntRange range;
        int stored;
        bool read;
    } const cases[] = {
        {"long", &DataSync::SyncLong, &DataSync::SyncLong, {-100, 100}, -100, true},
        {"long", &DataSync::SyncLong, &DataSync::SyncLong, {-100, 100}, 100, true},
        {"long", &DataSync::SyncLong, &DataSync::SyncLong, {-100, 100}, 101, false},
        {"long", &DataSync::SyncLong, &DataSync::SyncLong, {-100, 100}, INT_MIN, false},
        {"long", &DataSync::SyncLong, &DataSync::SyncLong, {-100, 100}, INT_MAX, false},
        {"short", &DataSync::SyncShort, &DataSync::SyncShort, {0, 1000}, 1000, true},
        {"short", &DataSync::SyncShort, &DataSync::SyncShort, {0, 1000}, 1001, false},
        {"signed short", &DataSync::SyncSShort, &DataSync::SyncSShort, {-5, 5}, -5, true},
        {"signed short", &DataSync::SyncSShort, &DataSync::SyncSShort, {-5, 5}, -6, false},
        {"byte", &DataSync::SyncByte, &DataSync::SyncByte, {0, 9}, 9, true},
        {"byte", &DataSync::SyncByte, &DataSync::SyncByte, {0, 9}, 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.stored));
        // The sync calls take a non-const reference, as the same call may read, so the constant
        // table entry is copied first.
        int stored = c.stored;
        const Bytes bytes = Write([&](DataSync& d) { (d.*c.ranged)(stored, c.range); });
        EXPECT_EQ(bytes, Write([&](DataSync& d) { (d.*c.plain)(stored); }));

        int value = 7;
        if (c.read)
        {
            Read(bytes, [&](DataSync& d) { (d.*c.ranged)(value, c.range); });
            EXPECT_EQ(value, c.stored);
        }
        else
        {
            EXPECT_THROW(Read(bytes, [&](DataSync& d) { (d.*c.ranged)(value, c.range); }),
                         DataReaderException);
            EXPECT_EQ(value, 7);
        }
    }
}

TEST_F(DataSyncTest, ShortSignedness)
{
    // The same two bytes are read through both forms: the signed one extends the top bit and gives
    // -1, the plain one fills with zeros and gives 65535.
    Bytes ffff{0xFF, 0xFF};
    int sign = 0, zero = 0;
    Read(ffff, [&](DataSync& d) { d.SyncSShort(sign); });
    Read(ffff, [&](DataSync& d) { d.SyncShort(zero); });
    EXPECT_EQ(sign, -1);
    EXPECT_EQ(zero, 65535);
}

// One object reached three times: as the first record, from inside its own record and again
// at the top level. It is written once and comes back as one object.
TEST_F(DataSyncTest, SharedAndSelfReferenceRoundTripAsOneObject)
{
    SmartPtr<TestNode> x(new TestNode());
    x->mValue = 7;
    // mLink takes no count, so a node may point at itself without keeping itself alive.
    x->mLink = x.get();
    Bytes bytes = Write(
        [&](DataSync& d)
        {
            DataSync_SyncSmartPtrFactory(d, x);
            DataSync_SyncSmartPtrFactory(d, x);
        });
    // The 1 announces a new object, followed by its class, the value 7, a null child and the link.
    // That link is 3, the id the object received before its own fields were written, and the last
    // 3 is the second top-level reference.
    EXPECT_EQ(bytes, LE({1, TestNode::kClassNode, 7, 0, 3, 3}));
    x = nullptr;

    SmartPtr<TestNode> a, b;
    Read(bytes,
         [&](DataSync& d)
         {
             DataSync_SyncSmartPtrFactory(d, a);
             DataSync_SyncSmartPtrFactory(d, b);
         });
    ASSERT_NE(a.get(), nullptr);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->mLink, a.get());
    EXPECT_EQ(a->mValue, 7);
    // The two counts are a and b. Neither mLink nor the finished sync adds one.
    EXPECT_EQ(a->GetRefCount(), 2);
    a = b = nullptr;
    EXPECT_TRUE(TestNode::Live().empty());
}

TEST_F(DataSyncTest, FactoryKeepsClassesAndSharedChildren)
{
    SmartPtr<TestNode> root(new TestNode());
    auto* leaf = new TestLeaf();
    leaf->mWeight = 0.25f;
    leaf->mValue = 9;
    // The child reference owns the leaf, while both mLink pointers merely refer, so the parent and
    // child do not form an owning cycle.
    root->mChild = leaf;
    root->mLink = leaf;
    leaf->mLink = root.get();
    Bytes bytes = Write([&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, root); });

    StreamBuilder expected;
    // Ids are given out in the order records start: the root is 3 and the leaf 4. The leaf's
    // record sits inside the root's, between the root's child field and its link, and the base
    // fields come before the weight.
    expected.Long(1).Long(TestNode::kClassNode).Long(0);         // root
    expected.Long(1).Long(TestNode::kClassLeaf).Long(9).Long(0); // its child, a leaf
    expected.Long(3);                                            // the leaf's link to the root
    expected.w.WriteFloat(0.25f);
    expected.Long(4); // the root's link to the leaf
    EXPECT_EQ(bytes, expected.Get());
    // Frees the original pair, so that the live count at the end covers just the two nodes read
    // back.
    root = nullptr;

    SmartPtr<TestNode> back;
    Read(bytes, [&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, back); });
    ASSERT_NE(back.get(), nullptr);
    auto* backLeaf = dynamic_cast<TestLeaf*>(back->mChild.get());
    ASSERT_NE(backLeaf, nullptr);
    EXPECT_EQ(back->mLink, backLeaf);
    EXPECT_EQ(backLeaf->mLink, back.get());
    EXPECT_EQ(backLeaf->mWeight, 0.25f);
    EXPECT_EQ(TestNode::Live().size(), 2u);
}

TEST_F(DataSyncTest, PlainReferencesAndNull)
{
    SmartPtr<TestOther> o(new TestOther());
    o->mName = "ab";
    SmartPtr<TestOther> none;
    Bytes bytes = Write(
        [&](DataSync& d)
        {
            DataSync_SyncSmartPtr(d, none);
            DataSync_SyncSmartPtr(d, o);
            DataSync_SyncSmartPtr(d, o);
        });
    // The plain form writes no class number, so the string of the new object comes right after the
    // 1: a two-byte count and "ab".
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 'a', 'b', 3, 0, 0, 0}));

    // r0 starts with an object to show that a stored null clears the pointer instead of leaving
    // it.
    SmartPtr<TestOther> r0(new TestOther()), r1, r2;
    Read(bytes,
         [&](DataSync& d)
         {
             DataSync_SyncSmartPtr(d, r0);
             DataSync_SyncSmartPtr(d, r1);
             DataSync_SyncSmartPtr(d, r2);
         });
    EXPECT_EQ(r0.get(), nullptr);
    ASSERT_NE(r1.get(), nullptr);
    EXPECT_EQ(r1.get(), r2.get());
    EXPECT_EQ(r1->mName, "ab");
}

TEST_F(DataSyncTest, IdsRestartAfterSyncPointers)
{
    SmartPtr<TestOther> o(new TestOther());
    DataSync sync;
    DataWriter* w = sync.StartWriteMemory(0);
    DataSync_SyncSmartPtr(sync, o);
    DataSync_SyncSmartPtr(sync, o);
    // Forgets the ids given so far. The same object is then written as new, with 1 and a full
    // record, where the call before this one gave just a 3.
    sync.SyncPointers();
    DataSync_SyncSmartPtr(sync, o);
    EXPECT_EQ(Vask::Test::MemoryBytes(w->GetDataPtr(), w->GetDataLen()),
              (Bytes{1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    // The result is the number that goes into the stream: 0 for null, 1 for an object seen for the
    // first time, and its id once it is known.
    EXPECT_EQ(sync.AddRefCount(nullptr), 0);
    SmartPtr<TestOther> first(new TestOther());
    EXPECT_EQ(sync.AddRefCount(first.get()), 1);
    sync.ResetPointerTable();
    auto* again = new TestOther();
    EXPECT_EQ(sync.AddRefCount(again), 1);
    EXPECT_EQ(sync.AddRefCount(again), 3);
    EXPECT_EQ(sync.GetRefCount(3), again);
    // Empties the table before the object is deleted by hand, so that no entry still names it.
    sync.ResetPointerTable();
    delete again;
}

// Objects that both sides already hold are registered first and then referred to by id.
TEST_F(DataSyncTest, PreRegisteredObjectsResolveById)
{
    SmartPtr<TestOther> shared(new TestOther());
    Bytes bytes = Write(
        [&](DataSync& d)
        {
            // Registering puts nothing in the stream but uses up id 3, so the reference after it
            // is written as a bare 3. The reader must register the same objects in the same order,
            // or the ids would name different ones.
            d.AddRefCount(shared.get());
            DataSync_SyncSmartPtr(d, shared);
        });
    EXPECT_EQ(bytes, LE({3}));
    SmartPtr<TestOther> back;
    Read(bytes,
         [&](DataSync& d)
         {
             d.AddRefCount(shared.get());
             DataSync_SyncSmartPtr(d, back);
         });
    EXPECT_EQ(back.get(), shared.get());
}

TEST_F(DataSyncTest, BadReferencesThrow)
{
    struct Case
    {
        const char* name;
        Bytes stream;
    };
    // In the second stream the node itself is id 3, its child is null and its link asks for 4,
    // which no record has received.
    const Case cases[] = {
        {"id 2 is never given out", LE({2})},
        {"id not given out yet", LE({1, TestNode::kClassNode, 0, 0, 4})},
        {"negative id", LE({0xFFFFFFFF})},
        {"stream ends inside the record", LE({1, TestNode::kClassNode, 0})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmartPtr<TestNode> n;
        EXPECT_THROW(Read(c.stream, [&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, n); }),
                     DataReaderException);
        // Starts the next case with no nodes left from this one.
        TestNode::FreeAll();
    }
}

// A record that breaks off leaves nothing alive once the read is over: neither the half-read
// object nor the complete or half-read objects inside it.
TEST_F(DataSyncTest, DamagedRecordFreesItsHalfReadObjects)
{
    struct Case
    {
        const char* name;
        bool factory;
        Bytes stream;
    };
    // The streams break off at different depths. In the last but one, the child (value 8, null
    // child, null link) is complete when the root's own link turns out to be 9, an id nobody has.
    // The deep one opens one record more than the limit, each as the child of the one before.
    const Case cases[] = {
        {"plain form, stream ends inside the record", false, LE({1, 5})},
        {"factory form, stream ends inside the record", true, LE({1, TestNode::kClassNode, 0})},
        {"a half-read child", true, LE({1, TestNode::kClassNode, 7, 1, TestNode::kClassLeaf, 8})},
        {"a complete child, then a bad id", true,
         LE({1, TestNode::kClassNode, 7, 1, TestNode::kClassNode, 8, 0, 0, 9})},
        {"too deep", true,
         []
         {
             StreamBuilder b;
             for (int i = 0; i < DataSync::kMaxReadDepth + 1; ++i)
                 b.Long(1).Long(TestNode::kClassNode).Long(i);
             return b.Get();
         }()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmartPtr<TestNode> n;
        EXPECT_THROW(Read(c.stream,
                          [&](DataSync& d)
                          {
                              if (c.factory)
                                  DataSync_SyncSmartPtrFactory(d, n);
                              else
                                  DataSync_SyncSmartPtr(d, n);
                          }),
                     DataReaderException);
        // The target stays null, because a failed read must not hand over a half-read object.
        EXPECT_EQ(n.get(), nullptr);
        // FreeAll gives the number of nodes it found, so 0 means that the read had already cleaned
        // up. This runs after the sync inside Read is gone.
        EXPECT_EQ(TestNode::FreeAll(), 0u);
    }
}

// A record that takes a reference to its own object and drops it again before it fails (as a
// reader refusing a loop does) neither deletes the object under the sync nor leaks it.
TEST_F(DataSyncTest, RecordDroppingASelfReferenceBeforeFailingFreesItOnce)
{
    struct Refusing : TestNode
    {
        void SyncState(DataSync& sync) override
        {
            DataSync_SyncSmartPtrFactory(sync, mChild);
            if (mChild.get() == this)
            {
                // If mChild held the last count, clearing it would delete the object while its own
                // SyncState is still running.
                mChild = nullptr;
                throw DataReaderException(L"loops back");
            }
        }
    };
    SmartPtr<Refusing> n;
    // The 1 starts a Refusing object and the 3 is that object's own id, met where its child is
    // read.
    EXPECT_THROW(Read(LE({1, 3}), [&](DataSync& d) { DataSync_SyncSmartPtr(d, n); }), DataReaderException);
    EXPECT_EQ(n.get(), nullptr);
    EXPECT_EQ(TestNode::FreeAll(), 0u);
}

// An owning reference from inside a record back to an object whose record is still open would
// make a cycle no reference count frees: refused, and nothing is left alive. A reference to an
// object whose record has ended is fine.
TEST_F(DataSyncTest, OwningReferenceToAnOpenRecordIsRefused)
{
    const int node = TestNode::kClassNode;
    struct Case
    {
        const char* name;
        Bytes stream;
    };
    // In each stream the owning child field carries the id of a record that has not ended. In the
    // last one the root is 3, the child 4 and the grandchild 5, and the grandchild names 4 as its
    // child. An id in the link field would be accepted, as that pointer does not own.
    const Case cases[] = {
        {"a node holding itself", LE({1, node, 0, 3, 0})},
        {"a child holding its parent", LE({1, node, 0, 1, node, 0, 3, 0, 0})},
        {"a grandchild holding the root", LE({1, node, 0, 1, node, 0, 1, node, 0, 3, 0, 0, 0})},
        {"a grandchild holding its parent", LE({1, node, 0, 1, node, 0, 1, node, 0, 4, 0, 0, 0})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmartPtr<TestNode> n;
        EXPECT_THROW(Read(c.stream, [&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, n); }),
                     DataReaderException);
        EXPECT_EQ(n.get(), nullptr);
        EXPECT_EQ(TestNode::FreeAll(), 0u);
    }

    SmartPtr<TestNode> first, second;
    // The first record ends with its two nulls before the second starts, so the 3 in the second's
    // child field names a finished object and cannot close a cycle.
    Read(LE({1, node, 1, 0, 0, 1, node, 2, 3, 0}),
         [&](DataSync& d)
         {
             DataSync_SyncSmartPtrFactory(d, first);
             DataSync_SyncSmartPtrFactory(d, second);
         });
    ASSERT_NE(second.get(), nullptr);
    EXPECT_EQ(second->mChild.get(), first.get());
    first = second = nullptr;
    EXPECT_TRUE(TestNode::Live().empty());
}

// A back-reference carries no class; one naming an object of another class is refused.
TEST_F(DataSyncTest, BackReferenceOfWrongClassThrows)
{
    StreamBuilder b;
    b.Long(1);
    b.w.WriteString(std::string("xy"));
    b.Long(3);
    Bytes bytes = b.Get();
    SmartPtr<TestOther> other;
    SmartPtr<TestNode> node;
    EXPECT_THROW(Read(bytes,
                      [&](DataSync& d)
                      {
                          DataSync_SyncSmartPtr(d, other);
                          DataSync_SyncSmartPtrFactory(d, node);
                      }),
                 DataReaderException);
    // The record before the bad reference was complete, so what it delivered stays in place.
    EXPECT_EQ(other->mName, "xy");
    EXPECT_EQ(node.get(), nullptr);

    // The same within one class tree: a plain leaf reference to a plain node.
    Bytes tree = LE({1, TestNode::kClassNode, 0, 0, 0, 3});
    SmartPtr<TestNode> base;
    TestLeaf* leaf = nullptr;
    EXPECT_THROW(Read(tree,
                      [&](DataSync& d)
                      {
                          DataSync_SyncSmartPtrFactory(d, base);
                          // Id 3 is a TestNode and the caller asks for a TestLeaf. The check has
                          // to look at the object's real class, since both types belong to the
                          // same tree.
                          leaf = DataSync_SyncRefCountFactory<TestLeaf>(d, nullptr, TestNode::ClassFactory);
                      }),
                 DataReaderException);
    EXPECT_EQ(leaf, nullptr);
}

TEST_F(DataSyncTest, FactoryCallbackRefusingAClassThrows)
{
    // Keeps the class number the callback was last given. After the second read it must be 77,
    // which proves that the callback was asked and its null answer caused the refusal.
    int asked = -1;
    auto factory = [&](int classId) -> TestNode*
    {
        asked = classId;
        return classId == 5 ? new TestLeaf() : nullptr;
    };
    SmartPtr<TestNode> n;
    // Class 5 means something to this callback alone. After the class come the value 4, a null
    // child, a null link and the leaf's weight, where four zero bytes are 0.0f.
    Read(LE({1, 5, 4, 0, 0, 0}), [&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, n, factory); });
    ASSERT_NE(dynamic_cast<TestLeaf*>(n.get()), nullptr);
    EXPECT_EQ(n->mValue, 4);
    EXPECT_THROW(
        Read(LE({1, 77, 4, 0, 0, 0}), [&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, n, factory); }),
        DataReaderException);
    EXPECT_EQ(asked, 77);
}

// A damaged stream cannot nest records without end and run the stack out.
TEST_F(DataSyncTest, DeepNestingIsRefused)
{
    // Each round writes a 1, a class and a value. The next round's 1 then falls where the child is
    // expected, so the records nest instead of following one another.
    StreamBuilder b;
    for (int i = 0; i < DataSync::kMaxReadDepth + 10; ++i)
        b.Long(1).Long(TestNode::kClassNode).Long(i);
    SmartPtr<TestNode> n;
    EXPECT_THROW(Read(b.Get(), [&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, n); }),
                 DataReaderException);

    // A depth of 100 must still be accepted. Closing it takes 101 zeros, one null child for the
    // innermost node and one null link per node. The stream has 200, and the rest is not read.
    StreamBuilder ok;
    for (int i = 0; i < 100; ++i)
        ok.Long(1).Long(TestNode::kClassNode).Long(i);
    for (int i = 0; i < 200; ++i)
        ok.Long(0);
    // Removes leftovers so that the count below covers just the second read.
    TestNode::FreeAll();
    Read(ok.Get(), [&](DataSync& d) { DataSync_SyncSmartPtrFactory(d, n); });
    EXPECT_EQ(TestNode::Live().size(), 100u);
}

// A map value overwritten by a repeated key is kept alive until the stream ends, so a later
// id still names a live object.
TEST_F(DataSyncTest, OverwrittenObjectOutlivesItsIdUntilStreamEnd)
{
    // Both entries use key 1, so the second value (id 4) replaces the first (id 3) in the map. The
    // final 3 then asks for the replaced node, which by now no map entry holds.
    StreamBuilder b;
    b.Long(2);
    b.Long(1).Long(1).Long(TestNode::kClassNode).Long(10).Long(0).Long(0); // key 1 -> node 3
    b.Long(1).Long(1).Long(TestNode::kClassNode).Long(20).Long(0).Long(0); // key 1 -> node 4
    b.Long(3);                                                             // node 3 again
    std::map<int, SmartPtr<TestNode>> map;
    SmartPtr<TestNode> later;
    Read(b.Get(),
         [&](DataSync& d)
         {
             DataSync_SyncSTLMapImplSimple(d, map, DataSyncFunc_SyncLong(),
                                           DataSyncFunc_SyncSmartPtrFactory<TestNode>());
             DataSync_SyncSmartPtrFactory(d, later);
         });
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[1]->mValue, 20);
    ASSERT_NE(later.get(), nullptr);
    EXPECT_EQ(later->mValue, 10);
    later = nullptr;
    // Letting go of later freed the first node, so the sync kept no count of its own after the
    // stream ended.
    EXPECT_EQ(TestNode::Live().size(), 1u);
}

TEST_F(DataSyncTest, MapGoldenBytesAndRoundTrip)
{
    std::map<int, int> map{{1, 10}, {2, 20}};
    Bytes bytes =
        Write([&](DataSync& d)
              { DataSync_SyncSTLMapImplSimple(d, map, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong()); });
    // The count comes first, then each key followed by its value, in the map's order.
    EXPECT_EQ(bytes, LE({2, 1, 10, 2, 20}));

    // The old entry must be gone afterwards: reading replaces the contents of a map instead of
    // merging into them.
    std::map<int, int> back{{5, 5}};
    Read(bytes, [&](DataSync& d)
         { DataSync_SyncSTLMapImplSimple(d, back, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong()); });
    EXPECT_EQ(back, map);

    std::map<int, int> repeated;
    Read(LE({2, 1, 10, 1, 11}), [&](DataSync& d)
         { DataSync_SyncSTLMapImplSimple(d, repeated, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong()); });
    // With a repeated key the later value wins, and the count of 2 in the stream still gives one
    // entry.
    EXPECT_EQ(repeated, (std::map<int, int>{{1, 11}}));
}

TEST_F(DataSyncTest, MultiContainersReadEqualKeysInReverse)
{
    std::multimap<int, std::string> mm;
    mm.emplace(1, "a");
    mm.emplace(1, "b");
    mm.emplace(0, "z");
    Bytes bytes =
        Write([&](DataSync& d)
              { DataSync_SyncSTLMapImplSimple(d, mm, DataSyncFunc_SyncLong(), DataSyncFunc_SyncString()); });
    std::multimap<int, std::string> back;
    Read(bytes, [&](DataSync& d)
         { DataSync_SyncSTLMapImplSimple(d, back, DataSyncFunc_SyncLong(), DataSyncFunc_SyncString()); });
    std::vector<std::pair<int, std::string>> order(back.begin(), back.end());
    // The stream holds z, a, b. On reading, an element goes in front of equal ones already there,
    // so b ends up before a. Code that depends on the order of equal keys has to allow for this
    // reversal.
    EXPECT_EQ(order, (std::vector<std::pair<int, std::string>>{{0, "z"}, {1, "b"}, {1, "a"}}));

    // Equal multiset elements: visible through a comparator that looks at the key only.
    struct ByFirstChar
    {
        bool operator()(const std::string& a, const std::string& b) const
        {
            return a.substr(0, 1) < b.substr(0, 1);
        }
    };
    // k1 and k2 are equal to this comparator yet differ as text, which makes their order
    // observable.
    std::multiset<std::string, ByFirstChar> ms{"k1", "k2", "a"};
    bytes = Write([&](DataSync& d) { DataSync_SyncSTLSetImplSimple(d, ms, DataSyncFunc_SyncString()); });
    std::multiset<std::string, ByFirstChar> msBack;
    Read(bytes, [&](DataSync& d) { DataSync_SyncSTLSetImplSimple(d, msBack, DataSyncFunc_SyncString()); });
    EXPECT_EQ(std::vector<std::string>(msBack.begin(), msBack.end()),
              (std::vector<std::string>{"a", "k2", "k1"}));

    std::set<int> set;
    // The count of 3 covers the repeated 4 as well, which the set then drops.
    Read(LE({3, 4, 4, 2}),
         [&](DataSync& d) { DataSync_SyncSTLSetImplSimple(d, set, DataSyncFunc_SyncLong()); });
    EXPECT_EQ(set, (std::set<int>{2, 4}));
}

TEST_F(DataSyncTest, VectorCountLimit)
{
    StreamBuilder atLimit;
    // 100000 is the largest count a vector accepts. The elements are single bytes, so the value
    // wraps at 256 and the last one is 99999 & 0xFF, which is 159.
    atLimit.Long(100000);
    for (int i = 0; i < 100000; ++i)
        atLimit.Byte(static_cast<unsigned char>(i));
    std::vector<int> v;
    Read(atLimit.Get(),
         [&](DataSync& d) { DataSync_SyncSTLVectorImplSimple(d, v, DataSyncFunc_SyncByte(), true); });
    ASSERT_EQ(v.size(), 100000u);
    EXPECT_EQ(v[99999], 99999 & 0xFF);

    StreamBuilder over;
    // All 100001 elements are present, so it must be the limit that refuses the count and not a
    // stream that runs out.
    over.Long(100001);
    for (int i = 0; i < 100001; ++i)
        over.Byte(1);
    Bytes overBytes = over.Get();
    // Built by hand instead of through Read, because the reader is needed after the failure to see
    // how far it got.
    DataSync sync;
    DataReader* r = sync.StartReadMemory(overBytes.data(), overBytes.size(), false);
    std::vector<int> keep{42};
    EXPECT_THROW(DataSync_SyncSTLVectorImplSimple(sync, keep, DataSyncFunc_SyncByte(), false),
                 DataReaderException);
    EXPECT_EQ(r->GetBitsLeft(), 100001u * 8) << "no element read";
    // The refusal comes before the vector is touched, so the old element survives.
    EXPECT_EQ(keep, std::vector<int>{42});

    // A count of -1 is an error for a vector, whereas the list test below accepts a negative count
    // as empty.
    std::vector<int> neg;
    EXPECT_THROW(Read(LE({0xFFFFFFFF}), [&](DataSync& d)
                      { DataSync_SyncSTLVectorImplSimple(d, neg, DataSyncFunc_SyncLong(), true); }),
                 DataReaderException);
}

TEST_F(DataSyncTest, VectorAppendsUnlessCleared)
{
    std::vector<int> src{7, 8};
    Bytes bytes =
        Write([&](DataSync& d) { DataSync_SyncSTLVectorImplSimple(d, src, DataSyncFunc_SyncLong(), true); });
    EXPECT_EQ(bytes, LE({2, 7, 8}));
    std::vector<int> v{1};
    // The last argument decides whether old elements are dropped first. With false, 7 and 8 are
    // added behind the 1, and the read after it passes true and leaves just 7 and 8.
    Read(bytes, [&](DataSync& d) { DataSync_SyncSTLVectorImplSimple(d, v, DataSyncFunc_SyncLong(), false); });
    EXPECT_EQ(v, (std::vector<int>{1, 7, 8}));
    Read(bytes, [&](DataSync& d) { DataSync_SyncSTLVectorImplSimple(d, v, DataSyncFunc_SyncLong(), true); });
    EXPECT_EQ(v, (std::vector<int>{7, 8}));
}

TEST_F(DataSyncTest, ListCounts)
{
    std::list<int> list{1, 2, 3};
    // A count of zero still clears the three elements already in the list.
    Read(LE({0}), [&](DataSync& d) { DataSync_SyncSTLListImplSimple(d, list, DataSyncFunc_SyncLong()); });
    EXPECT_TRUE(list.empty());
    list = {1};
    Read(LE({0xFFFFFFFE}),
         [&](DataSync& d) { DataSync_SyncSTLListImplSimple(d, list, DataSyncFunc_SyncLong()); });
    EXPECT_TRUE(list.empty()) << "a negative count gives an empty list";

    // Lists have no fixed limit, but a count the rest of the stream cannot hold is refused
    // before anything is allocated.
    StreamBuilder big;
    // Half as many again as a vector would take, and accepted because the elements are really
    // there.
    big.Long(150000);
    for (int i = 0; i < 150000; ++i)
        big.Long(i);
    Read(big.Get(), [&](DataSync& d) { DataSync_SyncSTLListImplSimple(d, list, DataSyncFunc_SyncLong()); });
    EXPECT_EQ(list.size(), 150000u);
    EXPECT_EQ(list.back(), 149999);
    // The count asks for over two billion elements while 64 bits remain, so it can be refused by
    // comparing the two numbers.
    EXPECT_THROW(Read(LE({0x7FFFFFFF, 1, 2}),
                      [&](DataSync& d) { DataSync_SyncSTLListImplSimple(d, list, DataSyncFunc_SyncLong()); }),
                 DataReaderException);
    std::map<int, int> map;
    EXPECT_THROW(
        Read(LE({0x7FFFFFFF}), [&](DataSync& d)
             { DataSync_SyncSTLMapImplSimple(d, map, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong()); }),
        DataReaderException);
}

// Flags synced bit by bit share bytes, so counts of bit-sized elements are still accepted.
TEST_F(DataSyncTest, BitElementsCountAgainstBitsLeft)
{
    // Wraps the bit call as an element function, so that the list code can be used with elements
    // smaller than a byte.
    struct SyncBit
    {
        void operator()(DataSync& d, bool& b) const { d.SyncBoolBit(b); }
    };
    std::vector<bool> flags(20);
    flags[0] = flags[19] = true;
    Bytes bytes = Write(
        [&](DataSync& d)
        {
            int count = static_cast<int>(flags.size());
            d.SyncLong(count);
            for (int i = 0; i < count; ++i)
            {
                // An element of vector<bool> is a proxy and cannot bind to the bool reference the
                // sync takes, hence the copy and the loop written out by hand.
                bool f = flags[i];
                d.SyncBoolBit(f);
            }
        });
    // Four bytes of count and 20 flags packed into three bytes.
    EXPECT_EQ(bytes.size(), 4u + 3u);
    std::list<bool> back;
    // The count of 20 is measured against the 24 bits left. Measured against the three bytes left,
    // this valid stream would be refused.
    Read(bytes, [&](DataSync& d) { DataSync_SyncSTLListImplSimple(d, back, SyncBit()); });
    EXPECT_EQ(std::vector<bool>(back.begin(), back.end()), flags);
}

TEST_F(DataSyncTest, EnumIsOneByte)
{
    Colour c = Colour::Blue;
    Bytes bytes = Write([&](DataSync& d) { DataSync_SyncEnumImpl(d, c, DataSyncFunc_SyncByte()); });
    EXPECT_EQ(bytes, (Bytes{0x03}));
    // Starts at the other value, so the result must come from the stream.
    Colour back = Colour::Red;
    Read(bytes, [&](DataSync& d) { DataSync_SyncEnumImpl(d, back, DataSyncFunc_SyncByte()); });
    EXPECT_EQ(back, Colour::Blue);
}

// A record whose later format versions added fields.
TEST_F(DataSyncTest, VersionGates)
{
    struct Record
    {
        int mA = 0, mSince2 = -1, mBefore3 = -1;
        void Sync(DataSync& d, int writerVersion)
        {
            // A copy, because reading overwrites it: the stream's version replaces the one passed
            // in and decides which fields follow. SetVersion has to come before the first gate
            // that asks for it.
            int version = writerVersion;
            d.SyncLong(version);
            d.SetVersion(version);
            d.SyncLong(mA);
            if (d.GetVersion() >= 2)
                d.SyncLong(mSince2);
            if (d.GetVersion() < 3)
                d.SyncByte(mBefore3);
        }
    };
    Record v1{1, 2, 3};
    Bytes bytes = Write([&](DataSync& d) { v1.Sync(d, 1); });
    // Version 1 and mA are longs and mBefore3 is a single byte. mSince2 is 2 in memory but is not
    // written at this version.
    EXPECT_EQ(bytes, (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 3}));
    Record read;
    // The caller passes 3, yet the stored 1 takes over, so the read skips mSince2 and picks up
    // mBefore3.
    Read(bytes, [&](DataSync& d) { read.Sync(d, 3); });
    EXPECT_EQ(read.mA, 1);
    EXPECT_EQ(read.mSince2, -1) << "a field of a later version keeps its default";
    EXPECT_EQ(read.mBefore3, 3);

    Record v3{4, 5, 6};
    bytes = Write([&](DataSync& d) { v3.Sync(d, 3); });
    // At version 3 the gates are reversed: mSince2 is written, and mBefore3, 6 in memory, is left
    // out.
    EXPECT_EQ(bytes, LE({3, 4, 5}));
}

TEST_F(DataSyncTest, CallerReaderAndWriter)
{
    DataWriter w;
    w.OpenMemory(0);
    {
        // A sync built on a caller's writer has no reader, and it borrows the writer without
        // closing it when the scope ends.
        DataSync sync(w);
        EXPECT_EQ(sync.GetWriter(), &w);
        EXPECT_EQ(sync.GetReader(), nullptr);
        int v = 0x0102;
        sync.SyncShort(v);
    }
    EXPECT_EQ(w.GetDataLen(), 2u) << "the caller's writer stays open";
    DataReader r;
    // Reads the writer's buffer in place. The writer is declared first and so is destroyed after
    // the reader.
    r.OpenMemory(w.GetDataPtr(), w.GetDataLen(), false);
    {
        DataSync sync(r);
        int v = 0;
        sync.SyncShort(v);
        EXPECT_EQ(v, 0x0102);
    }
    EXPECT_FALSE(r.CanReadBytes(1));
    // Together with the check before it, this shows that the reader stands exactly at the end and
    // not past it.
    EXPECT_TRUE(r.CanReadBytes(0));
}
