/*
 * Checks the letters that EffectMgr::AddExtremeFever puts on the board: when they start and end,
 * where they stand, how they slide or drop in, and how a near ball fades them. Each letter is an
 * Effect whose negative mFrame is its delay, with the side offset in mParam1, the glyph in mParam2
 * and the line in mParam3. The tests build the letters, tell the lines apart by mY and advance the
 * board with Step(). Board height and localised strings decide the layout, so they are set before
 * the letters are built.
 */
#include "game/Catalogue/Resources.h"
#include "game/EffectFixture.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "tests/game/play/BoardTestAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::EffectBoardFixture;

namespace
{

// The board height is put back to 320 at the end because LineHeightFollowsTheScreen leaves it at
// 640.
class ExtremeFeverLetters : public EffectBoardFixture
{
  protected:
    ExtremeFeverLetters() { SetBoardHeight(320); }
    ~ExtremeFeverLetters() override { SetBoardHeight(320); }

    std::vector<Effect*> Letters() { return OfType(EffectType::ExtremeFever, 3); }
    // The letters grouped into lines by their y, top line first.
    std::map<float, std::vector<Effect*>> Lines()
    {
        // A float key works because the letters of one line have exactly the same mY. The smallest
        // y sorts first, so begin() is the top line and prev(end()) the bottom one.
        std::map<float, std::vector<Effect*>> lines;
        for (Effect* e : Letters())
            lines[e->mY].push_back(e);
        return lines;
    }
};

TEST_F(ExtremeFeverLetters, LettersComeInTurnAndEndTogether)
{
    const int n = 10;
    Effects().AddExtremeFever(325, 50, true, n);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<Effect*>& ultra = lines.begin()->second;
    const std::vector<Effect*>& extreme = std::next(lines.begin())->second;
    const std::vector<Effect*>& fever = std::prev(lines.end())->second;
    ASSERT_EQ(ultra.size(), 5u);
    ASSERT_EQ(extreme.size(), 7u);
    ASSERT_EQ(fever.size(), 5u);
    for (size_t j = 0; j < ultra.size(); ++j)
    {
        // The first line comes letter by letter, 20 frames apart: with n = 10 the u starts at -10
        // and the a at -90.
        EXPECT_EQ(ultra[j]->mFrame, -n - 20 * int(j)) << "letter " << j;
        EXPECT_EQ(ultra[j]->mParam3, 1);
    }
    for (Effect* e : extreme)
        EXPECT_EQ(e->mFrame, -n - 115);
    for (Effect* e : fever)
        EXPECT_EQ(e->mFrame, -n - 130);
    for (Effect* e : Letters())
    {
        // Later letters get shorter lives so that all end at once: the u has frame -10 and
        // duration 300, a letter of the last line -140 and 170.
        EXPECT_EQ(e->mDuration - e->mFrame, n + 300) << "every letter ends n + 300 updates on";
        EXPECT_TRUE(e->mIgnoreSlowMo);
    }
    EXPECT_EQ(extreme.front()->mParam3, 2);
    EXPECT_EQ(fever.back()->mParam3, 3);
    EXPECT_EQ(extreme.front()->mParam1, -500);
    EXPECT_EQ(fever.front()->mParam1, 500);
    // Glyphs by the alphabet "ultraexmfv": u l t r a / e x t r e m e / f e v e r.
    EXPECT_EQ(ultra[0]->mParam2, 0);
    EXPECT_EQ(extreme[1]->mParam2, 6);
    EXPECT_EQ(fever[2]->mParam2, 9);

    // After 310 updates each letter's mFrame equals its mDuration, and such an effect is still
    // alive; the next update removes it.
    for (int i = 0; i < n + 300; ++i)
        Step();
    EXPECT_EQ(Letters().size(), 17u) << "all still shown at n + 300";
    Step();
    EXPECT_TRUE(Letters().empty());

    // Without the first line: "extreme" at n, "fever" at n + 15.
    Effects().AddExtremeFever(325, 50, false, n);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines().begin()->second.front()->mFrame, -n);
    EXPECT_EQ(std::prev(Lines().end())->second.front()->mFrame, -n - 15);
}

TEST_F(ExtremeFeverLetters, LineHeightFollowsTheScreen)
{
    struct Case
    {
        int screen;
        int lineHeight;
    };
    for (const Case& c : {Case{768, 68}, Case{320, 165}, Case{640, 82}})
    {
        EXPECT_EQ(Effect::ExtremeFeverLineHeight(c.screen), c.lineHeight);
        Effects().Clear();
        SetBoardHeight(c.screen);
        Effects().AddExtremeFever(325, 50, false, 0);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        // The integer division comes before the conversion to float: for 768 the lines lie at 153
        // and 768 * 188 / 600 = 240, for 320 at 64 and 152. The gap stays at 87 or 88 units for
        // all three heights.
        EXPECT_EQ(lines.begin()->first, float(c.screen * 120 / 600));
        EXPECT_EQ(std::prev(lines.end())->first, float(c.screen * (120 + c.lineHeight) / 600));
    }
}

