#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/logic/ItemsConnector.h"
#include "game/propulsion/CamerasManager.h"
#include "game/tools/IToolControl.h"
#include "game/tools/VFX_magneticgun_script.h"

namespace engine {
class Camera;
class LineRenderer;
class Material;
class NetworkView;
class ParticleSystem;
class Texture;
}  // namespace engine

namespace game {

class ConnectorTool;
class Inventory;
class InventoryItem;
class QuickAccessSlots;
class ToolInventoryItem;

// Wires a game scene together once the local player exists: the hand tools, the wire-rule table,
// the inventory with one placement tool per item, and the quick-access bar. It also respawns the
// player, finds placement ghosts, warns about the room's object limit and releases a player who
// joins a room.
class DependencyInjector : public engine::Behaviour {
  TINKER_COMPONENT(DependencyInjector)
 public:
  static engine::Ref<DependencyInjector> Instance;
  // Tool entries the slot table needs (indexes 0 to 11).
  static constexpr int kToolSlots = 12;

  // Editor values.
  engine::Ref<engine::Camera> previewCamera;
  std::vector<engine::Ref<engine::GameObject>> hitFXs;
  std::vector<engine::Ref<engine::ParticleSystem>> fXs;
  std::shared_ptr<engine::Material> plasmaMaterial;
  engine::Ref<engine::Transform> previewsList;
  int PreviewLayerMask = ~0;
  int toolsLayerMask = ~0;
  engine::Ref<engine::LineRenderer> LineRendererPreview;
  engine::Template LinePrefab;
  std::shared_ptr<engine::Material> LineMaterial;
  std::shared_ptr<engine::Texture> LineTexture;
  engine::Ref<engine::Transform> CarCameraTarget;
  engine::Ref<engine::GameObject> CarCamera;
  engine::Ref<engine::GameObject> CarController;
  int ConnectionToolLayerMask = ~0;
  engine::Ref<VFX_magneticgun_script> controllerVFX;
  engine::Template snowballPrefab;

  // Run-time state.
  bool injected = false;
  // Placement ghosts found or made so far (their root objects).
  std::vector<engine::Ref<engine::GameObject>> previews;
  // The scene's wire-rule table, taken (or made) at injection.
  engine::Ref<game::ItemsConnector> _itemsConnector;
  // The vehicle camera manager made by InitCamerasManager, shared with the driving input.
  std::shared_ptr<game::CamerasManager> camerasManager;
  std::shared_ptr<game::Inventory> inventory;
  int toolsCount = 0;
  bool toolsLoading = true;
  bool itemsLoading = true;
  bool loadingInventory = true;
  bool eventItemsRefunded = false;
  engine::RoutineHandle respawnRoutine;
  engine::Vector2 savedPlasmaOffset;
  bool debugLog = false;

  std::vector<ToolInventoryItem*> tools() const;
  std::vector<InventoryItem*> items() const;
  std::string currentMap() const;

  engine::GameObject* GetUI(int index) const;
  engine::GameObject* GetHitFX(int index) const;
  engine::ParticleSystem* GetFX(int index) const;
  engine::GameObject* GetPreview(InventoryItem* item);
  // The ghost an item uses: the shared "block", "cornerblock" and "realcornerblock", else its own.
  static std::string PreviewName(const InventoryItem* item);

  void RespawnPlayer();
  void RespawnPlayer(const engine::Vector3& position);
  void InitCamerasManager(engine::GameObject* walkingPanel, engine::GameObject* drivingPanel);
  static bool IsTool(const std::string& id);
  static void SetupHotBarItems(QuickAccessSlots& slots);

  void WaitForUpdate();
  void RPCMasterUpdate(const engine::NetMessageInfo& info);
  void RPCUpdate(const engine::NetMessageInfo& info);

  void AddTools();
  void SetTimeScale(float scale);
  void Log(const std::string& message) const;

  engine::NetworkView* networkView();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static inline const bool rpcs_ = [] {
    using engine::NetMessageInfo;
    using engine::RemoteCalls;
    using D = DependencyInjector;
    RemoteCalls::Register<D, void(const NetMessageInfo&)>("RPCMasterUpdate", &D::RPCMasterUpdate);
    RemoteCalls::Register<D, void(const NetMessageInfo&)>("RPCUpdate", &D::RPCUpdate);
    return true;
  }();

 private:
  engine::Routine StartUp();
  void FinishInjection();
  void CreateHandTools();
  void SetupConnectorTool(ConnectorTool& tool, engine::Transform* look);
  void SetupInventory();
  void InitButtons();
  std::shared_ptr<IToolControl> CreatePlacementTool(InventoryItem* item);
  engine::Routine BuildControllerRoutine();
  engine::Routine AddToolsCoroutine();
  engine::Routine LoadItemsCoroutine();
  engine::Routine QuickAccessRoutine();
  engine::Routine Respawn(bool withPosition, engine::Vector3 position);
  engine::Ref<engine::NetworkView> view_;
  bool viewLooked_ = false;
};

}  // namespace game
