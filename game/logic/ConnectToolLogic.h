#pragma once

#include "engine/core/Object.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace game {

class Connection;
class ConnectorTool;
class ItemsConnector;

// What the connect tool does with the player's presses: the first press on a wire end picks it,
// the second on another end makes the wire, or removes it when the two are wired already. Between
// the presses a preview line follows the aim. A plain object made by the scene bootstrap and
// driven by its tool only.
class ConnectToolLogic {
 public:
  static constexpr float kAimDistance = 8.f;

  engine::Ref<engine::LineRenderer> previewLine;
  engine::Ref<engine::Transform> pickedEnd;
  bool isSelecting = false;
  // The tool that owns this logic; set by the tool on its first Select.
  ConnectorTool* tool = nullptr;
  engine::Ref<engine::Transform> cameraTransform;
  int layerMask = ~0;
  engine::Ref<Connection> hovered;
  engine::Template linePrefab;
  engine::Ref<ItemsConnector> itemsConnector;

  // Once a frame while the tool is held: the rotation key, the preview, the glow and the aim.
  void UpdateAim();
  // Once per use request: the first or the second press.
  void Click();
  // Reverses the hovered bearing or tank track.
  void ToggleRotation();

 private:
  void ShowPreview(bool on);
  void SetHovered(Connection* end);
};

}  // namespace game
