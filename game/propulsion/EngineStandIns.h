#pragma once

// The engine members the seat and the driving input use. The engine parts come from their own
// files once they exist; until then these small stand-ins keep the same names.
#if __has_include("game/propulsion/EngineMechanism.h") && __has_include("game/propulsion/Engine.h")
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineMechanism.h"
#else

#include <vector>

#include "engine/core/Component.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/logic/Mechanism.h"

namespace game {

class EngineMechanism : public Mechanism {
  TINKER_COMPONENT(EngineMechanism)
 public:
  float maxSpeed() const { return _maxSpeed; }
  void SetMaxSpeed(float value) {
    if (isOn()) _currentSpeed = value;
    _maxSpeed = value;
  }
  float currentSpeed() const { return _currentSpeed; }
  void SetCurrentSpeed(float value) { _currentSpeed = value; }

 protected:
  void OnOnAction() override {
    if (isInputConnected() && _currentSpeed == 0.f) _currentSpeed = _maxSpeed;
  }
  void OnOffAction() override { _currentSpeed = 0.f; }
  float _maxSpeed = 1.f;
  float _currentSpeed = 0.f;
};

// Turns the bearings wired to it at its current speed while it is on.
class Engine : public EngineMechanism {
  TINKER_COMPONENT(Engine)
 public:
  std::vector<engine::Ref<Bearing> > Bearings;
  void FixedUpdate() override {
    for (auto& ref : Bearings)
      if (Bearing* b = ref.get())
        if (Block* block = b->ParentBlock.get()) block->SetSpeed(b->Side, _currentSpeed, isOn());
  }
};

}  // namespace game

#endif
