#include "content/Archive.h"

#include "content/AddFileInstruction.h"
#include "content/BufferPool.h"
#include "content/ChangeFileInstruction.h"
#include "content/EntryName.h"
#include "content/FolderTree.h"
#include "content/RemoveFileInstruction.h"
#include "content/ReplaceFolder.h"
#include "content/ZipIn.h"
#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask::DiffArchive
{

namespace
{

constexpr size_t kReadPiece = 2048;

uint32_t LittleEndian(const unsigned char* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool ReadU32(ZipIn* stream, uint32_t* value)
{
    unsigned char bytes[4];
    if (stream->ReadData(bytes, 4, 1) != 1)
        return false;
    *value = LittleEndian(bytes);
    return true;
}

// The most a body can inflate to from `compressed` bytes: deflate never expands a byte to more
// than 1032, and the cap stands above that.
size_t BodySizeBound(FILE* file, size_t maxBodySize)
{
    struct stat info;
    const long position = std::ftell(file);
    if (fstat(fileno(file), &info) != 0 || position < 0 || info.st_size < position)
        return 0;
    const auto compressed = static_cast<unsigned long long>(info.st_size - position);
    return static_cast<size_t>(std::min<unsigned long long>(maxBodySize, compressed * 1032 + 1024));
}

// Removes the working folder on every way out, unless it was swapped in.
class WorkingFolder
{
  public:
    explicit WorkingFolder(const std::string& pattern)
    {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            mPath = name.data();
    }
    ~WorkingFolder()
    {
        if (!mPath.empty())
            RemoveTree(mPath);
    }
    const std::string& Path() const { return mPath; }

  private:
    std::string mPath;
};

} // namespace

Archive::~Archive()
{
    Clear();
}

void Archive::Clear()
{
    mInstructions.clear();
    mInitialCabinet.RemoveAllEntries();
    mFinalCabinet.RemoveAllEntries();
    // The instructions pointing into the body are gone: its storage can serve the next ring.
    if (gUsingBufferPool && !mBody.empty())
        BufferPool::Instance().GiveBack(std::move(mBody));
    mBody = ByteVector();
}

bool Archive::Fail(const std::string& error)
{
    if (mError.empty())
        mError = error;
    return false;
}

bool Archive::LoadFromFile(const std::string& path)
{
    return LoadFromFile(VaskCommon::UTF8StringToWString(path));
}

bool Archive::LoadFromFile(const std::wstring& path)
{
    Clear();
    mError.clear();
    // A regular file within the player folders' bound (downloads end well below it), opened without
    // waiting: a pipe in its place fails at once.
    const std::string name = VaskCommon::WStringToUTF8String(path);
    const int fd = OpenRegularFileForReading(name);
    FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!file)
    {
        if (fd >= 0)
            close(fd);
        return Fail("Cannot open " + name + ": " + std::strerror(errno));
    }
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header ||
        std::memcmp(header, "DIFFARCH", 8) != 0 || LittleEndian(header + 8) != 0)
    {
        std::fclose(file);
        return Fail("Not a version 0 patch archive: " + VaskCommon::WStringToUTF8String(path));
    }
    return LoadFileVersion0(file);
}

bool Archive::LoadFileVersion0(FILE* file)
{
    // The ring that receives the body is sized once, from the file's size (with room for the
    // last inflate call's output area): it never grows and copies as the body comes in. Only the
    // pages the body fills are touched.
    if (const size_t bound = BodySizeBound(file, mMaxBodySize); bound > 0)
        BufferPool::Instance().Reserve(bound + ZipIn::kOutputPiece + 1);
    ZipIn stream(2);
    stream.SetMaxOutput(mMaxBodySize);
    unsigned char piece[kReadPiece];
    bool readError = false;
    for (;;)
    {
        size_t got = std::fread(piece, 1, sizeof piece, file);
        if (got > 0 && stream.AddData(piece, 1, got) != got)
            break;
        if (got < sizeof piece)
        {
            readError = std::ferror(file) != 0;
            break;
        }
    }
    stream.Flush();
    std::fclose(file);
    if (readError)
        return Fail("Read error");
    if (stream.TooLarge())
        return Fail("The body is larger than " + std::to_string(mMaxBodySize) + " bytes");
    if (stream.Failed())
        return Fail("The compressed body is damaged");
    if (!stream.StreamEnded())
        return Fail("The compressed body is cut short");

    // The whole body is inflated before the first read, so it lies in one piece from the ring's
    // start and the instructions' bytes are read in place; the archive keeps the ring's storage
    // as its body, whatever the outcome.
    struct KeepBody
    {
        ZipIn& stream;
        ByteVector& body;
        ~KeepBody() { body = stream.ReleaseOutput(); }
    } keep{stream, mBody};
    if (!ReadCabinetVersion0(&stream, &mInitialCabinet) || !ReadCabinetVersion0(&stream, &mFinalCabinet))
        return false;
    uint32_t count = 0;
    if (!ReadU32(&stream, &count))
        return Fail("The instruction count is missing");
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadInstruction(&stream))
            return Fail("Instruction " + std::to_string(i) + " is damaged");
    }
    if (stream.GetDataAvailable() != 0)
        return Fail("Bytes follow the last instruction");
    return true;
}

