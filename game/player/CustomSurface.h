#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game::BriskFPController {

// Names the surface of its object's collider directly, for objects the catalogue does not know.
class CustomSurface : public engine::Behaviour {
  TINKER_COMPONENT(CustomSurface)
 public:
  std::string m_SurfaceName;
  const std::string& surfaceName() const { return m_SurfaceName; }
};

}  // namespace game::BriskFPController
