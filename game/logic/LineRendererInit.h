#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
class Material;
class Texture;
}  // namespace engine

namespace game {

class Connection;

// Sits on every drawn wire: its two ends (source first), its colour and material. The wire table
// fills it; in the wire's first frame it gives the line its width, material and colours. The build
// controller and the room's wire relay find a wire through it.
class LineRendererInit : public engine::Behaviour {
  TINKER_COMPONENT(LineRendererInit)
 public:
  engine::Color Color = engine::Color::white;
  bool Inited = false;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Texture> defaultTexture;
  engine::Ref<game::Connection> conA;
  engine::Ref<game::Connection> conB;
  engine::Ref<engine::LineRenderer> lineRenderer;

  void SetConnections(Connection* a, Connection* b);
  // A thin trigger box on the layer "ConnectMode" along the line's first segment, so the wire
  // itself can be aimed at.
  static void AddColliderToLine(engine::LineRenderer* line);

  void Start() override;
};

}  // namespace game
