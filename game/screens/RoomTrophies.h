#pragma once

#include "framework/graphics/VaskVector2.h"
#include "framework/widgets/CurvedVal.h"
#include "game/Field/LayoutConstants.h"

#include <array>
#include <vector>

namespace Vask
{

class AreaParticleEffect;
class Graphics;
class PlayerInfo;
class SpotlightEffect;

// The second level pack's four room trophies on the progress screen: where each stands, the glow
// under the finger, the reveals (the adventure trophy rising out of a hole in the table, the
// others fading in), the sparkles over won trophies and the aim of the spotlight at the next
// trophy to reveal. The screen owns this object, the spotlight and the burst effect, sets the
// display and the profile, and drives the reveal counter. Screen pixels; trophy values outside 0 to 3 take
// the "other" geometry and draw nothing.
class RoomTrophies
{
  public:
    static constexpr int kTrophies = 4;
    static constexpr int kSparklePoints = 13;
    static constexpr int kMaxSparkles = 10;
    static constexpr int kSparkleLife = 60;
    static constexpr int kRevealDuration = 400;

    struct Sparkle
    {
        VaskVector2 mPos;
        int mAge = 0;
    };

    // Offsets of the sparkle points from each trophy's draw position: [trophy][point] = (x, y).
    using SparkleTable = std::array<std::array<std::array<int, 2>, kSparklePoints>, kTrophies>;

    RoomTrophies();

    // Draw position and, through the pointers that are not null, the touch rectangle; scaled.
    static void GetTrophyDrawLoc(int trophy, int& x, int& y, int* rectX, int* rectY, int* rectW, int* rectH);
    // Centre (in x, y and again in cx, cy) and burst area; scaled.
    static void GetTrophyCenterParticleData(int trophy, int& x, int& y, int* cx, int* cy, int* w, int* h);
    // The sparkle offsets for a display whose short side is displayHeight pixels.
    static SparkleTable ComputeSparkleCoords(int displayHeight);
    // The sparkle offsets on the display set.
    const SparkleTable& sparkleCoords() const { return mSparkleCoords; }

    // The display the screen stands on (the base display until set): the sparkle points follow
    // its height, the touches its gutter.
    void SetDisplay(const DisplayLayout& display);

    // One glow step for a finger at (managerX, managerY) in the widget manager's coordinates,
    // (-1, -1) with no finger: only trophies already shown glow.
    void UpdateGlow(int managerX, int managerY);

    // At rest (reveal false) or in its reveal at mRevealCounter of mRevealDuration updates.
    void DrawTrophy(Graphics* g, int trophy, bool reveal);
    // A master trophy still to earn: a dusky shape of itself on its plinth. The adventure trophy's
    // place, the table, stays bare.
    static void DrawPlaceToEarn(Graphics* g, int trophy);

    void UpdateTrophySparkles();
    void CheckAddRandomTrophySparkle();
    void DrawTrophySparkles(Graphics* g);

    // The current trophy becomes the profile's next one to display; the spotlight glides to it
    // (seek) or starts wandering towards it.
    void showNextTrophy(bool seek);
    // The reveal state's start: current trophy, and the burst over it.
    void SetUpReveal();

    // The rise curve's input and the hole's scale at a reveal counter c of duration d.
    static double RiseInput(int c, int d);
    static double HoleScale(int c, int d);

    PlayerInfo* mProfile = nullptr;          // null: no profile loaded
    SpotlightEffect* mSpotlight = nullptr;   // the screen's
    AreaParticleEffect* mBurst = nullptr;    // the screen's
    std::array<float, kTrophies> mGlow = {}; // 0 to 1
    std::vector<Sparkle> mSparkles;
    CurvedVal mSparkleSizeCurve;
    CurvedVal mSparkleAlphaCurve;
    CurvedVal mRiseCurve;
    int mCurTrophy = -1;
    bool mShake = false;
    int mRevealCounter = 0; // updates since the reveal state began
    int mRevealDuration = kRevealDuration;

  private:
    DisplayLayout mDisplay;
    SparkleTable mSparkleCoords;

    static bool IsWon(const PlayerInfo* profile, int trophy);
    static bool IsShown(const PlayerInfo* profile, int trophy);
    void DrawAdventureRise(Graphics* g);
};

} // namespace Vask
