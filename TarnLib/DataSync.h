#pragma once

#include "TarnLib/DataReader.h"
#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataWriter.h"
#include "framework/core/RefCount.h"
#include "framework/core/SmartPtr.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Vask
{

// The values a stored float may take, both ends included (finite ends: a value that is not a
// number or infinite is never inside).
struct FloatRange
{
    float mLow;
    float mHigh;

    bool Holds(float value) const { return value >= mLow && value <= mHigh; }
};

// The values a stored integer may take, both ends included.
struct IntRange
{
    int mLow;
    int mHigh;

    bool Holds(int value) const { return value >= mLow && value <= mHigh; }
};

// One routine both writes and reads a record: SyncState calls the Sync operations on its
// fields in a fixed order; each writes the field when writing and fills it when reading.
// Shared objects are written once and then referred to by id: 0 is no object, 1 a new object
// whose record follows, and ids count from 3 in the order objects are registered.
class DataSync
{
  public:
    DataSync();
    explicit DataSync(DataReader& reader);
    explicit DataSync(DataWriter& writer);
    DataSync(const DataSync&) = delete;
    DataSync& operator=(const DataSync&) = delete;
    virtual ~DataSync();

    DataReader* StartReadMemory(const void* data, unsigned long length, bool takeOwnership);
    DataWriter* StartWriteMemory(unsigned long initialSize);

    DataReader* GetReader() const { return mReader; }
    DataWriter* GetWriter() const { return mWriter; }

    void SetVersion(int version) { mVersion = version; }
    int GetVersion() const { return mVersion; }

    void SyncLong(int& value);
    void SyncLong(unsigned long& value);
    void SyncShort(int& value);
    void SyncShort(unsigned long& value);
    void SyncSShort(int& value);
    void SyncByte(int& value);
    void SyncByte(unsigned long& value);
    void SyncSByte(int& value);
    void SyncBool(bool& value);
    void SyncBoolBit(bool& value);
    void EndBit();
    void SyncFloat(float& value);
    // Reading: a value outside range fails the read (DataReaderException) and leaves value as it
    // was; writing: as SyncFloat.
    void SyncFloat(float& value, const FloatRange& range);
    // Reading: a value outside range fails the read (DataReaderException) and leaves value as it
    // was; writing: as the plain forms.
    void SyncLong(int& value, const IntRange& range);
    void SyncShort(int& value, const IntRange& range);
    void SyncSShort(int& value, const IntRange& range);
    void SyncByte(int& value, const IntRange& range);
    void SyncString(std::string& value);
    void SyncString(std::wstring& value);
    void SyncBytes(void* data, unsigned long n);

    // 0 for no object; 1 when the object is new (it gets the next id); else its id.
    int AddRefCount(RefCount* object);
    // Throws DataReaderException when no object holds the id.
    RefCount* GetRefCount(int id) const;
    bool IsRegistered(const RefCount* object) const;
    void ResetPointerTable();
    // Ends a stream: resets the object tables so the next stream numbers from 3 again.
    void SyncPointers() { ResetPointerTable(); }

    // Reading: throws unless count elements of at least one bit each can still follow.
    void CheckReadCount(long count) const;

    // Reading: keeps a registered object alive until the tables are reset. Used when a smart
    // pointer is overwritten in the middle of a stream, so that a later id still names a live
    // object.
    void HoldUntilReset(RefCount* object);

    // Reading: true while the object's own record is being read.
    bool IsBeingRead(const RefCount* object) const { return mOpenRecords.count(object) != 0; }

    // Reading: true while an owning reference may point back at an object whose record is open.
    bool LinkMayLoop() const { return mLinkMayLoop; }

    // Reading: while it lives, the references read may loop back to an open record (links that
    // may form a ring by design, such as holes' exits). Records nested inside refuse loops again.
    class LoopingLinkScope
    {
      public:
        explicit LoopingLinkScope(DataSync& sync) : mSync(sync), mWas(sync.mLinkMayLoop)
        {
            mSync.mLinkMayLoop = true;
        }
        ~LoopingLinkScope() { mSync.mLinkMayLoop = mWas; }
        LoopingLinkScope(const LoopingLinkScope&) = delete;
        LoopingLinkScope& operator=(const LoopingLinkScope&) = delete;

      private:
        DataSync& mSync;
        bool mWas;
    };

    // Nesting of new-object records while reading; a damaged stream cannot recurse without end.
    class RecordScope
    {
      public:
        RecordScope(DataSync& sync, const RefCount* object);
        ~RecordScope();
        RecordScope(const RecordScope&) = delete;
        RecordScope& operator=(const RecordScope&) = delete;

      private:
        DataSync& mSync;
        const RefCount* mObject;
        bool mLinkMayLoop;
    };

    static constexpr long kMaxVectorCount = 100000;
    static constexpr int kMaxReadDepth = 2000;

  private:
    void Reset();

    DataReader* mReader = nullptr;
    DataWriter* mWriter = nullptr;
    DataReader mOwnReader;
    DataWriter mOwnWriter;
    int mVersion = 0;
    std::map<RefCount*, int> mObjectIds;
    std::map<int, RefCount*> mIdObjects;
    std::vector<SmartPtr<RefCount>> mHeld;
    std::unordered_set<const RefCount*> mOpenRecords;
    bool mLinkMayLoop = false;
    int mReadDepth = 0;
};

// ---------------------------------------------------------------------------------------------
// Element functors

struct DataSyncFunc_SyncLong
{
    void operator()(DataSync& sync, int& value) const { sync.SyncLong(value); }
};

// A long within a range (see DataSync::SyncLong).
struct DataSyncFunc_SyncLongIn
{
    IntRange mRange;
    void operator()(DataSync& sync, int& value) const { sync.SyncLong(value, mRange); }
};

struct DataSyncFunc_SyncByte
{
    void operator()(DataSync& sync, int& value) const { sync.SyncByte(value); }
};

struct DataSyncFunc_SyncString
{
    void operator()(DataSync& sync, std::string& value) const { sync.SyncString(value); }
};

template <class E> struct DataSyncFunc_SyncClass
{
    void operator()(DataSync& sync, E& value) const { value.SyncState(sync); }
};

template <class E> struct DataSyncFunc_AllocStack
{
    E operator()() const { return E(); }
};

// The class factory of the factory form: T::ClassFactory(classId).
template <class T> struct DataSyncFunc_ClassFactory
{
    T* operator()(int classId) const { return T::ClassFactory(classId); }
};

// ---------------------------------------------------------------------------------------------
// Object references

namespace DataSyncDetail
{

template <class T> T* ResolveId(DataSync& sync, int id)
{
    // A back-reference carries no class: check it, so a damaged stream cannot hand out an
    // object of another class.
    T* object = dynamic_cast<T*>(sync.GetRefCount(id));
    if (!object)
        throw DataReaderException(std::wstring());
    return object;
}

// The record holds a reference on its object while it is read, so a reference taken and dropped
// inside it cannot delete it. A record that fails half-way leaves the object to the sync, which
// frees it when the tables are reset (references made to it inside the record stay valid until
// then); a complete one hands it back with only the references others took.
template <class T> void ReadNewRecord(DataSync& sync, T* object)
{
    object->CreateRef();
    try
    {
        DataSync::RecordScope scope(sync, object);
        sync.AddRefCount(object); // before the record, so references to it from inside resolve
        object->SyncState(sync);
    }
    catch (...)
    {
        sync.HoldUntilReset(object);
        object->Release();
        throw;
    }
    object->ReleaseKeep();
}

// The factory may answer with a base class of T (a class tree's one factory serving a
// reference to a subclass); an object that is not a T, or none, is refused.
template <class T, class Made> T* CheckedFactoryResult(Made* made)
{
    T* object = nullptr;
    if constexpr (std::is_convertible_v<Made*, T*>)
        object = made;
    else
        object = dynamic_cast<T*>(made);
    if (!object)
    {
        delete made; // nobody holds it yet
        throw DataReaderException(std::wstring());
    }
    return object;
}

} // namespace DataSyncDetail

template <class T> T* DataSync_SyncRefCount(DataSync& sync, T* object)
{
    if (sync.GetReader())
    {
        int tag = 0;
        sync.SyncLong(tag);
        if (tag == 0)
            return nullptr;
        if (tag != 1)
            return DataSyncDetail::ResolveId<T>(sync, tag);
        T* created = new T();
        DataSyncDetail::ReadNewRecord(sync, created);
        return created;
    }
    int tag = sync.AddRefCount(object);
    sync.SyncLong(tag);
    if (tag == 1)
        object->SyncState(sync);
    return object;
}

// Factory form: a new object's record is preceded by its class id. The factory is called with
// the class id and returns a new object of reference count 0 (the default is T::ClassFactory).
template <class T, class Factory = DataSyncFunc_ClassFactory<T>>
T* DataSync_SyncRefCountFactory(DataSync& sync, T* object, Factory factory = Factory())
{
    if (sync.GetReader())
    {
        int tag = 0;
        sync.SyncLong(tag);
        if (tag == 0)
            return nullptr;
        if (tag != 1)
            return DataSyncDetail::ResolveId<T>(sync, tag);
        int classId = 0;
        sync.SyncLong(classId);
        T* created = DataSyncDetail::CheckedFactoryResult<T>(factory(classId));
        DataSyncDetail::ReadNewRecord(sync, created);
        return created;
    }
    int tag = sync.AddRefCount(object);
    sync.SyncLong(tag);
    if (tag == 1)
    {
        int classId = object->GetClass();
        sync.SyncLong(classId);
        object->SyncState(sync);
    }
    return object;
}

namespace DataSyncDetail
{

// An owning reference to an object whose record is still being read points from inside that
// object back at it: reference counts would never free the cycle, so the stream is refused
// unless the link may loop by design.
template <class T> void AssignRead(DataSync& sync, SmartPtr<T>& ptr, T* object)
{
    if (object && !sync.LinkMayLoop() && sync.IsBeingRead(object))
        throw DataReaderException(L"an object refers to one that holds it");
    T* old = ptr.get();
    if (old && old != object && sync.IsRegistered(old))
        sync.HoldUntilReset(old);
    ptr = object;
}

} // namespace DataSyncDetail

template <class T> void DataSync_SyncSmartPtr(DataSync& sync, SmartPtr<T>& ptr)
{
    if (sync.GetReader())
        DataSyncDetail::AssignRead(sync, ptr, DataSync_SyncRefCount<T>(sync, nullptr));
    else
        DataSync_SyncRefCount<T>(sync, ptr.get());
}

template <class T, class Factory = DataSyncFunc_ClassFactory<T>>
void DataSync_SyncSmartPtrFactory(DataSync& sync, SmartPtr<T>& ptr, Factory factory = Factory())
{
    if (sync.GetReader())
        DataSyncDetail::AssignRead(sync, ptr, DataSync_SyncRefCountFactory<T>(sync, nullptr, factory));
    else
        DataSync_SyncRefCountFactory<T>(sync, ptr.get(), factory);
}

template <class E> struct DataSyncFunc_SyncSmartPtr
{
    void operator()(DataSync& sync, SmartPtr<E>& value) const { DataSync_SyncSmartPtr<E>(sync, value); }
};

template <class E, class Factory = DataSyncFunc_ClassFactory<E>> struct DataSyncFunc_SyncSmartPtrFactory
{
    Factory mFactory{};
    void operator()(DataSync& sync, SmartPtr<E>& value) const
    {
        DataSync_SyncSmartPtrFactory<E>(sync, value, mFactory);
    }
};

// ---------------------------------------------------------------------------------------------
// Containers: a long count, then each element (for maps the key, then the value).

namespace DataSyncDetail
{

inline int WriteCount(DataSync& sync, size_t size)
{
    int count = static_cast<int>(size);
    sync.SyncLong(count);
    return count;
}

inline int ReadCount(DataSync& sync)
{
    int count = 0;
    sync.SyncLong(count);
    sync.CheckReadCount(count);
    return count;
}

// Reads count elements onto the end of a vector or list.
template <class Sequence, class ElementSync, class ElementAlloc>
void ReadToBack(DataSync& sync, Sequence& sequence, int count, ElementSync elementSync,
                ElementAlloc elementAlloc)
{
    for (int i = 0; i < count; ++i)
    {
        sequence.push_back(elementAlloc());
        elementSync(sync, sequence.back());
    }
}

// Writes the count of a vector or list, then each element.
template <class Sequence, class ElementSync>
void WriteSequence(DataSync& sync, Sequence& sequence, ElementSync elementSync)
{
    WriteCount(sync, sequence.size());
    for (auto& element : sequence)
        elementSync(sync, element);
}

} // namespace DataSyncDetail

template <class E, class A, class ElementSync, class ElementAlloc>
void DataSync_SyncSTLVectorImpl(DataSync& sync, std::vector<E, A>& vec, ElementSync elementSync,
                                ElementAlloc elementAlloc, bool clear)
{
    if (sync.GetReader())
    {
        if (clear)
            vec.clear();
        int count = 0;
        sync.SyncLong(count);
        if (count < 0 || count > DataSync::kMaxVectorCount)
            throw DataReaderException(std::wstring());
        sync.CheckReadCount(count);
        vec.reserve(vec.size() + static_cast<size_t>(count));
        DataSyncDetail::ReadToBack(sync, vec, count, elementSync, elementAlloc);
        return;
    }
    DataSyncDetail::WriteSequence(sync, vec, elementSync);
}

template <class E, class A, class ElementSync>
void DataSync_SyncSTLVectorImplSimple(DataSync& sync, std::vector<E, A>& vec, ElementSync elementSync,
                                      bool clear)
{
    DataSync_SyncSTLVectorImpl(sync, vec, elementSync, DataSyncFunc_AllocStack<E>(), clear);
}

template <class E, class A, class ElementSync, class ElementAlloc>
void DataSync_SyncSTLListImpl(DataSync& sync, std::list<E, A>& list, ElementSync elementSync,
                              ElementAlloc elementAlloc)
{
    if (sync.GetReader())
    {
        list.clear();
        DataSyncDetail::ReadToBack(sync, list, DataSyncDetail::ReadCount(sync), elementSync, elementAlloc);
        return;
    }
    DataSyncDetail::WriteSequence(sync, list, elementSync);
}

template <class E, class A, class ElementSync>
void DataSync_SyncSTLListImplSimple(DataSync& sync, std::list<E, A>& list, ElementSync elementSync)
{
    DataSync_SyncSTLListImpl(sync, list, elementSync, DataSyncFunc_AllocStack<E>());
}

// Sets and multisets. Reading inserts each element with the previous insertion as the hint,
// so equal elements of a multiset come back in reverse stream order.
template <class Set, class ElementSync, class ElementAlloc>
void DataSync_SyncSTLSetImpl(DataSync& sync, Set& set, ElementSync elementSync, ElementAlloc elementAlloc)
{
    if (sync.GetReader())
    {
        set.clear();
        int count = DataSyncDetail::ReadCount(sync);
        auto hint = set.begin();
        for (int i = 0; i < count; ++i)
        {
            typename Set::value_type element = elementAlloc();
            elementSync(sync, element);
            hint = set.insert(hint, std::move(element));
        }
        return;
    }
    DataSyncDetail::WriteCount(sync, set.size());
    for (const auto& element : set)
    {
        typename Set::value_type copy = element; // set elements are const
        elementSync(sync, copy);
    }
}

template <class Set, class ElementSync>
void DataSync_SyncSTLSetImplSimple(DataSync& sync, Set& set, ElementSync elementSync)
{
    DataSync_SyncSTLSetImpl(sync, set, elementSync, DataSyncFunc_AllocStack<typename Set::value_type>());
}

// Maps and multimaps. Reading inserts (key, default value) with the previous insertion as the
// hint and reads the value in place: in a map a repeated key's later value wins, in a multimap
// equal keys come back in reverse stream order.
template <class Map, class KeySync, class ValueSync, class KeyAlloc, class ValueAlloc>
void DataSync_SyncSTLMapImpl(DataSync& sync, Map& map, KeySync keySync, ValueSync valueSync,
                             KeyAlloc keyAlloc, ValueAlloc valueAlloc)
{
    if (sync.GetReader())
    {
        map.clear();
        int count = DataSyncDetail::ReadCount(sync);
        auto hint = map.begin();
        for (int i = 0; i < count; ++i)
        {
            typename Map::key_type key = keyAlloc();
            keySync(sync, key);
            hint = map.insert(hint, typename Map::value_type(std::move(key), valueAlloc()));
            valueSync(sync, hint->second);
        }
        return;
    }
    DataSyncDetail::WriteCount(sync, map.size());
    for (auto& entry : map)
    {
        typename Map::key_type key = entry.first; // map keys are const
        keySync(sync, key);
        valueSync(sync, entry.second);
    }
}

template <class Map, class KeySync, class ValueSync>
void DataSync_SyncSTLMapImplSimple(DataSync& sync, Map& map, KeySync keySync, ValueSync valueSync)
{
    DataSync_SyncSTLMapImpl(sync, map, keySync, valueSync, DataSyncFunc_AllocStack<typename Map::key_type>(),
                            DataSyncFunc_AllocStack<typename Map::mapped_type>());
}

// An enumerator goes through an int; every enumeration is synced as a byte.
template <class Enum, class ElementSync>
void DataSync_SyncEnumImpl(DataSync& sync, Enum& value, ElementSync elementSync)
{
    static_assert(std::is_enum_v<Enum>);
    int asInt = static_cast<int>(value);
    elementSync(sync, asInt);
    value = static_cast<Enum>(asInt);
}

} // namespace Vask
