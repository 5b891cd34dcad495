#pragma once

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace game {

// The downloadable content: the persistent content manager with its windows in the title scene,
// the forest map whose trees, rocks and ground come from the bundle, and the bundle itself.
struct BundleContent {
  // Once per run: later title scenes find the manager alive. An empty `url` takes the address from
  // the content settings.
  static void BuildTitleObjects(const std::string& url = "");
  // In the game scene, when the forest is the map: trees and rocks from the bundle, and its ground.
  static void BuildForestProps();
  // Writes the forest bundle "forest" and its "forest.manifest" into `folder`.
  static bool BuildForestBundle(const std::string& folder, std::string* error = nullptr);
  // Materials that ship with the game and take their textures from the bundle.
  static std::shared_ptr<engine::Material> GroundMaterial();
  static std::shared_ptr<engine::Material> BarkMaterial();
  static std::shared_ptr<engine::Material> RockMaterial();
};

void RegisterBundleContent();

}  // namespace game
