/*
 * Predicts where a shot along the current aim would go and draws it over the field.
 * UpdateBouncyGuide steps the ghost mGuideBall through the field's CollisionMgr and leaves the
 * visited points, the first contact and the bounce direction in the gun's members. The drawing
 * methods simulate nothing and read those results, so they show the aim as of the last rebuild.
 * DrawGuide picks by the view's state what to show: dashes through DoDrawGuide and, with the
 * bouncy guide on, a ribbon through DrawBouncyGuide. TryFindCollisionRir is a shorter run of its
 * own that gets its answer through the static contact hook of PhysObj.
 */
#include "game/Field/Gun.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/FieldAngles.h"
#include "game/Field/FieldView.h"
#include "game/Field/StackTriangles.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

using FieldAngles::kPi;
constexpr int kMovingHitPoints = 5;
constexpr int kBouncyPoints = 100;
constexpr float kRibbonHalfWidth = 7;

float Px(float units)
{
    return static_cast<float>(LevelToPixelsF(units));
}

// An image centred on the field point (x, y), turned by angle.
void DrawTurned(Graphics* g, Image* image, float angle, float x, float y, bool subPixel)
{
    if (image == nullptr)
        return;
    Transform transform;
    transform.RotateRad(angle);
    if (subPixel)
        g->DrawImageTransformF(image, transform, Px(x), Px(y));
    else
        g->DrawImageTransform(image, transform, Px(x), Px(y));
}

// One dash at (x, y) pointing from (x0, y0) toward (x1, y1).
void DrawGuideLine(Graphics* g, float x0, float y0, float x1, float y1, float x, float y)
{
    // Field y grows downward while angles grow upward, hence y0 - y1: a dash from (0, 0) to (4,
    // -4) gets +pi/4 and points up and to the right.
    DrawTurned(g, IMAGE_GUIDERECT, std::atan2(y0 - y1, x1 - x0), x, y, true);
}

// The arrow head, placed on whole pixels.
void DrawGuideTriangle(Graphics* g, float x0, float y0, float x1, float y1, float x, float y)
{
    DrawTurned(g, IMAGE_GUIDEARROW, std::atan2(y0 - y1, x1 - x0), x, y, false);
}

} // namespace

void Gun::PrepareShot(Ball* ball, float radius) const
{
    // The radius is passed in because the guide and the probe use the loaded ball's radius, or the
    // default one when nothing is loaded.
    ball->mRadius = radius;
    ball->SetPos(mMuzzleX, mMuzzleY);
    ball->mRealBall = false;
    // Same flipped y as in the drawing: with speed 4, angle 0 gives (4, 0) and angle -pi/2 gives
    // (0, 4), straight down.
    ball->SetVelocity(mFireSpeed * std::cos(mAngle), -(mFireSpeed * std::sin(mAngle)));
}

void Gun::SetDoBouncyGuide(bool on)
{
    mDoBouncyGuide = on;
    // Without points the ribbon is not drawn and the dashes follow the plain formula until the
    // next UpdateBouncyGuide. The hit step is left as it was.
    mGuidePoints.clear();
}

bool Gun::NeedDrawMouseClick() const
{
    // True when the shown guide ends without a contact. With the bouncy guide on (length 80), a
    // hit at step 90 counts and one at step 40 does not; having no hit at all counts only with the
    // bouncy guide off.
    return (!mDoBouncyGuide && mGuideHitStep < 0) || mGuideHitStep > GetMaxGuideLength();
}

