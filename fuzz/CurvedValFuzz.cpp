// Feeds arbitrary bytes to the curve string reader and evaluates the curve in every input mode;
// then samples the parsed points, and points made of raw bytes, into tables of exactly their size
// so that any write outside a table is caught.

#include "framework/widgets/CurvedVal.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every input starts from an empty cache, so the run's memory stays flat.
    Vask::CurvedVal::ClearCurveCache();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int mode = 0; mode < 3; ++mode)
    {
        Vask::CurvedVal curve;
        curve.SetMode(mode);
        curve.SetCurve(text);
        for (double x : {-2.0, -0.01, 0.0, 0.25, 0.5, 0.999, 1.0, 1.5})
        {
            curve.GetOutVal(x);
            curve.SetInVal(x);
            curve.GetOutVal();
        }
        curve.IncInVal();
        curve.IsFinished();
        curve.HasBeenTriggered();
        if (curve.mCacheRecord != nullptr)
        {
            std::vector<Vask::CurvedVal::DataPoint> points;
            for (const auto& p : curve.mCacheRecord->mHermite.mPoints)
                points.push_back({p.mX, p.mY, 0.0f});
            std::vector<float> table(Vask::CurvedVal::kTableSize);
            curve.GenerateTable(&points, table.data(), int(table.size()));
        }
    }

    // Raw points, NaN and infinity included, into a small table.
    std::vector<Vask::CurvedVal::DataPoint> raw;
    for (size_t at = 0; at + 8 <= size && raw.size() < 16; at += 8)
    {
        Vask::CurvedVal::DataPoint point;
        std::memcpy(&point.mX, data + at, 4);
        std::memcpy(&point.mY, data + at + 4, 4);
        raw.push_back(point);
    }
    Vask::CurvedVal curve;
    curve.mNoClip = size % 2 == 1;
    std::vector<float> table(64);
    curve.GenerateTable(&raw, table.data(), int(table.size()));
    return 0;
}
