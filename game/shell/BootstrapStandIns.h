#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/items/ItemKind.h"

namespace engine {
class Camera;
class LineRenderer;
class Material;
class Texture;
}  // namespace engine

namespace game {

class DependencyInjector;
class InventoryItem;

// Stand-ins for what the scene bootstrap makes for the tools, the wires and the vehicle camera
// until those parts of the game exist. Each keeps the members the bootstrap writes, so that the
// real classes can take their place one by one.

// The build controller's view of a tool: select, per-frame update, use, deselect.
class ToolControlStandIn {
 public:
  virtual ~ToolControlStandIn() = default;
  // The class the real tool will have ("ConnectorTool", "ItemPlacementTool", ...).
  std::string kind;
  virtual void Select() {}
  virtual void UpdateTool() {}
  virtual void Use() {}
  virtual void Deselect() {}
};

// A held tool with the fields the bootstrap fills for every hand tool and for each kind.
class HandToolStandIn : public ToolControlStandIn {
 public:
  engine::Ref<engine::GameObject> toolObject;
  engine::Ref<engine::Transform> cameraTransform;
  int layerMask = ~0;
  engine::Ref<DependencyInjector> injector;
  int equipClip = -1, useClip = -1, secondUseClip = -1;
  // Kind-specific: the hit effect, the panel of the controller tool, what a throw tool throws.
  engine::Ref<engine::GameObject> hitFX;
  engine::Ref<engine::GameObject> directionPanel;
  engine::Ref<engine::GameObject> controllerVFX;
  engine::Ref<engine::Transform> lookTransform;
  std::string blueprintButton;
  engine::Template objectTemplate;
  engine::Ref<InventoryItem> item;
  bool initialised = false;
  void Init() { initialised = true; }
};

// An item or bearing placement tool: ghost, template, item, kind and identifier.
class PlacementToolStandIn : public ToolControlStandIn {
 public:
  engine::Ref<engine::GameObject> preview;
  engine::Template objectTemplate;
  engine::Ref<InventoryItem> item;
  ItemKind itemType = ItemKind::block;
  std::string indificator;
  engine::Ref<engine::Transform> aimFrom;
  int layerMask = ~0;
};

// The wire-rule table: how drawn wires look.
struct ItemsConnectorStandIn {
  engine::Template linePrefab;
  std::shared_ptr<engine::Material> lineMaterial;
  std::shared_ptr<engine::Texture> lineTexture;
};

// The vehicle camera manager: which panel shows while walking and while driving.
struct CamerasManagerStandIn {
  engine::Ref<engine::GameObject> characterUI;
  engine::Ref<engine::Transform> carCameraTarget;
  engine::Ref<engine::GameObject> carCamera;
  engine::Ref<engine::GameObject> carUI;
  engine::Ref<engine::GameObject> carControllerObject;
};

}  // namespace game
