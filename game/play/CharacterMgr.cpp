/*
 * Builds the catalogue of masters from a config file, cuts their figure strips into frames, and
 * selects and saves the current master. ReadConfig passes key lines to ReaderCharacterConfig,
 * which fills the open master or a template copied into later masters; image lines go on to
 * ReadImage. ReadImage sets mEyesCountdown and mStripFrames, by which the eyes and charoff lines
 * find their frame, so they must follow the image line. Pictures are handed to mImageMgr and
 * decoded pixels to gDeleteItems, while frames hold raw pointers to both. A ParserException
 * replaces the partly read catalogue with one default master.
 */
#include "game/play/CharacterMgr.h"

#include "TarnLib/ConfigParser.h"
#include "TarnLib/DataSync.h"
#include "TarnLib/ParserException.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageService.h"
#include "game/Field/RecordRanges.h"
#include "game/ui/ImageMgr.h"

#include <algorithm>
#include <memory>

namespace Vask
{

std::list<ImageLib::Image*> gDeleteItems;

namespace
{

// Alpha sits in the top byte, so the shift alone gives 0 to 255 without a mask.
uint32_t Alpha(uint32_t pixel)
{
    return pixel >> 24;
}

// Pixels are stored row by row with no padding. Nothing is range-checked, so callers must keep x
// and y inside the image. The index is computed in size_t so that the product of row and width is
// not an int multiplication.
uint32_t& PixelAt(ImageLib::Image* image, int x, int y)
{
    return image->mBits[static_cast<size_t>(y) * static_cast<size_t>(image->mWidth) + static_cast<size_t>(x)];
}

// A new decoded image of the size, every pixel 0.
ImageLib::Image* NewDecodedImage(int width, int height)
{
    // The trailing parentheses zero the buffer. CutImage leaves a destination pixel untouched
    // where the strip is clear, so without them such pixels would hold garbage.
    uint32_t* bits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
    return new ImageLib::Image(width, height, bits);
}

// The name, description and tip getters return references, so their empty result must be an object
// that outlives the call; a local string would leave the caller with a dangling reference.
const std::wstring& SharedEmpty()
{
    static const std::wstring empty;
    return empty;
}

} // namespace

CharacterMgr::CharacterMgr() : mImageMgr(new ImageMgr())
{
    if (gVaskAppBase != nullptr)
        mShooterOrientation = gVaskAppBase->mOrientation;
}

CharacterMgr::~CharacterMgr()
{
    // The manager goes before gDeleteItems because the cut pictures handed to it were built on the
    // composites' pixels. Clear does not touch gDeleteItems, so pixels from an earlier read also
    // stay until this point.
    delete mImageMgr;
    delete mShooterImage;
    for (ImageLib::Image* image : gDeleteItems)
        delete image;
    gDeleteItems.clear();
}

void CharacterMgr::Load()
{
    ReadConfig(GetResourceDir("characters/" + VaskAppBase::mResPathPrefix + "characters.cfg"));
}

void CharacterMgr::ReadConfig(const std::string& path)
{
    // Pointers into the catalogue, such as those from GetCharacterInfo, do not survive this call.
    Clear(true);
    CharacterInfo templ;
    ConfigParser parser(true);
    try
    {
        parser.Open(path, true);
        bool open = false;
        while (parser.ReadNext())
        {
            // Keys met before the first group, or after a line that closes a group, go to the
            // template. They therefore affect just the masters whose group starts later.
            switch (parser.GetType())
            {
            case ConfigParser::TYPE_GROUP_START:
                if (!parser.GroupTypeIs(L"Character", 1))
                {
                    parser.ErrorUnexpectedGroupType();
                    break;
                }
                // Below 1, the countdown makes GetCurCharFrame return the last frame, so a count
                // left by the previous master's strip cannot leak into this one.
                mEyesCountdown = -1;
                open = true;
                if (parser.GetGroupName().empty())
                    parser.Error(L"Need name for character", false, true);
                // The copy takes over what the template has gathered so far, including its tips
                // and frames.
                mCharacters.push_back(templ);
                mCharacters.back().mName = parser.GetGroupName();
                // The copied position counts as an offset from the base point. A later pos line
                // replaces the sum, with the base already added.
                mCharacters.back().mPos.x += static_cast<float>(mCharBaseX);
                mCharacters.back().mPos.y += static_cast<float>(mCharBaseY);
                // Eye pictures are not inherited from the template: each master needs its own
                // eyeimage line to have them.
                mCharacters.back().mEyeImage1 = nullptr;
                mCharacters.back().mEyeImage2 = nullptr;
                break;
            case ConfigParser::TYPE_KEY:
                ReaderCharacterConfig(parser, open ? mCharacters.back() : templ);
                break;
            default:
                open = false;
                break;
            }
        }
        // Everything below assumes at least one master.
        if (mCharacters.empty())
            parser.Error(L"No Character groups", false, true);
    }
    catch (const ParserException&)
    {
        OutputDebugStringA(("Character error: " + WStringToString(parser.GetError())).c_str());
        // Masters read before the error are dropped as well, so the catalogue is never left half
        // filled.
        InitDefault();
    }
    // Clear keeps mCurCharacter, so an index chosen under a longer catalogue must be pulled back
    // to the last master before the eyes are recomputed.
    if (mCurCharacter >= GetNumCharacters())
        mCurCharacter = GetNumCharacters() - 1;
    Resync();
}

void CharacterMgr::ReaderCharacterConfig(ConfigParser& parser, CharacterInfo& info)
{
    StringParser& vp = *parser.GetValParser();
    struct TextKey
    {
        const wchar_t* key;
        std::wstring CharacterInfo::*field;
    };
    // Each row ties a key to the field it fills through a pointer to member, so a further plain
    // text key needs just one more row.
    static const TextKey textKeys[] = {
        {L"desc", &CharacterInfo::mDesc},
        {L"TrophyWin", &CharacterInfo::mTrophyWin},
        {L"TrophyWinAdventure", &CharacterInfo::mTrophyWinAdventure},
        {L"TrophyWinAce", &CharacterInfo::mTrophyWinAce},
        {L"TrophyWinAllClear", &CharacterInfo::mTrophyWinAllClear},
        {L"TrophyWinChallenge", &CharacterInfo::mTrophyWinChallenge},
    };
    for (const TextKey& k : textKeys)
        if (parser.KeyIs(k.key))
        {
            vp.ReadString(info.*k.field, false, true);
            return;
        }
    // These two keys may repeat: each line appends one more text to the list instead of replacing
    // the last one.
    if (parser.KeyIs(L"tip") || parser.KeyIs(L"TrophyIdle"))
    {
        std::wstring text;
        vp.ReadString(text, false, true);
        (parser.KeyIs(L"tip") ? info.mTips : info.mTrophyIdle).push_back(text);
    }
    else if (parser.KeyIs(L"image"))
        ReadImage(parser, info);
    else if (parser.KeyIs(L"eyeimage"))
    {
        std::wstring name, name2;
        vp.ReadString(name, true, false);
        // With a single file name both eyes use the same picture; a second name after a comma
        // replaces it for the second eye.
        name2 = name;
        if (vp.CheckNextChar(L','))
            vp.ReadString(name2, true, false);
        const std::string folder = GetResourceDir() + "characters/" + VaskAppBase::mResPathPrefix;
        MemoryImage** targets[2] = {&info.mEyeImage1, &info.mEyeImage2};
        const std::wstring* names[2] = {&name, &name2};
        for (int i = 0; i < 2; ++i)
        {
            const std::string path = folder + WStringToString(*names[i]);
            *targets[i] = mImageMgr->GetImage(path, nullptr, true);
            if (*targets[i] == nullptr)
            {
                parser.Error(L"Image not found: " + StringToWString(path), true, true);
                return;
            }
        }
    }
    else if (parser.KeyIs(L"eyes"))
    {
        int values[4];
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                vp.CheckNextChar(L',');
            values[i] = vp.ReadInt();
        }
        // Each eyes line moves on to the next frame of the strip before the frame is looked up.
        // ReadImage starts the count at frames + 1 so that the first line lands on the strip's
        // first frame. At 0 it stops, and further lines address the last frame.
        if (mEyesCountdown > 0)
            --mEyesCountdown;
        CharacterImage* frame = GetCurCharFrame(info);
        if (frame == nullptr)
        {
            parser.Error(L"You need to specify an image first.", true, true);
            return;
        }
        frame->mEye1 =
            VaskVector2(static_cast<float>(values[0] * 0.63), static_cast<float>(values[1] * 0.63));
        frame->mEye2 =
            VaskVector2(static_cast<float>(values[2] * 0.63), static_cast<float>(values[3] * 0.63));
        // The y values are given from the top of the whole strip, so the height of the frames
        // above is taken off. With 3 frames of 200 pixels, the second line has countdown 2 and
        // lower = 200 * (3 - 2) = 200; a y of 400 scales to 252 and ends as 52 within the frame. A
        // single image has countdown 0 and needs no shift.
        if (mEyesCountdown > 0)
        {
            const float lower = static_cast<float>(frame->mRect.mHeight * (mStripFrames - mEyesCountdown));
            frame->mEye1.y -= lower;
            frame->mEye2.y -= lower;
        }
    }
    else if (parser.KeyIs(L"pos"))
    {
        const int x = vp.ReadInt();
        vp.CheckNextChar(L',');
        const int y = vp.ReadInt();
        // The values are offsets from the base point at (400, 70): "10, 20" places the figure at
        // (410, 90).
        info.mPos = VaskVector2(static_cast<float>(x + mCharBaseX), static_cast<float>(y + mCharBaseY));
    }
    else if (parser.KeyIs(L"charoff"))
    {
        const int x = vp.ReadInt();
        vp.CheckNextChar(L',');
        const int y = vp.ReadInt();
        // Unlike eyes, this line does not advance the countdown, so within a strip it belongs
        // after the eyes line of the same frame.
        CharacterImage* frame = GetCurCharFrame(info);
        if (frame == nullptr)
        {
            parser.Error(L"You need to specify an image first.", true, true);
            return;
        }
        frame->mCharOffX = x;
        frame->mCharOffY = y;
    }
    else if (parser.KeyIs(L"deleteframe"))
    {
        // An index out of range is ignored. GetCurCharFrame counts from the end of the list, so
        // erasing a frame before the addressed one leaves the same frame addressed: with 5 frames
        // and countdown 2 it is index 3, and after erasing frame 0 it is index 2.
        const int n = vp.ReadInt();
        if (n >= 0 && n < static_cast<int>(info.mImages.size()))
            info.mImages.erase(info.mImages.begin() + n);
    }
    else if (parser.KeyIs(L"Powerup"))
    {
        std::wstring name;
        vp.ReadString(name, true, false);
        info.mPowerup = ReadPowerupType(parser, name);
    }
    else if (parser.KeyIs(L"tweenspeed"))
        info.mTweenSpeed = vp.ReadInt();
    else if (parser.KeyIs(L"turnline"))
        info.mTurnLine = vp.ReadInt();
    else
        parser.ErrorUnexpectedKey();
}

