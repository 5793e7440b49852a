#pragma once

#include "framework/core/SmartPtr.h"
#include "framework/graphics/VaskVector2.h"

#include <cstdint>
#include <vector>

namespace Vask
{

class DataSync;
class Graphics;
class Image;
class PhysObj;

// The kinds of effect; the name of a kind follows its draw routine. Values 3, 27, 30 and 45
// have no routines: such an effect only moves.
enum class EffectType : int32_t
{
    None = 0,
    Explosion = 1,
    Sparkle = 2,
    SparkleFever = 4,
    FireballFire = 5,
    Streak = 6,
    Ribbon = 7,
    CoinFlip = 8,
    Bubble = 9,
    SpaceCracks = 10,
    SpaceHalo = 11,
    SpaceBurst = 12,
    SpaceBubble = 13,
    SpaceStar = 14,
    FlowerSparkle = 15,
    FeverRay = 16,
    FeverStar = 17,
    FeverSpark = 18,
    FeverTrail = 19,
    FeverCrackle = 20,
    FeverScoreText = 21,
    LightningCrackle = 22,
    LightningBolt = 23,
    Pyramid = 24,
    Pyramid2 = 25,
    FeverRainbow = 26,
    CatcherGlow = 28,
    CatcherMote = 29,
    ExtremeFever = 31,
    Hat = 32,
    Davor = 33,
    BallHole = 34,
    MasterBadge = 35,
    SpookyPoof = 36,
    SpookyGhost = 37,
    SpookyEyes = 38,
    SpookySparkle = 39,
    RainbowSpark = 40,
    Ember = 41,
    Smoke = 42,
    Fleck = 43,
    FlameTrail = 44,
    FireballEmber = 46,
    LevelBumper = 47,
    StyleSpin = 48,
    FeverNuke = 49,
    NukeStreak = 50,
    MuzzleFlash = 51,
};

// One short-lived visual effect of the board: a plain record whose type selects its draw and
// update routines. Held by value in the effect manager's lists and copied when it changes layer.
// Positions are board units (800 x 600); velocities are units per update step.
class Effect
{
  public:
    Effect();
    // Default-constructs, then copies every field; the object references are shared.
    Effect(const Effect& other);
    Effect& operator=(const Effect& other);
    virtual ~Effect();

    void CopyFrom(const Effect& other);
    // Every field but the object references to 0 / 0.0 / false.
    void Reset();

    int GetPriority() const { return mPriority; }
    // Sets the layer number without moving the effect; the manager's use only.
    void SetPriorityPrv(int priority) { mPriority = priority; }

    // One update step; false when the effect has ended and must be removed. inSlowMo: the board
    // is in slow motion and the world advances on this step (the move is UpdateSlowMo's).
    bool Update(bool inSlowMo);
    // Every step of slow motion: a fraction rate of the move; ages nothing. An effect that
    // ignores slow motion runs its full update instead and answers its result.
    bool UpdateSlowMo(float rate);
    // The type's draw routine; each routine sets up and resets its own draw mode and colour.
    void Draw(Graphics* g);
    void SyncState(DataSync& sync);

    // Ends the effect after one more drawn frame (an update routine's early end).
    void EndNow();

    // The coin of a total miss: the face shown at a spin angle (0 heads, 1 tails); whether the
    // highlight shows so many frames after the stop; the coin's and its text's alpha by frame
    // (the text's is negative once it is gone).
    static int CoinFace(int angle);
    static bool CoinHighlightShown(int sinceStop);
    static int CoinAlpha(int frame, int duration);
    static int CoinTextAlpha(int frame, int duration);
    // The master cameo's phrase number (0..11) for its colour value, negative values included.
    static int DavorPhrase(int colour);
    // A spooky poof's image and cel by its variant: 0 and 1 the first image's two cels, 2 the
    // second image's first cel, any other value (negative ones too) its second cel.
    static Image* SpookyPoofImage(int variant, int& cel);
    // A fever star's image: by colour (0 glow, 1 red, 2 green, 3 blue) and, without 3D, one of
    // the twelve pre-sized stars by size class.
    static Image* FeverStarImage(int colour, int size, bool is3D);
    // The fever score panel's swing, radians, by frame: in from a quarter turn and back out to it.
    static float FeverPanelAngle(int frame, int duration);
    // The fever score panel's top on a board of that height, in its pixels.
    static int FeverPanelTop(int boardHeight);
    // The point the fever score panel of that width swings about, in the board's pixels.
    static VaskVector2 FeverPanelPivot(int boardHeight, int panelWidth);
    // The swing's length at each end, in steps.
    static constexpr int kFeverPanelSwing = 20;
    // The rainbow arc's drawn segments start..end-1 of points - 1, by frame.
    static void RainbowSpan(int frame, int duration, int points, int& start, int& end);
    // The extreme-fever letters: the line height for a screen height; a letter's size factor
    // by role (1: a dropping letter of the first line) and frame.
    static int ExtremeFeverLineHeight(int screenHeight);
    static float ExtremeFeverScale(int role, int frame);
    // A letter's position now, with its slide and its exit.
    void GetExtremeFeverPos(float& x, float& y);
    // A particle hook of the letters' update; adds nothing.
    void AddExtremeFeverParticles(EffectType type, float x, float y, int, int);

