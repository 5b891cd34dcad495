#include "game/shell/KitControlSets.h"

#include "engine/input/ControlsKit.h"

namespace game {

using namespace engine;

void KitControlSets::Apply(bool vehicle) {
  ControlsKit& kit = ControlsKit::Current();
  for (const std::string& name : walking)
    if (kit.Exists(name)) kit.SetEnabled(name, !vehicle);
  for (const std::string& name : driving)
    if (kit.Exists(name)) kit.SetEnabled(name, vehicle);
  applied_ = vehicle ? 1 : 0;
}

void KitControlSets::Update() {
  // Controls added after the last switch (a scene adds its own) get the current state too.
  const bool vehicle = inVehicle();
  if (applied_ != (vehicle ? 1 : 0) || ControlsKit::Current().controls().size() != seen_) {
    seen_ = ControlsKit::Current().controls().size();
    Apply(vehicle);
  }
}

}  // namespace game
