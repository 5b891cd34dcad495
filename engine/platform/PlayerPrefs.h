#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

// A key-value store of integers, floats and texts in one SQLite file. A value set is readable at
// once; Save commits every change in one transaction, so what was saved survives a crash of the
// process. A file that cannot be read is moved aside (logged) and a fresh one is used.
class PreferencesStore {
 public:
  explicit PreferencesStore(std::string path);
  // A store for `path` that cannot be written at all (its folder is missing): memory only, logged.
  PreferencesStore(std::string path, const std::string& unusableBecause);
  // Saves what is pending.
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // A value stored under another type reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits pending changes; false (and a log line) when the file could not be written, and false
  // while values live in memory only (see persistent()).
  bool Save();

  const std::string& path() const { return path_; }
  // Where an unreadable file was moved, or empty.
  const std::string& movedAside() const { return movedAside_; }
  // False when even a fresh file failed and values live in memory only.
  bool persistent() const { return persistent_; }

 private:
  using Value = std::variant<int, float, std::string>;
  bool OpenFile();
  bool ReadAll();
  void Close();
  void Set(const std::string& key, Value value);

  std::string path_;
  std::string movedAside_;
  bool persistent_ = true;
  bool corrupt_ = false;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;
  bool clearAll_ = false;
};

// The game's preferences: "preferences.sqlite" in the data folder, opened on first use and saved
// at exit. Main thread.
class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();

  static PreferencesStore& Store();
  // Uses another file from now on (tests); the current store is saved and closed.
  static void Open(const std::string& path);
  // Saves and closes; the next call opens the data folder's file again.
  static void Close();
  static const char* kFileName;
};

}  // namespace engine
