/*
 * Shows one modal dialog at a time from a queue. Open and Notification only append a request; the
 * Pump coroutine takes the oldest one while the fade is inactive and passes it to a Show method,
 * which fills the shared widgets and opens the fade. CountableBuy skips the queue and fills the
 * same widgets at once. Close closes the fade, and Pump can move on when the fade's active flag
 * drops.
 */
#include "game/shell/DialogWindow.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Singleton.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"

namespace game {

using namespace engine;

Ref<DialogWindow> DialogWindow::Instance;

// Looked up on first use and then cached; the result can be null, so callers test it.
GraphicRaycaster* DialogWindow::raycaster() {
  if (!raycaster_) raycaster_ = GetComponent<GraphicRaycaster>();
  return raycaster_.get();
}

// Set when the object is made, so a caller in the same frame finds it; the wiring comes later.
void DialogWindow::Awake() { KeepFirstInstance(Instance, this); }

void DialogWindow::Start() {
  // A duplicate that is not Instance stops here, so it never starts a Pump of its own.
  if (Instance.get() != this) return;
  if (GraphicRaycaster* r = raycaster()) r->SetEnabled(false);
  if (fade) fade->ForceClose(false);
  StartRoutine(Pump());
}

Routine DialogWindow::Pump() {
  for (;;) {
    if (!requests.empty() && fade && !fade->active) {
      // Copied out before the erase, which would leave a reference to the front element invalid.
      DialogRequest r = requests.front();
      requests.erase(requests.begin());
      if (r.notification)
        ShowNotification(r);
      else
        ShowConfirmation(r);
    }
    // Reached on every pass, so at most one request is shown per pass and an empty queue does not
    // spin.
    co_await RealSeconds(0.1);
  }
}

void DialogWindow::Open(const std::string& text, const std::string& head, std::function<void()> action) {
  requests.push_back({text, head, std::move(action), false, nullptr, false});
}

void DialogWindow::Open(const std::string& text, std::shared_ptr<Sprite> picture, const std::string& head,
                        std::function<void()> action) {
  // hasImage is set even for a null picture, so the image object is still switched on for this
  // request.
  requests.push_back({text, head, std::move(action), false, std::move(picture), true});
}

void DialogWindow::Notification(const std::string& text, const std::string& head, std::function<void()> action) {
  requests.push_back({text, head, std::move(action), true, nullptr, false});
}

void DialogWindow::SetActiveGO(Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void DialogWindow::SetQuantityRow(bool on) {
  if (!slider) return;
  // Switches the slider's parent when there is one, so everything beside the slider hides with it.
  Transform* row = slider->transform()->parent();
  (row ? row->gameObject() : slider->gameObject())->SetActive(on);
}

void DialogWindow::SetTexts(const std::string& head, const std::string& body) {
  shownHeader_ = head;
  if (header) header->SetText(head);
  if (content) content->SetText(body);
}

void DialogWindow::ShowConfirmation(const DialogRequest& r) {
  std::string head = r.header == "Warning" ? ShellLinks::Localize("Menu.Warning") : r.header;
  // CountableBuy leaves the row visible, so each queued dialog has to hide it again.
  SetQuantityRow(false);
  SetActiveGO(toggle.get(), head == ShellLinks::Localize("Menu.Tutorial.Header"));
  if (GraphicRaycaster* ray = raycaster()) ray->SetEnabled(true);
  SetTexts(head, r.content);
  SetActiveGO(no.get(), static_cast<bool>(r.action));
  // The button is shared by all dialogs; without this, the previous dialog's action would run
  // again on the next click.
  if (ok) ok->onClick.RemoveAllListeners();
  if (r.hasImage) {
    if (image) image->sprite = r.image;
    if (imageGO) imageGO->SetActive(true);
  } else if (imageGO) {
    imageGO->SetActive(false);
  }
  if (r.action) {
    if (ok) ok->onClick.AddListener(r.action);
    if (okText) okText->SetText(ShellLinks::Localize("Menu.Tutorial.Yes"));
  } else if (okText) {
    okText->SetText("OK");
  }
  // Kept so that CountableBuy can put this request back in the queue if it interrupts it.
  current_ = r;
  showingRequest_ = true;
  FitContent();
  if (fade) fade->Open();
}

void DialogWindow::ShowNotification(const DialogRequest& r) {
  std::string head = r.header == "Warning" ? ShellLinks::Localize("Menu.Warning") : r.header;
  SetQuantityRow(false);
  SetActiveGO(toggle.get(), false);
  SetActiveGO(no.get(), false);
  if (imageGO) imageGO->SetActive(false);
  if (GraphicRaycaster* ray = raycaster()) ray->SetEnabled(true);
  SetTexts(head, r.content);
  if (ok) {
    ok->onClick.RemoveAllListeners();
    if (r.action) ok->onClick.AddListener(r.action);
  }
  if (okText) okText->SetText("OK");
  current_ = r;
  showingRequest_ = true;
  FitContent();
  if (fade) fade->Open();
}

// Takes over the widgets even while a dialog is open. With A on screen and B waiting, the queue
// becomes A, B, so A is shown again once the purchase closes.
void DialogWindow::CountableBuy(const std::string& text, std::shared_ptr<Sprite> picture, const std::string& head,
                                std::function<void()> action) {
  // The request on screen comes back after the purchase instead of being lost.
  if (showingRequest_ && fade && fade->active) requests.insert(requests.begin(), current_);
  // The purchase is not a queued request; clearing this stops a second purchase from queuing the
  // interrupted one twice.
  showingRequest_ = false;
  SetActiveGO(toggle.get(), false);
  if (GraphicRaycaster* ray = raycaster()) ray->SetEnabled(true);
  SetTexts(head, text);
  SetActiveGO(no.get(), static_cast<bool>(action));
  if (ok) ok->onClick.RemoveAllListeners();
  if (image) image->sprite = std::move(picture);
  if (imageGO) imageGO->SetActive(true);
  if (slider) {
    slider->SetValue(1.f);
    SetQuantityRow(true);
    slider->SetMinValue(1.f);
    slider->SetMaxValue(100.f);
  }
  if (action) {
    if (ok) ok->onClick.AddListener(std::move(action));
    if (okText) okText->SetText(ShellLinks::Localize("Menu.Tutorial.Yes"));
  } else if (okText) {
    okText->SetText("OK");
  }
  FitContent();
  if (fade) fade->Open();
}

void DialogWindow::Close() {
  if (GraphicRaycaster* ray = raycaster()) ray->SetEnabled(false);
  if (fade) fade->Close();
  showingRequest_ = false;
  // The toggle counts only under the tutorial header, the one confirmation that shows it. Leaving
  // it off writes nothing, so an earlier 1 stays.
  if (shownHeader_ == ShellLinks::Localize("Menu.Tutorial.Header") && toggle && toggle->isOn())
    ShellLinks::SetInt("TutorialSkip", 1);
}

void DialogWindow::FitContent() {
  UpdateFitter();
  StartRoutine(FitLater());
}

// Repeats the fit on the next two frames, for layout sizes that settle only after the texts and
// objects have changed.
Routine DialogWindow::FitLater() {
  co_await NextFrame();
  UpdateFitter();
  co_await NextFrame();
  UpdateFitter();
}

void DialogWindow::UpdateFitter() {
  if (ContentSizeFitter* f = sizeFitter.get()) {
    // Switching the fitter off and on makes it measure again, and the forced canvas update applies
    // the result within this call.
    f->SetEnabled(false);
    f->SetEnabled(true);
    Canvas::ForceUpdateCanvases();
  }
}

}  // namespace game
