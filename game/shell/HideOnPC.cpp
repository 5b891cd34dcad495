/*
 * Adapts a control to the input type each time it is enabled, waiting frame by frame until the
 * player exists. Reparenting wins over hiding, and hiding over layout.
 */
#include "game/shell/HideOnPC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

void HideOnPC::OnEnable() { StartRoutine(Adapt()); }

Routine HideOnPC::Adapt() {
  while (!PlayerController::Instance) co_await NextFrame();
  // Desktop input gives true with `inverse` off and false with it on.
  const bool active = PlayerController::isntMobile() != inverse;
  if (active && target) {
    transform()->SetParent(target.get(), true);
    transform()->SetLocalRotation(Quaternion::identity);
  } else if (size == Vector2::zero) {
    gameObject()->SetActive(!active);
  } else if (active) {
    if (auto* r = GetComponent<RectTransform>()) {
      r->SetAnchoredPosition(pos);
      r->SetSizeDelta(size);
    }
  }
}

}  // namespace game
