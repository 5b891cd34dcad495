/*
 * Lets one slider serve several kinds of part. Each Open overload records its target, sets the
 * slider's range and value without notifying it, and chooses the label. Later slider moves reach
 * OnSliderValueChanged, which passes the value to the recorded part, while the second slider
 * reports hover height through its own listener.
 */
#include "game/propulsion/EngineSetupPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/PlasmaGun.h"
#include "game/functional/TVCamera.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PartLookup.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/propulsion/EngineMechanism.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/Suspension.h"
#include "game/shell/ShellLinks.h"

namespace game {

namespace {
// A slider's range and value for the part being opened, without telling that part anything: the
// range is widened first, so no step clamps the old value and fires the slider's listeners.
void Place(engine::Slider& s, float min, float max, float v) {
  // Going from a camera's 1 to 175 at 60 to an engine's 0 to 16 at 8, the range first becomes 0 to
  // 175, which still holds 60; then 8 is set silently, and narrowing to 0 to 16 leaves it alone.
  // This relies on v lying between min and max.
  s.SetMinValue(std::min(s.minValue(), min));
  s.SetMaxValue(std::max(s.maxValue(), max));
  s.SetValueWithoutNotify(v);
  s.SetMinValue(min);
  s.SetMaxValue(max);
}
}  // namespace

void EngineSetupPopup::Open(EngineMechanism* part) {
  if (!part) return;
  ShellLinks::TutorialAction("OpenWindow");
  engineMechanism = part;
  tVCamera = nullptr;
  if (slider) {
    Place(*slider, 0.f, part->pickSpeed, part->maxSpeed());
    // The text is read back from the slider, so it shows the value the slider really holds.
    if (value) value->SetText(FormatNumber(slider->value()));
  }
  SetupPopupWithSlider::Open(part->multiblock());
  // Null for parts other than hover engines, which then need only the main label.
  auto* hover = dynamic_cast<HoverEngine*>(part);
  if (hover) {
    if (labelText) labelText->SetText(ShellLinks::Localize("level.force"));
    if (secondaryLabelText) secondaryLabelText->SetText(ShellLinks::Localize("level.height"));
    if (secondarySlider) {
      secondarySlider->gameObject()->SetActive(true);
      Place(*secondarySlider, 0.f, kMaxHeight, float(hover->height));
      // The listener holds a reference and tests it, so a call after the popup is gone does
      // nothing.
      engine::Ref<EngineSetupPopup> self(this);
      secondarySlider->onValueChanged.AddListener(
          [self](float v) {
            if (self) self->OnHeightSliderChanged(v);
          },
          this);
    }
    if (secondaryValue) {
      secondaryValue->SetText(std::to_string(hover->height));
      // The number's parent object is switched on too, as the text sits inside it.
      if (engine::Transform* box = secondaryValue->transform()->parent()) box->gameObject()->SetActive(true);
    }
  } else if (labelText) {
    labelText->SetText(ShellLinks::Localize(dynamic_cast<JetEngine*>(part) ? "level.thrust" : "level.speed"));
  }
}

void EngineSetupPopup::Open(TVCamera* camera) {
  if (!camera) return;
  // Runs before the check for a fixed camera, so the window's own opening step happens for both
  // kinds.
  SetupPopupWithSlider::Open(camera->GetComponent<MultiBlock>());
  // A fixed camera offers nothing to set: the slider keeps its last part.
  if (!camera->custom) return;
  ShellLinks::TutorialAction("OpenWindow");
  if (labelText) labelText->SetText(ShellLinks::Localize("level.camfield"));
  // OnSliderValueChanged tries the engine first; left set, a live engine would take the values
  // meant for the camera.
  engineMechanism = nullptr;
  tVCamera = camera;
  if (!slider) return;
  // A camera part without a camera of its own starts at 60.
  Place(*slider, 1.f, 175.f, camera->camera ? camera->camera->fieldOfView : 60.f);
  if (value) value->SetText(FormatNumber(slider->value()));
}

void EngineSetupPopup::Open(PlasmaGun* gun) {
  if (!gun) return;
  SetupPopupWithSlider::Open(gun->GetComponent<MultiBlock>());
  ShellLinks::TutorialAction("OpenWindow");
  // Engine and camera are both tried before the gun, so both have to be cleared for the slider to
  // reach it.
  engineMechanism = nullptr;
  tVCamera = nullptr;
  plasmaGun = gun;
  if (slider) Place(*slider, 1.f, 10.f, gun->length);
  if (labelText) labelText->SetText(ShellLinks::Localize("level.sendistance"));
  if (value && slider) value->SetText(FormatNumber(slider->value()));
}

void EngineSetupPopup::OnSliderValueChanged() {
  if (!slider) return;
  // Exactly one target receives the value; a recorded part that is no longer alive is passed over.
  const float v = slider->value();
  // The first live target: the engine part, the camera, then the gun.
  if (EngineMechanism* e = engineMechanism.get(); e && PartLookup::Alive(e))
    e->SetMaxSpeed(v);
  else if (TVCamera* c = tVCamera.get(); c && PartLookup::Alive(c))
    c->SetFOV(v);
  else if (PlasmaGun* g = plasmaGun.get(); g && PartLookup::Alive(g))
    g->SetLenght(v);
  UpdateValue();
}

void EngineSetupPopup::OnHeightSliderChanged(float v) {
  // The cast yields null when the current target is missing or is not a hover engine, so the
  // height is then not sent anywhere.
  if (auto* hover = dynamic_cast<HoverEngine*>(engineMechanism.get()); hover && PartLookup::Alive(hover))
    hover->SetCurrentHeight(v);
  // The number follows the slider even when no part took the value.
  if (secondaryValue) secondaryValue->SetText(FormatNumber(v));
}

}  // namespace game