TEST_F(ExtremeFeverLetters, DroppingLetterLandsWithAThump)
{
    EXPECT_FLOAT_EQ(Effect::ExtremeFeverScale(1, 0), 4.0f);
    EXPECT_FLOAT_EQ(Effect::ExtremeFeverScale(1, 14), 1.2f);
    EXPECT_FLOAT_EQ(Effect::ExtremeFeverScale(1, 15), 1.0f);
    EXPECT_FLOAT_EQ(Effect::ExtremeFeverScale(0, 0), 1.0f);

    Effects().AddExtremeFever(325, 50, true, 5);
    Effect* first = Lines().begin()->second.front();
    Vask::BoardTestAccess::Of(mBoard)->mShake.mTimer = 0;
    // It starts at -5, so 19 updates bring it to 14. The second letter starts at -25 and has not
    // begun when the counts are read, so both sounds belong to the first.
    while (first->mFrame < 14)
        Step();
    EXPECT_EQ(mSounds->Count(SOUND_WHISTLE), 1);
    EXPECT_EQ(mSounds->Count(SOUND_FEVERHIT), 0);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mShake.mTimer, 0);
    Step();
    EXPECT_EQ(first->mFrame, 15);
    EXPECT_EQ(mSounds->Count(SOUND_FEVERHIT), 1);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mShake.mTimer, 10);
}

TEST_F(ExtremeFeverLetters, SlidesInAndOutToTheirSides)
{
    Effects().AddExtremeFever(325, 50, false, 0);
    Effect* left = Lines().begin()->second.front();
    float x, y;
    left->GetExtremeFeverPos(x, y);
    EXPECT_EQ(x, left->mX - 500.0f) << "line 1 starts 500 units to the left";
    for (int i = 0; i < 20; ++i)
        Step();
    left->GetExtremeFeverPos(x, y);
    EXPECT_EQ(x, left->mX) << "in place at frame 20";
    Effect* right = std::prev(Lines().end())->second.front();
    // The second line starts 15 frames after the first, so 20 updates leave it at 5, with half of
    // its 500 units still to go.
    EXPECT_EQ(right->mFrame, 5);
    right->GetExtremeFeverPos(x, y);
    EXPECT_EQ(x, right->mX + 250.0f) << "line 2 halfway in at frame 5 of 10";
    right->mFrame = right->mDuration - 5;
    right->GetExtremeFeverPos(x, y);
    EXPECT_EQ(x, right->mX + 250.0f) << "and halfway out 5 frames before its end";
}

TEST_F(ExtremeFeverLetters, BallNearFadesALetterFromFrame50)
{
    Effects().AddExtremeFever(325, 50, false, 0);
    Effect* letter = Lines().begin()->second.front();
    float x, y;
    letter->GetExtremeFeverPos(x, y);
    AddBall(x, y);
    for (int i = 0; i < 49; ++i)
        Step();
    EXPECT_EQ(letter->mFrame, 49);
    EXPECT_EQ(letter->mColor, 0) << "not before frame 50";
    std::vector<int> alphas;
    for (int i = 0; i < 35; ++i)
    {
        // Keep the ball at the letter as it drifts up.
        letter->GetExtremeFeverPos(x, y);
        Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front()->mX = x;
        Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front()->mY = y;
        Step();
        alphas.push_back(letter->mColor);
    }
    // The alpha starts from 255 and loses 5 an update: 31 updates reach 100, and the last 4 of the
    // 35 stay there.
    EXPECT_EQ(alphas[0], 250);
    EXPECT_EQ(alphas[1], 245);
    EXPECT_EQ(alphas.back(), 100) << "down to 100";
    Vask::BoardTestAccess::Of(mBoard)->mField.mBalls.front()->mX = 600;
    Step();
    EXPECT_EQ(letter->mColor, 105) << "back up by 5 once the ball is gone";
}

TEST_F(ExtremeFeverLetters, TranslatedTextsAndTheirTables)
{
    // Without string 93 the key text reads as one token: the first letter's kerning is 0.
    Effects().AddExtremeFever(325, 50, false, 0);
    // Seven cells of 78 are centred on 325 and the letter stands in the middle of its cell: 325 -
    // 273 + 39 = 91.
    const int plainX = int(325 - (7 * 78) / 2) + 39;
    EXPECT_EQ(Lines().begin()->second.front()->mX, float(plainX));

    Effects().Clear();
    mApp.mLoc.SetString(93, L"-2, -4", true);
    Effects().AddExtremeFever(325, 50, false, 0);
    std::vector<Effect*> line = Lines().begin()->second;
    EXPECT_EQ(line[0]->mX, float(plainX - 2));
    EXPECT_EQ(line[1]->mX, float(plainX - 2 + 78 - 4)) << "a kerning moves every later letter";

    // A letter missing from the alphabet is skipped; a long text reads no kerning past its table.
    Effects().Clear();
    // The q has no glyph, so seven characters give six letters. The 40 characters after the
    // newline run far past the two numbers still set in string 93.
    mApp.mLoc.SetString(92, L"exqreme\n" + std::wstring(40, L'e'), true);
    Effects().AddExtremeFever(325, 50, false, 0);
    EXPECT_EQ(Lines().begin()->second.size(), 6u);
    EXPECT_EQ(std::prev(Lines().end())->second.size(), 40u);
}

} // namespace
