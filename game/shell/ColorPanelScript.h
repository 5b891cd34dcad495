#pragma once

#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ColorButtonScript;

// The pop-up row of fixed colours that rainbow blocks take.
class ColorPanelScript : public engine::Behaviour {
  TINKER_COMPONENT(ColorPanelScript)
 public:
  std::vector<engine::Ref<ColorButtonScript>> swatchButtons;
  std::vector<engine::Color> colors;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> panelRect;
  engine::Vector3 homePosition;
  int selectedIndex = 0;

  void ChangeColor(int index);
  engine::Color GetColor() const;
  void SetActive(bool show);
  void Start() override;

 private:
  engine::Routine ShowHide(bool show);
  engine::Vector3 HiddenPosition() const;
  engine::RoutineHandle routine_;
};

class ColorButtonScript : public engine::Behaviour, public engine::IPointerUpHandler {
  TINKER_COMPONENT(ColorButtonScript)
 public:
  int number = 0;
  ColorPanelScript* panel();
  engine::Image* image();
  void SetActive(bool selected);
  void OnPointerUp(engine::PointerEventData& e) override;
  void Start() override;

 private:
  engine::Routine FadeTo(float target);
  engine::Ref<ColorPanelScript> panel_;
  engine::Ref<engine::Image> image_;
  engine::RoutineHandle routine_;
};

namespace Brassmoth::Interface {

// Lays its children out in rows and columns that fit its width, each child sliding to its cell.
class SmoothGrid : public engine::Behaviour {
  TINKER_COMPONENT(SmoothGrid)
 public:
  engine::Vector2 cellSize{100.f, 100.f};
  engine::Vector2 spacing{0.f, 0.f};
  engine::Vector2 padding{0.f, 0.f};
  float lerp = 10.f;
  int columns = 1;
  std::map<const engine::Transform*, engine::Ref<engine::RectTransform>> childRects;

  // Whole and partial rows for n children at the current column count.
  int RowsFor(int n) const;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> rect_;
};

}  // namespace Brassmoth::Interface

}  // namespace game
