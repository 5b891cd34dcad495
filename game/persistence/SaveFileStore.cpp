/*
 * Lists, reads and writes save files and converts object and level saves to and from JSON text,
 * with the slow work available as tasks on a thread pool. The asynchronous file functions move
 * their arguments into a task that calls the plain function for the same work, so both routes
 * share the same checks. A failure is thrown as SaveFileError and, inside a task, reaches the
 * caller through the future. World listing pairs the files of both suffixes by world name, and
 * FindSaves builds its names from that result. The state shared between calls is the debug flag
 * and the pool set for tests.
 */
#include "game/persistence/SaveFileStore.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "game/persistence/WorldFileFormat.h"

namespace game {

// Atomic because pool threads read it while another thread may switch it.
std::atomic<bool> SaveFileStore::debug{false};

namespace {

// Borrowed, not owned: whoever sets it keeps it alive while tasks can reach it. Null selects the
// shared pool.
engine::ThreadPool* testPool = nullptr;

// The name must end in the suffix, or the size subtraction could wrap. Callers pass names listed
// with the pattern "*" + suffix.
std::string StripSuffix(const std::string& name, const std::string& suffix) {
  return name.substr(0, name.size() - suffix.size());
}

// Runs before each listing, so a missing folder is an error and not an empty result.
void RequireFolder(const std::string& folder) {
  if (!engine::Files::IsFolder(folder)) throw SaveFileError("Could not find a part of the path '" + folder + "'");
}

// Logs the start and the end (with its time) of one operation when debug is on.
class Timed {
 public:
  // begin_ is initialized before this body runs, so the time includes logging the start line. The
  // destructor also runs when the operation throws, so a failed one gets its end line too.
  Timed(const char* start, const char* complete) : complete_(complete) { SaveFileStore::DebugLog(start); }
  ~Timed() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin_).count();
    SaveFileStore::DebugLog(std::string(complete_) + " in " + std::to_string(ms) + " ms");
  }

 private:
  const char* complete_;
  std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now();
};

}  // namespace

void SaveFileStore::DebugLog(const std::string& message) {
  if (debug) engine::Debug::Log("[ASync]: " + message);
}

engine::ThreadPool& SaveFileStore::Pool() { return testPool ? *testPool : engine::ThreadPool::Shared(); }
void SaveFileStore::SetPoolForTesting(engine::ThreadPool* pool) { testPool = pool; }

std::string SaveFileStore::ReadFile(const std::string& path, size_t maxBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw SaveFileError("Could not find file '" + path + "'");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw SaveFileError("Could not read file '" + path + "': " + ec.message());
  // Checked from the file's metadata first, so an oversized file is refused before its text is
  // loaded.
  if (size > maxBytes) throw SaveFileError("The file '" + path + "' is too large to be a save");
  auto text = engine::Files::ReadText(path);
  if (!text) throw SaveFileError("Could not read file '" + path + "'");
  // The file may have grown between the size query and the read, so the loaded text is measured
  // again.
  if (text->size() > maxBytes) throw SaveFileError("The file '" + path + "' is too large to be a save");
  return std::move(*text);
}

engine::Future<std::string> SaveFileStore::ReadFileAsync(std::string path, size_t maxBytes) {
  return Pool().Run([path = std::move(path), maxBytes] {
    Timed t("Start ReadFileAsync", "Complete ReadFileAsync");
    return ReadFile(path, maxBytes);
  });
}

void SaveFileStore::WriteFile(const std::string& path, const std::string& contents) {
  const engine::FileResult r = engine::Files::WriteAtomic(path, contents);
  if (!r) throw SaveFileError("Could not write file '" + path + "': " + r.error);
}

engine::Future<void> SaveFileStore::WriteFileAsync(std::string path, std::string contents) {
  return Pool().Run([path = std::move(path), contents = std::move(contents)] { WriteFile(path, contents); });
}

std::vector<std::string> SaveFileStore::GetOrderedFiles(const std::string& folder, const std::string& pattern) {
  RequireFolder(folder);
  std::vector<std::string> out;
  // Keeps the order in which List returns the entries; nothing is sorted here.
  for (auto& e : engine::Files::List(folder, pattern.empty() ? "*" : pattern)) out.push_back(std::move(e.path));
  return out;
}

