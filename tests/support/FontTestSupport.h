/*
 * Lets font code be tested without real images and compares two loaded fonts part by part. The
 * fake loader takes the place of the global font image loader while it lives, hands out sized
 * references without pixels and notes each path asked for. The comparison goes from the font down
 * to its layers, and from each layer to its characters and kerning. Differences are mostly
 * reported without stopping, so one run shows many of them.
 */
#pragma once

#include "framework/graphics/FontData.h"
#include "framework/graphics/FontImageLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VaskTest
{

// Installs itself as the font image loader for its lifetime. Every path gives an image of a
// fixed size, one per path (as the shared-image table would), except the paths in mMissing.
class FakeFontImageLoader : public Vask::FontImageLoader
{
  public:
    // The global loader holds this raw pointer. Keep one instance at a time, since the destructor
    // sets the loader to null and does not bring back an earlier one.
    explicit FakeFontImageLoader(int width = 256, int height = 128) : mWidth(width), mHeight(height)
    {
        Vask::SetFontImageLoader(this);
    }
    ~FakeFontImageLoader() override { Vask::SetFontImageLoader(nullptr); }
    // A copy would clear the global loader when it is destroyed, while the first object is still
    // in use.
    FakeFontImageLoader(const FakeFontImageLoader&) = delete;
    FakeFontImageLoader& operator=(const FakeFontImageLoader&) = delete;

    Vask::FontImageRef GetSharedImage(const std::string& path) override
    {
        // Noted before the lookup, so missing paths and repeated requests are in the list too.
        mRequests.push_back(path);
        if (mMissing.count(path))
            return Vask::FontImageRef();
        // The first request for a path inserts a null holder, which is then filled. Later requests
        // find the same one, so references to one path share a pointer and those to different
        // paths do not.
        std::shared_ptr<int>& holder = mImages[path];
        if (!holder)
            holder = std::make_shared<int>(0);
        return Vask::FontImageRef(nullptr, mWidth, mHeight, holder);
    }
    std::string GetResourceDir() override { return mResourceDir; }

    // Read at each request, so a change applies to the images given from then on.
    int mWidth;
    int mHeight;
    std::string mResourceDir;
    std::set<std::string> mMissing;
    std::vector<std::string> mRequests;
    // Keeps the holders alive as long as the loader, even when no font refers to them any more.
    std::map<std::string, std::shared_ptr<int>> mImages;
};

inline void ExpectSameLayer(const Vask::FontLayer& a, const Vask::FontLayer& b)
{
    SCOPED_TRACE("layer " + a.mLayerName);
    EXPECT_EQ(a.mLayerName, b.mLayerName);
    EXPECT_EQ(a.mRequiredTags, b.mRequiredTags);
    EXPECT_EQ(a.mExcludedTags, b.mExcludedTags);
    // Sizes are asserted because the loop indexes both lists by the length of the first. A failure
    // leaves this function only, and the caller goes on to the next layer.
    ASSERT_EQ(a.mCharData.size(), b.mCharData.size());
    for (size_t i = 0; i < a.mCharData.size(); ++i)
    {
        const Vask::CharData& x = a.mCharData[i];
        const Vask::CharData& y = b.mCharData[i];
        // Puts the character's number in each failure message, such as "character 65" for A.
        SCOPED_TRACE("character " + std::to_string(x.mChar));
        EXPECT_EQ(x.mChar, y.mChar);
        EXPECT_EQ(x.mImageRect.mX, y.mImageRect.mX);
        EXPECT_EQ(x.mImageRect.mY, y.mImageRect.mY);
        EXPECT_EQ(x.mImageRect.mWidth, y.mImageRect.mWidth);
        EXPECT_EQ(x.mImageRect.mHeight, y.mImageRect.mHeight);
        EXPECT_EQ(x.mOffset.mX, y.mOffset.mX);
        EXPECT_EQ(x.mOffset.mY, y.mOffset.mY);
        EXPECT_EQ(x.mWidth, y.mWidth);
        EXPECT_EQ(x.mOrder, y.mOrder);
    }
    ASSERT_EQ(a.mKerningData.size(), b.mKerningData.size());
    // Pairs are compared by position, so the same kerning in another order counts as different.
    for (size_t i = 0; i < a.mKerningData.size(); ++i)
    {
        EXPECT_EQ(a.mKerningData[i].mKey, b.mKerningData[i].mKey);
        EXPECT_EQ(a.mKerningData[i].mOffset, b.mKerningData[i].mOffset);
    }
    EXPECT_EQ(a.mColorMult, b.mColorMult);
    EXPECT_EQ(a.mColorAdd, b.mColorAdd);
    EXPECT_EQ(a.mImageFileName, b.mImageFileName);
    // Asks whether both layers hold the same image, beyond the equal file names checked above.
    EXPECT_TRUE(a.mImage.SameAs(b.mImage));
    EXPECT_EQ(a.mDrawMode, b.mDrawMode);
    EXPECT_EQ(a.mOffset.mX, b.mOffset.mX);
    EXPECT_EQ(a.mOffset.mY, b.mOffset.mY);
    EXPECT_EQ(a.mSpacing, b.mSpacing);
    EXPECT_EQ(a.mMinPointSize, b.mMinPointSize);
    EXPECT_EQ(a.mMaxPointSize, b.mMaxPointSize);
    EXPECT_EQ(a.mPointSize, b.mPointSize);
    EXPECT_EQ(a.mAscent, b.mAscent);
    EXPECT_EQ(a.mAscentPadding, b.mAscentPadding);
    EXPECT_EQ(a.mHeight, b.mHeight);
    EXPECT_EQ(a.mDefaultHeight, b.mDefaultHeight);
    EXPECT_EQ(a.mLineSpacingOffset, b.mLineSpacingOffset);
    EXPECT_EQ(a.mBaseOrder, b.mBaseOrder);
    EXPECT_EQ(a.mUseAlphaCorrection, b.mUseAlphaCorrection);
    EXPECT_EQ(a.mMaxCharHeight, b.mMaxCharHeight);
    EXPECT_EQ(a.mMaxCharOffsetY, b.mMaxCharOffsetY);
}

// Everything the binary file holds: point size, character map and the layers in order.
inline void ExpectSameFont(const Vask::FontData& a, const Vask::FontData& b)
{
    EXPECT_EQ(a.mInitialized, b.mInitialized);
    EXPECT_EQ(a.mDefaultPointSize, b.mDefaultPointSize);
    ASSERT_EQ(a.mCharMap.size(), b.mCharMap.size());
    for (size_t i = 0; i < a.mCharMap.size(); ++i)
    {
        EXPECT_EQ(a.mCharMap[i].mFrom, b.mCharMap[i].mFrom);
        EXPECT_EQ(a.mCharMap[i].mTo, b.mCharMap[i].mTo);
    }
    // Equal lengths let the loop below test only the first iterator for the end.
    ASSERT_EQ(a.mFontLayerList.size(), b.mFontLayerList.size());
    auto x = a.mFontLayerList.begin();
    auto y = b.mFontLayerList.begin();
    for (; x != a.mFontLayerList.end(); ++x, ++y)
        ExpectSameLayer(*x, *y);
    // Equal sizes, together with each key of the first map being found in the second, mean that
    // the key sets are the same.
    ASSERT_EQ(a.mFontLayerMap.size(), b.mFontLayerMap.size());
    for (const auto& entry : a.mFontLayerMap)
    {
        auto found = b.mFontLayerMap.find(entry.first);
        ASSERT_NE(found, b.mFontLayerMap.end()) << entry.first;
        // The mapped values only lead to layers, so the names they reach are compared and not the
        // values themselves.
        EXPECT_EQ(found->second->mLayerName, entry.second->mLayerName);
    }
}

} // namespace VaskTest
