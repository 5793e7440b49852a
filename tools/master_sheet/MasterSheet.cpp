// master_sheet: loads the masters catalogue of a resolution folder as the game does and draws
// every master's frames with the pupils behind the eye cover (looking the way the frame turns),
// with the real renderer in a headless context, so a person can judge the figures.
//   master_sheet [--bundle <folder>] [--res <resolution folder>] <out.png>

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CharacterMgr.h"
#include "platform/PlatformEnvironment.h"
#include "tools/toolargs/ToolArgs.h"
#include "tools/verify_bundle/BundleSession.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

constexpr int kPad = 10;
constexpr int kCols = 4;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "master_sheet: %s\n", message.c_str());
    return 1;
}

// One frame at (x, y) magnified by zoom: the strip's frame, the pupils, then the eye cover.
void DrawFrame(Graphics& g, const CharacterInfo& info, const CharacterImage& frame, int index, int x, int y,
               int zoom)
{
    const TRect<int>& r = frame.mRect;
    g.DrawImage(frame.mImage, TRect<int>(x, y, r.mWidth * zoom, r.mHeight * zoom), r);
    // Frames 0, 1 and 2 shift the pupils by -1.5, 0 and 1.5 pixels of the source image; the zoom
    // is applied later, with the eye position.
    const float look = float(index - 1) * 1.5f; // toward the side the frame turns to
    MemoryImage* pupils[2] = {info.mEyeImage1, info.mEyeImage2};
    const VaskVector2 eyes[2] = {frame.mEye1, frame.mEye2};
    for (int e = 0; e < 2; ++e)
    {
        // A negative x marks an eye this frame does not show, and a master may also lack a pupil
        // image. Either way only that eye is skipped.
        if (pupils[e] == nullptr || eyes[e].x < 0)
            continue;
        const int w = pupils[e]->GetWidth(), h = pupils[e]->GetHeight();
        // The eye point is the pupil's centre, so half the pupil's size is taken off. The cut to
        // whole pixels comes after the zoom, which keeps half source pixels at zoom 2: with x 100,
        // eye 20, look 1.5 and width 5, the pupil starts at 100 + 19 * 2 = 138.
        const int px = x + int((eyes[e].x + look - w / 2.0f) * zoom);
        const int py = y + int((eyes[e].y - h / 2.0f) * zoom);
        g.DrawImage(pupils[e], TRect<int>(px, py, w * zoom, h * zoom), TRect<int>(0, 0, w, h));
    }
    const TRect<int>& cut = frame.mCutRect;
    // The cover's offset counts from the frame's top left corner in source pixels, so it is scaled
    // like its size. It is drawn last to hide the parts of the pupils that reach past the eye
    // openings.
    g.DrawImage(frame.mCutImage,
                TRect<int>(x + frame.mCutOffset.mX * zoom, y + frame.mCutOffset.mY * zoom, cut.mWidth * zoom,
                           cut.mHeight * zoom),
                cut);
}

