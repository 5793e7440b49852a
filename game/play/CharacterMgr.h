#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VaskVector2.h"
#include "game/records/CharacterInfo.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace ImageLib
{
class Image;
}

namespace Vask
{

class Board;
class ConfigParser;
class DataSync;
class Graphics;
class ImageMgr;
class MemoryImage;

// Turns clipping off on g while a transform (such as the board zoom) is on the global stack.
void TransformClipRect(Graphics* g);

// Decoded images that live as long as the masters catalogue: the composite cut-outs of the
// strips and the eye-region pieces. The catalogue's destructor deletes them and empties the list.
extern std::list<ImageLib::Image*> gDeleteItems;

// The masters: the catalogue read from "characters/<res>/characters.cfg" (a master's id is its
// position in the file), their figures cut into frames with eye covers, and the master now on
// the board. One per process, read once at start-up.
class CharacterMgr
{
  public:
    CharacterMgr();
    virtual ~CharacterMgr();
    CharacterMgr(const CharacterMgr&) = delete;
    CharacterMgr& operator=(const CharacterMgr&) = delete;

    // One update step: the turn delay and blinks count down, the yin-yang eye fades, the pupils
    // move a step toward their targets and the figure may turn one frame.
    virtual void Update();
    // A step that slow motion skips: only the turn delay counts (the eyes follow when it ends).
    virtual void UpdateSlowMo();
    // A step of the paused board: a figure caught in a middle frame snaps to the end frame it
    // last turned toward.
    virtual void UpdatePaused();
    // Behind the field: computes the power count, then draws the skin's launcher back plate and
    // the launcher turned with the aim on screen, and the ball waiting in it on field (which is
    // translated to the play field). Nothing without a board.
    virtual void DrawBack(Graphics* field, Graphics* screen, Board* board);
    // The current master in its window: the frame, the pupils or yin-yang eyes and the eye cover
    // over them. Without a board it draws unconditionally.
    virtual void Draw(Graphics* g, Board* board);
    // The current player's power count above the figure, blinking after a change; only in a
    // frame whose figure was drawn.
    virtual void DrawFront(Graphics* field, Graphics* screen, Board* board);
    // The figure has no move animation.
    virtual bool CharMoving() { return false; }
    // Has no effect; returns flag.
    virtual bool DoCharMove(int, int, bool flag) { return flag; }
    // Chooses the point the eyes look at: the ball in flight, its last watched position, a point
    // along the loaded launcher, the opponent's aim or the last touch; force (the board's clear)
    // also looks while a replay plays or the opponent offers no target.
    virtual void CalcLookPos(Board* board, bool force);

    // Reads the resolution folder's "characters.cfg" from the bundle.
    void Load();
    // Rebuilds the catalogue from the file. Any error prints "Character error: " and its text to
    // the debug console and leaves the one default master; never fails outward.
    void ReadConfig(const std::string& path);
    void ReaderCharacterConfig(ConfigParser& parser, CharacterInfo& info);
    PowerupType ReadPowerupType(ConfigParser& parser, const std::wstring& name);
    // The frame that the next "eyes" or "charoff" line addresses, or null.
    CharacterImage* GetCurCharFrame(CharacterInfo& info);
    // A single master with every default at (320, 40).
    void InitDefault();
    // Resets the blink, power-count and yin-yang state; with full also deletes the pictures and
    // empties the catalogue.
    void Clear(bool full);

    int GetNumCharacters() const { return static_cast<int>(mCharacters.size()); }
    CharacterInfo* GetCharacterInfo(int id);
    // The master at id modulo the catalogue's size (never negative: -1 is the last master).
    CharacterInfo* GetCharacterInfoSafe(int id);
    const std::wstring& GetCharacterName(int id) const;
    const std::wstring& GetCharacterDesc(int id) const;
    // Tip n modulo the master's number of tips.
    const std::wstring& GetCharacterTip(int id, uint32_t n) const;
    // The first master with that name (letter case ignored), else -1.
    int GetCharacterIdByName(const std::wstring& name) const;
    // Selects id modulo the catalogue's size; nothing on an empty catalogue.
    void SetCurCharacter(int id);
    int GetCurCharacter() const { return mCurCharacter; }
    // Recomputes the figure's eyes at once (after a level is set up or a game is restored).
    void Resync();
    // The manager's part of a saved game.
    void SyncState(DataSync& sync);

