/*
 * Checks the two text inputs of the host: the script of timed commands and the command line.
 * Script text goes through HostScript::Parse, which either yields commands sorted by frame or
 * fails with the number of the bad line and keeps no commands. Arguments go through
 * HostOptions::FromCommandLine, which fills a HostOptions and answers Run, Help or Error. One test
 * ties the sides together by holding the help text, the verb table and the parser to the same set
 * of commands. Everything here is parsing: no host is started.
 */
#include "framework/app/HostScript.h"
#include "framework/app/HostOptions.h"
#include "framework/app/HostScriptVerb.h"
#include "platform/host/HostEvent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

using Vask::HostOptions;
using Vask::HostScript;
using Type = Vask::HostScriptCommand::Type;

TEST(HostScriptFormat, ReadsEveryCommandOrderedByFrame)
{
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# taps\n"
                             "5 up 10 20.5\n"
                             "\n"
                             "2 down 10 20.5   # finger down\n"
                             "5 key R\n"
                             "3 move -4 1e2\n"
                             "7 key escape\n"
                             "7 key F12\n"
                             "8 cancel\n"
                             "9 quit\n",
                             &error))
        << error;
    const auto& c = script.Commands();
    // Ten lines are written, but the comment line and the blank one give no command.
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].frame, 2);
    EXPECT_EQ(c[0].type, Type::Down);
    EXPECT_FLOAT_EQ(c[0].y, 20.5f);
    EXPECT_EQ(c[1].type, Type::Move);
    EXPECT_FLOAT_EQ(c[1].x, -4.0f);
    // Numbers may be negative or have an exponent: "1e2" reads as 100.
    EXPECT_FLOAT_EQ(c[1].y, 100.0f);
    // Commands of one frame keep their written order.
    EXPECT_EQ(c[2].type, Type::Up);
    EXPECT_EQ(c[3].type, Type::Key);
    // The letter is written as "R" but stored in lower case.
    EXPECT_EQ(c[3].key, 'r');
    EXPECT_EQ(c[4].key, Vask::HOST_KEY_ESCAPE);
    EXPECT_EQ(c[5].key, Vask::HOST_KEY_F12);
    EXPECT_EQ(c[6].type, Type::Cancel);
    EXPECT_EQ(c[7].type, Type::Quit);
    // "up" and "key R" share frame 5, while frame 4 has no commands and gives an empty result, not
    // an error.
    EXPECT_EQ(script.CommandsAt(5).size(), 2u);
    EXPECT_TRUE(script.CommandsAt(4).empty());
}

TEST(HostScriptFormat, MalformedLinesAreRefusedWithTheirLineNumber)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 down 10\n", "line 1:"},    {"\n\nx down 1 2\n", "line 3:"},
        {"-1 down 1 2\n", "line 1:"},  {"1 down 1 nan\n", "line 1:"},
        {"1 down 1 2 3\n", "line 1:"}, {"1 key\n", "line 1:"},
        {"1 key hyper\n", "line 1:"},  {"1 key f13\n", "line 1:"},
        {"1 jump\n", "line 1:"},       {"1\n", "line 1:"},
        {"1 quit now\n", "line 1:"},   {"99999999999 quit\n", "line 1:"},
    };
    for (const auto& c : cases)
    {
        HostScript script;
        // A good parse comes first so that the script holds a command. Otherwise the Empty check
        // below would pass even if a failed parse left old commands behind. This call also shows
        // that the error argument is optional.
        ASSERT_TRUE(script.Parse("0 quit\n"));
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, &error)) << c.text;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave " << error;
        EXPECT_TRUE(script.Empty()) << "a failed parse leaves no commands";
    }
}

