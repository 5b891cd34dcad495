#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class Fade;
class Hints;

// The full-screen loading panel shown over scene changes and long waits, with a hint.
class Loading : public engine::Behaviour {
  TINKER_COMPONENT(Loading)
 public:
  static engine::Ref<Loading> Instance;
  engine::Ref<Fade> fade;
  engine::Ref<engine::Image> bg;

  void Open(float alpha);
  void Close();
  void CloseWithDelay(float seconds);
  void CallMainMenu();
  bool active() const;

  engine::GraphicRaycaster* raycaster();
  Hints* hints();
  void Awake() override;
  void Start() override;

 private:
  engine::Routine CloseLater(float seconds);
  engine::Ref<engine::GraphicRaycaster> raycaster_;
  engine::Ref<Hints> hints_;
};

// Blows an element up while fading it out, once.
class LoadingFade : public engine::Behaviour {
  TINKER_COMPONENT(LoadingFade)
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::CanvasGroup> group_;
  engine::Ref<engine::RectTransform> rect_;
};

// A horizontal progress bar; its first child is the fill.
class BarScript : public engine::Behaviour {
  TINKER_COMPONENT(BarScript)
 public:
  engine::Ref<engine::RectTransform> barRect;
  engine::Ref<engine::RectTransform> fillRect;
  float lerp = 20.f;
  float value = 0.f;

  void SetValue(float v);
  void Start() override;
  void Update() override;
};

}  // namespace game
