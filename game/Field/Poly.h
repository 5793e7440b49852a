#pragma once

#include "game/Field/Line.h"

#include <vector>

namespace Vask
{

// A polygon: corners held relative to a centre, one Line per outline edge doing the collision
// work. A move or a path-driven turn only updates the centre and the bounding rectangle and
// flags the edges out of date; every reader of edge geometry calls EnsureLines first.
class Poly : public PhysObj
{
  public:
    Poly();

    void InitDefaults();

    // --- Outline ---
    void AddPoint(float x, float y);
    // Closes the outline: a last corner within 10 units of the first replaces it, otherwise the
    // first is repeated. Fewer than two corners: nothing.
    void Close();
    // An axis-aligned rectangle whose edges lie width - 1 and height - 1 apart.
    void InitFromRect(float x, float y, float width, float height);
    void InitFromPoints();
    void InitRotatedFromPoints(float angle);
    void DelayedInitRotatedFromPoints(float angle);
    void EnsureLines();
    void CheckConvex();
    void SetNormalDir(int dir);
    void ReverseLines();
    void CalcBoundingBox();

    // --- Motion ---
    void SetPos(float x, float y) override;
    void ActualSetPos(float x, float y);
    void Translate(float dx, float dy) override { SetPos(mCenterX + dx, mCenterY + dy); }
    void SetVelocity(float vx, float vy) override;
    void SetRotation(float angle);
    void SetScale(float scale);
    // Moves the pivot without moving the outline.
    void MoveCenterTo(float x, float y);

    int GetClass() override { return 3; }
    VaskVector2 GetCenter() override { return VaskVector2(mCenterX, mCenterY); }
    float GetXPos() override { return mCenterX; }
    float GetYPos() override { return mCenterY; }

    // --- Queries ---
    bool PointInside(float x, float y);
    // Only for an unrotated rectangle: its rectangle in pixels, or in level units.
    bool GetStandardRect(TRect<int>& out);
    bool GetStandardRectF(TRect<double>& out);

    // The earliest contact of a moving circle with the edges; a centre inside a closed,
    // direction-1 outline is pushed out through the nearest edge. A turning polygon adds the
    // surface speed of the turn at the contact to spinVel.
    bool CheckCollision(VaskVector2 pos, VaskVector2 vel, float radius, float& time, VaskVector2& hitPos,
                        VaskVector2& hitNormal, VaskVector2& surfaceVel, VaskVector2& spinVel);

    // --- Play ---
    void Update() override;
    void UpdateSlowMo(float fraction) override;
    void SetActiveWithGrowAnim(bool active) override;
    void NotifyCollision(PhysObj* other) override;
    // Bubbles (and the sound, when soundId >= 0) at the polygon's leading side.
    void AddBubbles(int soundId);

    // --- Record ---
    void SyncState(DataSync& sync) override { SyncCommon(sync, true); }
    void SyncCommon(DataSync& sync, bool withOutline);

    // --- Drawing and editing ---
    bool EditGetSetValHook(const std::string& key, bool set) override;
    // Flat rendering; a colour of 0 leaves that part out.
    void DrawPoly(Graphics* g, int fillColor, int outlineColor);
    void Draw(Graphics* g) override;
    void DrawShadow(Graphics* g) override;
    void DrawLight(Graphics* g) override { PhysObj::DrawLight(g); }
    void EditDrawOutline(Graphics* g) override;
    void EditDrawPoints(Graphics* g) override;
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditFinishDrag() override {}
    bool EditContains(float x, float y, bool wide) override;
    bool EditIntersects(const TRect<int>& rect) override;
    void EditReflect(float x, float y, bool horizontal, bool reflectShape) override;

    static constexpr int kGrowSteps = 20;
    static constexpr int kFlashSteps = 100;
    static constexpr int kGrowShrink = 0x100;
    static constexpr int kGrowFlash = 0x1000;
    static constexpr int kMaxFillCorners = 100;

    std::vector<VaskVector2> mPoints;
    std::vector<VaskVector2> mRotPoints;
    std::vector<SmartPtr<Line>> mLines;
    float mCenterX = 0, mCenterY = 0;
    float mRotation = 0;
    float mRotationVel = 0;
    float mScale = 1;
    float mDrawAngle = 0;
    bool mIsRect = false;
    bool mConvex = true;
    bool mClosed = true;
    bool mImageTile = false;
    bool mImageMirror = false;
    int mNormalDir = 1;
    int mGrowTimer = 0;
    int mGrowType = 0;
    int mFlashTimer = 0;
    bool mFlashOnGrow = true;
    bool mRotationPending = false;
    bool mMovePending = false;
    bool mRotationStopped = false;

  private:
    bool IsUnrotatedRect() const { return mIsRect && mLines.size() == 4 && mRotation == 0; }
    void SetMirror(bool mirror);
};

// The line from (x1, y1) to (x2, y2) moved 3 units to its right, coordinates truncated.
void DrawHalfLineOutline(Graphics* g, float x1, float y1, float x2, float y2);

} // namespace Vask