const char kUsage[] = "usage: master_sheet [--bundle <folder>] [--res <resolution folder>] <out.png>\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args =
        VaskTool::Parse(argc, argv, "master_sheet", kUsage, {{"bundle", true}, {"res", true}});
    std::string bundle = args.Value("bundle"), resolution = args.Value("res", "960x640/");
    if (args.operands.size() != 1)
        VaskTool::UsageError("master_sheet", kUsage, "one output file, please");
    const std::string outPath = args.operands[0];
    if (bundle.empty())
        bundle = PlatformEnvironment::BundleDir();
    // The folder is passed on with its closing slash, so "960x640" becomes "960x640/"; an empty
    // value stays empty.
    if (!resolution.empty() && resolution.back() != '/')
        resolution += '/';

    BundleSession session;
    std::string error;
    // ReadMaps runs only if Open succeeded, and both report through the same error text. The size
    // given here is provisional: the sheet's real size is known only once the masters are loaded.
    if (!session.Open(bundle, resolution, 480, 320, &error) || !session.ReadMaps(&error))
        return Fail(error);
    BundleSession::Manager& manager = session.GetManager();
    const std::string fontId = "FONT_SMALL";
    auto fontRecord = manager.mFontMap.find(fontId);
    std::vector<std::string> errors;
    // The font map gives the group the font belongs to, and that group has to be loaded before
    // GetFont is asked for the font.
    if (fontRecord == manager.mFontMap.end() || !session.LoadGroup(fontRecord->second->mGroup, &errors))
        return Fail("cannot load " + fontId);
    Font* font = manager.GetFont(fontId);

    CharacterMgr masters;
    masters.Load();
    const int count = masters.GetNumCharacters();
    // The count is tested first, so master 0 is not looked up in an empty catalogue; its first
    // frame is needed for the layout below.
    if (count < 1 || masters.GetCharacterInfo(0)->mImages.empty())
        return Fail("the masters catalogue of " + resolution + " did not load");

    // This one frame sets the zoom and the cell size for the whole sheet, so the layout relies on
    // the other frames being no larger.
    const CharacterImage& first = masters.GetCharacterInfo(0)->mImages[0];
    // Small art is doubled to be readable: a frame 60 wide is drawn 120 wide, while one of 80
    // keeps its size.
    const int zoom = first.mRect.mWidth < 80 ? 2 : 1;
    const int frameW = first.mRect.mWidth * zoom, frameH = first.mRect.mHeight * zoom;
    const int line = font->GetHeight() + 2;
    // A cell holds three frames side by side and a caption line below. With frames drawn 120 wide
    // it is 3 * 120 + 4 * 10 = 400 wide; the panel takes 390 of that and the remaining 10 separate
    // it from the next.
    const int cellW = 3 * frameW + 4 * kPad, cellH = frameH + line + 3 * kPad;
    // Rounds up so that a part-filled last row counts: 9 masters give 12 / 4 = 3 rows, 8 give 11 /
    // 4 = 2.
    const int rows = (count + kCols - 1) / kCols;
    const int width = kCols * cellW, height = rows * cellH + line + kPad;
    if (!session.ResizeScreen(width, height, &error))
        return Fail(error);

    Graphics g;
    g.SetFont(font);
    g.SetColor(Color(40, 44, 52));
    g.FillRect(0, 0, width, height);
    g.SetColor(Color(240, 240, 240));
    g.DrawString(StringToWString("Masters in " + resolution + ": " + std::to_string(count)), kPad,
                 kPad / 2 + font->GetAscent());
    for (int id = 0; id < count; ++id)
    {
        const CharacterInfo& info = *masters.GetCharacterInfo(id);
        // Ids fill the rows from left to right: id 5 lands in column 1 of row 1. The rows start
        // below the title line.
        const int cellX = (id % kCols) * cellW + kPad / 2;
        const int cellY = line + kPad + (id / kCols) * cellH;
        g.SetColor(Color(70, 78, 96));
        g.FillRect(cellX, cellY, cellW - kPad, cellH - kPad);
        // The cell has room for three frames, so further ones are left out and a master with fewer
        // leaves a gap.
        for (size_t f = 0; f < info.mImages.size() && f < 3; ++f)
            DrawFrame(g, info, info.mImages[f], int(f), cellX + kPad / 2 + int(f) * (frameW + kPad),
                      cellY + kPad / 2, zoom);
        g.SetColor(Color(240, 240, 240));
        g.DrawString(StringToWString(std::to_string(id) + " ") + info.mName, cellX + kPad / 2,
                     cellY + frameH + kPad + font->GetAscent());
    }
    if (!session.SaveScreen(outPath, &error))
        return Fail(error);
    // The path goes to standard output only after the sheet is saved; failures go to standard
    // error.
    std::printf("%s\n", outPath.c_str());
    return 0;
}
