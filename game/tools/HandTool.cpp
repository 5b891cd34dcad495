/*
 * Switches the tool model on and off with its sounds, and runs the charge gauge. The model's shot
 * point and effect come from its IKHelper and are cached. ChargeGauge keeps no number of its own:
 * the charge is the fill of the shared HUD slider, which OnUpdate raises and Fill reads. OnSelect
 * has to run before the first OnUpdate for the fades to show, as it finds the group they change
 * and the component they run on.
 */
#include "game/tools/HandTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"
#include "game/player/IKHelper.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

namespace {
IKHelper* Helper(GameObject* model) { return model ? model->GetComponent<IKHelper>() : nullptr; }
void PlaySound(int index) {
  if (PlayerAudio::Instance) PlayerAudio::Instance->Play(index);
}
}  // namespace

Transform* HandTool::shotPoint() {
  // A lookup that found nothing leaves the cache empty, so the next call tries again. Callers must
  // expect null.
  if (shotPoint_ && !shotPoint_->gameObject()->IsPendingDestroy()) return shotPoint_.get();
  IKHelper* h = Helper(toolObject.get());
  shotPoint_ = h ? h->shotPoint.get() : nullptr;
  return shotPoint_.get();
}

ParticleSystem* HandTool::useEffect() {
  if (useEffect_ && !useEffect_->IsPendingDestroy()) return useEffect_.get();
  IKHelper* h = Helper(toolObject.get());
  useEffect_ = h ? h->particleSystem.get() : nullptr;
  return useEffect_.get();
}

void HandTool::Deselect() {
  if (toolObject) toolObject->SetActive(false);
}

void HandTool::Select() {
  if (toolObject) toolObject->SetActive(true);
  PlaySound(equipClip);
}

void HandTool::Use() {
  PlaySound(useClip);
  if (ParticleSystem* fx = useEffect()) fx->Play();
}

float ChargeGauge::Fill() {
  Image* slider = BuildLinks::hud.forceSlider.get();
  return slider ? slider->fillAmount() : 0.f;
}

void ChargeGauge::OnSelect() {
  Image* slider = BuildLinks::hud.forceSlider.get();
  if (!slider) return;
  GameObject* go = slider->gameObject();
  // Activated first, because ShowGauge and HideGauge start a fade only on an active host.
  go->SetActive(true);
  if (!gaugeGroup) {
    gaugeGroup = go->GetComponent<CanvasGroup>();
    // An existing group is reused, so selecting repeatedly does not add more of them.
    if (!gaugeGroup) gaugeGroup = go->AddComponent<CanvasGroup>();
  }
  if (!routineHost) routineHost = go->GetComponent<Behaviour>();
}

void ChargeGauge::OnUpdate() {
  const bool desktop = PlayerController::isntMobile();
  const bool pressed = ControlsKit::Current().GetButtonDown("Action") || (desktop && Input::GetMouseButtonDown(0));
  const bool released = ControlsKit::Current().GetButtonUp("Action") || (desktop && Input::GetMouseButtonUp(0));
  OnUpdate(pressed, released);
}

// A press and a release in the same frame still add one frame of charge before the gauge fades.
void ChargeGauge::OnUpdate(bool pressed, bool released) {
  Image* slider = BuildLinks::hud.forceSlider.get();
  if (pressed) {
    ShowGauge();
    charging = true;
    if (slider) slider->SetFillAmount(0.f);
  }
  if (!charging) return;
  if (slider) {
    // At 0.02 s per frame the slider fills in 50 frames. A fill of 0.25 gives the colour (0.25,
    // 0.75, 0).
    slider->SetFillAmount(slider->fillAmount() + Time::deltaTime());
    const float f = slider->fillAmount();
    slider->SetColor(Color(f, 1.f - f, 0.f, 1.f));
  }
  // The fill is not reset here, so Fill() still returns the charge after the release, until the
  // next press or OnDeselect.
  if (released) {
    HideGauge();
    charging = false;
  }
}

void ChargeGauge::OnDeselect() {
  Image* slider = BuildLinks::hud.forceSlider.get();
  if (!slider) return;
  slider->SetFillAmount(0.f);
  slider->gameObject()->SetActive(false);
}

// The two fades push the alpha in opposite directions at the same rate, so both are stopped before
// either starts.
void ChargeGauge::StopGaugeRoutines() {
  if (!routineHost) return;
  if (gaugeFadeOut) routineHost->StopRoutine(gaugeFadeOut);
  if (gaugeFadeIn) routineHost->StopRoutine(gaugeFadeIn);
}

void ChargeGauge::ShowGauge() {
  StopGaugeRoutines();
  if (routineHost && routineHost->gameObject()->activeInHierarchy())
    gaugeFadeIn = routineHost->StartRoutine(ChargeFadeIn());
}

void ChargeGauge::HideGauge() {
  StopGaugeRoutines();
  if (routineHost && routineHost->gameObject()->activeInHierarchy())
    gaugeFadeOut = routineHost->StartRoutine(ChargeFadeOut());
}

// Both fades are owned by the slider's host, so they end with it; the captured `this` is the
// tool, which lives as long as the scene's registry.
Routine ChargeGauge::ChargeFadeIn() {
  if (gaugeFadeOut && routineHost) routineHost->StopRoutine(gaugeFadeOut);
  // The group is tested again after each wait, since it may be gone by the next frame.
  while (gaugeGroup && gaugeGroup->alpha() <= 1.f) {
    const float dt = Time::deltaTime();
    gaugeGroup->SetAlpha(gaugeGroup->alpha() + 8.f * dt);
    if (Image* slider = BuildLinks::hud.forceSlider.get()) {
      Transform* t = slider->transform();
      // Shrinks the gauge back towards normal size after the growth that a fade-out leaves behind.
      t->SetLocalScale(Vector3::Lerp(t->localScale(), Vector3::one, 10.f * dt));
    }
    co_await NextFrame();
  }
}

Routine ChargeGauge::ChargeFadeOut() {
  if (gaugeFadeIn && routineHost) routineHost->StopRoutine(gaugeFadeIn);
  while (gaugeGroup && gaugeGroup->alpha() > 0.f) {
    const float dt = Time::deltaTime();
    // Fading from opaque takes an eighth of a second: at 0.02 s per frame each step is 0.16, so
    // seven steps reach zero.
    gaugeGroup->SetAlpha(gaugeGroup->alpha() - 8.f * dt);
    if (Image* slider = BuildLinks::hud.forceSlider.get()) {
      Transform* t = slider->transform();
      // Grows the gauge while it fades. Seven steps of 0.16 take a scale of 1 to 2.12.
      t->SetLocalScale(t->localScale() + Vector3::one * (8.f * dt));
    }
    co_await NextFrame();
  }
}

}  // namespace game
