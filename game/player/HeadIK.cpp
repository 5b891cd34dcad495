/*
 * Each IK pass moves the look target to one unit ahead of the head transform; with no head
 * assigned, the last target stays in use.
 */
#include "game/player/HeadIK.h"

#include "engine/core/Transform.h"

namespace game {

using namespace engine;

void HeadIK::Start() {
  animator_ = GetComponent<Animator>();
  if (head) lookTarget = head->position() + head->forward();
}

void HeadIK::OnAnimatorIK(int) {
  Animator* anim = animator_.get();
  if (!anim) return;
  if (head) lookTarget = head->position() + head->forward();
  anim->SetLookAtPosition(lookTarget);
  anim->SetLookAtWeight(a, b, c, d, 0.5f);
}

}  // namespace game
