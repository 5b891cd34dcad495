/*
 * Drives a scripted tutorial made of steps, each split into substeps with a list of named tasks.
 * Awake hides controls and items, and Start waits until the game is ready before StartSubstep
 * applies the first substep's world, interface and hotbar settings. Game code reports progress
 * through Action; when the last pending task is removed, CompletionRoutine shows praise and moves
 * on to the next substep, step or the end. stepIndex and substepIndex are the shared position, and
 * only the step is saved, so a resumed tutorial starts again at the first substep of its step.
 */
#include "game/services/Tutorial.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/PlayerController.h"
#include "game/services/Analytics.h"
#include "game/services/HighlightOnEnable.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

bool Tutorial::running() { return PlayerPrefs::GetInt("Tutorial", 0) == 1; }

// Numbers below 10 get a leading zero, and no separator stands between the step name and the
// substep number: step 2 "Build", substep 5, task "Place" gives 02_Build05_Place.
std::string Tutorial::StepName(int stepIndex, const std::string& stepName, int substepIndex,
                               const std::string& substepTask) {
  auto pad = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
  return pad(stepIndex) + "_" + stepName + pad(substepIndex) + "_" + substepTask;
}

void Tutorial::Awake() {
  if (!running()) return;
  StartRoutine(PrepareRoutine());
}

// Controls are switched off at once, before the wait, and stay off until StartSubstep gives them a
// state. Unassigned controls are skipped.
Routine Tutorial::PrepareRoutine() {
  for (GameObject* control :
       {shop.get(), inventory.get(), jump.get(), sitdown.get(), delete_.get(), action.get(), help.get(), daily.get(),
        shopTabPacks.get(), shopTabPay.get(), actionButtons.get(), toggleInventory.get(), toggleHotbarInventory.get(),
        massiveBuilding.get(), sprint.get(), blueprint.get(), hotbar.get(), preview.get(), hats.get()})
    if (control) control->SetActive(false);
  // Read before the first substep starts: the beginning waits for the same bootstrap.
  stepIndex = std::max(0, PlayerPrefs::GetInt("currentStep", 0));
  while (!DependencyInjector::Instance) co_await NextFrame();
  HideUnavailableItems();
}

void Tutorial::HideUnavailableItems() {
  // An empty list means that the step restricts nothing, not that it forbids everything.
  if (stepIndex >= int(steps.size()) || steps[size_t(stepIndex)].avalableItems.empty()) return;
  if (!ProductsManager::instance) return;
  const auto& allowed = steps[size_t(stepIndex)].avalableItems;
  auto hide = [&](Item* item) {
    if (!item || std::find(allowed.begin(), allowed.end(), item->id) != allowed.end()) return;
    item->hidden = true;
    // Each item hidden here is remembered so that OnDisable can show it again.
    hiddenItems.push_back(Ref<Item>(item));
  };
  for (auto& i : ProductsManager::instance->inventoryItems) hide(i.get());
  for (auto& t : ProductsManager::instance->tools) hide(t.get());
}

void Tutorial::Start() {
  if (!running()) return;
  StartRoutine(BeginRoutine());
}

namespace {

// Returns null while any link from the interface to the hotbar is missing, which lets BeginRoutine
// poll it as a sign that the interface is ready.
QuickAccessSlots* HudSlots() {
  Brassmoth::Interface::InterfaceManager* hud = Brassmoth::Interface::InterfaceManager::Instance.get();
  InventoryPopup* popup = hud ? hud->InventoryPopup.get() : nullptr;
  return popup ? popup->QuickAccess.get() : nullptr;
}

}  // namespace

Routine Tutorial::BeginRoutine() {
  Instance = this;
  while (!DependencyInjector::Instance) co_await NextFrame();
  while (!HudSlots()) co_await NextFrame();
  // A world rebuild in progress comes first: the substep may clear or respawn.
  while (LevelSaveService::Instance().isLoading) co_await NextFrame();
  if (DayNightManager* cycle = DayNightManager::Instance.get()) cycle->ToggleDayLock(false);
  substepIndex = 0;
  StartSubstep();
}

