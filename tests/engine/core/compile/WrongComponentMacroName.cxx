// Must not compile: a derived component whose macro names its base, so a clone would be a base.
#include "engine/core/GameObject.h"

namespace {
class Lamp : public engine::Behaviour {
  TINKER_COMPONENT(Lamp)
};
class BlinkingLamp : public Lamp {
  TINKER_COMPONENT(Lamp)
};
}  // namespace

void AddBlinkingLamp(engine::GameObject& go) { go.AddComponent<BlinkingLamp>(); }
