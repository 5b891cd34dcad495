#pragma once

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/ThreadPool.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveRecords.h"

namespace game {

// A file the store could not list, read or write; carried by the failed future.
struct SaveFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// File and JSON work of world saves and blueprints on the engine's thread pool. Every operation
// takes its inputs by value and hands its result (or its error) back in the future, which the main
// thread polls; nothing is shared with the caller while the task runs. No scene object is touched.
class SaveFileStore {
 public:
  // "[ASync]: " lines; off unless a developer switches it on.
  static std::atomic<bool> debug;
  static void DebugLog(const std::string& message);

  // The whole file; fails when it is missing, unreadable or larger than `maxBytes`.
  static std::string ReadFile(const std::string& path, size_t maxBytes = SaveJsonLimits::kMaxTextBytes);
  static engine::Future<std::string> ReadFileAsync(std::string path, size_t maxBytes = SaveJsonLimits::kMaxTextBytes);
  // Atomic: a failed write leaves the old file as it was, and the future fails.
  static void WriteFile(const std::string& path, const std::string& contents);
  static engine::Future<void> WriteFileAsync(std::string path, std::string contents);

  // Full paths of the folder's files matching the pattern ("*" any run, "?" one character; empty
  // for all), newest first by last write; equal times in name order. A missing folder fails.
  static std::vector<std::string> GetOrderedFiles(const std::string& folder, const std::string& pattern);
  static engine::Future<std::vector<std::string>> GetOrderedFilesAsync(std::string folder, std::string pattern);
  // The same files in name order.
  static std::vector<std::string> GetFiles(const std::string& folder, const std::string& pattern);
  static engine::Future<std::vector<std::string>> GetFilesAsync(std::string folder, std::string pattern);

  // The world files of a folder, one per world: when a world has a file of each suffix, only the
  // one written last counts (the older suffix on equal times). Each group newest first.
  struct WorldFiles {
    std::vector<engine::FileEntry> legacy;
    std::vector<engine::FileEntry> current;
  };
  static WorldFiles ListWorldFiles(const std::string& folder);
  // Names of the saved worlds: those of the current suffix, then the older one.
  static std::vector<std::string> FindSaves(const std::string& folder);
  static engine::Future<std::vector<std::string>> FindSavesAsync(std::string folder);

  static engine::Future<std::string> SerializeObjectAsync(ObjectSave save);
  static engine::Future<ObjectSave> DeserializeObjectAsync(std::string text);
  static engine::Future<LevelSave> DeserializeLevelAsync(std::string text);

  // The pool the operations run on: the engine's shared pool unless a test sets another.
  static engine::ThreadPool& Pool();
  static void SetPoolForTesting(engine::ThreadPool* pool);
};

}  // namespace game
