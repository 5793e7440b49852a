/*
 * Builds a curve through a list of 2D points and evaluates it. AddPoint collects x and y in
 * separate lists, CalculateSpline turns each list into four coefficients per segment, and GetPoint
 * evaluates one set of coefficients at position u. Points added later have no effect on the
 * coefficients until CalculateSpline runs again.
 */
#include "framework/widgets/BSpline.h"

#include "framework/widgets/EquationSystem.h"

#include <cmath>

namespace Vask
{

void BSpline::AddPoint(float x, float y)
{
    mXPoints.push_back(x);
    mYPoints.push_back(y);
}

void BSpline::CalculateSpline(bool linear)
{
    if (linear)
    {
        CalculateSplinePrvLinear(mXPoints, mXCoef);
        CalculateSplinePrvLinear(mYPoints, mYCoef);
    }
    else
    {
        CalculateSplinePrv(mXPoints, mXCoef);
        CalculateSplinePrv(mYPoints, mYCoef);
    }
}

void BSpline::CalculateSplinePrv(const std::vector<float>& v, std::vector<float>& coef)
{
    const int n = int(v.size());
    if (n < 2)
        return;
    const int segments = n - 1;
    // Each segment is a*s^3 + b*s^2 + c*s + d for s from 0 to 1, stored in that order. One
    // equation for the first slope, three per segment and one per inner joint match the unknowns:
    // 3 points give 1 + 6 + 1 = 8.
    EquationSystem system(4 * segments);
    system.SetCoefficient(2, 1.0f); // no slope at the first point
    system.NextEquation();
    for (int i = 0; i < segments; ++i)
    {
        const int k = 4 * i;
        system.SetCoefficient(k + 3, 1.0f);
        system.SetConstantTerm(v[size_t(i)]);
        system.NextEquation();
        system.SetCoefficient(k, 1.0f);
        system.SetCoefficient(k + 1, 1.0f);
        system.SetCoefficient(k + 2, 1.0f);
        system.SetConstantTerm(v[size_t(i) + 1] - v[size_t(i)]);
        system.NextEquation();
        // Slopes must agree where two segments meet; k + 6 is c of the next segment. The last
        // segment lacks that term, which makes the end slope zero.
        system.SetCoefficient(k, 3.0f);
        system.SetCoefficient(k + 1, 2.0f);
        system.SetCoefficient(k + 2, 1.0f);
        if (i + 1 < segments)
            system.SetCoefficient(k + 6, -1.0f);
        system.NextEquation();
        if (i + 1 < segments)
        {
            // Second derivatives agree at the joint: 6a + 2b equals twice the next b.
            system.SetCoefficient(k, 6.0f);
            system.SetCoefficient(k + 1, 2.0f);
            system.SetCoefficient(k + 5, -2.0f);
            system.NextEquation();
        }
    }
    system.Solve();
    coef = system.mSolution;
}

void BSpline::CalculateSplinePrvLinear(const std::vector<float>& v, std::vector<float>& coef)
{
    if (v.size() < 2)
        return;
    coef.assign(4 * (v.size() - 1), 0.0f);
    for (size_t i = 0; i + 1 < v.size(); ++i)
    {
        coef[4 * i + 2] = v[i + 1] - v[i];
        coef[4 * i + 3] = v[i];
    }
}

float BSpline::GetPoint(float u, const std::vector<float>& coef) const
{
    const int count = int(mXPoints.size());
    int i = int(std::floor(u));
    if (i < 0)
    {
        i = 0;
        u = 0.0f;
    }
    else if (i >= count - 1)
    {
        // At or past the end the last segment is evaluated at s = 1, which gives the last point:
        // with 4 points, i is 2 and u is 3.
        i = count - 2;
        u = float(count - 1);
    }
    // Fewer than two points, or coefficients not computed: no segment.
    if (i < 0 || coef.size() < size_t(4 * (i + 1)))
        return 0.0f;
    const float s = u - float(i);
    const float* c = &coef[size_t(4 * i)];
    return c[0] * s * s * s + c[1] * s * s + c[2] * s + c[3];
}

} // namespace Vask
