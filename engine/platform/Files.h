#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The outcome of a file operation: ok, or what went wrong.
struct FileResult {
  bool ok = false;
  std::string error;
  explicit operator bool() const { return ok; }
  static FileResult Ok() { return FileResult{true, {}}; }
  static FileResult Fail(std::string why) { return FileResult{false, std::move(why)}; }
};

struct FileEntry {
  std::string path;
  std::string name;
  int64_t modified = 0;  // nanoseconds since an arbitrary epoch; only the order means anything
  uint64_t size = 0;
};

// Plain file operations with results in place of exceptions. Safe to call from worker threads.
class Files {
 public:
  // Writes through a temporary file in the same folder: written, flushed and synced, then renamed
  // over `path` and the folder synced. On failure the old file is left as it was.
  static FileResult WriteAtomic(const std::string& path, std::string_view bytes);
  static FileResult WriteText(const std::string& path, std::string_view text) { return WriteAtomic(path, text); }
  static FileResult WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

  static std::optional<std::string> ReadText(const std::string& path);
  static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);

  // Regular files in `folder` whose name matches `pattern` ('*' any run, '?' one character),
  // newest first by modification time; name order breaks ties.
  static std::vector<FileEntry> List(const std::string& folder, const std::string& pattern = "*");

  static bool Exists(const std::string& path);
  static bool IsFolder(const std::string& path);
  static FileResult Delete(const std::string& path);
  static FileResult CreateFolder(const std::string& path);
  static FileResult Copy(const std::string& from, const std::string& to);
  static FileResult Move(const std::string& from, const std::string& to);

  // One safe file name from text typed by a player or sent by a peer: no folder separators,
  // no "." or "..", no control characters, no leading dot, at most `maxBytes` bytes (cut on a
  // character boundary). Empty or hopeless text gives `fallback`.
  static std::string SafeFileName(std::string_view text, std::string_view fallback = "unnamed", size_t maxBytes = 100);
  // Shell-style match of a name against '*' and '?'.
  static bool Matches(std::string_view name, std::string_view pattern);

  // For tests: called before each chunk of an atomic write with the bytes written so far;
  // returning false makes the write fail at that point as a full disk would.
  static void SetWriteFaultForTesting(std::function<bool(size_t written)> hook);
};

}  // namespace engine
