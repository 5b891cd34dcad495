#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class GameObject;
class Material;
class RenderComponent;
class Transform;
}  // namespace engine

namespace game {

class Colorful;
class MultiBlock;

// What the paint tools hit: ten units along the camera's view, with the physics defaults.
struct PaintAim {
  bool hit = false;
  engine::RaycastHit ray;
  // The part on the hit object (or the part its proxy stands for), and its paint.
  MultiBlock* part = nullptr;
  Colorful* partPaint = nullptr;
  // The paint of a bearing on the hit object, looked at only when no part was hit.
  Colorful* bearingPaint = nullptr;

  static PaintAim Cast(engine::Transform* camera);
  // Parts, and bearings when no part was hit.
  Colorful* AnyPaint() const { return part ? partPaint : bearingPaint; }
};

// The held model's glow, shared by both paint tools: the first renderer's own first material.
struct PaintGlow {
  engine::Ref<engine::RenderComponent> toolRenderer;
  std::shared_ptr<engine::Material> toolMaterial;

  engine::Color emissionColor(engine::GameObject* toolObject);
  void SetEmissionColor(engine::GameObject* toolObject, const engine::Color& c);

 private:
  engine::Material* Find(engine::GameObject* toolObject);
};

// Paint particles at a hit, turned to face out of the surface, for every player of a room.
void SpawnPaintParticles(const engine::RaycastHit& hit, const engine::Color& color);
// The restore key of the paint tools: "Delete" released, or the right mouse button on desktop.
bool RestoreReleased();

}  // namespace game
