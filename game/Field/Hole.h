#pragma once

#include "game/Field/PhysObj.h"

#include <vector>

namespace Vask
{

class Ball;

// A catch zone: a rectangle, or the ellipse inscribed in it, that swallows any ball whose centre
// enters it. It reports the catch and flashes; what happens to the ball is the rules' business.
class Hole : public PhysObj
{
  public:
    Hole();

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    int GetClass() override { return 8; }
    void EditDrawOutline(Graphics* g) override;
    void SetPos(float x, float y) override { Translate(x - mX, y - mY); }
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override
    {
        mVelX = vx;
        mVelY = vy;
    }
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawLight(Graphics* g) override { PhysObj::DrawLight(g); }
    float GetXPos() override { return mX; }
    float GetYPos() override { return mY; }
    virtual void SetSize(int width, int height);

    // Whether the ball's centre lies in the zone (edges included); reports the catch through the
    // installed contact hook and flashes. A zone without area catches nothing.
    bool CheckCollision(Ball* ball);
    void SetFlashCount(int count) { mFlashCount = count; }
    void DrawHole(Graphics* g, int fillColour, int edgeColour);

    // Drops the exits of the holes among objects and of every hole those exits reach. Exits may
    // loop and would keep each other alive: an owner lets go of its holes through this.
    static void UnlinkExits(std::vector<SmartPtr<PhysObj>> objects);

    // A fever bin's value picture and where it lands (pixels of the drawing's graphics); false
    // for other holes.
    bool ValuePlace(Image*& picture, TRect<int>& place) const;

    static constexpr int kFlashSteps = 100;

    SmartPtr<PhysObj> mExitHole;
    int mOutDelay = 0;
    int mFlashCount = 0;
    int mScore = 0;
    float mX = 0, mY = 0;
    float mVelX = 0, mVelY = 0;
    int mWidth = 100, mHeight = 20;
    bool mCircular = false;
    // The alpha a fever bin's value is drawn with (its halo and gate stay); 0 hides it. Set by the
    // view each frame, not saved.
    int mValueAlpha = 255;
    // Draw leaves a fever bin's value out: the view draws it later with DrawValue, over what the
    // field draws after its bins (a burst from the bin, the fever panel). Set by the view, not saved.
    bool mValueApart = false;
    // A fever bin's value, lit while the bin flashes; nothing for other holes.
    void DrawValue(Graphics* g);

  private:
    void SyncFields(DataSync& sync);
    bool IsFeverBucket() const { return mSubId != 0 && mId == "fever"; }
    void DrawNumber(Graphics* g);
    void DrawLitNumber(Graphics* g);
    // The lift of the bin's halo and value above it, in field units.
    float Lift() const;
};

} // namespace Vask
