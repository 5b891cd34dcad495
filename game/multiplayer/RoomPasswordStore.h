#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace game {

// The platform's protected storage for small secrets. The game only ever keeps the last room
// password in it; without a backend nothing is remembered.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual bool Save(const std::string& key, const std::string& value) = 0;
  virtual std::optional<std::string> Load(const std::string& key) = 0;
  virtual void Remove(const std::string& key) = 0;

  // The store in use; null when the device offers none.
  static SecretStore* Current();
  static void Set(std::unique_ptr<SecretStore> store);
};

// Keeps secrets for the life of the process (tests, and a stand-in on devices without a keyring).
class MemorySecretStore : public SecretStore {
 public:
  bool Save(const std::string& key, const std::string& value) override;
  std::optional<std::string> Load(const std::string& key) override;
  void Remove(const std::string& key) override { values_.erase(key); }

 private:
  std::map<std::string, std::string> values_;
};

// The password a room was last created with, offered again in the creation panel.
struct RoomPasswordStore {
  static constexpr const char* kSecretKey = "tinker.room-password";
  // The old preference that once held it in clear.
  static constexpr const char* kOldPreference = "pswrd";

  // Moves an old preference value into the store once (the preference is deleted even when no
  // store takes it), then reads the store.
  static std::string Remembered();
  static void Remember(const std::string& password);
};

}  // namespace game