// Works in two passes: the first measures each frame and finds the largest cut, the second copies
// the cuts into one composite whose size depends on that maximum. The strip is owned locally until
// its checks have passed, so the early returns above the hand-over release it.
void CharacterMgr::ReadImage(ConfigParser& parser, CharacterInfo& info)
{
    StringParser& vp = *parser.GetValParser();
    std::wstring wideName;
    vp.ReadString(wideName, true, false);
    const std::string name = "characters/" + VaskAppBase::mResPathPrefix + WStringToString(wideName);
    const std::string path = GetResourceDir() + name;

    // The file is decoded once: the strip's texture is made from the same pixels.
    std::unique_ptr<ImageLib::Image> pixels(ImageLib::GetImage(path, true));
    // Without an application object no texture is made, and the line then ends in the same error
    // as a missing picture.
    std::unique_ptr<Image> strip(gVaskAppBase != nullptr && pixels != nullptr
                                     ? ImageService::CreateImage(*pixels, PixelFormat(0), path)
                                     : nullptr);
    std::unique_ptr<ImageLib::Image> mask(ImageLib::GetImage(path + "mask", true));
    // This second mask is optional. Without it the frames get no eye-region piece, whereas a
    // missing first mask is an error.
    std::unique_ptr<ImageLib::Image> mask2(ImageLib::GetImage(path + "mask2", true));
    if (strip == nullptr || pixels == nullptr)
    {
        parser.Error(L"Image not found: " + StringToWString(name), true, true);
        return;
    }
    if (mask == nullptr)
    {
        parser.Error(L"Image not found: " + StringToWString(name + "mask"), true, true);
        return;
    }
    const int width = pixels->mWidth;
    const int height = pixels->mHeight;
    if (mask->mWidth != width || mask->mHeight != height)
    {
        parser.Error(L"Mask size must be the same as image size", true, true);
        return;
    }
    if (mask2 != nullptr && (mask2->mWidth != width || mask2->mHeight != height))
    {
        parser.Error(L"Mask2 size must be the same as image size", true, true);
        return;
    }
    int frames = 1;
    if (vp.CheckNextChar(L','))
        frames = vp.ReadInt();
    if (frames < 1)
    {
        parser.Error(L"Invalid number of frames", true, true);
        return;
    }
    // Frames are equal slices of the height: 600 pixels in 4 frames gives 150 each, while 601 is
    // refused because a remainder would belong to no frame.
    if (height % frames != 0)
    {
        parser.Error(L"Image height not divisble by number of frames", true, true);
        return;
    }
    if (frames >= 2)
    {
        // One more than the number of frames, because the eyes key decrements before it looks up
        // its frame.
        mEyesCountdown = frames + 1;
        mStripFrames = frames;
    }
    else
    {
        mEyesCountdown = 0;
    }
    // From here the image manager holds the strip and the frames share the bare pointer. It must
    // be handed over once, not once per frame.
    Image* stripImage = strip.release();
    mImageMgr->AddDeleteImage(stripImage);

    const int frameHeight = height / frames;
    // The master may already have frames from the template or from earlier image lines, so the
    // second pass starts at this index rather than at 0.
    const size_t first = info.mImages.size();
    int maxW = 0, maxH = 0;
    for (int i = 0; i < frames; ++i)
    {
        CharacterImage frame;
        frame.mImage = stripImage;
        frame.mRect = TRect<int>(0, i * frameHeight, width, frameHeight);
        const TRect<int> border = GetAlphaBorder(mask.get(), frame.mRect);
        if (border.mWidth < 1 || border.mHeight < 1)
        {
            parser.Error(StringToWString(name + "mask") + L" messed.", true, true);
            return;
        }
        frame.mBorderRect = border;
        // The cut takes in neighbouring pixels around the border, so that inside the composite the
        // border rectangle is edged by real art. The border itself stays unchanged in mBorderRect
        // for the second pass.
        TRect<int> grown = border;
        if (border.mX > 0)
        {
            --grown.mX;
            ++grown.mWidth;
        }
        if (border.mX + border.mWidth < frame.mRect.mX + frame.mRect.mWidth)
            ++grown.mWidth;
        if (border.mY > 0)
        {
            --grown.mY;
            ++grown.mHeight;
        }
        if (border.mY + border.mHeight < frame.mRect.mY + frame.mRect.mHeight)
            ++grown.mHeight;
        if (mask2 != nullptr)
        {
            const TRect<int> eyes = GetAlphaBorder(mask2.get(), frame.mRect);
            if (eyes.mWidth < 1 || eyes.mHeight < 1)
            {
                parser.Error(StringToWString(name + "mask2") + L" messed.", true, true);
                return;
            }
            ImageLib::Image* piece = NewDecodedImage(eyes.mWidth, eyes.mHeight);
            // Registered at once, so the piece is still freed by the destructor if a later frame
            // fails and the method returns early.
            gDeleteItems.push_back(piece);
            for (int y = 0; y < eyes.mHeight; ++y)
                for (int x = 0; x < eyes.mWidth; ++x)
                    PixelAt(piece, x, y) = PixelAt(mask2.get(), eyes.mX + x, eyes.mY + y);
            frame.mEyeMask = piece;
            // The box is in strip coordinates, so the frame's top is subtracted to make the offset
            // relative to the frame. In x nothing is subtracted because every frame starts at 0.
            frame.mEyeMaskOffset = TPoint<int>(eyes.mX, eyes.mY - frame.mRect.mY);
            frame.mEyeMaskRect = TRect<int>(0, 0, eyes.mWidth, eyes.mHeight);
        }
        // For now this is the source rectangle in the strip; the second pass replaces it with the
        // place inside the composite.
        frame.mCutRect = grown;
        frame.mCutOffset = TPoint<int>(border.mX, border.mY - frame.mRect.mY);
        maxW = std::max(maxW, grown.mWidth);
        maxH = std::max(maxH, grown.mHeight);
        info.mImages.push_back(frame);
    }

    // One row of maxH pixels per frame, as wide as the widest cut. Smaller cuts leave the rest of
    // their row at 0, which is fully clear.
    ImageLib::Image* composite = NewDecodedImage(maxW, frames * maxH);
    gDeleteItems.push_back(composite);
    for (int i = 0; i < frames; ++i)
    {
        CharacterImage& frame = info.mImages[first + static_cast<size_t>(i)];
        const TRect<int> grown = frame.mCutRect;
        CutImage(pixels.get(), mask.get(), composite, grown, TPoint<int>(0, i * maxH));
        for (int y = 0; y < grown.mHeight; ++y)
            for (int x = 0; x < grown.mWidth; ++x)
            {
                // Multiplies the colour channels by alpha in place, which must happen exactly once
                // per pixel. With alpha 128, a channel of 200 becomes 128 * 200 / 255 = 100.
                // Pixels outside the cuts are 0 and need no conversion.
                uint32_t& p = PixelAt(composite, x, i * maxH + y);
                const uint32_t a = Alpha(p);
                uint32_t out = a << 24;
                for (int shift = 0; shift < 24; shift += 8)
                    out |= ((a * ((p >> shift) & 0xFFu)) / 255u) << shift;
                p = out;
            }
        // Every frame gets its own picture of the whole composite, and its mCutRect selects the
        // part that belongs to it.
        frame.mCutImage =
            new Image(PixelFormat_RGBA8888, composite->mWidth, composite->mHeight, composite->mBits);
        mImageMgr->AddDeleteImage(frame.mCutImage);
        const TRect<int> border = frame.mBorderRect;
        // Leaves the margin out again. For a border at x 10 and a cut starting at x 9, the
        // rectangle begins at 10 - 9 = 1; in y the frame's row offset i * maxH is added.
        frame.mCutRect =
            TRect<int>(border.mX - grown.mX, i * maxH + border.mY - grown.mY, border.mWidth, border.mHeight);
    }
}

