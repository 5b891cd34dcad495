/*
 * Turns clicks and edits in one row of the window into edits of one channel of the sequencer. The
 * window sets the row's references, calls Init, then adds one cell per stored step; from then on
 * the cells call SetState and RemoveState here. Writes to the sequencer pass through one lookup
 * that yields nothing while the window rebuilds quietly, so the same code both shows and edits.
 * The channel and step numbers come from sibling order, so children must be placed before anything
 * is written.
 */
#include "game/logic/TimerControllerMechanism.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/construction/BuildController.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/InventoryItem.h"
#include "game/items/ProductsManager.h"
#include "game/logic/Mechanism.h"
#include "game/logic/TimerController.h"
#include "game/logic/TimerControllerMechanismState.h"
#include "game/logic/TimerControllerSetupPopup.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
// Gives the sequencer that edits from this row go to, or null when the window or sequencer is
// gone. Callers take null as "change the cells only".
TimerController* SequencerOf(const TimerControllerMechanism& row) {
  TimerControllerSetupPopup* popup = row.timerControllerSetupPopup.get();
  // A rebuild shows the table as it stands: nothing is written back.
  return popup && !popup->quiet() ? popup->timerController.get() : nullptr;
}
}  // namespace

void TimerControllerMechanism::Awake() { rectTransform = GetComponent<RectTransform>(); }

// Counts from 0. It holds only while the rows are the sole children of their parent, which is why
// the window detaches old rows before it builds new ones.
int TimerControllerMechanism::channel() const { return transform()->GetSiblingIndex(); }

// Needs `mechanism` set beforehand. The label is copied before the icon is looked up, so a part
// without a block still gets its number.
void TimerControllerMechanism::Init() {
  Mechanism* part = mechanism.get();
  if (!part) return;
  if (index)
    if (TextMesh* label = part->indexText()) index->SetText(label->text);
  MultiBlock* block = part->multiblock();
  ProductsManager* products = ProductsManager::instance.get();
  if (!block || !products || !mechanismImage) return;
  // The block's own identifier wins; the name of its item kind is used only when that is empty. An
  // id without an item leaves the picture as it was.
  const std::string id =
      block->indificator().empty() ? std::string(ItemKindName(block->ItemType)) : block->indificator();
  if (InventoryItem* item = products->GetInventoryItem(id)) mechanismImage->sprite = item->icon;
}

void TimerControllerMechanism::AddState(bool state, float time) {
  GameObject* cellObject = Instantiate(statePrefab, Vector3::zero, Quaternion::identity, transform());
  auto* cell = cellObject ? cellObject->GetComponent<TimerControllerMechanismState>() : nullptr;
  if (!cell) return;
  // The new cell is already counted here. With a heading, one cell and two buttons there are now 5
  // children, so it goes to place 2: after the first cell, before the buttons.
  cellObject->transform()->SetSiblingIndex(transform()->childCount() - 3);
  // Set after the cell has its place and before SetState and SetTime, since both write back
  // through this row using the cell's step.
  cell->controllerMechanism = this;
  mechanismStates.emplace_back(cell);
  cell->SetState(state);
  cell->SetTime(time);
  TimerControllerSetupPopup* popup = timerControllerSetupPopup.get();
  cell->SetTimeActive(!(popup && popup->sync));
  // Only a starting point: the first cell starts at 150 and the window's Update slides it to 250.
  if (auto* rect = cellObject->GetComponent<RectTransform>())
    rect->SetAnchoredPosition(Vector2(float(mechanismStates.size()) * 150.f, 0.f));
  UpdateStates();
}

void TimerControllerMechanism::AddState() {
  // The step is added to the sequencer first, because building the cell then writes to that step
  // number.
  if (TimerController* sequencer = SequencerOf(*this)) sequencer->AddState(channel(), {false, 1000.f, mechanism});
  AddState(false, 1000.f);
  UpdateStates();
}

void TimerControllerMechanism::SetState(bool state, float time, int step) {
  if (TimerController* sequencer = SequencerOf(*this)) sequencer->SetState(channel(), step, {state, time, mechanism});
  UpdateStates();
}

void TimerControllerMechanism::RemoveState(int step) {
  // Emptied references go first, so that list positions match the steps before `step` is checked
  // and used.
  std::erase_if(mechanismStates, [](const Ref<TimerControllerMechanismState>& c) { return !c; });
  // The last remaining cell is refused, so a channel does not run out of steps from here.
  if (mechanismStates.size() <= 1 || step < 0 || step >= static_cast<int>(mechanismStates.size())) return;
  mechanismStates[size_t(step)]->Delete();
  mechanismStates.erase(mechanismStates.begin() + step);
  if (TimerController* sequencer = SequencerOf(*this)) sequencer->RemoveState(channel(), step);
  UpdateStates();
}

void TimerControllerMechanism::RemoveState() {
  std::erase_if(mechanismStates, [](const Ref<TimerControllerMechanismState>& c) { return !c; });
  if (mechanismStates.size() <= 1) return;
  RemoveState(static_cast<int>(mechanismStates.size()) - 1);
}

void TimerControllerMechanism::UpdateStates() {
  for (size_t i = 0; i < mechanismStates.size(); ++i) {
    Fade* close = mechanismStates[i] ? mechanismStates[i]->closeButton.get() : nullptr;
    if (!close) continue;
    // A channel keeps its first step.
    if (i == 0)
      close->Close();
    else
      close->Open();
  }
}

// Works on the part's wire, not on the row. Rows change when the window's Reopen runs, which the
// sequencer-and-part disconnect rule calls.
void TimerControllerMechanism::Disconnect() {
  BuildController* build = BuildController::Local();
  Mechanism* part = mechanism.get();
  if (build && part) build->DestroyConnection(part->GetComponentInChildren<Connection>(true));
}

}  // namespace game
