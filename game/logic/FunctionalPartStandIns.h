#pragma once

#include <string>

#include "engine/core/Color.h"
#include "game/logic/Mechanism.h"

namespace game {

// Stand-ins for the functional parts the mechanisms and popups call into (the lamp and the text
// sign), with the members those callers use. The functional parts replace them.

// The lamp part: a colour, and a light that follows the state.
class FlashlightStandIn : public Mechanism {
  TINKER_COMPONENT(FlashlightStandIn)
 public:
  engine::Color color = engine::Color::white;
  bool lit = false;  // what the lamp shows
  int syncs = 0;     // the lamp's own state call ("RPCSyncFlashlight"), counted

  void SetColor(const engine::Color& value) { color = value; }
  void UpdateLight() { RunHook(isOn()); }
  void Sync() override { ++syncs; }

 protected:
  void OnOnAction() override { lit = true; }
  void OnOffAction() override { lit = false; }
};

// The text sign: text, scrolling speed, colour, and whether it shows the extra settings.
class TextSignStandIn : public Mechanism {
  TINKER_COMPONENT(TextSignStandIn)
 public:
  std::string text;
  float speed = 1.f;
  engine::Color color = engine::Color::white;
  bool advaced = false;
  std::string shownText;  // what UpdateText put on the sign

  void UpdateText() { shownText = text; }
  void SetSpeed(float value) { speed = value; }
  // The sign keeps its colour opaque.
  void SetColor(const engine::Color& value) { color = engine::Color(value.r, value.g, value.b, 1.f); }
};

}  // namespace game
