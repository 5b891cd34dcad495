#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class Fade;

// A text and a continue button, used while content downloads.
class WarningWindow : public engine::Behaviour {
  TINKER_COMPONENT(WarningWindow)
 public:
  static engine::Ref<WarningWindow> Instance;
  engine::Ref<engine::Text> warningText;
  engine::Ref<Fade> warningWindow;
  engine::Ref<engine::Button> warningContinueButton;

  void ShowWarning(const std::string& text, std::function<void()> action);
  void Awake() override;
  void Start() override;
};

// The phone's own alert dialog. There is no such dialog on the desktop: the game's dialog shows
// the message instead, and `calls` records every request so tests can see them.
class AndroidDialog : public engine::Behaviour {
  TINKER_COMPONENT(AndroidDialog)
 public:
  struct Call {
    std::string message, positiveLabel, negativeLabel;
    bool twoButtons = false;
    bool cancelable = false;
  };
  static std::vector<Call>& calls();

  static void ShowOneButtonDialog(const std::string& message, const std::string& positiveLabel,
                                  std::function<void()> action);
  static void ShowTwoButtonDialog(const std::string& message, const std::string& positiveLabel,
                                  const std::string& negativeLabel, std::function<void()> positiveAction,
                                  std::function<void()> negativeAction);
};

}  // namespace game
