#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class Fade;

// An on-screen button that can be held and polled: one press gives one Down, then one Up.
class ButtonScript : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  TINKER_COMPONENT(ButtonScript)
 public:
  bool hold = false;
  bool downReported = false;
  bool Down();
  bool Up();
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

// Lets a key click the button on the same object.
class ButtonKeyboard : public engine::Behaviour {
  TINKER_COMPONENT(ButtonKeyboard)
 public:
  engine::KeyCode KeyCode = engine::KeyCode::None;
  void Update() override;
};

// A button that shows a pressed colour and stands for a value in its group.
class SettingsButton : public engine::Behaviour {
  TINKER_COMPONENT(SettingsButton)
 public:
  engine::Color pressedColor{0.6f, 0.8f, 1.f, 1.f};
  bool pressed = false;
  int value = 0;
  engine::Ref<engine::Image> image;
  engine::Color normalColor{1.f, 1.f, 1.f, 1.f};

  void SetPressed(bool v) { pressed = v; }
  void Start() override;
  void Update() override;
};

// A radio group of settings buttons with a current value.
class ButtonsGroup : public engine::Behaviour {
  TINKER_COMPONENT(ButtonsGroup)
 public:
  std::vector<engine::Ref<SettingsButton>> buttons;
  int value = 0;
  engine::Event<int> OnValueChanged;

  void SetButton(int v);
  void ReleaseAll(SettingsButton* keep);
  void OnButtonClicked(SettingsButton* member);
  void Start() override;

 private:
  void Collect();
};

struct ActionClickContent {
  std::shared_ptr<engine::Sprite> icon;
  std::string text;
};

// A small panel with an icon and a text.
class ActionClickButtonScript : public engine::Behaviour {
  TINKER_COMPONENT(ActionClickButtonScript)
 public:
  engine::Ref<Fade> fade;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> text;
  void Show(const ActionClickContent& content);
  void Close();
  void Start() override;
};

}  // namespace game
