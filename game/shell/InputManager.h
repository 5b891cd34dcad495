#pragma once

#include "engine/core/Component.h"

namespace game {

class Fade;
class MobileConsole;

// Global shortcuts for the whole run: "Chat" opens the room chat, "Console" shows or hides the
// debug console. The first instance lives on across scene loads.
class InputManager : public engine::Behaviour {
  TINKER_COMPONENT(InputManager)
 public:
  static engine::Ref<InputManager> Instance;
  engine::Ref<MobileConsole> console;
  // The window of the frame-rate display.
  engine::Ref<Fade> fpsCounter;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine WarmUp();
  // A field had the keyboard last frame: the Enter that ended the typing is not the chat key.
  bool wasTyping_ = false;
};

}  // namespace game
