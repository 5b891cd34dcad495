/*
 * Brings up the game scene: it waits for the player, builds the tools, fills the inventory and
 * connects the panels, and afterwards serves respawns, the vehicle camera and the room's update
 * messages. StartUp leads to FinishInjection, which starts routines that hand over by flags: tools
 * are added first, items wait for toolsLoading to clear, and the quick access set-up waits for
 * itemsLoading. Tools reach the player through BuildController::SetupTool under their id. The
 * panels share one inventory and one set of quick access slots.
 */
#include "game/shell/DependencyInjector.h"

#include <climits>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "game/construction/BuildController.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/items/GearsManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryItemsPack.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ItemsLinks.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessInventoryPanel.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/items/ShopManager.h"
#include "game/items/ToolInventoryItem.h"
#include "game/logic/ConnectToolLogic.h"
#include "game/multiplayer/MultiplayerGameManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLinks.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/CarController.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Loading.h"
#include "game/tools/BearingPlacementTool.h"
#include "game/tools/ColorChangerTool.h"
#include "game/tools/ConnectorTool.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/FlowerGunTool.h"
#include "game/tools/ForcePushTool.h"
#include "game/tools/GravityGunTool.h"
#include "game/tools/HandTool.h"
#include "game/tools/NothingTool.h"
#include "game/tools/PaintTool.h"
#include "game/tools/SnowballThrowTool.h"
#include "game/tools/ThrowTools.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

Ref<DependencyInjector> DependencyInjector::Instance;

namespace {

Transform* LookCamera() {
  // Gives null while the player or its look component is missing, and callers hand that null on to
  // the tools they build.
  PlayerController* p = PlayerController::Instance.get();
  PlayerLook* look = p ? p->playerLook() : nullptr;
  return look ? look->camera.get() : nullptr;
}

// Gives back the price of an owned item that is gone, with the ownership, in one store write.
void Refund(int price) {
  if (GearsManager* gears = GearsManager::instance.get()) {
    gears->AddGears(price);
  } else {
    // Added in 64 bits and then clamped, so the sum cannot wrap: 2147483600 plus 100 is stored as
    // 2147483647.
    const long long balance = static_cast<long long>(GearsManager::GetGearsQuantity()) + price;
    PlayerPrefs::SetInt("Gears", static_cast<int>(std::clamp<long long>(balance, 0, INT_MAX)));
  }
  ItemsLinks::SavePreferences();
}

// Drops what the grabbing tools of the local player hold; the returned call takes it again, the
// gravity tool's with no offset, so the machine sits on the hold point.
std::function<void()> ReleaseHeldTools() {
  BuildController* bc = BuildController::Local();
  if (!bc) return nullptr;
  // The returned call keeps these shared pointers, so the tools are still there when it runs, even
  // if the build controller has let go of them.
  std::shared_ptr<IToolControl> controllerControl = bc->controllerToolControl;
  std::shared_ptr<IToolControl> gravityControl = bc->gravityDestroyerControl;
  auto* controller = dynamic_cast<ControllerTool*>(controllerControl.get());
  auto* gravity = dynamic_cast<GravityGunTool*>(gravityControl.get());
  Ref<Root> carried, pulled;
  if (controller && controller->holding()) {
    // Remembered before Drop, so taking the machine again does not depend on what Drop leaves in
    // targetRoot.
    carried = controller->targetRoot;
    controller->Drop();
  }
  if (gravity && gravity->holding()) {
    pulled = gravity->targetRoot;
    gravity->Drop();
  }
  return [controllerControl, gravityControl, carried, pulled] {
    // A root that was not held, or is gone by now, is skipped.
    if (auto* c = dynamic_cast<ControllerTool*>(controllerControl.get()); c && carried) c->UpdateTarget(carried.get());
    if (auto* g = dynamic_cast<GravityGunTool*>(gravityControl.get()); g && pulled) g->UpdateTarget(pulled.get());
  };
}

}  // namespace

void DependencyInjector::Awake() { Instance = this; }

void DependencyInjector::Start() { StartRoutine(StartUp()); }

NetworkView* DependencyInjector::networkView() {
  // The flag remembers a failed lookup too, so the component is searched for once; a view added
  // after the first call is not noticed.
  if (!viewLooked_) {
    view_ = GetComponent<NetworkView>();
    viewLooked_ = true;
  }
  return view_.get();
}

