// Must not compile: a derived component without its own TINKER_COMPONENT.
#include "engine/core/GameObject.h"

namespace {
class Lamp : public engine::Behaviour {
  TINKER_COMPONENT(Lamp)
};
class BlinkingLamp : public Lamp {};
}  // namespace

void AddBlinkingLamp(engine::GameObject& go) { go.AddComponent<BlinkingLamp>(); }
