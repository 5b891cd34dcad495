#include "game/services/HighlightOnEnable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace game {

using namespace engine;

void HighlightOnEnable::OnEnable() {
  if (PlayerPrefs::GetInt("Tutorial", 0) != 0) HighLight();
}

void HighlightOnEnable::MakeOverlay() {
  // The mask keeps the control's own look and clips the overlay to its shape. A control without a
  // picture of its own (a row of slots) gets no mask: one would clip everything in it away.
  if (!gameObject()->GetComponent<Mask>() && gameObject()->GetComponent<Image>())
    gameObject()->AddComponent<Mask>()->showMaskGraphic = true;
  auto* go = GameObject::Create(gameObject()->name() + "_highlight");
  auto* rect = go->AddComponent<RectTransform>();
  go->transform()->SetParent(transform(), false);
  go->transform()->SetLocalPosition(Vector3(0, 0, 0));
  go->transform()->SetLocalRotation(Quaternion::identity);
  go->transform()->SetLocalScale(Vector3(1, 1, 1));
  if (auto* own = gameObject()->GetComponent<RectTransform>()) {
    const Rect r = own->rect();
    rect->SetSizeDelta(Vector2(r.width, r.height));
  }
  // The overlay covers the control; it is never one of the items a layout on the control arranges.
  go->AddComponent<LayoutElement>()->ignoreLayout = true;
  auto* overlay = go->AddComponent<Image>();
  overlay->raycastTarget = false;
  overlay->SetColor(Color(1, 1, 1, 0));
  image = overlay;
}

void HighlightOnEnable::HighLight() {
  if (!image) MakeOverlay();
  if (pulseRoutine.running()) StopRoutine(pulseRoutine);
  if (gameObject()->activeInHierarchy()) pulseRoutine = StartRoutine(Pulse());
}

Routine HighlightOnEnable::Pulse() {
  while (true) {
    float t = 0;
    auto toward = [&](float alpha) {
      if (!image) return;
      const float dt = Time::deltaTime();
      t += dt;
      Color c = image->color();
      image->SetColor(Color::Lerp(c, Color(c.r, c.g, c.b, alpha), std::min(1.0f, 10.0f * dt)));
    };
    while (t < duration / 2) {
      toward(0.5f);
      co_await NextFrame();
    }
    while (t < duration) {
      toward(0.0f);
      co_await NextFrame();
    }
    if (!image) co_return;
    Color c = image->color();
    c.a = 0;
    image->SetColor(c);
    // A zero or negative duration must not spin within one frame.
    co_await NextFrame();
  }
}

void HighlightOnEnable::StopHighLight() {
  StopAllRoutines();
  pulseRoutine = {};
  if (!image) return;
  Color c = image->color();
  c.a = 0;
  image->SetColor(c);
}

}  // namespace game
