#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/shell/BootstrapStandIns.h"

namespace engine {
class AudioSource;
}

namespace game {

// Stands for the local player's build controller (on the player's "BuildController" child) until
// the construction subsystem brings it: the table of tool controls and the fields the scene
// bootstrap writes.
class BuildControllerStandIn : public engine::Behaviour {
  TINKER_COMPONENT(BuildControllerStandIn)
 public:
  std::map<std::string, std::shared_ptr<ToolControlStandIn>> tools;
  std::shared_ptr<ItemsConnectorStandIn> ItemsConnector;
  int PreviewLayerMask = ~0;
  std::shared_ptr<ToolControlStandIn> controllerToolControl, gravityDestroyerControl, flowerGunControl;
  std::shared_ptr<CamerasManagerStandIn> CamerasManager;
  engine::Ref<engine::GameObject> CarController;
  engine::Ref<engine::AudioSource> audioSource;
  int setupClicks = 0;

  // A key already present keeps its first control.
  void SetupTool(const std::string& key, std::shared_ptr<ToolControlStandIn> control) {
    if (!control || tools.count(key)) return;
    tools.emplace(key, std::move(control));
  }
  // Opens the setup popup of the aimed part; without parts to aim at it only counts.
  void SetupClicked() { ++setupClicks; }
  // The build controller of the local player, when it has one.
  static BuildControllerStandIn* Local();
};

}  // namespace game
