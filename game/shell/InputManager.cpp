#include "game/shell/InputManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/ControlsKit.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/InputField.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/settings/InputSettings.h"
#include "game/shell/Fade.h"
#include "game/shell/MobileConsole.h"

namespace game {

using namespace engine;

Ref<InputManager> InputManager::Instance;

void InputManager::Awake() { KeepFirstInstance(Instance, this); }

void InputManager::Start() {
  if (Instance.get() == this) StartRoutine(WarmUp());
}

// The console and the frame-rate display start hidden; one active frame lets each set itself up
// (the console registers its log receiver, the counter starts counting).
Routine InputManager::WarmUp() {
  GameObject* consoleObject = console ? console->gameObject() : nullptr;
  GameObject* fpsObject = fpsCounter ? fpsCounter->gameObject() : nullptr;
  const bool consoleWasActive = consoleObject && consoleObject->activeSelf();
  if (consoleObject) consoleObject->SetActive(true);
  if (fpsObject) fpsObject->SetActive(true);
  co_await NextFrame();
  if (console) console->gameObject()->SetActive(consoleWasActive);
  if (fpsCounter) fpsCounter->gameObject()->SetActive(false);
}

namespace {

bool Typing() {
  for (InputField* field : FindObjectsOfType<InputField>())
    if (field->isFocused()) return true;
  return false;
}

}  // namespace

void InputManager::Update() {
  const ControlsKit& kit = ControlsKit::Current();
  // The phone's on-screen button, or on the desktop the keys of the input settings' "Chat" (not while
  // the player is typing into a field, where they are letters).
  const bool typing = Typing();
  const bool chatKey =
      kit.GetButtonDown("Chat") || (InputSettings::GetAction("Chat", ActionState::Down) && !typing && !wasTyping_);
  wasTyping_ = typing;
  ChatInterface* chat = ChatInterface::Instance.get();
  if (chatKey && chat && !chat->active) chat->Open();
  if (kit.GetButtonDown("Console") && console) {
    GameObject* go = console->gameObject();
    if (go->activeSelf()) {
      console->Close();
      go->SetActive(false);
    } else {
      go->SetActive(true);
      console->Open();
    }
  }
}

}  // namespace game
