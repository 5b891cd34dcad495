#include "game/shell/BlueprintNames.h"

#include <filesystem>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace game {

std::string BlueprintNames::Folder() { return engine::DataFolder::Sub("Blueprints"); }

std::string BlueprintNames::Sanitise(const std::string& typed) { return engine::Files::SafeFileName(typed, "", 100); }

std::string BlueprintNames::FreeName(const std::string& folder, const std::string& typed) {
  const std::string base = Sanitise(typed);
  auto taken = [&](const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(folder) / (name + ".txt"), ec);
  };
  if (!taken(base)) return base;
  // A player keeps a few hundred blueprints at most; the bound only stops a runaway search.
  for (int n = 1; n <= 1000000; ++n) {
    const std::string candidate = base + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
  return {};
}

}  // namespace game