PowerupType CharacterMgr::ReadPowerupType(ConfigParser& parser, const std::wstring& name)
{
    // The position in the name table is used directly as the enum value, so powerup_names must
    // keep the order of PowerupType. Letter case is ignored.
    for (int i = 0; i < NUM_POWERUP_TYPES; ++i)
        if (wcsicmp(name.c_str(), powerup_names[i]) == 0)
            return static_cast<PowerupType>(i);
    parser.Error(L"Unknown powerup type", true, true);
    return POWERUP_NONE;
}

CharacterImage* CharacterMgr::GetCurCharFrame(CharacterInfo& info)
{
    const int count = static_cast<int>(info.mImages.size());
    if (count == 0)
        return nullptr;
    if (mEyesCountdown < 1)
        return &info.mImages.back();
    // Counts back from the end, because the newest strip's frames are the last ones in the list.
    // With 2 older frames and a strip of 3, countdown 3 gives index 5 - 3 = 2, the strip's first
    // frame, and countdown 1 gives index 4, its last.
    const int index = count - mEyesCountdown;
    if (index < 0 || index >= count)
        return nullptr;
    return &info.mImages[static_cast<size_t>(index)];
}

void CharacterMgr::InitDefault()
{
    Clear(true);
    mCharacters.push_back(CharacterInfo());
    mCharacters.back().mPos = VaskVector2(320.0f, 40.0f);
}

