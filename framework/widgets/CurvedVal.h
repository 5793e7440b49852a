#pragma once

#include "framework/widgets/VaskMathHermite.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vask
{

// A value that follows a curve of an input: linear, four sine and cosine eases, or a table sampled
// from a spline through the points of a compact curve string. The input is set or stepped by the
// owner, follows the application's update counter (timed), or is another curve's value (linked).
class CurvedVal
{
  public:
    static constexpr int kTableSize = 8192;
    // Points of one curve string that are read; the spline's dense system grows with the square
    // of their number, so a long string from a level file cannot stall or exhaust the game.
    static constexpr size_t kMaxPoints = 100;
    // Distinct point texts whose records the cache keeps; the game's own curves are far fewer.
    // Past it the least recently used record leaves the cache (curves holding it keep it), so
    // hostile level files cannot grow memory without end.
    static constexpr size_t kMaxCachedCurves = 256;

    struct DataPoint
    {
        float mX = 0.0f;
        float mY = 0.0f;
        float mAngle = 0.0f; // degrees; Hermite curves only
    };

    // The evaluation data shared by every curve with the same point text.
    struct CurveCacheRecord
    {
        float mTable[kTableSize] = {};
        VaskMathHermite mHermite;
    };

    CurvedVal() = default;

    // Makes this a table curve from a curve string; linked (may be null) becomes its input.
    void SetCurve(const std::string& text, CurvedVal* linked = nullptr);
    void SetConstant(double value);
    CurvedVal& operator=(double value)
    {
        SetConstant(value);
        return *this;
    }
    void SetMode(int mode) { mMode = mode; }
    bool IsLinear() const { return mCurveKind == 1; }

    double GetInVal();
    double GetOutVal(double x);
    double GetOutVal();
    operator double() { return GetOutVal(); }
    // False when clamp mode had to limit the input.
    bool SetInVal(double value);
    bool IncInVal(double delta);
    bool IncInVal();
    bool IsFinished();
    bool HasBeenTriggered();

    void ParseDataString(const std::string& text);
    // Samples a spline through the points into the first size entries of table; never writes
    // outside them.
    void GenerateTable(std::vector<DataPoint>* points, float* table, int size);
    bool CheckClamping();

    // The application's update counter, which timed curves follow; none until the application
    // sets it.
    static void SetUpdateCounter(const int* counter) { mUpdateCounter = counter; }
    // The records of the cache, shared by point text.
    static size_t CachedCurveCount();
    static void ClearCurveCache();

    bool mKeepText = false;
    std::string mCurveText;
    int mMode = 0; // 0 clamp, 1 repeat, 2 ping-pong
    int mCurveKind = 4;
    double mInStep = 0.0;
    double mOutLow = 0.0;
    double mOutHigh = 1.0;
    int mStartUpdateCount = 0;
    CurvedVal* mLinkedCurve = nullptr;
    std::shared_ptr<CurveCacheRecord> mCacheRecord;
    double mOutVal = 0.0;
    double mPrevOutVal = 0.0;
    double mInLow = 0.0;
    double mInHigh = 1.0;
    bool mNoClip = false;     // flag 1
    bool mReportOnce = false; // flag 2
    bool mLinkOutput = false; // flag 4
    bool mTriggered = false;
    bool mHermite = false; // flag 8
    bool mTimed = false;   // flag 16
    double mPrevInVal = 0.0;
    double mInVal = 0.0;

  private:
    struct CachedCurve
    {
        std::shared_ptr<CurveCacheRecord> mRecord;
        uint64_t mLastUse = 0;
    };
    struct CurveCache
    {
        std::map<std::string, CachedCurve> mByText;
        uint64_t mUses = 0;
    };
    static CurveCache& Cache();

    static inline const int* mUpdateCounter = nullptr;
};

} // namespace Vask
