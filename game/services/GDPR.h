#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// The consent popup of the title screen. The answer is stored; the title menu shows the popup at
// every start until the answer is yes.
class GDPR : public engine::Behaviour {
  TINKER_COMPONENT(GDPR)
 public:
  engine::Ref<engine::GameObject> mainPanel;
  engine::Ref<engine::GameObject> mainMenu;
  engine::Ref<engine::GameObject> yesPanel;
  engine::Ref<engine::GameObject> noPanel;
  engine::Ref<engine::GameObject> noAnswerPanel;

  void onYesClick();
  void onNoClick();
  void onCloseClick();

  // The title menu's start: shows the popup (activating its object) while the stored answer is
  // not yes. True when it was shown.
  static bool ShowIfNotAnswered(GDPR* popup);

  void OnEnable() override;
};

}  // namespace game
