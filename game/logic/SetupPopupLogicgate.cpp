/*
 * Keeps a logic gate's window current by polling. OnEnable starts a loop that repaints about ten
 * times a second; when the number of inputs differs from the number of lines, it rebuilds the
 * icons and lines, and a second routine lays the lines out. Entry i of lines belongs to entry i of
 * the gate's activators, so both must keep the same order and length.
 */
#include "game/logic/SetupPopupLogicgate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/Item.h"
#include "game/items/ProductsManager.h"
#include "game/logic/LogicGate.h"
#include "game/logic/TimerController.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
const Color kOn(0.f, 1.f, 0.f, 1.f);
const Color kOff(1.f, 0.f, 0.f, 1.f);
}  // namespace

// A null gate is accepted: the base gets a null part, and the polling loop then asks the window to
// close.
void SetupPopupLogicgate::Open(LogicGate* gate) {
  logicGate = gate;
  SetupPopupScript::Open(gate ? gate->multiblock() : nullptr);
}

void SetupPopupLogicgate::SetType(const std::string& name) {
  if (!logicGate) return;
  if (std::optional<GateType> type = GateTypeFromName(name)) logicGate->OnTypeChange(*type);
}

void SetupPopupLogicgate::OnEnable() { StartRoutine(UpdateInterface()); }

Routine SetupPopupLogicgate::UpdateInterface() {
  for (;;) {
    LogicGate* gate = logicGate.get();
    // The loop does not end here. It repeats the close request every tenth of a second and resumes
    // painting if Open sets a gate while the window is still active.
    if (!gate) {
      if (Fade* f = fade()) f->Close();
      co_await Seconds(0.1);
      continue;
    }
    if (typeText) {
      typeText->SetText(GateTypeName(gate->gateType()));
      const Color want = gate->isOn() ? kOn : kOff;
      if (typeText->color() != want) typeText->SetColor(want);
    }
    // The wait for the next frame matters when a rebuild cannot even out the counts, for instance
    // without an activatorsParent: the loop would otherwise spin inside one frame for ever.
    if (gate->activators.size() != lines.size()) {
      RebuildInputs();
      co_await NextFrame();
      continue;
    }
    for (size_t i = 0; i < lines.size() && logicGate; ++i) {
      InputActivator* input = logicGate->activators[i].get();
      const bool on = logicGate->InputValue(input);
      if (lines[i]) lines[i]->SetColor(on ? kOn : kOff);
      if (input && input->GetComponent<TimerController>())
        Debug::Log(input->gameObject()->name() + (on ? " True" : " False"));
    }
    co_await Seconds(0.1);
  }
}

void SetupPopupLogicgate::RebuildInputs() {
  // Counts down from the last child, so the indices still to come stay valid whether or not a
  // destroyed child leaves its parent at once.
  if (activatorsParent)
    for (int i = activatorsParent->childCount(); i-- > 0;) Object::Destroy(activatorsParent->GetChild(i)->gameObject());
  lines.clear();
  LogicGate* gate = logicGate.get();
  if (!gate || !activatorsParent) return;
  ProductsManager* products = ProductsManager::instance.get();
  for (const Ref<InputActivator>& entry : gate->activators) {
    InputActivator* input = entry.get();
    GameObject* icon = Instantiate(iconPrefab, Vector3::zero, Quaternion::identity, activatorsParent.get());
    if (!icon) continue;
    if (MultiBlock* part = input ? input->GetComponentInParent<MultiBlock>(true) : nullptr) {
      // A part without a catalogue id is looked up by the name of its kind. If no item is found,
      // the icon keeps its prefab's picture.
      const std::string id =
          part->indificator().empty() ? std::string(ItemKindName(part->ItemType)) : part->indificator();
      Item* item = products ? products->GetItem(id) : nullptr;
      if (auto* picture = icon->GetComponentInChildren<Image>(true); picture && item) picture->sprite = item->icon;
    }
    if (auto* number = icon->GetComponentInChildren<Text>(true))
      number->SetText(std::to_string(input ? input->index() : -1));
    GameObject* line = Instantiate(linePrefab, Vector3::zero, Quaternion::identity, icon->transform());
    Image* image = line ? line->GetComponent<Image>() : nullptr;
    if (line) line->transform()->SetSiblingIndex(0);
    // Added even when the image is null, so the index keeps matching the activators; the painting
    // loop skips null entries.
    lines.emplace_back(image);
  }
  StartRoutine(LayoutLines());
}

Routine SetupPopupLogicgate::LayoutLines() {
  // The icons were only just created at zero, so their positions are read at the end of the frame
  // rather than at once.
  co_await EndOfFrame();
  if (!typeText) co_return;
  const Vector3 label = typeText->transform()->position();
  for (const Ref<Image>& line : lines) {
    if (!line) continue;
    const Vector3 at = line->transform()->position();
    const float d = Vector3::Distance(at, label);
    Vector2 planar(at.x - label.x, at.y - label.y);
    const float length = planar.magnitude();
    // An icon exactly on the label has no direction; skipping the division avoids dividing by
    // zero, and atan2(0, 0) gives 0.
    if (length > 0.f) planar = Vector2(planar.x / length, planar.y / length);
    // The factor is 180 / pi, radians to degrees. The extra 90 below turns the line's up axis from
    // the icon towards the label: an icon to the right has a = 0 and is turned by 90, so up points
    // left.
    const float a = std::atan2(planar.y, planar.x) * 57.29578f;
    if (auto* rect = line->GetComponent<RectTransform>()) rect->SetSizeDelta(Vector2(7.5f, d * 7.f));
    line->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 90.f + a));
  }
}

}  // namespace game
