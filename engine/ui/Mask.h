#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the element's children to its rectangle (its bounding box on screen when rotated).
// The element's own graphic is drawn only with `showMaskGraphic`.
class Mask final : public Behaviour {
  TINKER_COMPONENT(Mask)
 public:
  bool showMaskGraphic = true;
};

// Clips children to the rectangle without needing a graphic.
class RectMask2D final : public Behaviour {
  TINKER_COMPONENT(RectMask2D)
};

}  // namespace engine
