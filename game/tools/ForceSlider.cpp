/*
 * Keeps the charge in the HUD image itself: its fill amount is the only copy, so the tools that
 * use the gauge share one value. The fades run as routines on a host that the tool supplies, and
 * the tool also keeps the two handles, through which a new fade stops the earlier ones.
 */
#include "game/tools/ForceSlider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"

namespace game {

using namespace engine;

namespace {

void Stop(Behaviour* host, RoutineHandle& in, RoutineHandle& out) {
  if (!host) return;
  if (out) host->StopRoutine(out);
  if (in) host->StopRoutine(in);
}

// An inactive object cannot run routines, and the host is inactive after Hide when it sits on the
// slider.
bool CanRun(Behaviour* host) { return host && host->gameObject()->activeInHierarchy(); }

// The routines hold their own refs and no pointer into the tool, so a tool that goes away while
// they run leaves nothing dangling.
Routine Grow(Ref<CanvasGroup> group, Ref<Behaviour> host, RoutineHandle other) {
  if (other && host) host->StopRoutine(other);
  // The alpha stops at 1, so this keeps the gauge shown until the fade-out replaces it.
  while (group && group->alpha() <= 1.f) {
    const float dt = Time::deltaTime();
    group->SetAlpha(group->alpha() + 8.f * dt);
    if (Image* slider = ForceSlider::Get()) {
      Transform* t = slider->transform();
      // Brings the scale back to one, which undoes the swelling left by an earlier Shrink.
      t->SetLocalScale(Vector3::Lerp(t->localScale(), Vector3::one, 10.f * dt));
    }
    co_await NextFrame();
  }
}

// The gauge swells while it fades: an eighth of a second from full to none.
Routine Shrink(Ref<CanvasGroup> group, Ref<Behaviour> host, RoutineHandle other) {
  if (other && host) host->StopRoutine(other);
  while (group && group->alpha() > 0.f) {
    const float dt = Time::deltaTime();
    // At 0.025 s a frame the alpha falls by 0.2 each time, so about five frames hide a full gauge,
    // while the scale grows by about one in total.
    group->SetAlpha(group->alpha() - 8.f * dt);
    if (Image* slider = ForceSlider::Get()) {
      Transform* t = slider->transform();
      t->SetLocalScale(t->localScale() + Vector3::one * (8.f * dt));
    }
    co_await NextFrame();
  }
}

}  // namespace

Image* ForceSlider::Get() { return BuildLinks::hud.forceSlider.get(); }

float ForceSlider::Fill() {
  Image* slider = Get();
  return slider ? slider->fillAmount() : 0.f;
}

void ForceSlider::SetFill(float fill) {
  if (Image* slider = Get()) slider->SetFillAmount(fill);
}

void ForceSlider::Charge(float dt) {
  Image* slider = Get();
  if (!slider) return;
  slider->SetFillAmount(slider->fillAmount() + dt);
  // The colour uses the fill as the image has stored it: at 0.25 it is a quarter red and three
  // quarters green.
  const float f = slider->fillAmount();
  slider->SetColor(Color(f, 1.f - f, 0.f, 1.f));
}

void ForceSlider::Show(Ref<CanvasGroup>& group, Ref<Behaviour>& host) {
  Image* slider = Get();
  if (!slider) return;
  GameObject* go = slider->gameObject();
  // Activated first, so that a host found on this object is able to run the fades.
  go->SetActive(true);
  if (!group) {
    group = go->GetComponent<CanvasGroup>();
    if (!group) group = go->AddComponent<CanvasGroup>();
  }
  if (!host) host = go->GetComponent<Behaviour>();
}

void ForceSlider::Hide() {
  Image* slider = Get();
  if (!slider) return;
  // The next tool reads the same image, so no charge may stay behind.
  slider->SetFillAmount(0.f);
  slider->gameObject()->SetActive(false);
}

RoutineHandle ForceSlider::FadeIn(Behaviour* host, CanvasGroup* group, RoutineHandle& in, RoutineHandle& out) {
  Stop(host, in, out);
  // Without a usable host no fade starts: the alpha stays as it is and the caller's handle is
  // emptied.
  if (!CanRun(host)) return in = RoutineHandle();
  return in = host->StartRoutine(Grow(group, host, out));
}

RoutineHandle ForceSlider::FadeOut(Behaviour* host, CanvasGroup* group, RoutineHandle& in, RoutineHandle& out) {
  Stop(host, in, out);
  if (!CanRun(host)) return out = RoutineHandle();
  return out = host->StartRoutine(Shrink(group, host, in));
}

}  // namespace game
