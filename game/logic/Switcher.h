#pragma once

#include <memory>

#include "game/logic/ISetupFromSave.h"
#include "game/logic/InputActivator.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// A switch: holds its state until flipped; two lamps show which way it stands.
class Switcher : public InputActivator, public ISetupFromSave {
  TINKER_COMPONENT(Switcher)
 public:
  engine::Ref<engine::MeshRenderer> OnLamp, OffLamp;
  std::shared_ptr<engine::Material> OnLampOff, OnLampOn, OffLampOff, OffLampOn;

  void SetupFromSave(const MultiblockSave& save) override;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;
};

}  // namespace game
