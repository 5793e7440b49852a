/*
 * Checks SHA-256 digests against known hex values, for input given whole and in pieces, and checks
 * that one hash object can serve several messages.
 */
#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <string>

using Vask::Sha256;

namespace
{

struct KnownDigest
{
    std::string input;
    const char* hex;
};

TEST(Sha256, KnownDigestsFedWholeOrByteByByte)
{
    const KnownDigest cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const KnownDigest& c : cases)
    {
        EXPECT_EQ(Sha256::ToHex(Sha256::Of(c.input.data(), c.input.size())), c.hex);
        Sha256 hash;
        // One byte per call makes Update carry unfinished input between calls, so the digest must
        // not depend on how the message is split.
        for (char byte : c.input)
            hash.Update(&byte, 1);
        EXPECT_EQ(Sha256::ToHex(hash.Finish()), c.hex);
    }
}

TEST(Sha256, FinishStartsOverAndResetForgets)
{
    Sha256 hash;
    hash.Update("xyz", 3);
    // Finish must also clear the state: the next digest has to equal that of abc alone, not
    // xyzabc.
    hash.Finish();
    hash.Update("abc", 3);
    EXPECT_EQ(hash.Finish(), Sha256::Of("abc", 3));
    hash.Update("junk", 4);
    hash.Reset();
    EXPECT_EQ(hash.Finish(), Sha256::Of("", 0));
}

} // namespace