void DependencyInjector::Log(const std::string& message) const {
  if (debugLog) Debug::Log(message);
}

std::vector<ToolInventoryItem*> DependencyInjector::tools() const {
  std::vector<ToolInventoryItem*> out;
  if (ProductsManager* pm = ProductsManager::instance.get())
    for (auto& t : pm->tools) out.push_back(t.get());
  return out;
}

std::vector<InventoryItem*> DependencyInjector::items() const {
  std::vector<InventoryItem*> out;
  if (ProductsManager* pm = ProductsManager::instance.get())
    for (auto& t : pm->inventoryItems) out.push_back(t.get());
  return out;
}

std::string DependencyInjector::currentMap() const {
  // The map's ground component names the map; it is found by its type name.
  for (Component* c : AllComponentsInCreationOrder())
    if (c && !c->IsPendingDestroy() && std::string_view(c->TypeName()) == "AssignGroundRoot")
      return c->gameObject()->name();
  return {};
}

GameObject* DependencyInjector::GetUI(int index) const {
  InterfaceManager* hud = InterfaceManager::Instance.get();
  // A negative index, a missing interface or an index past the list gives null, so a tool entry
  // can go without a panel.
  if (index < 0 || !hud || index >= static_cast<int>(hud->uIs.size())) return nullptr;
  return hud->uIs[index].get();
}

GameObject* DependencyInjector::GetHitFX(int index) const {
  if (index < 0 || index >= static_cast<int>(hitFXs.size())) return nullptr;
  return hitFXs[index].get();
}

ParticleSystem* DependencyInjector::GetFX(int index) const {
  if (index < 0 || index >= static_cast<int>(fXs.size())) return nullptr;
  return fXs[index].get();
}

Routine DependencyInjector::StartUp() {
  // The time scale is global and could still have a value set before this start, such as that of a
  // pause.
  Time::SetTimeScale(1.f);
  toolsCount = 0;
  // Carries a 1 over to the key with the lower-case first letter; with another value that key is
  // left as it is.
  if (PlayerPrefs::GetInt("CannonLimited", 0) == 1) PlayerPrefs::SetInt("cannonLimited", 1);
  while (!PlayerController::Instance) co_await NextFrame();
  // Two frame ends after the player is found give objects that appeared with it time to run their
  // own start-up first.
  co_await EndOfFrame();
  co_await EndOfFrame();
  FinishInjection();
  LevelSaveService& saves = LevelSaveService::Instance();
  // Comes after FinishInjection, so the hand tools are made before the level loads. The inventory
  // routines spread over frames and may still be running.
  if (saves.loadRequested) {
    saves.isLoading = true;
    if (SaveLoadManager* saver = SaveLoadManager::Instance.get()) saver->Load();
  }
}

void DependencyInjector::FinishInjection() {
  CreateHandTools();
  StartRoutine(BuildControllerRoutine());
  SetupInventory();
  const std::string map = GameSceneLinks::currentMapId();
  const bool haveMaps = static_cast<bool>(MapsManager::Instance);
  // Without a maps manager the level is saved under the name "forest", whatever the current map id
  // says.
  LevelSaveService::Instance().mapName = haveMaps ? map : "forest";
  injected = true;
  if (InterfaceManager* hud = InterfaceManager::Instance.get())
    if (hud->InventoryPopup) hud->InventoryPopup->SetCamera(previewCamera.get());
}

namespace {
std::shared_ptr<HandTool> MakeHandTool(const std::string& kind) {
  if (kind == "PaintTool") return std::make_shared<PaintTool>();
  if (kind == "ColorChangerTool") return std::make_shared<ColorChangerTool>();
  if (kind == "FlowerGunTool") return std::make_shared<FlowerGunTool>();
  if (kind == "SnowballThrowTool") return std::make_shared<SnowballThrowTool>();
  if (kind == "ItemThrowTool") return std::make_shared<ItemThrowTool>();
  if (kind == "ConnectorTool") return std::make_shared<ConnectorTool>();
  if (kind == "PrefabThrowTool") return std::make_shared<PrefabThrowTool>();
  if (kind == "ControllerTool") return std::make_shared<ControllerTool>();
  if (kind == "GravityGunTool") return std::make_shared<GravityGunTool>();
  if (kind == "ForcePushTool") return std::make_shared<ForcePushTool>();
  // An unknown kind gives a plain hand tool instead of null, so the caller can fill in the fields
  // without a test.
  return std::make_shared<HandTool>();
}
}  // namespace

