/*
 * Declares the dialog window and the request record it queues. Callers use the public methods,
 * while the private Show methods and coroutines do the display work on the widgets referenced
 * here.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

class Fade;

// One queued dialog, filled by position in Open and Notification, so the field order must match
// those initializers.
struct DialogRequest {
  std::string content;
  std::string header;
  // May be empty: a confirmation then hides the no button and labels the other one OK.
  std::function<void()> action;
  // Chooses ShowNotification over ShowConfirmation, also when an interrupted request is queued
  // again.
  bool notification = false;
  std::shared_ptr<engine::Sprite> image;
  bool hasImage = false;
};

// The one modal dialog: confirmations and notifications wait in a queue and show one at a
// time; a quantity purchase shows at once.
class DialogWindow : public engine::Behaviour {
  TINKER_COMPONENT(DialogWindow)
 public:
  static engine::Ref<DialogWindow> Instance;

  // Its active flag gates the queue; without a fade, requests stay queued.
  engine::Ref<Fade> fade;
  engine::Ref<engine::Text> header, content, okText;
  engine::Ref<engine::Button> ok, no;
  engine::Ref<engine::GameObject> imageGO;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::ContentSizeFitter> sizeFitter;
  // Oldest first; an interrupted request goes back in at the front.
  std::vector<DialogRequest> requests;

  void Open(const std::string& content, const std::string& header, std::function<void()> action);
  void Open(const std::string& content, std::shared_ptr<engine::Sprite> image, const std::string& header,
            std::function<void()> action);
  void Notification(const std::string& content, const std::string& header, std::function<void()> action);
  // The action gets no quantity; the chosen number, 1 to 100, stays in the slider.
  void CountableBuy(const std::string& content, std::shared_ptr<engine::Sprite> image, const std::string& header,
                    std::function<void()> action);
  void Close();
  void FitContent();
  void UpdateFitter();

  engine::GraphicRaycaster* raycaster();
  // The header of the dialog on screen (after the "Warning" replacement).
  const std::string& shownHeader() const { return shownHeader_; }

  void Awake() override;
  void Start() override;

 private:
  void ShowConfirmation(const DialogRequest& r);
  void ShowNotification(const DialogRequest& r);
  void SetTexts(const std::string& header, const std::string& content);
  void SetActiveGO(engine::Component* c, bool on);
  void SetQuantityRow(bool on);
  engine::Routine Pump();
  engine::Routine FitLater();
  engine::Ref<engine::GraphicRaycaster> raycaster_;
  std::string shownHeader_;
  // True from showing a queued request until Close or a purchase replaces it; current_ is put back
  // in the queue only while this holds.
  bool showingRequest_ = false;
  DialogRequest current_;
};

}  // namespace game
