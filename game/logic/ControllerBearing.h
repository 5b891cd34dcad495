#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Bearing;
class ControllerBearingState;
class ControllerSetupPopup;

// One row of the bearing sequencer's window: a bearing and one cell per step. Its place among its
// siblings is the row; its first child heads it and its last two are the add and remove buttons.
class ControllerBearing : public engine::Behaviour {
  TINKER_COMPONENT(ControllerBearing)
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  std::vector<engine::Ref<ControllerBearingState>> bearingStates;
  engine::Ref<ControllerSetupPopup> controllerSetupPopup;
  engine::Ref<engine::Image> bearingImage;
  engine::Ref<Bearing> bearing;
  engine::Ref<engine::Text> index;
  engine::Template ControllerBearingStatePrefab;

  int row() const;
  void Init();
  void AddBearingState(float angle, float time);
  void AddBearingState();
  void SetBearingState(float angle, float time, int step);
  void SubBearingState(int step);
  void SubBearingState();
  void UpdateStates();
  void DisconnectBearing();

  void Awake() override;
};

}  // namespace game
