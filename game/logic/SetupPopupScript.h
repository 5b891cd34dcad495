#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class Fade;
class MultiBlock;

// A part's setup window on the HUD: remembers the part, shows its name, frees the cursor on
// desktop, fades in and out, and reports the tutorial actions of a setup window.
class SetupPopupScript : public engine::Behaviour {
  TINKER_COMPONENT(SetupPopupScript)
 public:
  engine::Ref<engine::Text> caption;
  engine::Ref<MultiBlock> targetMultiBlock;

  Fade* fade();
  virtual void Open(MultiBlock* part);
  void Close();
  // Bound to the close control beside Close.
  virtual void TutorialAction();
  void OnValueChanged();

  // A number as the popups show it: up to seven significant digits, no trailing zeros.
  static std::string FormatNumber(float value);

 private:
  engine::Ref<Fade> _fade;
};

}  // namespace game