TEST(HostScriptFormat, MissingFileIsAnError)
{
    HostScript script;
    std::string error;
    // A file that cannot be opened is reported through the same result and error string as a
    // malformed one.
    EXPECT_FALSE(script.Load("/nonexistent/script.txt", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// Puts a program name in front, since FromCommandLine takes its arguments as main does, with the
// name at index 0. The vector is a copy, so the caller's list stays as it was.
HostOptions::Parse ParseArgs(std::vector<const char*> args, HostOptions& options, std::string& error)
{
    args.insert(args.begin(), "skelvander");
    return HostOptions::FromCommandLine(int(args.size()), args.data(), options, error);
}

TEST(HostCommandLine, ReadsEveryFlag)
{
    HostOptions options;
    std::string error;
    // Values are given both as a separate argument and after "=", so both spellings are covered in
    // one call.
    ASSERT_EQ(ParseArgs({"--headless",
                         "--frames",
                         "12",
                         "--fixed-clock",
                         "--screenshot",
                         "2:a.png",
                         "--screenshot",
                         "10:dir/b:c.png",
                         "--display=1136x640",
                         "--orientation",
                         "4",
                         "--window",
                         "568x320",
                         "--text-report=texts.txt",
                         "--fullscreen",
                         "--offline",
                         "--quit-when-ready",
                         "--text-frames",
                         "300-420",
                         "--text-captions=captions.txt"},
                        options, error),
              HostOptions::Parse::Run)
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.fixedClock);
    EXPECT_EQ(options.frames, 12);
    // The range "300-420" is split into its first and last frame.
    EXPECT_EQ(options.textFramesFirst, 300);
    EXPECT_EQ(options.textFramesLast, 420);
    EXPECT_EQ(options.textCaptionsPath, "captions.txt");
    // A flag given twice adds a second screenshot and does not replace the first. Only the first
    // colon separates frame and path, so "10:dir/b:c.png" gives frame 10 and the path
    // "dir/b:c.png".
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[1].frame, 10);
    EXPECT_EQ(options.screenshots[1].path, "dir/b:c.png");
    EXPECT_EQ(options.displayWidth, 1136);
    EXPECT_EQ(options.displayHeight, 640);
    EXPECT_EQ(options.orientation, 4);
    EXPECT_EQ(options.windowWidth, 568);
    EXPECT_EQ(options.textReportPath, "texts.txt");
    EXPECT_TRUE(options.fullscreen);
    EXPECT_TRUE(options.offline);
    EXPECT_FALSE(options.online);
    EXPECT_TRUE(options.quitWhenReady);

    // A fresh object is needed, because the one above already carries the parsed values.
    HostOptions defaults;
    EXPECT_EQ(ParseArgs({}, defaults, error), HostOptions::Parse::Run);
    EXPECT_FALSE(defaults.headless);
    // With no flag the count stays at -1, which cannot be confused with a given count, as even 0
    // is refused below.
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_FALSE(defaults.quitWhenReady);
    EXPECT_EQ(defaults.displayWidth, 960);
    EXPECT_EQ(defaults.orientation, 3);
    EXPECT_TRUE(defaults.textReportPath.empty());
    EXPECT_FALSE(defaults.online || defaults.offline) << "the machine's route answers by default";
    HostOptions help;
    // Help wins even after another valid flag.
    EXPECT_EQ(ParseArgs({"--headless", "--help"}, help, error), HostOptions::Parse::Help);
    EXPECT_NE(HostOptions::Usage("skelvander").find("--screenshot FRAME:PATH"), std::string::npos);
}

TEST(HostCommandLine, BadValuesAreRefused)
{
    // Covers missing and empty values, zero, trailing characters, a display size or orientation
    // outside the accepted ones, a screenshot without a frame, a number or a path, an unreadable
    // script, a value given to a plain switch, switches that exclude each other, and frame ranges
    // that are reversed, incomplete or negative.
    const std::vector<std::vector<const char*>> cases = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "3x"},
        {"--display", "800x600"},
        {"--orientation", "1"},
        {"--screenshot", "2"},
        {"--screenshot", "a:b.png"},
        {"--screenshot", "2:"},
        {"--text-report"},
        {"--window", "x5"},
        {"--script", "/nonexistent"},
        {"--headless=yes"},
        {"--display=800x600"},
        {"--frames="},
        {"--online", "--offline"},
        {"--offline=yes"},
        {"--text-frames", "420-300"},
        {"--text-frames", "300"},
        {"--text-frames", "3-4x"},
        {"--text-frames", "-3-4"},
    };
    for (const auto& args : cases)
    {
        HostOptions options;
        std::string error;
        EXPECT_EQ(ParseArgs(args, options, error), HostOptions::Parse::Error) << args[0];
        // A refusal must also say why, so an empty message fails even when the result is Error.
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

} // namespace

namespace
{

// Each one-line script is refused, the error naming line 1.
void ExpectEachRefusedOnLine1(std::initializer_list<const char*> scripts)
{
    for (const char* bad : scripts)
    {
        HostScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(bad, &error)) << bad;
        // As above, finding the text at position 0 means that the message starts with it.
        EXPECT_EQ(error.rfind("line 1:", 0), 0u) << bad << " gave " << error;
    }
}

TEST(HostScriptFormat, TextAndPhotoLinesTakeTheRestOfTheLine)
{
    HostScript script;
    std::string error;
    // One space after "text" ends the verb and the rest is kept as written, so a second space and
    // a "#" belong to the text, while the carriage return is dropped. The bytes of a multi-byte
    // character pass through unchanged. "photo-cancel" takes no text, so a comment may still
    // follow it.
    ASSERT_TRUE(script.Parse("0 text Bob\n"
                             "1 text  two  spaces # kept\r\n"
                             "2 text \xF0\x9F\x98\x80\n"
                             "3 photo /tmp/my photo.png\n"
                             "4 photo-cancel   # a comment\n",
                             &error))
        << error;
    const auto& c = script.Commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].type, Type::Text);
    EXPECT_EQ(c[0].text, "Bob");
    EXPECT_EQ(c[1].text, " two  spaces # kept");
    EXPECT_EQ(c[2].text, "\xF0\x9F\x98\x80");
    EXPECT_EQ(c[3].type, Type::Photo);
    EXPECT_EQ(c[3].text, "/tmp/my photo.png");
    EXPECT_EQ(c[4].type, Type::PhotoCancel);

    // "1 text " is refused as well: once the separating space is taken, nothing remains to type.
    ExpectEachRefusedOnLine1({"1 text\n", "1 text \n", "x text a\n", "1 photo\n", "1 photo-cancel now\n"});
}

