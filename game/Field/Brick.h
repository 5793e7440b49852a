#pragma once

#include "framework/graphics/TriVertex.h"
#include "game/Field/Poly.h"

namespace Vask
{

class Image;

// A rir shaped as a segment of a ring or as a straight bar. It stores a few shape parameters
// (angles in degrees, lengths in field units) instead of its outline and rebuilds the outline
// from them; it is drawn as a strip of textured triangles cut from one of eight brick images.
class Brick : public Poly
{
  public:
    Brick();

    bool EditGetSetValHook(const std::string&, bool) override { return false; }
    void SyncState(DataSync& sync) override;
    int GetClass() override { return 6; }
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditReloadImage() override {}
    void EditReflect(float x, float y, bool acrossVertical, bool alsoShape) override;
    void RirChangedHook(bool) override {}
    void DrawShadow(Graphics*) override {}
    void Draw(Graphics* g) override;

    // Rebuilds the outline, edges and bounds from the parameters.
    void InitFromParams();
    // The four corners in field coordinates, in the order of mCornerIdx; false (later entries
    // untouched) at the first index that is not an edge.
    bool GetCorners(VaskVector2 out[4]);
    // Rebuilds the brick so one of its end edges lies on the segment p-q.
    void CommonAttach(const VaskVector2& p, const VaskVector2& q, bool end2, bool reversed);
    // Rebuilds keeping the anchored end in place.
    bool AnchoredInit();
    // Drags the free end of a brick with exactly one anchored end to (x, y).
    bool AnchoredStretch(int x, int y, bool stretchSweep, bool stretchRadius);

    // --- Drawing ---
    void DrawBrick(Graphics* g, int index);
    // Builds mStrip and mStripBounds for image index.
    void ConfigureBrick(int index);
    // Brick image 0 to 7 (colour-blind set in colour-blind mode); null without a rir record.
    Image* GetBrickImage(int index);

    // Indices into mCornerIdx.
    enum
    {
        INNER_END1 = 0,
        OUTER_END1 = 1,
        INNER_END2 = 2,
        OUTER_END2 = 3,
    };

    static constexpr int kMaxStripVertices = 16;
    // Interior points of a curved side that still fit the strip.
    static constexpr int kMaxSegments = kMaxStripVertices / 2 - 2;
    static constexpr float kMaxBarLength = 600;

    float mRadius = 35;
    float mSweepAngle = 30;
    float mEndSkew1 = 0;
    float mEndSkew2 = 0;
    float mThickness = 20;
    float mAngle = -90;
    float mPivotOffsetX = 0, mPivotOffsetY = 0;
    int mSegments = 2;
    int mBrickType = 0;
    int mCornerIdx[4] = {0, 0, 0, 0};
    bool mFlipTexture = false;
    bool mAnchorEnd1 = false;
    bool mAnchorEnd2 = false;

    TriVertex mStrip[kMaxStripVertices];
    TriVertex mScreenStrip[kMaxStripVertices];
    float mStripBounds[4] = {0, 0, 0, 0}; // x, y, width, height
    float mDrawnX = -1, mDrawnY = -1;
    int mStripCount = 0;
    float mDrawnRotation = -32767;
    bool mDrawnZoomed = false;
};

} // namespace Vask
