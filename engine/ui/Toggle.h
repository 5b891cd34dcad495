#pragma once

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch; its `graphic` (the check mark) shows while it is on.
class Toggle final : public Selectable, public IPointerClickHandler {
  TINKER_COMPONENT(Toggle)
 public:
  UIEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool v) { Set(v, true); }
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool v, bool notify);
  void ShowGraphic();
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on; with `allowSwitchOff` false, one always is.
class ToggleGroup final : public Behaviour {
  TINKER_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  void EnsureValidState();
  void Start() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