void Gun::UpdateBouncyGuide()
{
    mGuidePoints.clear();
    // A step of -1 means "did not happen". mGuideHitPos and mGuideBounceAngle are not reset, so
    // they mean something only while mGuideHitStep is 0 or more.
    mGuideHitStep = mGuideTeleportStep = -1;
    FieldView* view = FieldView::Get();
    CollisionMgr* mgr = view ? view->GetCollisionMgr() : nullptr;
    if (mgr == nullptr)
    {
        // No field to simulate on: a guide that meets nothing.
        mGuideNoTeleport = true;
        mGuideHitMoving = false;
        return;
    }

    // The same ghost serves rebuild after rebuild, so PrepareShot has to put its radius, place and
    // velocity back first.
    Ball* ghost = mGuideBall.get();
    PrepareShot(ghost, LoadedRadius());
    const int limit = mZenGuide ? kZenGuideSteps : kGuideSteps;
    const bool fireball = mBall.get() && mBall->mFireball;
    // Cleared before the run because it is read afterwards as "this path went through a hole".
    mgr->mOneBallHoleUsed = false;
    mgr->mOneBallIgnorePegs = fireball;
    if (fireball)
    {
        // Has to follow PrepareShot, which would overwrite the fireball's radius with the ordinary
        // one.
        ghost->SetFireballRadius();
        ghost->SyncBounds();
    }
    // A simulated contact must not be reported as a real one. Hole::CheckCollision, for example,
    // reports and starts its flash only while this hook is set.
    PhysObj::mNotifyCollisionFunc = nullptr;
    mgr->BeginUpdateOneBall(ghost);

    mGuideHitMoving = false;
    const float stopLine = static_cast<float>(view->GetFieldHeight() + 20);
    int contacts = 0;
    // Points still to be stored after the first contact, counting the contact step itself; 0 means
    // no contact yet.
    int countdown = 0;
    for (int step = 0; step < limit; ++step)
    {
        ghost->Update();
        VaskVector2 point;
        if (mgr->UpdateOneBall(ghost, &point))
        {
            if (contacts == 0)
            {
                mGuideHitStep = step;
                mGuideHitPos = point;
                // Read after UpdateOneBall, so it is the velocity the contact left behind. Here y
                // is not flipped, unlike in mAngle.
                mGuideBounceAngle = std::atan2(ghost->mVelY, ghost->mVelX);
                for (PhysObj* obj : mgr->mCandidates)
                    if (obj->mMover.get() && obj->IsMoving())
                    {
                        // Moving objects will have moved by the time the ball gets there.
                        mGuideHitMoving = true;
                        // For a contact at step 12 this stores the points of steps 12 to 16 and
                        // then ends the path, even with the bouncy guide on.
                        countdown = kMovingHitPoints;
                        break;
                    }
            }
            ++contacts;
            // Runs at a first contact with nothing moving nearby. The plain guide gets 1, so a
            // contact at step 12 stores that step's point and stops with 13 points; the bouncy
            // guide goes on for up to 100.
            if (contacts == 1 && countdown == 0)
                countdown = mDoBouncyGuide ? kBouncyPoints : 1;
        }
        if (mGuideTeleportStep == -1 && mgr->mOneBallHoleUsed)
            mGuideTeleportStep = step;
        // Tested before the point is stored, so neither the point of a second contact nor one
        // below the field joins the path.
        if (contacts > 1 || ghost->mY > stopLine)
            break;
        mGuidePoints.push_back(ghost->GetCenter());
        if (countdown != 0 && --countdown == 0)
            break;
    }
    mGuideNoTeleport = !mgr->mOneBallHoleUsed;
    // Each way out of the loop passes here, so the fireball's setting does not leak into a later
    // run such as TryFindCollisionRir.
    mgr->mOneBallIgnorePegs = false;
}

void Gun::FIndCollisionRirNotify(PhysObj*, PhysObj* other, void*)
{
    // If several objects qualify within one step, the last one reported wins.
    if (other->mRirInfo.get() && !other->mRirInfo->mHit && other->IsVisible())
        mTryFindCollisionRir = other;
}

PhysObj* Gun::TryFindCollisionRir()
{
    FieldView* view = FieldView::Get();
    CollisionMgr* mgr = view ? view->GetCollisionMgr() : nullptr;
    if (mgr == nullptr)
        return nullptr;
    SmartPtr<Ball> probe = new Ball(false);
    PrepareShot(probe.get(), LoadedRadius());
    mTryFindCollisionRir = nullptr;
    // UpdateOneBall does not return the object touched, so the hook passes it back through the
    // static mTryFindCollisionRir.
    PhysObj::mNotifyCollisionFunc = FIndCollisionRirNotify;
    PhysObj::mNotifyCollisionData = nullptr;
    mgr->BeginUpdateOneBall(probe.get());
    PhysObj* found = nullptr;
    for (int step = 0; step < kProbeSteps && found == nullptr; ++step)
    {
        probe->Update();
        VaskVector2 point;
        mgr->UpdateOneBall(probe.get(), &point);
        // Checked after the whole step; a contact with anything that does not qualify leaves this
        // null and the probe flies on.
        found = mTryFindCollisionRir;
    }
    // Both statics are emptied, so later contacts do not end up here and no bare pointer to a
    // field object stays behind.
    PhysObj::mNotifyCollisionFunc = nullptr;
    mTryFindCollisionRir = nullptr;
    return found;
}

