#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Sprite.h"
#include "game/items/InventoryItem.h"
#include "game/tools/IToolControl.h"

namespace engine {
class AudioSource;
class Collider;
class Image;
class Transform;
}  // namespace engine

namespace game {

class Bearing;
class ColorPanelScript;
class GravitySwitch;
class Connection;
class MultiBlock;
class PlayerController;
class PushButton;

// The local player's construction state: the registry of tool controls, the selected item, and
// the per-frame step that drives the selected control, carries out place and delete requests,
// presses aimed push buttons and labels the HUD's setup button.
class BuildController : public engine::Behaviour {
  TINKER_COMPONENT_NOCOPY(BuildController)
 public:
  std::vector<engine::Ref<engine::GameObject>> tools;
  std::map<std::string, std::shared_ptr<IToolControl>> ToolsControls;
  // The controller, gravity and flower tools, also registered in ToolsControls by the bootstrap.
  std::shared_ptr<IToolControl> controllerToolControl, gravityDestroyerControl, flowerGunControl;
  engine::Ref<game::PlayerController> playerController;
  engine::Ref<engine::Transform> camera;
  engine::Ref<InventoryItem> nothing;
  std::vector<engine::Ref<MultiBlock>> multiBlocks;
  bool placeRequested = false;
  bool deleteRequested = false;
  bool massiveBuildingMode = false;
  engine::Ref<engine::Transform> toolTransform;
  bool inVehicle = false;
  engine::LayerMask PreviewLayerMask;
  engine::LayerMask buttonsMask;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Image> massiveButtonImage;
  engine::Ref<ColorPanelScript> colorPanel;
  std::vector<std::shared_ptr<engine::Sprite>> massiveBuildingSprites;
  engine::Ref<PushButton> pressedButton;
  engine::RoutineHandle changeRoutine;
  float changeSpeed = 10.f;
  engine::Ref<InventoryItem> selectedItem;
  bool debug = false;
  engine::Ref<MultiBlock> lastAimed;
  bool massiveBuildingAvailable = false;
  std::vector<engine::Ref<GravitySwitch>> gravitySwitches;  // joined by each switch once the world is loaded

  // The local player's build controller, or null.
  static BuildController* Local();
  // The empty hand of the local build controller, or null.
  static InventoryItem* LocalNothing();

  InventoryItem* SelectedTool() const;
  // Keeps the first control registered under a key.
  void SetupTool(const std::string& key, std::shared_ptr<IToolControl> control);
  // The control under the selected item's id, else the one under the id of `nothing`.
  IToolControl* GetSelectedToolControl() const;
  // The held tool model at a tool index, or null.
  engine::GameObject* ToolModel(int index) const;
  // Takes the player, its camera and its tool models, and enables the controller.
  void Attach(PlayerController& player);

  void Place() { placeRequested = true; }
  void Delete() { deleteRequested = true; }
  void PlaceFixed();
  void Rotate(const std::string& axis);
  // The gravity tool took `t`: the controller tool lets go of it when it is what it holds.
  void TargetUpdate(engine::Transform* t);
  void Vehicle(bool seated);

  void PressAimedButton();
  void ReleaseButton();
  void SetupClicked();
  void OpenPopup(MultiBlock* part);
  // HUD buttons bound in the scene; each aims 8 units against PreviewLayerMask.
  void SetupSensorClicked();
  void SetupTimerControllerClicked();
  void SetupSuspensionCliked();
  void EnterVehicleClicked();

  engine::Image* GetMassiveButtonImage();
  void MassiveBuildButtonActive(bool show);
  void HideMassiveButton();
  void ToggleMassive();
  void SetMassive(bool on);
  void SetColorPanelActive(bool active);
  MultiBlock* GetMultiBlock(const std::string& guid) const;
  bool isRainbow() const;

  // Tool switching: empties the hand, and 0.2 s later switches the controls.
  void Change(InventoryItem* item);

  // Deletion.
  void DeleteAimed();
  void DestroyForward();
  void DestroyConnection(engine::Collider* collider);
  // Removes every wire of one wire end.
  void DestroyConnection(Connection* end);
  void DestroyGameObject(engine::Collider* collider);
  void DestroyGameObject(MultiBlock* part);
  void MultiBlockDeleteFX(MultiBlock* part);
  bool IsBearing(engine::Transform* t) const;
  // Its joint slot cleared and the joint removed for everyone, what hung on it woken, then the
  // bearing itself; a driven bearing first lets go of its first wire.
  void DestroyBearing(Bearing* bearing);
  // The tools' placement ghosts; one whose host part or Root is going this frame is taken out from
  // under it first, however the host goes (another player's delete, out of bounds, a charge).
  std::vector<engine::Transform*> PlacementGhosts() const;
  void KeepGhosts();
  bool IsTankTrack(engine::Transform* t) const;
  bool IsMultiBlock(engine::Transform* t) const;

  // The part a hit collider stands for: its own MultiBlock, else its proxy's.
  static MultiBlock* PartOf(engine::Collider* collider);
  // The part's special setup (controller, seat, timer controller, screen camera, camera).
  static bool HasSpecialSetup(MultiBlock* part);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine ChangeToolRoutine(engine::Ref<InventoryItem> item);
  void UpdateRotationPanel();
  void UpdateSetupLabel();
  bool Ray(int mask, engine::RaycastHit& hit) const;
  void DropFirstWire(engine::Transform* partParent);
  void DropFirstWire(Connection* end);
  // The first wire of a bearing's own end (an engine, seat or controller that drives it).
  void DropBearingWire(engine::GameObject* bearing);
  void FindAudioSource();
  engine::Routine KeepGhostsRoutine();
};

}  // namespace game
