/*
 * Runs the lucky-spin wheel in update steps: a spin waits, turns, brakes on a segment, reports
 * that segment's result to the rules, blinks and slides off. Init picks a random start angle and
 * full-speed time; Update then drives UpdatePointer until the pointer stops, and after that counts
 * mResultTimer up to the removal. CalcCurLight derives the segment and the rim lights from mAngle
 * and mResultTimer, and Draw shows what it left there. MouseDown runs the remaining pointer steps
 * in one go. SyncState carries a running spin through a saved game and places the wheel anew on
 * reading.
 */
#include "game/play/SlotMachineDialog.h"

#include "TarnLib/DataReaderException.h"
#include "TarnLib/DataSync.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/MTRand.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/EditValObj.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/RecordRanges.h"
#include "game/play/Board.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SoundMgr.h"

#include <string>

namespace Vask
{

namespace
{

constexpr int kNumSegments = 4;
constexpr int kBlinkPeriod = 20; // result steps a blink phase lasts
// Speed lost per braking step: from 0.15 radians a step, 0.0008 alone takes about 188 steps to
// reach zero. A ding step takes off twice as much.
constexpr float kBrakeStep = 0.0008f;
constexpr float kDingBrakeStep = 0.0016f;
constexpr int kMaxFullSpeedSteps = 100;

// Rim-light positions in base pixels from the wheel's top-left corner, light 0 at the top and
// growing towards the left.
constexpr int kLightPos[SlotMachineDialog::kNumLights][2] = {
    {65, 2},    {54, 2},    {45, 4},    {37, 8},   {28, 13},  {19, 19},  {14, 28},  {9, 36},
    {5, 46},    {3, 55},    {2, 64},    {3, 74},   {5, 84},   {8, 92},   {13, 101}, {20, 109},
    {28, 115},  {37, 121},  {46, 125},  {54, 127}, {65, 128}, {75, 127}, {84, 124}, {92, 122},
    {101, 116}, {109, 109}, {116, 102}, {121, 93}, {124, 84}, {128, 74}, {128, 64}, {127, 55},
    {125, 46},  {121, 36},  {116, 28},  {109, 19}, {101, 13}, {94, 9},   {84, 5},   {75, 3},
};

// The % operator keeps the sign of a, so a negative remainder is lifted by b to make a valid
// index: AceMod(-5, 40) is 35. b must be positive.
int AceMod(int a, int b)
{
    const int m = a % b;
    return m < 0 ? m + b : m;
}

// The lit face image of a segment and where it goes.
struct SegmentFace
{
    Image* image;
    int x;
    int y;
};

// Draw skips this call when no segment is lit, since -1 would fall into the default and light
// segment 3.
SegmentFace FaceOfSegment(int segment)
{
    switch (segment)
    {
    case 0:
        return {IMAGE_SPIN_TRIPLEON, SLOT_MACHINE_SPIN_POS1_X, SLOT_MACHINE_SPIN_POS1_Y};
    case 1:
        return {IMAGE_SPIN_HATON, SLOT_MACHINE_SPIN_POS2_X, SLOT_MACHINE_SPIN_POS2_Y};
    case 2:
        return {IMAGE_SPIN_RANDOMON, SLOT_MACHINE_SPIN_POS3_X, SLOT_MACHINE_SPIN_POS3_Y};
    default:
        return {IMAGE_SPIN_EXTRAON, SLOT_MACHINE_SPIN_POS4_X, SLOT_MACHINE_SPIN_POS4_Y};
    }
}

// Reading: a stored value outside [low, high] makes the saved game unreadable.
void CheckRange(int value, int low, int high, const wchar_t* what)
{
    if (value < low || value > high)
        throw DataReaderException(L"Saved game: lucky-spin " + std::wstring(what) + L" " +
                                  std::to_wstring(value) + L" out of range");
}

} // namespace

// The base class is built before mApp and mBoard, so the title has to come through the parameter,
// which must not be null.
SlotMachineDialog::SlotMachineDialog(Board* board)
    : SkelvDialog(kDialogId, false, board->App()->mLoc.GetString(368, L"Lucky Spin!"), L"", L"", 0),
      mApp(board->App()), mBoard(board)
{
    // Without the picture the wheel keeps the base dialog's size; Init sizes it again for each
    // spin.
    if (IMAGE_SPIN_SPINNER)
        Resize(0, 0, IMAGE_SPIN_SPINNER->GetWidth(), IMAGE_SPIN_SPINNER->GetHeight());
}

SlotMachineDialog::~SlotMachineDialog()
{
    RemoveAllWidgets(true, false);
}

int SlotMachineDialog::GetPreferredHeight(int)
{
    return IMAGE_SPIN_SPINNER ? IMAGE_SPIN_SPINNER->GetHeight() : 0;
}

void SlotMachineDialog::Resize(int x, int y, int width, int height)
{
    SkelvDialog::Resize(x, y, width, height);
}

int SlotMachineDialog::SegmentOfAngle(float angle)
{
    static const float limits[kNumSegments] = {EditValObj::DegToRad(45), EditValObj::DegToRad(135),
                                               EditValObj::DegToRad(225), EditValObj::DegToRad(315)};
    int segment = 0;
    // Counts the limits at or below the angle: 50 degrees passes one and gives segment 1. Segment
    // 0 straddles the top, so 320 degrees passes all four and the modulo brings 4 back to 0. A
    // slightly negative angle passes none and also gives 0, which matters because UpdatePointer
    // looks up the segment before it wraps the angle.
    while (segment < kNumSegments && !(limits[segment] > angle))
        ++segment;
    return segment % kNumSegments;
}

int SlotMachineDialog::LightOfAngle(float angle)
{
    // A light covers pi / 20, or 9 degrees, and the 5 degree shift sets light 0 about the top. At
    // 90 degrees this is 95 / 9 = 10.6, so light 10.
    const float lights = (angle - EditValObj::DegToRad(-5)) * 20 / 3.1415927f;
    return AceMod(static_cast<int>(lights), kNumLights);
}

int SlotMachineDialog::ResultOfSegment(int segment)
{
    static constexpr int results[kNumSegments] = {2, 1, 0, 3};
    return results[AceMod(segment, kNumSegments)];
}

// A power without an icon of its own falls back to cel 0, the guide's. A new cel also needs the
// upper bound of 9 in SyncState's check raised.
int SlotMachineDialog::CelOfPowerup(PowerupType power)
{
    switch (power)
    {
    case POWERUP_GUIDE:
        return 0;
    case POWERUP_MULTIBALL:
        return 1;
    case POWERUP_PYRAMID:
        return 2;
    case POWERUP_SPACEBLAST:
        return 3;
    case POWERUP_FLIPPERS:
        return 4;
    case POWERUP_SPOOKYBALL:
        return 5;
    case POWERUP_FLOWERPOWER:
        return 6;
    case POWERUP_FIREBALL:
        return 7;
    case POWERUP_ZENBALL:
        return 8;
    case POWERUP_CHAINLIGHTNING:
        return 9;
    default:
        return 0;
    }
}

void SlotMachineDialog::Init(Ball* ball, PhysObj* rir)
{
    mPriority = kPriority;
    mBall = ball;
    mRir = rir;
    mResultTimer = 0;
    if (IMAGE_SPIN_SPINNER)
        Resize(mX, mY, IMAGE_SPIN_SPINNER->GetWidth(), IMAGE_SPIN_SPINNER->GetHeight());
    mCurLight = 0;
    mCurSlot = 0;
    mPowerupCel = CelOfPowerup(mBoard->Logic()->GetSlotMachinePowerup());
    mAngle = EditValObj::DegToRad(static_cast<float>(Rand() % 360));
    mSpeed = kFullSpeed;
    // 0 to 99 steps at full speed; SyncState accepts the same range on reading.
    mFullSpeedCount = Rand() % kMaxFullSpeedSteps;
    for (int& light : mLights)
        light = 0;
    mDingCount = 0;
    mStartDelay = kStartDelay;
    // Comes last because it needs the new angle, the cleared lights and a result timer of 0 to
    // light the pointer's first light.
    CalcCurLight();
}

void SlotMachineDialog::CalcCurLight()
{
    mCurSlot = SegmentOfAngle(mAngle);
    if (mResultTimer == 0)
    {
        mCurLight = LightOfAngle(mAngle);
        // Update dims the lights by one a step, so relighting the current one leaves a trail that
        // fades over 30 steps.
        mLights[mCurLight] = kLightMax;
        return;
    }
    if (mResultTimer < 0)
        return;
    for (int& light : mLights)
        light = 0;
    // Odd phases are lit: timer 20 to 39, 60 to 79 and so on. The eleven lights run from border to
    // border, 5 to 15 for segment 1; segment 0 wraps round, 35 to 39 and then 0 to 5.
    if ((mResultTimer / kBlinkPeriod) % 2 == 1)
        for (int i = -5; i <= 5; ++i)
            mLights[AceMod(mCurSlot * 10 + i, kNumLights)] = kLightMax;
}

void SlotMachineDialog::UpdatePointer(bool)
{
    const int lastLight = mCurLight;
    const bool waiting = mStartDelay > 0;
    if (waiting)
        --mStartDelay;
    else
        mAngle -= mSpeed;
    CalcCurLight();
    if (mAngle > kTwoPi)
        mAngle -= kTwoPi;
    else if (mAngle < 0)
        mAngle += kTwoPi;
    if (waiting)
        return;

    if (mFullSpeedCount > 0)
        --mFullSpeedCount;
    // No braking on a border light, so the pointer cannot come to rest between two segments. A
    // full-speed step is about 8.6 degrees, less than a light's 9, so a border light is not jumped
    // over.
    if (!IsBorderLight(mCurLight))
    {
        // Lights 6, 16, 26 and 36. The angle falls, so each is the last light before a border;
        // comparing with lastLight gives one ding per crossing even when a slow pointer stays
        // there for several steps.
        const bool dingLight = (mCurLight + 4) % 10 == 0;
        if (dingLight && mCurLight != lastLight)
        {
            mBoard->Sounds()->AddSoundPitch(SOUND_DING, 0, 1);
            mDingCount = (mDingCount + 1) % 4;
            if (mFullSpeedCount == 0)
                mSpeed -= kDingBrakeStep;
        }
        else if (mFullSpeedCount == 0)
            mSpeed -= kBrakeStep;
    }
    if (mSpeed <= 0)
    {
        // mCurSlot was worked out from this step's angle above, so the result matches the segment
        // shown.
        mBoard->Logic()->DoSlotMachineResult(ResultOfSegment(mCurSlot), mBall.get());
        mSpeed = 0;
        mResultTimer = 1;
    }
}

void SlotMachineDialog::Update()
{
    // A pause holds the fading lights, the pointer and the result timer together.
    if (mBoard->PauseInfo().mCount > 0)
        return;
    SkelvDialog::Update();
    MarkDirty();
    for (int& light : mLights)
        if (light > 0)
            --light;
    if (mResultTimer < 1)
    {
        UpdatePointer(false);
        return;
    }
    ++mResultTimer;
    if (mResultTimer == kSlideOffAt)
    {
        // Down to 600 pixels below the board's top, letterboxed or not.
        mSlideTargetY = mBoard->mY + 600;
        mSlideDir = 1;
    }
    // Removal comes at step 141, 21 steps after the slide began.
    if (mResultTimer > kRemoveAfter)
    {
        mBoard->RemoveSlotMachineDialog();
        // Let go of the ball and rir first: the power is finished once.
        const SmartPtr<Ball> ball = mBall;
        const SmartPtr<PhysObj> rir = mRir;
        mBall = nullptr;
        mRir = nullptr;
        if (ball.get() && rir.get())
            mBoard->Logic()->FinishSlotMachine(ball.get(), rir.get());
        return;
    }
    CalcCurLight();
}

void SlotMachineDialog::MouseDown(int, int, int)
{
    // A touch during a pause only resumes the game; it does not hurry the spin.
    if (mBoard->PauseInfo().mCount > 0)
    {
        mBoard->Pause(false);
        return;
    }
    if (mResultTimer != 0 || !(mSpeed > 0))
        return;
    // Runs through any start delay too. The steps draw no random numbers, so a touch ends on the
    // same segment as waiting would.
    while (mSpeed > 0)
        UpdatePointer(false);
    for (int& light : mLights)
        light = 0;
}

void SlotMachineDialog::Draw(Graphics* g)
{
    if (mBoard->PauseInfo().mFade > 0 || !IMAGE_SPIN_SPINNER)
        return;
    // Sliding off, it goes behind the board's bottom rail.
    g->ClipRect(0, 0, mWidth, mBoard->mY + mBoard->BottomRailTop() - mY);
    g->DrawImage(IMAGE_SPIN_SPINNER, 0, 0);

    const bool stopped = mResultTimer > 0;
    int lit = mCurSlot;
    // While stopped, the face is dark in the same even phases as the rim lights in CalcCurLight;
    // while turning, it is dark only during the start delay.
    if (stopped ? (mResultTimer / kBlinkPeriod) % 2 == 0 : mStartDelay > 0)
        lit = -1;
    if (lit >= 0)
    {
        const SegmentFace face = FaceOfSegment(lit);
        if (face.image)
            g->DrawImage(face.image, face.x, face.y);
    }
    if (Image* icon = lit == 2 ? IMAGE_SPIN_RANDOMTEXTON : IMAGE_SPIN_RANDOMTEXT)
        g->DrawImageCel(icon, SLOT_MACHINE_RAND_IMG_X, SLOT_MACHINE_RAND_IMG_Y, mPowerupCel);

    const int scale = VaskAppBase::mLayoutScaleFactor;
    g->SetColorizeImages(true);
    for (int i = 0; i < kNumLights; ++i)
    {
        const int c = mLights[i];
        if (c == 0)
            continue;
        // The counter becomes the opacity: 15 of 30 gives 127 of 255.
        g->SetColor(Color(255, 255, 255, c * 255 / kLightMax));
        const int x = kLightPos[i][0] * scale;
        const int y = kLightPos[i][1] * scale;
        if (IsBorderLight(i))
        {
            if (Image* border = IMAGE_SPIN_RIMLIGHT2)
            {
                // Two cels serve four corners: cel 1 for the lower borders 15 and 25, cel 0 for
                // the upper 5 and 35, mirrored on the right side for 25 and 35.
                const int cel = i == 15 || i == 25 ? 1 : 0;
                const int w = border->GetCelWidth();
                const int h = border->GetCelHeight();
                g->DrawImageMirror(border, TRect<int>(x, y, w, h), TRect<int>(cel * w, 0, w, h),
                                   i == 25 || i == 35);
            }
        }
        else if (IMAGE_SPIN_RIMLIGHT)
            g->DrawImage(IMAGE_SPIN_RIMLIGHT, x, y);
    }
    // Switched off before the arrow, which would otherwise take the last light's colour and
    // opacity.
    g->SetColorizeImages(false);

    if (IMAGE_SPIN_ARROW)
        g->DrawImageRotatedF(IMAGE_SPIN_ARROW, static_cast<float>(SLOT_MACHINE_ARROW_X),
                             static_cast<float>(SLOT_MACHINE_ARROW_Y), mAngle,
                             static_cast<float>(SLOT_MACHINE_ARROW_ROT_X),
                             static_cast<float>(SLOT_MACHINE_ARROW_ROT_Y));
}

// One routine both writes and reads, so the order of the calls is the record's layout. The slide
// and the rectangle go through locals because reading adapts them to this board before they are
// applied.
void SlotMachineDialog::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    sync.SyncLong(mCurSlot);
    sync.SyncLong(mResultTimer, RecordRange::kSteps);
    DataSync_SyncSmartPtr<Ball>(sync, mBall);
    DataSync_SyncSmartPtrFactory<PhysObj>(sync, mRir);
    // A pointer that could never stop (or would take billions of steps) would hang a touch.
    sync.SyncFloat(mAngle, {0.0f, kTwoPi});
    sync.SyncFloat(mSpeed, {0.0f, kFullSpeed});
    sync.SyncLong(mCurLight);
    for (int& light : mLights)
        sync.SyncLong(light);
    sync.SyncLong(mDingCount, RecordRange::kCount);
    sync.SyncLong(mPowerupCel);
    sync.SyncLong(mFullSpeedCount);
    sync.SyncLong(mStartDelay);
    int slideTarget = mSlideTargetY;
    int slideDir = mSlideDir;
    sync.SyncLong(slideTarget, RecordRange::kPixels); // NO_SLIDE included
    sync.SyncLong(slideDir, RecordRange::kCount);
    int rect[4] = {mX, mY, mWidth, mHeight};
    for (int& value : rect)
        sync.SyncLong(value, RecordRange::kPixels);
    if (!reading)
        return;

