/*
 * Turns a FontData into the bytes of the binary font file and puts them on disk. EncodeFontBinary
 * pushes each field through a ByteWriter, which appends to the caller's string, in the order
 * FontData::LoadBinary consumes them. The format has no field tags, so a field added, dropped or
 * moved here must change in the reader as well. SaveFontBinary encodes in memory first, so data
 * that does not fit is refused before a file is touched.
 */
#include "framework/graphics/FontBinaryWriter.h"

#include "framework/graphics/FontBinaryFormat.h"
#include "framework/graphics/FontData.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// Appends to a string it does not own, which must outlive it. Numbers go low byte first whatever
// the machine's byte order: U32(0x11223344) appends 44 33 22 11.
class ByteWriter
{
  public:
    explicit ByteWriter(std::string* out) : mOut(out) {}

    void U8(uint8_t value) { mOut->push_back(char(value)); }
    void U16(uint16_t value)
    {
        U8(uint8_t(value));
        U8(uint8_t(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(uint16_t(value));
        U16(uint16_t(value >> 16));
    }
    void I32(int32_t value) { U32(uint32_t(value)); }
    bool String(const std::string& text)
    {
        if (text.size() > 0xFFFF)
            return false;
        U16(uint16_t(text.size()));
        mOut->append(text);
        return true;
    }
    // On failure the count and the strings before the refused one are already appended, so the
    // caller must give up the whole encoding.
    bool StringVector(const std::vector<std::string>& texts)
    {
        if (texts.size() > 0xFFFF)
            return false;
        U16(uint16_t(texts.size()));
        for (const std::string& text : texts)
            if (!String(text))
                return false;
        return true;
    }
    void Color4(const Color& color)
    {
        I32(color.mRed);
        I32(color.mGreen);
        I32(color.mBlue);
        I32(color.mAlpha);
    }

  private:
    std::string* mOut;
};

bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool EncodeFontBinary(const FontData& data, const std::string& resourceDir, std::string* bytes,
                      std::string* error)
{
    bytes->clear();
    // The reader takes this count as a signed 16-bit number, so the limit is 32767 and not 65535.
    if (data.mFontLayerList.size() > 0x7FFF)
        return Fail(error, "too many layers");
    ByteWriter out(bytes);
    out.U32(FontBinaryFormat::kSignature);
    out.I32(data.mDefaultPointSize);
    out.U32(uint32_t(data.mCharMap.size()));
    for (const CharMapping& entry : data.mCharMap)
    {
        out.U16(entry.mFrom);
        out.U16(entry.mTo);
    }
    out.U16(uint16_t(data.mFontLayerList.size()));
    for (const FontLayer& layer : data.mFontLayerList)
    {
        if (!out.String(layer.mLayerName) || !out.StringVector(layer.mRequiredTags) ||
            !out.StringVector(layer.mExcludedTags))
            return Fail(error, "layer " + layer.mLayerName + ": name or tags too long");
        if (layer.mCharData.size() > 0xFFFF || layer.mKerningData.size() > 0xFFFF)
            return Fail(error, "layer " + layer.mLayerName + ": more than 65535 characters or kerning pairs");
        out.U16(uint16_t(layer.mCharData.size()));
        for (const CharData& record : layer.mCharData)
        {
            out.U16(record.mChar);
            // Padding that the reader skips; with it a record is 2 + 2 + 8 * 4 = 36 bytes, which
            // is kCharDataSize.
            out.U16(0);
            out.I32(record.mImageRect.mX);
            out.I32(record.mImageRect.mY);
            out.I32(record.mImageRect.mWidth);
            out.I32(record.mImageRect.mHeight);
            out.I32(record.mOffset.mX);
            out.I32(record.mOffset.mY);
            out.I32(record.mWidth);
            out.I32(record.mOrder);
        }
        out.U16(uint16_t(layer.mKerningData.size()));
        for (const KernPair& pair : layer.mKerningData)
        {
            out.U32(pair.mKey);
            // A negative offset keeps its bit pattern: -2 goes out as 0xFFFE and the reader's I16
            // makes it -2 again.
            out.U16(uint16_t(pair.mOffset));
            out.U16(0);
        }
        out.Color4(layer.mColorMult);
        out.Color4(layer.mColorAdd);
        std::string imageName = layer.mImageFileName;
        if (!resourceDir.empty() && imageName.compare(0, resourceDir.size(), resourceDir) == 0)
            imageName.erase(0, resourceDir.size());
        if (!out.String(imageName))
            return Fail(error, "layer " + layer.mLayerName + ": image name too long");
        out.I32(layer.mDrawMode);
        out.I32(layer.mOffset.mX);
        out.I32(layer.mOffset.mY);
        out.I32(layer.mSpacing);
        out.I32(layer.mMinPointSize);
        out.I32(layer.mMaxPointSize);
        out.I32(layer.mPointSize);
        out.I32(layer.mAscent);
        out.I32(layer.mAscentPadding);
        out.I32(layer.mHeight);
        out.I32(layer.mDefaultHeight);
        out.I32(layer.mLineSpacingOffset);
        out.I32(layer.mBaseOrder);
        out.U8(layer.mUseAlphaCorrection ? 1 : 0);
        out.I32(layer.mMaxCharHeight);
        out.I32(layer.mMaxCharOffsetY);
    }
    out.U32(FontBinaryFormat::kSignature);
    return true;
}

bool SaveFontBinary(const FontData& data, const std::string& path, const std::string& resourceDir,
                    std::string* error)
{
    std::string bytes;
    if (!EncodeFontBinary(data, resourceDir, &bytes, error))
        return false;
    // The file lies beside path so that the rename stays within one file system. mkstemp fills in
    // the Xs in place, and temp then holds the real name for rename and unlink.
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return Fail(error, "cannot create a temporary file beside " + path);
    // mkstemp creates the file for its owner alone; 0644 lets other users read the font.
    bool ok = fchmod(fd, 0644) == 0;
    size_t written = 0;
    while (ok && written < bytes.size())
    {
        // write may take fewer bytes than asked, so the loop continues after those already
        // written.
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        ok = n > 0;
        if (ok)
            written += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    // close stands first in the condition so that it runs even when an earlier step failed.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        unlink(temp.c_str());
        return Fail(error, "cannot write " + path);
    }
    return true;
}

} // namespace Vask
