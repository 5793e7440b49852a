/*
 * Encrypts and decrypts byte messages with a key that both directions derive on first use through
 * initialize. A message carries its own vector in front, so decrypt needs nothing but the message
 * and the same bundle identifier and MAC address text. Failures come back as nullopt.
 */
#include "services/Base/TesselEncryptor.h"

#include "platform/crypto/AesCbc.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureRandom.h"
#include "services/Base/TesselApplicationEnvironment.h"
#include "services/Base/TesselLog.h"

namespace Vask
{

// The lock makes concurrent first calls derive the key once. After success mKey is not changed
// again, which is why encrypt and decrypt read it without the lock. A failure leaves it empty, so
// the next call tries again.
bool TesselEncryptor::initialize()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mKey.empty())
        return true;
    TesselApplicationEnvironment* environment = TesselApplicationEnvironment::getComponent();
    std::optional<std::string> bundleId = environment ? environment->getApplicationBundleId() : std::nullopt;
    std::string salt = environment ? environment->getMACAddress() : std::string();
    std::vector<uint8_t> key;
    // The bundle identifier is the password and the MAC address text the salt; a change in either
    // gives another key, and earlier messages no longer decrypt.
    if (!bundleId || !Pbkdf2::HmacSha1(*bundleId, salt, kIterations, AesCbc::kKeySize, key))
    {
        TesselLog::getComponent().write(TESSEL_LOG_FATAL, "Unable to create AES key for password, status %d",
                                        -1);
        return false;
    }
    mKey = std::move(key);
    return true;
}

std::optional<std::vector<uint8_t>> TesselEncryptor::randomDataOfLength(size_t count)
{
    std::optional<std::vector<uint8_t>> bytes = SecureRandom::Bytes(count);
    if (!bytes)
        TesselLog::getComponent().writeTitle(TESSEL_LOG_ERROR, "Encryptor", "Can't generate random bytes");
    return bytes;
}

std::optional<std::vector<uint8_t>> TesselEncryptor::encrypt(const std::vector<uint8_t>& plain)
{
    if (!initialize())
        return std::nullopt;
    std::optional<std::vector<uint8_t>> vector = randomDataOfLength(kVectorSize);
    if (!vector)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> cipher =
        AesCbc::Encrypt(mKey, vector->data(), plain.data(), plain.size());
    if (!cipher)
        return std::nullopt;
    // The vector goes first, where decrypt looks for it: 20 plain bytes pad to 32 of ciphertext
    // and make a 48-byte message.
    vector->insert(vector->end(), cipher->begin(), cipher->end());
    return vector;
}

std::optional<std::vector<uint8_t>> TesselEncryptor::decrypt(const std::vector<uint8_t>& data)
{
    // The size check must come before the subtraction below, which is unsigned and would wrap for
    // fewer than 16 bytes.
    if (!initialize() || data.size() < kVectorSize)
        return std::nullopt;
    return AesCbc::Decrypt(mKey, data.data(), data.data() + kVectorSize, data.size() - kVectorSize);
}

} // namespace Vask
