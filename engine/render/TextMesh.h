#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/TextAnchor.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// A label in the world, in its object's XY plane, read from behind its forward axis.
class TextMesh : public RenderComponent {
  TINKER_COMPONENT(TextMesh)
 public:
  RenderKind renderKind() const override { return RenderKind::Text; }
  std::string text;
  Color color = Color::white;
  float characterSize = 1.f;
  int fontSize = 0;  // 0: the default size
  TextAnchor anchor = TextAnchor::MiddleCenter;
};

}  // namespace engine
