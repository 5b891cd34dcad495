/*
 * Sets the animator's "Speed" to twice the stronger of "Forward" and "Strafe", sign ignored: -0.6
 * and 0.3 give 1.2.
 */
#include "game/player/PlayerWalkCycle.h"

#include "engine/anim/Animator.h"

namespace game {

using namespace engine;

void PlayerWalkCycle::Update() {
  Animator* a = GetComponent<Animator>();
  if (!a) return;
  const float amount = Mathf::Max(Mathf::Abs(a->GetFloat("Forward")), Mathf::Abs(a->GetFloat("Strafe")));
  a->SetFloat("Speed", Mathf::Clamp(amount * 2.f, 0.f, 2.f));
}

}  // namespace game