// Deactive hides the object and Active shows, highlights and enables it. Disable keeps it as
// visible as it was but blocks presses, and Legasy only ends the highlight. A missing object is
// ignored, and so is a missing highlight or button.
void Tutorial::ApplyElementState(GameObject* object, TutorialElementState state) {
  if (!object) return;
  HighlightOnEnable* highlight = object->GetComponent<HighlightOnEnable>();
  Button* button = object->GetComponent<Button>();
  switch (state) {
    case TutorialElementState::Deactive:
      if (object->activeSelf()) object->SetActive(false);
      break;
    case TutorialElementState::Active:
      if (object->activeSelf()) {
        // An object that is already on gets no enable event to start its highlight, so it is
        // started by hand.
        if (highlight) highlight->HighLight();
      } else {
        object->SetActive(true);  // the highlight starts by itself
      }
      if (button) button->SetInteractable(true);
      break;
    case TutorialElementState::Disable:
      if (highlight) highlight->StopHighLight();
      if (button) button->SetInteractable(false);
      break;
    case TutorialElementState::Legasy:
      if (highlight) highlight->StopHighLight();
      break;
  }
}

void Tutorial::StopStepHighlights() {
  for (GameObject* control : {shop.get(), inventory.get(), jump.get(), sitdown.get(), delete_.get(), action.get(),
                              help.get(), daily.get(), massiveBuilding.get(), sprint.get(), hotbar.get()})
    ApplyElementState(control, TutorialElementState::Legasy);
}

void Tutorial::CreateBorder(const std::string& name, const Vector3& centre, const Vector3& boxSize) {
  // The ground is looked up once and kept for the later borders.
  if (!groundObject)
    if (Root* root = FindObjectOfType<Root>()) groundObject = root->gameObject();
  GameObject* border = GameObject::Create(name.empty() ? "border" : name);
  // The border carries the ground's tag and a proxy that points to the ground's object, so it can
  // stand in for terrain.
  border->SetTag("Terrain");
  border->transform()->SetPosition(centre);
  border->AddComponent<TerrainRootProxy>()->Root = groundObject;
  border->AddComponent<BoxCollider>()->SetSize(boxSize);
  borders.emplace_back(border);
}

// Replaces the previous box with six slabs, each one unit thick and centred on a face. For centre
// 0 and size (10, 4, 6), the left and right slabs sit at x -5 and 5 and measure 1 by 4 by 6. Each
// slab reaches half a unit inwards, which leaves 9 units free between those two.
void Tutorial::MakeBorders(const Vector3& c, const Vector3& sz) {
  for (auto& border : borders)
    if (border) Object::Destroy(border.get());
  borders.clear();
  CreateBorder("LeftBorder", c - Vector3(sz.x / 2.f, 0.f, 0.f), Vector3(1.f, sz.y, sz.z));
  CreateBorder("RightBorder", c + Vector3(sz.x / 2.f, 0.f, 0.f), Vector3(1.f, sz.y, sz.z));
  CreateBorder("ForwardBorder", c + Vector3(0.f, 0.f, sz.z / 2.f), Vector3(sz.x, sz.y, 1.f));
  CreateBorder("BackwardBorder", c - Vector3(0.f, 0.f, sz.z / 2.f), Vector3(sz.x, sz.y, 1.f));
  CreateBorder("TopBorder", c + Vector3(0.f, sz.y / 2.f, 0.f), Vector3(sz.x, 1.f, sz.z));
  CreateBorder("BottomBorder", c - Vector3(0.f, sz.y / 2.f, 0.f), Vector3(sz.x, 1.f, sz.z));
}

void Tutorial::Respawn() {
  if (DependencyInjector* injector = DependencyInjector::Instance.get()) injector->RespawnPlayer();
}

void Tutorial::Respawn(const Vector3& position) {
  if (DependencyInjector* injector = DependencyInjector::Instance.get()) injector->RespawnPlayer(position);
}

