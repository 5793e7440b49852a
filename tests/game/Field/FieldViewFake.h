#pragma once

#include "game/Field/CollisionMgr.h"
#include "game/Field/FieldView.h"

namespace VaskTest
{

// The play screen as field objects read it, with every answer a plain member the test sets.
// Installed for its life.
class FakeFieldView : public Vask::FieldView
{
  public:
    FakeFieldView() { Set(this); }
    ~FakeFieldView() override
    {
        Set(nullptr);
        mMgr.Clear();
    }

    Vask::CollisionMgr* GetCollisionMgr() override { return &mMgr; }
    int GetFieldHeight() override { return 560; }
    int GetUpdateCount() override { return mUpdateCount; }
    int GetLogicState() override { return mState; }
    int GetLogicStateCount() override { return mStateCount; }
    int GetGuideReveal() override { return mReveal; }
    bool IsZenTurn() override { return mZenTurn; }
    bool IsLightningBallActive() override { return mLightning; }
    bool IsZoomedView() override { return mZoomed; }

    Vask::CollisionMgr mMgr;
    int mUpdateCount = 0;
    int mState = 0;
    int mStateCount = 0;
    int mReveal = 0;
    bool mZenTurn = false;
    bool mLightning = false;
    bool mZoomed = false;
};

} // namespace VaskTest