TEST(HostScriptFormat, WindowCommandsReadSizesPointsAndAPath)
{
    HostScript script;
    std::string error;
    // A "#" starts a comment after "fullscreen off" but is part of the path after "window-shot",
    // which takes the rest of its line as "text" and "photo" do.
    ASSERT_TRUE(script.Parse("1 window-size 1200 640\n"
                             "2 fullscreen on\n"
                             "3 fullscreen off # back\n"
                             "4 mouse-down 496.5 548\n"
                             "4 mouse-up 496 548\n"
                             "5 window-shot /tmp/a window #1.png\n",
                             &error))
        << error;
    const auto& c = script.Commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].type, Type::WindowSize);
    // Commands have no fields of their own for a size: width and height arrive in x and y.
    EXPECT_FLOAT_EQ(c[0].x, 1200.0f);
    EXPECT_FLOAT_EQ(c[0].y, 640.0f);
    EXPECT_EQ(c[1].type, Type::Fullscreen);
    // The on or off of "fullscreen" is carried in key as 1 or 0.
    EXPECT_EQ(c[1].key, 1);
    EXPECT_EQ(c[2].key, 0);
    EXPECT_EQ(c[3].type, Type::MouseDown);
    EXPECT_FLOAT_EQ(c[3].x, 496.5f);
    EXPECT_EQ(c[4].type, Type::MouseUp);
    EXPECT_EQ(c[5].type, Type::WindowShot);
    EXPECT_EQ(c[5].text, "/tmp/a window #1.png");

    // Window sizes must be whole numbers above 0 and within an upper limit, so 1200.5 and 99999
    // both fail, whereas the mouse point 496.5 above is accepted.
    ExpectEachRefusedOnLine1({"1 window-size 1200\n", "1 window-size 0 640\n", "1 window-size 1200.5 640\n",
                              "1 window-size 99999 640\n", "1 fullscreen\n", "1 fullscreen yes\n",
                              "1 mouse-down 1\n", "1 mouse-up 1 x\n", "1 window-shot\n"});
}

// --help lists every command the script reader takes, each under its own name.
TEST(HostScriptFormat, HelpListsEveryCommandTheReaderTakes)
{
    // A line of each command of the format.
    const std::vector<std::string> lines = {
        "0 down 1 2",      "0 move 1 2",       "0 up 1 2",       "0 cancel",
        "0 key q",         "0 text hello",     "0 photo a.png",  "0 photo-cancel",
        "0 quit",          "0 wait-loaded",    "0 wait-network", "0 window-size 8 6",
        "0 fullscreen on", "0 mouse-down 1 2", "0 mouse-up 1 2", "0 window-shot a.png",
    };
    const std::string usage = HostOptions::Usage("skelvander");
    // Each line has to parse, appear in the help and have an entry in the table with the same
    // type. With the count compared after the loop, a verb added to the table but not to this list
    // fails too.
    for (const std::string& line : lines)
    {
        HostScript script;
        std::string error;
        EXPECT_TRUE(script.Parse(line, &error)) << line << ": " << error;
        // Takes the word after "0 ". In "0 down 1 2" the next space is at 6, so 4 characters are
        // taken. "0 cancel" has no further space; the count is then huge and substr stops at the
        // end of the line.
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        // The run of spaces before the name and the space after it make this a match of the whole
        // word in its help column, so "photo" is not found merely because "photo-cancel" is
        // listed.
        EXPECT_NE(usage.find(std::string(28, ' ') + name + " "), std::string::npos)
            << name << " is missing from:\n"
            << usage;
        const Vask::HostScriptVerb* verb = Vask::HostScriptVerb::Find(name);
        ASSERT_NE(verb, nullptr) << name;
        // Checked as fatal because the next line reads the first command.
        ASSERT_EQ(script.Commands().size(), 1u) << line;
        EXPECT_EQ(script.Commands()[0].type, verb->type) << line;
    }
    // The table holds these commands and no other.
    EXPECT_EQ(Vask::HostScriptVerb::All().size(), lines.size());
}

TEST(HostCommandLine, PhotoFlagNamesThePickersFile)
{
    HostOptions options;
    std::string error;
    ASSERT_EQ(ParseArgs({"--photo", "/tmp/p.png"}, options, error), HostOptions::Parse::Run) << error;
    EXPECT_EQ(options.photoPath, "/tmp/p.png");
    // The flag with nothing after it is an error, not an empty path.
    EXPECT_EQ(ParseArgs({"--photo"}, options, error), HostOptions::Parse::Error);
}

} // namespace
