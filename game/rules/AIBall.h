#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/VaskVector2.h"
#include "game/Field/Ball.h"
#include "game/model/PowerupType.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace Vask
{

class AIMgr;
class DataSync;
class RefCount;
class RirInfo;

// A ball the opponent's search launches into its private copy of the field. It moves like a
// ball in play but scores nothing for a player: it logs what it touched and when, rates its own
// shot, imitates the shooter's power on a green rir and carries its own copies of the objects
// that react to hits. Simulated balls meet no other ball except the partner of a simulated
// multiball. Frame numbers are values of mThinkCount, -1 when the event has not happened.
class AIBall : public Ball
{
  public:
    enum DoneState
    {
        DONE_RUNNING = 0,
        DONE_FINISHED = 1, // to be taken out of the world
        DONE_REMOVED = 2,
    };

    AIBall();
    ~AIBall() override;

    void Update() override;
    void NotifyCollision(PhysObj* obj) override;
    bool IsCollidableWith(PhysObj* other) override;

    // Takes over angle, rating, shot score, hit map, the (shared) logic copies, orange hits and
    // orange pegs left; no copy is registered as a contact yet.
    void CopyAttributes(AIBall* src);
    // Reads this ball's logic copies from the search's stream (version 87) after registering
    // each shared object, so that references to them resolve to the world's own.
    void SyncObjects(DataSync& stream, std::vector<RefCount*>& shared);

    // The simulated powers of a green rir.
    void DoMultiball(PhysObj* rir);
    void DoExploder(PhysObj* rir);
    void DoFeverTron(PhysObj* rir);
    // Rates an explosion at the ball's position and keeps the best one.
    void DoTimeBomb();

    float mAngle = 0;
    int mOrangeLeft = 0;
    int mRating = 0;
    int mShotScore = 0;
    int mOrangeHits = 0;
    int mPurpleScore = 0;
    int mContactFrames[2] = {-1, -1};
    int mRirHitFrames[3] = {-1, -1, -1};
    int mOrangeFrames[2] = {-1, -1};
    int mGreenFrame = -1;
    int mContactCount = 0;
    int mRirHitCount = 0;
    int mOrangeFrameCount = 0;
    int mHoleFrame = -1;
    // Pegs scored: the frame of the hit, or a crumble rir's counter (0, -1, -2, then the frame
    // of its third hit).
    std::map<RirInfo*, int> mHitPegs;
    std::vector<VaskVector2> mPath;
    int mDoneState = DONE_RUNNING;
    bool mTouchedCover = false;
    int mBombRating = -1;
    int mBombFrame = -1; // 0 armed, nothing rated yet; -1 no bomb
    int mBombOrangeLeft = 100;
    bool mMovingFirst = false;
    bool mBucketChanged = false;
    std::list<SmartPtr<PhysObj>> mLogicObjects;
    std::vector<bool> mLogicContacts;
    AIBall* mPartner = nullptr; // not owned: the search's ball list holds both
    bool mIsSpawned = false;

    // --- Shared by the running search (written by AIMgr) ---
    static bool mShowPath;
    static int mThinkCount;
    static AIMgr* mAIMgr;
    static PowerupType mPowerup;
    static bool mHadPowerup;

    // Ratings and scores saturate instead of overflowing.
    static int Saturate(int64_t value);

    // Frames after its third hit that a crumble rir stops colliding.
    static constexpr int kCrumbleGoneFrames = 97;
    // Frames a ball runs without an armed time bomb.
    static constexpr int kRunFrames = 500;

  private:
    // The contact's scoring; powers hand the rules' own pegs here, which never react.
    void HandleContact(PhysObj* obj, bool react);
    void ScoreRir(PhysObj* obj, RirInfo* rir);
};

} // namespace Vask
