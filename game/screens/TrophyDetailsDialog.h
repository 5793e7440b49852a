#pragma once

#include "game/model/DialogId.h"
#include "game/screens/ThumbnailDialog.h"

#include <string>

namespace Vask
{

class LevelInfo;
class AppRoles;

// The card over the challenge picker: the challenge's level picture (three small ones for three
// fixed levels, the question mark with the level count for random levels), its description, and
// for a won challenge a master badge that fades in after a short delay.
class TrophyDetailsDialog : public ThumbnailDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::ChallengeDetails;
    static constexpr int kMaxLevels = 3;
    static constexpr int kBadgeDelaySteps = 50;
    static constexpr int kBadgeFadeSteps = 40;

    TrophyDetailsDialog(AppRoles* app, ThumbnailDialogListener* listener);
    ~TrophyDetailsDialog() override;

    void Update() override;
    void DrawContent(Graphics* g) override;

    AppRoles* mApp; // not owned
    std::wstring mDescription;
    LevelInfo* mLevels[kMaxLevels]; // not owned; null past the challenge's levels or for unknown names
    int mNumLevels;
    bool mRandomLevels;
    bool mWon;
    int mBadgeFade;
    int mBadgeDelay;
};

} // namespace Vask
