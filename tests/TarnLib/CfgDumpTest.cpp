// Runs the cfgdump tool on generated UTF-16LE fixtures and compares the item sequence.

#include "TarnLib/TempTextDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#ifdef VASK_CFGDUMP

namespace Vask
{
namespace
{

// The output holds stdout and stderr together. The status stays -1 if the pipe could not be opened
// or the process did not exit normally.
struct DumpResult
{
    std::string output;
    int status = -1;
};

// The arguments reach the shell as they are, so callers quote their paths themselves.
DumpResult RunCfgDump(const std::string& args)
{
    DumpResult result;
    const std::string command = std::string("'") + VASK_CFGDUMP + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char chunk[4096];
    size_t got;
    // The output is read to its end before pclose, so a full pipe cannot block the tool. The chunk
    // has no terminator, hence the append by length.
    while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        result.output.append(chunk, got);
    const int status = pclose(pipe);
    // pclose returns a wait status, from which the exit code has to be extracted.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(CfgDumpTest, PrintsTheItemSequenceAcrossIncludes)
{
    TestSupport::TempTextDir dir;
    // The text mixes both kinds of line ending. Quotes protect ";", "//" and braces, "+" joins two
    // quoted pieces, and "sub/../more.cfg" must lead to levels/more.cfg although the test writes
    // nothing into a "sub" folder.
    const std::string main =
        dir.WriteUtf16("levels/stages.cfg", L"// stage list\r\n"
                                            L"Count: 3\r\n"
                                            L"Stage \"The  First\"+ \" One\"\n"
                                            L"{\n"
                                            L"  Name: \"a; b // c {x}\"; Size: 10;Empty:;\n"
                                            L"  /* a comment\n     over lines */ Level Alpha {\n"
                                            L"    includefile: sub/../more.cfg\n"
                                            L"  }\n"
                                            L"  Script: [\n"
                                            L"    first line // dropped\n"
                                            L"    a[1] = b]c; /* dropped too */\n"
                                            L"  ]  \n"
                                            L"\n"
                                            L"  Long: one \\\n two\n"
                                            L"  Note: x /* short */ y\n"
                                            L"}\n"
                                            L"Plain\n"
                                            L"{\n"
                                            L"}\n"
                                            L"Tail: end");
    // Include paths count from the folder of the including file, and the keyword is accepted in
    // any case. The empty file adds no item, and the last line of last.cfg counts without a line
    // feed.
    dir.WriteUtf16("levels/more.cfg", L"Inner: 5 // trailing\n"
                                      L"IncludeFile: deep/empty.cfg\n"
                                      L"INCLUDEFILE: last.cfg\n"
                                      L"After: 6\n");
    dir.WriteUtf16("levels/deep/empty.cfg", L"");
    dir.WriteUtf16("levels/last.cfg", L"Last: no final line feed");

    const DumpResult result = RunCfgDump("'" + main + "'");
    EXPECT_EQ(result.status, 0);
    // Included items appear in the place of the include line: Last comes between Inner and After.
    // An unquoted group name keeps the blank before its brace, as in "Alpha ". In Script the "]"
    // within a line does not end the block, and the line feed is printed as an escape. Removing a
    // continuation or a comment leaves the blanks on both sides, so "one  two" has two.
    EXPECT_EQ(result.output, "key \"Count\" \"3\"\n"
                             "group \"Stage\" \"The  First One\"\n"
                             "key \"Name\" \"\\\"a; b // c {x}\\\"\"\n"
                             "key \"Size\" \"10\"\n"
                             "key \"Empty\" \"\"\n"
                             "group \"Level\" \"Alpha \"\n"
                             "key \"Inner\" \"5\"\n"
                             "key \"Last\" \"no final line feed\"\n"
                             "key \"After\" \"6\"\n"
                             "end \"Level\"\n"
                             "key \"Script\" \"first line \\n    a[1] = b]c;\"\n"
                             "key \"Long\" \"one  two\"\n"
                             "key \"Note\" \"x  y\"\n"
                             "end \"Stage\"\n"
                             "group \"Plain\" \"\"\n"
                             "end \"Plain\"\n"
                             "key \"Tail\" \"end\"\n");
}

TEST(CfgDumpTest, EndsWithTheErrorAndItsTrail)
{
    TestSupport::TempTextDir dir;
    const std::string main = dir.WriteUtf16("stages.cfg", L"A: 1\n"
                                                          L"Group {\n"
                                                          L"  IncludeFile: common.cfg\n"
                                                          L"  B: 2\n");
    // The first brace closes the group that stages.cfg opened, which is allowed across files. The
    // second finds no open group, so the run stops with status 1 and B is never printed.
    dir.WriteUtf16("common.cfg", L"C: 3\n}\n}\n");

    const DumpResult result = RunCfgDump("'" + main + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "key \"A\" \"1\"\n"
                             "group \"Group\" \"\"\n"
                             "key \"C\" \"3\"\n"
                             "end \"Group\"\n"
                             "error: \"Unexpected } (stages.cfg:3)(common.cfg:2)\"\n");

    const DumpResult missing = RunCfgDump("--throw '" + dir.Path("none.cfg") + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "error: \"Unable to open file: " + dir.Path("none.cfg") + " (none.cfg:0)\"\n");
}

} // namespace
} // namespace Vask

#endif
