#pragma once

#include "game/Field/PhysObj.h"

namespace Vask
{

// A straight segment: a wall of its own and the edge of every polygon. Its geometry (direction,
// unit normal, line constant, sorted bounds) is cached at every change for the swept circle
// test. Its velocity never moves it; it is handed to a ball as the surface velocity of a contact.
class Line : public PhysObj
{
  public:
    Line();
    Line(float x1, float y1, float x2, float y2);

    void Init(float x1, float y1, float x2, float y2);

    void SyncState(DataSync& sync) override;
    int GetClass() override { return 2; }
    void EditDrawOutline(Graphics* g) override;
    void EditDrawPoints(Graphics* g) override;
    bool EditContains(float x, float y, bool wide) override;
    bool EditIntersects(const TRect<int>& rect) override;
    void EditGetDragMode(float x, float y) override;
    void EditDoPointDrag(float x, float y) override;
    void EditReflect(float x, float y, bool horizontal, bool reflectShape) override;
    // Moves the first end to (x, y) and the second with it.
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override { SetPos(mX1 + dx, mY1 + dy); }
    void SetVelocity(float vx, float vy) override
    {
        mVelX = vx;
        mVelY = vy;
    }
    void Draw(Graphics* g) override;
    float GetXPos() override { return mX1; }
    float GetYPos() override { return mY1; }

    // A zero-length segment has a zero normal and never collides.
    bool IsDegenerate() const { return mDeltaX == 0 && mDeltaY == 0; }

    float GetDistanceFromPoint(float x, float y) const;
    bool IsPartlyInsideRect(const TRect<int>& rect) const;

    // The earliest contact of a circle at pos moving by vel per step, before time (in-out). The
    // second end is tested only with testBothEnds (a polygon's next edge owns it).
    bool CheckCollision(VaskVector2 pos, VaskVector2 vel, float radius, float& time, VaskVector2& hitPos,
                        VaskVector2& hitNormal, VaskVector2& surfaceVel, bool testBothEnds);
    bool CheckPenetration(VaskVector2 pos, float radius, VaskVector2& hitPos, VaskVector2& hitNormal,
                          VaskVector2& surfaceVel);
    bool CheckEdgeTimeCollision(VaskVector2 pos, VaskVector2 vel, float radius, VaskVector2& hitPos,
                                VaskVector2& hitNormal, VaskVector2& surfaceVel, float& time);
    bool CheckVertexTimeCollision(VaskVector2 pos, VaskVector2 vel, float radius, float& time,
                                  VaskVector2& hitPos, float vertexX, float vertexY, VaskVector2& hitNormal,
                                  VaskVector2& surfaceVel);
    // Points where the circle's outline crosses the segment (0 to 2); either output may be null.
    int CircleIntersect(float centreX, float centreY, float radius, VaskVector2* first,
                        VaskVector2* second) const;
    void CalcEdgeHitVelocity(VaskVector2 normal, VaskVector2& out) const;
    void CalcVertexHitVelocity(VaskVector2 normal, VaskVector2& out) const;

    float mDeltaX = 0, mDeltaY = 0;
    float mX1 = 0, mX2 = 0;
    float mY1 = 0, mY2 = 0;
    float mVelX = 0, mVelY = 0;
    VaskVector2 mNormal;
    float mPlaneDist = 0;
    bool mSteep = false;
    bool mOneSided = false;

    // One contact at exactly zero normal speed is allowed per ball update.
    static bool mAllowKissCollision;

    static constexpr float kBroadMargin = 20;
    static constexpr float kSkin = 0.01f;
    static constexpr float kMaxAwaySpeed = 0.2f;

  private:
    // Whether the coordinate along the main axis (y when steep, else x) lies in the bounds.
    bool InRange(VaskVector2 p) const;
};

// Outcode of a point against a rectangle: 1 left, 2 above, 4 right, 8 below.
int CalcClipCode(float x, float y, const TRect<int>& rect);
// The smallest and largest projection of the points on axis.
void CalcMinMax(const VaskVector2* points, int count, const VaskVector2& axis, float& min, float& max);

} // namespace Vask
