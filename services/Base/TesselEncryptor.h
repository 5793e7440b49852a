#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Vask
{

// AES-256-CBC with PKCS #7 padding; each message is a fresh random 16-byte vector followed by
// the ciphertext. The key is derived on first use with PBKDF2-HMAC-SHA1 (997 iterations, 32
// bytes) from the application's bundle identifier and the device's MAC address text, and never
// stored. Every message has a cipher context of its own, so one encryptor serves any thread.
class TesselEncryptor
{
  public:
    static constexpr int kIterations = 997;
    static constexpr size_t kVectorSize = 16;

    std::optional<std::vector<uint8_t>> encrypt(const std::vector<uint8_t>& plain);
    std::optional<std::vector<uint8_t>> decrypt(const std::vector<uint8_t>& data);

    // Bytes of the system's secure random source; none (after a level-500 line) on failure.
    static std::optional<std::vector<uint8_t>> randomDataOfLength(size_t count);

  private:
    bool initialize();

    std::mutex mLock;
    std::vector<uint8_t> mKey;
};

} // namespace Vask
