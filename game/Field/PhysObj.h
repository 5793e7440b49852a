#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VaskVector2.h"
#include "game/Field/EditValObj.h"
#include "game/Field/Mover.h"
#include "game/Field/RirInfo.h"
#include "game/Field/RirType.h"

#include <string>

namespace Vask
{

class DataSync;
class Graphics;
class Image;
class FieldImages;

// Base of every object on the play field: bounding rectangle, behaviour flags, image, optional
// movement path and rir record, and the per-step update and drawing hooks. A plain PhysObj
// (class 1) is an image drawn at a place, optionally moving, with no collision shape.
// Reference counted; the board's object list holds them through SmartPtr<PhysObj>.
class PhysObj : public EditValObj
{
  public:
    // Shape codes of mShapeType.
    enum
    {
        SHAPE_PLAIN = 0,
        SHAPE_HOLE = 1,
        SHAPE_BALL = 2,
        SHAPE_RIR_BALL = 3,
        SHAPE_LINE = 4,
        SHAPE_POLY = 5,
        SHAPE_EMITTER = 6,
    };

    // Bits of GetTypeFlags: each kind test has a positive and a negative bit.
    enum
    {
        TYPE_RIR = 0x1,
        TYPE_NOT_RIR = 0x1000,
        TYPE_ROUND = 0x2,
        TYPE_NOT_ROUND = 0x2000,
        TYPE_BRICK = 0x4,
        TYPE_NOT_BRICK = 0x4000,
        TYPE_NOT_COLLIDABLE = 0x8,
        TYPE_COLLIDABLE = 0x8000,
        TYPE_BASE_OBJ = 0x10,
        TYPE_NOT_BASE_OBJ = 0x10000,
        TYPE_ANY = 0x20000,
        TYPE_FIXED_RIR = 0x20,
        TYPE_CRUMBLE_RIR = 0x40,
        TYPE_SOUND = 0x80,
        TYPE_EMITTER = 0x40000,
    };

    // Contact notification: called with the ball and the other object for every contact.
    using NotifyCollisionFunc = void (*)(PhysObj* ball, PhysObj* other, void* data);

    PhysObj();
    ~PhysObj() override;
    PhysObj(const PhysObj&) = delete;
    PhysObj& operator=(const PhysObj&) = delete;

    // --- Virtual operations ---

    bool EditGetSetValHook(const std::string& key, bool set) override;
    virtual void SyncState(DataSync& sync);
    virtual int GetClass() { return 1; }
    virtual int GetTypeFlags();
    virtual void EditDrawMovement(Graphics* g);
    virtual void EditDrawOutline(Graphics* g);
    virtual void EditDrawPoints(Graphics*) {}
    virtual bool EditContains(float x, float y, bool);
    virtual bool EditIntersects(const TRect<int>& rect);
    virtual void EditTranslate(float dx, float dy);
    virtual void EditSetPos(float x, float y);
    virtual void EditGetDragMode(float, float) { mEditDragMode = 0; }
    virtual void EditDoPointDrag(float, float) {}
    virtual void EditFinishDrag() {}
    virtual void EditReloadImage() { LoadImage(); }
    virtual void EditReflect(float x, float y, bool horizontal, bool);
    virtual void SetPos(float, float) {}
    virtual void Translate(float dx, float dy);
    virtual void SetVelocity(float, float) {}
    virtual void RirChangedHook(bool) {}
    virtual void DeleteImage() { mImage = nullptr; }
    virtual void Update();
    virtual void UpdateSlowMo(float fraction);
    virtual void DrawShadow(Graphics*) {}
    virtual void Draw(Graphics*) {}
    virtual void DrawLight(Graphics* g);
    virtual void AddedToGame() {}
    virtual void NotifyCollision(PhysObj*) {}
    virtual VaskVector2 GetCenter();
    virtual float GetXPos() { return (mLeft + mRight) / 2; }
    virtual float GetYPos() { return (mTop + mBottom) / 2; }
    virtual bool IsCollidableWith(PhysObj* other) { return other->mCollidable; }
    virtual void SetActiveWithGrowAnim(bool on) { SetActive(on); }

