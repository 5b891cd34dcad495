/*
 * Turns a typed password into a salted hash and checks later tries by deriving again with the
 * stored salt. TakePassword does this for a creator's properties and leaves a bool in place of the
 * text.
 */
#include "server/lobby/RoomPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <random>

namespace server {

namespace {
// Modest: the hash never leaves the server, and every join attempt pays for one derivation.
constexpr int kIterations = 1000;

// The same text, salt and iteration count must give the same hash, or Admits would refuse the
// right password.
void Derive(const std::string& text, const std::array<uint8_t, 16>& salt, std::array<uint8_t, 32>& out) {
  PKCS5_PBKDF2_HMAC(text.data(), static_cast<int>(text.size()), salt.data(), static_cast<int>(salt.size()), kIterations,
                    EVP_sha256(), static_cast<int>(out.size()), out.data());
}
}  // namespace

RoomPassword RoomPassword::FromText(const std::string& password) {
  RoomPassword p;
  if (password.empty()) return p;
  p.set = true;
  if (RAND_bytes(p.salt.data(), static_cast<int>(p.salt.size())) != 1) {
    std::random_device rd;
    for (auto& b : p.salt) b = static_cast<uint8_t>(rd());
  }
  Derive(password, p.salt, p.hash);
  return p;
}

bool RoomPassword::Admits(const std::string& typed) const {
  if (!set) return true;
  // An empty try can't match, as FromText never sets an empty password, so it costs no derivation.
  if (typed.empty()) return false;
  std::array<uint8_t, 32> h{};
  Derive(typed, salt, h);
  return CRYPTO_memcmp(h.data(), hash.data(), h.size()) == 0;
}

RoomPassword TakePassword(std::map<std::string, engine::NetValue>& properties) {
  RoomPassword p;
  auto it = properties.find(kPasswordProperty);
  if (it != properties.end()) {
    if (const auto* text = it->second.As<std::string>()) p = RoomPassword::FromText(*text);
  }
  // Written last because text points into this map entry; a missing or non-text value ends up as
  // false.
  properties[kPasswordProperty] = engine::NetValue(p.set);
  return p;
}

}  // namespace server
