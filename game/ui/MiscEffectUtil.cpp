/*
 * Draws an image as a stack of wavy strips. DrawDreamImage reads both curves once, then works
 * batch by batch: DreamStripTriangles makes the strips, MapThroughPushedTransform moves them,
 * ClipStrips cuts them and g draws them. Clipping has to come after mapping, because the clip
 * rectangle bounds the final positions. ClipStrips also relies on the vertex order
 * DreamStripTriangles writes: top left, top right, bottom left, then top right, bottom right,
 * bottom left.
 */
#include "game/ui/MiscEffectUtil.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/VaskMatrix3.h"
#include "framework/widgets/CurvedVal.h"
#include "game/Field/EffectRandom.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace Vask
{

namespace
{

// Triangle blits take no pushed transform: the strips are mapped through it here, as an image
// drawn under it would be (the transform works on screen pixels, the strips on g's).
void MapThroughPushedTransform(const Graphics& g, TriVertex (*triangles)[3], int count)
{
    const std::list<VaskMatrix3>& stack = Graphics::GetTransformStack();
    if (stack.empty())
        return;
    const VaskMatrix3& m = stack.back();
    for (int i = 0; i < count; ++i)
        for (TriVertex& v : triangles[i])
        {
            // Adding g's translation gives the screen pixels the matrix works on, and subtracting
            // it returns to g's coordinates. With a translation of 10 and a matrix that doubles x,
            // 5 becomes 15, then 30, then 20.
            const VaskVector3 p = m * VaskVector3(v.x + g.mTransX, v.y + g.mTransY, 1.0f);
            v.x = p.x - g.mTransX;
            v.y = p.y - g.mTransY;
        }
}

// Triangle blits take no clip either: each strip (a rectangle of two triangles, its texture
// running evenly across it) is cut to g's clip rectangle, its texture coordinates with it.
void ClipStrips(const Graphics& g, TriVertex (*triangles)[3], int count)
{
    // The clip rectangle is in screen pixels, so the translation comes off before it is compared
    // with the vertices: a clip at 100 under a translation of 30 starts at 70.
    const float clipLeft = float(g.mClipRect.mX) - g.mTransX, clipTop = float(g.mClipRect.mY) - g.mTransY;
    const float clipRight = clipLeft + float(g.mClipRect.mWidth);
    const float clipBottom = clipTop + float(g.mClipRect.mHeight);
    for (int i = 0; i + 1 < count; i += 2)
    {
        TriVertex(&a)[3] = triangles[i];
        TriVertex(&b)[3] = triangles[i + 1];
        const float left = a[0].x, right = a[1].x, top = a[0].y, bottom = a[2].y;
        // The divisions in u and v below need a width and height above zero.
        if (right <= left || bottom <= top)
            continue;
        // A strip wholly outside has both edges clamped to the same bound and ends up with no
        // area. One from -20 to 80 under a clip of 0 to 50 keeps 0 to 50, and its u of 0 to 1
        // becomes 0.2 to 0.7.
        const float l = std::clamp(left, clipLeft, clipRight), r = std::clamp(right, clipLeft, clipRight);
        const float t = std::clamp(top, clipTop, clipBottom), btm = std::clamp(bottom, clipTop, clipBottom);
        const auto u = [&](float x) { return a[0].u + (a[1].u - a[0].u) * (x - left) / (right - left); };
        const auto v = [&](float y) { return a[0].v + (a[2].v - a[0].v) * (y - top) / (bottom - top); };
        const TriVertex tl(l, t, u(l), v(t), a[0].color), tr(r, t, u(r), v(t), a[1].color);
        const TriVertex bl(l, btm, u(l), v(btm), a[2].color), br(r, btm, u(r), v(btm), b[1].color);
        // u and v read a by reference, so all four corners are worked out before a is overwritten.
        a[0] = tl;
        a[1] = tr;
        a[2] = bl;
        b[0] = tr;
        b[1] = br;
        b[2] = bl;
    }
}

} // namespace

int MiscEffectUtil::DreamStripTriangles(TriVertex (*out)[3], int first, int count, int n, int width,
                                        int height, int x, int y, int stripHeight, double amp, double phase,
                                        float waves)
{
    int written = 0;
    for (int i = first; i < first + count; ++i)
    {
        // i counts from the top of the image, not of the batch, so the wave runs on unbroken from
        // one call to the next.
        const int off = EffectRandom::Truncate(std::sin(waves * EffectRandom::kPi * 2 * i / n + phase) * amp);
        const float top = float(y + stripHeight * i), bottom = float(y + stripHeight * (i + 1));
        // Dividing by the full height keeps the texture's scale when strips don't fill it: height
        // 100 with strips of 30 ends at 0.9.
        const float vt = float(stripHeight * i) / float(height),
                    vb = float(stripHeight * (i + 1)) / float(height);
        // The shift is at most amp, so widening by amp keeps the image's own columns covered: x
        // 100, width 200, amp 8 and off -5 give 87 to 303.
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
    // Each strip takes two triangles, so a call holds 1024 strips; 2500 strips go out as 1024,
    // 1024 and 452.
    constexpr int kStripsPerCall = kMaxTriangles / 2;
    for (int first = 0; first < n; first += kStripsPerCall)
    {
        const int count = std::min(kStripsPerCall, n - first);
        const int made = DreamStripTriangles(triangles, first, count, n, image->mWidth, image->mHeight, x, y,
                                             stripHeight, amp, phase, waves);
        MapThroughPushedTransform(*g, triangles, made);
        ClipStrips(*g, triangles, made);
        g->DrawTrianglesTex(image, triangles, made);
    }
}

} // namespace Vask