    // --- Non-virtual operations ---

    // Resets the members a record controls.
    void InitDefaults();
    // Resolves mImageName into mImage; true when an image was found.
    bool LoadImage();
    void SetActive(bool on) { mCollidable = mVisible = on; }
    void SetIsRir(bool rir);
    void SetRirType(RirType type);
    void SyncPosWithMover();
    void SetMoveUpdateCnt(int count);
    // Runs (now false) or jumps (now true) to a phase of the path; a negative fraction forces a
    // whole cycle when the object already stands there.
    void SetMovingPercent(float fraction, bool now);
    float GetOrigX();
    float GetOrigY();
    // The x position after steps more steps.
    float GetFutureX(int steps);
    bool IsMoving() const { return mMoving; }
    bool IsVisible() const { return mVisible; }
    bool IsCollidable() const { return mCollidable; }
    bool IsBackground() const { return mBackground; }
    // Touching rectangles collide.
    bool CheckRectCollision(PhysObj* other) const;
    bool CheckRectCollision(float left, float top, float right, float bottom) const;

    // An image centred on a level point plus the image offset, turned by angle + mImageRot.
    void DrawImage(Graphics* g, Image* image, float x, float y, float angle, bool smooth, bool mirror);
    void DrawImage(Graphics* g, float x, float y, float angle, bool smooth, bool mirror);
    // Part of mImage for wipe animations: the low byte of wipeMode picks the direction, bit 0x100
    // shows fraction (clear: 1 - fraction) of the image.
    void DrawImage(Graphics* g, float x, float y, float angle, bool smooth, int wipeMode, float fraction);

    // A new object of a stored class id, reference count 0; unknown ids give a plain PhysObj.
    static PhysObj* ClassFactory(int classId);

    // Reading a record that stores no position: the object stands on its path's current point.
    // Throws DataReaderException, naming the record, when the base record brought no path.
    void TakePathPos(float& x, float& y, const wchar_t* record) const;

    // --- Members ---

    int mShapeType = SHAPE_PLAIN;
    float mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    bool mCollidable = true;
    bool mVisible = true;
    bool mMoving = true;
    bool mBackground = false;
    bool mForeground = false;
    bool mForeground2 = false;
    bool mBaseObj = false;
    bool mBallStopReset = false;
    bool mDrawSort = false;
    bool mDrawFloat = false;
    bool mImageCached = false;
    bool mSpareFlag = false;
    bool mDrawShadow = true;
    float mBouncy = 0;
    float mRolly = 0;
    float mMaxBounceVel = 0;
    unsigned long mSolidColor = 0;
    unsigned long mOutlineColor = 0xFFFFFF;
    SmartPtr<Mover> mMover;
    int mMoveUpdateCnt = 0;
    int mMoveTimer = 0;
    int mSound = 0;
    int mSortId = 0;
    std::string mId;
    std::string mLogic;
    std::string mImageName;
    int mSubId = 0;
    Image* mImage = nullptr; // not owned
    float mImageDX = 0;
    float mImageDY = 0;
    float mImageRot = 0;
    int mDeactivateTimer = 0;
    int mFlipperFlags = 0;
    SmartPtr<RirInfo> mRirInfo;
    int mEditDragMode = 0;

    // --- Shared state (main thread) ---

    static constexpr float mDefaultGravity = 0.05f;
    static float mGravity;
    // 0 runtime records and level files whose object flag is clear, 1 level files whose object
    // flag is set, 3 the opponent's copy of the field.
    static int mSyncType;
    // Reading a record loads no image.
    static bool mFastLoad;
    static bool mLevelEditing;
    static bool mSlowMoPending;
    // 0 normal, 1 image and outline, 2 outline only.
    static int mOutlineMode;
    static int mEditDragPointMod;
    static int mCurSortId;
    static NotifyCollisionFunc mNotifyCollisionFunc;
    static void* mNotifyCollisionData;
    // The cache level pictures load through; the application installs its own. Null: names
    // that need the cache resolve to nothing.
    static FieldImages* mImageCache;
};

} // namespace Vask
