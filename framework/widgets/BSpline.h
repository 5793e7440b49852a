#pragma once

#include <vector>

namespace Vask
{

// A piecewise cubic through points, parameterised by point index: u runs from 0 at the first point
// to n - 1 at the last, segment i being a s^3 + b s^2 + c s + d with s = u - i.
class BSpline
{
  public:
    void AddPoint(float x, float y);
    // Cubic segments with zero slope at both ends and smooth joints, or straight ones when linear.
    void CalculateSpline(bool linear);
    // The curve at u; u is held to the curve's ends.
    float GetXPoint(float u) const { return GetPoint(u, mXCoef); }
    float GetYPoint(float u) const { return GetPoint(u, mYCoef); }

    std::vector<float> mXPoints;
    std::vector<float> mYPoints;
    std::vector<float> mXCoef; // four a segment: a, b, c, d
    std::vector<float> mYCoef;

  private:
    static void CalculateSplinePrv(const std::vector<float>& values, std::vector<float>& coef);
    static void CalculateSplinePrvLinear(const std::vector<float>& values, std::vector<float>& coef);
    float GetPoint(float u, const std::vector<float>& coef) const;
};

} // namespace Vask
