#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// The phone layout's two control sets: the walking controls while the player is on foot and the
// car controls while the HUD's driving panel shows, never both, so neither covers the other.
class KitControlSets : public engine::Behaviour {
  TINKER_COMPONENT(KitControlSets)
 public:
  // Shown while this panel is active; the driving panel in the game scene.
  engine::Ref<engine::GameObject> drivingPanel;
  std::vector<std::string> walking;
  std::vector<std::string> driving;

  bool inVehicle() const { return drivingPanel && drivingPanel->activeInHierarchy(); }
  void Apply(bool vehicle);
  void Update() override;

 private:
  int applied_ = -1;
  size_t seen_ = 0;
};

}  // namespace game
