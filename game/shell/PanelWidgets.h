#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

enum class TabDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// A tab that slides and fades in or out from one side.
class CanvasGroupTab : public engine::Behaviour {
  TINKER_COMPONENT(CanvasGroupTab)
 public:
  TabDirection dir = TabDirection::Up;
  bool active = false;
  engine::Ref<engine::CanvasGroup> panelGroup;
  engine::Ref<engine::RectTransform> panelRect;
  engine::Vector3 shownPosition, hiddenPosition;
  engine::RoutineHandle routine;

  void SetActive(bool value);
  void Start() override;

 private:
  engine::Routine Slide(bool show);
};

// Keeps the first persistent canvas; later copies remove themselves.
class CanvasSingleton : public engine::Behaviour {
  TINKER_COMPONENT(CanvasSingleton)
 public:
  static engine::Ref<CanvasSingleton> Instance;
  void Start() override;
};

enum class GUIAnimationKind { None = 0, Rotate = 1, RotateClockwise = 2 };

// Spins an element, also while the game is slowed or paused.
class GUIAnimation : public engine::Behaviour {
  TINKER_COMPONENT(GUIAnimation)
 public:
  GUIAnimationKind anim = GUIAnimationKind::None;
  float speed = 90.f;
  engine::RoutineHandle routine;
  void OnEnable() override;
  void Start() override;

 private:
  void Begin();
  engine::Routine Spin();
};

// Copies another element's size.
class ContentFitter : public engine::Behaviour {
  TINKER_COMPONENT(ContentFitter)
 public:
  engine::Ref<engine::RectTransform> targetTransfrom;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> own_;
};

// Keeps an object on a target (or a fallback when the target is inactive) at a fixed world scale.
class Pin : public engine::Behaviour {
  TINKER_COMPONENT(Pin)
 public:
  engine::Ref<engine::Transform> target, secondaryTarget, secondaryTarget2;
  engine::Vector3 offset;
  engine::Vector3 baseScale{1.f, 1.f, 1.f};
  void Awake() override;
  void LateUpdate() override;
};

// Moves an element out of its parent and keeps it on a placeholder left in its old place.
class PinRect : public engine::Behaviour {
  TINKER_COMPONENT(PinRect)
 public:
  engine::Ref<engine::Transform> pinHelper;
  void Start() override;
  void Update() override;
};

// Turns a world label towards the player's camera once there is one.
class FaceCamera : public engine::Behaviour {
  TINKER_COMPONENT(FaceCamera)
 public:
  engine::Ref<engine::Transform> cameraTarget;
  void Start() override;
  void Update() override;

 private:
  engine::Routine FindCamera();
};

enum class AnchorPresets {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottonCenter,
  BottomRight,
  BottomStretch,
  VertStretchLeft,
  VertStretchRight,
  VertStretchCenter,
  HorStretchTop,
  HorStretchMiddle,
  HorStretchBottom,
  StretchAll
};
enum class PivotPresets {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

struct RectAnchorPresets {
  static void SetAnchor(engine::RectTransform* rect, AnchorPresets preset, float offsetX = 0.f, float offsetY = 0.f);
  static void SetAnchor(engine::RectTransform* rect, AnchorPresets preset, const engine::Vector2& offset) {
    SetAnchor(rect, preset, offset.x, offset.y);
  }
  static void SetPivot(engine::RectTransform* rect, PivotPresets preset);
};

// Prints a slider's value into the labels on its object.
class TextExtension : public engine::Behaviour {
  TINKER_COMPONENT(TextExtension)
 public:
  void SetText(engine::Slider* slider);

 private:
  engine::Ref<engine::Text> plain_, rich_;
};

}  // namespace game
