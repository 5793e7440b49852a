/*
 * Checks what the archive reader accepts, what it refuses and what it keeps in memory. Bodies are
 * put together field by field with ArchiveWriter, compressed and given a header, written to a file
 * and loaded; good ones are then examined through their cabinets and instructions. Bad ones must
 * fail to load and leave an error text, whether the damage is in the file, the compressed stream,
 * the records or a name. The last test closes the circle by loading what MakePatch produces from
 * two real folders.
 */
#include "content/AddFileInstruction.h"
#include "content/Archive.h"
#include "content/ChangeFileInstruction.h"
#include "content/ContentTrees.h"
#include "content/RemoveFileInstruction.h"
#include "framework/core/VaskCommon.h"
#include "platform/AtomicFile.h"
#include "platform/Sha256.h"
#include "support/FileContents.h"
#include "support/PipeReads.h"
#include "support/TempDir.h"
#include "tools/mkpatch/ArchiveWriter.h"
#include "tools/mkpatch/PatchMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace Vask::DiffArchive;
using VaskTest::Tree;

namespace
{

// The 32 raw digest bytes, in the form an entry stores and FileHash points at.
std::string HashOf(const std::string& contents)
{
    auto digest = Vask::Sha256::Of(contents.data(), contents.size());
    return std::string(digest.begin(), digest.end());
}

class ArchiveReader : public ::testing::Test
{
  protected:
    // Overwrites the same file on each call, so one test can load many archives in turn. The
    // caller keeps the Archive, either to read its error or to load into it again.
    bool Load(const std::string& fileBytes, Archive* archive)
    {
        std::string path = mDir / "update.vzu";
        VaskTest::WriteFile(path, fileBytes);
        return archive->LoadFromFile(path);
    }
    // For tests that need just the verdict; the archive is gone when this returns.
    bool Load(const std::string& fileBytes)
    {
        Archive archive;
        return Load(fileBytes, &archive);
    }

    VaskTest::TempDir mDir;
};

// A body with an empty initial cabinet, one final entry and one ADD of it.
ArchiveWriter OneAdd()
{
    // Returned unfinished, so that a case can append to the body, ask for another version in
    // Finish or take the plain body and compress it itself.
    ArchiveWriter w;
    w.PutU32(0);
    w.PutU32(1);
    w.PutEntry(7, HashOf("hello"), L"sub/hello.txt");
    w.PutU32(1);
    w.PutTag("ADD ");
    w.PutU32(7);
    w.PutU32(5);
    w.PutBytes("hello");
    return w;
}

TEST_F(ArchiveReader, LoadsAnAddIntoAnEmptyFolder)
{
    Archive archive;
    ASSERT_TRUE(Load(OneAdd().Finish(), &archive)) << archive.GetError();
    EXPECT_EQ(archive.GetInitialCabinet().GetEntryCount(), 0u);
    ASSERT_EQ(archive.GetFinalCabinet().GetEntryCount(), 1u);
    // Looked up by the index written in the file, 7, although the entry is the first and only one.
    CabinetEntry* entry = archive.GetFinalCabinet().GetIndexedEntry(7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetName(), L"sub/hello.txt");
    EXPECT_EQ(entry->mAttributes, 0x80u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->FileHash()), 32), HashOf("hello"));
    // The lookup ignores case and must give the very same entry, not a copy.
    EXPECT_EQ(archive.GetFinalCabinet().FindEntry(L"SUB/Hello.TXT"), entry);
    ASSERT_EQ(archive.GetInstructions().size(), 1u);
    auto* add = dynamic_cast<AddFileInstruction*>(archive.GetInstructions()[0].get());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetFinalEntry(), entry);
    EXPECT_EQ(std::string(add->GetFileData().begin(), add->GetFileData().end()), "hello");
}

