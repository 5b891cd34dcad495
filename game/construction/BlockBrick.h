#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

// How debris ends: wait, shrink to nothing by critically damped smoothing.
struct Shrink {
  // The template's values; each activation draws its own factors from these.
  float delay = 1.f;
  float destroingTime = 0.5f;
  bool lossyScale = false;
  engine::Vector3 shrinkVelocity;

  // The delay and smoothing time of one activation: the template's times 0.5 to 1.5 each.
  void Draw(float& activeDelay, float& activeTime) const;
  // One frame of shrinking; false once every axis is at or below the threshold.
  bool Step(engine::Transform& t, float smoothTime, float dt);
};

// A pooled debris brick: it waits, shrinks and goes back to the scene's pool.
class BlockBrick : public engine::Behaviour {
  TINKER_COMPONENT(BlockBrick)
 public:
  float delay = 1.f;
  float destroingTime = 0.5f;
  bool lossyScale = false;
  engine::Vector3 shrinkVelocity;

  // Takes the renderer's material; the brick keeps its own mesh.
  void Set(engine::MeshRenderer* renderer, engine::MeshFilter* filter);
  // Back to the pool.
  void Destroy();
  engine::Vector3 scale() const;
  void SetScale(const engine::Vector3& s);
  engine::Rigidbody* rigidbody();
  float activeDelay() const { return activeDelay_; }
  float activeDestroingTime() const { return activeTime_; }

  void OnEnable() override;

 private:
  engine::Routine ShrinkAway();
  float activeDelay_ = 0.f;
  float activeTime_ = 0.f;
  engine::Ref<engine::Rigidbody> rigidbody_;
};

}  // namespace game
