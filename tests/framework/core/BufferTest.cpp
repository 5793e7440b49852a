/*
 * Checks that Buffer owns a copy of the bytes it is given and decodes them from UTF-8 without
 * losing text around bad input.
 */
#include "framework/core/Buffer.h"

#include <gtest/gtest.h>

using Vask::Buffer;

namespace
{

std::wstring Decode(std::initializer_list<unsigned char> bytes)
{
    std::vector<unsigned char> data(bytes);
    Buffer buffer;
    buffer.SetData(data.data(), int(data.size()));
    return buffer.UTF8ToWideString();
}

} // namespace

TEST(Buffer, SetDataCopiesAndClearEmpties)
{
    Buffer buffer;
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_EQ(buffer.UTF8ToWideString(), L"");

    unsigned char bytes[5] = {1, 2, 3, 4, 5};
    buffer.SetData(bytes, 5);
    EXPECT_EQ(buffer.GetDataLen(), 5);
    ASSERT_NE(buffer.GetDataPtr(), nullptr);
    EXPECT_NE(buffer.GetDataPtr(), bytes);
    bytes[0] = 9;
    EXPECT_EQ(buffer.GetDataPtr()[0], 1);
    EXPECT_EQ(buffer.GetDataPtr()[4], 5);

    // Replacing with the buffer's own bytes keeps them.
    buffer.SetData(buffer.GetDataPtr() + 1, 3);
    EXPECT_EQ(buffer.GetDataLen(), 3);
    // The source lay inside the buffer's own storage, {1, 2, 3, 4, 5} from index 1, so SetData
    // must not give up the old bytes before it has copied 2, 3, 4.
    EXPECT_EQ(buffer.GetDataPtr()[0], 2);

    buffer.Clear();
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
    EXPECT_EQ(buffer.GetDataLen(), 0);

    // A null source or a negative length leaves the buffer empty.
    buffer.SetData(nullptr, 4);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    buffer.SetData(bytes, -1);
    EXPECT_EQ(buffer.GetDataLen(), 0);
}

TEST(Buffer, UTF8ToWideString)
{
    // One leading byte order mark is dropped; a later one, or a second at the start, stays as
    // text.
    EXPECT_EQ(Decode({0xEF, 0xBB, 0xBF, 0x41}), L"A");
    EXPECT_EQ(Decode({0x41, 0xEF, 0xBB, 0xBF}), L"A\uFEFF");
    EXPECT_EQ(Decode({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF}), L"\uFEFF");
    // A bad sequence becomes U+FFFD and the text after it is kept.
    EXPECT_EQ(Decode({0x41, 0xFF, 0x42}), L"A\uFFFDB");
    EXPECT_EQ(Decode({0x41, 0xC3}), L"A\uFFFD");
    // ED A0 80 would encode a surrogate, which UTF-8 forbids, so each of its three bytes becomes
    // its own U+FFFD.
    EXPECT_EQ(Decode({0xEF, 0xBB, 0xBF, 0xED, 0xA0, 0x80, 0x41}), L"\uFFFD\uFFFD\uFFFDA");
    EXPECT_EQ(Decode({'c', 'a', 'f', 0xC3, 0xA9, '!'}), L"caf\u00E9!");
    // A zero byte does not end the text. The expected string needs its explicit length 3 to hold
    // it too.
    EXPECT_EQ(Decode({'a', 0x00, 'b'}), std::wstring(L"a\0b", 3));
}