TEST_F(ArchiveReader, LoadsAnArchiveWithoutInstructions)
{
    // Names and indices have to be unique within one cabinet only: both cabinets use index 0 here.
    // Entries that no instruction mentions are accepted as well.
    ArchiveWriter w;
    w.PutU32(1);
    w.PutEntry(0, HashOf("x"), L"a");
    w.PutU32(1);
    w.PutEntry(0, HashOf("x"), L"A"); // the same name in the other cabinet is fine
    w.PutU32(0);
    Archive archive;
    ASSERT_TRUE(Load(w.Finish(), &archive)) << archive.GetError();
    EXPECT_TRUE(archive.GetInstructions().empty());
}

TEST_F(ArchiveReader, SurrogatePairsBecomeOneCharacterAndUtf8Paths)
{
    ArchiveWriter w;
    w.PutU32(0);
    w.PutU32(1);
    w.PutEntry(0, HashOf(""), L"d\u00e9j\u00e0/\U0001F600.txt");
    w.PutU32(0);
    Archive archive;
    ASSERT_TRUE(Load(w.Finish(), &archive)) << archive.GetError();
    CabinetEntry* entry = archive.GetFinalCabinet().GetIndexedEntry(0);
    ASSERT_NE(entry, nullptr);
    // Four letters, a slash, the emoji and ".txt" make 10 characters. The emoji takes two 16-bit
    // units in UTF-16, so counting units would give 11.
    EXPECT_EQ(entry->GetName().size(), 10u);
    EXPECT_EQ(entry->GetPath(), "d\xc3\xa9j\xc3\xa0/\xf0\x9f\x98\x80.txt");
}

// One file changed by a block and one added, both of `size` bytes of `fill`.
std::string ChangeAndAdd(size_t size, char fill)
{
    const std::string bytes(size, fill);
    ArchiveWriter w;
    w.PutU32(1);
    w.PutEntry(0, HashOf("old"), L"a");
    w.PutU32(2);
    // The block copies and skips nothing and inserts the fill, and the rest of the old file
    // follows, so the result is the fill and then "old".
    w.PutEntry(0, HashOf(bytes + "old"), L"a");
    w.PutEntry(1, HashOf(bytes), L"b");
    w.PutU32(2);
    w.PutTag("CHNG");
    w.PutU32(0);
    w.PutU32(0);
    w.PutU32(1);
    for (uint32_t field : {0u, 0u, 0u, uint32_t(size)})
        w.PutU32(field);
    w.PutBytes(bytes);
    w.PutTag("ADD ");
    w.PutU32(1);
    w.PutU32(uint32_t(size));
    w.PutBytes(bytes);
    return w.Finish();
}

// The instructions' bytes lie in the archive's body, whose storage goes back to the pool only
// with the archive: other archives loading and going meanwhile never overwrite them.
TEST_F(ArchiveReader, AnArchivesBytesOutliveOtherArchives)
{
    // Each body carries the fill twice, over 600,000 bytes. The archives are of equal size so that
    // storage given back too early would fit the next one and be overwritten with its fill.
    constexpr size_t kSize = 300000;
    Archive kept;
    ASSERT_TRUE(Load(ChangeAndAdd(kSize, 'k'), &kept)) << kept.GetError();
    // Each archive dies at the end of its round, which lets the next one take over its storage
    // while kept is still alive.
    for (char fill : {'x', 'y'})
    {
        Archive other;
        ASSERT_TRUE(Load(ChangeAndAdd(kSize, fill), &other)) << other.GetError();
    }
    Archive reloaded;
    // Loads full, half and full size into one archive, so its storage is handed back and taken
    // again with kept's bytes still in use.
    ASSERT_TRUE(Load(ChangeAndAdd(kSize, 'r'), &reloaded));
    ASSERT_TRUE(Load(ChangeAndAdd(kSize / 2, 's'), &reloaded)); // loading again gives the body back
    ASSERT_TRUE(Load(ChangeAndAdd(kSize, 't'), &reloaded));

    ASSERT_EQ(kept.GetInstructions().size(), 2u);
    // The order of the instructions is that of the records in the body: CHNG first, then ADD.
    auto* change = dynamic_cast<ChangeFileInstruction*>(kept.GetInstructions()[0].get());
    auto* add = dynamic_cast<AddFileInstruction*>(kept.GetInstructions()[1].get());
    ASSERT_TRUE(change && add);
    ASSERT_EQ(change->GetChangeBlocks().size(), 1u);
    // Compared whole, but reported short: the strings are long.
    const std::string expected(kSize, 'k');
    const auto& block = change->GetChangeBlocks()[0].data;
    EXPECT_TRUE(std::string(block.begin(), block.end()) == expected);
    EXPECT_TRUE(std::string(add->GetFileData().begin(), add->GetFileData().end()) == expected);

    // The bytes are applied as read.
    VaskTest::WriteTree(mDir / "target", {{"a", "old"}});
    // Running checks the bytes once more, since the changed and the added file must match the
    // hashes computed from the fill before anything was loaded.
    EXPECT_EQ(kept.RunInstructions(Vask::VaskCommon::UTF8StringToWString(mDir / "target")),
              Archive::kApplied);
    EXPECT_TRUE(VaskTest::ReadTree(mDir / "target") == (Tree{{"a", expected + "old"}, {"b", expected}}));
}

