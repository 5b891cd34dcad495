#include "game/propulsion/EngineSetupPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/logic/PartLookup.h"
#include "game/propulsion/EngineMechanism.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/JetEngine.h"
#include "game/shell/ShellLinks.h"

namespace game {

void EngineSetupPopup::Open(EngineMechanism* part) {
  if (!part) return;
  ShellLinks::TutorialAction("OpenWindow");
  engineMechanism = part;
  if (slider) {
    // The range first: a range left from another part would cut the value short.
    slider->SetMinValue(0.f);
    slider->SetMaxValue(part->pickSpeed);
    slider->SetValueWithoutNotify(part->maxSpeed());
    if (value) value->SetText(FormatNumber(slider->value()));
  }
  SetupPopupWithSlider::Open(part->multiblock());
  auto* hover = dynamic_cast<HoverEngine*>(part);
  if (hover) {
    if (labelText) labelText->SetText(ShellLinks::Localize("level.force"));
    if (secondaryLabelText) secondaryLabelText->SetText(ShellLinks::Localize("level.height"));
    if (secondarySlider) {
      secondarySlider->gameObject()->SetActive(true);
      secondarySlider->SetMinValue(0.f);
      secondarySlider->SetMaxValue(kMaxHeight);
      secondarySlider->SetValueWithoutNotify(float(hover->height));
      engine::Ref<EngineSetupPopup> self(this);
      secondarySlider->onValueChanged.AddListener(
          [self](float v) {
            if (self) self->OnHeightSliderChanged(v);
          },
          this);
    }
    if (secondaryValue) {
      secondaryValue->SetText(std::to_string(hover->height));
      if (engine::Transform* box = secondaryValue->transform()->parent()) box->gameObject()->SetActive(true);
    }
  } else if (labelText) {
    labelText->SetText(ShellLinks::Localize(dynamic_cast<JetEngine*>(part) ? "level.thrust" : "level.speed"));
  }
}

void EngineSetupPopup::OnSliderValueChanged() {
  if (!slider) return;
  const float v = slider->value();
  if (EngineMechanism* e = engineMechanism.get(); e && PartLookup::Alive(e)) e->SetMaxSpeed(v);
  UpdateValue();
}

void EngineSetupPopup::OnHeightSliderChanged(float v) {
  if (auto* hover = dynamic_cast<HoverEngine*>(engineMechanism.get()); hover && PartLookup::Alive(hover))
    hover->SetCurrentHeight(v);
  if (secondaryValue) secondaryValue->SetText(FormatNumber(v));
}

}  // namespace game