bool Archive::ReadCabinetVersion0(ZipIn* stream, FileCabinet* cabinet)
{
    uint32_t count = 0;
    if (!ReadU32(stream, &count))
        return Fail("A cabinet's entry count is missing");
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t index = 0, attributes = 0, nameLength = 0;
        unsigned char hash[CabinetEntry::kHashSize];
        if (!ReadU32(stream, &index) || !ReadU32(stream, &attributes) ||
            stream->ReadData(hash, sizeof hash, 1) != 1 || !ReadU32(stream, &nameLength))
            return Fail("A cabinet entry is cut short");
        if (nameLength > stream->GetDataAvailable() / 2)
            return Fail("A cabinet entry's name runs past the end");
        std::vector<uint16_t> units(nameLength);
        for (uint16_t& unit : units)
        {
            unsigned char b[2];
            stream->ReadData(b, 2, 1);
            unit = uint16_t(b[0] | b[1] << 8);
        }
        std::wstring name;
        if (!DecodeEntryName(units, &name) || !IsSafeEntryName(name))
            return Fail("A cabinet entry's name is not a safe relative path");
        CabinetEntry* entry = nullptr;
        if (!cabinet->AddEntry(name, &entry))
            return Fail("Two cabinet entries share the name " + VaskCommon::WStringToUTF8String(name));
        entry->mAttributes = attributes;
        entry->SetFileHash(hash);
        if (index > uint32_t(INT32_MAX) || !cabinet->SetIndex(entry, int(index)))
            return Fail("Two cabinet entries share the index " + std::to_string(index));
    }
    return true;
}

bool Archive::ReadInstruction(ZipIn* stream)
{
    uint32_t tag = 0, first = 0;
    if (!ReadU32(stream, &tag) || !ReadU32(stream, &first))
        return false;
    auto indexed = [](const FileCabinet& cabinet, uint32_t index)
    { return index > uint32_t(INT32_MAX) ? nullptr : cabinet.GetIndexedEntry(int(index)); };
    if (tag == kTagChange)
    {
        uint32_t second = 0, blocks = 0;
        CabinetEntry* initial = indexed(mInitialCabinet, first);
        if (!initial || !ReadU32(stream, &second))
            return false;
        CabinetEntry* final = indexed(mFinalCabinet, second);
        if (!final || !ReadU32(stream, &blocks))
            return false;
        auto change = std::make_unique<ChangeFileInstruction>(initial, final);
        for (uint32_t b = 0; b < blocks; ++b)
        {
            ChangeFileInstruction::ChangeBlockInfo block;
            if (!ReadU32(stream, &block.copyUpTo) || !ReadU32(stream, &block.skipLength) ||
                !ReadU32(stream, &block.reserved) || !ReadU32(stream, &block.dataSize) ||
                !stream->ReadSpan(block.dataSize, &block.data))
                return false;
            change->AddChangeBlock(std::move(block));
        }
        mInstructions.push_back(std::move(change));
        return true;
    }
    if (tag == kTagRemove)
    {
        CabinetEntry* initial = indexed(mInitialCabinet, first);
        if (!initial)
            return false;
        mInstructions.push_back(std::make_unique<RemoveFileInstruction>(initial));
        return true;
    }
    if (tag == kTagAdd)
    {
        CabinetEntry* final = indexed(mFinalCabinet, first);
        uint32_t size = 0;
        std::span<const unsigned char> data;
        if (!final || !ReadU32(stream, &size) || !stream->ReadSpan(size, &data))
            return false;
        auto add = std::make_unique<AddFileInstruction>(final);
        add->SetFileView(data);
        mInstructions.push_back(std::move(add));
        return true;
    }
    return false;
}

int Archive::RunInstructions(const std::wstring& targetFolder)
{
    std::string target = VaskCommon::WStringToUTF8String(targetFolder);
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (target.empty() || target[0] != '/')
        return kNotApplied;
    RecoverFolderSwap(target);
    if (!IsRealDirectory(target))
        return kNotApplied;
    const std::string parent = ParentOf(target);
    const std::string prefix = "." + BaseNameOf(target) + ".work.";
    RemoveEntriesWithPrefix(parent, prefix);

    // The working copy lives beside the target, private to this user: on the target's file
    // system (which the temporary folder often is not), so the finished copy is swapped in by a
    // rename and the target is never half emptied or half copied.
    WorkingFolder working(parent + "/" + prefix + "XXXXXX");
    if (working.Path().empty() || !VaskCommon::CopyDirectory(target, working.Path()))
        return kNotApplied;
    const std::wstring folder = VaskCommon::UTF8StringToWString(working.Path());
    for (auto& instruction : mInstructions)
    {
        if (!instruction->VerifyInitialState(folder))
            return kNotApplied;
    }
    for (auto& instruction : mInstructions)
        instruction->Execute(folder);
    for (auto& instruction : mInstructions)
    {
        if (!instruction->VerifyFinalState(folder))
            return kBadResult;
    }
    // The files are not synced one by one (that would dominate the run); a killed process
    // cannot lose them.
    return ReplaceFolder(working.Path(), target) ? kApplied : kBadResult;
}

} // namespace Vask::DiffArchive
