#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// The frame rate, refreshed twice a second. The first instance lives on across scene loads.
class FPSCounter : public engine::Behaviour {
  TINKER_COMPONENT(FPSCounter)
 public:
  static engine::Ref<FPSCounter> Instance;
  engine::Ref<engine::Text> text;

  // 1 / frame time, cut toward zero.
  static int FramesPerSecond(float unscaledDeltaTime);
  void Start() override;
  // Shown again after it was hidden: the count ended with the hiding and starts afresh, or the
  // display would keep the figure of the frame it was hidden on.
  void OnEnable() override;

 private:
  engine::Routine Count();
  bool started_ = false;
};

}  // namespace game
