/*
 * Keeps preferences in a map in memory and mirrors them to a one-table SQLite file. The
 * constructor loads the whole table, so getters never touch the file, while setters and deletions
 * change the map and note what is pending for Save. When the file cannot be used, the same code
 * runs against an in-memory database and Save returns false. One mutex guards the map, the pending
 * marks and the commit. The static functions at the end forward to a single store, created on
 * first use and saved by its destructor.
 */
#include "engine/platform/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// These numbers are written to the kind column by Save, which takes them from the variant's index.
// The order must therefore match int, float, string in Value, and changing either order would make
// existing files read wrongly.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Runs SQL without results; false on any error.
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A free name beside `path` for the unreadable file.
std::string AsideName(const std::string& path) {
  // The stamp only resolves to seconds, so a second file set aside within the same second gets
  // "-1" appended, then "-2" and so on. An error from exists counts as "not there" and ends the
  // search.
  std::error_code ec;
  std::string base = path + ".broken-" + Stamp();
  std::string candidate = base;
  for (int i = 1; fs::exists(candidate, ec); ++i) candidate = Str(base, "-", i);
  return candidate;
}
}  // namespace

PreferencesStore::PreferencesStore(std::string path) : path_(std::move(path)) {
  if (OpenFile() && ReadAll()) return;
  // The message belongs to the connection, so it is copied before Close releases it.
  const std::string reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
  Close();
  // ReadAll may have stored some rows before it failed; none of them may leak into the fresh
  // store.
  values_.clear();
  std::error_code ec;
  if (corrupt_ && fs::exists(path_, ec)) {
    // Only a file that is not a readable database is moved; one we merely may not write stays.
    movedAside_ = AsideName(path_);
    fs::rename(path_, movedAside_, ec);
    if (ec) {
      Debug::LogError(Str("Preferences file \"", path_, "\" is unreadable (", reason,
                          ") and cannot be moved aside: ", ec.message()));
      // Nothing was moved, so movedAside() must stay empty. The code then falls through to the
      // in-memory store.
      movedAside_.clear();
    } else {
      Debug::LogError(Str("Preferences file \"", path_, "\" is unreadable (", reason, "); moved to \"", movedAside_,
                          "\" and starting with fresh preferences"));
      // A stale journal belongs to the broken file.
      if (fs::exists(path_ + "-journal", ec)) fs::rename(path_ + "-journal", movedAside_ + "-journal", ec);
      corrupt_ = false;
      // The old name is free now, so this open creates an empty file and ReadAll creates the table
      // in it.
      if (OpenFile() && ReadAll()) return;
      Close();
      values_.clear();
    }
  }
  // Reached when the file failed for a reason other than corruption, when it could not be moved,
  // or when the fresh file failed as well.
  Debug::LogError(
      Str("Preferences cannot be stored in \"", path_, "\" (", reason, "); they are kept in memory for this run"));
  persistent_ = false;
  // The in-memory database goes through ReadAll too, so it has the same table and Save runs the
  // same SQL on it. If even this fails, db_ is null and the values live in the map alone.
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !ReadAll()) Close();
}

PreferencesStore::PreferencesStore(std::string path, const std::string& unusableBecause) : path_(std::move(path)) {
  Debug::LogError(Str("Preferences cannot be stored in \"", path_, "\" (", unusableBecause,
                      "); they are kept in memory for this run"));
  persistent_ = false;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !ReadAll()) Close();
}

PreferencesStore::~PreferencesStore() {
  // Must come before Close, since Save needs the open connection. A failure is logged there and
  // the pending changes are lost with the object.
  Save();
  Close();
}

bool PreferencesStore::OpenFile() {
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  // An error here is not reported separately: without the folder, the open below fails and gives
  // the reason.
  if (!parent.empty()) fs::create_directories(parent, ec);
  // SQLite usually hands out a connection even when opening fails. The constructor reads its error
  // message and then closes it.
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK)
    return false;
  // Another connection holding the lock is waited for up to 2000 ms before a statement fails as
  // busy.
  sqlite3_busy_timeout(db_, 2000);
  return true;
}

