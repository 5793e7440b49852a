/*
 * Keeps vertices in the inline block until more than 100 are needed, then in a heap block it owns,
 * which reserve alone allocates and replaces.
 */
#include "framework/graphics/VertexList.h"

#include <algorithm>

namespace Vask
{

VertexList::VertexList() : mData(mInline), mSize(0), mCapacity(kInlineCapacity) {}

VertexList::~VertexList()
{
    if (mData != mInline)
        delete[] mData;
}

// Delegates to the default constructor first, because the assignment reads mData and mCapacity and
// needs them to be valid.
VertexList::VertexList(const VertexList& other) : VertexList()
{
    *this = other;
}

VertexList& VertexList::operator=(const VertexList& other)
{
    if (this == &other)
        return *this;
    reserve(other.mSize);
    std::copy(other.mData, other.mData + other.mSize, mData);
    mSize = other.mSize;
    return *this;
}

void VertexList::push_back(const VERTEX& vertex)
{
    if (mSize == mCapacity)
        reserve(2 * mCapacity);
    mData[mSize++] = vertex;
}

void VertexList::reserve(int n)
{
    if (n <= mCapacity)
        return;
    VERTEX* block = new VERTEX[n];
    std::copy(mData, mData + mSize, block);
    if (mData != mInline)
        delete[] mData;
    mData = block;
    mCapacity = n;
}

} // namespace Vask