void DependencyInjector::CreateHandTools() {
  // The scene carries its wire-rule table; a scene without one gets it here.
  _itemsConnector = ItemsConnector::Instance;
  // Reached only when the scene has no connector; the line settings below are written to either
  // one.
  if (!_itemsConnector) _itemsConnector = GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();
  _itemsConnector->linePrefab = LinePrefab;
  _itemsConnector->lineMaterial = LineMaterial;
  _itemsConnector->lineTexture = LineTexture;
  struct Slot {
    int index;
    const char* kind;
  };
  // The tool each slot holds; a slot whose tool class is not built yet holds a plain hand tool.
  static const Slot table[] = {{1, "ConnectorTool"},     {2, "ControllerTool"},    {0, "GravityGunTool"},
                               {3, "SnowballThrowTool"}, {4, "FlowerGunTool"},     {5, "ItemThrowTool"},
                               {6, "ItemThrowTool"},     {7, "PrefabThrowTool"},   {8, "ItemThrowTool"},
                               {9, "ForcePushTool"},     {10, "ColorChangerTool"}, {11, "PaintTool"}};
  const std::vector<ToolInventoryItem*> entries = tools();
  BuildController* bc = BuildController::Local();
  Transform* look = LookCamera();
  for (const Slot& slot : table) {
    // The index is a place in the catalogue, not the row of the table: the third row takes entry
    // 0. With only ten entries, the rows up to index 9 succeed and the one for 10 ends the method.
    ToolInventoryItem* entry = slot.index < static_cast<int>(entries.size()) ? entries[slot.index] : nullptr;
    if (!entry) {
      Debug::LogError(Str("[DependencyInjector]: the catalogue has no tool entry ", slot.index,
                          "; no further hand tools are made"));
      // The tools made so far stay registered, but the steps after the loop are not run.
      return;
    }
    std::shared_ptr<HandTool> tool = MakeHandTool(slot.kind);
    tool->toolObject = entry->tool();
    tool->equipClip = entry->equipClip;
    tool->useClip = entry->useClip;
    tool->secondUseClip = entry->secondUseClip;
    const std::string kind = slot.kind;
    if (auto* connector = dynamic_cast<ConnectorTool*>(tool.get())) SetupConnectorTool(*connector, look);
    // These two kinds get the camera through fields of their own, set in SetupConnectorTool and in
    // the next block.
    if (kind != "ConnectorTool" && kind != "ControllerTool") {
      tool->cameraTransform = look;
      tool->injector = this;
    }
    if (auto* controller = dynamic_cast<ControllerTool*>(tool.get())) {
      controller->lookTransform = look;
      if (InterfaceManager* hud = InterfaceManager::Instance.get()) controller->blueprintButton = hud->blueprintButton;
      controller->controllerVFX = controllerVFX;
      controller->directionPanel = GetUI(entry->uiID);
    }
    if (auto* gravity = dynamic_cast<GravityGunTool*>(tool.get())) gravity->hitFX = GetHitFX(entry->hitFX);
    if (kind == "ControllerTool" || kind == "GravityGunTool") {
      tool->layerMask = toolsLayerMask;
    } else if (kind == "ColorChangerTool" || kind == "PaintTool") {
      tool->layerMask = PreviewLayerMask;
      // Init comes last, so it finds the camera, the clips and the layer mask already set.
      tool->Init();
    }
    // Without a local build controller there is nothing to register with, but the loop still goes
    // through the remaining rows.
    if (!bc) continue;
    bc->SetupTool(entry->id, tool);
    // Kept by role as well as by id, because ReleaseHeldTools has to reach the grabbing tools
    // directly.
    if (kind == "ControllerTool") bc->controllerToolControl = tool;
    if (kind == "GravityGunTool") bc->gravityDestroyerControl = tool;
    if (kind == "FlowerGunTool") bc->flowerGunControl = tool;
  }
  // Registered under the lower-case name of the Nothing kind, so choosing nothing also finds a
  // control.
  if (bc) bc->SetupTool(ItemKindLowerName(ItemKind::Nothing), std::make_shared<NothingTool>());
  // A world save lets go of what the grabbing tools hold and takes it again afterwards.
  SaveLinks::releaseHeldTools = [] { return ReleaseHeldTools(); };
}

