/*
 * Covers the level tools: the text dump, the rule check, the shot simulation and the thumbnail
 * sheet. Levels are built in memory by small helpers and handed to the tool under test. The rule
 * check starts from rows of pegs that break no rule and spoils a new set for each case, while the
 * dump test first sends its level through the file format. The sheet tests write a PNG to the
 * temporary directory, load it back through cairo and look at single pixels.
 */
#include "game/Field/Ball.h"
#include "game/Field/Brick.h"
#include "game/Field/Emitter.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Mover.h"
#include "game/Field/Poly.h"
#include "tools/leveldump/LevelCheck.h"
#include "tools/leveldump/LevelPicture.h"
#include "tools/leveldump/LevelText.h"
#include "tools/leveldump/ShotCoverage.h"

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <tuple>
#include <unistd.h>

using namespace Vask;

namespace
{

SmartPtr<PhysObj> Peg(float x, float y, float r = 10)
{
    Ball* peg = new Ball(true);
    peg->SetIsRir(true);
    peg->SetRadius(r);
    peg->SetPos(x, y);
    return SmartPtr<PhysObj>(peg);
}

// Puts an object on a mover centred at (x, y). The object's own position is replaced by the
// path's, which is why callers can build it at (0, 0).
SmartPtr<PhysObj> OnPath(SmartPtr<PhysObj> obj, int type, float x, float y, int radius, int time)
{
    SmartPtr<Mover> mover(new Mover());
    mover->mType = type;
    mover->mRadius = radius;
    mover->mTime = time;
    mover->SetPos(x, y);
    obj->mMover = mover;
    // Has to follow the mover's settings, since it derives the position from them. Changing the
    // mover later calls for another sync.
    obj->SyncPosWithMover();
    return obj;
}

// A rir brick: a ring piece (type 0, 3 inner points) or a bar (type 5), its middle at (x, y).
SmartPtr<PhysObj> MakeBrick(float x, float y, int type, float angle, float radius = 40, float sweep = 40)
{
    Brick* brick = new Brick();
    brick->SetIsRir(true);
    brick->mBrickType = type;
    brick->mSegments = 3;
    brick->mRadius = radius;
    brick->mSweepAngle = sweep;
    brick->mThickness = 14;
    brick->mAngle = angle;
    // Comes after the shape fields, which it turns into the brick's geometry.
    brick->InitFromParams();
    brick->SetPos(x, y);
    return SmartPtr<PhysObj>(brick);
}

// Rows of still pegs that pass the rules: 48 pegs, half of them above y 350.
LevelFile::ObjectList GoodRows()
{
    LevelFile::ObjectList level;
    // Odd rows shift by half the 70 spacing, giving x from 80 to 605 and y from 200 to 475. Rows 0
    // to 2, at y 200, 255 and 310, supply the 24 pegs above 350; y grows downwards. The cases
    // below rely on peg 1 being at (80, 200) and on the next object pushed being number 49.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col)
            level.push_back(Peg(80 + 70 * col + (row % 2) * 35, 200 + 55 * row));
    return level;
}

// A file that cannot be opened gives an empty string, which then shows up as a failed comparison.
std::string Golden(const char* name)
{
    std::ifstream in(std::string(VASK_SOURCE_DIR) + "/tests/tools/leveldump/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(LevelDumpTest, FixtureDumpsToTheGoldenText)
{
    PhysObj::mFastLoad = true;
    LevelFile::ObjectList level;
    level.push_back(Peg(100, 200));
    level.push_back(OnPath(Peg(0, 0, 12), 3, 325, 300, 80, 600));
    level.back()->mMover->mOffset = 150;
    // The offset was changed after OnPath had synced, so the peg has to be moved to its new place
    // on the path.
    level.back()->SyncPosWithMover();
    Line* wall = new Line(0, 560, 0, -40);
    wall->mId = "wall";
    level.emplace_back(wall);
    Poly* bar = new Poly();
    bar->mCenterX = 200;
    bar->mCenterY = 400;
    // Corners are relative to the centre, making a bar 80 wide and 10 high around (200, 400).
    for (auto [x, y] : {std::pair{-40.0f, -5.0f}, {-40.0f, 5.0f}, {40.0f, 5.0f}, {40.0f, -5.0f}})
        bar->AddPoint(x, y);
    bar->Close();
    level.emplace_back(bar);
    Hole* fever = new Hole();
    fever->SetSize(130, 24);
    fever->SetPos(325, 610);
    fever->mId = "fever";
    fever->mSubId = 3;
    fever->mScore = 100000;
    fever->mImageName = "bonushole";
    fever->SetActive(false);
    level.emplace_back(fever);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(LevelFile::Write(level, bytes));
    // The dump describes the level as read back, not as built, so a field lost in writing or
    // reading also shows up against the golden text.
    LevelFile::ObjectList read;
    LevelFile::Read(bytes.data(), bytes.size(), read);
    EXPECT_EQ(DescribeLevel(read), Golden("fixture_golden.txt"));
    PhysObj::mFastLoad = false;
}

TEST(LevelDumpTest, CheckFindsEachBrokenRule)
{
    // The unspoiled rows must be free of problems, or a case below could find its message without
    // its own edit causing it.
    EXPECT_TRUE(CheckLevel(GoodRows()).empty());

    struct Case
    {
        const char* name;
        std::function<void(LevelFile::ObjectList&)> spoil;
        // Part of an expected message. A spoiled level may report other problems too; the case
        // passes when one of them contains this text.
        const char* problem;
    };
    // Object numbers in the messages count from 1 in list order. In "overlap", the new peg at x 95
    // is number 49 and lies 15 from peg 1, less than the 20 that two radii of 10 need.
    const Case cases[] = {
        {"too few pegs", [](LevelFile::ObjectList& l) { l.resize(39); }, "39 variable pegs, fewer than 40"},
        {"too few high pegs",
         [](LevelFile::ObjectList& l)
         {
             l.clear();
             // Still 48 pegs, enough for the total, but the top row is at y 380, so none counts as
             // high. At 38 apart they do not overlap either.
             for (int row = 0; row < 3; ++row)
                 for (int col = 0; col < 16; ++col)
                     l.push_back(Peg(40 + 38 * col, 380 + 50 * row));
         },
         "0 pegs above y 350, fewer than 8"},
        {"fixed pegs",
         [](LevelFile::ObjectList& l)
         {
             // Nine of the 48 pegs stop being variable, leaving 39, one short of the minimum,
             // although the number of objects is unchanged.
             for (auto it = l.begin(); it != std::next(l.begin(), 9); ++it)
                 (*it)->mRirInfo->mVariable = false;
         },
         "39 variable pegs"},
        {"overlap", [](LevelFile::ObjectList& l) { l.push_back(Peg(95, 200)); }, "overlaps peg 49"},
        {"outside the wall", [](LevelFile::ObjectList& l) { l.push_back(Peg(645, 420)); },
         "leaves the walls"},
        {"near the launcher", [](LevelFile::ObjectList& l) { l.push_back(Peg(325, 120)); },
         "of the launcher"},
        {"moves into a wall",
         [](LevelFile::ObjectList& l) { l.push_back(OnPath(Peg(0, 0), 2, 560, 150, 90, 400)); },
         "leaves the walls"},
        {"brick on a peg", [](LevelFile::ObjectList& l) { l.push_back(MakeBrick(80, 212, 5, 90)); },
         "peg 1 overlaps brick 49"},
        {"bricks crossing",
         [](LevelFile::ObjectList& l)
         {
             // Both bars share one middle at right angles. At y 530 they are clear of the last row
             // at 475, so the crossing is between the two bricks.
             l.push_back(MakeBrick(300, 530, 5, 90));
             l.push_back(MakeBrick(300, 530, 5, 0));
         },
         "brick 49 overlaps brick 50"},
        {"brick through the wall", [](LevelFile::ObjectList& l) { l.push_back(MakeBrick(646, 530, 0, 180)); },
         "brick 49 leaves the walls"},
        {"brick at the launcher", [](LevelFile::ObjectList& l) { l.push_back(MakeBrick(325, 115, 5, 90)); },
         "brick 49 comes within 100 of the launcher"},
        {"turning brick sweeps into a peg",
         [](LevelFile::ObjectList& l)
         {
             // A bar standing clear of the rows at the start turns on the spot into them.
             SmartPtr<PhysObj> bar = OnPath(MakeBrick(0, 0, 5, 0, 80), 8, 115, 172, 0, 400);
             // The nearest pegs, at (80, 200) and (150, 200), lie about 45 from the bar's middle.
             // Looking at the starting pose alone would miss the overlap.
             l.push_back(bar);
         },
         "overlaps brick 49"},
        {"brick in a still polygon",
         [](LevelFile::ObjectList& l)
         {
             Poly* block = new Poly();
             block->mCenterX = 300;
             block->mCenterY = 530;
             for (auto [x, y] : {std::pair{-25.0f, -8.0f}, {-25.0f, 8.0f}, {25.0f, 8.0f}, {25.0f, -8.0f}})
                 block->AddPoint(x, y);
             block->Close();
             // The polygon takes number 49, which makes the brick number 50 in the expected
             // message.
             l.emplace_back(block);
             l.push_back(MakeBrick(300, 530, 5, 0));
         },
         "brick 50 overlaps a solid object"},
        {"peg inside a still polygon",
         [](LevelFile::ObjectList& l)
         {
             // A square of side 30 centred on peg 1. The peg's radius of 10 stays 5 short of the
             // sides, so testing against the edges alone would not find it.
             Poly* block = new Poly();
             block->mCenterX = 80;
             block->mCenterY = 200;
             for (auto [x, y] : {std::pair{-15.0f, -15.0f}, {-15.0f, 15.0f}, {15.0f, 15.0f}, {15.0f, -15.0f}})
                 block->AddPoint(x, y);
             block->Close();
             l.emplace_back(block);
         },
         "overlaps a solid object"},
    };
    // Bricks in the gaps of the rows, and an emitter over them, break no rule.
    LevelFile::ObjectList withBricks = GoodRows();
    // Sits between the rows at y 200 and 255, with a radius of 30 instead of the default 40 to fit
    // the gap.
    withBricks.push_back(MakeBrick(115, 228, 5, 90, 30));
    withBricks.push_back(MakeBrick(300, 530, 0, 90));
    withBricks.emplace_back(new Emitter());
    // The streamed message is evaluated just on failure, when there is a first problem to show.
    EXPECT_TRUE(CheckLevel(withBricks).empty()) << CheckLevel(withBricks).front();

    for (const Case& c : cases)
    {
        // Built anew for each case, because some edits change the pegs themselves through their
        // pointers and would carry over to the next case.
        LevelFile::ObjectList level = GoodRows();
        c.spoil(level);
        std::vector<std::string> problems = CheckLevel(level);
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << (problems.empty() ? "no problem" : problems.front());
    }
}

TEST(LevelDumpTest, ShotsTouchAnOpenFieldAndMissAShieldedPeg)
{
    LevelFile::ObjectList field;
    // Side walls at x 0 and 650 keep the shots in the field.
    for (float x : {0.0f, 650.0f})
        field.emplace_back(new Line(x, 560, x, -40));
    LevelFile::ObjectList rows = GoodRows();
    field.insert(field.end(), rows.begin(), rows.end());
    // A peg sealed in a box of lines is never reached.
    for (auto [x1, y1, x2, y2] : {std::tuple{280.f, 520.f, 370.f, 520.f},
                                  {370.f, 520.f, 370.f, 555.f},
                                  {370.f, 555.f, 280.f, 555.f},
                                  {280.f, 555.f, 280.f, 520.f}})
        field.emplace_back(new Line(x1, y1, x2, y2));
    // The box spans x 280 to 370 and y 520 to 555, so this peg of radius 10 clears the lines above
    // and below by 8 and 7.
    field.push_back(Peg(325, 538));
    ShotPlan plan;
    plan.mStepDegrees = 4;
    const ShotCoverage coverage = RunShots(field, plan);
    // The 4 degree step covers the same range as the 387 half-degree shots of the generated level
    // tests: 193 degrees hold 48 whole steps, plus the first shot.
    EXPECT_EQ(coverage.mShots, 49);
    EXPECT_EQ(coverage.mPegs, 49);
    EXPECT_GT(coverage.mTouched, 40);
    // All 48 pegs of the rows may be touched, but the sealed one, counted in mPegs, must not be.
    EXPECT_LT(coverage.mTouched, 49);
}

TEST(LevelDumpTest, ThumbnailCaptionsReadStageAndLevelFromTheName)
{
    // The second pack's files begin at s12l1: its captions count from there.
    const struct
    {
        // With firstStage 12, s14l3 becomes 14 - 12 + 1 = 3, hence "3-3". Names come back
        // unchanged when they do not fit the pattern, as "s01l1b" with its extra letter, or when
        // the stage lies before the first one, as s03l2 counted from 12.
        const char* name;
        int firstStage;
        const char* caption;
    } cases[] = {
        {"s01l1", 1, "1-1"},  {"s12l5", 1, "12-5"},   {"s23l3", 1, "23-3"},      {"s12l1", 12, "1-1"},
        {"s14l3", 12, "3-3"}, {"s23l5", 12, "12-5"},  {"harbour", 1, "harbour"}, {"s01l1b", 1, "s01l1b"},
        {"s1", 1, "s1"},      {"s03l2", 12, "s03l2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailCaption(c.name, c.firstStage), c.caption) << c.name << " from " << c.firstStage;
}

// Two levels side by side: the first's one large peg in the middle of its cel, the second
// empty, so the same spot of the second cel shows only sky.
TEST(LevelDumpTest, ThumbnailSheetPreviewsEachLevelInItsOwnCel)
{
    LevelFile::ObjectList onePeg;
    onePeg.push_back(Peg(325, 300, 60));
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("thumbs-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(DrawThumbnailSheet({{"s01l1", onePeg}, {"s01l2", {}}}, path, 67, 59, 2, false));
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(path.c_str());
    // The surface already holds the pixels, so the file can go before the first assert that might
    // end the test. It also leaves the path free for the check at the end.
    std::filesystem::remove(path);
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    // Two cels of 67 by 59 side by side.
    EXPECT_EQ(cairo_image_surface_get_width(sheet), 134);
    EXPECT_EQ(cairo_image_surface_get_height(sheet), 59);
    // Cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    // Rows are stride bytes apart, which may be more than the width times the 4 bytes of a pixel.
    auto pixel = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4); };
    // The peg at x 325 of the 650 wide field lands at about 33 of 67. Adding 67 gives the same
    // spot in the next cel.
    EXPECT_NE(pixel(33, 30), pixel(33 + 67, 30)) << "the peg shows in the first cel only";
    EXPECT_EQ(pixel(10, 50), pixel(10 + 67, 50)) << "the same sky away from the peg";
    cairo_surface_destroy(sheet);

    // With no levels the call reports failure and leaves no file behind.
    EXPECT_FALSE(DrawThumbnailSheet({}, path, 67, 59, 5, false));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The screens draw over a thumbnail's corners: the challenge picker's star in the 14-pixel square
// 4 pixels in from the top left, the details card's frame corners, the ribbons and tags at the
// bottom. The widest caption (the second pack's "12-5", on a sheet counted from s12l1) stays in
// the top middle, clear of the top corners.
TEST(LevelDumpTest, ThumbnailCaptionLeavesTheTopCornersClear)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("caption-" + std::to_string(::getpid()) + ".png"))
            .string();
    // The caption under test is in the first cel, x 0 to 66. The second level is there so that
    // stages count from 12, turning stage 23 into 12.
    ASSERT_TRUE(DrawThumbnailSheet({{"s23l5", {}}, {"s12l1", {}}}, path, 67, 59, 2, false));
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(path.c_str());
    std::filesystem::remove(path);
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    // Caption letters are white; the sky and the outline are not.
    auto whiteIn = [&](int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const unsigned char* p = data + y * stride + x * 4;
                // All three colour bytes must be bright, so their order in memory does not matter.
                // The fourth byte is ignored.
                count += p[0] >= 230 && p[1] >= 230 && p[2] >= 230 ? 1 : 0;
            }
        return count;
    };
    // The star's square ends at 4 + 14 = 18, so 19 adds a pixel of margin.
    EXPECT_EQ(whiteIn(0, 0, 19, 19), 0) << "the star's corner";
    EXPECT_EQ(whiteIn(67 - 13, 0, 67, 13), 0) << "the top right frame corner";
    // Guards the two zero counts above: a sheet without a caption would satisfy them as well.
    EXPECT_GT(whiteIn(19, 0, 67 - 13, 19), 20) << "the caption itself";
    cairo_surface_destroy(sheet);
}
