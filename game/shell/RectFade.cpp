/*
 * Swaps an element for a placeholder of the same slot, holds the element as its child, and eases
 * the placeholder's size each frame. FadeOut and FadeIn pose the placeholder and start Collapse or
 * Grow, which finally hand the element to another parent and destroy the placeholder. The routines
 * read the speed and element set beforehand, and one handle holds whichever was started last.
 */
#include "game/shell/RectFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

using namespace engine;

// Climbs from t itself to the nearest Canvas, or to the topmost ancestor if none has one; only a
// null t gives null.
Transform* RectFade::GetCanvas(Transform* t) {
  for (Transform* p = t; p; p = p->parent())
    if (p->GetComponent<Canvas>() || !p->parent()) return p;
  return nullptr;
}

void RectFade::Stop() { StopRoutine(routine); }

void RectFade::FadeOut(Transform* el, float newSpeed) {
  StopRoutine(routine);
  speed = newSpeed;
  element = el;
  RectTransform* self = EnsureRect(gameObject());
  RectTransform* er = EnsureRect(el->gameObject());
  self->SetSizeDelta(er->rect().size());
  transform()->SetParent(el->parent(), true);
  // Read while the element still has its old parent; after the move below, its index would count
  // among the placeholder's children.
  transform()->SetSiblingIndex(el->GetSiblingIndex());
  el->SetParent(transform(), true);
  routine = StartRoutine(Collapse());
}

Routine RectFade::Collapse() {
  RectTransform* self = GetComponent<RectTransform>();
  // Easing toward zero slows as it nears, so 2% of the start counts as closed: a 200 wide slot
  // ends below 4. The one-second limit ends the loop in any case.
  const Vector2 end = self->sizeDelta() * 0.02f;
  float timer = 0.f;
  for (;;) {
    timer += Time::deltaTime();
    self->SetSizeDelta(Vector2::Lerp(self->sizeDelta(), Vector2::zero, speed * Time::deltaTime()));
    const Vector2 s = self->sizeDelta();
    if ((s.x < end.x && s.y < end.y) || timer > 1.f) {
      if (Transform* el = element.get())
        if (Transform* canvas = GetCanvas(el)) el->SetParent(canvas, true);
      Object::Destroy(gameObject());
      co_return;
    }
    co_await NextFrame();
  }
}

void RectFade::FadeIn(Transform* el, float newSpeed, Transform* parent, int siblingIndex) {
  speed = newSpeed;
  element = el;
  RectTransform* self = EnsureRect(gameObject());
  RectTransform* er = EnsureRect(el->gameObject());
  self->SetSizeDelta(Vector2::zero);
  // Measured before the element goes under the zero-sized placeholder, where a stretched rect
  // would give another size.
  targetSize = er->rect().size();
  transform()->SetParent(parent, true);
  transform()->SetSiblingIndex(siblingIndex);
  el->SetParent(transform(), true);
  er->SetAnchorMin({0.5f, 0.5f});
  er->SetAnchorMax({0.5f, 0.5f});
  el->SetPosition(transform()->position());
  StopRoutine(routine);
  routine = StartRoutine(Grow());
}

Routine RectFade::Grow() {
  RectTransform* self = GetComponent<RectTransform>();
  const Vector2 end = targetSize * 0.98f;
  float timer = 0.f;
  for (;;) {
    timer += Time::deltaTime();
    self->SetSizeDelta(Vector2::Lerp(self->sizeDelta(), targetSize, speed * Time::deltaTime()));
    const Vector2 s = self->sizeDelta();
    if ((s.x > end.x && s.y > end.y) || timer > 1.f) {
      if (Transform* el = element.get()) {
        el->SetParent(transform()->parent(), true);
        el->SetSiblingIndex(transform()->GetSiblingIndex());
      }
      Object::Destroy(gameObject());
      co_return;
    }
    co_await NextFrame();
  }
}

}  // namespace game
