#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class Slider;
}  // namespace engine

namespace game {

class Fade;

namespace Brassmoth::Interface {

// The editor of the on-screen control layout: one draggable dummy per control group, a size
// slider for the tapped one, and the player's and the default layout in the preferences under a
// key prefix of this editor.
class CustumizeControls : public engine::Behaviour {
  TINKER_COMPONENT(CustumizeControls)
 public:
  struct CustomizebleButton {
    engine::Ref<engine::RectTransform> dummy;
    std::vector<engine::Ref<engine::RectTransform>> buttons;
  };

  static engine::Ref<CustumizeControls> Instance;
  // The size a control gets when none is stored.
  static constexpr float kDefaultSize = 64.f;

  engine::Ref<engine::RectTransform> sliderTransform;
  engine::Ref<engine::Slider> slider;
  engine::Ref<Fade> sliderFade;
  std::string prefix;
  bool debugLog = false;
  std::vector<CustomizebleButton> buttons;
  engine::Ref<engine::RectTransform> selectedDummy;

  void SaveDummy(engine::RectTransform* dummy, const std::vector<engine::Ref<engine::RectTransform>>& controls,
                 const std::string& suffix);
  void Load(engine::RectTransform* dummy, const std::vector<engine::Ref<engine::RectTransform>>& controls,
            const std::string& suffix, bool saveIfMissing);
  engine::Vector2 GetPosition(engine::RectTransform* dummy, const std::string& suffix) const;
  void SetCustomButtons();
  void Apply();
  void Discard();
  void SetSize(engine::RectTransform* dummy);
  void OnSliderChange();
  void HideSlider();

  void Awake() override;
  void Start() override;

 private:
  void Log(const std::string& message) const;
  std::string Key(engine::RectTransform* dummy, const char* field, const std::string& suffix) const;
  static void CopyTo(engine::RectTransform* dummy, const std::vector<engine::Ref<engine::RectTransform>>& controls);
};

}  // namespace Brassmoth::Interface

using Brassmoth::Interface::CustumizeControls;

}  // namespace game
