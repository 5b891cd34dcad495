#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "game/tools/HandTool.h"

namespace engine {
class Camera;
class Material;
class RenderComponent;
}  // namespace engine

namespace game {

class ConnectToolLogic;

// The hand tool that draws and removes wires. The wiring itself is the logic's: the tool turns use
// requests into presses, runs the logic every frame, makes the wire ends show their lines while it
// is held, switches the overlay camera, plays the pick and link sounds and glows while a wire is
// being drawn.
class ConnectorTool : public HandTool {
 public:
  engine::Ref<engine::Camera> camera;
  std::shared_ptr<ConnectToolLogic> logic;
  bool pendingShow = false;
  bool useArmed = false;
  // The player camera's render data (its post-processing switch and camera stack) and the first
  // camera of that stack, looked up on first use.
  engine::Ref<engine::Camera> cameraData;
  engine::Ref<engine::Camera> overlayCamera;

  // The first renderer under the tool model and its own material, looked up again once gone.
  engine::RenderComponent* glowRenderer();
  engine::Material* glowMaterial();

  void Select() override;
  void UpdateControl() override;
  void Use() override;
  void Deselect() override;

  void ShowTool();
  void HideTool();
  void PlayPickSound();
  void PlayLinkSound();
  void UpdateGlow(bool on);
  void SetOverlay(bool on);

 private:
  engine::Ref<engine::RenderComponent> glowRenderer_;
  std::shared_ptr<engine::Material> glowMaterial_;
};

}  // namespace game
