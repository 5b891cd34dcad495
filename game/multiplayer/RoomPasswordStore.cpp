/*
 * Remembers a room password through whichever SecretStore is installed, with an in-memory store as
 * one implementation. Remembered first moves a value from the old preference into the store, then
 * reads it back; Remember writes or removes it. With no store installed, nothing is remembered.
 */
#include "game/multiplayer/RoomPasswordStore.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

namespace {
std::unique_ptr<SecretStore>& Slot() {
  static std::unique_ptr<SecretStore> store;
  return store;
}
}  // namespace

SecretStore* SecretStore::Current() { return Slot().get(); }
// Replacing the store destroys the previous one, so a pointer taken earlier from Current must not
// be kept across this call.
void SecretStore::Set(std::unique_ptr<SecretStore> store) { Slot() = std::move(store); }

bool MemorySecretStore::Save(const std::string& key, const std::string& value) {
  values_[key] = value;
  return true;
}

std::optional<std::string> MemorySecretStore::Load(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string RoomPasswordStore::Remembered() {
  SecretStore* store = SecretStore::Current();
  // Done before the Load below, so a password just moved is already returned by this same call.
  if (engine::PlayerPrefs::HasKey(kOldPreference)) {
    std::string old = engine::PlayerPrefs::GetString(kOldPreference);
    if (store && !old.empty()) store->Save(kSecretKey, old);
    engine::PlayerPrefs::DeleteKey(kOldPreference);
    engine::PlayerPrefs::Save();
  }
  if (!store) return {};
  // A missing entry gives an empty string, the same answer as having no store.
  return store->Load(kSecretKey).value_or(std::string());
}

void RoomPasswordStore::Remember(const std::string& password) {
  SecretStore* store = SecretStore::Current();
  if (!store) return;
  // An empty password deletes the entry instead of storing an empty one.
  if (password.empty())
    store->Remove(kSecretKey);
  else
    store->Save(kSecretKey, password);
}

}  // namespace game
