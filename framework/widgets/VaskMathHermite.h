#pragma once

#include <vector>

namespace Vask
{

// A piecewise cubic Hermite curve through points (in increasing x) with given slopes.
class VaskMathHermite
{
  public:
    struct SPoint
    {
        SPoint() = default;
        SPoint(float x, float y, float slope) : mX(x), mY(y), mSlope(slope) {}
        float mX = 0.0f;
        float mY = 0.0f;
        float mSlope = 0.0f;
    };
    struct SPiece
    {
        float mCoef[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    void Rebuild() { mBuilt = false; }
    // One piece per pair of points; false with fewer than two points.
    bool BuildCurve();
    // At or past the last point: its y; before the first: the first piece; 0 without pieces.
    float Evaluate(float x);

    std::vector<SPoint> mPoints;
    std::vector<SPiece> mPieces;
    bool mBuilt = false;

  private:
    static void CreatePiece(const SPoint* p0, const SPoint* p1, SPiece* piece);
    static float EvaluatePiece(float x, const SPoint* p0, const SPoint* p1, const SPiece* piece);
};

} // namespace Vask
