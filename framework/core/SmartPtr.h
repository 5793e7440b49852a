/*
 * Smart pointers that keep an intrusive count in step with their own lifetime. Construction and
 * copying take a reference, destruction gives it back, and assignment swaps one for the other.
 * SmartPtr adds no state: it reuses the counting of ConstSmartPtr and only restores non-const
 * access.
 */
#pragma once

#include "framework/core/RefCount.h"

namespace Vask
{

// Holds a const T (derived from RefCount) and keeps one reference on it.
// A pointer object itself is not thread-safe; the count it changes is.
template <class T> class ConstSmartPtr
{
  public:
    ConstSmartPtr() = default;
    ConstSmartPtr(const T* p) : mPtr(p)
    {
        if (mPtr)
            mPtr->CreateRef();
    }
    ConstSmartPtr(const ConstSmartPtr& other) : ConstSmartPtr(other.mPtr) {}
    ~ConstSmartPtr()
    {
        if (mPtr)
            mPtr->Release();
    }

    const T* operator=(const T* p)
    {
        if (p == mPtr)
            return p;
        // The new object gains its reference before the old one is released, because that release
        // may delete an object that itself held the new one.
        if (p)
            p->CreateRef();
        const T* old = mPtr;
        // mPtr changes before the release, so a destructor that reaches this pointer again finds
        // the new value.
        mPtr = p;
        if (old)
            old->Release();
        return p;
    }
    ConstSmartPtr& operator=(const ConstSmartPtr& other)
    {
        *this = other.mPtr;
        return *this;
    }

    bool operator==(const T* p) const { return mPtr == p; }
    bool operator!=(const T* p) const { return mPtr != p; }
    bool operator<(const T* p) const { return mPtr < p; }

    operator const T*() const { return mPtr; }
    const T* operator->() const { return mPtr; }
    const T* get() const { return mPtr; }

  protected:
    const T* mPtr = nullptr;
};

template <class T> class SmartPtr : public ConstSmartPtr<T>
{
  public:
    SmartPtr() = default;
    SmartPtr(T* p) : ConstSmartPtr<T>(p) {}
    SmartPtr(const SmartPtr& other) : ConstSmartPtr<T>(other.get()) {}

    T* operator=(T* p)
    {
        ConstSmartPtr<T>::operator=(p);
        return p;
    }
    SmartPtr& operator=(const SmartPtr& other)
    {
        ConstSmartPtr<T>::operator=(static_cast<const T*>(other.get()));
        return *this;
    }

    bool operator==(const T* p) const { return this->mPtr == p; }
    bool operator!=(const T* p) const { return this->mPtr != p; }
    bool operator<(const T* p) const { return this->mPtr < p; }

    // The constructors and assignments here accept only T* or another SmartPtr, so the cast gives
    // back the access that was passed in.
    T* get() const { return const_cast<T*>(this->mPtr); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
};

} // namespace Vask
