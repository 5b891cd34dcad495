/*
 * Runs a panel's opening and closing as routines that step alpha and scale frame by frame, then
 * settle the final look and fire the finishing events. Open and Close set `active` at once, stop
 * the running fade and start the next, so one fade at a time drives the panel. The Force calls
 * skip the animation and apply the final look directly. Setup, started on enable and on start,
 * picks the initial look from the start flags.
 */
#include "game/shell/Fade.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/shell/RectFade.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/WindowsManager.h"

namespace game {

using namespace engine;

CanvasGroup* Fade::panelGroup() {
  if (!panelGroup_) panelGroup_ = GetComponent<CanvasGroup>();
  return panelGroup_.get();
}

RectTransform* Fade::panelRect() {
  if (!rectCached_ || !panelRect_) {
    panelRect_ = EnsureRect(gameObject());
    rectCached_ = true;
    baseScale_ = transform()->localScale();
    if (baseScale_ == Vector3::zero) baseScale_ = Vector3::one;
  }
  return panelRect_.get();
}

Vector3 Fade::baseScale() {
  panelRect();
  return baseScale_;
}

float Fade::alpha() {
  CanvasGroup* g = panelGroup();
  return g ? g->alpha() : 0.f;
}

RectFade* Fade::rectFade() {
  if (!rectFade_) {
    GameObject* go = GameObject::Create(name() + "__fade_rect");
    EnsureRect(go);
    rectFade_ = go->AddComponent<RectFade>();
  }
  return rectFade_.get();
}

void Fade::SetPointer(bool on) {
  if (CanvasGroup* g = panelGroup()) g->blocksRaycasts = on;
}

void Fade::RememberHome() {
  if (homeRemembered_) return;
  homeRemembered_ = true;
  homeParent_ = transform()->parent();
}

void Fade::TimerStep() {
  float dt = Time::deltaTime();
  // Panels still fade while the game is paused.
  if (dt == 0.f) dt = Time::unscaledDeltaTime();
  elapsed += dt;
  // A zero-length fade called before any frame has no time yet: 0 / 0 would leave the panel NaN.
  progress = time > 0.f ? elapsed / time : 1.f;
}

// `fromRoutine` is true when the fade itself calls: stopping fadeRoutine then would stop the
// caller midway.
void Fade::ApplyClosedLookFrom(bool withEvents, bool fromRoutine) {
  if (!fromRoutine) StopRoutine(fadeRoutine);
  if (withEvents && disableOnFade) gameObject()->SetActive(false);
  if (withEvents && destroyOnFade) Object::Destroy(gameObject());
  // A panel that closed itself at the start opens on its next enable.
  if (closeOnStart) {
    openOnStart = true;
    closeOnStart = false;
  }
  if (scale) transform()->SetLocalScale(baseScale() * scaleFactor);
  SetPointer(false);
  if (CanvasGroup* g = panelGroup()) g->SetAlpha(targetAlpha);
  if (withEvents) onClosedEvents.Invoke();
  active = false;
}

void Fade::ApplyOpenedLookFrom(bool withEvents, bool fromRoutine) {
  if (!fromRoutine) StopRoutine(fadeRoutine);
  if (scale) transform()->SetLocalScale(baseScale());
  SetPointer(true);
  if (CanvasGroup* g = panelGroup()) g->SetAlpha(1.f);
  if (withEvents) onOpenedEvents.Invoke();
  active = true;
}

void Fade::Open(float newScaleFactor) {
  scaleFactor = newScaleFactor;
  Open();
}

void Fade::Open() {
  active = true;
  ShellLinks::TutorialAction("OpenWindow" + name());
  RememberHome();
  if (!gameObject()->activeInHierarchy()) {
    ApplyClosedLook(false);
    // ApplyClosedLook cleared the flag. It must be true again before the activation, whose Setup
    // could otherwise open the panel a second time.
    active = true;
    gameObject()->SetActive(true);
  }
  if (WindowsManager::Instance && closeble) WindowsManager::Instance->Add(this);
  onOpenEvents.Invoke();
  StopRoutine(fadeRoutine);
  fadeRoutine = {};
  if (gameObject()->activeInHierarchy()) fadeRoutine = StartRoutine(FadeIn());
}

Routine Fade::FadeIn() {
  SetPointer(true);
  const Vector3 base = baseScale();
  // Only a nearly transparent panel, alpha below 0.09, starts from the small scale; one reopened
  // in mid-fade goes on from its current size.
  if (std::fabs(0.99f - alpha()) > 0.9f && scale) transform()->SetLocalScale(base * scaleFactor);
  // With a base of 1 on each axis, a scale of 0.9 is 0.173 away and runs the rect fade, while 0.95
  // is 0.087 away and does not.
  if (smoothRectFade && Vector3::Distance(transform()->localScale(), base) > 0.1f)
    rectFade()->FadeIn(transform(), 10.f, homeParent_.get(), siblingIndex);
  elapsed = 0.f;
  // Each step lerps from the current value by a growing share: with time 0.375 and steps of 0.125,
  // alpha goes 0, 0.33, 0.78, 1. A fade of zero length still takes a step, since 0 > 0 is false.
  while (!(elapsed > time)) {
    TimerStep();
    if (scale) transform()->SetLocalScale(Vector3::Lerp(transform()->localScale(), base, progress));
    if (CanvasGroup* g = panelGroup()) g->SetAlpha(Mathf::Lerp(g->alpha(), 1.f, progress));
    co_await NextFrame();
  }
  ApplyOpenedLookFrom(true, true);
  if (closeAfterOpen) {
    // This wait is still part of fadeRoutine, so an Open or Close during it cancels the pending
    // close.
    co_await Seconds(delayToDeactive);
    Close();
  }
}

void Fade::Close(float newScaleFactor) {
  scaleFactor = newScaleFactor;
  Close();
}

void Fade::Close() {
  active = false;
  onCloseEvents.Invoke();
  if (WindowsManager::Instance && closeble) WindowsManager::Instance->Remove(this);
  ShellLinks::TutorialAction("CloseWindow" + name());
  RememberHome();
  if (!gameObject()->activeInHierarchy()) {
    // The inactive object may be an ancestor; clearing the panel's own flag keeps it hidden when
    // that ancestor is shown again.
    if (disableOnFade) gameObject()->SetActive(false);
    if (destroyOnFade) Object::Destroy(gameObject());
  }
  StopRoutine(fadeRoutine);
  fadeRoutine = {};
  if (gameObject()->activeInHierarchy()) fadeRoutine = StartRoutine(FadeOut());
}

Routine Fade::FadeOut() {
  const Vector3 base = baseScale();
  if (std::fabs(targetAlpha - alpha()) > 0.9f && scale) transform()->SetLocalScale(base);
  SetPointer(false);
  elapsed = 0.f;
  while (!(elapsed > time)) {
    TimerStep();
    if (scale) transform()->SetLocalScale(Vector3::Lerp(transform()->localScale(), base * scaleFactor, progress));
    if (CanvasGroup* g = panelGroup()) g->SetAlpha(Mathf::Lerp(g->alpha(), targetAlpha, progress));
    co_await NextFrame();
  }
  if (smoothRectFade) {
    siblingIndex = transform()->GetSiblingIndex();
    rectFade()->FadeOut(transform(), 10.f);
  }
  ApplyClosedLookFrom(true, true);
}

void Fade::CloseBack() {
  active = false;
  onBackEvents.Invoke();
  Close();
}

void Fade::Toggle() {
  if (active)
    Close();
  else
    Open();
}

void Fade::ForceOpen() {
  active = true;
  onOpenEvents.Invoke();
  ApplyOpenedLook(true);
}

void Fade::ForceOpenWithActive() {
  gameObject()->SetActive(true);
  ForceOpen();
}

void Fade::ForceClose(bool back) {
  active = false;
  if (back) onBackEvents.Invoke();
  onCloseEvents.Invoke();
  // A closed window that stayed registered would block the player's input for good.
  if (closeble && WindowsManager::Instance) WindowsManager::Instance->Remove(this);
  ApplyClosedLook(true);
}

void Fade::ForceCloseWithActive() {
  ForceClose(false);
  gameObject()->SetActive(false);
}

void Fade::CloseWithDelay(float delay) { StartRoutine(CloseLater(delay)); }

Routine Fade::CloseLater(float delay) {
  co_await Seconds(delay);
  Close();
}

void Fade::TutorialAction(const std::string& text) { ShellLinks::TutorialAction(text); }

void Fade::OnEnable() { StartRoutine(Setup()); }
void Fade::Start() { StartRoutine(Setup()); }

Routine Fade::Setup() {
  if (siblingIndex == -1) siblingIndex = transform()->GetSiblingIndex();
  RememberHome();
  if (openOnStart) {
    co_await Seconds(delayToActive);
    // Open sets `active` at once, so a panel opened during the delay, by hand or by the other
    // Setup, is not opened again.
    if (!active) Open();
  } else if (closeOnStart) {
    ApplyOpenedLook(false);
    Close();
  } else {
    if (scale) transform()->SetLocalScale(baseScale() * scaleFactor);
    SetPointer(false);
    if (CanvasGroup* g = panelGroup()) g->SetAlpha(0.f);
  }
}

void Fade::OnDestroy() {
  if (closeble && WindowsManager::Instance) WindowsManager::Instance->Remove(this);
}

}  // namespace game
