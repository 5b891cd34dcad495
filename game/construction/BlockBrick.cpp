/*
 * Runs the life of a debris brick from activation to its return. Enabling a brick starts a routine
 * that draws a random delay and smoothing time, waits, then shrinks the brick one step per frame
 * until it is tiny and hands it to BricksPool. The damping velocity is copied from the Shrink
 * helper back into the brick after each step. A brick is destroyed outright when the scene has no
 * pool.
 */
#include "game/construction/BlockBrick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/BricksPool.h"

namespace game {

using engine::Vector3;

namespace {
bool AnyAbove(const Vector3& v, float threshold) { return v.x > threshold || v.y > threshold || v.z > threshold; }

// Sets the world scale: detached, scaled and attached again in the same place.
void SetWorldScale(engine::Transform& t, const Vector3& s) {
  engine::Transform* parent = t.parent();
  t.SetParent(nullptr, true);
  // With no parent, local scale equals world scale. Under a parent scaled by 2, a requested 1
  // becomes a local 0.5 once attached again.
  t.SetLocalScale(s);
  t.SetParent(parent, true);
}
}  // namespace

void Shrink::Draw(float& activeDelay, float& activeTime) const {
  activeDelay = delay * engine::Random::Range(0.5f, 1.5f);
  activeTime = destroingTime * engine::Random::Range(0.5f, 1.5f);
}

bool Shrink::Step(engine::Transform& t, float smoothTime, float dt) {
  const float threshold = lossyScale ? 0.05f : 0.1f;
  const Vector3 current = lossyScale ? t.lossyScale() : t.localScale();
  // The test is strict and per axis: in local scale, (0.05, 0.3, 0.05) goes on shrinking because y
  // is above 0.1, while 0.1 on all axes stops.
  if (!AnyAbove(current, threshold)) return false;
  // The floor gives SmoothDamp a positive time even when destroingTime is zero.
  const Vector3 next = Vector3::SmoothDamp(current, Vector3::zero, shrinkVelocity, std::max(smoothTime, 0.0001f), dt);
  if (lossyScale) {
    SetWorldScale(t, next);
  } else {
    t.SetLocalScale(next);
  }
  return true;
}

void BlockBrick::Set(engine::MeshRenderer* renderer, engine::MeshFilter* /*filter*/) {
  auto* own = GetComponent<engine::MeshRenderer>();
  if (renderer && own) own->SetSharedMaterial(renderer->sharedMaterial());
}

void BlockBrick::Destroy() {
  if (BricksPool* pool = BricksPool::Instance.get()) {
    pool->Pool(this);
  } else {
    engine::Object::Destroy(gameObject());
  }
}

Vector3 BlockBrick::scale() const { return transform()->lossyScale(); }

void BlockBrick::SetScale(const Vector3& s) { SetWorldScale(*transform(), s); }

engine::Rigidbody* BlockBrick::rigidbody() {
  if (!rigidbody_) rigidbody_ = GetComponent<engine::Rigidbody>();
  return rigidbody_.get();
}

void BlockBrick::OnEnable() { StartRoutine(ShrinkAway()); }

engine::Routine BlockBrick::ShrinkAway() {
  Shrink shrink{delay, destroingTime, lossyScale, shrinkVelocity};
  // Drawn from the template's values each time: factors that compounded over reuses would drift
  // toward bricks that vanish at once.
  shrink.Draw(activeDelay_, activeTime_);
  co_await engine::Seconds(activeDelay_);
  while (shrink.Step(*transform(), activeTime_, engine::Time::deltaTime())) {
    shrinkVelocity = shrink.shrinkVelocity;
    co_await engine::NextFrame();
  }
  Destroy();
}

}  // namespace game