    // These values index arrays or picture cels, or bound the spin's length, so they are checked
    // before anything uses them.
    CheckRange(mCurSlot, 0, kNumSegments - 1, L"segment");
    CheckRange(mPowerupCel, 0, 9, L"power icon");
    CheckRange(mCurLight, 0, kNumLights - 1, L"light");
    for (int light : mLights)
        CheckRange(light, 0, kLightMax, L"light counter");
    CheckRange(mFullSpeedCount, 0, kMaxFullSpeedSteps - 1, L"full-speed count");
    CheckRange(mStartDelay, 0, kStartDelay, L"start delay");
    // Placed for this display as the board places a new wheel: a game saved at another display
    // size (or before the art was loaded) keeps its slide but stands centred on this board.
    int width = rect[2];
    int height = rect[3];
    if (IMAGE_SPIN_SPINNER)
    {
        width = IMAGE_SPIN_SPINNER->GetWidth();
        height = IMAGE_SPIN_SPINNER->GetHeight();
    }
    int y = rect[1];
    if (mResultTimer < kSlideOffAt)
    {
        const int centreY = mBoard->mY + (mBoard->mHeight - height) / 2;
        // Keeps the distance still to slide: stored at y 100 with target 300, a wheel centred at
        // 250 here starts at 50 and slides to 250. With no slide running it stands at the centre.
        // From step 120 on, the stored position and target are kept for the slide off.
        y = centreY + rect[1] - (slideTarget == NO_SLIDE ? rect[1] : slideTarget);
        if (slideTarget != NO_SLIDE)
            slideTarget = centreY;
    }
    mSlideTargetY = slideTarget;
    mSlideDir = slideDir;
    mSlideStepX = 0;
    mSlidingOff = false;
    mDeleteWhenOff = false;
    Resize(mBoard->mX + (mBoard->mWidth - width) / 2, y, width, height);
}

} // namespace Vask
