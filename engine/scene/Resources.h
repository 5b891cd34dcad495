#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/scene/TemplateRegistry.h"

namespace engine {

// Data shipped with the game under the assets folder, loaded by name without extension:
// "GameSettings" is assets/GameSettings.json, "Tutorial/tutorial_full" assets/Tutorial/tutorial_full.json
// (or .txt). A missing or unreadable name gives none and a log line.
class Resources {
 public:
  using Json = std::shared_ptr<const nlohmann::json>;

  // The assets folder; defaults to the one the game was built with.
  static void SetRoot(std::string folder);
  static const std::string& root();

  // Parsed JSON, cached until UnloadAll; null when missing or not valid JSON.
  static Json Load(const std::string& name);
  // The file's text as it stands.
  static std::optional<std::string> LoadText(const std::string& name);
  // A template by path, for Instantiate; empty (and a log line) when none is registered.
  static Template LoadTemplate(const std::string& path);

  // The file is read on a background thread; `done` runs on the main thread a frame or more later.
  static void LoadAsync(const std::string& name, std::function<void(Json)> done);
  static void LoadTextAsync(const std::string& name, std::function<void(std::optional<std::string>)> done);

  // The file a name resolves to, or empty when there is none (or the name leaves the assets folder).
  static std::string PathOf(const std::string& name);
  static bool Exists(const std::string& name) { return !PathOf(name).empty(); }
  static void UnloadAll();
};

}  // namespace engine
