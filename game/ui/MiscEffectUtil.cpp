#include "game/ui/MiscEffectUtil.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/CurvedVal.h"
#include "game/Field/EffectRandom.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

int MiscEffectUtil::DreamStripTriangles(TriVertex (*out)[3], int first, int count, int n, int width,
                                        int height, int x, int y, int stripHeight, double amp, double phase,
                                        float waves)
{
    int written = 0;
    for (int i = first; i < first + count; ++i)
    {
        const int off = EffectRandom::Truncate(std::sin(waves * EffectRandom::kPi * 2 * i / n + phase) * amp);
        const float top = float(y + stripHeight * i), bottom = float(y + stripHeight * (i + 1));
        const float vt = float(stripHeight * i) / float(height),
                    vb = float(stripHeight * (i + 1)) / float(height);
        const float left = float(x + off - amp), right = float(x + off + width + amp);
        out[written][0] = TriVertex(left, top, 0, vt);
        out[written][1] = TriVertex(right, top, 1, vt);
        out[written][2] = TriVertex(left, bottom, 0, vb);
        ++written;
        out[written][0] = TriVertex(right, top, 1, vt);
        out[written][1] = TriVertex(right, bottom, 1, vb);
        out[written][2] = TriVertex(left, bottom, 0, vb);
        ++written;
    }
    return written;
}

void MiscEffectUtil::DrawDreamImage(Graphics* g, Image* image, double phaseScale, double ampScale, double t,
                                    int x, int y, CurvedVal& ampCurve, CurvedVal& phaseCurve, int stripHeight,
                                    float waves)
{
    if (!image || stripHeight < 1 || image->mHeight < 1)
        return;
    const int n = image->mHeight / stripHeight;
    const double phase = phaseScale * phaseCurve.GetOutVal(t);
    const double amp = ampScale * ampCurve.GetOutVal(t);
    // One fixed buffer, no allocation per frame; drawing runs on the main thread only.
    static TriVertex triangles[kMaxTriangles][3];
    constexpr int kStripsPerCall = kMaxTriangles / 2;
    for (int first = 0; first < n; first += kStripsPerCall)
    {
        const int count = std::min(kStripsPerCall, n - first);
        const int made = DreamStripTriangles(triangles, first, count, n, image->mWidth, image->mHeight, x, y,
                                             stripHeight, amp, phase, waves);
        g->DrawTrianglesTex(image, triangles, made);
    }
}

} // namespace Vask
