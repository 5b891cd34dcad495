/*
 * Passes a download's progress, text and close button on to the widgets assigned to the window,
 * skipping those that are not set.
 */
#include "game/world/AssetsLoadingWindow.h"

#include "engine/core/GameObject.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"

namespace game {

using namespace engine;

Ref<AssetsLoadingWindow> AssetsLoadingWindow::Instance;

void AssetsLoadingWindow::Awake() {
  // Set before the object is switched off, so the window can be found while hidden.
  Instance = this;
  gameObject()->SetActive(false);
}

Fade* AssetsLoadingWindow::fade() const { return loadingFade.get(); }

void AssetsLoadingWindow::SetValue(float value) {
  if (BarScript* bar = loading.get()) bar->SetValue(value);
}

void AssetsLoadingWindow::SetText(const std::string& text) {
  if (Text* label = loadingText.get()) label->SetText(text);
}

std::string AssetsLoadingWindow::text() const {
  // Lets the caller see which message is showing; without a label the answer is empty.
  if (Text* label = loadingText.get()) return label->text();
  return {};
}

void AssetsLoadingWindow::ShowCloseButton(bool show) {
  if (Button* b = closeButton.get()) b->gameObject()->SetActive(show);
}

}  // namespace game
