#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
class Material;
class Texture;
class Transform;
}  // namespace engine

namespace game {

// Draws a line from its own object to a target every frame, in the glow colour of its object's
// own material (decorative lines placed on parts).
class Line : public engine::Behaviour {
  TINKER_COMPONENT(Line)
 public:
  std::shared_ptr<engine::Texture> texture;
  float width = 0.05f;
  engine::Ref<engine::Transform> target;
  std::shared_ptr<engine::Material> connectionLineMaterial;

  // Made on first use: a child "LineRenderer" on the layer "ConnectMode".
  engine::LineRenderer* lineRenderer();

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::LineRenderer> lineRenderer_;
};

}  // namespace game
