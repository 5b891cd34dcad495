#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class CanvasGroup;
class Image;
class InputField;
class ScrollRect;
}  // namespace engine

namespace game {

class ChatMessage;
class Fade;

// The HUD's room chat: the input panel and the list of lines, which show while the panel is open
// and fade out one by one while it is closed.
class ChatInterface : public engine::Behaviour {
  TINKER_COMPONENT(ChatInterface)
 public:
  static engine::Ref<ChatInterface> Instance;
  static constexpr size_t kMaxLines = 51;

  engine::Ref<Fade> inputFade;
  engine::Ref<engine::GameObject> ingameButton, incarButton;
  engine::Ref<engine::InputField> messageInput;
  engine::Ref<engine::ScrollRect> scrollbar;
  engine::Template messagePrefab;
  engine::Ref<engine::Transform> messagesParent;
  engine::Ref<engine::Image> background, viewport;
  engine::Ref<engine::CanvasGroup> scroll;
  float speed = 4.f;
  std::vector<engine::Ref<ChatMessage>> messages;
  engine::RoutineHandle scrollRoutine, fadeRoutine;
  bool active = false;
  float visibility = 0.f;

  void Open();
  void Close();
  void Toggle();
  void SendMessage();
  void FocusInput();
  void EditInput();
  void OnInputEvent() {}
  void OnEndEdit(const std::string& text);
  void ScrollToStart();
  void StopScroll();
  void OnOpen();
  void OnClose();
  void SetCarUI(bool inVehicle);
  void CreateMessage(const std::string& senderName, const std::string& text, bool fromMaster = false);
  void CleanUpChat();
  void UpdateUI();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  ChatMessage* GetMessageObject();
  void Prune();
  engine::Routine FadeTo(float target);
  engine::Routine Scroll();
};

}  // namespace game
