/*
 * Checks key derivation, AES-CBC and the random byte source through their public calls. Standard
 * vectors pin the exact output, with FromHex making the inputs and ToHex turning results into text
 * that a failed check can print. The AES tests pass what Encrypt returned on to Decrypt, so the
 * padding that one adds the other must remove. A refusal comes back as false or an empty result,
 * which is tested before the value is read.
 */
#include "platform/crypto/AesCbc.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureRandom.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace
{

std::string ToHex(const uint8_t* data, size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // The high half of the byte comes first: 0xea gives 'e', then 'a'.
    for (size_t i = 0; i < size; ++i)
        text += std::string{kDigits[data[i] >> 4], kDigits[data[i] & 15]};
    return text;
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    // Steps by pairs, so a last digit without a partner is dropped: "6bc1b" gives 0x6b and 0xc1.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST(CryptoTest, Pbkdf2HmacSha1MatchesTheStandardVector)
{
    std::vector<uint8_t> key;
    ASSERT_TRUE(Pbkdf2::HmacSha1("password", "salt", 2, 20, key));
    EXPECT_EQ(ToHex(key.data(), key.size()), "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    // An iteration count of zero is refused.
    EXPECT_FALSE(Pbkdf2::HmacSha1("password", "salt", 0, 20, key));
}

TEST(CryptoTest, AesCbcMatchesTheStandardVectorAndRoundTripsWithPadding)
{
    std::vector<uint8_t> key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    std::vector<uint8_t> iv = FromHex("000102030405060708090a0b0c0d0e0f");
    std::vector<uint8_t> block = FromHex("6bc1bee22e409f96e93d7e117393172a");
    auto cipher = AesCbc::Encrypt(key, iv.data(), block.data(), block.size());
    ASSERT_TRUE(cipher);
    // One block of data plus one block of padding.
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(ToHex(cipher->data(), 16), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    auto plain = AesCbc::Decrypt(key, iv.data(), cipher->data(), cipher->size());
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, block);
}

TEST(CryptoTest, AesCbcRefusesBadInput)
{
    std::vector<uint8_t> key(32, 7);
    std::vector<uint8_t> iv(16, 1);
    std::string text = "some text";
    // The 9 bytes of text pad to one block of 16, so the call below with one byte less passes 15,
    // a partial block.
    auto cipher = AesCbc::Encrypt(key, iv.data(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(cipher);
    std::vector<uint8_t> otherKey(32, 8);
    // A wrong key almost always breaks the padding; a partial block always does.
    EXPECT_FALSE(AesCbc::Decrypt(key, iv.data(), cipher->data(), cipher->size() - 1));
    // The key is what is refused here: it has 16 bytes, where the accepted ones have 32.
    EXPECT_FALSE(AesCbc::Encrypt(std::vector<uint8_t>(16, 0), iv.data(), cipher->data(), 4));
    auto wrong = AesCbc::Decrypt(otherKey, iv.data(), cipher->data(), cipher->size());
    // By chance a wrong key can still give valid padding, so a result is allowed as long as it is
    // not the original text.
    EXPECT_TRUE(!wrong || *wrong != std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(CryptoTest, SecureRandomGivesFreshBytes)
{
    auto a = SecureRandom::Bytes(16);
    auto b = SecureRandom::Bytes(16);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 16u);
    EXPECT_NE(*a, *b);
}

} // namespace