void CharacterMgr::Clear(bool full)
{
    mCountBlink = 0;
    mPowerupBlink = 0;
    // The value -2 means that no count has been taken yet. It differs from -1, which stands for a
    // power without a count, so the first count of a game is not taken for a change.
    mShownCount[0] = mShownCount[1] = -2;
    mYinYangEye = false;
    mYinYangFade = 0.0f;
    if (full)
    {
        mImageMgr->Clear();
        mCharacters.clear();
    }
}

int CharacterMgr::SafeModulo(int a, int b)
{
    if (a >= 0)
        return a % b;
    // The % operator keeps the sign of a negative left operand, so the remainder of the positive
    // value is taken and mirrored: for -7 and 5, 7 % 5 = 2 and the result is 5 - 2 = 3. Widening
    // first keeps the negation of the smallest int from overflowing. An exact multiple must return
    // 0, since b - 0 would be out of range.
    const int rest = static_cast<int>((-static_cast<long long>(a)) % b);
    return rest == 0 ? 0 : b - rest;
}

CharacterInfo* CharacterMgr::GetCharacterInfo(int id)
{
    if (id < 0 || id >= GetNumCharacters())
        return nullptr;
    return &mCharacters[static_cast<size_t>(id)];
}

CharacterInfo* CharacterMgr::GetCharacterInfoSafe(int id)
{
    // The check keeps SafeModulo from dividing by zero.
    if (mCharacters.empty())
        return nullptr;
    return &mCharacters[static_cast<size_t>(SafeModulo(id, GetNumCharacters()))];
}

