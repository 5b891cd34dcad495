#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/multiplayer/RoomPasswordStore.h"

namespace game {

// The desktop keyring (the freedesktop secret service, through libsecret). Keyring calls go over
// the session bus and may wait on it, so they run on a thread of their own and never hold a
// frame: the keys named at construction are looked up there, and Load answers from what has
// arrived; Save and Remove change the answers at once and reach the keyring later. Without a
// keyring nothing is remembered.
class KeyringSecretStore : public SecretStore {
 public:
  explicit KeyringSecretStore(std::vector<std::string> preload);
  ~KeyringSecretStore() override;
  KeyringSecretStore(const KeyringSecretStore&) = delete;
  KeyringSecretStore& operator=(const KeyringSecretStore&) = delete;

  bool Save(const std::string& key, const std::string& value) override;
  std::optional<std::string> Load(const std::string& key) override;
  void Remove(const std::string& key) override;
  // Waits until every call handed to the keyring so far has returned (tests, exit).
  void Flush();
  // False once a keyring call failed (no secret service on the bus).
  bool available() const;

 private:
  void Post(std::function<void()> job);
  void Run();
  void Failed(const std::string& what, const char* message);

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  bool available_ = true;
  std::map<std::string, std::string> values_;
  std::set<std::string> touched_;
  std::thread worker_;
};

}  // namespace game
