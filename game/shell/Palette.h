#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/shell/HSV.h"

namespace game {

class Fade;

namespace Brassmoth::Interface {

// A swatch of the paint palette: a tap selects it for the paint tool, holding a configurable
// one opens the colour editor for it.
class PaletteColor : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  TINKER_COMPONENT(PaletteColor)
 public:
  bool isPressed = false;
  bool paletteOpened = false;
  float holdTime = 0.f;
  float triggerTime = 1.f;
  bool configurable = false;

  engine::Color color();
  void SetColor(const engine::Color& c);
  engine::Image* image();
  void Click();
  void Trigger();
  void CallPalette();
  void Delete();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void Update() override;

 private:
  engine::Ref<engine::Image> image_;
};

// The rainbow swatch: its picture cycles through the hues.
class RandomColor : public engine::Behaviour {
  TINKER_COMPONENT(RandomColor)
 public:
  HSV hsv{1.f, 1.f, 1.f};
  float speed = 0.5f;
  float phase = 0.f;
  void Update() override;

 private:
  engine::Ref<engine::Image> image_;
};

}  // namespace Brassmoth::Interface

// The colour editor: hue, saturation and value sliders over gradient bars and a hex field.
class HSVPalette : public engine::Behaviour {
  TINKER_COMPONENT(HSVPalette)
 public:
  engine::Ref<engine::Image> paletteImage;
  HSV color;
  engine::Ref<engine::Slider> sliderHue, sliderSaturation, sliderValue;
  engine::Ref<engine::Image> hueRenderer, saturationRenderer, valueRenderer;
  engine::Ref<engine::InputField> hexInput;

  void SetColor(const engine::Color& c);
  void UpdateColor();
  void EditHex();
  Fade* fade();

  void Start() override;
  void Update() override;

 private:
  void RefreshBars();
  void SlidersFromColor();
  engine::Ref<Fade> fade_;
};

}  // namespace game