void DependencyInjector::SetupConnectorTool(ConnectorTool& tool, Transform* look) {
  // The tool's camera stays null without a look transform, while the logic below takes the
  // transform itself.
  tool.camera = look ? look->GetComponent<Camera>() : nullptr;
  auto logic = std::make_shared<ConnectToolLogic>();
  logic->previewLine = LineRendererPreview;
  logic->cameraTransform = look;
  logic->layerMask = ConnectionToolLayerMask;
  logic->linePrefab = LinePrefab;
  logic->itemsConnector = _itemsConnector;
  tool.logic = logic;
  InterfaceManager* hud = InterfaceManager::Instance.get();
  if (!hud || !hud->toggleRotationButton) return;
  // A weak pointer keeps the button from holding the logic alive; a click after the tool is gone
  // does nothing.
  std::weak_ptr<ConnectToolLogic> weak = logic;
  hud->toggleRotationButton->onClick.AddPersistentListener(
      [weak] {
        if (auto l = weak.lock()) l->ToggleRotation();
      },
      this);
}

Routine DependencyInjector::BuildControllerRoutine() {
  while (!BuildController::Local()) co_await NextFrame();
  // The mask and the setup button wait for the build controller, which can appear later than the
  // player.
  BuildController::Local()->PreviewLayerMask = PreviewLayerMask;
  InitButtons();
}

void DependencyInjector::InitButtons() {
  InterfaceManager* hud = InterfaceManager::Instance.get();
  if (!hud || !hud->setupButton) return;
  hud->setupButton->onClick.AddPersistentListener(
      [] {
        // Looked up on each click, so the button follows the present controller and does nothing
        // while there is none.
        if (BuildController* bc = BuildController::Local()) bc->SetupClicked();
      },
      this);
}

void DependencyInjector::SetupInventory() {
  // Must exist before the routines start, as they add to it and pass it to the panels.
  inventory = std::make_shared<game::Inventory>();
  StartRoutine(AddToolsCoroutine());
  StartRoutine(LoadItemsCoroutine());
  StartRoutine(QuickAccessRoutine());
}

void DependencyInjector::AddTools() { StartRoutine(AddToolsCoroutine()); }

void DependencyInjector::SetTimeScale(float scale) { Time::SetTimeScale(scale); }

Routine DependencyInjector::AddToolsCoroutine() {
  std::vector<Ref<ToolInventoryItem>> entries;
  for (ToolInventoryItem* t : tools()) entries.emplace_back(t);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (inventory) inventory->Add(entries[i].get());
    // Spreads the work over frames. The wait follows entries 0, 3, 6 and so on, so ten entries
    // take four waits.
    if (i % 3 == 0) co_await NextFrame();
  }
  // Lets LoadItemsCoroutine go on, so at start-up the tools are added before the first item.
  toolsLoading = false;
}

Routine DependencyInjector::LoadItemsCoroutine() {
  while (toolsLoading) co_await NextFrame();
  // The loop spans frames, so the items are held by refs; one destroyed in the meantime reads as
  // null and is skipped.
  std::vector<Ref<InventoryItem>> entries;
  for (InventoryItem* item : items()) entries.emplace_back(item);
  for (size_t i = 0; i < entries.size(); ++i) {
    InventoryItem* item = entries[i].get();
    if (!item || item->hidden) continue;
    // A pack is counted for the popup and added to the inventory, but gets no placement tool.
    if (dynamic_cast<InventoryItemsPack*>(item)) {
      if (InterfaceManager* hud = InterfaceManager::Instance.get(); hud && hud->InventoryPopup)
        ++hud->InventoryPopup->packsCount;
    } else {
      CreatePlacementTool(item);
    }
    if (inventory) inventory->Add(item);
    if (i % 3 == 0) co_await NextFrame();
  }
  // QuickAccessRoutine waits for this, so the panels are set up when the items are in.
  itemsLoading = false;
  // Tested once after the loop, so several refunded items still give a single message.
  if (eventItemsRefunded)
    if (DialogWindow* dialog = DialogWindow::Instance.get())
      dialog->Notification(
          "Unfortunately, Santa's Sledge and Halloween items are gone to the next event. Don't worry, we've "
          "returned your Gears for them!",
          "WARNING", {});
}

