/*
 * Resolves the folder for written data lazily and caches the outcome. Set only records a choice
 * and clears the ready flag; the next Path call creates the folder and stores either its path or
 * the reason for failure. Problem and Sub build on Path, while Wanted and DefaultPath touch no
 * disk folder. The shared state is guarded by a mutex that is not recursive, so no method may call
 * Path while holding it.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Set once at start-up; background file tasks may read it, so it is guarded.
struct FolderState {
  std::mutex mutex;
  std::string chosen;
  std::string path;
  std::string problem;  // why `path` is empty
  bool ready = false;
};

FolderState& State() {
  static FolderState state;
  return state;
}

bool Ensure(const std::string& folder, std::string* problem = nullptr) {
  std::error_code made, checked;
  fs::create_directories(folder, made);
  // create_directories also returns false for a folder that already exists, so its result is
  // ignored and this check decides.
  if (fs::is_directory(folder, checked)) return true;
  // The creation's error is the reason (the later check would overwrite it with "Success").
  const std::string why = made ? made.message() : "it is not a folder";
  Debug::LogError(Str("Data folder \"", folder, "\" cannot be created: ", why));
  if (problem) *problem = why;
  return false;
}
}  // namespace

std::string DataFolder::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, since it would depend on the current directory.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "brassmoth-tinker").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "brassmoth-tinker").string();
  return (fs::current_path() / "brassmoth-tinker").string();
}

std::string DataFolder::Path() {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.ready) {
    std::string folder = s.chosen.empty() ? DefaultPath() : s.chosen;
    s.problem.clear();
    s.path = Ensure(folder, &s.problem) ? folder : std::string();
    // Failure is cached too: later calls return the empty path without retrying or logging again
    // until Set is called.
    s.ready = true;
  }
  return s.path;
}

std::string DataFolder::Wanted() {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  return s.chosen.empty() ? DefaultPath() : s.chosen;
}

std::string DataFolder::Problem() {
  // Makes sure the folder has been tried, so the reason is current. It must come before the lock,
  // because Path takes the same mutex.
  Path();
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  return s.problem;
}

void DataFolder::Set(std::string folder) {
  FolderState& s = State();
  std::lock_guard lock(s.mutex);
  s.chosen = std::move(folder);
  s.ready = false;
}

std::string DataFolder::Sub(const std::string& name) {
  const std::string root = Path();
  // Without this, joining an empty root with name would create a folder relative to the current
  // directory.
  if (root.empty()) return {};
  std::string folder = (fs::path(root) / name).string();
  return Ensure(folder) ? folder : std::string();
}

}  // namespace engine
