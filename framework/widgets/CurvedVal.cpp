/*
 * Maps an input onto an output range along a curve. SetCurve parses a string into range, flags and
 * points, then takes the evaluation data from a cache or builds it through GenerateTable. GetInVal
 * finds the input from a linked curve, the update counter or the stored mInVal, and GetOutVal
 * shapes it by mCurveKind. SetInVal and IncInVal move the stored input, after which CheckClamping
 * limits or wraps it. The cache and the update counter are static, so all curves share them.
 */
#include "framework/widgets/CurvedVal.h"

#include "framework/core/VaskString.h"
#include "framework/widgets/BSpline.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

// The 91 printable characters from '#' to '~' without the backslash carry 0 to 90.
int CVCharToInt(char c)
{
    // The gap closes after the backslash: '[' is 56 and ']' is 57. The signed cast gives the same
    // result on platforms where plain char is unsigned.
    const int v = static_cast<signed char>(c);
    return v < 92 ? v - 35 : v - 36;
}

float CVCharToFloat(char c)
{
    return float(CVCharToInt(c)) / 90.0f;
}

// Three base-90 digits onto [0, 360) degrees; missing digits read as 0.
float CVStrToAngle(const std::string& text, size_t at)
{
    int n = 0;
    for (size_t i = 0; i < 3; ++i)
        n = n * 90 + (at + i < text.size() ? CVCharToInt(text[at + i]) : 0);
    // "P##" holds the digits 45, 0, 0, so n is 45 * 8100 = 364500 and the angle 180 degrees.
    return float(n) * 360.0f / 729000.0f;
}

float DegToRad(float degrees)
{
    return degrees * 3.1415927f / 180.0f;
}

// The table index of x, held inside the table.
int TableIndex(float x, int size)
{
    // Rounds to the nearest entry. The limits are tested before the cast to int, which would be
    // undefined for huge values, and the negated test also sends NaN to entry 0.
    const double index = double(x * float(size - 1)) + 0.5;
    if (!(index >= 0.0))
        return 0;
    return index >= double(size - 1) ? size - 1 : int(index);
}

constexpr double kPi = 3.14159;
constexpr double kHalfPi = 1.570795;
constexpr double kTwoPi = 6.28318;

} // namespace

CurvedVal::CurveCache& CurvedVal::Cache()
{
    // Never destroyed: curves may be read until the very end of the process.
    static auto* cache = new CurveCache();
    return *cache;
}

size_t CurvedVal::CachedCurveCount()
{
    return Cache().mByText.size();
}

void CurvedVal::ClearCurveCache()
{
    // Curves that hold a record keep it alive through their shared pointer; parsing the same text
    // later builds a new one.
    Cache().mByText.clear();
}

void CurvedVal::SetCurve(const std::string& text, CurvedVal* linked)
{
    // Restarts the timed input: GetInVal counts updates from this moment.
    if (mUpdateCounter != nullptr)
        mStartUpdateCount = *mUpdateCounter;
    mTriggered = false;
    mLinkedCurve = linked;
    mCurveKind = 6;
    ParseDataString(text);
    if (mKeepText)
        mCurveText = text;
    // Parsing does not touch mInLow, and sets mInHigh only from a string that starts with 'b', so
    // the other bounds carry over from before.
    mInVal = mInLow;
}

void CurvedVal::SetConstant(double value)
{
    mInVal = 0.0;
    mTriggered = false;
    mLinkedCurve = nullptr;
    mCurveKind = 1;
    // Equal bounds mark a constant: GetOutVal returns mOutLow for them, and IncInVal without an
    // argument does not step.
    mInLow = mInHigh = 0.0;
    mOutLow = mOutHigh = value;
}