std::shared_ptr<IToolControl> DependencyInjector::CreatePlacementTool(InventoryItem* item) {
  // Bearings pass this test with or without a prefab and get their tool below.
  if (item->itemType != ItemKind::bearing && !item->prefab) {
    // An event item that is gone: an owner gets its price back, once.
    item->gameObject()->SetActive(false);
    if (PlayerPrefs::GetInt(item->id, 0) == 1) {
      eventItemsRefunded = true;
      // Cleared before Refund because Refund saves the preferences, so both changes are stored
      // together. The 0 also keeps the next start from paying again.
      PlayerPrefs::SetInt(item->id, 0);
      Refund(item->price);
    }
    return nullptr;
  }
  BuildController* bc = BuildController::Local();
  if (item->itemType == ItemKind::bearing) {
    auto bearing = std::make_shared<BearingPlacementTool>();
    bearing->ghost = GetPreview(item);
    bearing->prefabPath = item->prefab.path;
    bearing->indificator = item->indificator();
    // The aimer takes the ghost as a plain pointer, so the ghost has to be found first.
    bearing->logic = std::make_unique<BearingPlacementAimer>(LookCamera(), bearing->ghost.get(), PreviewLayerMask);
    if (bc) bc->SetupTool(item->indificator(), bearing);
    return bearing;
  }
  auto tool = std::make_shared<ItemPlacementTool>();
  // Without a ghost the preview stays empty and the aimer below is given null.
  if (GameObject* ghost = GetPreview(item)) tool->preview = ghost->GetComponentInChildren<Preview>(true);
  tool->itemType = item->itemType;
  tool->prefabPath = item->prefab.path;
  tool->item = item;
  tool->buildController = bc;
  tool->logic = std::make_unique<PlacementAimer>(LookCamera(), tool->preview.get(), PreviewLayerMask, bc);
  // The tool owns its aimer, so this plain pointer back to the tool does not outlive it while the
  // aimer stays there.
  tool->logic->tool = tool.get();
  if (bc) bc->SetupTool(item->indificator(), tool);
  return tool;
}

std::string DependencyInjector::PreviewName(const InventoryItem* item) {
  // Items of these three kinds share one ghost per kind, while others use a ghost under their own
  // indificator.
  switch (item->itemType) {
    case ItemKind::realcornerblock:
      return "realcornerblock";
    case ItemKind::block:
      return "block";
    case ItemKind::cornerblock:
      return "cornerblock";
    default:
      return item->indificator();
  }
}

GameObject* DependencyInjector::GetPreview(InventoryItem* item) {
  if (!item) return nullptr;
  const std::string name = PreviewName(item);
  // Refs to destroyed ghosts are dropped first, so they do not pile up in the list.
  std::erase_if(previews, [](const Ref<GameObject>& g) { return !g; });
  auto find = [&]() -> GameObject* {
    for (auto& g : previews)
      if (g && g->name() == name) return g.get();
    return nullptr;
  };
  if (GameObject* g = find()) return g;
  // Next come the ghosts placed in the scene under previewsList, so one found there is not created
  // again.
  if (previewsList)
    for (int i = 0; i < previewsList->childCount(); ++i) {
      Transform* child = previewsList->GetChild(i);
      if (child->gameObject()->name() == name) return child->gameObject();
    }
  // The item asked to make the ghost is the one whose indificator equals the name. For a shared
  // kind such as block that can be another item than the one passed in.
  for (InventoryItem* other : items())
    if (other && other->indificator() == name) other->InitPreview();
  std::erase_if(previews, [](const Ref<GameObject>& g) { return !g; });
  // Searched a second time because InitPreview may have added the ghost to the list.
  if (GameObject* g = find()) return g;
  Debug::Log(item->indificator() + " not founded");
  return nullptr;
}