void Gun::DrawGuide(Graphics* g, bool drawAim)
{
    FieldView* view = FieldView::Get();
    const int reveal = view ? view->GetGuideReveal() : 0;
    const int length = GetMaxGuideLength();
    if (drawAim)
    {
        if (reveal > 10)
        {
            // The guide grows by four steps per count: a reveal of 15 shows 20 steps, and 23
            // reaches the full 50 and with it the arrow head. From 1 to 10 nothing is drawn.
            const int n = std::min(4 * (reveal - 10), length);
            DoDrawGuide(g, mMuzzleX, mMuzzleY, mAngle, mFireSpeed, mGuideHitStep, n, 2, n >= length);
        }
        else if (reveal == 0)
            DoDrawGuide(g, mMuzzleX, mMuzzleY, mAngle, mFireSpeed, mGuideHitStep, length, 2, true);
    }
    if (!mDoBouncyGuide || reveal != 0)
        return;
    if (view != nullptr)
    {
        // The guide of the shot in flight vanishes from the muzzle end as the ball runs along it.
        int k = view->GetLogicStateCount() - 6;
        if (view->GetLogicState() == FieldView::STATE_SHOT && k < 100 && mGuideNoTeleport)
        {
            k = std::max(k, 0);
            const bool complete = mGuideHitStep < 0 || mGuideHitStep >= length;
            const int n = complete ? length : mGuideHitStep;
            // k is the first step still shown: 26 counts into the shot the dashes before step 20
            // are gone. A zero speed means there is no last shot to trace.
            if (k < n && mLastShotSpeed != 0)
                DoDrawGuide(g, mLastShotX, mLastShotY, mLastShotAngle, mLastShotSpeed, mGuideHitStep, n, k,
                            complete);
        }
    }
    DrawBouncyGuide(g);
}

