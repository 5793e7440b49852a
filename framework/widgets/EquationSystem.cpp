/*
 * Reduces the augmented matrix to upper triangular form in place, then finds the unknowns from the
 * last row upwards. The setters without a row write to the current row, so one equation is filled
 * before moving on to the next. Solving overwrites the matrix, so the coefficients must be set
 * again before another solve.
 */
#include "framework/widgets/EquationSystem.h"

#include <cmath>
#include <utility>

namespace Vask
{

EquationSystem::EquationSystem(int n)
    : mMatrix(size_t(n) * size_t(n + 1), 0.0f), mSolution(size_t(n), 0.0f), mColumns(n + 1), mCurrentRow(0)
{
}

void EquationSystem::SetCoefficient(int row, int column, float value)
{
    At(row, column) = value;
}

void EquationSystem::SetCoefficient(int column, float value)
{
    At(mCurrentRow, column) = value;
}

void EquationSystem::SetConstantTerm(int row, float value)
{
    At(row, mColumns - 1) = value;
}

void EquationSystem::SetConstantTerm(float value)
{
    At(mCurrentRow, mColumns - 1) = value;
}

void EquationSystem::Solve()
{
    const int n = mColumns - 1;
    for (int i = 0; i < n; ++i)
    {
        int pivot = i;
        // The largest magnitude in the column becomes the pivot, which keeps each factor f at 1 or
        // less in size.
        for (int j = i + 1; j < n; ++j)
            if (std::fabs(double(At(j, i))) > std::fabs(double(At(pivot, i))))
                pivot = j;
        if (pivot != i)
            for (int k = 0; k <= n; ++k)
                std::swap(At(i, k), At(pivot, k));
        for (int j = i + 1; j < n; ++j)
        {
            const float f = At(j, i) / At(i, i);
            if (f == 0.0f)
                continue;
            for (int k = n; k >= i; --k)
                At(j, k) -= At(i, k) * f;
        }
    }
    for (int i = n - 1; i >= 0; --i)
    {
        float sum = 0.0f;
        for (int j = i + 1; j < n; ++j)
            sum += At(i, j) * mSolution[size_t(j)];
        mSolution[size_t(i)] = (At(i, n) - sum) / At(i, i);
    }
}

} // namespace Vask
