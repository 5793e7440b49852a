// Reads arbitrary bytes through DataReader and through DataSync into a small object graph.
// A graph that reads back is written again, and that stream must read back and write out
// the same bytes.

#include "TarnLib/DataReader.h"
#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// The newest stream version, which SyncGraph writes and the highest it accepts.
constexpr int kFormatVersion = 2;

// Each object enters itself in a shared set while it lives, so a graph whose links form cycles,
// which reference counts alone would not free, can still be found and taken apart between inputs.
class FuzzObject : public RefCount
{
  public:
    FuzzObject() { Live().insert(this); }
    ~FuzzObject() override { Live().erase(this); }
    virtual void ClearRefs() {}

    // The set holds plain pointers and owns nothing.
    static std::set<FuzzObject*>& Live()
    {
        static std::set<FuzzObject*> live;
        return live;
    }

    // Frees every object still alive, cycles included.
    static void FreeAll()
    {
        // The extra references keep each object alive while links are cut; without them ClearRefs
        // on one object could delete another that the loop has yet to visit. The copy is also
        // needed because destructors erase from the live set. Callers must drop their own
        // references first, or those objects survive and the check below aborts.
        std::vector<SmartPtr<FuzzObject>> hold(Live().begin(), Live().end());
        for (auto& object : hold)
            object->ClearRefs();
        hold.clear();
        if (!Live().empty())
        {
            std::fprintf(stderr, "objects survived FreeAll\n");
            std::abort();
        }
    }
};

// Shared, but outside the factory's class tree.
class FuzzTag : public FuzzObject
{
  public:
    void SyncState(DataSync& sync) { sync.SyncString(mLabel); }
    std::string mLabel;
};

// With a fixed uint8_t base, any byte from the stream is a valid value of the type, even one that
// has no enumerator.
enum class FuzzKind : uint8_t
{
    Plain,
    Round,
    Square
};

class FuzzNode : public FuzzObject
{
  public:
    enum
    {
        kClassNode = 1,
        kClassBranch = 2,
        kClassLeaf = 3
    };

    static FuzzNode* ClassFactory(int classId);
    virtual int GetClass() const { return kClassNode; }

    // One function serves reading and writing, so the order of the calls is the stream's layout.
    // Moving, adding or dropping a call changes the format for both directions.
    virtual void SyncState(DataSync& sync)
    {
        sync.SyncLong(mValue);
        sync.SyncSShort(mShort);
        sync.SyncSByte(mByte);
        sync.SyncBoolBit(mFlagA);
        sync.SyncBoolBit(mFlagB);
        sync.SyncBoolBit(mFlagC);
        // Ends the run of three single-bit flags before the whole values that follow.
        sync.EndBit();
        sync.SyncBool(mOn);
        sync.SyncString(mName);
        sync.SyncString(mWide);
        // The version is the one SyncGraph set. Streams of version 0 or 1 carry no weight, so it
        // keeps its 0, and that 0 is written out when the graph is saved as version 2.
        if (sync.GetVersion() >= 2)
            sync.SyncFloat(mWeight);
        DataSync_SyncEnumImpl(sync, mKind, DataSyncFunc_SyncByte());
        DataSync_SyncSmartPtrFactory(sync, mChild);
        DataSync_SyncSmartPtrFactory(sync, mLink);
        // A tag has no class id or factory, so it takes the plain pointer call, unlike the two
        // node links above.
        DataSync_SyncSmartPtr(sync, mTag);
    }

    // Cuts every counted link this object holds; FreeAll relies on that to break cycles. A new
    // SmartPtr member must be cleared here too.
    void ClearRefs() override
    {
        mChild = nullptr;
        mLink = nullptr;
        mTag = nullptr;
    }

    int mValue = 0, mShort = 0, mByte = 0;
    bool mFlagA = false, mFlagB = false, mFlagC = false, mOn = false;
    std::string mName;
    std::wstring mWide;
    float mWeight = 0;
    FuzzKind mKind = FuzzKind::Plain;
    SmartPtr<FuzzNode> mChild, mLink;
    SmartPtr<FuzzTag> mTag;
};