Routine DependencyInjector::QuickAccessRoutine() {
  while (itemsLoading) co_await NextFrame();
  auto slots = std::make_shared<QuickAccessSlots>();
  // The default bar is set only while "Tutorial" is 0. It is filled before anything subscribes, so
  // these changes reach no panel handler; the panels get the filled slots before their Init.
  if (PlayerPrefs::GetInt("Tutorial", 0) == 0) SetupHotBarItems(*slots);
  try {
    if (InterfaceManager* hud = InterfaceManager::Instance.get()) {
      if (game::InventoryPopup* popup = hud->InventoryPopup.get()) {
        popup->Inventory = inventory;
        popup->QuickAccess = slots;
        popup->Init();
      }
      if (game::QuickAccessInventoryPanel* row = hud->QuickAccessInventoryPanel.get()) {
        row->Inventory = inventory;
        row->QuickAccess = slots;
        // The handlers hold a ref and test it, so a slot change after the panel is destroyed does
        // nothing.
        Ref<game::QuickAccessInventoryPanel> r(row);
        slots->onItemAdded.Subscribe(row, [r](int i, std::string id) {
          if (r) r->OnItemAdded(i, id);
        });
        slots->onItemRemoved.Subscribe(row, [r](int i) {
          if (r) r->OnItemRemoved(i);
        });
        row->Init();
      }
      if (game::QuickAccessPanel* bar = hud->QuickAccessPanel.get()) {
        bar->Inventory = inventory;
        bar->QuickAccess = slots;
        Ref<game::QuickAccessPanel> b(bar);
        slots->onItemAdded.Subscribe(bar, [b](int i, std::string id) {
          if (b) b->OnItemAdded(i, id);
        });
        slots->onItemRemoved.Subscribe(bar, [b](int i) {
          if (b) b->OnItemRemoved(i);
        });
        bar->Init();
      }
    }
    // Published after the panels are connected, so a slot changed through the save service reaches
    // their handlers.
    LevelSaveService::Instance().quickAccessSlots = slots;
    loadingInventory = false;
    if (ShopManager* shop = ShopManager::Instance.get()) shop->UpdateAllItems();
  } catch (const std::exception& e) {
    Debug::LogException(e);
    if (DialogWindow* dialog = DialogWindow::Instance.get()) dialog->Open(e.what(), "Warning", {});
    // Closed even when a level load was requested, so the warning is not left behind the loading
    // screen.
    if (Loading* loading = Loading::Instance.get()) loading->Close();
    co_return;
  }
  // With a level load requested the loading screen stays up here, as that load may not be
  // finished.
  if (!LevelSaveService::Instance().loadRequested)
    if (Loading* loading = Loading::Instance.get()) loading->Close();
}

void DependencyInjector::SetupHotBarItems(QuickAccessSlots& slots) {
  const std::vector<std::string> bar = QuickAccessSlots::DefaultBar();
  // Stops at the shorter of the slot count and the default bar, so neither is overrun.
  for (int i = 0; i < QuickAccessSlots::kSlotCount && i < static_cast<int>(bar.size()); ++i) slots.SetItem(bar[i], i);
}

bool DependencyInjector::IsTool(const std::string& id) {
  // Tests prefixes only: "tool7" and "games2" match, "game" does not.
  return (id.size() >= 4 && id.compare(0, 4, "tool") == 0) || (id.size() >= 5 && id.compare(0, 5, "games") == 0);
}

void DependencyInjector::RespawnPlayer() {
  // One respawn at a time: the handle is emptied at the end of Respawn, so calls made while the
  // screen is black are dropped.
  if (respawnRoutine) return;
  respawnRoutine = StartRoutine(Respawn(false, Vector3::zero));
}

void DependencyInjector::RespawnPlayer(const Vector3& position) {
  if (respawnRoutine) return;
  respawnRoutine = StartRoutine(Respawn(true, position));
}

Routine DependencyInjector::Respawn(bool withPosition, Vector3 position) {
  InterfaceManager* hud = InterfaceManager::Instance.get();
  if (hud && hud->blackScreen) hud->blackScreen->Open();
  // Gives the black screen a second to open before the player is moved.
  co_await Seconds(1.0);
  if (PlayerController* p = PlayerController::Instance.get()) {
    // A seated player stays active in its seat: the seat it sits in says it drives.
    const bool seated = withPosition ? p->transform()->parent() != nullptr
                                     : !p->gameObject()->activeInHierarchy() || static_cast<bool>(p->seat);
    // The vehicle is left before the respawn, so the player is not moved while still in its seat.
    if (seated && camerasManager) camerasManager->ExitVehicle();
    if (withPosition)
      p->Respawn(position);
    else
      p->Respawn();
  }
  // Read again because the interface may have been destroyed during the wait.
  hud = InterfaceManager::Instance.get();
  if (hud && hud->blackScreen) hud->blackScreen->Close();
  // Without this reset both RespawnPlayer overloads could go on refusing calls.
  respawnRoutine = RoutineHandle();
}