const std::wstring& CharacterMgr::GetCharacterName(int id) const
{
    return id < 0 || id >= GetNumCharacters() ? SharedEmpty() : mCharacters[static_cast<size_t>(id)].mName;
}

const std::wstring& CharacterMgr::GetCharacterDesc(int id) const
{
    return id < 0 || id >= GetNumCharacters() ? SharedEmpty() : mCharacters[static_cast<size_t>(id)].mDesc;
}

const std::wstring& CharacterMgr::GetCharacterTip(int id, uint32_t n) const
{
    // The id is checked rather than wrapped; just the tip number wraps, so a caller can pass a
    // running counter. With 4 tips, number 9 gives tip 1.
    if (id < 0 || id >= GetNumCharacters())
        return SharedEmpty();
    const std::vector<std::wstring>& tips = mCharacters[static_cast<size_t>(id)].mTips;
    return tips.empty() ? SharedEmpty() : tips[n % static_cast<uint32_t>(tips.size())];
}

int CharacterMgr::GetCharacterIdByName(const std::wstring& name) const
{
    for (int i = 0; i < GetNumCharacters(); ++i)
        if (wcsicmp(name.c_str(), mCharacters[static_cast<size_t>(i)].mName.c_str()) == 0)
            return i;
    return -1;
}

