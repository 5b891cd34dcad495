#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class BarScript;
class Fade;

// The window that shows a content download: a bar, a line of text and, once a wait can only end
// with the player, a button that closes it. Switches its own object off when made; shown and
// hidden through `loadingFade`.
class AssetsLoadingWindow : public engine::Behaviour {
  TINKER_COMPONENT(AssetsLoadingWindow)
 public:
  static engine::Ref<AssetsLoadingWindow> Instance;
  engine::Ref<BarScript> loading;
  engine::Ref<engine::Text> loadingText;
  engine::Ref<Fade> loadingFade;
  float timeOut = 2.f;
  // Shown only when nothing but the player can end the wait.
  engine::Ref<engine::Button> closeButton;

  void SetValue(float value);
  void SetText(const std::string& text);
  std::string text() const;
  Fade* fade() const;
  void ShowCloseButton(bool show);

  void Awake() override;
};

}  // namespace game
