// curvedump [--samples N] CURVE...
// For each curve string: its header fields, its points, then N + 1 samples "input output" evenly
// spaced over its input range.

#include "framework/core/VaskString.h"
#include "framework/widgets/CurvedVal.h"
#include "platform/CommandLineHelp.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const char kUsage[] = "usage: curvedump [--samples N] CURVE...\n";

int Usage()
{
    return Vask::UsageError(kUsage);
}

void Dump(const std::string& text, int samples)
{
    Vask::CurvedVal curve;
    curve.SetCurve(text);
    std::printf("curve \"%s\"\n", text.c_str());
    std::printf("out %g..%g in %g..%g step %g\n", curve.mOutLow, curve.mOutHigh, curve.mInLow, curve.mInHigh,
                curve.mInStep);
    std::printf("flags%s%s%s%s%s\n", curve.mNoClip ? " noclip" : "", curve.mReportOnce ? " reportonce" : "",
                curve.mLinkOutput ? " linkoutput" : "", curve.mHermite ? " hermite" : "",
                curve.mTimed ? " timed" : "");
    if (curve.mCacheRecord == nullptr)
    {
        std::printf("no points\n");
        return;
    }
    for (const auto& point : curve.mCacheRecord->mHermite.mPoints)
        std::printf("point %.4f %.4f slope %.4f\n", point.mX, point.mY, point.mSlope);
    for (int i = 0; i <= samples; ++i)
    {
        const double in = curve.mInLow + (curve.mInHigh - curve.mInLow) * i / samples;
        std::printf("%.4f %.4f\n", in, curve.GetOutVal(in));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    int samples = 10;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--samples") == 0)
    {
        double value = 0.0;
        if (!Vask::StringToDouble(argv[2], &value) || value < 1.0 || value > 100000.0)
            return Usage();
        samples = int(value);
        first = 3;
    }
    if (first >= argc)
        return Usage();
    for (int i = first; i < argc; ++i)
        Dump(argv[i], samples);
    return 0;
}
