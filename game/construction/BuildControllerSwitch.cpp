// Changing the held item: the hand empties at once and the controls switch 0.2 s later.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/construction/BuildController.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/Preview.h"
#include "game/items/ToolInventoryItem.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"

namespace game {

using namespace engine;

namespace {
// Null gives false, because a dynamic_cast of a null pointer is null.
bool IsHandTool(InventoryItem* item) { return dynamic_cast<ToolInventoryItem*>(item) != nullptr; }

PlayerItemInfo InfoOf(InventoryItem* item) {
  PlayerItemInfo info;
  info.id = item->id;
  if (auto* tool = dynamic_cast<ToolInventoryItem*>(item)) {
    info.isTool = true;
    info.toolIndex = tool->toolIndex;
  }
  info.prefabPath = item->prefab.path;
  info.available = item->IsAvailable();
  return info;
}
}  // namespace

void BuildController::Change(InventoryItem* item) {
  if (!item) return;
  InventoryItem* selected = SelectedTool();
  // Picking the hand tool already held only sends its info to the player again, with no wait and
  // no Deselect or Select.
  if (IsHandTool(item) && selected && item->indificator() == selected->indificator()) {
    if (playerController) {
      const PlayerItemInfo info = InfoOf(item);
      playerController->SetTool(&info);
    }
    return;
  }
  // Only one switch runs at a time: with A picked at 0 s and B at 0.1 s, A's routine stops during
  // its wait and B's controls switch at about 0.3 s.
  if (changeRoutine) StopRoutine(changeRoutine);
  if (item->itemType == ItemKind::block)
    MassiveBuildButtonActive(true);
  else
    HideMassiveButton();
  if (gameObject()->activeInHierarchy()) changeRoutine = StartRoutine(ChangeToolRoutine(item));
}

// Runs on this controller, so it ends with it; the item is held by a Ref and checked after the wait.
Routine BuildController::ChangeToolRoutine(Ref<InventoryItem> selectedTool) {
  if (playerController) playerController->currentTool = nullptr;
  co_await Seconds(0.2);
  // GetSelectedToolControl goes by selectedItem, so the old control must be deselected before the
  // assignment and the new one selected after it.
  if (IToolControl* old = GetSelectedToolControl()) old->Deselect();
  selectedItem = selectedTool;
  if (playerController) {
    if (Item::Exists(selectedTool.get())) {
      const PlayerItemInfo info = InfoOf(selectedTool.get());
      playerController->ChangeItem(&info);
    } else {
      playerController->ChangeItem(nullptr);
    }
  }
  if (IToolControl* now = GetSelectedToolControl()) now->Select();
  // Other items snap upright, so the loop below finishes on its first pass; a hand tool is eased
  // back over several frames.
  if (!IsHandTool(SelectedTool()) && toolTransform) toolTransform->SetLocalRotation(Quaternion::identity);
  for (;;) {
    float angle = toolTransform ? toolTransform->localEulerAngles().x : 0.f;
    if (Mathf::Approximately(angle, 0.f) || Mathf::Approximately(angle, 360.f)) {
      // Massive mode is switched off for every item, then on again only for a tv tool whose
      // template can separate.
      SetMassive(false);
      SetColorPanelActive(false);
      if (auto* tool = dynamic_cast<ItemPlacementTool*>(GetSelectedToolControl())) {
        if (tool->itemType == ItemKind::tv && tool->templateCanSeperate) SetMassive(true);
        tool->areaStarted = false;
        if (tool->preview) tool->preview->Reset();
      }
      changeRoutine = RoutineHandle();
      co_return;
    }
    // LerpAngle takes the short way round: with speed 10 and a 0.02 s frame, 30 becomes 24 and 350
    // becomes 352, which is why 360 also counts as done. toolTransform is set here, since a
    // missing one reads as angle 0 and ends above.
    angle = Mathf::LerpAngle(angle, 0.f, changeSpeed * Time::deltaTime());
    toolTransform->SetLocalEulerAngles(Vector3(angle, 0.f, 0.f));
    co_await NextFrame();
  }
}

}  // namespace game