// Whole constructions go first, then the parts still found, each list from its end. Without a
// player or build controller only the first pass happens.
void Tutorial::CleanUp() {
  std::vector<Root*> roots = FindObjectsOfType<Root>();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    // The ground's Root carries the world itself, not a construction.
    if ((*it)->gameObject()->CompareTag("Terrain")) continue;
    (*it)->Destroy();
  }
  PlayerController* player = PlayerController::Instance.get();
  BuildController* build = player ? player->buildController.get() : nullptr;
  if (!build) return;
  std::vector<MultiBlock*> parts = FindObjectsOfType<MultiBlock>();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) build->DestroyGameObject(*it);
}

namespace {

MultiBlock* PartByGuid(const std::string& guid) {
  PlayerController* player = PlayerController::Instance.get();
  BuildController* build = player ? player->buildController.get() : nullptr;
  return build ? build->GetMultiBlock(guid) : nullptr;
}

}  // namespace

void Tutorial::HideMultiblock(const std::string& guid) {
  if (MultiBlock* part = PartByGuid(guid)) part->gameObject()->SetActive(false);
}

void Tutorial::ShowMultiblock(const std::string& guid) {
  if (MultiBlock* part = PartByGuid(guid)) part->gameObject()->SetActive(true);
}

void Tutorial::SetConfigurable(const std::string& guid, bool configurable) {
  MultiBlock* part = PartByGuid(guid);
  if (!part) return;
  // A Mechanism takes precedence: an InputActivator on the same part is changed only when there is
  // no Mechanism. A part with neither is left alone.
  if (Mechanism* m = part->GetComponent<Mechanism>())
    m->configurable = configurable;
  else if (InputActivator* a = part->GetComponent<InputActivator>())
    a->configurable = configurable;
}

void Tutorial::SetMechanismNonconfigurable(const std::string& guid) { SetConfigurable(guid, false); }
void Tutorial::SetMechanismConfigurable(const std::string& guid) { SetConfigurable(guid, true); }

void Tutorial::Init() {
  if (DialogWindow* dialog = DialogWindow::Instance.get())
    if (dialog->toggle && dialog->toggle->isOn()) PlayerPrefs::SetInt("TutorialSkip", 1);
  // The flag is set before the map is loaded, so a tutorial that wakes in that map finds running()
  // true.
  PlayerPrefs::SetInt("Tutorial", 1);
  MapsManager* maps = MapsManager::Instance.get();
  // The current map's id has to be stored before LoadMap replaces that map.
  PlayerPrefs::SetString("LastMap", maps && maps->currentMap ? maps->currentMap->id : std::string());
  if (!maps) return;
  if (Map* flat = maps->GetMapByID("superflat")) maps->LoadMap(flat);
}

Routine Tutorial::ShowTaskRoutine() {
  // The half second lets StartSubstep set the new task text before the panel opens.
  co_await Seconds(0.5);
  if (taskFade) taskFade->Open();
}