    // Per-type routines, called only from Update and Draw.
    void UpdateSparkleFever();
    void UpdateRibbon();
    void UpdateCoin();
    void UpdateBubble();
    void UpdateSpaceStar();
    void UpdateFlowerSparkle();
    void UpdateFeverStar();
    void UpdateFeverSpark();
    void UpdateFeverCrackle();
    void UpdateFeverScoreText();
    void UpdatePyramid();
    void UpdateCatcherMote();
    void UpdateExtremeFever();
    void UpdateHat();
    void UpdateDavor();
    void UpdateBallHole();
    void UpdateSpookyTrail();
    void UpdateStyleSpin();
    void UpdateNukeStreak();

    void DrawExplosion(Graphics* g);
    void DrawSparkle(Graphics* g);
    void DrawFireballFire(Graphics* g);
    void DrawStreak(Graphics* g);
    void DrawMuzzleFlash(Graphics* g);
    void DrawRibbon(Graphics* g);
    void DrawCoinFlip(Graphics* g);
    void DrawBubble(Graphics* g);
    void DrawSpaceCracks(Graphics* g);
    void DrawSpaceHalo(Graphics* g);
    void DrawSpaceBurst(Graphics* g);
    void DrawSpaceBubble(Graphics* g);
    void DrawSpaceStar(Graphics* g);
    void DrawFlowerSparkle(Graphics* g);
    void DrawFeverRay(Graphics* g);
    void DrawFeverStar(Graphics* g);
    void DrawFeverSpark(Graphics* g);
    void DrawFeverTrail(Graphics* g);
    void DrawFeverCrackle(Graphics* g);
    void DrawFeverScoreText(Graphics* g);
    void DrawLightningCrackle(Graphics* g);
    void DrawLightningBolt(Graphics* g);
    void DrawPyramid(Graphics* g);
    void DrawPyramid2(Graphics* g);
    void DrawFeverRainbow(Graphics* g);
    void DrawCatcherGlow(Graphics* g);
    void DrawCatcherMote(Graphics* g);
    void DrawExtremeFever(Graphics* g);
    // One dark panel behind the letters of a layer, drawn before any tile: round their places
    // (where each letter rests, not where it flies), as opaque as the most settled letter, so the
    // field behind and between the rows stays quiet.
    static void DrawExtremeFeverPanel(Graphics* g, const std::vector<const Effect*>& letters);
    // The flame trailing behind a sliding letter, level with it; drawn behind every letter.
    void DrawExtremeFeverFlame(Graphics* g);
    void DrawHat(Graphics* g);
    void DrawDavor(Graphics* g);
    void DrawBallHole(Graphics* g);
    void DrawMasterBadge(Graphics* g);
    void DrawSpookyPoof(Graphics* g);
    void DrawSpookyGhost(Graphics* g);
    void DrawSpookyEyes(Graphics* g);
    void DrawSpookySparkle(Graphics* g);
    void DrawRainbowSpark(Graphics* g);
    void DrawEmber(Graphics* g);
    void DrawSmoke(Graphics* g);
    void DrawFleck(Graphics* g);
    void DrawFlameTrail(Graphics* g);
    void DrawFireballEmber(Graphics* g);
    void DrawLevelBumper(Graphics* g);
    void DrawStyleSpin(Graphics* g);
    void DrawFeverNuke(Graphics* g);
    void DrawNukeStreak(Graphics* g);

    int mPriority;           // layer -1..3
    EffectType mType;        // chooses the routines
    int mFrame;              // age in steps; negative: a delay still to run, invisible and idle
    int mDuration;           // life in steps, 0 endless; shown for frames 0..mDuration
    float mX, mY;            // position
    float mVelX, mVelY;      // velocity
    float mGravity;          // when positive, added to mVelY each move, which then stays <= 10
    float mAngle;            // rotation, radians
    float mAngleSpeed;       // radians per step; rotating types draw at mAngle + mAngleSpeed x mFrame
    int mParam1;             // per type
    int mColor;              // 0xRRGGBB for most types
    int mParam2;             // per type; saved as one unsigned byte
    int mParam3;             // per type; saved as one unsigned byte
    bool mIgnoreSlowMo;      // keeps full speed in slow motion
    SmartPtr<PhysObj> mObj1; // referenced field objects, kept alive
    SmartPtr<PhysObj> mObj2;
    SmartPtr<PhysObj> mObj3;
};

} // namespace Vask