void CurvedVal::ParseDataString(const std::string& text)
{
    mInStep = 0.0;
    mOutLow = 0.0;
    mOutHigh = 1.0;
    mNoClip = mReportOnce = mLinkOutput = mHermite = mTimed = false;
    size_t pos = 0;
    int version = 0;
    if (!text.empty())
    {
        // The first character is only a version mark and is consumed whatever it is. In
        // "b;0,1,0.01,1," the ';' decodes to 24, which is flags 8 and 16: Hermite and timed.
        // Output low and high, step and input high follow, then the points.
        version = text[0] == 'b' ? 1 : 0;
        pos = 1;
    }
    if (version == 1 && pos < text.size())
    {
        const int flags = CVCharToInt(text[pos++]);
        mNoClip = (flags & 1) != 0;
        mReportOnce = (flags & 2) != 0;
        mLinkOutput = (flags & 4) != 0;
        mHermite = (flags & 8) != 0;
        mTimed = (flags & 16) != 0;
    }
    // One number ending at the next comma, rounded to single precision; false without a comma.
    auto number = [&](double* field)
    {
        // The comma is required even after the last number, since it separates the numbers from
        // the point text. Without one the field keeps its value.
        const size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            return false;
        double value = 0.0;
        StringToDouble(text.substr(pos, comma - pos), &value);
        *field = double(float(value));
        pos = comma + 1;
        return true;
    };
    if (!number(&mOutLow))
    {
        mHermite = true;
        return;
    }
    if (!number(&mOutHigh) || !number(&mInStep) || (version == 1 && !number(&mInHigh)))
        return;
    const std::string pointText = text.substr(pos);
    CurveCache& cache = Cache();
    auto found = cache.mByText.find(pointText);
    if (found != cache.mByText.end())
    {
        // mUses acts as a clock that ticks at each lookup or insertion, so the smallest mLastUse
        // marks the record to drop first.
        found->second.mLastUse = ++cache.mUses;
        mCacheRecord = found->second.mRecord;
        return;
    }
    // Making room before inserting keeps the map at or below its limit.
    if (cache.mByText.size() >= kMaxCachedCurves)
    {
        auto oldest = std::min_element(cache.mByText.begin(), cache.mByText.end(),
                                       [](const auto& a, const auto& b)
                                       { return a.second.mLastUse < b.second.mLastUse; });
        cache.mByText.erase(oldest);
    }
    mCacheRecord = std::make_shared<CurveCacheRecord>();
    cache.mByText[pointText] = CachedCurve{mCacheRecord, ++cache.mUses};
    CurveCacheRecord& record = *mCacheRecord;

    std::vector<DataPoint> points;
    float x = 0.0f;
    for (size_t p = 0; p < pointText.size() && points.size() < kMaxPoints;)
    {
        DataPoint point;
        point.mX = x;
        // A point is one height character, plus three angle characters for Hermite curves. The
        // step to the next point follows: each space adds 0.1 to x, and one more character adds up
        // to 0.1. Two spaces and a 'P' advance x by 0.25.
        point.mY = CVCharToFloat(pointText[p++]);
        if (mHermite)
        {
            point.mAngle = CVStrToAngle(pointText, p);
            p = std::min(p + 3, pointText.size());
        }
        points.push_back(point);
        while (p < pointText.size() && pointText[p] == ' ')
        {
            x += 0.1f;
            ++p;
        }
        if (p < pointText.size())
            x = std::min(x + CVCharToFloat(pointText[p++]) * 0.1f, 1.0f);
    }
    GenerateTable(&points, record.mTable, kTableSize);
    record.mHermite.mPoints.clear();
    // Angles become slopes here, so 45 degrees is stored as about 1.
    for (const DataPoint& point : points)
        record.mHermite.mPoints.emplace_back(point.mX, point.mY, std::tan(DegToRad(point.mAngle)));
    record.mHermite.Rebuild();
}

