#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// A HUD label with the number of parts in the scene; it flashes its first colour when the number
// goes down and its second when it goes up.
class BlockCounter : public engine::Behaviour {
  TINKER_COMPONENT(BlockCounter)
 public:
  float time = 1.f;
  engine::Ref<engine::Text> label;
  float lerp = 5.f;
  std::vector<engine::Color> colors;
  engine::RoutineHandle flashRoutine;
  // The last count shown; kept here so a label's text is never read back as a number.
  int count = 0;

  void UpdateCount();
  void Flash(const engine::Color& c);
  static bool SameColor(const engine::Color& a, const engine::Color& b);

  void Start() override;

 private:
  engine::Routine Count();
  engine::Routine FlashRoutine(engine::Color c);
};

}  // namespace game
