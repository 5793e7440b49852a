#pragma once

#include <cstdint>

namespace Vask
{

// A vertex of the polygon clipper: target pixels, packed colour 0xAARRGGBB (an alpha byte of 0 is
// opaque), texture coordinates as fractions of the texture.
struct VERTEX
{
    float x;
    float y;
    uint32_t color;
    float u;
    float v;
};

// A growable array of clipper vertices with room for 100 inside the object, so small polygons
// never touch the heap. clear keeps the capacity.
class VertexList
{
  public:
    static constexpr int kInlineCapacity = 100;

    VertexList();
    ~VertexList();
    VertexList(const VertexList& other);
    VertexList& operator=(const VertexList& other);

    void push_back(const VERTEX& vertex);
    void reserve(int n);
    void clear() { mSize = 0; }
    int size() const { return mSize; }
    VERTEX& operator[](int i) { return mData[i]; }
    const VERTEX& operator[](int i) const { return mData[i]; }

  private:
    VERTEX mInline[kInlineCapacity];
    VERTEX* mData;
    int mSize;
    int mCapacity;
};

} // namespace Vask