void Gun::DoDrawGuide(Graphics* g, float x, float y, float angle, float speed, int hitStep, int count,
                      int from, bool complete)
{
    const VaskVector2 start(x, y);
    const VaskVector2 v(speed * std::cos(angle), -(speed * std::sin(angle)));
    const VaskVector2 gv(0, mGravity);
    // Place after i steps of free flight, start + v*i + g*i*i/2, with no contacts considered.
    auto at = [&](int i)
    {
        const float s = static_cast<float>(i);
        return start + v * s + (gv * 0.5f * s) * s;
    };

    int color = 0x109090;
    FieldView* view = FieldView::Get();
    if (mFireball)
        color = 0x903010;
    else if (view != nullptr && view->IsLightningBallActive())
        color = 0x8C389A;
    else if (mZenGuide || (view != nullptr && view->IsZenTurn()))
        color = 0xAAAA60;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    g->SetColor(Color(color));

    // With no hit, passed starts true and the contact picture can't come up.
    bool passed = hitStep == -1;
    bool atContact = false;
    from = std::max(from, 1);
    int i = 2;
    VaskVector2 prev = at(2);
    const int pathPoints = static_cast<int>(mGuidePoints.size());
    while (i < count)
    {
        // Dashes stand four steps apart, at 6, 10, 14 and so on; for a count of 50 the arrow head
        // falls on 50.
        i += 4;
        const VaskVector2 q = at(i);
        // The simulated point is preferred for the place; the formula gives the direction and
        // stands in where the path is too short.
        const VaskVector2 pos = i >= 3 && i - 3 < pathPoints ? mGuidePoints[i - 3] : q;
        const bool last = i >= count && complete;
        // The arrow head gets two steps of grace, so a hit at step 49 of 50 still ends in an
        // arrow.
        const int contactStep = last ? hitStep + 2 : hitStep;
        if (!passed && i > contactStep)
            passed = atContact = true;
        // atContact stays set, so a contact before from is drawn at the first step that is shown.
        if (i >= from)
        {
            if (atContact)
            {
                if (mDoBouncyGuide && !mGuidePoints.empty())
                {
                    // A ball leaving straight up has bounce angle -pi/2, which gives a full turn,
                    // so the picture stands unturned.
                    const float turn = 3 * kPi / 2 - mGuideBounceAngle;
                    DrawTurned(g, IMAGE_ALPHABALL, turn, mGuideHitPos.x, mGuideHitPos.y, true);
                    DrawTurned(g, IMAGE_ALPHABALL, turn, mGuideHitPos.x, mGuideHitPos.y, true);
                }
                else
                {
                    g->PushState();
                    g->SetDrawMode(0);
                    g->SetColor(Color(0xFFFFFF));
                    DrawTurned(g, IMAGE_GUIDEHIT, std::atan2(prev.y - q.y, q.x - prev.x), mGuideHitPos.x,
                               mGuideHitPos.y, true);
                    g->PopState();
                }
                break;
            }
            if (last)
                DrawGuideTriangle(g, prev.x, prev.y, q.x, q.y, pos.x, pos.y);
            else
                DrawGuideLine(g, prev.x, prev.y, q.x, q.y, pos.x, pos.y);
        }
        prev = q;
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

void Gun::DrawBouncyGuide(Graphics* g)
{
    if (mGuidePoints.empty() || IMAGE_GUIDERECT2 == nullptr)
        return;
    const int count = static_cast<int>(mGuidePoints.size());
    const int length = GetMaxGuideLength();
    // The ribbon takes over where the dashes end: at the hit step, or one past the guide length. A
    // hit at 30 starts it at 30; no hit with length 80 starts it at 81.
    int s = 1;
    if (mGuideHitStep < 0)
        s = length + 1;
    else if (mGuideHitStep > 1)
        s = std::min(mGuideHitStep, length + 1);
    int e = count;

    FieldView* view = FieldView::Get();
    const int state = view ? view->GetLogicState() : 0;
    const int stateCount = view ? view->GetLogicStateCount() : 0;
    if (state == FieldView::STATE_PRESHOT || state == FieldView::STATE_ZENSHOT)
    {
        const int reveal = view->GetGuideReveal();
        if (reveal >= 1 && reveal <= 10)
            return;
        if (reveal > 10)
            e = std::min(5 * (reveal - 10), count);
    }
    else if (state == FieldView::STATE_SHOT && mGuideNoTeleport && mLastShotSpeed != 0)
        s = std::max(s, stateCount - 10); // eaten from its start as the ball runs along it
    else
        return;
    // Also guards the read of mGuidePoints[s] below.
    if (s >= count)
        return;
    if (mZenGuide && state == FieldView::STATE_SHOT && stateCount > 10)
        return;

    Color color(0x208888, 255);
    if (mFireball)
        color = Color(0xAA4020);
    else if (mZenGuide)
        color = Color(0xFFFF60, 255);
    g->SetDrawMode(1);
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(color);

    // The triangles take pixel corners directly, without Px: a board 1200 high doubles the field
    // units.
    const float scale = static_cast<float>(static_cast<double>(FieldView::BoardHeight()) / 600.0);
    VaskVector2 prev = mGuidePoints[s];
    VaskVector2 prevOffset;
    for (int j = s; j < e; ++j)
    {
        const int left = count - j;
        const VaskVector2 p = mGuidePoints[j];
        VaskVector2 d = prev - p;
        // The first pass has prev equal to p, and so may repeated points; dividing by a zero
        // length is avoided and the band has no width there.
        if (d.x != 0 || d.y != 0)
        {
            // The band narrows over the path's last five points.
            const float w =
                left >= 6 ? kRibbonHalfWidth : kRibbonHalfWidth * std::sqrt(static_cast<float>(left) / 6.0f);
            d = d * (w / d.Magnitude());
        }
        const VaskVector2 o(-d.y, d.x);
        // Reusing the previous segment's offset makes neighbouring pieces share an edge, so bends
        // show no gaps.
        const VaskVector2 back = prevOffset == VaskVector2() ? o : prevOffset;
        const VaskVector2 a = (p + o) * scale, b = (p - o) * scale;
        const VaskVector2 c = (prev + back) * scale, dd = (prev - back) * scale;
        const TriVertex va(a.x, a.y, 0.5f, 0), vb(b.x, b.y, 0.5f, 1);
        const TriVertex vc(c.x, c.y, 0.5f, 0), vd(dd.x, dd.y, 0.5f, 1);
        // Two triangles sharing the edge from vd to va fill one piece of the band.
        DrawTriangleOnStack(g, IMAGE_GUIDERECT2, vc, vd, va);
        DrawTriangleOnStack(g, IMAGE_GUIDERECT2, vd, va, vb);
        prevOffset = o;
        prev = p;
    }

    g->SetColorizeImages(false);
    g->PopState();
    // Mode 1 was set before PushState, so the mode is put back after PopState.
    g->SetDrawMode(0);
}

} // namespace Vask