bool PreferencesStore::ReadAll() {
  if (!db_) return false;
  // Rollback journal with full sync: a committed Save is on disk before it returns.
  if (!Exec(db_, "PRAGMA synchronous=FULL") || !Exec(db_, "PRAGMA journal_mode=DELETE")) {
    // SQLite looks into the file only when a statement needs it, so a file that is no database
    // shows up here and not in OpenFile. Other errors leave corrupt_ false, which keeps the file
    // in place.
    const int code = sqlite3_errcode(db_);
    corrupt_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return false;
  }
  // A sound file answers with the single row "ok"; otherwise the rows describe the damage, so the
  // first row is enough.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(db_);
    corrupt_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return false;
  }
  bool healthy = sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) {
    corrupt_ = true;
    return false;
  }
  // A table of another shape counts as a broken file too.
  auto unusable = [this] {
    // SQLITE_ERROR covers a prefs table with other columns: CREATE TABLE IF NOT EXISTS leaves it
    // alone, and the SELECT below then fails to prepare because a column is missing.
    const int code = sqlite3_errcode(db_);
    corrupt_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
    return false;
  };
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
            "ivalue INTEGER, fvalue REAL, svalue TEXT)"))
    return unusable();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return unusable();
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!key) continue;
    switch (sqlite3_column_int(st, 1)) {
      case kInt:
        values_[key] = static_cast<int>(sqlite3_column_int64(st, 2));
        break;
      case kFloat:
        values_[key] = static_cast<float>(sqlite3_column_double(st, 3));
        break;
      case kString: {
        const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
        // The byte count is used instead of the terminator, so a text with embedded zero bytes
        // comes back whole. A NULL column gives an empty text.
        values_[key] = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, 4)));
        break;
      }
      default:
        // A row of an unknown kind is not loaded, but it stays in the file until its key is set or
        // deleted, or everything is cleared.
        break;
    }
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) corrupt_ = true;
  // Only SQLITE_DONE means that every row was seen; after any other code the map may be incomplete
  // and the load counts as failed.
  return rc == SQLITE_DONE;
}

void PreferencesStore::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // Nothing is converted between types: after SetFloat("x", 1), GetInt("x", 5) returns 5 although
  // HasKey("x") is true.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void PreferencesStore::Set(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
  // A key is marked once however often it is set, so Save writes just its latest value.
  dirty_.insert(key);
}

void PreferencesStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferencesStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferencesStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PreferencesStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

void PreferencesStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  values_.erase(key);
  // The key is marked although it has left the map: marked but absent is how Save recognises a
  // deletion.
  dirty_.insert(key);
}

void PreferencesStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // Earlier marks are moot once the whole table is to be emptied. Keys set after this call are
  // marked anew, and Save inserts them after its DELETE.
  dirty_.clear();
  clearAll_ = true;
}

bool PreferencesStore::Save() {
  std::lock_guard lock(mutex_);
  // A store that lost its file keeps values for this run only: saving it reaches no disk.
  if (!clearAll_ && dirty_.empty()) return persistent_;
  if (!db_) return false;
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens before any
  // row is changed.
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  if (ok && clearAll_) ok = Exec(db_, "DELETE FROM prefs");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ok =
      ok &&
      sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, ivalue, fvalue, svalue) VALUES (?, ?, ?, ?, ?)",
                         -1, &put, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = *it;
    auto v = values_.find(key);
    sqlite3_stmt* st = v == values_.end() ? del : put;
    sqlite3_reset(st);
    // Reset keeps the old bindings. Without clearing them, a text written after an integer would
    // carry that integer in its ivalue column.
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (v != values_.end()) {
      const Value& value = v->second;
      sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
      if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int64(st, 3, *i);
      if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(st, 4, *f);
      if (auto* s = std::get_if<std::string>(&value))
        sqlite3_bind_text(st, 5, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  // Both may still be null when an earlier step failed; finalizing null does nothing.
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok) ok = Exec(db_, "COMMIT");
  if (!ok) {
    // Read before ROLLBACK, which replaces the connection's message. The pending marks are kept on
    // this path, so the next Save tries the same changes again.
    const std::string why = sqlite3_errmsg(db_);
    Exec(db_, "ROLLBACK");
    Debug::LogError(Str("Preferences could not be saved to \"", path_, "\": ", why));
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  return persistent_;
}

const char* PlayerPrefs::kFileName = "preferences.sqlite";

namespace {
std::unique_ptr<PreferencesStore>& Current() {
  static std::unique_ptr<PreferencesStore> store;
  return store;
}
}  // namespace

PreferencesStore& PlayerPrefs::Store() {
  auto& store = Current();
  if (!store) {
    const std::string folder = DataFolder::Path();
    // Never a file in the working folder: without a data folder the values live for this run only.
    if (folder.empty())
      store = std::make_unique<PreferencesStore>((fs::path(DataFolder::Wanted()) / kFileName).string(),
                                                 DataFolder::Problem());
    else
      store = std::make_unique<PreferencesStore>((fs::path(folder) / kFileName).string());
  }
  return *store;
}

void PlayerPrefs::Open(const std::string& path) {
  // The old store must save and close before the new one reads. Otherwise, opening the same path
  // again would miss the changes still pending.
  Current().reset();
  Current() = std::make_unique<PreferencesStore>(path);
}

void PlayerPrefs::Close() { Current().reset(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace engine
