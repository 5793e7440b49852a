#pragma once

#include "TarnLib/DataSync.h"

#include <set>
#include <string>
#include <vector>

namespace Vask::Test
{

// A small class tree in the shape the factory form expects: class ids, GetClass, a static
// ClassFactory and a virtual SyncState.
class TestNode : public RefCount
{
  public:
    enum
    {
        kClassNode = 1,
        kClassLeaf = 2
    };

    TestNode() { Live().insert(this); }
    ~TestNode() override { Live().erase(this); }

    static TestNode* ClassFactory(int classId);
    virtual int GetClass() const { return kClassNode; }

    virtual void SyncState(DataSync& sync)
    {
        sync.SyncLong(mValue);
        DataSync_SyncSmartPtrFactory(sync, mChild);
        mLink = DataSync_SyncRefCountFactory(sync, mLink);
    }

    // Every node alive, so tests can free what a failed read leaves behind.
    static std::set<TestNode*>& Live()
    {
        static std::set<TestNode*> live;
        return live;
    }

    // Frees every node still alive (also those in reference cycles); returns how many there were.
    static size_t FreeAll()
    {
        std::vector<SmartPtr<TestNode>> hold(Live().begin(), Live().end());
        for (auto& node : hold)
        {
            node->mChild = nullptr;
            node->mLink = nullptr;
        }
        size_t n = hold.size();
        hold.clear();
        return n;
    }

    int mValue = 0;
    SmartPtr<TestNode> mChild;
    TestNode* mLink = nullptr; // not owned
};

class TestLeaf : public TestNode
{
  public:
    int GetClass() const override { return kClassLeaf; }
    void SyncState(DataSync& sync) override
    {
        TestNode::SyncState(sync);
        sync.SyncFloat(mWeight);
    }
    float mWeight = 0;
};

inline TestNode* TestNode::ClassFactory(int classId)
{
    if (classId == kClassLeaf)
        return new TestLeaf();
    return new TestNode();
}

// An unrelated shared class, for references of the wrong class.
class TestOther : public RefCount
{
  public:
    void SyncState(DataSync& sync) { sync.SyncString(mName); }
    std::string mName;
};

} // namespace Vask::Test
