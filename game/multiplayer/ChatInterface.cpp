/*
 * Runs the chat panel: it sends what the player types through ChatController and keeps the list of
 * lines that come back. Open and Close only drive inputFade; the panel's state changes in OnOpen
 * and OnClose, which set active, show or hide the lines and start the fade of background and list.
 * CreateMessage is the way in for new lines, and ChatMessage reads active to decide whether a line
 * should time out.
 */
#include "game/multiplayer/ChatInterface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "game/multiplayer/ChatController.h"
#include "game/multiplayer/ChatMessage.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"

namespace game {

using namespace engine;

Ref<ChatInterface> ChatInterface::Instance;

void ChatInterface::Awake() { Instance = this; }

void ChatInterface::Start() {
  Instance = this;
  SetCarUI(false);
  // The room may have been joined before this HUD existed, so its channel is asked for now.
  if (ChatController* chat = ChatController::Instance.get(); chat && chat->InRoom()) chat->CheckConnection();
  if (InputField* input = messageInput.get())
    input->onEndEdit.AddPersistentListener([this](const std::string& text) { OnEndEdit(text); }, this);
}

void ChatInterface::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void ChatInterface::Prune() {
  std::erase_if(messages, [](const Ref<ChatMessage>& m) { return !m; });
}

void ChatInterface::SetCarUI(bool inVehicle) {
  if (GameObject* car = incarButton.get()) car->SetActive(inVehicle);
  if (GameObject* foot = ingameButton.get()) foot->SetActive(!inVehicle);
}

void ChatInterface::Open() {
  if (game::Fade* f = inputFade.get()) f->Open();
  if (ShellLinks::IsntMobile()) FocusInput();
}

void ChatInterface::Close() {
  if (game::Fade* f = inputFade.get()) f->Close();
}

void ChatInterface::Toggle() {
  if (active)
    Close();
  else
    Open();
}

void ChatInterface::FocusInput() {
  if (InputField* input = messageInput.get()) input->ActivateInputField();
}

void ChatInterface::EditInput() {
  FocusInput();
  OnInputEvent();
}

// Editing can also end by losing focus; only an Enter key pressed in this frame sends the text.
void ChatInterface::OnEndEdit(const std::string&) {
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) SendMessage();
}

void ChatInterface::SendMessage() {
  InputField* input = messageInput.get();
  ChatController* chat = ChatController::Instance.get();
  // The typed text stays in the field when there is no room to send it to.
  if (!input || input->text().empty() || !chat || !chat->InRoom()) return;
  chat->SendMessage(input->text());
  input->SetText("");
}

void ChatInterface::OnOpen() {
  if (active) return;
  if (Image* v = viewport.get()) v->raycastTarget = true;
  active = true;
  // Destroyed lines must go before the loop, which uses each reference unchecked.
  Prune();
  for (auto& m : messages) m->Show();
  // Only one fade may run, or opening and closing would pull visibility both ways; the new one
  // goes on from the present value.
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(FadeTo(1.f));
  if (CanvasGroup* s = scroll.get()) s->blocksRaycasts = true;
}

void ChatInterface::OnClose() {
  if (!active) return;
  active = false;
  if (Image* v = viewport.get()) v->raycastTarget = false;
  Prune();
  for (auto& m : messages) m->Hide();
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(FadeTo(0.f));
  if (CanvasGroup* s = scroll.get()) s->blocksRaycasts = false;
}

Routine ChatInterface::FadeTo(float target) {
  for (;;) {
    // At the default speed of 4 a full fade takes 1 / 4 = 0.25 s; closing from 0.6 takes 0.15 s.
    visibility = Mathf::MoveTowards(visibility, target, Time::deltaTime() * speed);
    UpdateUI();
    if (Mathf::Approximately(visibility, target)) break;
    co_await NextFrame();
  }
  visibility = target;
  UpdateUI();
}

void ChatInterface::UpdateUI() {
  if (Image* bg = background.get()) {
    Color c = bg->color();
    c.a = visibility * 0.5f;
    bg->SetColor(c);
  }
  if (CanvasGroup* s = scroll.get()) s->SetAlpha(visibility);
}

void ChatInterface::ScrollToStart() {
  StopScroll();
  scrollRoutine = StartRoutine(Scroll());
}

void ChatInterface::StopScroll() { StopRoutine(scrollRoutine); }

Routine ChatInterface::Scroll() {
  for (;;) {
    ScrollRect* s = scrollbar.get();
    if (!s) co_return;
    // Covers a share of what is left each frame: at 0.02 s per frame that is 0.2, so 1 goes to
    // 0.8, then 0.64, until it is nearly 0.
    float v = Mathf::Lerp(s->verticalNormalizedPosition(), 0.f, Time::deltaTime() * 10.f);
    s->SetVerticalNormalizedPosition(v);
    if (Mathf::Approximately(v, 0.f)) co_return;
    co_await NextFrame();
  }
}

ChatMessage* ChatInterface::GetMessageObject() {
  Prune();
  ChatMessage* line = nullptr;
  if (messages.size() >= kMaxLines) {
    // At 51 lines the oldest object is used again: it leaves the front and joins the back, so the
    // count stays at 51 and nothing is instantiated.
    line = messages.front().get();
    messages.erase(messages.begin());
  } else if (GameObject* go = Instantiate(messagePrefab.path, messagesParent.get(), false)) {
    line = go->GetComponent<ChatMessage>();
    if (!line) line = go->AddComponent<ChatMessage>();
  }
  if (line) messages.push_back(line);
  return line;
}

void ChatInterface::CreateMessage(const std::string& senderName, const std::string& text, bool fromMaster) {
  if (ChatMessage* line = GetMessageObject()) {
    line->SetMessage(senderName, text, fromMaster);
    // The newest line goes last in the list.
    line->transform()->SetAsLastSibling();
  }
}

void ChatInterface::CleanUpChat() {
  // Goes from the last child down, so the indices still to visit hold even if a destroyed child
  // leaves the parent at once.
  if (Transform* parent = messagesParent.get())
    for (int i = parent->childCount() - 1; i >= 0; --i) Object::Destroy(parent->GetChild(i)->gameObject());
  messages.clear();
}

}  // namespace game
