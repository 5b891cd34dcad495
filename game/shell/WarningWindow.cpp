#include "game/shell/WarningWindow.h"

#include "engine/core/GameObject.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

Ref<WarningWindow> WarningWindow::Instance;

// Set when the object is made, so a caller in the same frame finds it; the wiring comes later.
void WarningWindow::Awake() { Instance = this; }

void WarningWindow::Start() {
  // A warning raised in the window's first frame stays up.
  if (warningWindow && !warningWindow->active) warningWindow->ForceClose(false);
}

void WarningWindow::ShowWarning(const std::string& text, std::function<void()> action) {
  if (warningText) warningText->SetText(text);
  if (warningWindow) warningWindow->Open();
  if (warningContinueButton) {
    warningContinueButton->onClick.RemoveAllListeners();
    if (action) warningContinueButton->onClick.AddListener(std::move(action));
  }
}

std::vector<AndroidDialog::Call>& AndroidDialog::calls() {
  static std::vector<Call> list;
  return list;
}

void AndroidDialog::ShowOneButtonDialog(const std::string& message, const std::string& positiveLabel,
                                        std::function<void()> action) {
  calls().push_back({message, positiveLabel, "", false, false});
  if (DialogWindow::Instance) DialogWindow::Instance->Notification(message, "", std::move(action));
}

void AndroidDialog::ShowTwoButtonDialog(const std::string& message, const std::string& positiveLabel,
                                        const std::string& negativeLabel, std::function<void()> positiveAction,
                                        std::function<void()> negativeAction) {
  calls().push_back({message, positiveLabel, negativeLabel, true, true});
  (void)negativeAction;  // No closes the game's dialog and runs nothing, like a dismissed alert.
  if (DialogWindow::Instance)
    DialogWindow::Instance->Open(message, "",
                                 positiveAction ? std::move(positiveAction) : std::function<void()>([] {}));
}

}  // namespace game
