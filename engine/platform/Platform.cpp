/*
 * Answers questions about the device, opens web addresses through the desktop's own opener and
 * copies shared files into a folder of the game's data. Platform, reachability and free storage
 * are process-wide atomics that can be set from outside, and only free storage is otherwise
 * measured. Opening and sharing log each request before trying it.
 */
#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {
std::atomic<RuntimePlatform> g_platform{RuntimePlatform::Desktop};
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
// A plain string without a lock, so OpenURL and lastURL() must not run at the same time.
std::string g_lastUrl;
// -1 means no fixed value: the real file system is measured.
std::atomic<int64_t> g_freeStorage{-1};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Searching backwards from position 0 tests only the start and does not scan the rest.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

RuntimePlatform Platform::platform() { return g_platform.load(); }
void Platform::SetPlatform(RuntimePlatform p) { g_platform = p; }

int64_t Device::FreeStorageMegabytes() {
  if (const int64_t fixed = g_freeStorage.load(); fixed >= 0) return fixed;
  const std::string folder = DataFolder::Path();
  struct statvfs st {};
  // -1 stands for "unknown", which callers must tell apart from a full disk, 0.
  if (folder.empty() || ::statvfs(folder.c_str(), &st) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. 1000000 blocks of
  // 4096 bytes give 3906 after rounding down. The cast keeps the product in 64 bits.
  const unsigned long long bytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  return static_cast<int64_t>(bytes / (1024ULL * 1024ULL));
}

// Any negative value brings the measurement back.
void Device::SetFreeStorageMegabytes(int64_t megabytes) { g_freeStorage = megabytes < 0 ? -1 : megabytes; }

NetworkReachability Device::internetReachability() { return g_reachability.load(); }
void Device::SetInternetReachability(NetworkReachability r) { g_reachability = r; }

bool Browser::IsOpenableURL(const std::string& url) {
  if (!(StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "mailto:"))) return false;
  // Read as unsigned because UTF-8 bytes above 0x7F could be negative as plain char and would then
  // count as control characters.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

const std::string& Browser::lastURL() { return g_lastUrl; }

bool Browser::OpenURL(const std::string& url) {
  // Recorded before any check, so lastURL() also shows addresses that were refused or not opened
  // for lack of a display.
  g_lastUrl = url;
  Debug::Log(Str("[Browser]: open ", url));
  if (!IsOpenableURL(url)) {
    Debug::LogWarning(Str("[Browser]: not a web address, not opened: ", url));
    return false;
  }
  // HasCurrent is asked first, so Current() is reached only when there is an engine.
  const bool headless = !Engine::HasCurrent() || Engine::Current().headless;
  if (headless || !HasDisplay()) return false;
  // Arguments go straight to the program: no shell sees the address.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH and returns its error directly. Success only means
  // that the opener started, not that a page was shown.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Debug::LogWarning("[Browser]: xdg-open could not be started");
    return false;
  }
  // Reaped by a detached waiter so that no zombie is left.
  std::thread([pid] {
    // `pid` is captured by value because this thread outlives the call that started it.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

// Returns the path of the copy, or empty text on failure.
std::string Share::ShareFile(const std::string& path, const std::string& text, const std::string& title,
                             const std::string& subject) {
  Debug::Log(Str("[Share]: file \"", path, "\" title \"", title, "\" subject \"", subject, "\" text \"", text, "\""));
  const std::string folder = DataFolder::Sub("Shared");
  if (folder.empty()) return {};
  // Only the last part of the path is used, so a later share with the same file name replaces the
  // earlier copy.
  const std::string name = Files::SafeFileName(fs::path(path).filename().string(), "shared");
  const std::string target = (fs::path(folder) / name).string();
  FileResult r = Files::Copy(path, target);
  if (!r) {
    Debug::LogError(Str("[Share]: ", r.error));
    return {};
  }
  return target;
}

// The log entry is the whole effect.
void Share::ShareText(const std::string& text, const std::string& title, const std::string& subject) {
  Debug::Log(Str("[Share]: title \"", title, "\" subject \"", subject, "\" text \"", text, "\""));
}

}  // namespace engine