void Tutorial::StartSubstep() {
  if (stepIndex >= int(steps.size())) return;
  const Step& step = steps[size_t(stepIndex)];
  if (substepIndex >= int(step.substeps.size())) return;
  // A copy: the substep's events may change the list of steps.
  const Substep sub = step.substeps[size_t(substepIndex)];
  if (sub.respawn) {
    // A position within 0.1 of the origin counts as unset and selects the default respawn. The
    // size is tested the same way, so borders from an earlier substep stay when none is given.
    if (sub.pos.magnitude() > 0.1f)
      Respawn(sub.pos);
    else
      Respawn();
    if (sub.size.magnitude() > 0.1f) MakeBorders(sub.pos, sub.size);
  }
  if (sub.cleanUp) CleanUp();
  StartRoutine(ShowTaskRoutine());
  // The tasks are in place before onStart runs, so an Action raised from that callback counts
  // towards this substep.
  pendingTasks = sub.tasks;
  if (sub.onStart) sub.onStart();
  if (task) task->SetText(Localization::Get(sub.task));
  using S = TutorialElementState;
  const std::pair<GameObject*, S> first[] = {{joystick.get(), sub.joystick},
                                             {touchpad.get(), sub.touchpad},
                                             {shop.get(), sub.shop},
                                             {inventory.get(), sub.inventory},
                                             {jump.get(), sub.jump},
                                             {sitdown.get(), sub.sitdown},
                                             {delete_.get(), sub.delete_},
                                             {action.get(), sub.action},
                                             {help.get(), sub.help},
                                             {daily.get(), sub.daily},
                                             {toggleInventory.get(), sub.toggleInventory},
                                             {toggleHotbarInventory.get(), sub.toggleHotbarInventory},
                                             {quickAccessInventory.get(), sub.quickAccessInventory},
                                             {preview.get(), sub.preview},
                                             {blueprint.get(), sub.blueprint},
                                             {massiveBuilding.get(), sub.massiveBuilding}};
  for (auto& [object, state] : first) ApplyElementState(object, state);
  // The gears display stays hidden whatever the substep carries.
  for (GameObject* off : {gears.get(), time.get(), save.get(), shopTabPacks.get(), shopTabPay.get()})
    if (off) off->SetActive(false);
  if (actionButtons) actionButtons->SetActive(sub.actionButtons);
  const std::pair<GameObject*, S> second[] = {{sprint.get(), sub.sprint},
                                              {hotbar.get(), sub.hotbar},
                                              {closeInventory.get(), sub.closeInventory},
                                              {closeShop.get(), sub.closeShop},
                                              {hats.get(), sub.hats}};
  for (auto& [object, state] : second) ApplyElementState(object, state);
  Brassmoth::Interface::InterfaceManager* hud = Brassmoth::Interface::InterfaceManager::Instance.get();
  // A slot of -1 leaves the hotbar selection as it is.
  if (sub.hotbarSlot != -1 && hud && hud->QuickAccessPanel) hud->QuickAccessPanel->OnButtonClicked(sub.hotbarSlot);
  items.clear();
  for (const std::string& name : pendingTasks) {
    // Only tasks with text after the prefix name an item: "Buy_wheel" yields "wheel", while a bare
    // "Buy_" is skipped. Ids that ProductsManager does not know are left out as well.
    if (name.size() <= 4 || name.rfind("Buy_", 0) != 0) continue;
    const std::string id = name.substr(4);
    if (ProductsManager::instance && ProductsManager::instance->GetItem(id)) items.push_back(id);
  }
  if (QuickAccessSlots* slots = HudSlots()) {
    // The list describes slots from the first one on. An empty entry clears its slot, a matching
    // slot is not touched, and slots past the end of the list keep their content. Entries beyond
    // the real slots are ignored.
    for (size_t i = 0; i < sub.hotbarItems.size(); ++i) {
      const int index = int(i);
      if (index >= int(slots->slots.size())) break;
      const std::string& want = sub.hotbarItems[i];
      if (want.empty()) {
        if (!slots->slots[i].empty()) slots->RemoveAt(index);
      } else if (slots->slots[i] != want) {
        slots->SetItem(want, index);
      }
    }
  }
}

// The range checks matter after the last substep, when an index may stand one past the end while
// the pending list is already empty.
bool Tutorial::isSubstepComplete() const {
  return stepIndex < int(steps.size()) && substepIndex < int(steps[size_t(stepIndex)].substeps.size()) &&
         pendingTasks.empty();
}

void Tutorial::Action(const std::string& name) {
  auto it = std::find(pendingTasks.begin(), pendingTasks.end(), name);
  if (it == pendingTasks.end()) return;
  // Only one entry is removed per call, so a task listed twice must be reported twice. Names that
  // are not pending were dropped above, so a late repeat cannot complete the substep again.
  pendingTasks.erase(it);
  if (!isSubstepComplete()) return;
  const Step& step = steps[size_t(stepIndex)];
  // The report is sent before OnTaskComplete, because completion moves the indices that form its
  // name.
  if (Analytics::instance)
    Analytics::instance->Tutorial(
        StepName(stepIndex, step.name, substepIndex, step.substeps[size_t(substepIndex)].task));
  OnTaskComplete();
}