// Walks each segment with about one sample per table entry. The spline's x need not advance evenly
// with u, so each sample is filed under the index of its own x, and skipped entries are filled in
// between.
void CurvedVal::GenerateTable(std::vector<DataPoint>* points, float* table, int size)
{
    if (size <= 0)
        return;
    BSpline spline;
    for (const DataPoint& point : *points)
        spline.AddPoint(point.mX, point.mY);
    spline.CalculateSpline(false);
    auto clamp = [this](float v) { return mNoClip ? v : std::clamp(v, 0.0f, 1.0f); };

    int prevIndex = 0;
    float prevY = 0.0f;
    bool first = true;
    for (size_t i = 1; i < points->size(); ++i)
    {
        const int start = TableIndex((*points)[i - 1].mX, size);
        const int end = TableIndex((*points)[i].mX, size);
        // A segment of no width has nothing to sample.
        if (end <= start)
            continue;
        for (int j = start; j <= end; ++j)
        {
            const float u = float(i - 1) + float(j - start) / float(end - start);
            const float y = spline.GetYPoint(u);
            const float x = spline.GetXPoint(u);
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            const int k = TableIndex(x, size);
            // Samples that run backwards or past the segment's end are dropped, so the index never
            // decreases.
            if (k < prevIndex || k > end)
                continue;
            if (!first)
            {
                if (prevIndex + 1 < k)
                {
                    // Bridges the gap with a straight line: from entry 10 to 14 the weights of the
                    // new height are 0, 0.25, 0.5, 0.75 and 1.
                    for (int e = prevIndex; e <= k; ++e)
                    {
                        const float w = float(e - prevIndex) / float(k - prevIndex);
                        table[e] = clamp(w * y + (1.0f - w) * prevY);
                    }
                }
                else
                {
                    table[k] = clamp(y);
                }
            }
            prevIndex = k;
            prevY = y;
            first = false;
        }
    }
    // Sampling only approximates the points, so their exact heights are written last. This also
    // fills the entry of the very first sample, which the loop merely remembers; where points
    // share an entry, the later one wins.
    for (const DataPoint& point : *points)
        table[TableIndex(point.mX, size)] = point.mY;
}

double CurvedVal::GetInVal()
{
    double value = mInVal;
    // A link takes precedence over the timer and the stored input. The pointer is not owned: the
    // linked curve must outlive this one, and links must not form a ring, as the calls would never
    // end.
    if (mLinkedCurve != nullptr)
        value = mLinkedCurve->mLinkOutput ? mLinkedCurve->GetOutVal() : mLinkedCurve->GetInVal();
    else if (mTimed && mUpdateCounter != nullptr)
        value = std::min(mInLow + double(*mUpdateCounter - mStartUpdateCount) * mInStep, mInHigh);
    if (mMode == 2)
    {
        const double range = mInHigh - mInLow;
        const float f = float((value - mInLow) / range);
        // Folds the second half back: between 0 and 1, an input of 0.75 becomes 0.5.
        return f <= 0.5f ? mInLow + f * 2 * range : mInLow + (1.0 - f) * 2 * range;
    }
    return value;
}

