/*
 * Inline arithmetic on float pairs; the operators return new vectors, except the compound
 * assignments, which change the object and return it.
 */
#pragma once

#include <cmath>

namespace Vask
{

// A 2-D vector of single-precision floats.
class VaskVector2
{
  public:
    VaskVector2() : x(0), y(0) {}
    VaskVector2(float x, float y) : x(x), y(y) {}

    float Dot(const VaskVector2& b) const { return x * b.x + y * b.y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25, to be held
    // against a squared limit.
    float MagnitudeSquared() const { return x * x + y * y; }
    // A zero vector is returned unchanged.
    VaskVector2 Normalize() const
    {
        float length = Magnitude();
        return length == 0 ? *this : VaskVector2(x / length, y / length);
    }
    // A quarter turn that keeps the length: (1, 0) becomes (0, 1), and the Dot of the two is 0.
    VaskVector2 Perp() const { return VaskVector2(-y, x); }

    VaskVector2 operator-() const { return VaskVector2(-x, -y); }
    VaskVector2 operator+(const VaskVector2& b) const { return VaskVector2(x + b.x, y + b.y); }
    VaskVector2 operator-(const VaskVector2& b) const { return VaskVector2(x - b.x, y - b.y); }
    VaskVector2 operator*(float f) const { return VaskVector2(x * f, y * f); }
    // The divisor is not checked; zero gives infinities or NaN.
    VaskVector2 operator/(float f) const { return VaskVector2(x / f, y / f); }
    VaskVector2& operator+=(const VaskVector2& b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    VaskVector2& operator-=(const VaskVector2& b)
    {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    VaskVector2& operator*=(float f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    // Compares exactly, without tolerance, so results reached by different roundings may differ.
    bool operator==(const VaskVector2& b) const { return x == b.x && y == b.y; }
    bool operator!=(const VaskVector2& b) const { return !(*this == b); }

    float x;
    float y;
};

} // namespace Vask
