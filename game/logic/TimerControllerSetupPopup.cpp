/*
 * Shows a sequencer's programme as rows of cells and writes the loop switch, common-time switch
 * and common time back to it. Open and Reopen both run OpenRoutine, which sets the switches,
 * clears the old rows, waits for the end of the frame and then builds new rows from the
 * sequencer's states. A quiet build raises a flag that the rows check before writing and the
 * switches check before sending. Update slides rows and cells to their places each frame, so
 * adding or removing a cell needs no layout call.
 */
#include "game/logic/TimerControllerSetupPopup.h"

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
#include "game/logic/TimerController.h"
#include "game/logic/TimerControllerMechanism.h"
#include "game/logic/TimerControllerMechanismState.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
const Color kGreen(0.f, 1.f, 0.f, 1.f);

std::optional<float> Number(const std::string& text) {
  float value = 0.f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which is why a finite value is checked for
  // separately.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The fade belongs to the field's parent, so the frame around the field fades with it.
Fade* FadeAround(InputField* field) {
  Transform* parent = field ? field->transform()->parent() : nullptr;
  return parent ? parent->GetComponent<Fade>() : nullptr;
}
}  // namespace

void TimerControllerSetupPopup::Open(TimerController* sequencer) {
  if (!sequencer) return;
  SetupPopupScript::Open(sequencer->multiblock());
  // Stops a build that is still waiting for its frame to end; otherwise both would add their rows.
  StopRoutine(opening_);
  opening_ = StartRoutine(OpenRoutine(sequencer, false));
}

// Does nothing while the window is hidden or its sequencer is gone, so it may be called after a
// disconnect without checking which sequencer is shown.
void TimerControllerSetupPopup::Reopen() {
  if (gameObject()->activeInHierarchy() && timerController) {
    StopRoutine(opening_);
    opening_ = StartRoutine(OpenRoutine(timerController, true));
  }
}

void TimerControllerSetupPopup::SetTime() {
  TimerController* sequencer = timerController.get();
  const std::optional<float> typed = timeInput ? Number(timeInput->text()) : std::nullopt;
  if (!sequencer || !typed) return;
  const int n = Mathf::RoundToInt(*typed);
  // Rounds to whole milliseconds with a floor of 100: 250.6 gives 251, 40 gives 100.
  sequencer->SetTime(n >= 101 ? n : 100);
}

// Tidies the text only; "-5" becomes "10". The sequencer's time is written by SetTime.
void TimerControllerSetupPopup::CheckIsCorrect() {
  const std::optional<float> typed = timeInput ? Number(timeInput->text()) : std::nullopt;
  if (!typed) return;
  timeInput->SetTextWithoutNotify(*typed > 0.f ? FormatNumber(*typed) : "10");
}

void TimerControllerSetupPopup::SetSync(bool value) {
  sync = value;
  if (timeInput) {
    // The fade runs only when the field really changes, so rebuilding with the same setting does
    // not replay it.
    if (value != timeInput->interactable())
      if (Fade* f = FadeAround(timeInput.get())) value ? f->Open() : f->Close();
    timeInput->SetInteractable(value);
  }
  if (TimerController* sequencer = timerController.get()) {
    // The message goes to the other players, so this copy has to be set directly.
    sequencer->syncTime = value;
    NetworkView* view = sequencer->networkView();
    if (!quiet_ && ConstructionNet::InRoom(view)) view->RPC("RPCSetSync", RpcTarget::OthersBufferedState, value);
  }
  if (syncText) syncText->SetColor(sync ? kGreen : Color::white);
  // With a common time, the cells' own time fields are closed; switching it off opens them again.
  for (const auto& row : mechanisms)
    if (row)
      for (const auto& cell : row->mechanismStates)
        if (cell) cell->SetTimeActive(!sync);
}

void TimerControllerSetupPopup::SetLoop(bool value) {
  loop = value;
  if (TimerController* sequencer = timerController.get()) {
    sequencer->loop = value;
    NetworkView* view = sequencer->networkView();
    if (!quiet_ && ConstructionNet::InRoom(view)) view->RPC("RPCSetLoop", RpcTarget::OthersBufferedState, value);
  }
  if (loopImage) loopImage->SetColor(loop ? kGreen : Color::white);
}