class FuzzBranch : public FuzzNode
{
  public:
    int GetClass() const override { return kClassBranch; }

    void SyncState(DataSync& sync) override
    {
        FuzzNode::SyncState(sync);
        DataSync_SyncSTLVectorImplSimple(sync, mKids, DataSyncFunc_SyncSmartPtrFactory<FuzzNode>(), true);
        DataSync_SyncSTLListImplSimple(sync, mNumbers, DataSyncFunc_SyncLong());
        DataSync_SyncSTLMapImplSimple(sync, mByKey, DataSyncFunc_SyncLong(),
                                      DataSyncFunc_SyncSmartPtrFactory<FuzzNode>());
        DataSync_SyncSTLMapImplSimple(sync, mNotes, DataSyncFunc_SyncByte(), DataSyncFunc_SyncString());
        DataSync_SyncSTLSetImplSimple(sync, mIds, DataSyncFunc_SyncLong());
        // Equal words are identical bytes, so their order in the multiset cannot show in the
        // stream, unlike the order of notes that share a key.
        DataSync_SyncSTLSetImplSimple(sync, mWords, DataSyncFunc_SyncString());
        DataSync_SyncSTLVectorImplSimple(sync, mTags, DataSyncFunc_SyncSmartPtr<FuzzTag>(), false);
    }

    // The numbers, notes, ids and words hold no references and can stay.
    void ClearRefs() override
    {
        FuzzNode::ClearRefs();
        mKids.clear();
        mByKey.clear();
        mTags.clear();
    }

    std::vector<SmartPtr<FuzzNode>> mKids;
    std::list<int> mNumbers;
    std::map<int, SmartPtr<FuzzNode>> mByKey;
    std::multimap<int, std::string> mNotes;
    std::set<int> mIds;
    std::multiset<std::string> mWords;
    std::vector<SmartPtr<FuzzTag>> mTags;
};

class FuzzLeaf : public FuzzNode
{
  public:
    int GetClass() const override { return kClassLeaf; }

    void SyncState(DataSync& sync) override
    {
        FuzzNode::SyncState(sync);
        sync.SyncBytes(mRaw, sizeof(mRaw));
        unsigned long wide = mWideValue;
        sync.SyncShort(wide);
        mWideValue = wide;
    }

    unsigned char mRaw[6] = {};
    unsigned long mWideValue = 0;
};

// Any id other than a branch's or a leaf's makes a plain node, so arbitrary input still yields an
// object: id 77 gives a node whose GetClass reports 1.
FuzzNode* FuzzNode::ClassFactory(int classId)
{
    switch (classId)
    {
    case kClassBranch:
        return new FuzzBranch();
    case kClassLeaf:
        return new FuzzLeaf();
    default:
        return new FuzzNode();
    }
}

using Roots = std::vector<SmartPtr<FuzzNode>>;

void SyncGraph(DataSync& sync, Roots& roots, SmartPtr<FuzzTag>& tag)
{
    int version = kFormatVersion;
    sync.SyncLong(version);
    // When writing, the version is still 2 and passes; when reading, it has come from the input.
    // The exception is turned into a false result by ReadGraph.
    if (version < 0 || version > kFormatVersion)
        throw DataReaderException(L"unknown format version");
    // Must come before any object is synced, since FuzzNode asks for the version.
    sync.SetVersion(version);
    DataSync_SyncSmartPtr(sync, tag);
    DataSync_SyncSTLVectorImplSimple(sync, roots, DataSyncFunc_SyncSmartPtrFactory<FuzzNode>(), true);
    sync.SyncPointers();
}

// After a false result the roots and the tag may hold a partly read graph, which the caller still
// has to drop and free.
bool ReadGraph(const void* data, size_t size, Roots& roots, SmartPtr<FuzzTag>& tag)
{
    DataSync sync;
    sync.StartReadMemory(data, static_cast<unsigned long>(size), false);
    try
    {
        SyncGraph(sync, roots, tag);
        return true;
    }
    catch (const DataReaderException&)
    {
        return false;
    }
}

