/*
 * Drives the loading screen, its opening burst and its progress bar. Loading opens and closes one
 * fade and switches the raycaster with it, so the screen takes pointer input only while open; its
 * routines hold at most a pending delayed close, which any later open or close cancels.
 */
#include "game/shell/Loading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Singleton.h"
#include "game/shell/Fade.h"
#include "game/shell/Hints.h"
#include "game/shell/MainMenu.h"

namespace game {

using namespace engine;

Ref<Loading> Loading::Instance;

GraphicRaycaster* Loading::raycaster() {
  if (!raycaster_) raycaster_ = GetComponent<GraphicRaycaster>();
  return raycaster_.get();
}

Hints* Loading::hints() {
  if (!hints_) hints_ = GetComponent<Hints>();
  return hints_.get();
}

bool Loading::active() const { return fade && fade->active; }

// Set when the object is made, so a caller in the same frame finds it; the wiring comes later.
void Loading::Awake() { KeepFirstInstance(Instance, this); }

void Loading::Start() {
  // An instance that Awake did not keep leaves its fade alone.
  if (Instance.get() != this) return;
  if (GraphicRaycaster* r = raycaster()) r->SetEnabled(false);
  if (fade) fade->ForceClose(false);
}

void Loading::Open(float alpha) {
  if (!fade) return;
  if (GraphicRaycaster* r = raycaster()) r->SetEnabled(true);
  // Reopening a screen that is already showing keeps its current hint.
  if (!fade->active)
    if (Hints* h = hints()) h->ShowHint();
  if (bg) {
    Color c = bg->color();
    c.a = alpha;
    bg->SetColor(c);
  }
  fade->Open();
  // Drops a pending delayed close, which would otherwise shut the screen just opened.
  StopAllRoutines();
}

void Loading::Close() {
  if (!fade) return;
  if (GraphicRaycaster* r = raycaster()) r->SetEnabled(false);
  fade->Close();
  StopAllRoutines();
}

void Loading::CloseWithDelay(float seconds) {
  if (!fade) return;
  // A new delay replaces the old one instead of running beside it.
  StopAllRoutines();
  StartRoutine(CloseLater(seconds));
}

Routine Loading::CloseLater(float seconds) {
  co_await Seconds(seconds);
  Close();
}

void Loading::CallMainMenu() {
  if (MainMenu* menu = MainMenu::Instance.get(); menu && menu->mainMenu) menu->mainMenu->Open();
}

void LoadingFade::Start() {
  group_ = GetComponent<CanvasGroup>();
  rect_ = GetComponent<RectTransform>();
  if (group_) group_->SetAlpha(1.f);
  transform()->SetLocalScale(Vector3::one);
}

void LoadingFade::Update() {
  const float dt = Time::deltaTime();
  transform()->SetLocalScale(transform()->localScale() + Vector3::one * (4.f * dt));
  if (!group_) return;
  // From 1 at 4 per second, alpha reaches 0 after about 0.25 s, when the scale has grown from 1 to
  // about 2.
  group_->SetAlpha(group_->alpha() - 4.f * dt);
  if (group_->alpha() <= 0.f) gameObject()->SetActive(false);
}

void BarScript::SetValue(float v) { value = Mathf::Clamp01(v); }

void BarScript::Start() {
  barRect = GetComponent<RectTransform>();
  if (transform()->childCount() > 0) fillRect = transform()->GetChild(0)->GetComponent<RectTransform>();
  if (!barRect || !fillRect) return;
  fillRect->SetSizeWithCurrentAnchors(0, value * barRect->rect().width);
}

void BarScript::Update() {
  if (!barRect || !fillRect) return;
  const float target = value * barRect->rect().width;
  float w = fillRect->rect().width;
  // Below 20, `lerp` is a rate: 5 with a 0.02 s frame closes a tenth of the remaining gap. From 20
  // up, the bar jumps to its target.
  if (lerp < 20.f)
    w = Mathf::Lerp(w, target, lerp * Time::deltaTime());
  else
    w = target;
  fillRect->SetSizeWithCurrentAnchors(0, w);
}

}  // namespace game