double CurvedVal::GetOutVal(double x)
{
    const double range = mOutHigh - mOutLow;
    const double inRange = mInHigh - mInLow;
    // With equal input bounds this divides by zero; kinds 0, 1 and 6 return before using the
    // result.
    const double t = (x - mInLow) / inRange;
    const bool pingPong = mMode == 2;
    switch (mCurveKind)
    {
    case 0:
    case 1:
        if (mInLow == mInHigh)
            return mOutLow;
        if (pingPong)
            return x - mInLow > inRange / 2 ? mOutLow + (1.0 - t) * range * 2 : mOutLow + t * range * 2;
        return mOutLow + t * range;
    case 2:
    {
        // Starts slowly and ends fast: t = 0.5 gives 1 - cos(45 degrees), about 0.29 of the range.
        // Ping-pong doubles the angle and mirrors it beyond a quarter turn.
        double a = t * kPi / 2 * (pingPong ? 2 : 1);
        if (a > kHalfPi)
            a = kPi - a;
        return mOutLow + (1.0 - std::cos(a)) * range;
    }
    case 3:
        // No mirroring is needed, as the sine falls back by itself beyond a quarter turn.
        return mOutLow + std::sin(t * kPi / 2 * (pingPong ? 2 : 1)) * range;
    case 4:
        return mOutLow + ((1.0 - std::cos(t * kPi * (pingPong ? 2 : 1))) / 2) * range;
    case 5:
    {
        double a = t * kPi * (pingPong ? 2 : 1);
        if (a > kPi)
            a = kTwoPi - a;
        // Fast at both ends and flat in the middle: t = 0.25 gives about 0.35, 0.5 gives 0.5 and
        // 0.75 gives about 0.65.
        return a < kHalfPi ? mOutLow + (std::sin(a) / 2) * range
                           : mOutLow + ((2.0 - std::sin(a)) / 2) * range;
    }
    case 6:
    {
        if (mCacheRecord == nullptr || mInHigh == mInLow)
            return 0.0;
        float f = std::min(float(t), 1.0f);
        if (pingPong)
        {
            if (f > 0.5f)
                f = 1.0f - f;
            f *= 2.0f;
        }
        if (mHermite)
        {
            const double value = mOutLow + mCacheRecord->mHermite.Evaluate(f) * range;
            if (mNoClip)
                return value;
            // std::clamp needs its lower bound first, so a falling output range swaps the two.
            return mOutLow < mOutHigh ? std::clamp(value, mOutLow, mOutHigh)
                                      : std::clamp(value, mOutHigh, mOutLow);
        }
        // Inputs below the curve's start read its first entry.
        if (!(f >= 0.0f))
            f = 0.0f;
        const float scaled = f * float(kTableSize - 1);
        const int i = int(scaled);
        // The last entry has no right neighbour to blend with. Elsewhere two entries are mixed: f
        // = 0.5 scales to 4095.5, the even mix of entries 4095 and 4096.
        if (i >= kTableSize - 1)
            return mOutLow + mCacheRecord->mTable[kTableSize - 1] * range;
        const float w = scaled - float(i);
        const float value = mCacheRecord->mTable[i] * (1.0f - w) + mCacheRecord->mTable[i + 1] * w;
        return mOutLow + value * range;
    }
    default:
        return mOutLow;
    }
}

double CurvedVal::GetOutVal()
{
    mOutVal = GetOutVal(GetInVal());
    return mOutVal;
}

bool CurvedVal::CheckClamping()
{
    if (mMode == 0)
    {
        if (mInVal < mInLow)
        {
            mInVal = mInLow;
            return false;
        }
        if (mInVal > mInHigh)
        {
            mInVal = mInHigh;
            return false;
        }
        return true;
    }
    if (mMode == 1 || mMode == 2)
    {
        const double range = mInHigh - mInLow;
        // Adding one range first lets an input slightly below the low end wrap to the top: between
        // 0 and 1, -0.25 becomes 0.75 and 1.25 becomes 0.25. An input exactly at mInHigh stays.
        if ((mInVal < mInLow || mInVal > mInHigh) && range != 0.0)
            mInVal = mInLow + std::fmod(mInVal - mInLow + range, range);
        return true;
    }
    return true;
}

bool CurvedVal::SetInVal(double value)
{
    // Must run before the input changes, or the previous output would be lost.
    mPrevOutVal = GetOutVal();
    mTriggered = false;
    mPrevInVal = mInVal = value;
    if (CheckClamping())
        return true;
    mTriggered = true;
    return false;
}

bool CurvedVal::IncInVal(double delta)
{
    mPrevOutVal = GetOutVal();
    mPrevInVal = mInVal;
    mInVal += delta;
    if (CheckClamping())
        return true;
    // The first step that hits the limit returns false. Later ones also return false, unless
    // mReportOnce is set, which makes them return true so that the end is reported once.
    if (!mTriggered)
    {
        mTriggered = true;
        return false;
    }
    return mReportOnce;
}

bool CurvedVal::IncInVal()
{
    // A constant counts as still in range, while a curve without a step returns false because it
    // cannot advance.
    if (mCurveKind == 1 && mInLow == mInHigh)
        return true;
    if (mInStep == 0.0)
        return false;
    return IncInVal(mInStep);
}

bool CurvedVal::IsFinished()
{
    return GetInVal() / mInHigh >= 1.0;
}

bool CurvedVal::HasBeenTriggered()
{
    // A timed input bypasses CheckClamping, so the trigger is worked out on request. The exact
    // comparison can hold because GetInVal's std::min yields mInHigh itself once the time is up.
    if (mTimed)
        mTriggered = GetInVal() == mInHigh;
    return mTriggered;
}

} // namespace Vask
