#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
class CanvasGroup;
}  // namespace engine

namespace game {

// One line of the room chat; while the chat panel is closed it fades out after a while.
class ChatMessage : public engine::Behaviour {
  TINKER_COMPONENT(ChatMessage)
 public:
  engine::Ref<engine::Text> message;
  float fadeDelay = 5.f;
  float opacity = 1.f;
  engine::RoutineHandle timerRoutine;

  // `senderName` is the sender as the room knows it; `fromMaster` tells whether a "sys" text is a
  // notice of the room's master.
  void SetMessage(const std::string& senderName, const std::string& text, bool fromMaster = false);
  void Show();
  void Hide();
  void StartTimer();

 private:
  engine::CanvasGroup* group();
  engine::Routine Timer();
  engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace game