struct BadArchive
{
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // A function rather than a finished string, so the archive is built when its test runs and not
    // while the table is initialised.
    std::function<std::string()> make;
};

// One initial entry written by hand, with no final entries and no instructions, so the name is
// what decides. Taking raw 16-bit units lets a zero or an unpaired surrogate reach the file
// unchanged.
std::string WithName(const std::vector<uint16_t>& units)
{
    ArchiveWriter w;
    w.PutU32(1);
    w.PutU32(0);
    w.PutU32(0x80);
    w.PutBytes(std::string(32, 'h'));
    w.PutUnits(units);
    w.PutU32(0);
    w.PutU32(0);
    return w.Finish();
}

// Suits text without a zero unit: a literal is turned into a string up to its first zero, which is
// why NulInName lists its units one by one.
std::vector<uint16_t> Units(const std::u16string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

// The cases go from the header through the records and the stream to the names. Each needs its own
// refusal, as IsRefusedWithAReason asks for an error text as well as a failed load.
const BadArchive kBadArchives[] = {
    {"VersionOne", [] { return OneAdd().Finish(1); }},
    {"WrongSignature", [] { return "DIFFARCX" + OneAdd().Finish().substr(8); }},
    {"ByteAfterTheLastRecord",
     []
     {
         ArchiveWriter w = OneAdd();
         // Added to the body before compression, so the stream is sound and the extra byte is
         // found only by noticing that the counted records end before the body does.
         w.PutBytes("!");
         return w.Finish();
     }},
    {"NamesDifferingInCase",
     []
     {
         ArchiveWriter w;
         // FindEntry ignores case, so these two names would answer to the same lookup.
         w.PutU32(2);
         w.PutEntry(0, "", L"Data/File.txt");
         w.PutEntry(1, "", L"data/file.TXT");
         w.PutU32(0);
         w.PutU32(0);
         return w.Finish();
     }},
    {"DuplicateIndex",
     []
     {
         ArchiveWriter w;
         // Instructions refer to entries by index, so index 3 would stand for both a and b.
         w.PutU32(2);
         w.PutEntry(3, "", L"a");
         w.PutEntry(3, "", L"b");
         w.PutU32(0);
         w.PutU32(0);
         return w.Finish();
     }},
    {"ChangeOfAFinalOnlyIndex",
     []
     {
         ArchiveWriter w;
         w.PutU32(1);
         w.PutEntry(0, "", L"a");
         w.PutU32(1);
         w.PutEntry(5, "", L"a");
         w.PutU32(1);
         w.PutTag("CHNG");
         // CHNG names an initial entry and then a final one. Index 5 exists in the final cabinet,
         // but the initial one has only 0, so the first reference finds nothing.
         w.PutU32(5);
         w.PutU32(5);
         w.PutU32(0);
         return w.Finish();
     }},
    {"BodyCutInAChangeBlock",
     []
     {
         ArchiveWriter w;
         w.PutU32(1);
         w.PutEntry(0, "", L"a");
         w.PutU32(1);
         w.PutEntry(0, "", L"a");
         w.PutU32(1);
         w.PutTag("CHNG");
         w.PutU32(0);
         w.PutU32(0);
         w.PutU32(1);
         w.PutU32(10);
         w.PutU32(5);
         w.PutU32(0);
         // Announces 3 bytes of data where the body has only 2 left.
         w.PutU32(3);
         w.PutBytes("xy");
         return w.Finish();
     }},
    {"AddLongerThanTheBody",
     []
     {
         ArchiveWriter w;
         w.PutU32(0);
         w.PutU32(1);
         w.PutEntry(0, "", L"a");
         w.PutU32(1);
         w.PutTag("ADD ");
         w.PutU32(0);
         // Close to the top of 32 bits, so a bounds check that adds it to a position in 32 bits
         // would wrap: 16 + 0xFFFFFFF0 is 0. Comparing it with the bytes that remain avoids this.
         w.PutU32(0xFFFFFFF0u);
         w.PutBytes("abc");
         return w.Finish();
     }},
    {"NameLongerThanTheBody",
     []
     {
         ArchiveWriter w;
         w.PutU32(1);
         w.PutU32(0);
         w.PutU32(0x80);
         w.PutBytes(std::string(32, 'h'));
         // The length of the name in units, with no units after it. Two bytes for each make
         // 0xFFFFFFFE, so the length must be checked against the body before anything is reserved
         // or read.
         w.PutU32(0x7FFFFFFF);
         return w.Finish();
     }},
    {"UnknownTag",
     []
     {
         ArchiveWriter w;
         w.PutU32(0);
         w.PutU32(0);
         w.PutU32(1);
         w.PutTag("MOVE");
         w.PutU32(0);
         return w.Finish();
     }},
    {"DamagedStream",
     []
     {
         std::string file = OneAdd().Finish();
         // An exclusive or with a value other than zero changes the byte whatever it was, so the
         // file surely differs from the good one.
         file[14] ^= 0x55;
         return file;
     }},
    {"StreamWithoutItsEnd",
     []
     {
         std::string stream = ArchiveWriter::Compress(OneAdd().Body());
         // The stream is cut before the header is put in front, so the header stays whole and only
         // the end of the stream is lacking.
         return ArchiveWriter::WithHeader(stream.substr(0, stream.size() - 4));
     }},
    {"EmptyName", [] { return WithName({}); }},
    {"AbsoluteName", [] { return WithName(Units(u"/etc/passwd")); }},
    {"DriveName", [] { return WithName(Units(u"C:x")); }},
    {"DotDotName", [] { return WithName(Units(u"a/../../b")); }},
    {"DotName", [] { return WithName(Units(u"./a")); }},
    {"EmptyComponent", [] { return WithName(Units(u"a//b")); }},
    {"TrailingSlash", [] { return WithName(Units(u"a/")); }},
    {"Backslash", [] { return WithName(Units(u"a\\..\\b")); }},
    {"NulInName",
     [] {
         return WithName({u'a', 0, u'b'});
     }},
    {"LoneHighSurrogate",
     [] {
         // 0xD800 opens a pair and must be followed by a unit from 0xDC00 to 0xDFFF; the letter b
         // is not one. LoneLowSurrogate has the second half without a first.
         return WithName({u'a', 0xD800, u'b'});
     }},
    {"LoneLowSurrogate", [] { return WithName({0xDC00}); }},
};

class ArchiveRefusal : public ArchiveReader, public ::testing::WithParamInterface<BadArchive>
{
};

// Each test has its own Archive, so the error text can come only from this load.
TEST_P(ArchiveRefusal, IsRefusedWithAReason)
{
    Archive archive;
    EXPECT_FALSE(Load(GetParam().make(), &archive));
    EXPECT_FALSE(archive.GetError().empty());
}

INSTANTIATE_TEST_SUITE_P(Bodies, ArchiveRefusal, ::testing::ValuesIn(kBadArchives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveReader, EveryTruncationIsRefused)
{
    // Holds a CHNG with a block and an ADD, so the cuts fall in counts, entries, tags, block
    // fields and data alike. The block skips the 3 bytes of "old" and inserts "new".
    ArchiveWriter w;
    w.PutU32(1);
    w.PutEntry(0, HashOf("old"), L"a.txt");
    w.PutU32(2);
    w.PutEntry(0, HashOf("new"), L"a.txt");
    w.PutEntry(1, HashOf("b"), L"b.txt");
    w.PutU32(2);
    w.PutTag("CHNG");
    w.PutU32(0);
    w.PutU32(0);
    w.PutU32(1);
    w.PutU32(0);
    w.PutU32(3);
    w.PutU32(0);
    w.PutU32(3);
    w.PutBytes("new");
    w.PutTag("ADD ");
    w.PutU32(1);
    w.PutU32(1);
    w.PutBytes("b");
    const std::string file = w.Finish();
    // The whole file has to load first; otherwise the refusals below would prove nothing about the
    // cuts.
    ASSERT_TRUE(Load(file));
    for (size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(Load(file.substr(0, size))) << size;
    // Cutting the body itself (recompressed) at every length is refused too.
    const std::string& body = w.Body();
    // Compressing the shortened body again gives a complete stream, so the reader of the records
    // has to notice the cut itself. The last round drops just the final "b", which the ADD still
    // announces as 1 byte.
    for (size_t size = 0; size < body.size(); ++size)
        EXPECT_FALSE(Load(ArchiveWriter::WithHeader(ArchiveWriter::Compress(body.substr(0, size))))) << size;
}

// Each refused at its opening, saying why; the archive past the bound (its header at the front, the
// rest sparse) is refused by its size before any of it is read.
TEST_F(ArchiveReader, MissingFileFolderPipeAndHugeFileAreRefused)
{
    std::filesystem::create_directory(mDir / "folder.vzu");
    // A plain blocking open of a pipe for reading would wait until some process opened it for
    // writing, and the test would hang.
    ASSERT_EQ(mkfifo((mDir / "pipe.vzu").c_str(), 0600), 0);
    VaskTest::WriteFile(mDir / "huge.vzu", ArchiveWriter::WithHeader(ArchiveWriter::Compress("")));
    // One byte past the bound. The added part is a hole, so the file takes hardly any space on
    // disk.
    std::filesystem::resize_file(mDir / "huge.vzu", Vask::kMaxPlayerFolderFileSize + 1);
    const struct
    {
        const char* name;
        // The system's own texts for the error codes ENOENT, EISDIR, EINVAL and EFBIG, in the
        // order of the cases.
        const char* why;
    } cases[] = {{"absent.vzu", "No such file or directory"},
                 {"folder.vzu", "Is a directory"},
                 {"pipe.vzu", "Invalid argument"},
                 {"huge.vzu", "File too large"}};
    for (const auto& c : cases)
    {
        Archive archive;
        // Starts as true, so the check below fails unless the load really ran and returned false.
        bool loaded = true;
        EXPECT_TRUE(VaskTest::EndsWithoutAWriter(mDir / c.name,
                                                 [&] { loaded = archive.LoadFromFile(mDir / c.name); }))
            << c.name << " waited on";
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(archive.GetError(), "Cannot open " + (mDir / c.name) + ": " + c.why);
    }
}

TEST_F(ArchiveReader, ABodyOverTheCapIsRefused)
{
    ArchiveWriter w;
    w.PutU32(0);
    w.PutU32(1);
    w.PutEntry(0, "", L"zeros");
    w.PutU32(1);
    w.PutTag("ADD ");
    w.PutU32(0);
    w.PutU32(10 << 20);
    // 10 MiB of zeros compress to a small file, so the refusal has to come from the size of the
    // unpacked body and not from that of the file.
    w.PutBytes(std::string(10 << 20, '\0'));
    Archive archive;
    // Has to be set before loading. The cap is 1 MiB, a tenth of the data in the ADD.
    archive.SetMaxBodySize(1 << 20);
    EXPECT_FALSE(Load(w.Finish(), &archive));
    EXPECT_NE(archive.GetError().find("larger"), std::string::npos) << archive.GetError();
}

// mkpatch's archives load back with the cabinets and instructions of the two folders.
TEST_F(ArchiveReader, MadePatchesLoadBack)
{
    // Between them the two trees hold a file that stays, one that goes, two that change and one
    // that is added in a new folder. The nested file changes only in its middle, between two runs
    // of 3000 equal bytes.
    const Tree oldTree = {
        {"keep.txt", "same"},
        {"gone.txt", "bye"},
        {"change.txt", "The quick brown fox"},
        {"deep/nested/change.bin", std::string(3000, 'a') + "mid" + std::string(3000, 'b')}};
    const Tree newTree = {
        {"keep.txt", "same"},
        {"change.txt", "The quick red fox jumps"},
        {"deep/nested/change.bin", std::string(3000, 'a') + "MIDDLE" + std::string(3000, 'b')},
        {"new/folder/added.txt", "fresh"}};
    VaskTest::WriteTree(mDir / "old", oldTree);
    VaskTest::WriteTree(mDir / "new", newTree);
    std::string bytes, error;
    ASSERT_TRUE(MakePatch(mDir / "old", mDir / "new", false, &bytes, &error)) << error;
    Archive archive;
    ASSERT_TRUE(Load(bytes, &archive)) << archive.GetError();

    // Expects the indices to count from 0 in the order the tree is walked. An ASSERT in here
    // leaves just the lambda, so the test goes on to the next check.
    auto checkCabinet = [](const FileCabinet& cabinet, const Tree& tree)
    {
        ASSERT_EQ(cabinet.GetEntryCount(), tree.size());
        int index = 0;
        for (const auto& [name, contents] : tree)
        {
            CabinetEntry* entry = cabinet.GetIndexedEntry(index++);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetPath(), name);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->FileHash()), 32), HashOf(contents))
                << name;
        }
    };
    checkCabinet(archive.GetInitialCabinet(), oldTree);
    checkCabinet(archive.GetFinalCabinet(), newTree);

    // Gathers the instructions by path, so their order in the archive does not matter. keep.txt is
    // in both cabinets yet must not appear, because equal files need no instruction.
    std::map<std::string, std::string> kinds;
    for (const auto& instruction : archive.GetInstructions())
    {
        if (auto* change = dynamic_cast<ChangeFileInstruction*>(instruction.get()))
            kinds[change->GetInitialEntry()->GetPath()] = "change";
        else if (auto* remove = dynamic_cast<RemoveFileInstruction*>(instruction.get()))
            kinds[remove->GetInitialEntry()->GetPath()] = "remove";
        else if (auto* add = dynamic_cast<AddFileInstruction*>(instruction.get()))
            kinds[add->GetFinalEntry()->GetPath()] = "add";
    }
    EXPECT_EQ(kinds, (std::map<std::string, std::string>{{"change.txt", "change"},
                                                         {"deep/nested/change.bin", "change"},
                                                         {"gone.txt", "remove"},
                                                         {"new/folder/added.txt", "add"}}));

    // With an empty old folder name and the flag set, the patch starts from nothing: the initial
    // cabinet is empty and each of the four new files has an instruction, keep.txt among them.
    ASSERT_TRUE(MakePatch("", mDir / "new", true, &bytes, &error)) << error;
    Archive global;
    ASSERT_TRUE(Load(bytes, &global)) << global.GetError();
    EXPECT_EQ(global.GetInitialCabinet().GetEntryCount(), 0u);
    EXPECT_EQ(global.GetInstructions().size(), newTree.size());
}

} // namespace
