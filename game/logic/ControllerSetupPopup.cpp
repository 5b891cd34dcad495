/*
 * Builds the window's rows from a sequencer and carries edits of the loop, the common time and its
 * switch back to it. Open and Reopen both stop a build in progress and start OpenRoutine, which
 * sets the switches, clears the old rows, waits for the end of the frame and then makes one row
 * per sequencer row in the same order. The quiet flag is raised only during the two stretches that
 * fill in values, and rows and cells check it before they write. Update then slides rows and cells
 * towards their sizes and places.
 */
#include "game/logic/ControllerSetupPopup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/Controller.h"
#include "game/logic/ControllerBearing.h"
#include "game/logic/ControllerBearingState.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
const Color kGreen(0.f, 1.f, 0.f, 1.f);

std::optional<float> Number(const std::string& text) {
  float value = 0.f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

Fade* FadeAround(InputField* field) {
  Transform* parent = field ? field->transform()->parent() : nullptr;
  return parent ? parent->GetComponent<Fade>() : nullptr;
}
}  // namespace

void ControllerSetupPopup::Open(Controller* sequencer) {
  if (!sequencer) return;
  SetupPopupScript::Open(sequencer->multiblock());
  StopRoutine(opening_);
  // Not quiet: as the rows are built, the cells' setters write the shown values back to the
  // sequencer.
  opening_ = StartRoutine(OpenRoutine(sequencer, false));
}

void ControllerSetupPopup::Reopen() {
  if (gameObject()->activeInHierarchy() && controller) {
    StopRoutine(opening_);
    opening_ = StartRoutine(OpenRoutine(controller, true));
  }
}

void ControllerSetupPopup::SetSpeed() {
  Controller* sequencer = controller.get();
  const std::optional<float> typed = timeInput ? Number(timeInput->text()) : std::nullopt;
  if (!sequencer || !typed) return;
  // Zero or less becomes 10, the same replacement CheckIsCorrect shows in the field; 0.5 is kept.
  sequencer->SetSpeed(*typed > 0.f ? *typed : 10.f);
}

void ControllerSetupPopup::CheckIsCorrect() {
  const std::optional<float> typed = timeInput ? Number(timeInput->text()) : std::nullopt;
  if (!typed) return;
  timeInput->SetTextWithoutNotify(*typed > 0.f ? FormatNumber(*typed) : "10");
}

void ControllerSetupPopup::SetSync(bool value) {
  sync = value;
  if (timeInput) {
    // The fade runs only when the switch really changes the field, so a rebuild with the same
    // setting does not replay it.
    if (value != timeInput->interactable())
      if (Fade* f = FadeAround(timeInput.get())) value ? f->Open() : f->Close();
    timeInput->SetInteractable(value);
  }
  if (Controller* sequencer = controller.get()) {
    sequencer->syncSpeed = value;
    NetworkView* view = sequencer->networkView();
    // A quiet rebuild only repeats what the sequencer already holds, so it is not sent to the
    // other players.
    if (!quiet_ && ConstructionNet::InRoom(view)) view->RPC("RPCSetSync", RpcTarget::OthersBufferedState, value);
  }
  if (syncText) syncText->SetColor(sync ? kGreen : Color::white);
  for (const auto& row : bearings)
    if (row)
      for (const auto& cell : row->bearingStates)
        if (cell) cell->SetTimeActive(!sync);
}

void ControllerSetupPopup::SetLoop(bool value) {
  loop = value;
  if (Controller* sequencer = controller.get(); sequencer && !quiet_) sequencer->SetLoop(value);
  if (loopImage) loopImage->SetColor(loop ? kGreen : Color::white);
}

Routine ControllerSetupPopup::OpenRoutine(Ref<Controller> sequencer, bool quiet) {
  controller = sequencer;
  Controller* c = sequencer.get();
  if (!c) co_return;
  quiet_ = quiet;
  SetSync(c->syncSpeed);
  SetLoop(c->loop);
  // Lowered before the wait below, so edits made meanwhile are still written back and a build
  // stopped there does not leave the flag raised.
  quiet_ = false;
  if (timeInput) timeInput->SetTextWithoutNotify(FormatNumber(c->speed));
  if (bearingsParent)
    for (int i = bearingsParent->childCount(); i-- > 0;) {
      // Out of the list at once: a new row's place among its siblings is its row number.
      GameObject* old = bearingsParent->GetChild(i)->gameObject();
      old->transform()->SetParent(nullptr, true);
      Object::Destroy(old);
    }
  bearings.clear();
  co_await EndOfFrame();
  // Fetched again, because the sequencer may have been destroyed during the wait.
  c = controller.get();
  if (!c || !bearingsParent) co_return;
  if (emptyText) emptyText->SetActive(c->rowCount() == 0);
  quiet_ = quiet;
  for (int i = 0; i < c->rowCount(); ++i) {
    GameObject* rowObject = Instantiate(bearingPrefab, Vector3::zero, Quaternion::identity, bearingsParent.get());
    auto* row = rowObject ? rowObject->GetComponent<ControllerBearing>() : nullptr;
    if (!row) continue;
    row->controllerSetupPopup = this;
    // The row's first step names its bearing, so each row of the sequencer must hold at least one
    // step here.
    row->bearing = c->states[size_t(i)].front().bearing;
    row->Init();
    bearings.emplace_back(row);
    // A copy, because outside a quiet build AddBearingState writes to these same steps through
    // SetState while the loop runs.
    const std::vector<BearingStep> steps = c->states[size_t(i)];
    for (const BearingStep& s : steps) row->AddBearingState(s.angle, s.time);
  }
  quiet_ = false;
}

void ControllerSetupPopup::Update() {
  // The share of the remaining way covered this frame: 0.02 s gives 0.2. The clamp makes a long
  // frame land on the target instead of passing it.
  const float t = std::clamp(Time::deltaTime() * 10.f, 0.f, 1.f);
  for (const auto& row : bearings) {
    RectTransform* rect = row ? row->rectTransform.get() : nullptr;
    if (!rect) continue;
    // Three steps give 3 * 250 + 350 = 1100.
    const float width = float(row->bearingStates.size()) * 250.f + 350.f;
    rect->SetSizeDelta(Vector2(Mathf::Lerp(rect->sizeDelta().x, width, t), 250.f));
    Transform* r = row->transform();
    // The heading and the two buttons are left alone: with two cells there are five children, so p
    // runs from 1 to 2 and the cells head for 250 and 500.
    for (int p = 1; p <= r->childCount() - 3; ++p)
      if (auto* child = r->GetChild(p)->GetComponent<RectTransform>()) {
        const Vector2 at = child->anchoredPosition();
        child->SetAnchoredPosition(Vector2(Mathf::Lerp(at.x, float(p) * 250.f, t), at.y));
      }
  }
}

}  // namespace game