    // Builds (or clears and redraws) the launcher image: the three cels of the launcher art in
    // three rows (at rest, cocked, firing). The colour is the callers' theme colour; the art is
    // drawn as it is. Records the interface orientation.
    void CreateShooterImage(int color);
    // The current player's power count into mShownCount; a change after the first count of a
    // game starts the blink.
    void CalcPowerupActive(Board* board);
    // The power count for the player's power: -1 for a power without a count.
    static int CalcPowerupCount(const Board& board, int player);
    // Whether the count shows this frame: not while the blink is in a hidden half-second, and
    // never for 99 or more.
    bool PowerupCountVisible(int count) const;
    // Where the waiting ball is drawn (field units) while it slides into the launcher; false while
    // it is hidden. At rest it is drawn where it is.
    static bool WaitingBallPos(const Board& board, VaskVector2& pos);
    void DoPowerupCountBlink() { mCountBlink = 239; }
    void DoPowerupBlink(int count) { mPowerupBlink = 40 * count - 1; }
    void SetYinYangEye(bool on) { mYinYangEye = on; }

    // Recomputes both pupil targets; immediate snaps the drawn pupils and sets the turn delay,
    // otherwise they move a step. The figure may turn one frame toward the look point.
    void CalcEyePos(bool immediate);
    // Whether the pupils stay on the eye centres: the look point is on the figure's eyes or just
    // above its top-left corner.
    void CheckCrossEyeFix();
    // One pupil's target (display pixels): from the eye centre toward the look point as far as
    // the eye white of the eye-region piece allows, less the pupil's half width and a pixel. A
    // look point on the eyes' midpoint keeps the previous target.
    static VaskVector2 FindEyePos(ImageLib::Image* eyeMask, MemoryImage* eyeImage,
                                  const VaskVector2& eyeCentre, const VaskVector2& eyesMid,
                                  const VaskVector2& base, const VaskVector2& look,
                                  const VaskVector2& previous, bool centred, const TRect<int>& maskRect,
                                  const TPoint<int>& maskOffset);
    // Moves current toward target by half the distance, 0.5 to 3 pixels; within a pixel it snaps.
    static void ConvergeVectors(VaskVector2& current, const VaskVector2& target);
    // The point the eyes last looked at, board units.
    VaskVector2 GetLastLookPos() const { return mLookPos; }

    // Bounding box of the pixels whose alpha is not 255 inside rect, scanned row by row from its
    // top: the scan ends at the first row without one after the first row with one. Width or
    // height below 1 when no row qualifies.
    static TRect<int> GetAlphaBorder(ImageLib::Image* image, const TRect<int>& rect);
    // Cuts the rectangle src of the strip into dest at destPos: clear where the mask's alpha
    // is 0, else the strip's colour with the mask's alpha (or alpha(strip) x mask / 256 where
    // the strip is translucent); clear strip pixels leave dest as it was.
    static void CutImage(ImageLib::Image* strip, ImageLib::Image* mask, ImageLib::Image* dest,
                         const TRect<int>& src, const TPoint<int>& destPos);
    // a modulo b (b > 0), never negative.
    static int SafeModulo(int a, int b);

    ImageMgr* mImageMgr;
    MemoryImage* mShooterImage = nullptr;
    std::vector<CharacterInfo> mCharacters;
    int mCurCharacter = 0;
    int mEyesCountdown = 0;
    int mStripFrames = 0;
    int mTurnDelay = 0;
    int mCountBlink = 0;
    int mPowerupBlink = 0;
    int mShownCount[2] = {-2, -2};
    bool mYinYangEye = false;
    float mYinYangFade = 0.0f;
    int mShooterOrientation = 0;
    VaskVector2 mEyePos1;
    VaskVector2 mEyePos2;
    VaskVector2 mDrawEyePos1;
    VaskVector2 mDrawEyePos2;
    VaskVector2 mLookPos;
    bool mCrossEyeFix = true;
    const int mCharBaseX = 400;
    const int mCharBaseY = 70;
    bool mDrewFigure = false;

  private:
    void ReadImage(ConfigParser& parser, CharacterInfo& info);
};

} // namespace Vask
