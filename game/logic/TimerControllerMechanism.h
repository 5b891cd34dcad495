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

class Mechanism;
class TimerControllerMechanismState;
class TimerControllerSetupPopup;

// One row of the timed sequencer's window: a channel's part and one cell per step. Its place among
// its siblings is the channel; its first child heads the row and its last two are the add and
// remove buttons.
class TimerControllerMechanism : public engine::Behaviour {
  TINKER_COMPONENT(TimerControllerMechanism)
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  std::vector<engine::Ref<TimerControllerMechanismState>> mechanismStates;
  engine::Ref<TimerControllerSetupPopup> timerControllerSetupPopup;
  engine::Ref<engine::Image> mechanismImage;
  engine::Ref<Mechanism> mechanism;
  engine::Ref<engine::Text> index;
  engine::Template statePrefab;

  int channel() const;
  void Init();
  void AddState(bool state, float time);
  void AddState();
  void SetState(bool state, float time, int step);
  void RemoveState(int step);
  void RemoveState();
  void UpdateStates();
  void Disconnect();

  void Awake() override;
};

}  // namespace game
