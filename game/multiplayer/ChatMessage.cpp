/*
 * Shows one chat line and lets it fade while the panel is closed. SetMessage fills the label, puts
 * the line in the panel's list and shows it at full opacity. Show, Hide and StartTimer each stop a
 * running timer first, so a line reused for new text does not fade on the old schedule.
 */
#include "game/multiplayer/ChatMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/multiplayer/OnlineTexts.h"

namespace game {

using namespace engine;

CanvasGroup* ChatMessage::group() {
  if (!group_) group_ = GetComponent<CanvasGroup>();
  return group_.get();
}

void ChatMessage::SetMessage(const std::string& senderName, const std::string& text, bool fromMaster) {
  if (Text* label = message.get()) {
    // Markup typed by a player is shown as plain characters.
    label->supportRichText = false;
    label->SetText(OnlineTexts::ChatLine(senderName, text, fromMaster));
  }
  ChatInterface* chat = ChatInterface::Instance.get();
  if (chat && chat->messagesParent) transform()->SetParent(chat->messagesParent.get(), false);
  Show();
  // Comes after Show, which would stop the timer.
  if (!chat || !chat->active) StartTimer();
}

void ChatMessage::Show() {
  StopRoutine(timerRoutine);
  gameObject()->SetActive(true);
  opacity = 1.f;
  if (CanvasGroup* g = group()) g->SetAlpha(1.f);
}

void ChatMessage::Hide() {
  StopRoutine(timerRoutine);
  gameObject()->SetActive(false);
  opacity = 0.f;
  if (CanvasGroup* g = group()) g->SetAlpha(0.f);
}

void ChatMessage::StartTimer() {
  StopRoutine(timerRoutine);
  timerRoutine = StartRoutine(Timer());
}

Routine ChatMessage::Timer() {
  co_await Seconds(fadeDelay);
  for (;;) {
    // Falls by 1 per second: with the default delay of 5 s a line is gone after about 6 s.
    opacity = Mathf::MoveTowards(opacity, 0.f, Time::deltaTime());
    if (CanvasGroup* g = group()) g->SetAlpha(opacity);
    if (Mathf::Approximately(opacity, 0.f)) break;
    co_await NextFrame();
  }
  Hide();
}

}  // namespace game
