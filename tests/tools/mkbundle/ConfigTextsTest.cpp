/*
 * Checks the conversion of config texts from UTF-8 to UTF-16, first directly on strings, then
 * through a whole bundle build. The direct tests pin the exact output bytes and the error text for
 * malformed input. The last one shows that the same error comes out of GenerateBundle and that the
 * bad file gets no output.
 */
#include "tools/mkbundle/ConfigTexts.h"

#include "support/TempDir.h"
#include "tools/mkbundle/Bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace Vask::Bundle;

namespace
{

TEST(ConfigTextsTest, Utf8BecomesUtf16WithItsMark)
{
    // ASCII, a two-byte, a three-byte and a four-byte character (a surrogate pair).
    const std::string text = Utf8ToUtf16Text("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF", "x.cfg");
    // The length 12 is given because the text holds zero bytes, which would end a plain literal
    // early. The literal is split so that the A is not read as part of the \xFE escape.
    EXPECT_EQ(text, std::string("\xFF\xFE"
                                "A\0\xE9\0\xAC\x20\x3C\xD8\xAF\xDF",
                                12));
}

TEST(ConfigTextsTest, InvalidUtf8NamesTheFileAndLine)
{
    // Each bad sequence follows two good lines, so the expected line number is 3.
    const std::string bad[] = {
        "ok\nok\n\xC3(",           // continuation missing
        "ok\nok\n\xC0\xAF",        // overlong
        "ok\nok\n\xED\xA0\x80",    // surrogate
        "ok\nok\n\xF4\x90\x80\x80" // above U+10FFFF
        ,
        "ok\nok\n\xE2\x82", // cut short
    };
    for (const std::string& text : bad)
    {
        try
        {
            Utf8ToUtf16Text(text, "data/levels/stages.cfg");
            ADD_FAILURE() << "accepted";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(std::string(e.what()), "data/levels/stages.cfg:3: not valid UTF-8");
        }
    }
}

TEST(ConfigTextsTest, ABadSourceStopsTheBundleBuildAndWritesNothing)
{
    VaskTest::TempDir data, out;
    std::filesystem::create_directories(data / "levels");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // build reads it.
    std::ofstream(data / "levels/stages.cfg", std::ios::binary) << "// stages\nStage A\n{ \xFF }\n";
    std::ofstream(data / "levels/trophy.cfg", std::ios::binary) << "// none\n";
    Options options;
    options.outDir = out.Path();
    options.dataDir = data.Path();
    options.images = options.fonts = options.sounds = options.music = false;
    try
    {
        GenerateBundle(Vask::Catalogue::Table(), options);
        ADD_FAILURE() << "accepted";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(std::string(e.what()), data / "levels/stages.cfg" + ":3: not valid UTF-8");
    }
    EXPECT_FALSE(std::filesystem::exists(out / "levels/stages.cfg"));
}

} // namespace