engine::Future<std::vector<std::string>> SaveFileStore::GetOrderedFilesAsync(std::string folder, std::string pattern) {
  return Pool().Run([folder = std::move(folder), pattern = std::move(pattern)] {
    Timed t("Start get ordered files", "Complete get ordered files");
    return GetOrderedFiles(folder, pattern);
  });
}

std::vector<std::string> SaveFileStore::GetFiles(const std::string& folder, const std::string& pattern) {
  RequireFolder(folder);
  auto entries = engine::Files::List(folder, pattern.empty() ? "*" : pattern);
  // Compares names byte by byte, so "World10" comes before "World2" and capitals before small
  // letters.
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  std::vector<std::string> out;
  for (auto& e : entries) out.push_back(std::move(e.path));
  return out;
}

engine::Future<std::vector<std::string>> SaveFileStore::GetFilesAsync(std::string folder, std::string pattern) {
  return Pool().Run([folder = std::move(folder), pattern = std::move(pattern)] {
    Timed t("Start get files", "Complete get files");
    return GetFiles(folder, pattern);
  });
}

SaveFileStore::WorldFiles SaveFileStore::ListWorldFiles(const std::string& folder) {
  RequireFolder(folder);
  const std::string legacySuffix = WorldFileFormat::kLegacyWorldSuffix;
  const std::string currentSuffix = WorldFileFormat::kWorldSuffix;
  WorldFiles all{engine::Files::List(folder, "*" + legacySuffix), engine::Files::List(folder, "*" + currentSuffix)};
  // Both maps are filled from the complete listing before anything is dropped, so the two filters
  // below judge the same pairs.
  std::map<std::string, int64_t> legacyTimes, currentTimes;
  for (auto& e : all.legacy) legacyTimes[StripSuffix(e.name, legacySuffix)] = e.modified;
  for (auto& e : all.current) currentTimes[StripSuffix(e.name, currentSuffix)] = e.modified;
  WorldFiles out;
  // A save is never lost to an older file of the same world that a load would prefer.
  for (auto& e : all.legacy) {
    auto other = currentTimes.find(StripSuffix(e.name, legacySuffix));
    // The comparison here allows equal times and the one below does not, so exactly one file of a
    // pair stays. With times 100 and 100 the legacy file is kept; with 100 and 101 only the
    // current one is.
    if (other == currentTimes.end() || other->second <= e.modified) out.legacy.push_back(e);
  }
  for (auto& e : all.current) {
    auto other = legacyTimes.find(StripSuffix(e.name, currentSuffix));
    if (other == legacyTimes.end() || other->second < e.modified) out.current.push_back(e);
  }
  return out;
}

std::vector<std::string> SaveFileStore::FindSaves(const std::string& folder) {
  DebugLog("Start FindSaves");
  const WorldFiles files = ListWorldFiles(folder);
  std::vector<std::string> names;
  for (auto& e : files.current) names.push_back(StripSuffix(e.name, WorldFileFormat::kWorldSuffix));
  for (auto& e : files.legacy) names.push_back(StripSuffix(e.name, WorldFileFormat::kLegacyWorldSuffix));
  DebugLog("Complete FindSaves");
  return names;
}

engine::Future<std::vector<std::string>> SaveFileStore::FindSavesAsync(std::string folder) {
  return Pool().Run([folder = std::move(folder)] { return FindSaves(folder); });
}

engine::Future<std::string> SaveFileStore::SerializeObjectAsync(ObjectSave save) {
  return Pool().Run([save = std::move(save)] { return SaveJson::Write(save, JsonStyle::Compact); });
}

engine::Future<ObjectSave> SaveFileStore::DeserializeObjectAsync(std::string text) {
  return Pool().Run([text = std::move(text)] {
    std::string error;
    auto save = SaveJson::Read<ObjectSave>(text, &error);
    // Read reports failure through an empty result; throwing its reason makes the future fail with
    // that message.
    if (!save) throw SaveFileError(error);
    return std::move(*save);
  });
}

engine::Future<LevelSave> SaveFileStore::DeserializeLevelAsync(std::string text) {
  return Pool().Run([text = std::move(text)] {
    std::string error;
    auto save = SaveJson::Read<LevelSave>(text, &error);
    if (!save) throw SaveFileError(error);
    return std::move(*save);
  });
}

}  // namespace game
