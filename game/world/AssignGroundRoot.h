#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace game {

// One ground of a map scene, named after the map it serves. The ground of the current map (or,
// in a room, of the room's map) registers its body as the world's ground and lights the scene;
// every other ground switches itself off. In the title scene every ground stays.
class AssignGroundRoot : public engine::Behaviour {
  TINKER_COMPONENT(AssignGroundRoot)
 public:
  std::shared_ptr<engine::Material> skyboxMaterial;
  bool debug = false;

  // The first direct child with a light; finds the atmosphere child on the way.
  engine::GameObject* sun();
  engine::GameObject* atmosphere() const { return atmosphere_.get(); }
  void LoadLightSettings();
  // The map id this ground is looking for.
  std::string WantedMapId();

  void Awake() override;
  void Start() override;

 private:
  // True when this ground is the one to keep.
  bool Decide();
  void Register();
  void Log(const std::string& message) const;

  engine::Ref<engine::GameObject> sun_;
  engine::Ref<engine::GameObject> atmosphere_;
};

}  // namespace game
