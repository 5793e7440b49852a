#pragma once

#include <cstddef>
#include <vector>

namespace Vask
{

// A dense system of n linear equations in n unknowns, solved by Gaussian elimination with partial
// pivoting. Rows are filled one after the other through the current row.
class EquationSystem
{
  public:
    explicit EquationSystem(int n);

    void SetCoefficient(int row, int column, float value);
    void SetCoefficient(int column, float value);
    void SetConstantTerm(int row, float value);
    void SetConstantTerm(float value);
    void NextEquation() { ++mCurrentRow; }
    // A zero pivot is not checked: callers build systems that have none.
    void Solve();

    std::vector<float> mMatrix; // n rows of n + 1 columns, the constant term last
    std::vector<float> mSolution;
    int mColumns;
    int mCurrentRow;

  private:
    float& At(int row, int column) { return mMatrix[size_t(row) * size_t(mColumns) + size_t(column)]; }
};

} // namespace Vask
