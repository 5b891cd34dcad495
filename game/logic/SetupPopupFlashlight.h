#pragma once

#include <vector>

#include "game/logic/SetupPopupScript.h"

namespace engine {
class Image;
}

namespace game {

class Flashlight;

// The lamp's setup window: a palette of swatches and the lamp's current colour. It closes itself
// when the lamp goes while it is open.
class SetupPopupFlashlight : public SetupPopupScript {
  TINKER_COMPONENT(SetupPopupFlashlight)
 public:
  engine::Ref<Flashlight> flashlight;
  engine::Ref<engine::Image> currentColor;
  std::vector<engine::Ref<engine::Image>> colors;  // the swatches, in palette order

  void Open(Flashlight* lamp);
  // A swatch number outside the palette is ignored with a warning.
  void SetColor(int swatch);

  void Update() override;

 private:
  bool closing_ = false;
};

}  // namespace game
