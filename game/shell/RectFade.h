#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace game {

// A placeholder that collapses an element's slot in a layout, or grows it back, and then goes.
class RectFade : public engine::Behaviour {
  TINKER_COMPONENT(RectFade)
 public:
  float speed = 10.f;
  engine::Ref<engine::Transform> element;
  engine::Vector2 targetSize;
  engine::RoutineHandle routine;

  void FadeOut(engine::Transform* element, float speed);
  void FadeIn(engine::Transform* element, float speed, engine::Transform* parent, int siblingIndex);
  void Stop();
  static engine::Transform* GetCanvas(engine::Transform* t);

 private:
  engine::Routine Collapse();
  engine::Routine Grow();
};

}  // namespace game
