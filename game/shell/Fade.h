/*
 * Declares a panel's settings, its fade state and the calls that open or close it. The elapsed and
 * progress values belong to the fade now running, and the private From variants tell a call made
 * inside that fade from one made outside it.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace game {

class RectFade;

// Opens and closes a panel with an alpha and scale fade; `active` tells whether it is open.
class Fade : public engine::Behaviour {
  TINKER_COMPONENT(Fade)
 public:
  // Open registers the panel with WindowsManager, and Close removes it, only when this is set.
  bool closeble = false;
  bool interactive = false;
  float time = 0.375f;
  bool scale = true;
  // Closed size relative to the base scale: 0.95 on a base of 2 gives 1.9.
  float scaleFactor = 0.95f;
  bool smoothRectFade = false;
  float delayToActive = 0.f;
  // Shows the panel open and fades it out; after that close, openOnStart takes its place. If both
  // are set, openOnStart wins.
  bool closeOnStart = false;
  bool disableOnFade = true;
  bool destroyOnFade = false;
  bool openOnStart = false;
  bool closeAfterOpen = false;
  float delayToDeactive = 0.f;
  float targetAlpha = 0.f;
  engine::UIEvent<> onOpenEvents, onOpenedEvents, onBackEvents, onCloseEvents, onClosedEvents;

  // Set when a change begins, not when its fade ends, so Toggle in mid-fade turns the panel round.
  bool active = false;
  engine::RoutineHandle fadeRoutine;
  float elapsed = 0.f;
  float progress = 0.f;
  // -1 means not read yet; Setup fills it in, and FadeOut refreshes it when smoothRectFade is on.
  int siblingIndex = -1;

  void Open();
  void Open(float newScaleFactor);
  void Close();
  void Close(float newScaleFactor);
  void CloseBack();
  void Toggle();
  void ForceOpen();
  void ForceOpenWithActive();
  void ForceClose(bool back);
  void ForceCloseWithActive();
  void CloseWithDelay(float delay);
  void TutorialAction(const std::string& text);
  float alpha();

  engine::CanvasGroup* panelGroup();
  engine::RectTransform* panelRect();
  engine::Vector3 baseScale();
  engine::Transform* homeParent() const { return homeParent_.get(); }
  RectFade* rectFade();

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void ApplyClosedLook(bool withEvents) { ApplyClosedLookFrom(withEvents, false); }
  void ApplyOpenedLook(bool withEvents) { ApplyOpenedLookFrom(withEvents, false); }

 private:
  void ApplyClosedLookFrom(bool withEvents, bool fromRoutine);
  void ApplyOpenedLookFrom(bool withEvents, bool fromRoutine);
  void RememberHome();
  void TimerStep();
  void SetPointer(bool on);
  engine::Routine FadeIn();
  engine::Routine FadeOut();
  engine::Routine Setup();
  engine::Routine CloseLater(float delay);

  engine::Ref<engine::CanvasGroup> panelGroup_;
  engine::Ref<engine::RectTransform> panelRect_;
  engine::Vector3 baseScale_{1.f, 1.f, 1.f};
  bool rectCached_ = false;
  engine::Ref<engine::Transform> homeParent_;
  bool homeRemembered_ = false;
  engine::Ref<RectFade> rectFade_;
};

}  // namespace game