std::vector<unsigned char> WriteGraph(Roots& roots, SmartPtr<FuzzTag>& tag)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(32);
    SyncGraph(sync, roots, tag);
    auto* p = static_cast<const unsigned char*>(writer->GetDataPtr());
    // The bytes are copied out while the sync and its writer are still alive.
    return std::vector<unsigned char>(p, p + writer->GetDataLen());
}

// Written bytes of what reading the given bytes produced; the bytes must read.
std::vector<unsigned char> Rewrite(const std::vector<unsigned char>& bytes)
{
    Roots roots;
    SmartPtr<FuzzTag> tag;
    if (!ReadGraph(bytes.data(), bytes.size(), roots, tag))
    {
        std::fprintf(stderr, "a written graph does not read back\n");
        std::abort();
    }
    auto out = WriteGraph(roots, tag);
    // Both holders let go before FreeAll, which aborts if a reference from outside keeps an object
    // alive. The result is plain bytes and does not need the graph.
    roots.clear();
    tag = nullptr;
    FuzzObject::FreeAll();
    return out;
}

// Every primitive read of DataReader, chosen by the bytes themselves.
void DriveReader(const uint8_t* data, size_t size)
{
    DataReader reader;
    reader.OpenMemory(data, static_cast<unsigned long>(size), false);
    std::string narrow;
    std::wstring wide;
    unsigned char buffer[16];
    try
    {
        // Each step uses up at least the byte that picks it, so short inputs end by underflow and
        // long ones at the cap.
        for (int step = 0; step < 4096; ++step)
        {
            // One byte gives both the action, by its remainder, and a length of 0 to 15 for the
            // actions that take one, by its upper four bits: 36 picks case 10 with length 2.
            unsigned char op = reader.ReadByte();
            switch (op % 13)
            {
            case 0:
                reader.ReadByte();
                break;
            case 1:
                reader.ReadShort();
                break;
            case 2:
                reader.ReadLong();
                break;
            case 3:
                reader.ReadFloat();
                break;
            case 4:
                reader.ReadBool();
                break;
            case 5:
                reader.ReadBit();
                break;
            case 6:
                reader.EndBit();
                break;
            case 7:
                reader.ReadString(narrow);
                break;
            case 8:
                reader.ReadString(wide);
                break;
            case 9:
                reader.ReadStringToWString(wide);
                break;
            case 10:
            {
                const auto* p = static_cast<const unsigned char*>(reader.ReadBytesFromMem(op >> 4));
                // Touches the last byte of the returned range, so that a range reaching past the
                // input can be noticed; volatile keeps the read from being dropped. A length of 0
                // has no last byte.
                volatile unsigned char sink = (op >> 4) ? p[(op >> 4) - 1] : 0;
                (void)sink;
                break;
            }
            case 11:
                // The length is at most 15, which fits the 16 byte buffer.
                reader.ReadBytes(buffer, op >> 4);
                break;
            default:
                (void)reader.CanReadBytes(op >> 4);
                (void)reader.GetBitsLeft();
                break;
            }
        }
    }
    catch (const DataReaderException&)
    {
        // After an underflow nothing can be read any more.
        if ((data && reader.CanReadBytes(0)) || reader.GetBitsLeft() != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DriveReader(data, size);

    std::vector<unsigned char> first;
    {
        Roots roots;
        SmartPtr<FuzzTag> tag;
        bool ok = ReadGraph(data, size, roots, tag);
        if (ok)
            first = WriteGraph(roots, tag);
        // Runs after a failed read as well, so a half-built graph does not reach the next input.
        roots.clear();
        tag = nullptr;
        FuzzObject::FreeAll();
        if (!ok)
            return 0;
    }
    // Equal multimap keys come back reversed on every read, so the stream is stable after two.
    std::vector<unsigned char> second = Rewrite(first);
    std::vector<unsigned char> third = Rewrite(second);
    // The comparison skips a generation because of the reversal: two notes A, B under one key are
    // written as A, B in the first stream, B, A in the second and A, B again in the third.
    if (third != first)
    {
        std::fprintf(stderr, "rewriting a graph changed its bytes\n");
        std::abort();
    }
    return 0;
}
