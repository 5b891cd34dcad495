/*
 * Turns the local player's aim and input into building actions: using the selected tool, pressing
 * buttons, opening setup popups, entering seats and switching massive building mode. Update drives
 * it each frame, first the keys, then the selected tool's control, then pending place or delete
 * requests, and last the HUD. Most aimed actions share one path: a ray from the camera gives a
 * collider, the collider gives a part, and the part's components decide what happens. Tool
 * controls are registered under item ids, with the control of the "nothing" item as the fallback.
 */
#include "game/construction/BuildController.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/construction/Block.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/ItemKindNames.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Root.h"
#include "game/functional/GoPro.h"
#include "game/functional/GravitySwitch.h"
#include "game/functional/TVCamera.h"
#include "game/items/Item.h"
#include "game/items/ProductsManager.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/TimerController.h"
#include "game/multiplayer/SnowBattleDependencyInjector.h"
#include "game/multiplayer/Sync.h"
#include "game/player/HandsIK.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/EngineMechanism.h"
#include "game/propulsion/Suspension.h"
#include "game/services/Tutorial.h"
#include "game/shell/ColorPanelScript.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"
#include "game/tools/ControllerTool.h"

namespace game {

using namespace engine;

namespace {
constexpr float kAimDistance = 8.f;

// The machine a seat belongs to is carried by another player of the room (their tool holds it).
bool CarriedByAnother(DriverSeat& seat) {
  // The carry mark is read from the top root, so a seat on a part hanging from a nested root still
  // answers for the whole machine.
  MultiBlock* part = seat.GetComponentInParent<MultiBlock>(true);
  game::Root* root = part ? part->Root() : nullptr;
  game::Root* top = root ? root->GetRoot() : nullptr;
  engine::NetworkView* view = top ? top->networkView() : nullptr;
  // Outside a room there is no other player to carry it, so the mark is not even looked at.
  if (!top || !ConstructionNet::InRoom(view)) return false;
  return !top->controlledByUser.empty() && top->controlledByUser != view->client()->UserId();
}

// Seats the local player after taking the whole machine. A machine another player carries stays
// theirs: sitting down clears the carry mark on this copy, so the first key pressed would take it.
void EnterSeat(DriverSeat& seat) {
  if (CarriedByAnother(seat)) return void(Debug::Log("[BuildController]: the machine is carried by another player"));
  // A seat whose part has no Root is entered without taking anything.
  if (auto* part = seat.GetComponentInParent<MultiBlock>(true))
    if (game::Root* root = part->Root()) root->SetMaster();
  CarController::Enter(&seat);
}

std::string Upper(std::string s) {
  // The lambda takes unsigned char because std::toupper is undefined for negative values other
  // than EOF, which a signed char can hold for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

InventoryItem* CatalogueItem(MultiBlock* part) {
  ProductsManager* p = ProductsManager::instance.get();
  return p ? p->GetInventoryItem(part->indificator()) : nullptr;
}

// The HUD setup popups by the part component that opens them, first match wins.
struct PopupRow {
  const char* component;
  const char* popup;  // empty for the rows that act instead of opening a popup
};
// Order decides when a part has several of these components: one with both EngineMechanism and
// Switcher opens the engine popup and is not toggled. DriverSeat, GravitySwitch, GoPro and
// Switcher act through branches in OpenPopup that test these names, so a new acting row needs a
// branch there too.
const PopupRow kPopupRows[] = {
    {"EngineMechanism", "engineSetupPopup"},
    {"DriverSeat", ""},
    {"PlasmaGun", "engineSetupPopup"},
    {"Suspension", "suspensionSetupPopup"},
    {"GravitySwitch", ""},
    {"GoPro", ""},
    {"TVCamera", "engineSetupPopup"},
    {"LogicGate", "logicGateSetupPopup"},
    {"Flashlight", "flashlightSetupPopup"},
    {"Switcher", ""},
    {"Sensor", "sensorSetupPopup"},
    {"Controller", "controllerSetupPopup"},
    {"Timer", "timerSetupPopup"},
    {"TimerController", "timerControllerSetupPopup"},
    {"TextSign", "textSignSetupPopup"},
};
}  // namespace

BuildController* BuildController::Local() {
  PlayerController* p = PlayerController::Instance.get();
  return p ? p->buildController.get() : nullptr;
}

InventoryItem* BuildController::LocalNothing() {
  BuildController* b = Local();
  return b ? b->nothing.get() : nullptr;
}

void BuildController::Awake() { FindAudioSource(); }

void BuildController::FindAudioSource() {
  if (audioSource) return;
  if (Transform* p = transform()->parent())
    if (auto* audio = p->gameObject()->GetComponentInChildren<PlayerAudio>(true))
      audioSource = audio->GetComponent<AudioSource>();
}

void BuildController::Start() {
  if (!colorPanel) colorPanel = FindObjectOfType<ColorPanelScript>(true);
  StartRoutine(KeepGhostsRoutine());
}

// A selection that no longer exists counts as the "nothing" item. The result can still be null
// when that item is not set, so callers check it.
InventoryItem* BuildController::SelectedTool() const {
  return Item::Exists(selectedItem.get()) ? selectedItem.get() : nothing.get();
}

void BuildController::SetupTool(const std::string& key, std::shared_ptr<IToolControl> control) {
  if (!control) return;
  // emplace keeps an existing entry: a second control registered under the same key is dropped and
  // the first stays in use.
  ToolsControls.emplace(key, std::move(control));
}

// Looks up the selected item's id first. An item with no id or no registered control falls back to
// the control of "nothing", and the result is null when that is absent too.
IToolControl* BuildController::GetSelectedToolControl() const {
  InventoryItem* item = SelectedTool();
  if (item && !item->id.empty()) {
    auto it = ToolsControls.find(item->id);
    if (it != ToolsControls.end()) return it->second.get();
  }
  if (!nothing) return nullptr;
  auto it = ToolsControls.find(nothing->id);
  return it != ToolsControls.end() ? it->second.get() : nullptr;
}

GameObject* BuildController::ToolModel(int index) const {
  if (index < 0 || index >= static_cast<int>(tools.size())) return nullptr;
  return tools[index].get();
}

void BuildController::Attach(PlayerController& player) {
  playerController = &player;
  if (player.camera) camera = player.camera->transform();
  // Filled once, from the children of the player's tools node, so the index taken by ToolModel
  // follows the order of those children. A second Attach keeps the list already built.
  if (tools.empty() && player.tools)
    for (Transform* c : player.tools->children()) tools.push_back(c->gameObject());
  if (!toolTransform && player.tools) toolTransform = player.tools.get();
  // The player's sounds are made after this child on the player template.
  FindAudioSource();
  SetEnabled(true);
}

// Returns false without a camera, so the callers that aim do nothing until Attach has supplied
// one.
bool BuildController::Ray(int mask, RaycastHit& hit) const {
  if (!camera) return false;
  return Physics::Raycast(camera->position(), camera->forward(), hit, kAimDistance, mask);
}

MultiBlock* BuildController::PartOf(Collider* collider) {
  if (!collider) return nullptr;
  // A proxy counts only when its part is set; otherwise the search goes on to the collider's own
  // part and then to its block.
  if (auto* proxy = collider->GetComponent<MultiBlockProxy>(); proxy && proxy->MultiBlock)
    return proxy->MultiBlock.get();
  if (auto* own = collider->GetComponent<MultiBlock>()) return own;
  // A part's cells carry their colliders, each standing for the part its block belongs to.
  auto* cell = collider->GetComponent<Block>();
  return cell ? cell->MultiBlock.get() : nullptr;
}

void BuildController::PlaceFixed() {
  // Returning before the flag is cleared keeps the request pending, and Update calls again each
  // frame until the injector exists.
  if (!BuildLinks::InjectorExists()) return;
  if (debug) Debug::Log("Call instantiate method");
  placeRequested = false;
  if (playerController && playerController->handsIK) playerController->handsIK->KnockBack(15.f);
  if (IToolControl* c = GetSelectedToolControl()) c->Use();
}

void BuildController::Rotate(const std::string& axis) {
  // The cast yields null for any other tool and for no control at all, so rotation has an effect
  // only while an item is being placed.
  if (auto* tool = dynamic_cast<ItemPlacementTool*>(GetSelectedToolControl())) tool->RotatePreview(axis);
}

void BuildController::TargetUpdate(Transform* t) {
  auto* controller = dynamic_cast<ControllerTool*>(controllerToolControl.get());
  // Drops only when the given transform is the very one being held; other transforms leave the
  // tool alone.
  if (t && controller && controller->heldTransform.get() == t) controller->Drop();
}

// Sitting down deselects the current tool and standing up selects it again. The flag also stops
// Update from running the tool's control while seated.
void BuildController::Vehicle(bool seated) {
  inVehicle = seated;
  IToolControl* c = GetSelectedToolControl();
  if (!c) return;
  if (seated)
    c->Deselect();
  else
    c->Select();
}

void BuildController::PressAimedButton() {
  RaycastHit hit;
  if (!Ray(buttonsMask, hit)) return;
  // The collider hit is the part's cell; the button sits on the part itself.
  pressedButton = hit.collider->GetComponentInParent<PushButton>();
  // The button is remembered so that the release reaches the same one even if the aim has moved
  // off it meanwhile.
  if (pressedButton) pressedButton->PlayerPress();
}

void BuildController::ReleaseButton() {
  if (!pressedButton) return;
  pressedButton->PlayerRelease();
}

void BuildController::SetupClicked() {
  RaycastHit hit;
  if (!Ray(buttonsMask, hit)) return;
  if (MultiBlock* part = PartOf(hit.collider.get())) OpenPopup(part);
}

void BuildController::OpenPopup(MultiBlock* part) {
  if (!part) return;
  GameObject* go = part->gameObject();
  for (const PopupRow& row : kPopupRows) {
    // The powered parts are found by their base, whichever of them the part is.
    Component* c = row.component == std::string("EngineMechanism") ? go->GetComponent<EngineMechanism>()
                                                                   : go->GetComponent(row.component);
    // The first component found settles the matter: its row acts or opens a popup, and the return
    // below ends the search.
    if (!c) continue;
    const std::string name = row.component;
    // The static casts below depend on the row's name being the class of the component that was
    // looked up by it.
    if (name == "DriverSeat") {
      EnterSeat(*static_cast<DriverSeat*>(c));
    } else if (name == "GravitySwitch") {
      static_cast<GravitySwitch*>(c)->Toggle();
    } else if (name == "GoPro") {
      static_cast<GoPro*>(c)->SetOwner();
    } else if (name == "Switcher") {
      static_cast<Switcher*>(c)->ToggleIsOn();
    } else {
      BuildLinks::openPopup(row.popup, c);
    }
    return;
  }
}

namespace {
// The component on a hit collider, or, on a wire end, on the collider's parent.
Component* OnColliderOrWireEnd(Collider* c, const char* type) {
  // The component on the collider itself wins. The parent is tried only when the collider carries
  // a Connection, so an ordinary child collider does not answer for its parent.
  if (Component* own = c->gameObject()->GetComponent(type)) return own;
  if (!c->gameObject()->GetComponent("Connection")) return nullptr;
  Transform* p = c->transform()->parent();
  return p ? p->gameObject()->GetComponent(type) : nullptr;
}
}  // namespace

void BuildController::SetupSensorClicked() {
  RaycastHit hit;
  // Aims with the preview mask, whereas SetupClicked uses the buttons mask, so the two can hit
  // different colliders from the same view.
  if (!Ray(PreviewLayerMask, hit)) return;
  if (Component* s = OnColliderOrWireEnd(hit.collider.get(), "Sensor")) BuildLinks::openPopup("sensorSetupPopup", s);
}

void BuildController::SetupTimerControllerClicked() {
  RaycastHit hit;
  if (!Ray(PreviewLayerMask, hit)) return;
  if (Component* t = OnColliderOrWireEnd(hit.collider.get(), "TimerController"))
    BuildLinks::openPopup("timerControllerSetupPopup", t);
}

void BuildController::SetupSuspensionCliked() {
  RaycastHit hit;
  if (!Ray(PreviewLayerMask, hit)) return;
  // Goes through PartOf because the collider hit may be a cell or a proxy, while the Suspension is
  // looked up on the part.
  MultiBlock* part = PartOf(hit.collider.get());
  if (auto* s = part ? part->GetComponent<Suspension>() : nullptr) BuildLinks::openPopup("suspensionSetupPopup", s);
}

void BuildController::EnterVehicleClicked() {
  RaycastHit hit;
  if (!Ray(PreviewLayerMask, hit)) return;
  // Searches upward from the collider, so any collider below the seat's object will do. EnterSeat
  // then applies the same carry check as the setup key.
  if (auto* seat = hit.collider->gameObject()->GetComponentInParent<DriverSeat>(true)) EnterSeat(*seat);
}

// Lists the components whose label has its own visibility rule in UpdateSetupLabel. A name added
// here needs a branch there, or the button stays hidden for that part.
bool BuildController::HasSpecialSetup(MultiBlock* part) {
  GameObject* go = part->gameObject();
  for (const char* n : {"Controller", "DriverSeat", "TimerController", "TVCamera", "GoPro"})
    if (go->GetComponent(n)) return true;
  return false;
}

Image* BuildController::GetMassiveButtonImage() {
  // Checked before the cached image, so the result is null whenever the HUD has no button, even if
  // one was cached earlier.
  if (!BuildLinks::hud.massiveButton) return nullptr;
  if (!massiveButtonImage) massiveButtonImage = BuildLinks::hud.massiveButton.get();
  return massiveButtonImage.get();
}

void BuildController::MassiveBuildButtonActive(bool show) {
  Image* image = GetMassiveButtonImage();
  // While the button is not shown in the hierarchy, the call changes nothing, including
  // massiveBuildingAvailable.
  if (!image || !image->gameObject()->activeInHierarchy()) return;
  if (auto* fade = image->GetComponent<Fade>()) {
    if (show)
      fade->Open();
    else
      fade->Close();
  }
  massiveBuildingAvailable = show;
}

void BuildController::HideMassiveButton() {
  MassiveBuildButtonActive(false);
  // Hiding the button also leaves the mode, since the player could not switch it off with a hidden
  // button.
  if (massiveBuildingMode) ToggleMassive();
}

void BuildController::ToggleMassive() {
  massiveBuildingMode = !massiveBuildingMode;
  // The hook, when set, takes the place of the Tutorial instance; just one of them hears of the
  // change.
  if (BuildLinks::tutorialSetMassive)
    BuildLinks::tutorialSetMassive(massiveBuildingMode);
  else if (Tutorial* tutorial = Tutorial::Instance.get())
    tutorial->SetMassive(massiveBuildingMode);
  // Sprite 0 stands for off and 1 for on. With fewer sprites than needed the image keeps its
  // current one, while the mode still changes.
  const size_t entry = massiveBuildingMode ? 1 : 0;
  if (Image* image = GetMassiveButtonImage(); image && entry < massiveBuildingSprites.size())
    image->sprite = massiveBuildingSprites[entry];
}

void BuildController::SetMassive(bool on) {
  // Toggling only on a difference keeps the tutorial from being told of a mode that is already
  // set.
  if (massiveBuildingMode != on) ToggleMassive();
}

void BuildController::SetColorPanelActive(bool active) {
  if (!colorPanel) colorPanel = FindObjectOfType<ColorPanelScript>(true);
  if (colorPanel) colorPanel->SetActive(active);
}

MultiBlock* BuildController::GetMultiBlock(const std::string& guid) const {
  // Scans the parts one by one and compares identifiers as text, so the cost grows with the scene
  // and the given string must have the form ToString produces.
  for (MultiBlock* m : FindObjectsOfType<MultiBlock>(true))
    if (m->GUID.ToString() == guid) return m;
  return nullptr;
}

bool BuildController::isRainbow() const {
  InventoryItem* item = SelectedTool();
  // Recognised by the item's name, not its kind or id, so renaming that item changes the result.
  return item && item->name() == "RainbowBlock";
}

void BuildController::Update() {
  // Nothing runs until an existing injector has finished. A scene with no injector at all is not
  // held back.
  if (BuildLinks::InjectorExists() && !BuildLinks::injectorInjected()) return;
  if (SnowBattleDependencyInjector* battle = SnowBattleDependencyInjector::Instance.get(); battle && !battle->injected)
    return;
  const bool desktop = PlayerController::isntMobile();
  // On desktop one press of E runs both SetupClicked and PressAimedButton. PushButton has no row
  // in kPopupRows, so a part with just that component gets the press and no popup.
  if (desktop && Input::GetKeyDown(KeyCode::E)) SetupClicked();
  const ControlsKit& kit = ControlsKit::Current();
  if (kit.GetButtonDown("PushButtonButton") || (desktop && Input::GetKeyDown(KeyCode::E)))
    PressAimedButton();
  else if (kit.GetButtonUp("PushButtonButton") || (desktop && Input::GetKeyUp(KeyCode::E)))
    ReleaseButton();
  if (!inVehicle)
    if (IToolControl* c = GetSelectedToolControl()) c->UpdateControl();
  UpdateRotationPanel();
  // Placing wins when both requests are set; the delete waits for a later frame.
  if (placeRequested)
    PlaceFixed();
  else if (deleteRequested)
    DeleteAimed();
  UpdateSetupLabel();
}

void BuildController::UpdateRotationPanel() {
  Fade* panel = BuildLinks::hud.rotationFade.get();
  if (!panel) return;
  auto* tool = dynamic_cast<ItemPlacementTool*>(GetSelectedToolControl());
  // The rotation panel is for placing a template that holds a part, suspensions excepted. Any
  // other tool makes the cast null and closes the panel.
  const bool open = tool && tool->templateHasMultiBlock && tool->templateItemType != ItemKind::suspension;
  // Comparing with the panel's state limits Open and Close to the frames where the answer changes.
  if (open && !panel->active)
    panel->Open();
  else if (!open && panel->active)
    panel->Close();
}

void BuildController::UpdateSetupLabel() {
  // Starts hidden each frame, so losing the aim, or holding the connection tool, hides the button
  // without further code.
  bool show = false;
  RaycastHit hit;
  InventoryItem* selected = SelectedTool();
  const bool connectTool = selected && selected->itemType == ItemKind::Connectiontool;
  if (!connectTool && Ray(buttonsMask, hit)) {
    if (MultiBlock* part = PartOf(hit.collider.get())) {
      Text* text = BuildLinks::hud.setupText.get();
      // Icon and fixed texts are written only when the aimed part changes. On and off states are
      // written every frame, because they can change while the player keeps looking at the same
      // part.
      const bool fresh = part != lastAimed.get();
      InventoryItem* item = CatalogueItem(part);
      if (fresh && item) {
        if (Image* icon = BuildLinks::hud.setupIcon.get()) icon->sprite = item->icon;
        if (text) text->SetColor(Color::yellow);
      }
      // Runs after the yellow set for a newly aimed part, so a part that is on shows green from
      // the first frame.
      auto onOff = [&](bool on) {
        if (!text) return;
        text->SetText(ShellLinks::Localize(on ? "level.on" : "level.off"));
        text->SetColor(on ? Color::green : Color::yellow);
      };
      GameObject* go = part->gameObject();
      if (auto* sw = go->GetComponent<Switcher>()) {
        // A switcher that is not configurable leaves the button hidden.
        if (sw->configurable) {
          onOff(sw->isOn());
          show = true;
        }
      } else if (go->GetComponent<PushButton>()) {
        if (text) text->SetText(ShellLinks::Localize("level.push"));
        show = true;
      } else if (auto* gs = go->GetComponent<GravitySwitch>()) {
        onOff(gs->isOn());
        show = true;
      } else {
        // The general text with the item's name goes in first; the seat and GoPro branches below
        // replace it in the same frame with their own wording.
        if (fresh && item && text)
          text->SetText(ShellLinks::Localize("level.setupbutton") + " " + Upper(item->displayName()));
        if (HasSpecialSetup(part)) {
          if (auto* seat = go->GetComponent<DriverSeat>()) {
            if (fresh && text) text->SetText(ShellLinks::Localize("level.enter"));
            auto* view = part->networkView();
            const bool inRoom = view && view->client() && view->client()->InRoom();
            // Outside a room the seat is always offered. In a room it must be empty and its
            // machine not carried by someone else, the condition under which EnterSeat would
            // refuse.
            show = !inRoom || (seat->playerInside().empty() && !CarriedByAnother(*seat));
          } else if (go->GetComponent("Controller")) {
            show = true;
          } else if (auto* tc = go->GetComponent<TimerController>()) {
            // Hidden while somebody is using the timer controller.
            show = tc->usingBy.empty();
          } else if (auto* gp = go->GetComponent<GoPro>()) {
            if (fresh && text) text->SetText(ShellLinks::Localize("level.comgomine"));
            show = gp->canTransfer();
          } else if (auto* tv = go->GetComponent<TVCamera>()) {
            show = tv->custom;
          }
        } else if (auto* m = go->GetComponent<Mechanism>()) {
          show = m->configurable;
        } else if (auto* a = go->GetComponent<InputActivator>()) {
          show = a->configurable;
        } else {
          // A part with none of the components above is offered only when it is a suspension.
          show = part->ItemType == ItemKind::suspension;
        }
      }
      lastAimed = part;
    }
  }
  GameObject* button = BuildLinks::hud.setupButton.get();
  // SetActive is called only on a change, not on every frame.
  if (button && button->activeSelf() != show) button->SetActive(show);
}

}  // namespace game