void Tutorial::OnTaskComplete() {
  // The next substep starts while the previous routine is still waiting to close its praise. If
  // that substep is finished quickly, the old routine must stop, or it would close the new praise
  // too early.
  if (completionRoutine.running()) StopRoutine(completionRoutine);
  completionRoutine = StartRoutine(CompletionRoutine());
}

Routine Tutorial::CompletionRoutine() {
  if (stepIndex >= int(steps.size()) || substepIndex >= int(steps[size_t(stepIndex)].substeps.size())) co_return;
  if (taskFade) taskFade->Close();
  // A copy is needed because the callback may change the steps and the delay is read after the
  // routine has been suspended.
  const Substep finished = steps[size_t(stepIndex)].substeps[size_t(substepIndex)];
  std::string praise = finished.onCompleteReplic;
  // The text "/r" asks for a random localized line from onCompleteReplics; other text is shown
  // exactly as written.
  if (praise == "/r" && !onCompleteReplics.empty())
    praise = Localization::Get(onCompleteReplics[size_t(Random::Range(0, int(onCompleteReplics.size())))]);
  if (onTaskCompleteText) onTaskCompleteText->SetText(praise);
  if (onTaskCompleteFade) onTaskCompleteFade->Open();
  if (finished.onFinish) finished.onFinish();
  // From here the position may be one past the step's last substep, and it stays there through the
  // waits below.
  substepIndex += 1;
  if (substepIndex >= int(steps[size_t(stepIndex)].substeps.size())) {
    StopStepHighlights();
    co_await Seconds(2.0);
    if (finished.delayOnComplete > 0) co_await Seconds(finished.delayOnComplete);
    stepIndex += 1;
    // The new step is saved before its world is loaded, so a tutorial that starts up afterwards
    // reads the right step. After the last step the value equals the number of steps until
    // FinishTutorial resets it.
    PlayerPrefs::SetInt("currentStep", stepIndex);
    if (stepIndex < int(steps.size()) && !steps[size_t(stepIndex)].fileName.empty()) {
      const std::string path = "Tutorial/" + steps[size_t(stepIndex)].fileName;
      if (Resources::LoadText(path)) {
        LevelSaveService::Instance().LoadFromResources(path, *this);
        // Once the load is requested, this routine starts no substep of its own.
        co_return;
      }
      // A build without the prepared world goes on in the current one rather than stalling.
      Debug::LogWarning("[Tutorial] No prepared world \"" + path + "\"; the step goes on here");
    }
    if (stepIndex < int(steps.size())) {
      substepIndex = 0;
      StartSubstep();
    } else {
      FinishTutorial();
    }
  } else {
    StartSubstep();
  }
  co_await Seconds(1.0);
  if (onTaskCompleteFade) onTaskCompleteFade->Close();
  // The handle is cleared on normal completion, so OnTaskComplete finds nothing left to stop.
  completionRoutine = {};
}

// Sets the same skip mark that the dialog's toggle sets in Init, and returns the saved step to 0
// so that another run begins at the start.
void Tutorial::FinishTutorial() {
  PlayerPrefs::SetInt("TutorialSkip", 1);
  PlayerPrefs::SetInt("currentStep", 0);
  if (MapsManager::Instance) MapsManager::Instance->ToTitle();
}

void Tutorial::OnDisable() {
  for (auto& item : hiddenItems)
    if (item) item->hidden = false;
  // Emptying the list keeps a second disable from showing items that something else has hidden
  // since.
  hiddenItems.clear();
}

void Tutorial::OnDestroy() {
  // BeginRoutine may already have made another tutorial the Instance, and that one must not be
  // cleared by this object's end.
  if (Instance.get() != this) return;
  Instance = nullptr;
}

}  // namespace game
