/*
 * Answers from a map in memory and leaves the keyring itself to one worker thread, so Save, Load
 * and Remove do not wait for a keyring call. The constructor queues a lookup for each key in
 * preload; Save and Remove change the map at once and queue the matching call. Load sees only the
 * map, so a key neither preloaded nor saved is not found, and Flush waits for the queued work.
 * mutex_ guards the map, the queue and the flags.
 */
#include "game/multiplayer/KeyringSecretStore.h"

#include <libsecret/secret.h>

#include "engine/core/Log.h"

namespace game {

namespace {

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.brassmoth.tinker.Secret",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

}  // namespace

KeyringSecretStore::KeyringSecretStore(std::vector<std::string> preload) : worker_([this] { Run(); }) {
  for (const std::string& key : preload)
    Post([this, key] {
      GError* error = nullptr;
      gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
      if (error) {
        Failed("lookup", error->message);
        g_error_free(error);
        return;
      }
      // A key the keyring does not hold is no error: no entry is made and available_ is left
      // alone.
      if (!found) return;
      std::string value(found);
      secret_password_free(found);
      std::lock_guard lock(mutex_);
      // A Save or Remove made meanwhile is newer than what the keyring held.
      if (!touched_.count(key)) values_.emplace(key, std::move(value));
    });
}

KeyringSecretStore::~KeyringSecretStore() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void KeyringSecretStore::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void KeyringSecretStore::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      // Writes still waiting at exit are carried out first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Covers the job already taken off the queue; without it Flush could return while that job
      // still runs.
      busy_ = true;
    }
    // Runs without the lock, since jobs lock mutex_ themselves.
    job();
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

// Must not be called from a job: busy_ would stay true and the wait would not end.
void KeyringSecretStore::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

bool KeyringSecretStore::available() const {
  std::lock_guard lock(mutex_);
  return available_;
}

void KeyringSecretStore::Failed(const std::string& what, const char* message) {
  std::lock_guard lock(mutex_);
  // Once is enough; the message names the keyring's trouble, never a secret.
  if (available_) engine::Debug::LogWarning("[SecretStore]: keyring " + what + " failed: " + (message ? message : ""));
  // From now on Load finds nothing, even a value still in the map.
  available_ = false;
}

bool KeyringSecretStore::Save(const std::string& key, const std::string& value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    touched_.insert(key);
  }
  Post([this, key, value] {
    GError* error = nullptr;
    secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Tinker", value.c_str(), nullptr, &error, "key",
                               key.c_str(), nullptr);
    if (error) {
      Failed("store", error->message);
      g_error_free(error);
    }
  });
  // Tells only that the value was taken; a failure in the keyring shows later, through
  // available().
  return true;
}

std::optional<std::string> KeyringSecretStore::Load(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!available_) return std::nullopt;
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void KeyringSecretStore::Remove(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    // Marked even if the map had no entry, so a preload lookup still on its way cannot bring the
    // removed value back.
    touched_.insert(key);
  }
  Post([this, key] {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) {
      Failed("clear", error->message);
      g_error_free(error);
    }
  });
}

}  // namespace game
