/*
 * Resolves asset names to files under the assets root and reads them as text or parsed JSON, at
 * once or in the background. Load and LoadAsync share one cache of parsed JSON; text is read
 * afresh on each call. The async calls resolve the path on the calling thread, read on the pool,
 * and leave logging, caching and the callback to a main-thread poller. Failures are not cached, so
 * a later request tries the disk again.
 */
#include "engine/scene/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AssetsRoot.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Main-thread state: background reads take copies of the path and hand text back.
struct ResourceState {
  // Keyed by the name as requested, not by the resolved file: "GameSettings" and
  // "GameSettings.json" can reach the same file yet hold separate entries.
  std::map<std::string, Resources::Json, std::less<>> cache;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

bool SafeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
  const fs::path p(name);
  if (p.is_absolute() || p.has_root_name()) return false;
  // Whole path parts are compared, so "a..b" passes while "Tutorial/../x" is refused, even though
  // it would end up inside the root.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::string ResolveIn(const std::string& root, const std::string& name) {
  if (!SafeName(name)) return {};
  std::error_code ec;
  // The order decides between files of the same stem: with both Level.json and Level.txt present,
  // "Level" gives the JSON. The empty extension comes last and lets a name carry its own.
  for (const char* ext : {".json", ".txt", ""}) {
    fs::path candidate = fs::path(root) / (name + ext);
    // With `ec` a failed file query counts as no file instead of throwing.
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // For an empty file this sets the fail bit on `out` only, so the result is an empty string
  // rather than none.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

// Hands the error back instead of logging it, because LoadAsync runs this on a pool thread and
// logs later on the main thread. Empty text counts as invalid JSON.
Resources::Json Parse(const std::string& name, const std::string& text, std::string& error) {
  try {
    return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    error = Str("Resources: \"", name, "\" is not valid JSON: ", e.what());
    return nullptr;
  }
}

void LogMissing(const std::string& name) {
  Debug::LogWarning(Str("Resources: nothing found under the name \"", name, "\""));
}
}  // namespace

void Resources::SetRoot(std::string folder) {
  AssetsRoot::Set(std::move(folder));
  // The same names may mean other files under the new root.
  State().cache.clear();
}

const std::string& Resources::root() { return AssetsRoot::Get(); }

std::string Resources::PathOf(const std::string& name) { return ResolveIn(AssetsRoot::Get(), name); }

std::optional<std::string> Resources::LoadText(const std::string& name) {
  const std::string path = PathOf(name);
  auto text = path.empty() ? std::nullopt : ReadAll(path);
  if (!text) LogMissing(name);
  return text;
}

Resources::Json Resources::Load(const std::string& name) {
  auto& cache = State().cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto text = LoadText(name);
  if (!text) return nullptr;
  std::string error;
  Json json = Parse(name, *text, error);
  if (!json) {
    Debug::LogError(error);
    return nullptr;
  }
  cache[name] = json;
  return json;
}

Template Resources::LoadTemplate(const std::string& path) {
  if (TemplateRegistry::Has(path)) return Template{path};
  Debug::LogWarning(Str("Resources: no template under the path \"", path, "\""));
  return Template{};
}

void Resources::LoadAsync(const std::string& name, std::function<void(Json)> done) {
  auto& cache = State().cache;
  if (auto it = cache.find(name); it != cache.end()) {
    Json value = it->second;
    // A hit is posted too instead of calling `done` here. The lambda holds its own reference, so
    // clearing the cache in between does not take the value away.
    MainThread::Post([done = std::move(done), value] { done(value); });
    return;
  }
  const std::string path = PathOf(name);
  struct Outcome {
    Json json;
    std::string error;
  };
  auto future = ThreadPool::Shared().Run([path, name] {
    Outcome out;
    auto text = path.empty() ? std::nullopt : ReadAll(path);
    // A null `json` with an empty `error` means nothing was read; the poller uses that to tell a
    // missing file from a bad one.
    if (!text) return out;
    out.json = Parse(name, *text, out.error);
    return out;
  });
  const int64_t requested = Engine::Current().time().frameCount;
  // The poller runs from the next frame on, so the callback never comes within the call.
  MainThread::AddPoller([future, name, requested, done = std::move(done)] {
    // For a request made in frame 10 this stays false throughout frame 10, even if the read has
    // finished; delivery comes in frame 11 at the earliest.
    if (!future.IsDone() || Engine::Current().time().frameCount <= requested) return false;
    auto out = future.value();
    Json json = out ? out->json : nullptr;
    if (out && !out->error.empty())
      Debug::LogError(out->error);
    else if (!json)
      LogMissing(name);
    // Stored before the callback, so a Load of the same name inside `done` finds it. Two
    // overlapping requests each read the file, and the later one replaces the entry.
    if (json) State().cache[name] = json;
    done(json);
    return true;
  });
}

void Resources::LoadTextAsync(const std::string& name, std::function<void(std::optional<std::string>)> done) {
  const std::string path = PathOf(name);
  auto future = ThreadPool::Shared().Run([path]() -> std::optional<std::string> {
    if (path.empty()) return std::nullopt;
    return ReadAll(path);
  });
  const int64_t requested = Engine::Current().time().frameCount;
  MainThread::AddPoller([future, name, requested, done = std::move(done)] {
    if (!future.IsDone() || Engine::Current().time().frameCount <= requested) return false;
    auto out = future.value();
    // A future without a value and a failed read both become none.
    std::optional<std::string> text = out ? *out : std::nullopt;
    if (!text) LogMissing(name);
    done(std::move(text));
    return true;
  });
}

// Drops only the cache's references; JSON still held by callers stays alive.
void Resources::UnloadAll() { State().cache.clear(); }

}  // namespace engine