void CharacterMgr::SetCurCharacter(int id)
{
    if (mCharacters.empty())
        return;
    const int next = SafeModulo(id, GetNumCharacters());
    const bool changed = next != mCurCharacter;
    mCurCharacter = next;
    // Choosing the master already in place leaves the pupils where they are; a caller that needs
    // them recomputed anyway uses Resync.
    if (changed)
        CalcEyePos(true);
}

void CharacterMgr::Resync()
{
    CalcEyePos(true);
}

// The same calls serve saving and loading, so their order is the layout of the saved data. The
// version tests must match what each version wrote, or every later field is read from the wrong
// place.
void CharacterMgr::SyncState(DataSync& sync)
{
    sync.SyncLong(mCurCharacter, RecordRange::kCount);
    if (sync.GetVersion() >= 39)
    {
        sync.SyncLong(mPowerupBlink, RecordRange::kSteps);
        sync.SyncLong(mCountBlink, RecordRange::kSteps);
    }
    else if (sync.GetReader() != nullptr)
    {
        // Older data has no blink counters, so loading it ends a blink that was running in the
        // previous game.
        mPowerupBlink = 0;
        mCountBlink = 0;
    }
    if (sync.GetVersion() >= 48)
    {
        sync.SyncBoolBit(mYinYangEye);
        sync.EndBit();
    }
    if (sync.GetVersion() >= 86)
        sync.SyncLong(mShooterOrientation, RecordRange::kCount);
    if (sync.GetReader() != nullptr)
    {
        // The fade is not saved. It is set straight to its end value, so a restored game does not
        // replay the transition.
        mYinYangFade = mYinYangEye ? 1.0f : 0.0f;
        mShownCount[0] = mShownCount[1] = -2;
        // Brings a saved id back into range when the catalogue is now shorter: id 7 among 5
        // masters becomes 2. The field already holds the loaded id, so the eyes are recomputed
        // here just when wrapping changed it.
        SetCurCharacter(mCurCharacter);
    }
}

