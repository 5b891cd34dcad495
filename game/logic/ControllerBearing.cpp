/*
 * Keeps the cells of one bearing's steps in line with the matching row of the sequencer. An edit
 * comes from a cell's setters or from the row's own add and remove methods, goes to the Controller
 * with a row and step number, and ends by refreshing the close buttons. Those numbers are read
 * from sibling order, so a cell must be in its place, or out of the row, before they are used.
 * While the popup is quiet, the same paths change the cells alone.
 */
#include "game/logic/ControllerBearing.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/construction/Bearing.h"
#include "game/construction/BuildController.h"
#include "game/construction/Connection.h"
#include "game/items/Item.h"
#include "game/items/ProductsManager.h"
#include "game/logic/Controller.h"
#include "game/logic/ControllerBearingState.h"
#include "game/logic/ControllerSetupPopup.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
Controller* SequencerOf(const ControllerBearing& row) {
  ControllerSetupPopup* popup = row.controllerSetupPopup.get();
  // A rebuild shows the table as it stands: nothing is written back.
  return popup && !popup->quiet() ? popup->controller.get() : nullptr;
}
}  // namespace

void ControllerBearing::Awake() { rectTransform = GetComponent<RectTransform>(); }

int ControllerBearing::row() const { return transform()->GetSiblingIndex(); }

void ControllerBearing::Init() {
  Bearing* b = bearing.get();
  if (!b) return;
  if (index && b->indexText) index->SetText(b->indexText->text);
  ProductsManager* products = ProductsManager::instance.get();
  if (!products || !bearingImage) return;
  // A bearing with an empty indificator takes the icon of the item "bearing"; when no item is
  // found the image stays as it is.
  if (Item* item = products->GetItem(b->indificator().empty() ? "bearing" : b->indificator()))
    bearingImage->sprite = item->icon;
}

void ControllerBearing::AddBearingState(float angle, float time) {
  GameObject* cellObject = Instantiate(ControllerBearingStatePrefab, Vector3::zero, Quaternion::identity, transform());
  auto* cell = cellObject ? cellObject->GetComponent<ControllerBearingState>() : nullptr;
  if (!cell) return;
  // The new cell is already counted, so minus three puts it just before the two buttons: heading,
  // cell and two buttons make 4 - 3 = 1, which is step 0.
  cellObject->transform()->SetSiblingIndex(transform()->childCount() - 3);
  // The link and the place are set before the values, because SetAngle and SetTime write through
  // this row with a step taken from the place.
  cell->controllerBearing = this;
  bearingStates.emplace_back(cell);
  cell->SetAngle(angle);
  cell->SetTime(time);
  ControllerSetupPopup* popup = controllerSetupPopup.get();
  cell->SetTimeActive(!(popup && popup->sync));
  // Only a starting point: the popup's Update slides the cell on, so the first one starts at 150
  // and drifts to 250.
  if (auto* rect = cellObject->GetComponent<RectTransform>())
    rect->SetAnchoredPosition(Vector2(float(bearingStates.size()) * 150.f, 0.f));
  UpdateStates();
}

void ControllerBearing::AddBearingState() {
  // The sequencer gets the step before the cell is made, since the cell's setters then address
  // that step through SetState.
  if (Controller* sequencer = SequencerOf(*this)) sequencer->AddState(row(), {0.f, 1000.f, bearing});
  AddBearingState(0.f, 1000.f);
  UpdateStates();
}

void ControllerBearing::SetBearingState(float angle, float time, int step) {
  if (Controller* sequencer = SequencerOf(*this)) sequencer->SetState(row(), step, {angle, time, bearing});
  UpdateStates();
}

void ControllerBearing::SubBearingState(int step) {
  // Dead references go first, so the size test counts live cells and list positions match step
  // numbers.
  std::erase_if(bearingStates, [](const Ref<ControllerBearingState>& c) { return !c; });
  if (bearingStates.size() <= 1 || step < 0 || step >= static_cast<int>(bearingStates.size())) return;
  // Delete takes the cell out of the row at once, so later cells move down: with three steps,
  // removing step 1 turns step 2 into step 1.
  bearingStates[size_t(step)]->Delete();
  bearingStates.erase(bearingStates.begin() + step);
  if (Controller* sequencer = SequencerOf(*this)) sequencer->RemoveState(row(), step);
  UpdateStates();
}

void ControllerBearing::SubBearingState() {
  std::erase_if(bearingStates, [](const Ref<ControllerBearingState>& c) { return !c; });
  if (bearingStates.size() <= 1) return;
  SubBearingState(static_cast<int>(bearingStates.size()) - 1);
}

void ControllerBearing::UpdateStates() {
  for (size_t i = 0; i < bearingStates.size(); ++i) {
    Fade* close = bearingStates[i] ? bearingStates[i]->closeButton.get() : nullptr;
    if (!close) continue;
    // A row keeps its first step.
    if (i == 0)
      close->Close();
    else
      close->Open();
  }
}

void ControllerBearing::DisconnectBearing() {
  BuildController* build = BuildController::Local();
  Bearing* b = bearing.get();
  GameObject* root = b ? b->RootObject.get() : nullptr;
  Connection* end = root ? root->GetComponentInChildren<Connection>(true) : nullptr;
  // The bearing's own connection serves only when none is found under its root object.
  if (!end && b) end = b->connection.get();
  if (build && end) build->DestroyConnection(end);
}

}  // namespace game
