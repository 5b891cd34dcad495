/*
 * Switches toggles on and off and keeps a group down to one lit member. Clicks and the public
 * setters go through Toggle::Set, which may refuse to put out the last lit toggle and otherwise
 * has the group put out the others. Toggles join their group when enabled and leave when disabled
 * or destroyed, so the group rules only over those registered at the time.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  // An inactive toggle only remembers its group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) g->RegisterToggle(this);
  if (g && isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool v, bool notify) {
  if (isOn_ == v) return;
  ToggleGroup* g = group_.get();
  // A group that may not be empty keeps its only lit toggle on.
  if (!v && g && isActiveAndEnabled() && !g->allowSwitchOff) {
    bool another = false;
    // This toggle is still lit here, so it has to be left out of the count.
    for (Toggle* t : g->ActiveToggles()) another = another || t != this;
    if (!another) return;
  }
  // Written before any callback runs, so listeners already read the new state. The other toggles
  // report going off before this one reports going on.
  isOn_ = v;
  if (v && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  // OnEnable and SetGroup can both register the same toggle, so repeats are ignored.
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also sweeps out references whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (auto& r : toggles_) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn_) continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn_) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Set would refuse to put out the last lit toggle, so the rule is lifted during the loop.
  // Listeners called from it see allowSwitchOff as true.
  const bool old = allowSwitchOff;
  allowSwitchOff = true;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) t->Set(false, notify);
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  auto on = ActiveToggles();
  if (!allowSwitchOff && on.empty() && !toggles_.empty() && toggles_.front()) toggles_.front()->SetIsOn(true);
  // Read again because the line above may have lit one. The earliest registered lit toggle stays
  // on and the rest go out without an event.
  on = ActiveToggles();
  for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
}

}  // namespace engine