TRect<int> CharacterMgr::GetAlphaBorder(ImageLib::Image* image, const TRect<int>& rect)
{
    // The bounds start inverted, so a rectangle with no matching pixel yields a width of 1 -
    // mWidth and a height of 1 - mHeight. Both are below 1, which is the sign of failure that
    // ReadImage tests for.
    int left = rect.mWidth, right = 0, top = rect.mHeight, bottom = 0;
    bool foundTop = false;
    for (int row = 0; row < rect.mHeight; ++row)
    {
        bool rowHas = false;
        for (int col = 0; col < rect.mWidth; ++col)
        {
            if (Alpha(PixelAt(image, rect.mX + col, rect.mY + row)) == 255)
                continue;
            if (!rowHas)
            {
                left = std::min(left, col);
                rowHas = true;
            }
            else
            {
                right = std::max(right, col);
            }
        }
        if (rowHas)
        {
            if (!foundTop)
            {
                top = row;
                foundTop = true;
            }
            else
            {
                bottom = row;
            }
        }
        else if (foundTop)
        {
            break;
        }
    }
    // The bounds were gathered relative to rect and are returned in image coordinates. The + 1
    // makes both ends count: columns 3 to 7 are 5 pixels wide.
    return TRect<int>(left + rect.mX, top + rect.mY, right - left + 1, bottom - top + 1);
}

void CharacterMgr::CutImage(ImageLib::Image* strip, ImageLib::Image* mask, ImageLib::Image* dest,
                            const TRect<int>& src, const TPoint<int>& destPos)
{
    for (int y = 0; y < src.mHeight; ++y)
        for (int x = 0; x < src.mWidth; ++x)
        {
            const uint32_t m = Alpha(PixelAt(mask, src.mX + x, src.mY + y));
            const uint32_t s = PixelAt(strip, src.mX + x, src.mY + y);
            uint32_t& d = PixelAt(dest, destPos.mX + x, destPos.mY + y);
            if (m == 0)
                d = 0;
            else if (Alpha(s) == 255)
                d = (m << 24) | (s & 0xFFFFFFu);
            else if (Alpha(s) > 0)
                d = (((Alpha(s) * m) / 256u) << 24) | (s & 0xFFFFFFu);
        }
}

} // namespace Vask