// Gives up the use of the sequencer that OpenRoutine claimed with SetUser(true).
void TimerControllerSetupPopup::DiscardUser() {
  if (TimerController* sequencer = timerController.get()) sequencer->SetUser(false);
}

Routine TimerControllerSetupPopup::OpenRoutine(Ref<TimerController> sequencer, bool quiet) {
  timerController = sequencer;
  TimerController* c = sequencer.get();
  if (!c) co_return;
  if (!quiet) {
    // A time under 100 first takes the number in the field. A quiet rebuild skips this and the
    // claim, so it sends nothing.
    if (c->time < 100) SetTime();
    if (c->time < 100) c->SetTime(100);  // a field without a number still gives the common time its floor
    c->SetUser(true);
  }
  quiet_ = quiet;
  SetSync(c->syncTime);
  SetLoop(c->loop);
  // Lowered before the wait, so that a switch clicked during that frame is still sent.
  quiet_ = false;
  if (timeInput) timeInput->SetTextWithoutNotify(std::to_string(c->time));
  // Runs from the back, because detaching a child shifts the ones after it.
  if (mechanismsParent)
    for (int i = mechanismsParent->childCount(); i-- > 0;) {
      // Out of the list at once: a new row's place among its siblings is its channel.
      GameObject* old = mechanismsParent->GetChild(i)->gameObject();
      old->transform()->SetParent(nullptr, true);
      Object::Destroy(old);
    }
  mechanisms.clear();
  co_await EndOfFrame();
  // Read again after the wait, since the sequencer may have been destroyed meanwhile.
  c = timerController.get();
  if (!c || !mechanismsParent) co_return;
  if (emptyText) emptyText->SetActive(c->channelCount() == 0);
  quiet_ = quiet;
  for (int i = 0; i < c->channelCount(); ++i) {
    GameObject* rowObject = Instantiate(mechanismPrefab, Vector3::zero, Quaternion::identity, mechanismsParent.get());
    auto* row = rowObject ? rowObject->GetComponent<TimerControllerMechanism>() : nullptr;
    if (!row) continue;
    // Must come before AddState: the cells reach `quiet` and `sync` through this reference.
    row->timerControllerSetupPopup = this;
    // Takes the part from the first step, so a channel must hold at least one step.
    row->mechanism = c->states[size_t(i)].front().mechanism;
    row->Init();
    mechanisms.emplace_back(row);
    // A copy, because adding cells in a build that is not quiet writes into this same list through
    // the sequencer.
    const std::vector<TimerState> steps = c->states[size_t(i)];
    for (const TimerState& s : steps) row->AddState(s.state, s.timer);
  }
  quiet_ = false;
}

void TimerControllerSetupPopup::Update() {
  // Moves a tenth of a second's worth at a time: a 0.02 s frame covers 20% of the remaining way,
  // and the clamp stops a long frame from overshooting.
  const float t = std::clamp(Time::deltaTime() * 10.f, 0.f, 1.f);
  for (const auto& row : mechanisms) {
    RectTransform* rect = row ? row->rectTransform.get() : nullptr;
    if (!rect) continue;
    // Two cells give 2 * 250 + 350 = 850.
    const float width = float(row->mechanismStates.size()) * 250.f + 350.f;
    rect->SetSizeDelta(Vector2(Mathf::Lerp(rect->sizeDelta().x, width, t), 250.f));
    Transform* r = row->transform();
    // Skips the heading at 0 and the two buttons at the end; child 2, the second step, heads for
    // 500.
    for (int p = 1; p <= r->childCount() - 3; ++p)
      if (auto* child = r->GetChild(p)->GetComponent<RectTransform>()) {
        const Vector2 at = child->anchoredPosition();
        child->SetAnchoredPosition(Vector2(Mathf::Lerp(at.x, float(p) * 250.f, t), at.y));
      }
  }
}

}  // namespace game
