#pragma once

#include <optional>
#include <string>

#include "game/multiplayer/RoomPasswordStore.h"

namespace game {

// The desktop's store of small secrets where no keyring is at hand: one file in the data folder
// that only the player's own account may read or write (0600), rewritten atomically.
class FileSecretStore : public SecretStore {
 public:
  static constexpr const char* kFileName = "secrets";

  // The file in the data folder when no path is given.
  explicit FileSecretStore(std::string path = {});
  bool Save(const std::string& key, const std::string& value) override;
  std::optional<std::string> Load(const std::string& key) override;
  void Remove(const std::string& key) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace game
