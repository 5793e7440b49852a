// The shared command-line reader on command lines that fit (the refusals end the program: the
// CTest tools_command_lines runs them through every tool).
#include "tools/toolargs/ToolArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Turns lists of words into a C-style command line, runs the shared parser on it and compares the
// results. A table checks the complete flag and operand lists, and a last command line checks
// lookup by flag name.
VaskTool::Args ParseLine(std::vector<std::string> words)
{
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    // The pointers refer into the strings of words, so the program name has to be inserted before
    // this loop.
    for (std::string& word : words)
        argv.push_back(word.data());
    // The closing null is not counted in the argc passed below, as in a real argv.
    argv.push_back(nullptr);
    return VaskTool::Parse(int(words.size()), argv.data(), "tool", "usage: tool\n",
                           {{"out", true}, {"night"}, {"encoding", true, 'e'}, {"comments", false, 'c'}});
}

TEST(ToolArgs, FlagsAndOperandsInAnyOrder)
{
    using Flags = std::vector<std::pair<std::string, std::string>>;
    // Flags keep their order and repeats, under the long name even when given by letter: "-eutf16"
    // yields {"encoding", "utf16"}. "--out=o=p" splits at the first equals sign only, and after
    // "--" even "--night" is an operand.
    const struct
    {
        std::vector<std::string> line;
        Flags flags;
        std::vector<std::string> operands;
    } cases[] = {
        {{"a", "--out", "o", "b"}, {{"out", "o"}}, {"a", "b"}},
        {{"--out=o=p", "a"}, {{"out", "o=p"}}, {"a"}},
        {{"a", "--night", "--out", "x", "--out", "y"}, {{"night", ""}, {"out", "x"}, {"out", "y"}}, {"a"}},
        {{"-c", "-e", "utf8", "f"}, {{"comments", ""}, {"encoding", "utf8"}}, {"f"}},
        {{"-eutf16", "f"}, {{"encoding", "utf16"}}, {"f"}},
        {{"--", "--night", "-c"}, {}, {"--night", "-c"}},
        {{"-", "--out", "-"}, {{"out", "-"}}, {"-"}},
        {{}, {}, {}},
    };
    for (const auto& c : cases)
    {
        std::string line;
        for (const std::string& word : c.line)
            line += word + " ";
        const VaskTool::Args args = ParseLine(c.line);
        EXPECT_EQ(args.flags, c.flags) << line;
        EXPECT_EQ(args.operands, c.operands) << line;
    }
    const VaskTool::Args args = ParseLine({"--out", "x", "--out", "y"});
    EXPECT_TRUE(args.Has("out"));
    EXPECT_EQ(args.Value("out"), "y") << "the last one given";
    EXPECT_FALSE(args.Has("night"));
    EXPECT_EQ(args.Value("night", "fallback"), "fallback");
}

} // namespace
