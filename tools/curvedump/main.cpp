// curvedump [--samples N] CURVE...
// For each curve string: its header fields, its points, then N + 1 samples "input output" evenly
// spaced over its input range.

#include "framework/core/VaskString.h"
#include "framework/widgets/CurvedVal.h"
#include "tools/toolargs/ToolArgs.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const char kUsage[] = "usage: curvedump [--samples N] CURVE...\n";

// A digit of the curve's base-90 alphabet ('#' to '~' without the backslash).
bool IsCurveDigit(char c)
{
    return c >= '#' && c <= '~' && c != '\\';
}

// What makes the text no curve string, empty when it is one: a version letter ("a", or "b" and a
// flags digit), the header's numbers each ended by a comma (out low, out high, in step, and in
// high for "b"), then at least one point of base-90 digits and blanks. The game's reader takes
// anything; the tool says what it could not read.
std::string CurveFault(const std::string& text)
{
    if (text.empty() || (text[0] != 'a' && text[0] != 'b'))
        return "it does not start with the version letter a or b";
    size_t pos = 1;
    if (text[0] == 'b' && (pos >= text.size() || !IsCurveDigit(text[pos++])))
        return "no flags digit after the version letter";
    const int numbers = text[0] == 'b' ? 4 : 3;
    for (int i = 0; i < numbers; ++i)
    {
        const size_t comma = text.find(',', pos);
        double value = 0.0;
        if (comma == std::string::npos || !Vask::StringToDouble(text.substr(pos, comma - pos), &value))
            return "header number " + std::to_string(i + 1) + " of " + std::to_string(numbers) +
                   " is missing or not a number";
        pos = comma + 1;
    }
    if (pos >= text.size())
        return "no points after the header";
    for (; pos < text.size(); ++pos)
        if (!IsCurveDigit(text[pos]) && text[pos] != ' ')
            return std::string("the point character '") + text[pos] + "' is not a curve digit";
    return "";
}

// False when the text is no curve string.
bool Dump(const std::string& text, int samples)
{
    if (const std::string fault = CurveFault(text); !fault.empty())
    {
        std::fprintf(stderr, "curvedump: not a curve string (%s): \"%s\"\n", fault.c_str(), text.c_str());
        return false;
    }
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
        return true;
    }
    for (const auto& point : curve.mCacheRecord->mHermite.mPoints)
        std::printf("point %.4f %.4f slope %.4f\n", point.mX, point.mY, point.mSlope);
    for (int i = 0; i <= samples; ++i)
    {
        const double in = curve.mInLow + (curve.mInHigh - curve.mInLow) * i / samples;
        std::printf("%.4f %.4f\n", in, curve.GetOutVal(in));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "curvedump", kUsage, {{"samples", true}});
    int samples = 10;
    if (args.Has("samples"))
    {
        double value = 0.0;
        if (!Vask::StringToDouble(args.Value("samples"), &value) || value < 1.0 || value > 100000.0 ||
            value != int(value))
            VaskTool::UsageError("curvedump", kUsage, "--samples needs a whole number from 1 to 100000");
        samples = int(value);
    }
    if (args.operands.empty())
        VaskTool::UsageError("curvedump", kUsage, "no curve given");
    bool ok = true;
    for (const std::string& text : args.operands)
        ok = Dump(text, samples) && ok;
    return ok ? 0 : 1;
}