void DependencyInjector::InitCamerasManager(GameObject* walkingPanel, GameObject* drivingPanel) {
  // The car controller gets the same shared manager, so both see one vehicle camera state.
  auto manager = camerasManager = std::make_shared<CamerasManager>();
  manager->characterUI = walkingPanel;
  manager->carCameraTarget = CarCameraTarget;
  manager->carCamera = CarCamera;
  manager->carUI = drivingPanel;
  manager->carControllerObject = CarController;
  if (GameObject* car = CarController.get()) {
    // The qualified name is needed because CarController alone means this class's member.
    auto* driving = car->GetComponent<game::CarController>();
    if (!driving) driving = car->AddComponent<game::CarController>();
    driving->CamerasManager = manager;
  }
}

void DependencyInjector::Update() {
  if (plasmaMaterial) {
    // Runs from 0 to 1 and back, so the offset swings between -0.4 and -0.8. At time 1.5 the value
    // is 0.5 and the offset -0.6.
    const float p = Mathf::PingPong(Time::time(), 1.f);
    plasmaMaterial->SetTextureOffset("_MainTex", Vector2(-0.4f * (1.f + p), 0.f));
  }
  if (Network::InRoom() && NetworkClient::isReachedMax) {
    // Cleared before the dialog opens, so the message comes once for each time the limit is
    // reported and not on every frame.
    NetworkClient::isReachedMax = false;
    if (DialogWindow* dialog = DialogWindow::Instance.get())
      dialog->Open("You have reached the limit of objects (1000), try to reconnect.", "Warning", {});
  }
}

void DependencyInjector::OnEnable() {
  // Update changes the material itself, so its offset is saved here and put back in OnDisable.
  if (plasmaMaterial) savedPlasmaOffset = plasmaMaterial->GetTextureOffset("_MainTex");
}

void DependencyInjector::OnDisable() {
  if (plasmaMaterial) plasmaMaterial->SetTextureOffset("_MainTex", savedPlasmaOffset);
}

namespace {
// The room's game manager stops holding the local player back.
void ReleaseWaitingPlayer() {
  // A set link takes the whole job; the room's manager is touched only without one.
  if (GameSceneLinks::releaseWaitingPlayer) {
    GameSceneLinks::releaseWaitingPlayer();
  } else if (MultiplayerGameManager* room = MultiplayerGameManager::Instance.get()) {
    room->waiting = false;
  }
}
}  // namespace

void DependencyInjector::WaitForUpdate() {
  NetworkView* view = networkView();
  // Falls back to the current network client when the object has no view or its view has no
  // client.
  NetworkClient* client = view && view->client() ? view->client() : Network::Current();
  // The master is released at once, because its answer goes to the others and would not reach
  // itself. Another player waits for the round trip: RPCMasterUpdate on the master, then RPCUpdate
  // back.
  if (client && client->IsMasterClient()) ReleaseWaitingPlayer();
  if (view) view->RPC("RPCMasterUpdate", RpcTarget::MasterClient);
}

void DependencyInjector::RPCMasterUpdate(const NetMessageInfo&) {
  NetworkView* view = networkView();
  // Checked on arrival as well, since the master role can move to another player while the message
  // is on its way.
  if (!view || !view->client() || !view->client()->IsMasterClient()) return;
  // Goes to all other players, not just the one that asked; for a player no longer waiting,
  // clearing waiting again changes nothing.
  view->RPC("RPCUpdate", RpcTarget::Others);
}

void DependencyInjector::RPCUpdate(const NetMessageInfo& info) {
  NetworkView* view = networkView();
  // Without a room there is no master to compare the sender with, so the message is dropped as
  // well.
  const CurrentRoom* room = view && view->client() ? view->client()->room() : nullptr;
  // Only the master answers a newcomer.
  if (!room || info.sender != room->masterClientId) {
    Debug::LogWarning(
        Str("[DependencyInjector]: RPCUpdate from player ", info.sender, " who is not the master dropped"));
    return;
  }
  ReleaseWaitingPlayer();
}

}  // namespace game
